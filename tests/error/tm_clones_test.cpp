// The transaction clones of the exception classes and __cxa_tm_cleanup,
// driven through a stub transactional-memory runtime defined here: it
// satisfies the library's weak references, does each access directly,
// records the calls and keeps commit actions until the test commits or
// aborts.
#define _TESSEL_USE_CXX11_ABI 1
#include <cxxabi.h>
#include <stdint.h>
#include <string.h>
#include <unwind.h>

#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "alloc_log.h"
#include "check.h"

// ---- The stub runtime ----

namespace stub {

struct Action {
  void (*fn)(void*);
  void* arg;
};

int reads;   // _ITM_RU1 and _ITM_RU8
int writes;  // the two memcpy forms
int news;    // transactional operator new
size_t new_size;
int deletes;  // transactional operator delete
void* deleted;
uint64_t last_id;
Action pending[8];
int npending;

void reset() {
  reads = writes = news = deletes = npending = 0;
  new_size = 0;
  deleted = nullptr;
  last_id = 0;
}

void commit() {
  for (int i = 0; i < npending; ++i) pending[i].fn(pending[i].arg);
  npending = 0;
}

void abort_transaction() { npending = 0; }

}  // namespace stub

extern "C" uint8_t _ITM_RU1(const uint8_t* p) {
  ++stub::reads;
  return *p;
}

extern "C" uint64_t _ITM_RU8(const uint64_t* p) {
  ++stub::reads;
  return *p;
}

extern "C" void _ITM_memcpyRnWt(void* to, const void* from, size_t n) {
  ++stub::writes;
  memcpy(to, from, n);
}

extern "C" void _ITM_memcpyRtWn(void* to, const void* from, size_t n) {
  ++stub::writes;
  memcpy(to, from, n);
}

extern "C" void _ITM_addUserCommitAction(void (*fn)(void*), uint64_t resuming_id, void* arg) {
  stub::last_id = resuming_id;
  if (stub::npending < 8) stub::pending[stub::npending++] = {fn, arg};
}

void* stub_tm_new(size_t n) __asm__("_ZGTtnwm");
void* stub_tm_new(size_t n) {
  ++stub::news;
  stub::new_size = n;
  return ::operator new(n);
}

void stub_tm_delete(void* p) __asm__("_ZGTtdlPv");
void stub_tm_delete(void* p) {
  ++stub::deletes;
  stub::deleted = p;
  ::operator delete(p);
}

// ---- The clones, under their names ----

#define SSO_ARG "ERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE"
#define DECLARE_CLONES(len, cls)                                                           \
  void cls##_C1(void*, const char*) __asm__("_ZGTtNSt" #len #cls "C1EPKc");                \
  void cls##_C2(void*, const char*) __asm__("_ZGTtNSt" #len #cls "C2EPKc");                \
  void cls##_C1_sso(void*, const std::string&) __asm__("_ZGTtNSt" #len #cls "C1" SSO_ARG); \
  void cls##_C2_sso(void*, const std::string&) __asm__("_ZGTtNSt" #len #cls "C2" SSO_ARG); \
  void cls##_D0(void*) __asm__("_ZGTtNSt" #len #cls "D0Ev");                               \
  void cls##_D1(void*) __asm__("_ZGTtNSt" #len #cls "D1Ev");                               \
  void cls##_D2(void*) __asm__("_ZGTtNSt" #len #cls "D2Ev");
DECLARE_CLONES(11, logic_error)
DECLARE_CLONES(12, domain_error)
DECLARE_CLONES(16, invalid_argument)
DECLARE_CLONES(12, length_error)
DECLARE_CLONES(12, out_of_range)
DECLARE_CLONES(13, runtime_error)
DECLARE_CLONES(11, range_error)
DECLARE_CLONES(14, overflow_error)
DECLARE_CLONES(15, underflow_error)

