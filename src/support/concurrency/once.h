// The library's own use of the platform once with a bound callable, as
// programs' std::call_once does it.
#ifndef TESSEL_SRC_SUPPORT_CONCURRENCY_ONCE_H
#define TESSEL_SRC_SUPPORT_CONCURRENCY_ONCE_H

#include <pthread.h>

namespace __zarn_cxx {

// Runs thunk (which calls callable, read back from std::__once_callable)
// once per flag. Throws std::system_error: the platform's error, or -1
// without the thread library.
void call_once_with_proxy(pthread_once_t* flag, void (*thunk)(), void* callable);

}  // namespace __zarn_cxx

#endif
