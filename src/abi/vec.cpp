// Array construction and destruction element by element, with the
// language's clean-up guarantees: when a constructor throws, the elements
// already built are destroyed in reverse order and the memory returned
// before the exception continues; when a destructor throws, the remaining
// elements are still destroyed. Allocating forms keep the element count in
// a cookie in the 8 bytes in front of the array.
#include <cxxabi.h>
#include <new>

#include "abi/exception_header.h"

using namespace __zarn_cxx;

static_assert(sizeof(std::size_t) == 8, "the cookie is an unsigned 64-bit count");

namespace {

// Inside a catch-all handler: takes the exception being handled off the
// caught stack and counts it as uncaught again while clean-up code runs,
// so that clean-up sees it propagating; catching it again on the way out
// puts it back for the rethrow.
class caught_exception_stash {
 public:
  caught_exception_stash() noexcept {
    exception_globals* g = globals();
    entry_ = g->caught_exceptions;
    if (is_own_exception(entry_->unwind_header.exception_class)) {
      --entry_->handler_count;
      g->caught_exceptions = entry_->next_exception;
      ++g->uncaught_exceptions;
    } else {
      // A foreign record has no handler count or link to touch, and
      // catching it again does not change the uncaught count.
      g->caught_exceptions = nullptr;
    }
  }
  ~caught_exception_stash() { __cxxabiv1::__cxa_begin_catch(&entry_->unwind_header); }

  caught_exception_stash(const caught_exception_stash&) = delete;
  caught_exception_stash& operator=(const caught_exception_stash&) = delete;

 private:
  exception_record* entry_;
};

std::size_t vec_total_size(std::size_t count, std::size_t size, std::size_t padding) {
  std::size_t total = 0;
  if (size && __builtin_mul_overflow(count, size, &total)) throw std::bad_alloc();
  if (__builtin_add_overflow(total, padding, &total)) throw std::bad_alloc();
  return total;
}

inline std::size_t& cookie(char* array) { return reinterpret_cast<std::size_t*>(array)[-1]; }

}  // namespace

