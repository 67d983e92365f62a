// The routine std::call_once gives the platform's once: it runs the thunk
// the calling thread stored. An exception from it unwinds through the
// platform's once, which leaves the flag unset for a later call.
#include "support/concurrency/once.h"

#include <mutex>

#include "support/concurrency/threads.h"

#pragma weak pthread_once

extern "C" void __once_proxy() {
  void (*thunk)() = std::__once_call;
  thunk();
}

namespace __zarn_cxx {

void call_once_with_proxy(pthread_once_t* flag, void (*thunk)(), void* callable) {
  std::__once_callable = callable;
  std::__once_call = thunk;
  int e = threads_active() ? pthread_once(flag, __once_proxy) : -1;
  if (e) std::__throw_system_error(e);
}

}  // namespace __zarn_cxx
