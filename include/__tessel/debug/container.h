// What every debug-mode container shares, as members of _Self (whose plain
// form is _Base and whose bookkeeping is _Safe): its member types, copies
// and moves, and begin and end.
#ifndef _TESSEL_DEBUG_CONTAINER_H
#define _TESSEL_DEBUG_CONTAINER_H

#include <__tessel/debug/safe_iterator.h>

// Strips the parentheses from a template parameter list. The list has to reach _TESSEL_DEBUG_SWAP
// in parentheses, since its commas would otherwise split it into several macro arguments. With
// (class _Tp, class _Alloc) as _Params, the text after template < reads _TESSEL_DEBUG_UNPAREN
// (class _Tp, class _Alloc), which the preprocessor scans again as a call and turns into class
// _Tp, class _Alloc. The container type needs no such help: it comes last, and __VA_ARGS__ puts a
// type like vector<_Tp, _Alloc> back together with its comma.
#define _TESSEL_DEBUG_UNPAREN(...) __VA_ARGS__

// The swap function of a container of type __VA_ARGS__, whose template
// parameters are in parentheses in _Params. A template in the namespace,
// not a hidden friend, so that a qualified std::swap finds it too rather
// than swapping by moves (which would make the elements' iterators
// singular).
#define _TESSEL_DEBUG_SWAP(_Params, ...)                                                   \
  template <_TESSEL_DEBUG_UNPAREN _Params>                                                 \
  inline void swap(__VA_ARGS__& __x, __VA_ARGS__& __y) noexcept(noexcept(__x.swap(__y))) { \
    __x.swap(__y);                                                                         \
  }

// A member swap; its noexcept clause, if any, comes last.
#define _TESSEL_DEBUG_MEMBER_SWAP(_Self, ...) \
  void swap(_Self& __x) __VA_ARGS__ {         \
    _Base::swap(__x._M_base());               \
    this->_M_swap_safe(__x);                  \
  }

// The range check of the node containers: __last is reached from __first
// without passing the end.
#define _TESSEL_DEBUG_WALK_RANGE                                                        \
  bool _M_valid_range(_Base_const_iterator __first, const _Base_const_iterator& __last) \
      const noexcept {                                                                  \
    const _Base_const_iterator __end = _Base::end();                                    \
    for (; __first != __last; ++__first)                                                \
      if (__first == __end) return false;                                               \
    return true;                                                                        \
  }

// Expects _Base to be declared in the class already, and has to come before the other member
// macros, whose signatures use reference, size_type, allocator_type and iterator. All types but
// the two iterators are those of the plain container, so elements, sizes and allocators pass
// between both forms unconverted. The iterators wrap the plain ones and carry _Self as the
// container type, in the const version too. Inside the class a bare template name such as vector
// stands for the current specialization, which is why _Self needs no arguments here; it is still
// incomplete at this point, and the typedefs only name it.
#define _TESSEL_DEBUG_TYPES(_Self)                                                \
  typedef typename _Base::value_type value_type;                                  \
  typedef typename _Base::allocator_type allocator_type;                          \
  typedef typename _Base::pointer pointer;                                        \
  typedef typename _Base::const_pointer const_pointer;                            \
  typedef typename _Base::reference reference;                                    \
  typedef typename _Base::const_reference const_reference;                        \
  typedef typename _Base::size_type size_type;                                    \
  typedef typename _Base::difference_type difference_type;                        \
  typedef __zarn_debug::_Safe_iterator<typename _Base::iterator, _Self> iterator; \
  typedef __zarn_debug::_Safe_iterator<typename _Base::const_iterator, _Self> const_iterator;

