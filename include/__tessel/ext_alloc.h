// What the extension allocators share: the members every one of them
// offers, and the lock their inline code takes around state it shares with
// the library.
#ifndef _TESSEL_EXT_ALLOC_H
#define _TESSEL_EXT_ALLOC_H

#include <__tessel/atomicity.h>
#include <__tessel/functexcept.h>
#include <__tessel/move.h>
#include <cstddef>
#include <new>
#include <pthread.h>

namespace __zarn_cxx {

// The members besides allocate and deallocate, kept in every language mode
// (these allocators predate allocator_traits).
template <class _Tp>
class __ext_alloc_base {
 public:
  typedef std::size_t size_type;
  typedef std::ptrdiff_t difference_type;
  typedef _Tp* pointer;
  typedef const _Tp* const_pointer;
  typedef _Tp& reference;
  typedef const _Tp& const_reference;
  typedef _Tp value_type;

  pointer address(reference __x) const noexcept { return std::addressof(__x); }
  const_pointer address(const_reference __x) const noexcept { return std::addressof(__x); }
  size_type max_size() const noexcept { return __PTRDIFF_MAX__ / sizeof(_Tp); }

  template <class _Up, class... _Args>
  void construct(_Up* __p, _Args&&... __args) {
    ::new (static_cast<void*>(__p)) _Up(std::forward<_Args>(__args)...);
  }
  template <class _Up>
  void destroy(_Up* __p) {
    __p->~_Up();
  }
};

class __concurrence_mutex;

// Each mutex shared with the library is exactly one platform mutex: the
// library's own internal mutex (reached only by reference here) or a plain
// one. Without the thread library nothing is locked, as in the library.
class __ext_scoped_lock {
 public:
  explicit __ext_scoped_lock(pthread_mutex_t* __m) : _M_mutex(__m) { _M_lock(); }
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
