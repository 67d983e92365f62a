// std::pair and std::make_pair. <utility> builds on this; the node
// algorithms need it alone: the rehash policy returns a pair<bool, size_t>
// in two registers, so copy and move construction and destruction must stay
// trivial.
#ifndef _TESSEL_PAIR_H
#define _TESSEL_PAIR_H

#include <__tessel/config.h>

namespace std {

// Declarations are enough here: the names serve only to match a specialization or to declare
// constructors, so this header need not include the ones that define them.
template <class _Tp>
class reference_wrapper;
template <class... _Tp>
class tuple;
template <class _Tp, _Tp... _Idx>
struct integer_sequence;
struct piecewise_construct_t;

namespace __pair_impl {

template <class _Tp>
struct __remove_ref {
  typedef _Tp type;
};
template <class _Tp>
struct __remove_ref<_Tp&> {
  typedef _Tp type;
};
template <class _Tp>
struct __remove_ref<_Tp&&> {
  typedef _Tp type;
};

template <class _Tp>
struct __remove_cv {
  typedef _Tp type;
};
template <class _Tp>
struct __remove_cv<const _Tp> {
  typedef _Tp type;
};
template <class _Tp>
struct __remove_cv<volatile _Tp> {
  typedef _Tp type;
};
// Needed because const volatile matches both specializations above equally well, which would be
// ambiguous.
template <class _Tp>
struct __remove_cv<const volatile _Tp> {
  typedef _Tp type;
};

// Decay as by-value passing does: arrays and functions become pointers.
template <class _Tp>
struct __is_fn {
  static const bool value = __is_function(_Tp);
};

// Expects a type with its reference already removed. The flag sends functions to their own
// specialization; the primary strips only top-level const and volatile, so const char* const
// becomes const char*.
template <class _Tp, bool = __is_fn<_Tp>::value>
struct __decay_1 {
  typedef typename __remove_cv<_Tp>::type type;
};
template <class _Tp>
struct __decay_1<_Tp, true> {
  typedef _Tp* type;
};
template <class _Tp>
struct __decay_1<_Tp[], false> {
  typedef _Tp* type;
};
// The element type keeps its const: const char[3] gives const char*. The odd bound type is size_t,
// spelled without including a header.
template <class _Tp, decltype(sizeof 0) _Nm>
struct __decay_1<_Tp[_Nm], false> {
  typedef _Tp* type;
};

// make_pair's element type: decayed, with reference_wrapper<T> unwrapped to T&.
template <class _Tp>
struct __unwrap {
  typedef _Tp type;
};
template <class _Tp>
struct __unwrap<reference_wrapper<_Tp>> {
  typedef _Tp& type;
};

// The order matters: reference and const must go before __unwrap can recognize a wrapper. For
// make_pair(std::ref(n), "ab") with an int n, the first type ends as int&; the second goes from
// const char(&)[3] through const char[3] to const char*.
template <class _Tp>
using __make_pair_t =
    typename __unwrap<typename __decay_1<typename __remove_ref<_Tp>::type>::type>::type;

}  // namespace __pair_impl

template <class _T1, class _T2>
struct pair {
  typedef _T1 first_type;
  typedef _T2 second_type;

  // Members are built in this order and destroyed in reverse, however a constructor lists them.
  _T1 first;
  _T2 second;

  // The empty parentheses value-initialize, so a pair<int, int> starts as (0, 0).
  constexpr pair() : first(), second() {}
  // Also takes braced arguments such as {}, from which the forwarding template below can deduce
  // nothing.
  constexpr pair(const _T1& __a, const _T2& __b) : first(__a), second(__b) {}

  template <class _U1, class _U2>
  constexpr pair(_U1&& __x, _U2&& __y)
      : first(static_cast<_U1&&>(__x)), second(static_cast<_U2&&>(__y)) {}

  template <class _U1, class _U2>
  constexpr pair(const pair<_U1, _U2>& __p) : first(__p.first), second(__p.second) {}