// A move takes the source's iterators along; otherwise the class's
// _M_invalidate_replaced makes those of the replaced elements singular.
// The move constructor's noexcept clause, if any, comes last.
#define _TESSEL_DEBUG_COPY_MOVE(_Self, ...)                                                       \
  _Self(const _Self& __x) : _Safe(), _Base(__x) {}                                                \
  _Self(_Self&& __x) __VA_ARGS__ : _Safe(), _Base(std::move(__x._M_base())) {                     \
    this->_M_take_iterators(__x);                                                                 \
  }                                                                                               \
  _Self(const _Self& __x, const allocator_type& __a) : _Safe(), _Base(__x, __a) {}                \
  _Self(_Self&& __x, const allocator_type& __a) : _Safe(), _Base(std::move(__x._M_base()), __a) { \
    __x._M_invalidate_replaced();                                                                 \
  }                                                                                               \
  ~_Self() = default;                                                                             \
  _Self& operator=(const _Self& __x) {                                                            \
    _M_base() = __x._M_base();                                                                    \
    _M_invalidate_replaced();                                                                     \
    return *this;                                                                                 \
  }                                                                                               \
  _Self& operator=(_Self&& __x) noexcept(noexcept(declval<_Base&>() = declval<_Base&&>())) {      \
    _M_invalidate_replaced();                                                                     \
    __x._M_invalidate_replaced();                                                                 \
    _M_base() = std::move(__x._M_base());                                                         \
    return *this;                                                                                 \
  }                                                                                               \
  _Self& operator=(initializer_list<value_type> __l) {                                            \
    _M_base() = __l;                                                                              \
    _M_invalidate_replaced();                                                                     \
    return *this;                                                                                 \
  }                                                                                               \
  _Base& _M_base() noexcept { return *this; }                                                     \
  const _Base& _M_base() const noexcept { return *this; }

// Each iterator is built from the plain position and this, which gives it the container it belongs
// to. The _Base:: qualification is essential: a bare begin() inside begin() would call itself.
// Code that needs only a position, such as _M_valid_range or _M_invalidate_end, calls _Base::end()
// directly and so creates no checked iterator. cbegin and cend are const members, so the begin()
// and end() they call are the const overloads, even on a container that is not const. In an empty
// container begin() and end() wrap equal positions. The iterator typedefs of _TESSEL_DEBUG_TYPES
// have to come first.
#define _TESSEL_DEBUG_ITERATORS                                                          \
  iterator begin() noexcept { return iterator(_Base::begin(), this); }                   \
  const_iterator begin() const noexcept { return const_iterator(_Base::begin(), this); } \
  iterator end() noexcept { return iterator(_Base::end(), this); }                       \
  const_iterator end() const noexcept { return const_iterator(_Base::end(), this); }     \
  const_iterator cbegin() const noexcept { return begin(); }                             \
  const_iterator cend() const noexcept { return end(); }

// Builds on the checked begin and end, so whatever the checked iterator verifies when it is moved
// or dereferenced applies in reverse too. With three elements rbegin() holds position 3, and
// dereferencing it steps a copy back to position 2, the last element; when the container is empty,
// rbegin() equals rend(). The std:: is needed: after the first typedef a bare reverse_iterator
// means the member type, which is no template. This is kept out of _TESSEL_DEBUG_SEQUENCE_COMMON
// because forward_list uses that macro too, and its iterators cannot step backwards.
#define _TESSEL_DEBUG_REVERSE_ITERATORS                                                    \
  typedef std::reverse_iterator<iterator> reverse_iterator;                                \
  typedef std::reverse_iterator<const_iterator> const_reverse_iterator;                    \
  reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }                   \
  const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); } \
  reverse_iterator rend() noexcept { return reverse_iterator(begin()); }                   \
  const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); } \
  const_reverse_iterator crbegin() const noexcept { return rbegin(); }                     \
  const_reverse_iterator crend() const noexcept { return rend(); }

