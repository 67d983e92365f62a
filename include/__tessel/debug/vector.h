// Debug mode's std::vector: the plain vector with checked positions,
// subscripts and ends, whose iterators become singular exactly where the
// standard invalidates them (all of them when the storage moves, those at
// and after the change otherwise).
#ifndef _TESSEL_DEBUG_VECTOR_H
#define _TESSEL_DEBUG_VECTOR_H

#include <__tessel/debug/safe_iterator.h>

namespace std {
inline namespace __debug {

template <class _Tp, class _Alloc = allocator<_Tp>>
class vector : public __zarn_debug::_Safe_sequence<vector<_Tp, _Alloc>>, public __cxx1998::vector<_Tp, _Alloc> {
  typedef __zarn_debug::_Safe_sequence<vector> _Safe;

 public:
  typedef __cxx1998::vector<_Tp, _Alloc> _Base;

 private:
  typedef typename _Base::iterator _Base_iterator;
  typedef typename _Base::const_iterator _Base_const_iterator;

 public:
  typedef typename _Base::value_type value_type;
  typedef typename _Base::allocator_type allocator_type;
  typedef typename _Base::pointer pointer;
  typedef typename _Base::const_pointer const_pointer;
  typedef typename _Base::reference reference;
  typedef typename _Base::const_reference const_reference;
  typedef typename _Base::size_type size_type;
  typedef typename _Base::difference_type difference_type;
  typedef __zarn_debug::_Safe_iterator<_Base_iterator, vector> iterator;
  typedef __zarn_debug::_Safe_iterator<_Base_const_iterator, vector> const_iterator;
  typedef std::reverse_iterator<iterator> reverse_iterator;
  typedef std::reverse_iterator<const_iterator> const_reverse_iterator;

  vector() = default;
  explicit vector(const _Alloc& __a) noexcept : _Base(__a) {}
  explicit vector(size_type __n, const _Alloc& __a = _Alloc()) : _Base(__n, __a) {}
  vector(size_type __n, const _Tp& __v, const _Alloc& __a = _Alloc()) : _Base(__n, __v, __a) {}
  template <class _InIter, class = enable_if_t<__has_category<_InIter, input_iterator_tag>::value>>
  vector(_InIter __first, _InIter __last, const _Alloc& __a = _Alloc())
      : _Base((__zarn_debug::__check_input_range(*this, __first, __last, "std::vector::vector"),
               __zarn_debug::__unsafe(__first)),
              __zarn_debug::__unsafe(__last), __a) {}
  vector(const vector& __x) : _Safe(), _Base(__x) {}
  vector(vector&& __x) noexcept : _Safe(), _Base(std::move(__x._M_base())) { this->_M_take_iterators(__x); }
  vector(const vector& __x, const _Alloc& __a) : _Safe(), _Base(__x, __a) {}
  vector(vector&& __x, const _Alloc& __a) : _Safe(), _Base(std::move(__x._M_base()), __a) {
    __x._M_invalidate_all();
  }
  vector(initializer_list<_Tp> __l, const _Alloc& __a = _Alloc()) : _Base(__l, __a) {}
  ~vector() = default;

  vector& operator=(const vector& __x) {
    _M_base() = __x._M_base();
    this->_M_invalidate_all();
    return *this;
  }
  vector& operator=(vector&& __x) noexcept(noexcept(declval<_Base&>() = declval<_Base&&>())) {
    _M_base() = std::move(__x._M_base());
    this->_M_invalidate_all();
    __x._M_invalidate_all();
    return *this;
  }
  vector& operator=(initializer_list<_Tp> __l) {
    _M_base() = __l;
    this->_M_invalidate_all();
    return *this;
  }
  template <class _InIter, class = enable_if_t<__has_category<_InIter, input_iterator_tag>::value>>
  void assign(_InIter __first, _InIter __last) {
    __zarn_debug::__check_input_range(*this, __first, __last, "std::vector::assign");
    _Base::assign(__zarn_debug::__unsafe(__first), __zarn_debug::__unsafe(__last));
    this->_M_invalidate_all();
  }
  void assign(size_type __n, const _Tp& __v) {
    _Base::assign(__n, __v);
    this->_M_invalidate_all();
  }
  void assign(initializer_list<_Tp> __l) {
    _Base::assign(__l);
    this->_M_invalidate_all();
  }
  using _Base::get_allocator;

  iterator begin() noexcept { return iterator(_Base::begin(), this); }
  const_iterator begin() const noexcept { return const_iterator(_Base::begin(), this); }
  iterator end() noexcept { return iterator(_Base::end(), this); }
  const_iterator end() const noexcept { return const_iterator(_Base::end(), this); }
  reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
  const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
  reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
  const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }
  const_iterator cbegin() const noexcept { return begin(); }
  const_iterator cend() const noexcept { return end(); }
  const_reverse_iterator crbegin() const noexcept { return rbegin(); }
  const_reverse_iterator crend() const noexcept { return rend(); }

  using _Base::capacity;
  using _Base::empty;
  using _Base::max_size;
  using _Base::size;
  void resize(size_type __n) {
    _Grow __g(*this);
    _Base::resize(__n);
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
    __g._M_done(size_type(-1));
  }
  void reserve(size_type __n) {
    _Grow __g(*this);
    _Base::reserve(__n);
    __g._M_done(size_type(-1));
  }

  reference operator[](size_type __n) noexcept {
    __zarn_debug::__check_subscript(*this, __n, "std::vector::operator[]");
    return _Base::operator[](__n);
  }
  const_reference operator[](size_type __n) const noexcept {
    __zarn_debug::__check_subscript(*this, __n, "std::vector::operator[]");
    return _Base::operator[](__n);
  }
  using _Base::at;
  reference front() noexcept {
    __zarn_debug::__check_nonempty(*this, "std::vector::front");
    return _Base::front();
  }
  const_reference front() const noexcept {
    __zarn_debug::__check_nonempty(*this, "std::vector::front");
    return _Base::front();
  }
  reference back() noexcept {
    __zarn_debug::__check_nonempty(*this, "std::vector::back");
    return _Base::back();
  }
  const_reference back() const noexcept {
    __zarn_debug::__check_nonempty(*this, "std::vector::back");
    return _Base::back();
  }
  using _Base::data;

  void push_back(const _Tp& __x) { emplace_back(__x); }
  void push_back(_Tp&& __x) { emplace_back(std::move(__x)); }
  template <class... _Args>
#if __cplusplus >= 201703L
  reference
#else
  void
#endif
  emplace_back(_Args&&... __args) {
    _Grow __g(*this);
    _Base::emplace_back(std::forward<_Args>(__args)...);
    __g._M_done(__g._M_size);
#if __cplusplus >= 201703L
    return _Base::back();
#endif
  }
  void pop_back() noexcept {
    __zarn_debug::__check_nonempty(*this, "std::vector::pop_back");
    _M_invalidate_from(size() - 1);
    _Base::pop_back();
  }

  template <class... _Args>
  iterator emplace(const_iterator __pos, _Args&&... __args) {
    __zarn_debug::__check_insert(__pos, *this, "std::vector::emplace");
    _Grow __g(*this);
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
  template <class _InIter, class = enable_if_t<__has_category<_InIter, input_iterator_tag>::value>>
  iterator insert(const_iterator __pos, _InIter __first, _InIter __last) {
    __zarn_debug::__check_insert(__pos, *this, "std::vector::insert");
    __zarn_debug::__check_input_range(*this, __first, __last, "std::vector::insert");
    _Grow __g(*this);
    const size_type __off = _M_offset(__pos);
    _Base_iterator __r = _Base::insert(__pos.base(), __zarn_debug::__unsafe(__first), __zarn_debug::__unsafe(__last));
    __g._M_done(__off);
    return iterator(__r, this);
  }
  iterator insert(const_iterator __pos, initializer_list<_Tp> __l) { return insert(__pos, __l.begin(), __l.end()); }

  iterator erase(const_iterator __pos) {
    __zarn_debug::__check_erase(__pos, *this, "std::vector::erase");
    _M_invalidate_from(_M_offset(__pos));
    return iterator(_Base::erase(__pos.base()), this);
  }
  iterator erase(const_iterator __first, const_iterator __last) {
    __zarn_debug::__check_erase_range(__first, __last, *this, "std::vector::erase");
    if (__first.base() != __last.base()) _M_invalidate_from(_M_offset(__first));
    return iterator(_Base::erase(__first.base(), __last.base()), this);
  }
  void swap(vector& __x) noexcept(noexcept(declval<_Base&>().swap(declval<_Base&>()))) {
    _Base::swap(__x._M_base());
    this->_M_swap_safe(__x);
  }
  void clear() noexcept {
    _Base::clear();
    this->_M_invalidate_all();
  }

  _Base& _M_base() noexcept { return *this; }
  const _Base& _M_base() const noexcept { return *this; }

  // ---- for the safe iterators
  static bool _S_is_before_begin(const vector&, const _Base_const_iterator&) noexcept { return false; }
  bool _M_valid_range(const _Base_const_iterator& __first, const _Base_const_iterator& __last) const noexcept {
    return __first <= __last;
  }
  void _M_invalidate_end() const {
    const _Base_const_iterator __end = _Base::end();
    this->_M_invalidate_if([__end](_Base_const_iterator __i) { return __i == __end; });
  }

 private:
  size_type _M_offset(const const_iterator& __i) const noexcept {
    return size_type(__i.base() - _Base_const_iterator(_Base::begin()));
  }
  // Every iterator at offset __n or later becomes singular.
  void _M_invalidate_from(size_type __n) const {
    const _Base_const_iterator __start = _Base::begin();
    this->_M_invalidate_if([__start, __n](_Base_const_iterator __i) { return size_type(__i - __start) >= __n; });
  }
  // Watches a change: when the storage moved every iterator becomes
  // singular, otherwise those from the first changed offset on.
  struct _Grow {
    vector& _M_v;
    const _Tp* _M_data;
    size_type _M_cap;
    size_type _M_size;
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

template <class _Tp, class _Alloc>
inline void swap(vector<_Tp, _Alloc>& __x, vector<_Tp, _Alloc>& __y) noexcept(noexcept(__x.swap(__y))) {
  __x.swap(__y);
}

// vector<bool> keeps its plain form: its proxies do not fit the checks.
template <class _Alloc>
class vector<bool, _Alloc> : public __cxx1998::vector<bool, _Alloc> {
 public:
  typedef __cxx1998::vector<bool, _Alloc> _Base;
  using _Base::_Base;
  vector() = default;
  vector(const vector&) = default;
  vector(vector&&) = default;
  vector& operator=(const vector&) = default;
  vector& operator=(vector&&) = default;
  vector& operator=(initializer_list<bool> __l) {
    _Base::operator=(__l);
    return *this;
  }
  _Base& _M_base() noexcept { return *this; }
  const _Base& _M_base() const noexcept { return *this; }
};

#if __cplusplus >= 201703L
template <class _InIter, class _Alloc = allocator<typename iterator_traits<_InIter>::value_type>,
          class = enable_if_t<__has_category<_InIter, input_iterator_tag>::value>,
          class = enable_if_t<__is_allocator<_Alloc>::value>>
vector(_InIter, _InIter, _Alloc = _Alloc()) -> vector<typename iterator_traits<_InIter>::value_type, _Alloc>;
#endif


}  // namespace __debug

template <class _Alloc>
struct hash<__debug::vector<bool, _Alloc>> : hash<__cxx1998::vector<bool, _Alloc>> {};

}  // namespace std

#endif
