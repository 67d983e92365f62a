// Memory for thrown objects: malloc first, then a fixed emergency arena so
// that throwing keeps working when the heap is exhausted.
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>

#include "abi/exception_header.h"
#include "support/concurrency/concurrence.h"

namespace __zarn_cxx {
void __freeres() noexcept;
}

namespace {

using __zarn_cxx::__concurrence_mutex;
using __zarn_cxx::__concurrence_scoped_lock;

// Room for 64 thrown objects of up to 1 KiB each with their headers, and
// for as many dependent exceptions (112 bytes each, std::rethrow_exception):
// 64 * 1024 + 64 * 112 = 72704 bytes, so that a program out of heap can
// still throw and rethrow ordinary exceptions on many threads at once. It
// is fixed (no environment variable or argument changes it): a program
// meets the same limit on every machine.
constexpr std::size_t arena_size = 64 * 1024 + 64 * 112;
static_assert(arena_size == 72704, "the arena's size is part of the runtime's behaviour");
constexpr std::size_t block_header = 16;  // size word and its padding

struct free_block {
  std::size_t size;  // of the whole block, header included
  free_block* next;
};

struct pool {
  __concurrence_mutex mutex;
  free_block* head;
  char* arena;
  std::size_t size;

  void* allocate(std::size_t n);
  void deallocate(void* p);
  bool contains(void* p) const {
    char* c = static_cast<char*>(p);
    return c > arena && c < arena + size;
  }
};

// Zero-filled at load; filled in by the initialiser below.
pool emergency;

void* pool::allocate(std::size_t n) {
  if (n > arena_size) return nullptr;  // also keeps the rounding from wrapping
  std::size_t need = (n + block_header + 15) & ~std::size_t(15);
  __concurrence_scoped_lock guard(mutex);
  free_block** link = &head;
  for (free_block* b = head; b; link = &b->next, b = b->next) {
    if (b->size < need) continue;
    if (b->size - need > 15) {
      free_block* rest = reinterpret_cast<free_block*>(reinterpret_cast<char*>(b) + need);
      rest->size = b->size - need;
      rest->next = b->next;
      *link = rest;
      b->size = need;
    } else {
      *link = b->next;
    }
    return reinterpret_cast<char*>(b) + block_header;
  }
  return nullptr;
}

void pool::deallocate(void* p) {
  free_block* e = reinterpret_cast<free_block*>(static_cast<char*>(p) - block_header);
  std::size_t sz = e->size;
  char* end = reinterpret_cast<char*>(e) + sz;
  __concurrence_scoped_lock guard(mutex);
  if (!head || end < reinterpret_cast<char*>(head)) {
    e->next = head;
    head = e;
    return;
  }
  if (end == reinterpret_cast<char*>(head)) {
    e->size = sz + head->size;
    e->next = head->next;
    head = e;
    return;
  }
  free_block* f = head;
  while (f->next && f->next < e) f = f->next;
  if (f->next && end == reinterpret_cast<char*>(f->next)) {
    sz += f->next->size;
    f->next = f->next->next;
  }
  if (reinterpret_cast<char*>(f) + f->size == reinterpret_cast<char*>(e)) {
    f->size += sz;
  } else {
    e->size = sz;
    e->next = f->next;
    f->next = e;
  }
}

__attribute__((constructor(101))) void init_pool() {
  void* a = std::malloc(arena_size);
  if (!a) return;  // the pool stays empty for good
  emergency.arena = static_cast<char*>(a);
  emergency.size = arena_size;
  emergency.head = static_cast<free_block*>(a);
  emergency.head->size = arena_size;
  emergency.head->next = nullptr;
}

void* allocate_block(std::size_t size, std::size_t header) {
  if (size > SIZE_MAX - header) std::terminate();
  void* p = std::malloc(size + header);
  if (!p) p = emergency.allocate(size + header);
  if (!p) std::terminate();
  std::memset(p, 0, header);
  return p;
}

void free_block_of(void* p) {
  if (emergency.contains(p))
    emergency.deallocate(p);
  else
    std::free(p);
}

}  // namespace

namespace __zarn_cxx {

void __freeres() noexcept {
  __concurrence_scoped_lock guard(emergency.mutex);
  if (emergency.arena) {
    std::free(emergency.arena);
    emergency.arena = nullptr;
    // The list points into the freed arena: a later request must fail
    // rather than be served from it.
    emergency.head = nullptr;
  }
}

void primary_exception_cleanup(_Unwind_Reason_Code reason, _Unwind_Exception* u) {
  exception_header* h = header_of_record(record_of(u));
  if (reason > _URC_FOREIGN_EXCEPTION_CAUGHT) run_terminate_handler(h->record.terminate_handler);
  if (__atomic_sub_fetch(&h->reference_count, 1, __ATOMIC_ACQ_REL) == 0) {
    void* object = object_of(h);
    if (h->record.exception_destructor) h->record.exception_destructor(object);
    __cxxabiv1::__cxa_free_exception(object);
  }
}

void dependent_exception_cleanup(_Unwind_Reason_Code reason, _Unwind_Exception* u) {
  exception_record* d = record_of(u);
  void* primary = reinterpret_cast<void*>(d->exception_type);
  exception_header* h = header_of_object(primary);
  if (reason > _URC_FOREIGN_EXCEPTION_CAUGHT) run_terminate_handler(h->record.terminate_handler);
  __cxxabiv1::__cxa_free_dependent_exception(d);
  if (__atomic_sub_fetch(&h->reference_count, 1, __ATOMIC_ACQ_REL) == 0) {
    if (h->record.exception_destructor) h->record.exception_destructor(primary);
    __cxxabiv1::__cxa_free_exception(primary);
  }
}

}  // namespace __zarn_cxx

namespace __cxxabiv1 {

extern "C" void* __cxa_allocate_exception(std::size_t size) noexcept {
  char* p = static_cast<char*>(allocate_block(size, sizeof(__zarn_cxx::exception_header)));
  return p + sizeof(__zarn_cxx::exception_header);
}

extern "C" void __cxa_free_exception(void* object) noexcept {
  free_block_of(__zarn_cxx::header_of_object(object));
}

extern "C" void* __cxa_allocate_dependent_exception() noexcept {
  return allocate_block(0, sizeof(__zarn_cxx::dependent_exception_header));
}

extern "C" void __cxa_free_dependent_exception(void* dependent) noexcept {
  free_block_of(dependent);
}

}  // namespace __cxxabiv1
