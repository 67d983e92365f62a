// The records in front of every thrown object, shared by allocation,
// throw/catch, the personality routine and exception_ptr.
#ifndef TESSEL_SRC_ABI_EXCEPTION_HEADER_H
#define TESSEL_SRC_ABI_EXCEPTION_HEADER_H

#include <cstddef>
#include <cstdint>
#include <exception>
#include <typeinfo>
#include <unwind.h>

namespace __zarn_cxx {

// The exception record proper: 112 bytes ending with the unwinder's record.
struct exception_record {
  std::type_info* exception_type;       // dependent: the primary object
  void (*exception_destructor)(void*);  // dependent: unused
  std::unexpected_handler unexpected_handler;
  std::terminate_handler terminate_handler;
  exception_record* next_exception;
  int handler_count;
  int handler_switch_value;
  const unsigned char* action_record;
  const unsigned char* language_specific_data;
  std::uintptr_t catch_temp;
  void* adjusted_ptr;
  _Unwind_Exception unwind_header;
};

struct exception_header {
  int reference_count;
  char padding[12];
  exception_record record;
};

typedef exception_record dependent_exception_header;

static_assert(sizeof(_Unwind_Exception) == 32, "unwinder record size");
static_assert(sizeof(exception_record) == 112, "exception record size");
static_assert(sizeof(exception_header) == 128, "exception header size");
static_assert(offsetof(exception_header, record) == 16, "record at -112");
static_assert(offsetof(exception_record, exception_destructor) == 8, "-104");
static_assert(offsetof(exception_record, unexpected_handler) == 16, "-96");
static_assert(offsetof(exception_record, terminate_handler) == 24, "-88");
static_assert(offsetof(exception_record, next_exception) == 32, "-80");
static_assert(offsetof(exception_record, handler_count) == 40, "-72");
static_assert(offsetof(exception_record, handler_switch_value) == 44, "-68");
static_assert(offsetof(exception_record, action_record) == 48, "-64");
static_assert(offsetof(exception_record, language_specific_data) == 56, "-56");
static_assert(offsetof(exception_record, catch_temp) == 64, "-48");
static_assert(offsetof(exception_record, adjusted_ptr) == 72, "-40");
static_assert(offsetof(exception_record, unwind_header) == 80, "-32");

// "QZRVC++" then 0 (primary) or 1 (dependent).
constexpr std::uint64_t primary_exception_class = 0x515a5256432b2b00ULL;
constexpr std::uint64_t dependent_exception_class = 0x515a5256432b2b01ULL;

inline bool is_own_exception(std::uint64_t c) { return c - primary_exception_class <= 1; }
inline bool is_dependent_exception(std::uint64_t c) { return is_own_exception(c) && (c & 1); }

inline exception_record* record_of(_Unwind_Exception* u) {
  return reinterpret_cast<exception_record*>(reinterpret_cast<char*>(u) -
                                             offsetof(exception_record, unwind_header));
}
inline exception_header* header_of_object(void* object) {
  return static_cast<exception_header*>(object) - 1;
}
inline void* object_of(exception_header* h) { return h + 1; }
inline exception_header* header_of_record(exception_record* r) {
  return reinterpret_cast<exception_header*>(reinterpret_cast<char*>(r) -
                                             offsetof(exception_header, record));
}

// The primary object an own record stands for (itself, or for a dependent
// exception the object it refers to).
inline void* primary_object(exception_record* r) {
  if (is_dependent_exception(r->unwind_header.exception_class))
    return reinterpret_cast<void*>(r->exception_type);
  return object_of(header_of_record(r));
}

// Per-thread state: the caught stack and the uncaught count.
struct exception_globals {
  exception_record* caught_exceptions;
  unsigned int uncaught_exceptions;
};

exception_globals* globals() noexcept;

// Clean-up functions stored in the unwinder record.
void primary_exception_cleanup(_Unwind_Reason_Code, _Unwind_Exception*);
void dependent_exception_cleanup(_Unwind_Reason_Code, _Unwind_Exception*);

// Handler runners.
[[noreturn]] void run_terminate_handler(std::terminate_handler) noexcept;
[[noreturn]] void run_unexpected_handler(std::unexpected_handler);
[[noreturn]] void terminate_for_exception(_Unwind_Exception*) noexcept;

}  // namespace __zarn_cxx

#endif
