// Debug mode's std::deque: the plain deque with checked positions,
// subscripts and ends. Inserting anywhere makes every iterator singular;
// erasing at either end only those of the erased elements (and the
// past-the-end ones at the back), elsewhere all of them.
#ifndef _TESSEL_DEBUG_DEQUE_H
#define _TESSEL_DEBUG_DEQUE_H

#include <__tessel/debug/safe_iterator.h>

namespace std {
inline namespace __debug {

template <class _Tp, class _Alloc = allocator<_Tp>>
class deque : public __zarn_debug::_Safe_sequence<deque<_Tp, _Alloc>>, public __cxx1998::deque<_Tp, _Alloc> {
  typedef __zarn_debug::_Safe_sequence<deque> _Safe;

 public:
  typedef __cxx1998::deque<_Tp, _Alloc> _Base;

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
  typedef __zarn_debug::_Safe_iterator<_Base_iterator, deque> iterator;
  typedef __zarn_debug::_Safe_iterator<_Base_const_iterator, deque> const_iterator;
  typedef std::reverse_iterator<iterator> reverse_iterator;
  typedef std::reverse_iterator<const_iterator> const_reverse_iterator;

  deque() = default;
  explicit deque(const _Alloc& __a) noexcept : _Base(__a) {}
  explicit deque(size_type __n, const _Alloc& __a = _Alloc()) : _Base(__n, __a) {}
  deque(size_type __n, const _Tp& __v, const _Alloc& __a = _Alloc()) : _Base(__n, __v, __a) {}
  template <class _InIter, class = enable_if_t<__has_category<_InIter, input_iterator_tag>::value>>
  deque(_InIter __first, _InIter __last, const _Alloc& __a = _Alloc())
      : _Base((__zarn_debug::__check_input_range(*this, __first, __last, "std::deque::deque"),
               __zarn_debug::__unsafe(__first)),
              __zarn_debug::__unsafe(__last), __a) {}
  deque(const deque& __x) : _Safe(), _Base(__x) {}
  deque(deque&& __x) noexcept : _Safe(), _Base(std::move(__x._M_base())) { this->_M_take_iterators(__x); }
  deque(const deque& __x, const _Alloc& __a) : _Safe(), _Base(__x, __a) {}
  deque(deque&& __x, const _Alloc& __a) : _Safe(), _Base(std::move(__x._M_base()), __a) { __x._M_invalidate_all(); }
  deque(initializer_list<_Tp> __l, const _Alloc& __a = _Alloc()) : _Base(__l, __a) {}
  ~deque() = default;

  deque& operator=(const deque& __x) {
    _M_base() = __x._M_base();
    this->_M_invalidate_all();
    return *this;
  }
  deque& operator=(deque&& __x) noexcept(noexcept(declval<_Base&>() = declval<_Base&&>())) {
    _M_base() = std::move(__x._M_base());
    this->_M_invalidate_all();
    __x._M_invalidate_all();
    return *this;
  }
  deque& operator=(initializer_list<_Tp> __l) {
    _M_base() = __l;
    this->_M_invalidate_all();
    return *this;
  }
  template <class _InIter, class = enable_if_t<__has_category<_InIter, input_iterator_tag>::value>>
  void assign(_InIter __first, _InIter __last) {
    __zarn_debug::__check_input_range(*this, __first, __last, "std::deque::assign");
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

  using _Base::empty;
  using _Base::max_size;
  using _Base::size;
  void resize(size_type __n) {
    _M_resized(__n);
    _Base::resize(__n);
  }
  void resize(size_type __n, const _Tp& __v) {
    _M_resized(__n);
    _Base::resize(__n, __v);
  }
  void shrink_to_fit() noexcept {
    _Base::shrink_to_fit();
    this->_M_invalidate_all();
  }

  reference operator[](size_type __n) noexcept {
    __zarn_debug::__check_subscript(*this, __n, "std::deque::operator[]");
    return _Base::operator[](__n);
  }
  const_reference operator[](size_type __n) const noexcept {
    __zarn_debug::__check_subscript(*this, __n, "std::deque::operator[]");
    return _Base::operator[](__n);
  }
  using _Base::at;
  reference front() noexcept {
    __zarn_debug::__check_nonempty(*this, "std::deque::front");
    return _Base::front();
  }
  const_reference front() const noexcept {
    __zarn_debug::__check_nonempty(*this, "std::deque::front");
    return _Base::front();
  }
  reference back() noexcept {
    __zarn_debug::__check_nonempty(*this, "std::deque::back");
    return _Base::back();
  }
  const_reference back() const noexcept {
    __zarn_debug::__check_nonempty(*this, "std::deque::back");
    return _Base::back();
  }

  void push_front(const _Tp& __x) { emplace_front(__x); }
  void push_front(_Tp&& __x) { emplace_front(std::move(__x)); }
  void push_back(const _Tp& __x) { emplace_back(__x); }
  void push_back(_Tp&& __x) { emplace_back(std::move(__x)); }
  template <class... _Args>
#if __cplusplus >= 201703L
  reference
#else
  void
#endif
  emplace_front(_Args&&... __args) {
    _Base::emplace_front(std::forward<_Args>(__args)...);
    this->_M_invalidate_all();
#if __cplusplus >= 201703L
    return _Base::front();
#endif
  }
  template <class... _Args>
#if __cplusplus >= 201703L
  reference
#else
  void
#endif
  emplace_back(_Args&&... __args) {
    _Base::emplace_back(std::forward<_Args>(__args)...);
    this->_M_invalidate_all();
#if __cplusplus >= 201703L
    return _Base::back();
#endif
  }
  void pop_front() noexcept {
    __zarn_debug::__check_nonempty(*this, "std::deque::pop_front");
    const _Base_const_iterator __first = _Base::begin();
    this->_M_invalidate_if([__first](_Base_const_iterator __i) { return __i == __first; });
    _Base::pop_front();
  }
  void pop_back() noexcept {
    __zarn_debug::__check_nonempty(*this, "std::deque::pop_back");
    _M_invalidate_from(size() - 1);
    _Base::pop_back();
  }

  template <class... _Args>
  iterator emplace(const_iterator __pos, _Args&&... __args) {
    __zarn_debug::__check_insert(__pos, *this, "std::deque::emplace");
    _Base_iterator __r = _Base::emplace(__pos.base(), std::forward<_Args>(__args)...);
    this->_M_invalidate_all();
    return iterator(__r, this);
  }
  iterator insert(const_iterator __pos, const _Tp& __x) { return emplace(__pos, __x); }
  iterator insert(const_iterator __pos, _Tp&& __x) { return emplace(__pos, std::move(__x)); }
  iterator insert(const_iterator __pos, size_type __n, const _Tp& __x) {
    __zarn_debug::__check_insert(__pos, *this, "std::deque::insert");
    _Base_iterator __r = _Base::insert(__pos.base(), __n, __x);
    this->_M_invalidate_all();
    return iterator(__r, this);
  }
  template <class _InIter, class = enable_if_t<__has_category<_InIter, input_iterator_tag>::value>>
  iterator insert(const_iterator __pos, _InIter __first, _InIter __last) {
    __zarn_debug::__check_insert(__pos, *this, "std::deque::insert");
    __zarn_debug::__check_input_range(*this, __first, __last, "std::deque::insert");
    _Base_iterator __r = _Base::insert(__pos.base(), __zarn_debug::__unsafe(__first), __zarn_debug::__unsafe(__last));
    this->_M_invalidate_all();
    return iterator(__r, this);
  }
  iterator insert(const_iterator __pos, initializer_list<_Tp> __l) { return insert(__pos, __l.begin(), __l.end()); }

  iterator erase(const_iterator __pos) {
    __zarn_debug::__check_erase(__pos, *this, "std::deque::erase");
    _M_erasing(__pos.base(), std::next(__pos.base()));
    return iterator(_Base::erase(__pos.base()), this);
  }
  iterator erase(const_iterator __first, const_iterator __last) {
    __zarn_debug::__check_erase_range(__first, __last, *this, "std::deque::erase");
    _M_erasing(__first.base(), __last.base());
    return iterator(_Base::erase(__first.base(), __last.base()), this);
  }
  void swap(deque& __x) noexcept(noexcept(declval<_Base&>().swap(declval<_Base&>()))) {
    _Base::swap(__x._M_base());
    this->_M_swap_safe(__x);
  }
  void clear() noexcept {
    _Base::clear();
    this->_M_invalidate_all();
  }

  _Base& _M_base() noexcept { return *this; }
  const _Base& _M_base() const noexcept { return *this; }

  static bool _S_is_before_begin(const deque&, const _Base_const_iterator&) noexcept { return false; }
  bool _M_valid_range(const _Base_const_iterator& __first, const _Base_const_iterator& __last) const noexcept {
    return __first <= __last;
  }
  void _M_invalidate_end() const {
    const _Base_const_iterator __end = _Base::end();
    this->_M_invalidate_if([__end](_Base_const_iterator __i) { return __i == __end; });
  }

 private:
  void _M_invalidate_from(size_type __n) const {
    const _Base_const_iterator __start = _Base::begin();
    this->_M_invalidate_if([__start, __n](_Base_const_iterator __i) { return size_type(__i - __start) >= __n; });
  }
  // Erasing [__first, __last): at the front only those elements' iterators
  // go, at the back also the past-the-end ones, elsewhere all.
  void _M_erasing(_Base_const_iterator __first, _Base_const_iterator __last) const {
    if (__first == __last) return;
    const _Base_const_iterator __start = _Base::begin();
    if (__first == __start) {
      this->_M_invalidate_if([__last](_Base_const_iterator __i) { return __i < __last; });
    } else if (__last == _Base_const_iterator(_Base::end())) {
      _M_invalidate_from(size_type(__first - __start));
    } else {
      this->_M_invalidate_all();
    }
  }
  void _M_resized(size_type __n) const {
    if (__n < size())
      _M_invalidate_from(__n);
    else if (__n > size())
      this->_M_invalidate_all();
  }
};

template <class _Tp, class _Alloc>
inline void swap(deque<_Tp, _Alloc>& __x, deque<_Tp, _Alloc>& __y) noexcept(noexcept(__x.swap(__y))) {
  __x.swap(__y);
}

#if __cplusplus >= 201703L
template <class _InIter, class _Alloc = allocator<typename iterator_traits<_InIter>::value_type>,
          class = enable_if_t<__has_category<_InIter, input_iterator_tag>::value>,
          class = enable_if_t<__is_allocator<_Alloc>::value>>
deque(_InIter, _InIter, _Alloc = _Alloc()) -> deque<typename iterator_traits<_InIter>::value_type, _Alloc>;
#endif

}  // namespace __debug

#if __cplusplus >= 201703L
namespace pmr {
template <class _Tp>
using deque = std::deque<_Tp, polymorphic_allocator<_Tp>>;
}  // namespace pmr
#endif

}  // namespace std

#endif
