// The emergency arena behind exception allocation, reached by making
// malloc fail on demand.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>

#include "check.h"

extern "C" void* __libc_malloc(std::size_t);
extern "C" void __libc_free(void*);

static bool heap_fails;
static int frees_of_tracked;
static void* tracked;

// Interposed: the runtime is linked statically into this program.
extern "C" void* malloc(std::size_t n) { return heap_fails ? nullptr : __libc_malloc(n); }
extern "C" void free(void* p) {
  if (p && p == tracked) ++frees_of_tracked;
  __libc_free(p);
}

namespace __zarn_cxx {
void __freeres() noexcept;
}

using abi::__cxa_allocate_exception;
using abi::__cxa_free_exception;

namespace {

constexpr std::size_t kArena = 72704;
constexpr std::size_t kHeader = 128;
constexpr std::size_t kBlockHeader = 16;
// The largest object the whole arena can hold.
constexpr std::size_t kLargest = kArena - kBlockHeader - kHeader;

bool zeroed(const void* p, std::size_t n) {
  const unsigned char* c = static_cast<const unsigned char*>(p);
  for (std::size_t i = 0; i < n; ++i)
    if (c[i]) return false;
  return true;
}

void too_large_for_pool() {
  heap_fails = true;
  __cxa_allocate_exception(kLargest + 1);
}

void wraps_with_header() { __cxa_allocate_exception(SIZE_MAX - 64); }

void after_freeres() {
  __zarn_cxx::__freeres();
  heap_fails = true;
  __cxa_allocate_exception(100);  // never from the freed arena
}

void pool_exhausted() {
  heap_fails = true;
  for (;;) __cxa_allocate_exception(100);
}

}  // namespace

int main() {
  // Heap memory never goes to the pool.
  void* h = __cxa_allocate_exception(24);
  tracked = static_cast<char*>(h) - kHeader;
  CHECK(zeroed(tracked, kHeader));
  __cxa_free_exception(h);
  CHECK_EQ(frees_of_tracked, 1);

  heap_fails = true;

  // 100 + 128 + 16 rounds to a 256-byte block; blocks come first-fit from
  // the arena's start.
  char* a = static_cast<char*>(__cxa_allocate_exception(100));
  char* b = static_cast<char*>(__cxa_allocate_exception(100));
  CHECK(a && b);
  CHECK_EQ(b - a, 256);
  CHECK(zeroed(a - kHeader, kHeader));
  std::memset(a, 0xa5, 100);
  __cxa_free_exception(a);
  __cxa_free_exception(b);

  // Freed blocks merged back into one: the largest object fits again, at
  // the arena's start.
  char* all = static_cast<char*>(__cxa_allocate_exception(kLargest));
  CHECK(all == a);
  __cxa_free_exception(all);

  // Fill the arena with 256-byte blocks, free them in a scrambled order,
  // and the arena is whole again.
  constexpr int kBlocks = kArena / 256;
  static char* blocks[kBlocks];
  for (int i = 0; i < kBlocks; ++i) blocks[i] = static_cast<char*>(__cxa_allocate_exception(100));
  CHECK(blocks[kBlocks - 1] == a + 256 * (kBlocks - 1));
  for (int i = 0, j = 0; i < kBlocks; ++i, j = (j + 97) % kBlocks) __cxa_free_exception(blocks[j]);
  all = static_cast<char*>(__cxa_allocate_exception(kLargest));
  CHECK(all == a);
  __cxa_free_exception(all);

  // Dependent headers: 112 zeroed bytes from the pool as well.
  void* d = abi::__cxa_allocate_dependent_exception();
  CHECK(static_cast<char*>(d) == a - kHeader);
  CHECK(zeroed(d, 112));
  abi::__cxa_free_dependent_exception(d);
  all = static_cast<char*>(__cxa_allocate_exception(kLargest));
  CHECK(all == a);
  __cxa_free_exception(all);

  heap_fails = false;

  const char* no_exception = "terminate called without an active exception\n";
  CHECK_DEATH(too_large_for_pool, SIGABRT, 0, no_exception);
  CHECK_DEATH(wraps_with_header, SIGABRT, 0, no_exception);
  CHECK_DEATH(pool_exhausted, SIGABRT, 0, no_exception);
  CHECK_DEATH(after_freeres, SIGABRT, 0, no_exception);

  __zarn_cxx::__freeres();
  return check::report();
}