// front and back (_End) checked for an empty container; their noexcept
// clause, if any, comes last.
#define _TESSEL_DEBUG_END_ACCESS(_Self, _End, ...)                    \
  reference _End() __VA_ARGS__ {                                      \
    __zarn_debug::__check_nonempty(*this, "std::" #_Self "::" #_End); \
    return _Base::_End();                                             \
  }                                                                   \
  const_reference _End() const __VA_ARGS__ {                          \
    __zarn_debug::__check_nonempty(*this, "std::" #_Self "::" #_End); \
    return _Base::_End();                                             \
  }

// What vector and deque share: subscripts, front and back, swap and
// clear, and what their iterators ask.
#define _TESSEL_DEBUG_RANDOM_ACCESS(_Self)                                                        \
  reference operator[](size_type __n) noexcept {                                                  \
    __zarn_debug::__check_subscript(*this, __n, "std::" #_Self "::operator[]");                   \
    return _Base::operator[](__n);                                                                \
  }                                                                                               \
  const_reference operator[](size_type __n) const noexcept {                                      \
    __zarn_debug::__check_subscript(*this, __n, "std::" #_Self "::operator[]");                   \
    return _Base::operator[](__n);                                                                \
  }                                                                                               \
  using _Base::at;                                                                                \
  _TESSEL_DEBUG_END_ACCESS(_Self, front, noexcept)                                                \
  _TESSEL_DEBUG_END_ACCESS(_Self, back, noexcept)                                                 \
  _TESSEL_DEBUG_MEMBER_SWAP(_Self, noexcept(noexcept(declval<_Base&>().swap(declval<_Base&>())))) \
  void clear() noexcept {                                                                         \
    _Base::clear();                                                                               \
    this->_M_invalidate_all();                                                                    \
  }                                                                                               \
  static bool _S_is_before_begin(const _Self&, const _Base_const_iterator&) noexcept {            \
    return false;                                                                                 \
  }                                                                                               \
  bool _M_valid_range(const _Base_const_iterator& __first, const _Base_const_iterator& __last)    \
      const noexcept {                                                                            \
    return __first <= __last;                                                                     \
  }                                                                                               \
  /* An assignment or a move from another allocator replaces everything. */                       \
  void _M_invalidate_replaced() const { this->_M_invalidate_all(); }                              \
  void _M_invalidate_end() const {                                                                \
    const _Base_const_iterator __end = _Base::end();                                              \
    this->_M_invalidate_if([__end](_Base_const_iterator __i) { return __i == __end; });           \
  }

// What emplace_front and emplace_back return: a reference from C++17 on.
#if __cplusplus >= 201703L
#define _TESSEL_DEBUG_EMPLACED reference
// Expands to a return statement, so it has to be the last step of the function: invalidating
// iterators, for instance, must be done before it. The expression has to yield a reference to the
// new element inside the container, since the function's return type is reference in this mode.
// The semicolon comes from the place of use.
#define _TESSEL_DEBUG_RETURN_EMPLACED(_Expr) return _Expr
#else
// Changes together with the return macro below: a function declared with this type has to end in
// that macro, or it would return a value from a void function in one mode or nothing from a
// reference function in the other.
#define _TESSEL_DEBUG_EMPLACED void
// The argument is dropped without being evaluated. The insertion itself must therefore never be
// passed here, or before C++17 nothing would be inserted; it has to run as a statement of its own,
// with only an expression that finds the element, such as _Base::back(), as the argument. The
// (void)0 leaves a valid statement for the semicolon to end.
#define _TESSEL_DEBUG_RETURN_EMPLACED(_Expr) (void)0
#endif

// What the lists' remove, remove_if and unique return: the count of
// removed elements from C++20 on.
#if __cplusplus > 201703L
#define _TESSEL_DEBUG_REMOVED size_type
// The test is > 201703L, not >= as for the emplace functions, so in C++17 itself emplace_back
// returns a reference while remove still returns nothing. _TESSEL_DEBUG_LIST_ERASE relies on this
// branch: its erase and erase_if return what remove_if gives them, which works only where that is
// a size_type.
#define _TESSEL_DEBUG_RETURN_REMOVED(__n) return __n
#else
// A void function may still count what it removes; the count then simply ends in the macro below,
// so one function body serves both modes.
#define _TESSEL_DEBUG_REMOVED void
// Uses the count without returning it, so that a counter kept only for C++20 does not draw an
// unused-variable warning. The cast binds tighter than a binary operator, so the argument should
// be a single variable: for a + b it would cover only a.
#define _TESSEL_DEBUG_RETURN_REMOVED(__n) (void)__n
#endif

// What a sequence needs outside its class: the deduction guide from an
// iterator range (in namespace __debug) and the pmr alias (in std).
#if __cplusplus >= 201703L
#define _TESSEL_DEBUG_SEQUENCE_GUIDE(_Self)                                          \
  template <class _InIter,                                                           \
            class _Alloc = allocator<typename iterator_traits<_InIter>::value_type>, \
            class = enable_if_t<__has_category<_InIter, input_iterator_tag>::value>, \
            class = enable_if_t<__is_allocator<_Alloc>::value>>                      \
  _Self(_InIter, _InIter, _Alloc = _Alloc())                                         \
      -> _Self<typename iterator_traits<_InIter>::value_type, _Alloc>;
// Has to be expanded directly in namespace std, so that the nested namespace is std::pmr, where
// polymorphic_allocator is found; inside __debug it would open a different pmr. For vector it
// yields pmr::vector<int> as std::vector<int, polymorphic_allocator<int>>. The alias shares its
// name with the class template, and the std:: makes plain that the right-hand side means the
// class. Since this is an alias and no new type, such a container is still the checked one and
// keeps its member functions and its swap.
#define _TESSEL_DEBUG_PMR_ALIAS(_Self)                       \
  namespace pmr {                                            \
  template <class _Tp>                                       \
  using _Self = std::_Self<_Tp, polymorphic_allocator<_Tp>>; \
  }
#else
// Deduction guides are C++17 syntax, so an older mode could not even parse one; with an empty
// macro the containers can name it without a test of their own. Where the guide exists, its
// constraints keep it away from calls that are not ranges: in vector(3, 7) both arguments are int,
// which is no iterator, so deduction falls to the constructor from a count and a value.
#define _TESSEL_DEBUG_SEQUENCE_GUIDE(_Self)
// polymorphic_allocator and namespace std::pmr arrive with C++17, so there is nothing to alias
// before it.
#define _TESSEL_DEBUG_PMR_ALIAS(_Self)
#endif

// list's and forward_list's erase and erase_if, by remove_if.
#if __cplusplus > 201703L
#define _TESSEL_DEBUG_LIST_ERASE(_Self)                                                    \
  template <class _Tp, class _Alloc, class _Up>                                            \
  typename _Self<_Tp, _Alloc>::size_type erase(_Self<_Tp, _Alloc>& __c, const _Up& __v) {  \
    return __c.remove_if([&__v](const _Tp& __x) { return __x == __v; });                   \
  }                                                                                        \
  template <class _Tp, class _Alloc, class _Pred>                                          \
  typename _Self<_Tp, _Alloc>::size_type erase_if(_Self<_Tp, _Alloc>& __c, _Pred __pred) { \
    return __c.remove_if(__pred);                                                          \
  }
#else
// std::erase and std::erase_if for containers belong to C++20. The condition has to stay the same
// as the one that makes _TESSEL_DEBUG_REMOVED a size_type: with a remove_if that returns void, the
// bodies above would not compile once instantiated.
#define _TESSEL_DEBUG_LIST_ERASE(_Self)
#endif

// vector, deque, list and forward_list: their constructors (written with
// the class's _Tp and _Alloc, from which deduction works) and assigns.
#define _TESSEL_DEBUG_SEQUENCE_COMMON(_Self)                                                   \
 private:                                                                                      \
  typedef __zarn_debug::_Safe_sequence<_Self> _Safe;                                           \
  typedef typename _Base::iterator _Base_iterator;                                             \
  typedef typename _Base::const_iterator _Base_const_iterator;                                 \
                                                                                               \
 public:                                                                                       \
  _TESSEL_DEBUG_TYPES(_Self)                                                                   \
  _Self() = default;                                                                           \
  explicit _Self(const _Alloc& __a) noexcept : _Base(__a) {}                                   \
  explicit _Self(size_type __n, const _Alloc& __a = _Alloc()) : _Base(__n, __a) {}             \
  _Self(size_type __n, const _Tp& __v, const _Alloc& __a = _Alloc()) : _Base(__n, __v, __a) {} \
  template <class _InIter,                                                                     \
            class = enable_if_t<__has_category<_InIter, input_iterator_tag>::value>>           \
  _Self(_InIter __first, _InIter __last, const _Alloc& __a = _Alloc())                         \
      : _Base((__zarn_debug::__check_input_range(*this, __first, __last,                       \
                                                 "std::" #_Self "::" #_Self),                  \
               __zarn_debug::__unsafe(__first)),                                               \
              __zarn_debug::__unsafe(__last), __a) {}                                          \
  _Self(initializer_list<_Tp> __l, const _Alloc& __a = _Alloc()) : _Base(__l, __a) {}          \
  _TESSEL_DEBUG_COPY_MOVE(_Self, noexcept)                                                     \
  template <class _InIter,                                                                     \
            class = enable_if_t<__has_category<_InIter, input_iterator_tag>::value>>           \
  void assign(_InIter __first, _InIter __last) {                                               \
    __zarn_debug::__check_input_range(*this, __first, __last, "std::" #_Self "::assign");      \
    _Base::assign(__zarn_debug::__unsafe(__first), __zarn_debug::__unsafe(__last));            \
    _M_invalidate_replaced();                                                                  \
  }                                                                                            \
  void assign(size_type __n, const _Tp& __v) {                                                 \
    _Base::assign(__n, __v);                                                                   \
    _M_invalidate_replaced();                                                                  \
  }                                                                                            \
  void assign(initializer_list<_Tp> __l) {                                                     \
    _Base::assign(__l);                                                                        \
    _M_invalidate_replaced();                                                                  \
  }                                                                                            \
  using _Base::get_allocator;                                                                  \
  _TESSEL_DEBUG_ITERATORS

#endif
