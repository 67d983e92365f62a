// The library's per-thread block, and the routine std::call_once gives the
// platform's once: it runs the thunk the calling thread stored. An exception from it unwinds
// through the platform's once, which leaves the flag unset for a later call.
#include "support/concurrency/once.h"

#include <mutex>

#include "support/concurrency/threads.h"

#pragma weak pthread_once

namespace __zarn_cxx {
static_assert(sizeof(thread_block) == 32 && __builtin_offsetof(thread_block, once_callable) == 16 &&
                  __builtin_offsetof(thread_block, once_call) == 24,
              "per-thread block layout");
__thread thread_block per_thread;
}  // namespace __zarn_cxx

__asm__(
    ".globl _ZSt15__once_callable\n"
    ".type _ZSt15__once_callable, @tls_object\n"
    ".size _ZSt15__once_callable, 8\n"
    ".set _ZSt15__once_callable, _ZN10__zarn_cxx10per_threadE + 16\n"
    ".globl _ZSt11__once_call\n"
    ".type _ZSt11__once_call, @tls_object\n"
    ".size _ZSt11__once_call, 8\n"
    ".set _ZSt11__once_call, _ZN10__zarn_cxx10per_threadE + 24\n");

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
