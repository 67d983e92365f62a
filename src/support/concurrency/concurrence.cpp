// Built as C++14: the scoped lock's destructor keeps its empty dynamic
// exception specification, so an unlock failure reaches
// __cxa_call_unexpected rather than std::terminate directly.
#include "support/concurrency/concurrence.h"

#include "support/concurrency/threads.h"

// Referenced weakly, like every platform thread function: they are called
// only when threads_active().
#pragma weak pthread_mutex_lock
#pragma weak pthread_mutex_unlock

namespace __zarn_cxx {

#if defined(__aarch64__)
static_assert(sizeof(pthread_mutex_t) == 48, "platform mutex size");
#endif
static_assert(sizeof(__concurrence_mutex) == sizeof(pthread_mutex_t), "exactly one platform mutex");

const char* __concurrence_lock_error::what() const noexcept {
  return "__zarn_cxx::__concurrence_lock_error";
}

const char* __concurrence_unlock_error::what() const noexcept {
  return "__zarn_cxx::__concurrence_unlock_error";
}

void __concurrence_mutex::lock() {
  if (threads_active() && pthread_mutex_lock(&_M_mutex) != 0) throw __concurrence_lock_error();
}

void __concurrence_mutex::unlock() {
  if (threads_active() && pthread_mutex_unlock(&_M_mutex) != 0) throw __concurrence_unlock_error();
}

__concurrence_scoped_lock::__concurrence_scoped_lock(__concurrence_mutex& m) : _M_device(m) {
  _M_device.lock();
}

__concurrence_scoped_lock::~__concurrence_scoped_lock() _TESSEL_THROW() { _M_device.unlock(); }

}  // namespace __zarn_cxx