namespace __cxxabiv1 {

// The cross calls below go through the exported symbols (kept out of line)
// so that a replacement of one entry is seen by the others.

extern "C" __attribute__((noinline)) void __cxa_vec_cleanup(void* array, std::size_t count,
                                                            std::size_t size,
                                                            __cxa_cdtor_type dtor) noexcept {
  if (!dtor) return;
  char* p = static_cast<char*>(array) + count * size;
  try {
    while (count--) {
      p -= size;
      dtor(p);
    }
  } catch (...) {
    std::terminate();  // a second exception during clean-up
  }
}

extern "C" __attribute__((noinline)) void __cxa_vec_ctor(void* array, std::size_t count,
                                                         std::size_t size, __cxa_cdtor_type ctor,
                                                         __cxa_cdtor_type dtor) {
  if (!ctor) return;
  char* p = static_cast<char*>(array);
  std::size_t i = 0;
  try {
    for (; i < count; ++i, p += size) ctor(p);
  } catch (...) {
    {
      caught_exception_stash stash;
      __cxa_vec_cleanup(array, i, size, dtor);
    }
    throw;
  }
}

extern "C" void __cxa_vec_cctor(void* dst, void* src, std::size_t count, std::size_t size,
                                void (*cctor)(void*, void*), __cxa_cdtor_type dtor) {
  if (!cctor) return;
  char* d = static_cast<char*>(dst);
  char* s = static_cast<char*>(src);
  std::size_t i = 0;
  try {
    for (; i < count; ++i, d += size, s += size) cctor(d, s);
  } catch (...) {
    {
      caught_exception_stash stash;
      __cxa_vec_cleanup(dst, i, size, dtor);
    }
    throw;
  }
}

extern "C" __attribute__((noinline)) void __cxa_vec_dtor(void* array, std::size_t count,
                                                         std::size_t size, __cxa_cdtor_type dtor) {
  if (!dtor) return;
  char* p = static_cast<char*>(array) + count * size;
  std::size_t i = count;
  try {
    while (i) {
      --i;
      p -= size;
      dtor(p);
    }
  } catch (...) {
    {
      caught_exception_stash stash;
      __cxa_vec_cleanup(array, i, size, dtor);  // the elements below the one that threw
    }
    throw;
  }
}

namespace {

template <class Dealloc>
void* vec_new(std::size_t count, std::size_t size, std::size_t padding, __cxa_cdtor_type ctor,
              __cxa_cdtor_type dtor, void* (*alloc)(std::size_t), Dealloc dealloc) {
  std::size_t total = vec_total_size(count, size, padding);
  char* block = static_cast<char*>(alloc(total));
  if (!block) return nullptr;
  char* array = block + padding;
  if (padding) cookie(array) = count;
  try {
    __cxa_vec_ctor(array, count, size, ctor, dtor);
  } catch (...) {
    {
      caught_exception_stash stash;
      dealloc(block, total);  // an exception from here replaces the first
    }
    throw;
  }
  return array;
}

template <class Dealloc>
void vec_delete(void* array, std::size_t size, std::size_t padding, __cxa_cdtor_type dtor,
                Dealloc dealloc) {
  if (!array) return;
  char* a = static_cast<char*>(array);
  char* block = a;
  std::size_t total = 0;
  if (padding) {
    block -= padding;
    std::size_t count = cookie(a);
    total = count * size + padding;
    try {
      __cxa_vec_dtor(array, count, size, dtor);
    } catch (...) {
      {
        caught_exception_stash stash;
        dealloc(block, total);
      }
      throw;
    }
  }
  dealloc(block, total);
}

}  // namespace

extern "C" void* __cxa_vec_new2(std::size_t count, std::size_t size, std::size_t padding,
                                __cxa_cdtor_type ctor, __cxa_cdtor_type dtor,
                                void* (*alloc)(std::size_t), void (*dealloc)(void*)) {
  return vec_new(count, size, padding, ctor, dtor, alloc, [dealloc](void* block, std::size_t) {
    if (dealloc) dealloc(block);
  });
}

extern "C" void* __cxa_vec_new3(std::size_t count, std::size_t size, std::size_t padding,
                                __cxa_cdtor_type ctor, __cxa_cdtor_type dtor,
                                void* (*alloc)(std::size_t), void (*dealloc)(void*, std::size_t)) {
  return vec_new(count, size, padding, ctor, dtor, alloc,
                 [dealloc](void* block, std::size_t total) {
                   if (dealloc) dealloc(block, total);
                 });
}

extern "C" void* __cxa_vec_new(std::size_t count, std::size_t size, std::size_t padding,
                               __cxa_cdtor_type ctor, __cxa_cdtor_type dtor) {
  // Through the exported (replaceable) operators.
  return __cxa_vec_new2(count, size, padding, ctor, dtor,
                        static_cast<void* (*)(std::size_t)>(&::operator new[]),
                        static_cast<void (*)(void*) noexcept>(&::operator delete[]));
}

extern "C" void __cxa_vec_delete2(void* array, std::size_t size, std::size_t padding,
                                  __cxa_cdtor_type dtor, void (*dealloc)(void*)) {
  vec_delete(array, size, padding, dtor, [dealloc](void* block, std::size_t) {
    if (dealloc) dealloc(block);
  });
}

extern "C" void __cxa_vec_delete3(void* array, std::size_t size, std::size_t padding,
                                  __cxa_cdtor_type dtor, void (*dealloc)(void*, std::size_t)) {
  vec_delete(array, size, padding, dtor, [dealloc](void* block, std::size_t total) {
    if (dealloc) dealloc(block, total);
  });
}

extern "C" void __cxa_vec_delete(void* array, std::size_t size, std::size_t padding,
                                 __cxa_cdtor_type dtor) {
  __cxa_vec_delete2(array, size, padding, dtor,
                    static_cast<void (*)(void*) noexcept>(&::operator delete[]));
}

}  // namespace __cxxabiv1
