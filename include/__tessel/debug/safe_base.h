// The bookkeeping behind debug mode's safe iterators: every safe sequence
// keeps lists of the iterators attached to it and a version that
// invalidates them all at once. The lists change under one of the
// library's pool mutexes, chosen by the sequence's address.
#ifndef _TESSEL_DEBUG_SAFE_BASE_H
#define _TESSEL_DEBUG_SAFE_BASE_H

#include <__tessel/config.h>
#include <pthread.h>

namespace __zarn_cxx {
// One of the library's pool mutexes, as header code locks it: the same
// platform mutex the library's own lock wraps.
class __mutex {
 public:
  void lock() noexcept { pthread_mutex_lock(&_M_mutex); }
  void unlock() noexcept { pthread_mutex_unlock(&_M_mutex); }

 private:
  __mutex() = delete;
  pthread_mutex_t _M_mutex;
};
}  // namespace __zarn_cxx

namespace __zarn_debug {

class _Safe_sequence_base;

class _Safe_iterator_base {
 public:
  // The sequence this iterator belongs to, or null.
  _Safe_sequence_base* _M_sequence;
  // The sequence's version when attached; any other version means the
  // iterator was invalidated.
  unsigned int _M_version;
  _Safe_iterator_base* _M_prior;
  _Safe_iterator_base* _M_next;

 protected:
  _Safe_iterator_base()
      : _M_sequence(nullptr), _M_version(0), _M_prior(nullptr), _M_next(nullptr) {}
  _Safe_iterator_base(const _Safe_sequence_base* __seq, bool __constant)
      : _M_sequence(nullptr), _M_version(0), _M_prior(nullptr), _M_next(nullptr) {
    _M_attach(const_cast<_Safe_sequence_base*>(__seq), __constant);
  }
  _Safe_iterator_base(const _Safe_iterator_base& __x, bool __constant)
      : _M_sequence(nullptr), _M_version(0), _M_prior(nullptr), _M_next(nullptr) {
    _M_attach(__x._M_sequence, __constant);
  }
  ~_Safe_iterator_base() { _M_detach(); }

  _Safe_iterator_base& operator=(const _Safe_iterator_base&) = delete;

  __zarn_cxx::__mutex& _M_get_mutex() noexcept;

 public:
  // Attaches to seq (detaching from any other first); the _single forms
  // expect the caller to hold the sequence's mutex.
  void _M_attach(_Safe_sequence_base* __seq, bool __constant);
  void _M_attach_single(_Safe_sequence_base* __seq, bool __constant) noexcept;
  void _M_detach();
  void _M_detach_single() noexcept;

  bool _M_attached_to(const _Safe_sequence_base* __seq) const { return _M_sequence == __seq; }
  bool _M_singular() const noexcept;
  bool _M_can_compare(const _Safe_iterator_base& __x) const noexcept;

  void _M_invalidate();
  void _M_reset() noexcept {
    _M_sequence = nullptr;
    _M_version = 0;
    _M_prior = nullptr;
    _M_next = nullptr;
  }
  void _M_unlink() noexcept {
    if (_M_prior) _M_prior->_M_next = _M_next;
    if (_M_next) _M_next->_M_prior = _M_prior;
  }
};

class _Safe_sequence_base {
 public:
  _Safe_iterator_base* _M_iterators;
  _Safe_iterator_base* _M_const_iterators;
  mutable unsigned int _M_version;

 protected:
  _Safe_sequence_base() noexcept
      : _M_iterators(nullptr), _M_const_iterators(nullptr), _M_version(1) {}
  _Safe_sequence_base(const _Safe_sequence_base&) noexcept : _Safe_sequence_base() {}
  _Safe_sequence_base(_Safe_sequence_base&& __x) noexcept : _Safe_sequence_base() { _M_swap(__x); }
  ~_Safe_sequence_base() { _M_detach_all(); }

  void _M_detach_all();
  void _M_detach_singular();
  void _M_revalidate_singular();
  void _M_swap(_Safe_sequence_base& __x) noexcept;
  __zarn_cxx::__mutex& _M_get_mutex() noexcept;

 public:
  // Every attached iterator becomes singular.
  void _M_invalidate_all() const {
    if (++_M_version == 0) _M_version = 1;
  }

  friend class _Safe_iterator_base;
};

inline void _Safe_iterator_base::_M_invalidate() { _M_version = 0; }

class _Safe_unordered_container_base;

class _Safe_local_iterator_base : public _Safe_iterator_base {
 protected:
  _Safe_local_iterator_base() {}
  _Safe_local_iterator_base(const _Safe_sequence_base* __seq, bool __constant) {
    _M_attach(const_cast<_Safe_sequence_base*>(__seq), __constant);
  }
  _Safe_local_iterator_base(const _Safe_local_iterator_base& __x, bool __constant) {
    _M_attach(__x._M_sequence, __constant);
  }
  ~_Safe_local_iterator_base() { _M_detach(); }

 public:
  void _M_attach(_Safe_sequence_base* __seq, bool __constant);
  void _M_attach_single(_Safe_sequence_base* __seq, bool __constant) noexcept;
  void _M_detach();
  void _M_detach_single() noexcept;
};

class _Safe_unordered_container_base : public _Safe_sequence_base {
 public:
  _Safe_iterator_base* _M_local_iterators;
  _Safe_iterator_base* _M_const_local_iterators;

 protected:
  _Safe_unordered_container_base() noexcept
      : _M_local_iterators(nullptr), _M_const_local_iterators(nullptr) {}
  _Safe_unordered_container_base(const _Safe_unordered_container_base&) noexcept
      : _Safe_unordered_container_base() {}
  _Safe_unordered_container_base(_Safe_unordered_container_base&& __x) noexcept
      : _Safe_unordered_container_base() {
    _M_swap(__x);
  }
  ~_Safe_unordered_container_base() { _M_detach_all(); }

  void _M_detach_all();
  void _M_swap(_Safe_unordered_container_base& __x) noexcept;

  friend class _Safe_local_iterator_base;
};

}  // namespace __zarn_debug

#endif
