// The basic algorithms the strings and containers build on.
#ifndef _TESSEL_ALGOBASE_H
#define _TESSEL_ALGOBASE_H

#include <__tessel/config.h>
#include <__tessel/iterator_base.h>
#include <__tessel/move.h>
#include <initializer_list>

namespace std {

// Selects, copies, moves, fills, searches, compares and swaps elements through plain loops over
// iterators. Ranges are half-open, and the loops that write or pair up a second range without an
// end of its own trust the caller to supply enough elements. Most of the range functions return
// the position they reached, so calls can be chained. Ordering is built on less-than or a
// comparator alone, and equality on == or a predicate.
template <class _Tp>
constexpr const _Tp& min(const _Tp& __a, const _Tp& __b) {
  // Asking whether b is less keeps a on a tie. The result refers to an argument, so it must not
  // outlive a temporary passed in.
  return __b < __a ? __b : __a;
}
template <class _Tp, class _Compare>
constexpr const _Tp& min(const _Tp& __a, const _Tp& __b, _Compare __comp) {
  return __comp(__b, __a) ? __b : __a;
}
template <class _Tp>
constexpr const _Tp& max(const _Tp& __a, const _Tp& __b) {
  // A tie gives a here too, so min and max of two equivalent values both return the first.
  return __a < __b ? __b : __a;
}
template <class _Tp, class _Compare>
constexpr const _Tp& max(const _Tp& __a, const _Tp& __b, _Compare __comp) {
  return __comp(__a, __b) ? __b : __a;
}
template <class _Tp>
_TESSEL_CONSTEXPR14 _Tp min(initializer_list<_Tp> __l) {
  // The list must not be empty, since its first element is read regardless. The strict test keeps
  // the earliest of equals: for {3, 1, 1} the result is a copy of the second element.
  const _Tp* __r = __l.begin();
  for (const _Tp* __p = __l.begin() + 1; __p < __l.end(); ++__p)
    if (*__p < *__r) __r = __p;
  return *__r;
}
template <class _Tp>
_TESSEL_CONSTEXPR14 _Tp max(initializer_list<_Tp> __l) {
  const _Tp* __r = __l.begin();
  for (const _Tp* __p = __l.begin() + 1; __p < __l.end(); ++__p)
    if (*__r < *__p) __r = __p;
  return *__r;
}

template <class _InIter, class _OutIter>
_TESSEL_CONSTEXPR20 _OutIter copy(_InIter __first, _InIter __last, _OutIter __result) {
  // Casting to void keeps an overloaded comma operator from being picked. Going forward, the
  // destination must not start inside the source: copying the first three of {1, 2, 3, 4} one
  // place right would give {1, 1, 1, 1}.
  for (; __first != __last; ++__first, (void)++__result) *__result = *__first;
  return __result;
}
// Here __result is the end of the destination, and its start is returned. Working from the back
// allows a shift right: the first three of {1, 2, 3, 4} moved one place give {1, 1, 2, 3}.
template <class _BiIter1, class _BiIter2>
_TESSEL_CONSTEXPR20 _BiIter2 copy_backward(_BiIter1 __first, _BiIter1 __last, _BiIter2 __result) {
  while (__first != __last) *--__result = *--__last;
  return __result;
}
template <class _InIter, class _Size, class _OutIter>
_TESSEL_CONSTEXPR20 _OutIter copy_n(_InIter __first, _Size __count, _OutIter __result) {
  for (auto __n = std::__to_count(__count); __n > 0; --__n, (void)++__first, (void)++__result)
    *__result = *__first;
  return __result;
}
template <class _InIter, class _OutIter>
_TESSEL_CONSTEXPR20 _OutIter move(_InIter __first, _InIter __last, _OutIter __result) {
  // The one-argument std::move is the cast, not this algorithm. Source elements stay in place,
  // moved from, and still have to be destroyed by their owner.
  for (; __first != __last; ++__first, (void)++__result) *__result = std::move(*__first);
  return __result;
}
template <class _BiIter1, class _BiIter2>
_TESSEL_CONSTEXPR20 _BiIter2 move_backward(_BiIter1 __first, _BiIter1 __last, _BiIter2 __result) {
  while (__first != __last) *--__result = std::move(*--__last);
  return __result;
}
template <class _FwdIter, class _Tp>
_TESSEL_CONSTEXPR20 void fill(_FwdIter __first, _FwdIter __last, const _Tp& __value) {
  for (; __first != __last; ++__first) *__first = __value;
}
template <class _OutIter, class _Size, class _Tp>
_TESSEL_CONSTEXPR20 _OutIter fill_n(_OutIter __first, _Size __count, const _Tp& __value) {
  for (auto __n = std::__to_count(__count); __n > 0; --__n, (void)++__first) *__first = __value;
  return __first;
}
template <class _InIter, class _Tp>
_TESSEL_CONSTEXPR20 _InIter find(_InIter __first, _InIter __last, const _Tp& __value) {
  // The end is tested before the element is read, so an empty range is fine; __last comes back
  // when nothing matches.
  for (; __first != __last; ++__first)
    if (*__first == __value) break;
  return __first;
}
template <class _InIter, class _Pred>
_TESSEL_CONSTEXPR20 _InIter find_if(_InIter __first, _InIter __last, _Pred __pred) {
  for (; __first != __last; ++__first)
    if (__pred(*__first)) break;
  return __first;
}
template <class _InIter1, class _InIter2>
_TESSEL_CONSTEXPR20 bool equal(_InIter1 __first1, _InIter1 __last1, _InIter2 __first2) {
  // The second range has no end here, so it must be at least as long as the first. An empty first
  // range compares equal.
  for (; __first1 != __last1; ++__first1, (void)++__first2)
    if (!(*__first1 == *__first2)) return false;
  return true;
}
template <class _InIter1, class _InIter2, class _Pred>
_TESSEL_CONSTEXPR20 bool equal(_InIter1 __first1, _InIter1 __last1, _InIter2 __first2,
                               _Pred __pred) {
  for (; __first1 != __last1; ++__first1, (void)++__first2)
    if (!__pred(*__first1, *__first2)) return false;
  return true;
}
template <class _InIter1, class _InIter2>
_TESSEL_CONSTEXPR20 bool lexicographical_compare(_InIter1 __first1, _InIter1 __last1,
                                                 _InIter2 __first2, _InIter2 __last2) {
  for (; __first2 != __last2; ++__first1, (void)++__first2) {
    // The end test must come first, as it guards the read of *__first1. A proper prefix is less:
    // {1, 2} against {1, 2, 3} runs out on the third step and gives true, while two equal ranges
    // leave the loop and give false.
    if (__first1 == __last1 || *__first1 < *__first2) return true;
    if (*__first2 < *__first1) return false;
  }
  return false;
}
template <class _InIter1, class _InIter2, class _Compare>
_TESSEL_CONSTEXPR20 bool lexicographical_compare(_InIter1 __first1, _InIter1 __last1,
                                                 _InIter2 __first2, _InIter2 __last2,
                                                 _Compare __comp) {
  for (; __first2 != __last2; ++__first1, (void)++__first2) {
    if (__first1 == __last1 || __comp(*__first1, *__first2)) return true;
    if (__comp(*__first2, *__first1)) return false;
  }
  return false;
}
template <class _FwdIter1, class _FwdIter2>
_TESSEL_CONSTEXPR20 void iter_swap(_FwdIter1 __a, _FwdIter2 __b) {
  using std::swap;
  // The unqualified call lets a swap declared beside the element type win, with std::swap as the
  // fallback.
  swap(*__a, *__b);
}
template <class _FwdIter1, class _FwdIter2>
_TESSEL_CONSTEXPR20 _FwdIter2 swap_ranges(_FwdIter1 __first1, _FwdIter1 __last1,
                                          _FwdIter2 __first2) {
  // The ranges must not overlap, or elements already exchanged would be swapped again.
  for (; __first1 != __last1; ++__first1, (void)++__first2) std::iter_swap(__first1, __first2);
  return __first2;
}

}  // namespace std

#endif
