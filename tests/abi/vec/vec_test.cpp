// Array helpers: clean-up order when an element's constructor or
// destructor throws, deallocation and cookies, size overflow, and the
// sizes the three-argument forms pass on.
#include <cstdint>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <new>
#include <unwind.h>

#include "check.h"

// Thrown by elements; counted so that a leaked exception object shows.
int booms_alive;
struct Boom {
  int id;
  explicit Boom(int i) : id(i) { ++booms_alive; }
  Boom(const Boom& o) : id(o.id) { ++booms_alive; }
  ~Boom() { --booms_alive; }
};
struct DeallocFailed {};

namespace {

// Element events: +(i+1) constructed, -(i+1) destroyed.
int events[64];
int n_events;
int next_id;
int ctor_throw_at = -1;
int dtor_throw_at = -1;
int uncaught_in_cleanup = -1;

void reset() {
  n_events = 0;
  next_id = 0;
  ctor_throw_at = dtor_throw_at = -1;
  uncaught_in_cleanup = -1;
}
void record(int e) {
  if (n_events < 64) events[n_events++] = e;
}

void ctor(void* p) {
  int id = next_id++;
  if (id == ctor_throw_at) throw Boom(id);
  *static_cast<int*>(p) = id;
  record(id + 1);
}
void cctor(void* d, void* s) {
  int id = *static_cast<int*>(s);
  if (id == ctor_throw_at) throw Boom(id);
  *static_cast<int*>(d) = id;
  record(id + 1);
}
void dtor(void* p) {
  int id = *static_cast<int*>(p);
  record(-(id + 1));
  if (std::uncaught_exceptions()) uncaught_in_cleanup = std::uncaught_exceptions();
  if (id == dtor_throw_at) throw Boom(id);
}

// Allocator trackers.
int allocs;
std::size_t alloc_size;
void* alloc_block;
void* freed_block;
std::size_t freed_size;
bool dealloc_throws;
bool alloc_fails;

void* alloc(std::size_t n) {
  ++allocs;
  alloc_size = n;
  alloc_block = alloc_fails ? nullptr : std::malloc(n ? n : 1);
  return alloc_block;
}
void dealloc(void* p) {
  freed_block = p;
  std::free(p);
  if (dealloc_throws) throw DeallocFailed();
}
void dealloc3(void* p, std::size_t n) {
  freed_size = n;
  dealloc(p);
}
void reset_alloc() {
  allocs = 0;
  alloc_size = freed_size = ~std::size_t(0);
  alloc_block = freed_block = nullptr;
  dealloc_throws = alloc_fails = false;
}

bool same_events(const int* want, int n) {
  if (n != n_events) return false;
  for (int i = 0; i < n; ++i)
    if (events[i] != want[i]) return false;
  return true;
}

// Constructing 5 elements where element k throws: 0..k-1 built, then
// destroyed in reverse, the block freed, the constructor's exception out.
void ctor_throws() {
  for (int k = 0; k < 5; ++k) {
    for (int three = 0; three < 2; ++three) {
      reset();
      reset_alloc();
      ctor_throw_at = k;
      int caught = -1;
      try {
        if (three)
          abi::__cxa_vec_new3(5, sizeof(int), 8, ctor, dtor, alloc, dealloc3);
        else
          abi::__cxa_vec_new2(5, sizeof(int), 8, ctor, dtor, alloc, dealloc);
      } catch (const Boom& b) {
        caught = b.id;
        CHECK_EQ(std::uncaught_exceptions(), 0);
      }
      int want[10];
      int n = 0;
      for (int i = 0; i < k; ++i) want[n++] = i + 1;
      for (int i = k; i-- > 0;) want[n++] = -(i + 1);
      char label[32];
      snprintf(label, sizeof label, "new%d, ctor throws at %d", three ? 3 : 2, k);
      CHECK_AT(caught == k, label);
      CHECK_AT(same_events(want, n), label);
      CHECK_AT(freed_block == alloc_block && alloc_block, label);
      CHECK_AT(!three || freed_size == 5 * sizeof(int) + 8, label);
      CHECK_AT(k == 0 || uncaught_in_cleanup == 1, label);  // clean-up sees it in flight
      CHECK_AT(booms_alive == 0, label);
    }
  }

  // The copying form cleans up the destination.
  reset();
  int src[5] = {0, 1, 2, 3, 4};
  int dst[5];
  ctor_throw_at = 3;
  bool caught = false;
  try {
    abi::__cxa_vec_cctor(dst, src, 5, sizeof(int), cctor, dtor);
  } catch (const Boom&) {
    caught = true;
  }
  const int want_cc[] = {1, 2, 3, -3, -2, -1};
  CHECK(caught);
  CHECK(same_events(want_cc, 6));
}

// Destroying 5 elements where element k throws: the rest are still
// destroyed, then the exception continues and the block is freed.
void dtor_throws() {
  for (int k = 0; k < 5; ++k) {
    reset();
    reset_alloc();
    void* a = abi::__cxa_vec_new2(5, sizeof(int), 8, ctor, dtor, alloc, dealloc);
    n_events = 0;
    dtor_throw_at = k;
    int caught = -1;
    try {
      abi::__cxa_vec_delete2(a, sizeof(int), 8, dtor, dealloc);
    } catch (const Boom& b) {
      caught = b.id;
    }
    const int want[] = {-5, -4, -3, -2, -1};
    char label[32];
    snprintf(label, sizeof label, "dtor throws at %d", k);
    CHECK_AT(caught == k, label);
    CHECK_AT(same_events(want, 5), label);
    CHECK_AT(freed_block == alloc_block, label);
    CHECK_AT(k == 0 || uncaught_in_cleanup == 1, label);
  }
  CHECK_EQ(booms_alive, 0);
}

// An exception of another language thrown by an element: the clean-up
// runs, the exception continues untouched and is released once.
int foreign_cleanups;
void foreign_cleanup(_Unwind_Reason_Code, _Unwind_Exception*) { ++foreign_cleanups; }
void foreign_ctor(void* p) {
  if (next_id == 2) {
    static _Unwind_Exception u;
    u.exception_class = 0x4f544845522d2d00ULL;  // "OTHER--"
    u.exception_cleanup = foreign_cleanup;
    _Unwind_RaiseException(&u);
  }
  ctor(p);
}

void foreign_exception() {
  reset();
  reset_alloc();
  bool caught = false;
  try {
    abi::__cxa_vec_new2(5, sizeof(int), 8, foreign_ctor, dtor, alloc, dealloc);
  } catch (...) {
    caught = true;
    CHECK_EQ(std::uncaught_exceptions(), 0);
  }
  const int want[] = {1, 2, -2, -1};
  CHECK(caught);
  CHECK(same_events(want, 4));
  CHECK(freed_block == alloc_block);
  CHECK_EQ(foreign_cleanups, 1);
  CHECK_EQ(std::uncaught_exceptions(), 0);
}

// A deallocator that throws during clean-up replaces the first exception.
void dealloc_replaces() {
  reset();
  reset_alloc();
  ctor_throw_at = 2;
  dealloc_throws = true;
  bool replaced = false;
  try {
    abi::__cxa_vec_new2(5, sizeof(int), 8, ctor, dtor, alloc, dealloc);
  } catch (const DeallocFailed&) {
    replaced = true;
  } catch (...) {
  }
  CHECK(replaced);
  CHECK_EQ(booms_alive, 0);  // the constructor's exception was released
  CHECK_EQ(std::uncaught_exceptions(), 0);
  CHECK(std::current_exception() == nullptr);
}

void sizes_and_cookies() {
  struct SizeCase {
    const char* label;
    std::size_t count, size, padding;
    bool overflows;
    std::size_t want;
  };
  const std::size_t max = ~std::size_t(0);
  const SizeCase cases[] = {
      {"product overflows", max / 2 + 1, 2, 0, true, 0},
      {"product overflows by one", max / 4 + 1, 4, 8, true, 0},
      {"padding carries", (max - 7) / 8, 8, 16, true, 0},
      {"largest exact", max / 8, 8, 7, false, max / 8 * 8 + 7},
      {"size zero, huge count", max, 0, 8, false, 8},
      {"plain", 3, 8, 16, false, 40},
  };
  for (const SizeCase& c : cases) {
    reset();
    reset_alloc();
    alloc_fails = true;  // stop before construction
    bool bad_alloc = false;
    void* r = nullptr;
    try {
      r = abi::__cxa_vec_new2(c.count, c.size, c.padding, ctor, dtor, alloc, dealloc);
    } catch (const std::bad_alloc&) {
      bad_alloc = true;
    }
    CHECK_AT(bad_alloc == c.overflows, c.label);
    CHECK_AT(allocs == (c.overflows ? 0 : 1), c.label);  // no allocator call on overflow
    CHECK_AT(c.overflows || alloc_size == c.want, c.label);
    CHECK_AT(r == nullptr && n_events == 0, c.label);  // null allocation: nothing built
  }

  // delete3 passes count * size + padding, or 0 without a cookie.
  reset();
  reset_alloc();
  void* a = abi::__cxa_vec_new3(5, sizeof(int), 8, ctor, dtor, alloc, dealloc3);
  CHECK(a == static_cast<char*>(alloc_block) + 8);
  CHECK_EQ(reinterpret_cast<std::size_t*>(a)[-1], 5u);
  n_events = 0;
  abi::__cxa_vec_delete3(a, sizeof(int), 8, dtor, dealloc3);
  CHECK_EQ(freed_size, 5 * sizeof(int) + 8);
  CHECK(freed_block == alloc_block);
  CHECK_EQ(n_events, 5);

  reset_alloc();
  a = abi::__cxa_vec_new3(5, sizeof(int), 0, ctor, nullptr, alloc, dealloc3);
  CHECK(a == alloc_block);
  n_events = 0;
  abi::__cxa_vec_delete3(a, sizeof(int), 0, dtor, dealloc3);
  CHECK_EQ(freed_size, 0u);
  CHECK(freed_block == a);
  CHECK_EQ(n_events, 0);  // no cookie, no count: no destructors

  reset_alloc();
  abi::__cxa_vec_delete3(nullptr, sizeof(int), 8, dtor, dealloc3);
  CHECK(freed_block == nullptr);
}

}  // namespace

