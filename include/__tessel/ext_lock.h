// The lock that the extension allocators' inline code takes around state it
// shares with the library. Each such mutex is exactly one platform mutex:
// the library's own internal mutex (reached only by reference here) or a
// plain one. Without the thread library nothing is locked, as in the library.
#ifndef _TESSEL_EXT_LOCK_H
#define _TESSEL_EXT_LOCK_H

#include <__tessel/atomicity.h>
#include <__tessel/functexcept.h>
#include <pthread.h>

namespace __zarn_cxx {

class __concurrence_mutex;

class __ext_scoped_lock {
 public:
  explicit __ext_scoped_lock(pthread_mutex_t* __m) : _M_mutex(__m) { _M_lock(); }
  // The library's mutex is a platform mutex and nothing else.
  explicit __ext_scoped_lock(__concurrence_mutex& __m)
      : _M_mutex(reinterpret_cast<pthread_mutex_t*>(&__m)) {
    _M_lock();
  }
  ~__ext_scoped_lock() {
    if (__threads_active()) pthread_mutex_unlock(_M_mutex);
  }
  __ext_scoped_lock(const __ext_scoped_lock&) = delete;
  __ext_scoped_lock& operator=(const __ext_scoped_lock&) = delete;

 private:
  void _M_lock() {
    if (__threads_active()) {
      const int __e = pthread_mutex_lock(_M_mutex);
      if (__e) std::__throw_system_error(__e);
    }
  }
  pthread_mutex_t* _M_mutex;
};

}  // namespace __zarn_cxx

#endif