  // Casting to _U1&& rather than moving outright respects reference members: with _U1 = int& it
  // collapses to int&, so the object referred to is not moved from.
  template <class _U1, class _U2>
  constexpr pair(pair<_U1, _U2>&& __p)
      : first(static_cast<_U1&&>(__p.first)), second(static_cast<_U2&&>(__p.second)) {}

  // These must be spelled out, since the assignment operators declared below would otherwise
  // delete the implicit copy constructor and suppress the move. Defaulting them here keeps them
  // trivial whenever both members' are; a written body would not.
  pair(const pair&) = default;
  pair(pair&&) = default;

  // Each member from its own argument tuple (defined in <tuple>).
  template <class... _Args1, class... _Args2>
  _TESSEL_CONSTEXPR20 pair(piecewise_construct_t, tuple<_Args1...> __first,
                           tuple<_Args2...> __second);

  // Assignment goes through reference members, as for any pair.
  pair& operator=(const pair& __p) {
    // If assigning second throws, first already holds its new value.
    first = __p.first;
    second = __p.second;
    return *this;
  }
  pair& operator=(pair&& __p) {
    first = static_cast<_T1&&>(__p.first);
    second = static_cast<_T2&&>(__p.second);
    return *this;
  }
  template <class _U1, class _U2>
  pair& operator=(const pair<_U1, _U2>& __p) {
    first = __p.first;
    second = __p.second;
    return *this;
  }
  template <class _U1, class _U2>
  pair& operator=(pair<_U1, _U2>&& __p) {
    first = static_cast<_U1&&>(__p.first);
    second = static_cast<_U2&&>(__p.second);
    return *this;
  }

 private:
  // The two index packs are deduced from the sequence arguments, whose values are unused; they
  // number the elements of each tuple so that both can be expanded into constructor arguments.
  template <class... _Args1, decltype(sizeof 0)... _Idx1, class... _Args2,
            decltype(sizeof 0)... _Idx2>
  _TESSEL_CONSTEXPR20 pair(tuple<_Args1...>& __first, tuple<_Args2...>& __second,
                           integer_sequence<decltype(sizeof 0), _Idx1...>,
                           integer_sequence<decltype(sizeof 0), _Idx2...>);
};

template <class _T1, class _T2>
constexpr bool operator==(const pair<_T1, _T2>& __x, const pair<_T1, _T2>& __y) {
  return __x.first == __y.first && __x.second == __y.second;
}
template <class _T1, class _T2>
constexpr bool operator!=(const pair<_T1, _T2>& __x, const pair<_T1, _T2>& __y) {
  return !(__x == __y);
}
template <class _T1, class _T2>
constexpr bool operator<(const pair<_T1, _T2>& __x, const pair<_T1, _T2>& __y) {
  // Compares first, and looks at second only when neither first is less than the other, so only <
  // is required of the members. (1, 5) < (1, 7) is decided by 5 < 7, while (2, 0) < (1, 9) is
  // false because 1 < 2 rules out the second test.
  return __x.first < __y.first || (!(__y.first < __x.first) && __x.second < __y.second);
}
template <class _T1, class _T2>
constexpr bool operator>(const pair<_T1, _T2>& __x, const pair<_T1, _T2>& __y) {
  return __y < __x;
}
template <class _T1, class _T2>
constexpr bool operator<=(const pair<_T1, _T2>& __x, const pair<_T1, _T2>& __y) {
  return !(__y < __x);
}
template <class _T1, class _T2>
constexpr bool operator>=(const pair<_T1, _T2>& __x, const pair<_T1, _T2>& __y) {
  return !(__x < __y);
}

template <class _T1, class _T2>
constexpr pair<__pair_impl::__make_pair_t<_T1>, __pair_impl::__make_pair_t<_T2>> make_pair(
    _T1&& __x, _T2&& __y) {
  // The casts keep each argument's value category, so lvalues are copied and rvalues moved into
  // the new pair; an array argument converts to its pointer here.
  return pair<__pair_impl::__make_pair_t<_T1>, __pair_impl::__make_pair_t<_T2>>(
      static_cast<_T1&&>(__x), static_cast<_T2&&>(__y));
}

}  // namespace std

#endif
