// Searching and comparing over a (characters, length) pair: one text shared
// by both string families and the string views.
#ifndef _TESSEL_STRING_SEARCH_H
#define _TESSEL_STRING_SEARCH_H

#include <__tessel/config.h>
#include <cstddef>

namespace __zarn_cxx {

// The type of a sizeof expression is size_t by definition, so these lengths match the strings'
// own.
typedef decltype(sizeof 0) __str_size;
// The largest value of the type. Passed as a start position it is clamped to the last possible
// start by the reverse searches, and lies past the end for the forward ones.
constexpr __str_size __str_npos = static_cast<__str_size>(-1);

// The difference of two lengths as a signed value clamped to int.
inline _TESSEL_CONSTEXPR14 int __str_compare_lengths(__str_size __n1, __str_size __n2) noexcept {
  // The unsigned subtraction may wrap; reading it as signed gives the difference back. Lengths 2
  // and 5 wrap to 2^64 - 3 with a 64-bit long, which becomes -3.
  const long __d = static_cast<long>(__n1 - __n2);
  // Without the clamp, a difference of 2^32 would be cut to 0 and unequal lengths would look
  // equal.
  return __d > __INT_MAX__ ? __INT_MAX__ : __d < -__INT_MAX__ - 1 ? -__INT_MAX__ - 1 : int(__d);
}

// Compares the common prefix, and lets the lengths decide only when it is equal: "abc" against
// "abcde" gives 0 for three characters, then 3 - 5 = -2.
template <class _Traits, class _CharT>
_TESSEL_CONSTEXPR14 int __str_compare(const _CharT* __d1, __str_size __n1, const _CharT* __d2,
                                      __str_size __n2) noexcept {
  const int __r = _Traits::compare(__d1, __d2, __n1 < __n2 ? __n1 : __n2);
  return __r != 0 ? __r : __str_compare_lengths(__n1, __n2);
}

template <class _Traits, class _CharT>
_TESSEL_CONSTEXPR14 __str_size __str_find(const _CharT* __data, __str_size __size,
                                          const _CharT* __s, __str_size __pos,
                                          __str_size __n) noexcept {
  // An empty pattern matches at any position up to and including the end: with size 3, position 3
  // gives 3 and position 4 gives npos. This must come before the pattern's first and last
  // characters are read.
  if (__n == 0) return __pos <= __size ? __pos : __str_npos;
  // Also keeps the subtraction for __len below from wrapping.
  if (__pos >= __size) return __str_npos;
  const _CharT __first = __s[0];
  const _CharT __back = __s[__n - 1];
  const _CharT* __p = __data + __pos;
  const _CharT* const __last = __data + __size;
  __str_size __len = __size - __pos;
  while (__len >= __n) {
    // Looks only at starts that leave room for the whole pattern: 5 characters left and a pattern
    // of 3 give 3 starts. So reading __p[__n - 1] stays inside the data.
    __p = _Traits::find(__p, __len - __n + 1, __first);
    if (!__p) return __str_npos;
    // The last character first: in text the first one matches often, and
    // the call to compare the rest is then mostly saved.
    if (_Traits::eq(__p[__n - 1], __back) && _Traits::compare(__p, __s, __n) == 0)
      return static_cast<__str_size>(__p - __data);
    // Advances by one, not by __n, since a match may overlap a failed attempt: "aab" in "aaab"
    // fails at 0 and is found at 1.
    ++__p;
    __len = static_cast<__str_size>(__last - __p);
  }
  return __str_npos;
}

template <class _Traits, class _CharT>
_TESSEL_CONSTEXPR14 __str_size __str_find_char(const _CharT* __data, __str_size __size, _CharT __c,
                                               __str_size __pos) noexcept {
  // Past the end there is nothing to scan, and the remaining length below would wrap.
  if (__pos >= __size) return __str_npos;
  const _CharT* __p = _Traits::find(__data + __pos, __size - __pos, __c);
  return __p ? static_cast<__str_size>(__p - __data) : __str_npos;
}

template <class _Traits, class _CharT>
_TESSEL_CONSTEXPR14 __str_size __str_rfind(const _CharT* __data, __str_size __size,
                                           const _CharT* __s, __str_size __pos,
                                           __str_size __n) noexcept {
  // Must precede the subtraction, which gives the last start where the pattern fits: size 5 and
  // pattern 2 give 3.
  if (__n > __size) return __str_npos;
  __str_size __i = __size - __n;
  if (__pos < __i) __i = __pos;
  // An empty pattern is found at the smaller of the position and the size.
  if (__n == 0) return __i;
  // The rest is compared only where the first character matches.
  const _CharT __first = __s[0];
  // The condition tests the index before decrementing it, so start 0 is still tried; the wrapped
  // value left afterwards is not used.
  do {
    if (_Traits::eq(__data[__i], __first) &&
        _Traits::compare(__data + __i + 1, __s + 1, __n - 1) == 0)
      return __i;
  } while (__i-- > 0);
  return __str_npos;
}

template <class _Traits, class _CharT>
_TESSEL_CONSTEXPR14 __str_size __str_rfind_char(const _CharT* __data, __str_size __size, _CharT __c,
                                                __str_size __pos) noexcept {
  // An empty string has no last index; __size - 1 would wrap.
  if (__size == 0) return __str_npos;
  __str_size __i = __size - 1;
  if (__pos < __i) __i = __pos;
  // Counts down with an unsigned index: from 2 it is raised to 3, the body sees 2, 1, 0, and the
  // test then fails at 0.
  for (++__i; __i-- > 0;)
    if (_Traits::eq(__data[__i], __c)) return __i;
  return __str_npos;
}

template <class _Traits, class _CharT>
_TESSEL_CONSTEXPR14 __str_size __str_find_first_of(const _CharT* __data, __str_size __size,
                                                   const _CharT* __s, __str_size __pos,
                                                   __str_size __n) noexcept {
  // An empty set contains no character, so __n of 0 ends the loop at once with npos.
  for (; __n && __pos < __size; ++__pos)
    if (_Traits::find(__s, __n, __data[__pos])) return __pos;
  return __str_npos;
}

template <class _Traits, class _CharT>
_TESSEL_CONSTEXPR14 __str_size __str_find_last_of(const _CharT* __data, __str_size __size,
                                                  const _CharT* __s, __str_size __pos,
                                                  __str_size __n) noexcept {
  if (__size == 0 || __n == 0) return __str_npos;
  __str_size __i = __size - 1;
  if (__pos < __i) __i = __pos;
  for (++__i; __i-- > 0;)
    if (_Traits::find(__s, __n, __data[__i])) return __i;
  return __str_npos;
}

template <class _Traits, class _CharT>
_TESSEL_CONSTEXPR14 __str_size __str_find_first_not_of(const _CharT* __data, __str_size __size,
                                                       const _CharT* __s, __str_size __pos,
                                                       __str_size __n) noexcept {
  // There is no test of __n here: with an empty set every character is outside it, so a position
  // inside the string is returned as it is.
  for (; __pos < __size; ++__pos)
    if (!_Traits::find(__s, __n, __data[__pos])) return __pos;
  return __str_npos;
}

template <class _Traits, class _CharT>
_TESSEL_CONSTEXPR14 __str_size __str_find_first_not_of_char(const _CharT* __data, __str_size __size,
                                                            _CharT __c, __str_size __pos) noexcept {
  for (; __pos < __size; ++__pos)
    if (!_Traits::eq(__data[__pos], __c)) return __pos;
  return __str_npos;
}

template <class _Traits, class _CharT>
_TESSEL_CONSTEXPR14 __str_size __str_find_last_not_of(const _CharT* __data, __str_size __size,
                                                      const _CharT* __s, __str_size __pos,
                                                      __str_size __n) noexcept {
  // Only the empty string is singled out; an empty set yields the clamped start position itself.
  if (__size == 0) return __str_npos;
  __str_size __i = __size - 1;
  if (__pos < __i) __i = __pos;
  for (++__i; __i-- > 0;)
    if (!_Traits::find(__s, __n, __data[__i])) return __i;
  return __str_npos;
}

template <class _Traits, class _CharT>
_TESSEL_CONSTEXPR14 __str_size __str_find_last_not_of_char(const _CharT* __data, __str_size __size,
                                                           _CharT __c, __str_size __pos) noexcept {
  if (__size == 0) return __str_npos;
  __str_size __i = __size - 1;
  if (__pos < __i) __i = __pos;
  // The same countdown as in the other reverse searches, so index 0 is examined before npos is
  // returned.
  for (++__i; __i-- > 0;)
    if (!_Traits::eq(__data[__i], __c)) return __i;
  return __str_npos;
}

}  // namespace __zarn_cxx

#endif