// The default forms go through the replaceable array operators.
std::size_t array_new_size;
void* array_new_block;
void* array_deleted;
void* operator new[](std::size_t n) {
  array_new_size = n;
  array_new_block = std::malloc(n);
  if (!array_new_block) throw std::bad_alloc();
  return array_new_block;
}
void operator delete[](void* p) noexcept {
  array_deleted = p;
  std::free(p);
}

namespace {

void default_forms() {
  reset();
  void* a = abi::__cxa_vec_new(3, 8, 16, ctor, dtor);
  CHECK_EQ(array_new_size, 40u);
  CHECK(a == static_cast<char*>(array_new_block) + 16);
  CHECK_EQ(*reinterpret_cast<std::size_t*>(static_cast<char*>(array_new_block) + 8), 3u);
  CHECK_EQ(n_events, 3);
  abi::__cxa_vec_delete(a, 8, 16, dtor);
  CHECK(array_deleted == array_new_block);
  const int want[] = {1, 2, 3, -3, -2, -1};
  CHECK(same_events(want, 6));

  // Construction and destruction in place.
  reset();
  int arr[4];
  abi::__cxa_vec_ctor(arr, 4, sizeof(int), ctor, dtor);
  abi::__cxa_vec_dtor(arr, 4, sizeof(int), dtor);
  const int want_inplace[] = {1, 2, 3, 4, -4, -3, -2, -1};
  CHECK(same_events(want_inplace, 8));
  reset();
  abi::__cxa_vec_ctor(arr, 4, sizeof(int), nullptr, dtor);  // nothing to call
  abi::__cxa_vec_dtor(arr, 4, sizeof(int), nullptr);
  CHECK_EQ(n_events, 0);
}

// A destructor that throws while the clean-up of a failed construction
// runs ends the process.
void second_exception_in_cleanup() {
  reset();
  reset_alloc();
  ctor_throw_at = 3;
  dtor_throw_at = 1;
  abi::__cxa_vec_new2(5, sizeof(int), 8, ctor, dtor, alloc, dealloc);
}

}  // namespace

int main() {
  ctor_throws();
  dtor_throws();
  dealloc_replaces();
  foreign_exception();
  sizes_and_cookies();
  default_forms();
  CHECK_DEATH(second_exception_in_cleanup, SIGABRT, 0,
              "terminate called after throwing an instance of 'Boom'\n");
  return check::report();
}
