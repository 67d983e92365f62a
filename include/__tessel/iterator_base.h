// Iterator tags and traits, reverse_iterator, the pointer wrapper that the
// strings use as their iterator, and distance/advance.
#ifndef _TESSEL_ITERATOR_BASE_H
#define _TESSEL_ITERATOR_BASE_H

#include <__tessel/config.h>
#include <__tessel/move.h>
#include <cstddef>
#include <type_traits>

#if __cplusplus >= 201703L
// Before C++17 this expands to nothing, so the functions marked with it still exist but cannot be
// used in constant expressions.
#define _TESSEL_CONSTEXPR17_ITER constexpr
#else
#define _TESSEL_CONSTEXPR17_ITER
#endif

namespace std {

// The tags are empty and carry meaning only through inheritance: overload resolution takes the
// nearest base that a helper accepts. A forward or bidirectional tag therefore reaches the input
// version of __distance, which has no closer overload. output_iterator_tag stands outside the
// chain, so distance and advance do not accept a purely output iterator.
struct input_iterator_tag {};
struct output_iterator_tag {};
struct forward_iterator_tag : public input_iterator_tag {};
struct bidirectional_iterator_tag : public forward_iterator_tag {};
struct random_access_iterator_tag : public bidirectional_iterator_tag {};
#if __cplusplus >= 202002L
// Deriving from the random access tag lets code that knows nothing of contiguity keep choosing its
// random access overloads. The pointer traits below still report random_access_iterator_tag as
// their category.
struct contiguous_iterator_tag : public random_access_iterator_tag {};
#endif

// Holds only typedefs, no data or virtual functions. A class deriving from it gains the five names
// that __traits_impl looks for.
template <class _Category, class _Tp, class _Distance = ptrdiff_t, class _Pointer = _Tp*,
          class _Reference = _Tp&>
struct iterator {
  typedef _Category iterator_category;
  typedef _Tp value_type;
  typedef _Distance difference_type;
  typedef _Pointer pointer;
  typedef _Reference reference;
};

// The difference type of the insert and stream output iterators: none
// until C++20, which gives every iterator one.
#if __cplusplus >= 202002L
typedef ptrdiff_t __output_difference_type;
#else
typedef void __output_difference_type;
#endif

namespace __iter {
template <class _Iter, class = void>
struct __traits_impl {};
// Chosen only when all five member types exist. If one is missing, substitution fails and the
// empty primary is used, so iterator_traits of a non-iterator is a complete type without members
// instead of a hard error. __is_iterator and __has_category depend on this.
template <class _Iter>
struct __traits_impl<_Iter, void_t<typename _Iter::iterator_category, typename _Iter::value_type,
                                   typename _Iter::difference_type, typename _Iter::pointer,
                                   typename _Iter::reference>> {
  typedef typename _Iter::iterator_category iterator_category;
  typedef typename _Iter::value_type value_type;
  typedef typename _Iter::difference_type difference_type;
  typedef typename _Iter::pointer pointer;
  typedef typename _Iter::reference reference;
};
}  // namespace __iter

template <class _Iter>
struct iterator_traits : __iter::__traits_impl<_Iter> {};

// Pointers have no member types, so theirs are spelled out here. Only value_type drops the
// qualifiers: for const int* it is int, while reference stays const int&.
template <class _Tp>
struct iterator_traits<_Tp*> {
  typedef random_access_iterator_tag iterator_category;
  typedef remove_cv_t<_Tp> value_type;
  typedef ptrdiff_t difference_type;
  typedef _Tp* pointer;
  typedef _Tp& reference;
};

// The count of an _n algorithm as the integer it converts to (unary plus
// picks the caller's conversion and promotes; a floating count is
// truncated): the algorithm counts with that integer, never with the
// caller's object.
template <class _Size, class _Promoted = decltype(+declval<_Size&>())>
using __count_t =
    typename conditional<is_floating_point<_Promoted>::value, long long, _Promoted>::type;
template <class _Size>
constexpr __count_t<_Size> __to_count(_Size& __n) {
  // A short holding 5 is returned as the int 5; a double holding 3.7 stays a double after the plus
  // and is cut to the long long 3. The parameter is a non-const reference, so callers pass a named
  // count, not a temporary number.
  return static_cast<__count_t<_Size>>(+__n);
}

// The category of an iterator type, as a tag object for dispatch.
template <class _Iter>
constexpr typename iterator_traits<_Iter>::iterator_category __iterator_category(const _Iter&) {
  // The argument serves only to deduce the type; the tag is a fresh empty object.
  return typename iterator_traits<_Iter>::iterator_category();
}

// True for types that iterator_traits can describe.
template <class _Iter, class = void>
struct __is_iterator : false_type {};
// Works by probing for iterator_category, which the empty __traits_impl does not supply. So int
// gives false and int* gives true.
template <class _Iter>
struct __is_iterator<_Iter, void_t<typename iterator_traits<_Iter>::iterator_category>>
    : true_type {};

// The fallback answers false for types without a category, so callers need not test __is_iterator
// first.
template <class _Iter, class _Tag, class = void>
struct __has_category : false_type {};
// Asks for at least this category, since a derived tag converts to its bases. int* passes for
// forward_iterator_tag, while an iterator tagged input_iterator_tag fails.
template <class _Iter, class _Tag>
struct __has_category<_Iter, _Tag, void_t<typename iterator_traits<_Iter>::iterator_category>>
    : is_convertible<typename iterator_traits<_Iter>::iterator_category, _Tag> {};

namespace __iter {
// Counts single steps, so it takes linear time and __last must be reachable from __first by
// incrementing; otherwise the loop does not stop at the right place. An empty range gives 0.
template <class _Iter>
_TESSEL_CONSTEXPR14 typename iterator_traits<_Iter>::difference_type __distance(
    _Iter __first, _Iter __last, input_iterator_tag) {
  typename iterator_traits<_Iter>::difference_type __n = 0;
  for (; __first != __last; ++__first) ++__n;
  return __n;
}
// One subtraction, in constant time. Unlike the counting version it can give a negative result,
// when __last lies before __first.
template <class _Iter>
constexpr typename iterator_traits<_Iter>::difference_type __distance(_Iter __first, _Iter __last,
                                                                      random_access_iterator_tag) {
  return __last - __first;
}
// Input and forward iterators cannot step back, so a zero or negative count leaves __i where it
// is.
template <class _Iter, class _Dist>
_TESSEL_CONSTEXPR14 void __advance(_Iter& __i, _Dist __n, input_iterator_tag) {
  for (; __n > 0; --__n) ++__i;
}
template <class _Iter, class _Dist>
_TESSEL_CONSTEXPR14 void __advance(_Iter& __i, _Dist __n, bidirectional_iterator_tag) {
  // The sign picks the direction. A count of -3 runs the second loop three times, up to zero; a
  // count of 0 enters neither loop body.
  if (__n > 0)
    for (; __n > 0; --__n) ++__i;
  else
    for (; __n < 0; ++__n) --__i;
}
// A single jump, in which a negative count moves backwards.
template <class _Iter, class _Dist>
_TESSEL_CONSTEXPR14 void __advance(_Iter& __i, _Dist __n, random_access_iterator_tag) {
  __i += __n;
}
}  // namespace __iter

template <class _Iter>
_TESSEL_CONSTEXPR17_ITER typename iterator_traits<_Iter>::difference_type distance(_Iter __first,
                                                                                   _Iter __last) {
  // The third argument exists only to select the overload, at compile time.
  return __iter::__distance(__first, __last, std::__iterator_category(__first));
}
template <class _Iter, class _Dist>
_TESSEL_CONSTEXPR17_ITER void advance(_Iter& __i, _Dist __n) {
  // The count is converted to the iterator's difference type first, so the loops above count in
  // that type whatever the caller passed. With a signed difference type, a double of 2.5 becomes
  // 2, and the test for a negative count is meaningful.
  __iter::__advance(__i, typename iterator_traits<_Iter>::difference_type(__n),
                    std::__iterator_category(__i));
}
// The iterator is taken by value, so the caller's own stays put. A negative count moves back only
// from bidirectional iterators up.
template <class _Iter>
_TESSEL_CONSTEXPR17_ITER _Iter next(_Iter __i,
                                    typename iterator_traits<_Iter>::difference_type __n = 1) {
  // The qualified name keeps argument-dependent lookup from finding another advance in the
  // iterator's namespace.
  std::advance(__i, __n);
  return __i;
}
// Moves by the negated count, so it needs at least a bidirectional iterator: the input version of
// __advance does nothing with a negative number.
template <class _Iter>
_TESSEL_CONSTEXPR17_ITER _Iter prev(_Iter __i,
                                    typename iterator_traits<_Iter>::difference_type __n = 1) {
  std::advance(__i, -__n);
  return __i;
}

// Walks a range backwards by holding the position one past the element it refers to. Over an array
// a of three elements, the reverse begin holds a+3 and refers to a[2]; the reverse end holds a and
// must not be dereferenced. The offset lets the reverse end be represented without a position
// before the array.
template <class _Iter>
class reverse_iterator : public iterator<typename iterator_traits<_Iter>::iterator_category,
                                         typename iterator_traits<_Iter>::value_type,
                                         typename iterator_traits<_Iter>::difference_type,
                                         typename iterator_traits<_Iter>::pointer,
                                         typename iterator_traits<_Iter>::reference> {
 protected:
  _Iter current;

 public:
  typedef _Iter iterator_type;
  // Declared again because the base class depends on a template parameter, so unqualified names
  // inside this class would not be found in it.
  typedef typename iterator_traits<_Iter>::difference_type difference_type;
  typedef typename iterator_traits<_Iter>::reference reference;
  typedef typename iterator_traits<_Iter>::pointer pointer;

  // Value-initialises the member, so a wrapped raw pointer starts as null and not indeterminate.
  _TESSEL_CONSTEXPR17_ITER reverse_iterator() : current() {}
  explicit _TESSEL_CONSTEXPR17_ITER reverse_iterator(iterator_type __x) : current(__x) {}
  // Because it is user-provided, the class is not trivially copyable. Defaulting it could change
  // how the type is passed by value, and with it the binary interface.
  _TESSEL_CONSTEXPR17_ITER reverse_iterator(const reverse_iterator& __x) : current(__x.current) {}
  reverse_iterator& operator=(const reverse_iterator&) = default;
  // Allows, for instance, a reverse_iterator over int* to become one over const int*. It goes
  // through base() because another specialisation's protected member is not accessible here.
  template <class _Up>
  _TESSEL_CONSTEXPR17_ITER reverse_iterator(const reverse_iterator<_Up>& __x)
      : current(__x.base()) {}

  _TESSEL_CONSTEXPR17_ITER iterator_type base() const { return current; }
  _TESSEL_CONSTEXPR17_ITER reference operator*() const {
    // Steps a copy back, so dereferencing leaves the iterator itself unmoved. There must be an
    // element before current.
    _Iter __tmp = current;
    return *--__tmp;
  }
  // Takes the address of the referenced element, so it works for raw pointers as well as class
  // iterators. The reference must name a real object, not a temporary.
  _TESSEL_CONSTEXPR17_ITER pointer operator->() const { return std::addressof(operator*()); }
  // Every movement is mirrored: forward here is a decrement of current, and the subtracting forms
  // add to it.
  _TESSEL_CONSTEXPR17_ITER reverse_iterator& operator++() {
    --current;
    return *this;
  }
  _TESSEL_CONSTEXPR17_ITER reverse_iterator operator++(int) {
    reverse_iterator __tmp = *this;
    --current;
    return __tmp;
  }
  _TESSEL_CONSTEXPR17_ITER reverse_iterator& operator--() {
    ++current;
    return *this;
  }
  _TESSEL_CONSTEXPR17_ITER reverse_iterator operator--(int) {
    reverse_iterator __tmp = *this;
    ++current;
    return __tmp;
  }
  // With current at a+5, adding 2 gives a+3, which refers to a[2].
  _TESSEL_CONSTEXPR17_ITER reverse_iterator operator+(difference_type __n) const {
    return reverse_iterator(current - __n);
  }
  _TESSEL_CONSTEXPR17_ITER reverse_iterator& operator+=(difference_type __n) {
    current -= __n;
    return *this;
  }
  _TESSEL_CONSTEXPR17_ITER reverse_iterator operator-(difference_type __n) const {
    return reverse_iterator(current + __n);
  }
  _TESSEL_CONSTEXPR17_ITER reverse_iterator& operator-=(difference_type __n) {
    current += __n;
    return *this;
  }
  // Goes through operator+ and operator*, so the one-element offset is applied once: with current
  // at a+5, index 0 is a[4] and index 2 is a[2].
  _TESSEL_CONSTEXPR17_ITER reference operator[](difference_type __n) const {
    return *(*this + __n);
  }
};

// Equal bases mean equal positions, as both sides carry the same offset. The two iterator types
// may differ, such as mutable and const.
template <class _I1, class _I2>
_TESSEL_CONSTEXPR17_ITER bool operator==(const reverse_iterator<_I1>& __x,
                                         const reverse_iterator<_I2>& __y) {
  return __x.base() == __y.base();
}
template <class _I1, class _I2>
_TESSEL_CONSTEXPR17_ITER bool operator!=(const reverse_iterator<_I1>& __x,
                                         const reverse_iterator<_I2>& __y) {
  return __x.base() != __y.base();
}
// The operands are swapped because the iterator with the higher base comes first in reverse order.
// With __x at a+5 and __y at a+3, 3 < 5 makes __x the lesser. The other three orderings swap in
// the same way.
template <class _I1, class _I2>
_TESSEL_CONSTEXPR17_ITER bool operator<(const reverse_iterator<_I1>& __x,
                                        const reverse_iterator<_I2>& __y) {
  return __y.base() < __x.base();
}
template <class _I1, class _I2>
_TESSEL_CONSTEXPR17_ITER bool operator>(const reverse_iterator<_I1>& __x,
                                        const reverse_iterator<_I2>& __y) {
  return __y.base() > __x.base();
}
template <class _I1, class _I2>
_TESSEL_CONSTEXPR17_ITER bool operator<=(const reverse_iterator<_I1>& __x,
                                         const reverse_iterator<_I2>& __y) {
  return __y.base() <= __x.base();
}
template <class _I1, class _I2>
_TESSEL_CONSTEXPR17_ITER bool operator>=(const reverse_iterator<_I1>& __x,
                                         const reverse_iterator<_I2>& __y) {
  return __y.base() >= __x.base();
}
// Swapped as well, so that end minus begin is positive: with the end's base at a and the begin's
// at a+5, the result is 5. The trailing return type removes the overload where the bases cannot be
// subtracted.
template <class _I1, class _I2>
_TESSEL_CONSTEXPR17_ITER auto operator-(const reverse_iterator<_I1>& __x,
                                        const reverse_iterator<_I2>& __y)
    -> decltype(__y.base() - __x.base()) {
  return __y.base() - __x.base();
}
template <class _Iter>
_TESSEL_CONSTEXPR17_ITER reverse_iterator<_Iter> operator+(
    typename reverse_iterator<_Iter>::difference_type __n, const reverse_iterator<_Iter>& __x) {
  return reverse_iterator<_Iter>(__x.base() - __n);
}
template <class _Iter>
_TESSEL_CONSTEXPR17_ITER reverse_iterator<_Iter> make_reverse_iterator(_Iter __i) {
  return reverse_iterator<_Iter>(__i);
}

}  // namespace std

