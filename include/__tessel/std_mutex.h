// std::mutex, std::lock_guard and std::unique_lock: the part of <mutex>
// that <condition_variable> and <future> need. The mutex is exactly one
// platform mutex; without the thread library locking does nothing.
#ifndef _TESSEL_STD_MUTEX_H
#define _TESSEL_STD_MUTEX_H

#include <__tessel/atomicity.h>
#include <__tessel/config.h>
#include <__tessel/functexcept.h>
#include <__tessel/move.h>
#include <chrono>
#include <errno.h>
#include <pthread.h>

namespace std {

// An absolute time point as the platform's timespec (seconds rounded down).
template <class _Clock, class _Dur>
inline struct timespec __to_timespec(const chrono::time_point<_Clock, _Dur>& __t) noexcept {
  auto __s = chrono::time_point_cast<chrono::seconds>(__t);
  // The cast truncates toward zero, so a time before the epoch must go down one more second to
  // keep tv_nsec from being negative: -1.5 s casts to -1, becomes -2, and leaves 500000000 ns.
  if (__s > __t) __s -= chrono::seconds(1);
  auto __ns = chrono::duration_cast<chrono::nanoseconds>(__t - __s);
  struct timespec __ts;
  __ts.tv_sec = static_cast<time_t>(__s.time_since_epoch().count());
  __ts.tv_nsec = static_cast<long>(__ns.count());
  return __ts;
}

// Copying is barred because a platform mutex is only valid at the address where it was
// initialized.
class __mutex_base {
 protected:
  pthread_mutex_t _M_mutex;
  // Being constexpr, this lets a global mutex be ready before any dynamic initialization runs.
  constexpr __mutex_base() noexcept : _M_mutex(PTHREAD_MUTEX_INITIALIZER) {}
  // The int is only a tag that selects the recursive initializer; its value is not used.
  constexpr explicit __mutex_base(int) noexcept
      : _M_mutex(PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP) {}
  ~__mutex_base() = default;
  __mutex_base(const __mutex_base&) = delete;
  __mutex_base& operator=(const __mutex_base&) = delete;

  void _M_lock() {
    if (__zarn_cxx::__threads_active()) {
      int __e = pthread_mutex_lock(&_M_mutex);
      if (__e) __throw_system_error(__e);
    }
  }
  // With no threads active the lock counts as taken. Every error from the platform call reads as
  // false, not just a mutex that is busy.
  bool _M_try_lock() noexcept {
    return !__zarn_cxx::__threads_active() || pthread_mutex_trylock(&_M_mutex) == 0;
  }
  void _M_unlock() noexcept {
    if (__zarn_cxx::__threads_active()) pthread_mutex_unlock(&_M_mutex);
  }
  // __ts is an absolute time on __clock. pthread_mutex_timedlock measures against CLOCK_REALTIME,
  // so other clocks need the clocklock call. A timeout returns false; other errors are raised.
  bool _M_timedlock(const struct timespec& __ts, clockid_t __clock) {
    if (!__zarn_cxx::__threads_active()) return true;
    int __e = __clock == CLOCK_REALTIME ? pthread_mutex_timedlock(&_M_mutex, &__ts)
                                        : pthread_mutex_clocklock(&_M_mutex, __clock, &__ts);
    if (__e == 0) return true;
    if (__e != ETIMEDOUT) __throw_system_error(__e);
    return false;
  }
};

class mutex : private __mutex_base {
 public:
  typedef pthread_mutex_t* native_handle_type;
  constexpr mutex() noexcept = default;
  ~mutex() = default;
  mutex(const mutex&) = delete;
  mutex& operator=(const mutex&) = delete;

  void lock() { _M_lock(); }
  _TESSEL_NODISCARD bool try_lock() noexcept { return _M_try_lock(); }
  void unlock() { _M_unlock(); }
  native_handle_type native_handle() noexcept { return &_M_mutex; }
};

// The explicit constructors of the three tags keep a plain {} argument from turning into a tag and
// silently choosing a locking mode.
struct defer_lock_t {
  explicit defer_lock_t() = default;
};
struct try_to_lock_t {
  explicit try_to_lock_t() = default;
};
struct adopt_lock_t {
  explicit adopt_lock_t() = default;
};
_TESSEL_INLINE_VAR constexpr defer_lock_t defer_lock{};
_TESSEL_INLINE_VAR constexpr try_to_lock_t try_to_lock{};
_TESSEL_INLINE_VAR constexpr adopt_lock_t adopt_lock{};

template <class _Mutex>
class lock_guard {
 public:
  typedef _Mutex mutex_type;
  // If lock() throws, the guard was never constructed, so its destructor does not unlock a mutex
  // that was not taken.
  explicit lock_guard(mutex_type& __m) : _M_device(__m) { _M_device.lock(); }
  // The calling thread must already hold __m, as the destructor unlocks it without a check.
  lock_guard(mutex_type& __m, adopt_lock_t) noexcept : _M_device(__m) {}
  ~lock_guard() { _M_device.unlock(); }
  lock_guard(const lock_guard&) = delete;
  lock_guard& operator=(const lock_guard&) = delete;

