// Debug mode's std::vector: the plain vector with checked positions,
// subscripts and ends, whose iterators become singular exactly where the
// standard invalidates them (all of them when the storage moves, those at
// and after the change otherwise).
#ifndef _TESSEL_DEBUG_VECTOR_H
#define _TESSEL_DEBUG_VECTOR_H

#include <__tessel/debug/container.h>

namespace std {
// Layers position checks and iterator invalidation over the plain vector. Operations that may
// reallocate take a _Grow snapshot, run the base operation, then call _M_done with the first
// changed offset. Removals never move the storage, so they skip the snapshot and invalidate before
// calling the base. Both ways end in the tracking base, and a returned iterator is built after the
// invalidation so that it stays valid.
inline namespace __debug {

template <class _Tp, class _Alloc = allocator<_Tp>>
class vector : public __zarn_debug::_Safe_sequence<vector<_Tp, _Alloc>>,
               public __cxx1998::vector<_Tp, _Alloc> {
 public:
  typedef __cxx1998::vector<_Tp, _Alloc> _Base;

  _TESSEL_DEBUG_SEQUENCE_COMMON(vector)
  _TESSEL_DEBUG_REVERSE_ITERATORS

  using _Base::capacity;
  using _Base::empty;
  using _Base::max_size;
  using _Base::size;
  void resize(size_type __n) {
    _Grow __g(*this);
    _Base::resize(__n);
    // The smaller of the new and old size is the first change. From size 5, resize(3) makes
    // offsets 3, 4 and the old end singular; resize(8) within capacity affects only the old end,
    // offset 5.
    __g._M_done(__n < __g._M_size ? __n : __g._M_size);
  }
  void resize(size_type __n, const _Tp& __v) {
    _Grow __g(*this);
    _Base::resize(__n, __v);
    __g._M_done(__n < __g._M_size ? __n : __g._M_size);
  }
  void shrink_to_fit() {
    _Grow __g(*this);
    _Base::shrink_to_fit();
    // The largest size_type lies past the old size, so iterators are invalidated only if the
    // storage moved.
    __g._M_done(size_type(-1));
  }
  void reserve(size_type __n) {
    _Grow __g(*this);
    _Base::reserve(__n);
    __g._M_done(size_type(-1));
  }

  _TESSEL_DEBUG_RANDOM_ACCESS(vector)
  using _Base::data;

  void push_back(const _Tp& __x) { emplace_back(__x); }
  void push_back(_Tp&& __x) { emplace_back(std::move(__x)); }
  template <class... _Args>
  _TESSEL_DEBUG_EMPLACED emplace_back(_Args&&... __args) {
    _Grow __g(*this);
    _Base::emplace_back(std::forward<_Args>(__args)...);
    __g._M_done(__g._M_size);
    _TESSEL_DEBUG_RETURN_EMPLACED(_Base::back());
  }
  void pop_back() noexcept {
    __zarn_debug::__check_nonempty(*this, "std::vector::pop_back");
    // With 4 elements this covers offset 3 and the end, 4. The check must come first, as size() -
    // 1 would wrap on an empty vector.
    _M_invalidate_from(size() - 1);
    _Base::pop_back();
  }

  template <class... _Args>
  iterator emplace(const_iterator __pos, _Args&&... __args) {
    __zarn_debug::__check_insert(__pos, *this, "std::vector::emplace");
    _Grow __g(*this);
    // Measured before the base call, because a reallocation would leave __pos pointing into freed
    // storage.
    const size_type __off = _M_offset(__pos);
    _Base_iterator __r = _Base::emplace(__pos.base(), std::forward<_Args>(__args)...);
    __g._M_done(__off);
    return iterator(__r, this);
  }
  iterator insert(const_iterator __pos, const _Tp& __x) { return emplace(__pos, __x); }
  iterator insert(const_iterator __pos, _Tp&& __x) { return emplace(__pos, std::move(__x)); }
  iterator insert(const_iterator __pos, size_type __n, const _Tp& __x) {
    __zarn_debug::__check_insert(__pos, *this, "std::vector::insert");
    _Grow __g(*this);
    const size_type __off = _M_offset(__pos);
    _Base_iterator __r = _Base::insert(__pos.base(), __n, __x);
    __g._M_done(__off);
    return iterator(__r, this);
  }
  // The constraint keeps insert(pos, 5, 7) on a vector<int> from matching here as two iterators
  // instead of as a count and a value.
  template <class _InIter, class = enable_if_t<__has_category<_InIter, input_iterator_tag>::value>>
  iterator insert(const_iterator __pos, _InIter __first, _InIter __last) {
    __zarn_debug::__check_insert(__pos, *this, "std::vector::insert");
    __zarn_debug::__check_input_range(*this, __first, __last, "std::vector::insert");
    _Grow __g(*this);
    const size_type __off = _M_offset(__pos);
    _Base_iterator __r = _Base::insert(__pos.base(), __zarn_debug::__unsafe(__first),
                                       __zarn_debug::__unsafe(__last));
    __g._M_done(__off);
    return iterator(__r, this);
  }
  iterator insert(const_iterator __pos, initializer_list<_Tp> __l) {
    return insert(__pos, __l.begin(), __l.end());
  }

  iterator erase(const_iterator __pos) {
    __zarn_debug::__check_erase(__pos, *this, "std::vector::erase");
    // This makes __pos itself singular, yet its base() is read on the next line, so invalidation
    // must leave the stored position intact.
    _M_invalidate_from(_M_offset(__pos));
    return iterator(_Base::erase(__pos.base()), this);
  }
  iterator erase(const_iterator __first, const_iterator __last) {
    __zarn_debug::__check_erase_range(__first, __last, *this, "std::vector::erase");
    // An empty range removes nothing, so no iterator is invalidated.
    if (__first.base() != __last.base()) _M_invalidate_from(_M_offset(__first));
    return iterator(_Base::erase(__first.base(), __last.base()), this);
  }

 private:
  size_type _M_offset(const const_iterator& __i) const noexcept {
    return size_type(__i.base() - _Base_const_iterator(_Base::begin()));
  }
  // Every iterator at offset __n or later becomes singular.
  void _M_invalidate_from(size_type __n) const {
    // Offsets are taken from the current begin, so this may run only while the storage is still
    // the one the iterators point into.
    const _Base_const_iterator __start = _Base::begin();
    this->_M_invalidate_if(
        [__start, __n](_Base_const_iterator __i) { return size_type(__i - __start) >= __n; });
  }
  // Watches a change: when the storage moved every iterator becomes
  // singular, otherwise those from the first changed offset on.
  struct _Grow {
    vector& _M_v;
    // Kept only for comparison and never dereferenced, since the block may be gone by then.
    const _Tp* _M_data;
    size_type _M_cap;
    size_type _M_size;
    // Must run before the change. There is no destructor to finish the work, so the user has to
    // call _M_done.
    explicit _Grow(vector& __v) noexcept
        : _M_v(__v), _M_data(__v._M_base().data()), _M_cap(__v.capacity()), _M_size(__v.size()) {}
    // __from past the old size: nothing else changed.
    void _M_done(size_type __from) const {
      if (_M_v.capacity() != _M_cap || _M_v._M_base().data() != _M_data)
        _M_v._M_invalidate_all();
      else if (__from <= _M_size)
        _M_v._M_invalidate_from(__from);
    }
  };
};

_TESSEL_DEBUG_SWAP((class _Tp, class _Alloc), vector<_Tp, _Alloc>)

// vector<bool> keeps its plain form: its proxies do not fit the checks.
template <class _Alloc>
class vector<bool, _Alloc> : public __cxx1998::vector<bool, _Alloc> {
 public:
  typedef __cxx1998::vector<bool, _Alloc> _Base;
  using _Base::_Base;
  // Inheriting constructors does not bring in the base's default, copy and move constructors, so
  // these are declared here.
  vector() = default;
  vector(const vector&) = default;
  vector(vector&&) = default;
  vector& operator=(const vector&) = default;
  vector& operator=(vector&&) = default;
  // The assignments declared here hide the base's, so the list form is restored, returning this
  // type and not _Base.
  vector& operator=(initializer_list<bool> __l) {
    _Base::operator=(__l);
    return *this;
  }
  // Matches the accessor used on the checked vector, so the same call works on both.
  _Base& _M_base() noexcept { return *this; }
  const _Base& _M_base() const noexcept { return *this; }
};

_TESSEL_DEBUG_SEQUENCE_GUIDE(vector)

}  // namespace __debug

// The debug vector<bool> is a distinct type, so it needs its own specialization; the inherited
// call operator accepts it as its plain base.
template <class _Alloc>
struct hash<__debug::vector<bool, _Alloc>> : hash<__cxx1998::vector<bool, _Alloc>> {};

}  // namespace std

#endif
