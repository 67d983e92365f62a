// Allocation operators and the new-handler.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <new>

#include "check.h"

extern "C" void* __libc_memalign(std::size_t, std::size_t);

static std::size_t last_align, last_size;
static int aligned_calls;

// Interposed over the C library's, to see what the aligned forms ask for.
extern "C" void* aligned_alloc(std::size_t align, std::size_t size) {
  ++aligned_calls;
  last_align = align;
  last_size = size;
  return __libc_memalign(align, size);
}

static int handler_calls;
static void give_up() {
  ++handler_calls;
  std::set_new_handler(nullptr);  // the next failure throws
}

int main() {
  // Zero bytes: a real, unique block.
  void* z1 = ::operator new(0);
  void* z2 = ::operator new(0);
  CHECK(z1 && z2 && z1 != z2);
  ::operator delete(z1);
  ::operator delete(z2, std::size_t(0));

  // The size is rounded up to the alignment.
  void* p = ::operator new(1, std::align_val_t(64));
  CHECK_EQ(last_align, 64);
  CHECK_EQ(last_size, 64);
  CHECK(reinterpret_cast<std::uintptr_t>(p) % 64 == 0);
  ::operator delete(p, std::align_val_t(64));
  p = ::operator new[](100, std::align_val_t(32), std::nothrow);
  CHECK_EQ(last_size, 128);
  ::operator delete[](p, std::align_val_t(32));

  // Bad alignments fail at once, without asking the C library.
  for (std::size_t bad : {std::size_t(0), std::size_t(24), std::size_t(3)}) {
    aligned_calls = 0;
    bool threw = false;
    try {
      (void)::operator new(8, std::align_val_t(bad));
    } catch (const std::bad_alloc& e) {
      threw = true;
      CHECK_STR(e.what(), "std::bad_alloc");
    }
    CHECK(threw);
    CHECK_EQ(aligned_calls, 0);
  }

  // A size that wraps when rounded up is an allocation failure, never a
  // smaller block; the handler is consulted first. No handler at start.
  CHECK(std::set_new_handler(give_up) == nullptr);
  bool threw = false;
  try {
    (void)::operator new(SIZE_MAX - 8, std::align_val_t(64));
  } catch (const std::bad_alloc&) {
    threw = true;
  }
  CHECK(threw);
  CHECK_EQ(handler_calls, 1);

  // The handler loop: a handler that gives up makes the next failure throw.
  handler_calls = 0;
  std::set_new_handler(give_up);
  CHECK(std::get_new_handler() == give_up);
  threw = false;
  try {
    (void)::operator new(SIZE_MAX / 2);
  } catch (const std::bad_alloc&) {
    threw = true;
  }
  CHECK(threw);
  CHECK_EQ(handler_calls, 1);
  CHECK(std::get_new_handler() == nullptr);
  std::set_new_handler(give_up);
  CHECK(std::set_new_handler(nullptr) == give_up);  // returns the previous one

  // The nothrow forms turn the failure into null.
  CHECK(::operator new(SIZE_MAX / 2, std::nothrow) == nullptr);
  CHECK(::operator new[](SIZE_MAX / 2, std::nothrow) == nullptr);
  CHECK(::operator new(SIZE_MAX / 2, std::align_val_t(16), std::nothrow) == nullptr);
  volatile std::size_t odd = 24;
  CHECK(::operator new[](8, std::align_val_t(odd), std::nothrow) == nullptr);
  return check::report();
}