namespace __zarn_cxx {

// A pointer dressed as a distinct iterator type of one container, so that
// iterators of different containers do not mix. _Container only tags the
// type (and the mangled names of the members taking it).
template <class _Iterator, class _Container>
class __normal_iterator {
 protected:
  // The one data member, so the wrapper adds no state, range or validity check to the iterator it
  // holds.
  _Iterator _M_current;
  typedef std::iterator_traits<_Iterator> __traits_type;

 public:
  typedef _Iterator iterator_type;
  typedef typename __traits_type::iterator_category iterator_category;
  typedef typename __traits_type::value_type value_type;
  typedef typename __traits_type::difference_type difference_type;
  typedef typename __traits_type::reference reference;
  typedef typename __traits_type::pointer pointer;

  // Gives a null pointer when the wrapped iterator is a raw pointer.
  constexpr __normal_iterator() noexcept : _M_current(_Iterator()) {}
  // Explicit, so a bare pointer never turns into a container's iterator unasked.
  explicit _TESSEL_CONSTEXPR20 __normal_iterator(const _Iterator& __i) noexcept : _M_current(__i) {}

  // A mutable iterator converts to the const one of the same container.
  template <class _Iter, class = std::enable_if_t<std::is_convertible<_Iter, _Iterator>::value>>
  _TESSEL_CONSTEXPR20 __normal_iterator(const __normal_iterator<_Iter, _Container>& __i) noexcept
      : _M_current(__i.base()) {}

