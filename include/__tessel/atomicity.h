// Reference-count arithmetic: atomic read-modify-writes with
// acquire-release ordering while the thread library is in the process,
// plain arithmetic otherwise.
#ifndef _TESSEL_ATOMICITY_H
#define _TESSEL_ATOMICITY_H

#include <pthread.h>

#ifndef _TESSEL_BUILDING_LIBRARY
// Resolved when the thread library is in the process (the library itself
// asks its own threads_active(), which a test build can replace).
extern "C" int __pthread_key_create(pthread_key_t*, void (*)(void*)) __attribute__((__weak__));
#endif

namespace __zarn_cxx {

typedef int _Atomic_word;

#ifdef _TESSEL_BUILDING_LIBRARY
bool threads_active() noexcept;
inline bool __threads_active() noexcept { return threads_active(); }
#else
inline bool __threads_active() noexcept { return &::__pthread_key_create != nullptr; }
#endif

// Adds __val and returns the value before.
inline _Atomic_word __exchange_and_add_dispatch(_Atomic_word* __mem, int __val) noexcept {
  if (__threads_active()) return __atomic_fetch_add(__mem, __val, __ATOMIC_ACQ_REL);
  const _Atomic_word __old = *__mem;
  *__mem = __old + __val;
  return __old;
}

inline void __atomic_add_dispatch(_Atomic_word* __mem, int __val) noexcept {
  if (__threads_active())
    __atomic_fetch_add(__mem, __val, __ATOMIC_ACQ_REL);
  else
    *__mem += __val;
}

}  // namespace __zarn_cxx

#endif
