// A 32-bit word that threads wait on until it changes: the status of a
// future's shared state. The top bit records that a thread waits, so a
// store wakes sleepers only when there are any.
#ifndef _TESSEL_ATOMIC_FUTEX_H
#define _TESSEL_ATOMIC_FUTEX_H

#include <__tessel/config.h>
#include <atomic>
#include <chrono>

namespace std {

struct __atomic_futex_unsigned_base {
  // Sleeps while *__addr == __val; with a time-out, until the absolute
  // system-clock time (__s, __ns). False only when that time has passed.
  bool _M_futex_wait_until(unsigned* __addr, unsigned __val, bool __has_timeout,
                           chrono::seconds __s, chrono::nanoseconds __ns);
  static void _M_futex_notify_all(unsigned* __addr);
};

template <unsigned _Waiter_bit = 0x80000000>
class __atomic_futex_unsigned : __atomic_futex_unsigned_base {
  static_assert(sizeof(unsigned) == 4, "futex words are 32 bits");
  unsigned _M_data;

  // Waits until the value (without the waiter bit) satisfies __done, or the
  // deadline passes; returns the last value seen.
  template <class _Pred>
  unsigned _M_wait(_Pred __done, bool __has_timeout, chrono::seconds __s, chrono::nanoseconds __ns,
                   memory_order __mo) {
    for (;;) {
      unsigned __v = __atomic_load_n(&_M_data, static_cast<int>(__mo)) & ~_Waiter_bit;
      if (__done(__v)) return __v;
      // Announce the waiter, then sleep only if nothing changed meanwhile.
      __atomic_fetch_or(&_M_data, _Waiter_bit, __ATOMIC_RELAXED);
      bool __ok = _M_futex_wait_until(&_M_data, __v | _Waiter_bit, __has_timeout, __s, __ns);
      if (!__ok) {
        __v = __atomic_load_n(&_M_data, static_cast<int>(__mo)) & ~_Waiter_bit;
        return __v;
      }
    }
  }

  template <class _Dur>
  unsigned _M_wait_until_sys(unsigned __val, bool __equal,
                             const chrono::time_point<chrono::system_clock, _Dur>& __t,
                             memory_order __mo) {
    auto __s = chrono::time_point_cast<chrono::seconds>(__t);
    if (__s > __t) __s -= chrono::seconds(1);
    auto __ns = chrono::duration_cast<chrono::nanoseconds>(__t - __s);
    return _M_wait([=](unsigned __v) { return (__v == __val) == __equal; }, true,
                   __s.time_since_epoch(), __ns, __mo);
  }

 public:
  explicit __atomic_futex_unsigned(unsigned __v) : _M_data(__v) {}

  unsigned _M_load(memory_order __mo) {
    return __atomic_load_n(&_M_data, static_cast<int>(__mo)) & ~_Waiter_bit;
  }

  unsigned _M_load_when_not_equal(unsigned __val, memory_order __mo) {
    return _M_wait([=](unsigned __v) { return __v != __val; }, false, chrono::seconds(0),
                   chrono::nanoseconds(0), __mo);
  }
  void _M_load_when_equal(unsigned __val, memory_order __mo) {
    _M_wait([=](unsigned __v) { return __v == __val; }, false, chrono::seconds(0),
            chrono::nanoseconds(0), __mo);
  }

  template <class _Rep, class _Period>
  bool _M_load_when_equal_for(unsigned __val, memory_order __mo,
                              const chrono::duration<_Rep, _Period>& __rt) {
    return _M_load_when_equal_until(__val, __mo, chrono::steady_clock::now() + __rt);
  }

  template <class _Clock, class _Dur>
  bool _M_load_when_equal_until(unsigned __val, memory_order __mo,
                                const chrono::time_point<_Clock, _Dur>& __t) {
    // Another clock: wait against the system clock in slices, checking the
    // caller's clock after each.
    for (;;) {
      auto __now = _Clock::now();
      if (__now >= __t) return _M_load(__mo) == __val;
      auto __delta = chrono::ceil<chrono::nanoseconds>(__t - __now);
      auto __sys = chrono::system_clock::now() + __delta;
      if (_M_wait_until_sys(__val, true, __sys, __mo) == __val) return true;
    }
  }
  template <class _Dur>
  bool _M_load_when_equal_until(unsigned __val, memory_order __mo,
                                const chrono::time_point<chrono::system_clock, _Dur>& __t) {
    return _M_wait_until_sys(__val, true, __t, __mo) == __val;
  }

  void _M_store_notify_all(unsigned __v, memory_order __mo) {
    if (__atomic_exchange_n(&_M_data, __v, static_cast<int>(__mo)) & _Waiter_bit)
      _M_futex_notify_all(&_M_data);
  }
};

}  // namespace std

#endif