const char* logic_error_what(const void*) __asm__("_ZGTtNKSt11logic_error4whatEv");
const char* runtime_error_what(const void*) __asm__("_ZGTtNKSt13runtime_error4whatEv");
const char* exception_what(const void*) __asm__("_ZGTtNKSt9exception4whatEv");
void exception_D1(void*) __asm__("_ZGTtNSt9exceptionD1Ev");
void exception_D2(void*) __asm__("_ZGTtNSt9exceptionD2Ev");
const char* bad_exception_what(const void*) __asm__("_ZGTtNKSt13bad_exception4whatEv");
void bad_exception_D1(void*) __asm__("_ZGTtNSt13bad_exceptionD1Ev");
void bad_exception_D2(void*) __asm__("_ZGTtNSt13bad_exceptionD2Ev");

namespace {

struct Clones {
  const char* label;
  const std::type_info* type;
  void (*c1)(void*, const char*);
  void (*c2)(void*, const char*);
  void (*c1_sso)(void*, const std::string&);
  void (*c2_sso)(void*, const std::string&);
  void (*d0)(void*);
  void (*d1)(void*);
  void (*d2)(void*);
  const char* (*what)(const void*);
};

#define CLONES(cls, base)                                                                        \
  {                                                                                              \
#cls, &typeid(std::cls), cls##_C1, cls##_C2, cls##_C1_sso, cls##_C2_sso, cls##_D0, cls##_D1, \
        cls##_D2, base##_what                                                                    \
  }

const Clones kClones[] = {
    CLONES(logic_error, logic_error),       CLONES(domain_error, logic_error),
    CLONES(invalid_argument, logic_error),  CLONES(length_error, logic_error),
    CLONES(out_of_range, logic_error),      CLONES(runtime_error, runtime_error),
    CLONES(range_error, runtime_error),     CLONES(overflow_error, runtime_error),
    CLONES(underflow_error, runtime_error),
};

// The message representation's header, before its characters.
size_t rep_length(const char* p) { return reinterpret_cast<const size_t*>(p)[-3]; }
size_t rep_capacity(const char* p) { return reinterpret_cast<const size_t*>(p)[-2]; }
int rep_count(const char* p) { return reinterpret_cast<const int*>(p)[-2]; }
void* rep_block(const char* p) { return const_cast<char*>(p) - 3 * sizeof(size_t); }

// Every class here is a std::exception with its message right after the
// virtual-table pointer.
struct Object {
  alignas(std::exception) unsigned char bytes[2 * sizeof(void*)];
  const std::exception& as_exception() const {
    return *reinterpret_cast<const std::exception*>(bytes);
  }
  void destroy() { reinterpret_cast<std::exception*>(bytes)->~exception(); }
};

void construct_and_read(const Clones& c) {
  stub::reset();
  Object o;
  c.c1(o.bytes, "hello");
  // The class's table came through the transaction, and a message of its own.
  const std::exception& e = o.as_exception();
  CHECK_AT(typeid(e) == *c.type, c.label);
  const char* msg = e.what();
  CHECK_AT(strcmp(msg, "hello") == 0, c.label);
  CHECK_AT(rep_length(msg) == 5 && rep_capacity(msg) == 5 && rep_count(msg) == 0, c.label);
  CHECK_AT(stub::news == 1 && stub::new_size == 3 * sizeof(size_t) + 6, c.label);
  CHECK_AT(stub::reads == 6, c.label);  // each character and the NUL

  stub::reset();
  CHECK_AT(c.what(o.bytes) == msg && stub::reads == 1, c.label);
  o.destroy();
}

// A destroyed message is released only at commit; an abort keeps it. (The
// last owner's release, which frees the block, is deleting_clone's case.)
void disposal_waits_for_commit(const Clones& c) {
  Object o;
  c.c2(o.bytes, "shared");
  const char* msg = o.as_exception().what();

  // Another owner, so the release shows in the count.
  std::exception* copy = nullptr;
  if (c.what == logic_error_what)
    copy = new std::logic_error(*reinterpret_cast<const std::logic_error*>(o.bytes));
  else
    copy = new std::runtime_error(*reinterpret_cast<const std::runtime_error*>(o.bytes));
  CHECK_AT(rep_count(msg) == 1, c.label);

  stub::reset();
  c.d1(o.bytes);
  CHECK_AT(stub::npending == 1 && stub::last_id == 1, c.label);  // resumes no transaction
  CHECK_AT(rep_count(msg) == 1, c.label);
  stub::abort_transaction();
  CHECK_AT(rep_count(msg) == 1, c.label);

  c.d2(o.bytes);
  stub::commit();
  CHECK_AT(rep_count(msg) == 0, c.label);
  CHECK_AT(strcmp(copy->what(), "shared") == 0, c.label);
  delete copy;
}

void deleting_clone(const Clones& c) {
  void* storage = ::operator new(2 * sizeof(void*));
  c.c1(storage, "heap");
  const char* msg = static_cast<const std::exception*>(storage)->what();
  alloc_log::watch(rep_block(msg));
  const int freed = alloc_log::watched_frees();
  stub::reset();
  c.d0(storage);
  CHECK_AT(stub::deletes == 1 && stub::deleted == storage, c.label);
  CHECK_AT(alloc_log::watched_frees() == freed, c.label);
  stub::commit();
  CHECK_AT(alloc_log::watched_frees() == freed + 1, c.label);
}

// The small-buffer string's text is taken up to its first NUL, where the
// ordinary constructor keeps all of size().
void from_small_buffer_string(const Clones& c) {
  const std::string with_nul("a\0b", 3);
  const std::string long_text("a message longer than the local buffer");
  struct Row {
    void (*ctor)(void*, const std::string&);
    const std::string* arg;
    size_t length;
  };
  const Row rows[] = {{c.c1_sso, &with_nul, 1}, {c.c2_sso, &long_text, long_text.size()}};
  for (const Row& r : rows) {
    Object o;
    r.ctor(o.bytes, *r.arg);
    const std::exception& e = o.as_exception();
    const char* msg = e.what();
    CHECK_AT(typeid(e) == *c.type, c.label);
    CHECK_AT(rep_length(msg) == r.length && memcmp(msg, r.arg->data(), r.length) == 0 &&
                 msg[r.length] == '\0',
             c.label);
    o.destroy();
  }
  const std::out_of_range ordinary(with_nul);
  CHECK(rep_length(ordinary.what()) == 3);
}

void null_text() {
  stub::reset();
  bool thrown = false;
  Object o;
  try {
    logic_error_C1(o.bytes, nullptr);
  } catch (const std::logic_error& e) {
    thrown = true;
    CHECK_STR(e.what(), "basic_string::_S_construct null not valid");
  }
  CHECK(thrown && stub::news == 0);
}

void exception_bases() {
  const std::exception e;
  const std::bad_exception b;
  stub::reset();
  CHECK_STR(exception_what(&e), "std::exception");
  CHECK_STR(bad_exception_what(&b), "std::bad_exception");
  std::exception e2;
  std::bad_exception b2;
  exception_D1(&e2);
  exception_D2(&e2);
  bad_exception_D1(&b2);
  bad_exception_D2(&b2);
  CHECK(stub::reads == 0 && stub::writes == 0 && stub::npending == 0);
}

// ---- __cxa_tm_cleanup ----

struct eh_globals {
  void* caught;
  unsigned int uncaught;
};

eh_globals* globals() { return reinterpret_cast<eh_globals*>(__cxxabiv1::__cxa_get_globals()); }

int destroyed;
struct Thrown {
  int id;
  ~Thrown() { ++destroyed; }
};

// An object allocated and built, its throw under way but not started.
void cleanup_unthrown() {
  destroyed = 0;
  void* obj = __cxxabiv1::__cxa_allocate_exception(sizeof(Thrown));
  ::new (obj) Thrown{1};
  ++globals()->uncaught;
  __cxxabiv1::__cxa_tm_cleanup(obj, nullptr, 0);
  CHECK(globals()->uncaught == 0 && destroyed == 0);
}

// The caught stack loses as many entries as the count says; the objects are
// freed without their destructors, and the handlers' own ends then find
// nothing left.
void cleanup_caught() {
  destroyed = 0;
  try {
    throw Thrown{1};
  } catch (Thrown&) {
    try {
      throw Thrown{2};
    } catch (Thrown&) {
      __cxxabiv1::__cxa_tm_cleanup(nullptr, nullptr, 2);
      CHECK(globals()->caught == nullptr && __cxxabiv1::__cxa_current_exception_type() == nullptr);
    }
  }
  CHECK(destroyed == 0 && globals()->uncaught == 0 && globals()->caught == nullptr);

  // Only the top one. (A runtime does not return into the handlers after a
  // clean-up; here the inner handler's end then ends the outer entry.)
  destroyed = 0;
  try {
    throw Thrown{1};
  } catch (Thrown&) {
    void* outer = globals()->caught;
    try {
      throw Thrown{2};
    } catch (Thrown&) {
      __cxxabiv1::__cxa_tm_cleanup(nullptr, nullptr, 1);
      CHECK(globals()->caught == outer && destroyed == 0);
    }
  }
  CHECK(globals()->caught == nullptr);
}

// A rethrown exception_ptr is a dependent record: cleaning it up drops the
// pointer's share only, and the object lives on until the pointer goes.
void cleanup_dependent() {
  destroyed = 0;
  std::exception_ptr p = std::make_exception_ptr(Thrown{3});
  destroyed = 0;
  try {
    std::rethrow_exception(p);
  } catch (Thrown& t) {
    CHECK(t.id == 3);
    __cxxabiv1::__cxa_tm_cleanup(nullptr, nullptr, 1);
  }
  CHECK(destroyed == 0);
  p = nullptr;
  CHECK(destroyed == 1);
}

// A record of ours being thrown gives up the throw's reference only: here
// the object is also held by an exception_ptr, which stays its last owner.
// (The header: its count 128 bytes before the object, the unwinder record
// the 32 bytes just before it.)
void cleanup_own_thrown() {
  std::exception_ptr p = std::make_exception_ptr(Thrown{4});
  Thrown* object = nullptr;
  try {
    std::rethrow_exception(p);
  } catch (Thrown& t) {
    object = &t;
  }
  int* count = reinterpret_cast<int*>(reinterpret_cast<char*>(object) - 128);
  CHECK(*count == 1);
  ++*count;  // the throw's own reference
  destroyed = 0;
  __cxxabiv1::__cxa_tm_cleanup(nullptr, reinterpret_cast<char*>(object) - sizeof(_Unwind_Exception),
                               0);
  CHECK(*count == 1 && destroyed == 0);
  p = nullptr;
  CHECK(destroyed == 1);
}

int foreign_cleanups;
void foreign_cleanup(_Unwind_Reason_Code, _Unwind_Exception*) { ++foreign_cleanups; }

// A record of another language being thrown is handed back to its owner.
void cleanup_foreign_thrown() {
  _Unwind_Exception u;
  memset(&u, 0, sizeof u);
  u.exception_class = 0x4f54484552000000ULL;  // not ours
  u.exception_cleanup = foreign_cleanup;
  foreign_cleanups = 0;
  __cxxabiv1::__cxa_tm_cleanup(nullptr, &u, 0);
  CHECK(foreign_cleanups == 1);
}

}  // namespace

int main() {
  for (const Clones& c : kClones) {
    construct_and_read(c);
    disposal_waits_for_commit(c);
    deleting_clone(c);
    from_small_buffer_string(c);
  }
  null_text();
  exception_bases();
  cleanup_unthrown();
  cleanup_caught();
  cleanup_dependent();
  cleanup_own_thrown();
  cleanup_foreign_thrown();
  return check::report();
}