 private:
  mutex_type& _M_device;
};

template <class _Mutex>
class unique_lock {
 public:
  typedef _Mutex mutex_type;

  unique_lock() noexcept : _M_device(nullptr), _M_owns(false) {}
  // _M_owns has to be false before lock() runs, because lock() tests it and reports EDEADLK for a
  // lock already owned.
  explicit unique_lock(mutex_type& __m) : _M_device(std::addressof(__m)), _M_owns(false) {
    lock();
    _M_owns = true;
  }
  unique_lock(mutex_type& __m, defer_lock_t) noexcept
      : _M_device(std::addressof(__m)), _M_owns(false) {}
  unique_lock(mutex_type& __m, try_to_lock_t)
      : _M_device(std::addressof(__m)), _M_owns(_M_device->try_lock()) {}
  unique_lock(mutex_type& __m, adopt_lock_t) noexcept
      : _M_device(std::addressof(__m)), _M_owns(true) {}
  // The timed forms need a mutex type with try_lock_until or try_lock_for. They are instantiated
  // only when used, so the plain mutex above still works with the rest of the class.
  template <class _Clock, class _Dur>
  unique_lock(mutex_type& __m, const chrono::time_point<_Clock, _Dur>& __t)
      : _M_device(std::addressof(__m)), _M_owns(_M_device->try_lock_until(__t)) {}
  template <class _Rep, class _Period>
  unique_lock(mutex_type& __m, const chrono::duration<_Rep, _Period>& __d)
      : _M_device(std::addressof(__m)), _M_owns(_M_device->try_lock_for(__d)) {}

  ~unique_lock() {
    if (_M_owns) _M_device->unlock();
  }
  unique_lock(const unique_lock&) = delete;
  unique_lock& operator=(const unique_lock&) = delete;
  // __u gives up both the mutex and the ownership, so exactly one destructor unlocks.
  unique_lock(unique_lock&& __u) noexcept : _M_device(__u._M_device), _M_owns(__u._M_owns) {
    __u._M_device = nullptr;
    __u._M_owns = false;
  }
  unique_lock& operator=(unique_lock&& __u) noexcept {
    // The mutex held so far is released before the other is taken over. The temporary then leaves
    // with _M_owns false, and its destructor does nothing.
    if (_M_owns) unlock();
    unique_lock(std::move(__u)).swap(*this);
    return *this;
  }

  void lock() {
    _M_check(false);
    _M_device->lock();
    // Set only after lock() has returned, so a lock that throws leaves this object not owning.
    _M_owns = true;
  }
  bool try_lock() {
    _M_check(false);
    _M_owns = _M_device->try_lock();
    return _M_owns;
  }
  template <class _Rep, class _Period>
  bool try_lock_for(const chrono::duration<_Rep, _Period>& __d) {
    _M_check(false);
    _M_owns = _M_device->try_lock_for(__d);
    return _M_owns;
  }
  template <class _Clock, class _Dur>
  bool try_lock_until(const chrono::time_point<_Clock, _Dur>& __t) {
    _M_check(false);
    _M_owns = _M_device->try_lock_until(__t);
    return _M_owns;
  }
  void unlock() {
    // This also covers a lock without a mutex, where _M_owns is false.
    if (!_M_owns) __throw_system_error(EPERM);
    _M_device->unlock();
    _M_owns = false;
  }

  void swap(unique_lock& __u) noexcept {
    mutex_type* __d = __u._M_device;
    bool __o = __u._M_owns;
    __u._M_device = _M_device;
    __u._M_owns = _M_owns;
    _M_device = __d;
    _M_owns = __o;
  }
  // Gives up the mutex without unlocking it: if it was owned, the caller must now unlock it
  // through the returned pointer.
  mutex_type* release() noexcept {
    mutex_type* __r = _M_device;
    _M_device = nullptr;
    _M_owns = false;
    return __r;
  }

  bool owns_lock() const noexcept { return _M_owns; }
  explicit operator bool() const noexcept { return _M_owns; }
  mutex_type* mutex() const noexcept { return _M_device; }

 private:
  // No mutex: EPERM; already owned: EDEADLK.
  void _M_check(bool) const {
    if (!_M_device) __throw_system_error(EPERM);
    if (_M_owns) __throw_system_error(EDEADLK);
  }

  // Declared before _M_owns because the try and timed constructors lock through it while
  // initializing _M_owns. The mutex is not owned by this object and must outlive it.
  mutex_type* _M_device;
  // True only while _M_device is set, so the destructor can test this flag alone.
  bool _M_owns;
};

template <class _Mutex>
void swap(unique_lock<_Mutex>& __a, unique_lock<_Mutex>& __b) noexcept {
  __a.swap(__b);
}

}  // namespace std

#endif
