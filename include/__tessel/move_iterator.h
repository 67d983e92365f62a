// move_iterator: <iterator> offers it, and the containers move ranges
// through it.
#ifndef _TESSEL_MOVE_ITERATOR_H
#define _TESSEL_MOVE_ITERATOR_H

#include <__tessel/config.h>
#include <__tessel/iterator_base.h>
#include <__tessel/move.h>
#include <type_traits>

namespace std {

// Reads its elements as rvalues: algorithms move instead of copying.
template <class _Iter>
class move_iterator {
  typedef typename iterator_traits<_Iter>::reference __base_ref;

 protected:
  _Iter _M_current;

 public:
  typedef _Iter iterator_type;
  // The base's category passes through unchanged, so algorithms that dispatch on it take the same
  // path as for the plain iterator.
  typedef typename iterator_traits<_Iter>::iterator_category iterator_category;
  typedef typename iterator_traits<_Iter>::value_type value_type;
  typedef typename iterator_traits<_Iter>::difference_type difference_type;
  // The iterator itself rather than a raw pointer: the language applies -> again to what
  // operator-> returns, until a plain pointer is reached.
  typedef _Iter pointer;
  // An lvalue reference turns into an rvalue one: string& gives string&&, and const string& gives
  // const string&&, from which string's constructors still copy. A base that returns by value,
  // such as a proxy, keeps that type, because a && to its temporary would dangle.
  typedef conditional_t<is_reference<__base_ref>::value, remove_reference_t<__base_ref>&&,
                        __base_ref>
      reference;

  _TESSEL_CONSTEXPR17_ITER move_iterator() : _M_current() {}
  explicit _TESSEL_CONSTEXPR17_ITER move_iterator(iterator_type __i) : _M_current(std::move(__i)) {}
  // Lets move_iterator<int*> become move_iterator<const int*>; the body compiles only if _Iter can
  // be built from __u.base().
  template <class _Up>
  _TESSEL_CONSTEXPR17_ITER move_iterator(const move_iterator<_Up>& __u) : _M_current(__u.base()) {}
  template <class _Up>
  _TESSEL_CONSTEXPR17_ITER move_iterator& operator=(const move_iterator<_Up>& __u) {
    _M_current = __u.base();
    return *this;
  }

  _TESSEL_CONSTEXPR17_ITER iterator_type base() const { return _M_current; }
  _TESSEL_CONSTEXPR17_ITER reference operator*() const {
    // The cast alone changes no element. The element gives up its contents only when the caller
    // constructs or assigns from the result, so reading the same position again afterwards finds a
    // moved-from object.
    return static_cast<reference>(*_M_current);
  }
  _TESSEL_CONSTEXPR17_ITER pointer operator->() const { return _M_current; }
  _TESSEL_CONSTEXPR17_ITER move_iterator& operator++() {
    ++_M_current;
    return *this;
  }
  _TESSEL_CONSTEXPR17_ITER move_iterator operator++(int) {
    move_iterator __tmp = *this;
    ++_M_current;
    return __tmp;
  }
  _TESSEL_CONSTEXPR17_ITER move_iterator& operator--() {
    --_M_current;
    return *this;
  }
  _TESSEL_CONSTEXPR17_ITER move_iterator operator--(int) {
    move_iterator __tmp = *this;
    --_M_current;
    return __tmp;
  }
  _TESSEL_CONSTEXPR17_ITER move_iterator operator+(difference_type __n) const {
    // Needs a random access base. Members of a class template are instantiated on use, so weaker
    // iterators can still be wrapped as long as nothing calls this.
    return move_iterator(_M_current + __n);
  }
  _TESSEL_CONSTEXPR17_ITER move_iterator& operator+=(difference_type __n) {
    _M_current += __n;
    return *this;
  }
  _TESSEL_CONSTEXPR17_ITER move_iterator operator-(difference_type __n) const {
    return move_iterator(_M_current - __n);
  }
  _TESSEL_CONSTEXPR17_ITER move_iterator& operator-=(difference_type __n) {
    _M_current -= __n;
    return *this;
  }
  _TESSEL_CONSTEXPR17_ITER reference operator[](difference_type __n) const {
    return std::move(_M_current[__n]);
  }
};

// Two type parameters allow an iterator to be compared with its const counterpart. Positions are
// compared, not elements.
template <class _I1, class _I2>
_TESSEL_CONSTEXPR17_ITER bool operator==(const move_iterator<_I1>& __x,
                                         const move_iterator<_I2>& __y) {
  return __x.base() == __y.base();
}
template <class _I1, class _I2>
_TESSEL_CONSTEXPR17_ITER bool operator!=(const move_iterator<_I1>& __x,
                                         const move_iterator<_I2>& __y) {
  return !(__x == __y);
}
template <class _I1, class _I2>
_TESSEL_CONSTEXPR17_ITER bool operator<(const move_iterator<_I1>& __x,
                                        const move_iterator<_I2>& __y) {
  return __x.base() < __y.base();
}
template <class _I1, class _I2>
_TESSEL_CONSTEXPR17_ITER bool operator<=(const move_iterator<_I1>& __x,
                                         const move_iterator<_I2>& __y) {
  // This and the other orderings reduce to the bases' <, swapped or negated, so the base needs no
  // further ordering operator.
  return !(__y < __x);
}
template <class _I1, class _I2>
_TESSEL_CONSTEXPR17_ITER bool operator>(const move_iterator<_I1>& __x,
                                        const move_iterator<_I2>& __y) {
  return __y < __x;
}
template <class _I1, class _I2>
_TESSEL_CONSTEXPR17_ITER bool operator>=(const move_iterator<_I1>& __x,
                                         const move_iterator<_I2>& __y) {
  return !(__x < __y);
}
// The trailing decltype removes this overload when the bases cannot be subtracted, and passes on
// their own result type.
template <class _I1, class _I2>
_TESSEL_CONSTEXPR17_ITER auto operator-(const move_iterator<_I1>& __x,
                                        const move_iterator<_I2>& __y)
    -> decltype(__x.base() - __y.base()) {
  return __x.base() - __y.base();
}
// _Iter is deduced from __x alone, since a nested typename is not deducible; __n then converts to
// the difference type.
template <class _Iter>
_TESSEL_CONSTEXPR17_ITER move_iterator<_Iter> operator+(
    typename move_iterator<_Iter>::difference_type __n, const move_iterator<_Iter>& __x) {
  return __x + __n;
}
template <class _Iter>
_TESSEL_CONSTEXPR17_ITER move_iterator<_Iter> make_move_iterator(_Iter __i) {
  return move_iterator<_Iter>(std::move(__i));
}

}  // namespace std

#endif
