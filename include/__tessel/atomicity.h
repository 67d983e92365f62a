// Reference-count arithmetic: atomic read-modify-writes with
// acquire-release ordering once a second thread may touch a count, plain
// arithmetic before.
#ifndef _TESSEL_ATOMICITY_H
#define _TESSEL_ATOMICITY_H

#include <pthread.h>
#if __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#define _TESSEL_HAVE_LIBC_SINGLE_THREADED 1
#endif

// From 2.34 on the thread library is part of the C library, and a program
// built against that C library needs it (or a later one) to run: the
// thread library is always there, and locks need not ask on every call.
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
#define _TESSEL_THREADS_IN_LIBC 1
#endif

#if !defined(_TESSEL_BUILDING_LIBRARY) && !defined(_TESSEL_THREADS_IN_LIBC)
// Resolved when the thread library is in the process (the library itself
// asks its own threads_active(), which a test build can replace).
extern "C" int __pthread_key_create(pthread_key_t*, void (*)(void*)) __attribute__((__weak__));
#endif

namespace __zarn_cxx {

typedef int _Atomic_word;

#ifdef _TESSEL_BUILDING_LIBRARY
bool threads_active() noexcept;
inline bool __threads_active() noexcept { return threads_active(); }
#elif defined(_TESSEL_THREADS_IN_LIBC)
inline bool __threads_active() noexcept { return true; }
#else
inline bool __threads_active() noexcept { return &::__pthread_key_create != nullptr; }
#endif

// Whether counts need atomic arithmetic. Where the C library keeps a flag
// saying whether a second thread has been started, that flag alone
// answers: it is cleared before that thread runs, so a count this thread
// changed with plain arithmetic until then is published by the thread's
// creation, and only this thread can clear it while it is set. (The
// thread-library test adds nothing there: it is always true where that
// library is part of the C library, and it would be one more test on
// every count operation.) Counts only: a lock must not skip on this
// answer, or a thread started while it is held would see an unlock
// without its lock.
inline bool __counts_shared() noexcept {
#ifdef _TESSEL_HAVE_LIBC_SINGLE_THREADED
  return !::__libc_single_threaded;
#else
  return __threads_active();
#endif
}

// Adds __val and returns the value before.
inline _Atomic_word __exchange_and_add_dispatch(_Atomic_word* __mem, int __val) noexcept {
  if (__counts_shared()) return __atomic_fetch_add(__mem, __val, __ATOMIC_ACQ_REL);
  const _Atomic_word __old = *__mem;
  *__mem = __old + __val;
  return __old;
}

inline void __atomic_add_dispatch(_Atomic_word* __mem, int __val) noexcept {
  if (__counts_shared())
    __atomic_fetch_add(__mem, __val, __ATOMIC_ACQ_REL);
  else
    *__mem += __val;
}

}  // namespace __zarn_cxx

#endif
