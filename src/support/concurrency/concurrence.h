// The library's internal mutex: a zero-filled platform mutex, usable from
// static storage before any initialiser has run; a no-op without threads.
#ifndef TESSEL_SRC_SUPPORT_CONCURRENCY_CONCURRENCE_H
#define TESSEL_SRC_SUPPORT_CONCURRENCY_CONCURRENCE_H

#include <exception>
#include <pthread.h>

namespace __zarn_cxx {

class __concurrence_lock_error : public std::exception {
 public:
  virtual const char* what() const noexcept;
};

class __concurrence_unlock_error : public std::exception {
 public:
  virtual const char* what() const noexcept;
};

class __concurrence_mutex {
 public:
  constexpr __concurrence_mutex() noexcept : _M_mutex(PTHREAD_MUTEX_INITIALIZER) {}
  __concurrence_mutex(const __concurrence_mutex&) = delete;
  __concurrence_mutex& operator=(const __concurrence_mutex&) = delete;

  void lock();
  void unlock();

 private:
  pthread_mutex_t _M_mutex;
};

class __concurrence_scoped_lock {
 public:
  explicit __concurrence_scoped_lock(__concurrence_mutex& m);
  // An unlock failure here ends in the unexpected handler.
  ~__concurrence_scoped_lock() _TESSEL_THROW();
  __concurrence_scoped_lock(const __concurrence_scoped_lock&) = delete;
  __concurrence_scoped_lock& operator=(const __concurrence_scoped_lock&) = delete;

 private:
  __concurrence_mutex& _M_device;
};

}  // namespace __zarn_cxx

#endif
