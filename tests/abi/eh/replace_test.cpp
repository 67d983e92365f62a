// A program that replaces only the two base forms sees every other
// unaligned form go through them, failures included.
#include <cstddef>
#include <cstdlib>
#include <new>

#include "check.h"

namespace {
int news, deletes;
const std::size_t refused = 777;
}  // namespace

// Out of line and behind an optimisation barrier, so that the compiler
// can neither inline these nor drop a new/delete pair.
__attribute__((noinline)) void* operator new(std::size_t size) {
  ++news;
  if (size == refused) throw std::bad_alloc();
  return std::malloc(size ? size : 1);
}

__attribute__((noinline)) void operator delete(void* p) noexcept {
  ++deletes;
  std::free(p);
}

namespace {

template <class T>
T* opaque(T* p) {
  __asm__ volatile("" : "+r"(p)::"memory");
  return p;
}

struct Row {
  const char* label;
  void (*run)();
  int news, deletes;
};

struct Big {
  char c[24];
};

const Row rows[] = {
    {"new/delete expression", [] { delete opaque(new int(1)); }, 1, 1},
    {"new[]/delete[] expression", [] { delete[] opaque(new Big[3]); }, 1, 1},
    {"new(nothrow)", [] { ::operator delete(opaque(::operator new(8, std::nothrow))); }, 1, 1},
    {"new[](nothrow)",
     [] { ::operator delete[](opaque(::operator new[](8, std::nothrow)), std::nothrow); }, 1, 1},
    {"sized delete", [] { ::operator delete(opaque(::operator new(8)), std::size_t(8)); }, 1, 1},
    {"sized delete[]", [] { ::operator delete[](opaque(::operator new[](8)), std::size_t(8)); }, 1,
     1},
    {"nothrow delete", [] { ::operator delete(opaque(::operator new(8)), std::nothrow); }, 1, 1},
    {"refused, nothrow: null", [] { CHECK(::operator new(refused, std::nothrow) == nullptr); }, 1,
     0},
    {"refused, nothrow[]: null", [] { CHECK(::operator new[](refused, std::nothrow) == nullptr); },
     1, 0},
    {"refused, new[]: bad_alloc",
     [] {
       bool caught = false;
       try {
         (void)::operator new[](refused);
       } catch (const std::bad_alloc&) {
         caught = true;
       }
       CHECK(caught);
     },
     1, 0},
};

}  // namespace

int main() {
  for (const Row& r : rows) {
    news = deletes = 0;
    r.run();
    CHECK_AT(news == r.news, r.label);
    CHECK_AT(deletes == r.deletes, r.label);
  }
  return check::report();
}
