// Destructors of thread_local objects: the C library keeps the per-thread
// list and runs it at thread exit.
#include <cxxabi.h>

// It never throws: declared so, the forwarding below is a plain jump.
extern "C" int __cxa_thread_atexit_impl(void (*)(void*), void*, void*) noexcept;

namespace __cxxabiv1 {

extern "C" int __cxa_thread_atexit(void (*dtor)(void*), void* object, void* dso) noexcept {
  return __cxa_thread_atexit_impl(dtor, object, dso);
}

}  // namespace __cxxabiv1