  _TESSEL_CONSTEXPR20 reference operator*() const noexcept { return *_M_current; }
  // Returns the wrapped iterator itself, which must therefore convert to the traits' pointer type,
  // as a raw pointer does.
  _TESSEL_CONSTEXPR20 pointer operator->() const noexcept { return _M_current; }
  _TESSEL_CONSTEXPR20 __normal_iterator& operator++() noexcept {
    ++_M_current;
    return *this;
  }
  _TESSEL_CONSTEXPR20 __normal_iterator operator++(int) noexcept {
    // The inner post-increment advances the member and yields its old value, which the returned
    // iterator wraps.
    return __normal_iterator(_M_current++);
  }
  _TESSEL_CONSTEXPR20 __normal_iterator& operator--() noexcept {
    --_M_current;
    return *this;
  }
  _TESSEL_CONSTEXPR20 __normal_iterator operator--(int) noexcept {
    return __normal_iterator(_M_current--);
  }
  _TESSEL_CONSTEXPR20 reference operator[](difference_type __n) const noexcept {
    return _M_current[__n];
  }
  _TESSEL_CONSTEXPR20 __normal_iterator& operator+=(difference_type __n) noexcept {
    _M_current += __n;
    return *this;
  }
  _TESSEL_CONSTEXPR20 __normal_iterator operator+(difference_type __n) const noexcept {
    return __normal_iterator(_M_current + __n);
  }
  _TESSEL_CONSTEXPR20 __normal_iterator& operator-=(difference_type __n) noexcept {
    _M_current -= __n;
    return *this;
  }
  _TESSEL_CONSTEXPR20 __normal_iterator operator-(difference_type __n) const noexcept {
    return __normal_iterator(_M_current - __n);
  }
  // Returns a reference into this object, so it must not be kept beyond the iterator's life. The
  // free operators below read the position through it and need no friendship.
  _TESSEL_CONSTEXPR20 const _Iterator& base() const noexcept { return _M_current; }
};

// Defines each comparison twice. The first form lets mutable and const iterators of one container
// compare; a different _Container on each side fails deduction. The second, for identical types,
// is more specialised, so it wins over the first and also over a generic template taking two
// operands of one type, such as those in std::rel_ops, which would otherwise be ambiguous with the
// first.
#define _TESSEL_NORMAL_ITER_CMP(_Op)                                                              \
  template <class _IL, class _IR, class _Container>                                               \
  _TESSEL_CONSTEXPR20 bool operator _Op(const __normal_iterator<_IL, _Container>& __l,            \
                                        const __normal_iterator<_IR, _Container>& __r) noexcept { \
    return __l.base() _Op __r.base();                                                             \
  }                                                                                               \
  template <class _Iter, class _Container>                                                        \
  _TESSEL_CONSTEXPR20 bool operator _Op(                                                          \
      const __normal_iterator<_Iter, _Container>& __l,                                            \
      const __normal_iterator<_Iter, _Container>& __r) noexcept {                                 \
    return __l.base() _Op __r.base();                                                             \
  }
_TESSEL_NORMAL_ITER_CMP(==)
_TESSEL_NORMAL_ITER_CMP(!=)
_TESSEL_NORMAL_ITER_CMP(<)
_TESSEL_NORMAL_ITER_CMP(>)
_TESSEL_NORMAL_ITER_CMP(<=)
_TESSEL_NORMAL_ITER_CMP(>=)
#undef _TESSEL_NORMAL_ITER_CMP

template <class _IL, class _IR, class _Container>
_TESSEL_CONSTEXPR20 auto operator-(const __normal_iterator<_IL, _Container>& __l,
                                   const __normal_iterator<_IR, _Container>& __r) noexcept
    -> decltype(__l.base() - __r.base()) {
  // Serves mixed pairs, such as a const iterator minus a mutable one; the result has whatever type
  // subtracting the bases gives.
  return __l.base() - __r.base();
}
// Preferred when both sides have the same type, for which it returns the iterator's own
// difference_type.
template <class _Iter, class _Container>
_TESSEL_CONSTEXPR20 typename __normal_iterator<_Iter, _Container>::difference_type operator-(
    const __normal_iterator<_Iter, _Container>& __l,
    const __normal_iterator<_Iter, _Container>& __r) noexcept {
  return __l.base() - __r.base();
}
// Lets the count stand on the left; the member operator+ covers only the iterator on the left.
template <class _Iter, class _Container>
_TESSEL_CONSTEXPR20 __normal_iterator<_Iter, _Container> operator+(
    typename __normal_iterator<_Iter, _Container>::difference_type __n,
    const __normal_iterator<_Iter, _Container>& __i) noexcept {
  return __normal_iterator<_Iter, _Container>(__i.base() + __n);
}

}  // namespace __zarn_cxx

#endif
