// The library's per-thread block, and its own use of the platform once
// with a bound callable, as programs' std::call_once does it.
#ifndef TESSEL_SRC_SUPPORT_CONCURRENCY_ONCE_H
#define TESSEL_SRC_SUPPORT_CONCURRENCY_ONCE_H

#include <pthread.h>

namespace __zarn_cxx {

// The one per-thread block of the library: 16 bytes of exception globals
// (the caught stack and the uncaught count, kept by abi/ and opaque here),
// then the two pointers std::call_once hands to the platform's once
// (exported as std::__once_callable and std::__once_call, aliases into
// this block).
struct thread_block {
  void* exception_globals[2];
  void* once_callable;
  void (*once_call)();
};
extern __thread thread_block per_thread __attribute__((visibility("hidden")));

// Runs thunk (which calls callable, read back from std::__once_callable)
// once per flag. Throws std::system_error: the platform's error, or -1
// without the thread library.
void call_once_with_proxy(pthread_once_t* flag, void (*thunk)(), void* callable);

}  // namespace __zarn_cxx

#endif
