// Comparisons of a string with a string of its family and with character
// arrays. The same text serves both families: a unit sees exactly one of
// them as basic_string, declared before this is included.
#ifndef _TESSEL_STRING_COMPARE_H
#define _TESSEL_STRING_COMPARE_H

namespace std {

// Orders and tests for equality two strings, or a string and a null-terminated character array on
// either side, without building a temporary string. Equality of two strings checks the sizes and
// then the characters through the traits; the other comparisons reduce to the sign of the string's
// compare member, and each != negates the matching ==. When the array is on the left, the string
// on the right still makes the call, so the ordering tests there are mirrored.
template <class _CharT, class _Traits, class _Alloc>
inline bool operator==(const basic_string<_CharT, _Traits, _Alloc>& __lhs,
                       const basic_string<_CharT, _Traits, _Alloc>& __rhs) noexcept {
  // The size test must come first: it lets unequal lengths return without reading characters, and
  // it guarantees that both arrays hold the count passed to compare. Two empty strings compare
  // zero characters and are equal.
  return __lhs.size() == __rhs.size() && !_Traits::compare(__lhs.data(), __rhs.data(), __lhs.size());
}
template <class _CharT, class _Traits, class _Alloc>
inline bool operator==(const _CharT* __lhs, const basic_string<_CharT, _Traits, _Alloc>& __rhs) {
  // Equality is symmetric, so swapping the operands needs no change to the test against zero.
  return __rhs.compare(__lhs) == 0;
}
template <class _CharT, class _Traits, class _Alloc>
inline bool operator==(const basic_string<_CharT, _Traits, _Alloc>& __lhs, const _CharT* __rhs) {
  return __lhs.compare(__rhs) == 0;
}
template <class _CharT, class _Traits, class _Alloc>
inline bool operator!=(const basic_string<_CharT, _Traits, _Alloc>& __lhs,
                       const basic_string<_CharT, _Traits, _Alloc>& __rhs) noexcept {
  return !(__lhs == __rhs);
}
template <class _CharT, class _Traits, class _Alloc>
inline bool operator!=(const _CharT* __lhs, const basic_string<_CharT, _Traits, _Alloc>& __rhs) {
  return !(__lhs == __rhs);
}
template <class _CharT, class _Traits, class _Alloc>
inline bool operator!=(const basic_string<_CharT, _Traits, _Alloc>& __lhs, const _CharT* __rhs) {
  return !(__lhs == __rhs);
}
// Being noexcept, this form calls std::terminate if a user-supplied traits comparison throws; the
// array forms make no such promise.
template <class _CharT, class _Traits, class _Alloc>
inline bool operator<(const basic_string<_CharT, _Traits, _Alloc>& __lhs,
                      const basic_string<_CharT, _Traits, _Alloc>& __rhs) noexcept {
  // A proper prefix sorts first: "ab" against "abc" gives a negative result, so this is true.
  return __lhs.compare(__rhs) < 0;
}
template <class _CharT, class _Traits, class _Alloc>
inline bool operator<(const basic_string<_CharT, _Traits, _Alloc>& __lhs, const _CharT* __rhs) {
  return __lhs.compare(__rhs) < 0;
}
template <class _CharT, class _Traits, class _Alloc>
inline bool operator<(const _CharT* __lhs, const basic_string<_CharT, _Traits, _Alloc>& __rhs) {
  // The call has the operands reversed, hence > 0: for "a" < string("b"), comparing "b" with "a"
  // is positive, giving true.
  return __rhs.compare(__lhs) > 0;
}
template <class _CharT, class _Traits, class _Alloc>
inline bool operator>(const basic_string<_CharT, _Traits, _Alloc>& __lhs,
                      const basic_string<_CharT, _Traits, _Alloc>& __rhs) noexcept {
  return __lhs.compare(__rhs) > 0;
}
template <class _CharT, class _Traits, class _Alloc>
inline bool operator>(const basic_string<_CharT, _Traits, _Alloc>& __lhs, const _CharT* __rhs) {
  return __lhs.compare(__rhs) > 0;
}
template <class _CharT, class _Traits, class _Alloc>
inline bool operator>(const _CharT* __lhs, const basic_string<_CharT, _Traits, _Alloc>& __rhs) {
  // Mirrored likewise: "b" > string("a") holds because comparing "a" with "b" is negative.
  return __rhs.compare(__lhs) < 0;
}
template <class _CharT, class _Traits, class _Alloc>
inline bool operator<=(const basic_string<_CharT, _Traits, _Alloc>& __lhs,
                       const basic_string<_CharT, _Traits, _Alloc>& __rhs) noexcept {
  return __lhs.compare(__rhs) <= 0;
}
template <class _CharT, class _Traits, class _Alloc>
inline bool operator<=(const basic_string<_CharT, _Traits, _Alloc>& __lhs, const _CharT* __rhs) {
  return __lhs.compare(__rhs) <= 0;
}
template <class _CharT, class _Traits, class _Alloc>
inline bool operator<=(const _CharT* __lhs, const basic_string<_CharT, _Traits, _Alloc>& __rhs) {
  // Reversal flips the direction but keeps zero included, so equal operands still satisfy <=.
  return __rhs.compare(__lhs) >= 0;
}
template <class _CharT, class _Traits, class _Alloc>
inline bool operator>=(const basic_string<_CharT, _Traits, _Alloc>& __lhs,
                       const basic_string<_CharT, _Traits, _Alloc>& __rhs) noexcept {
  return __lhs.compare(__rhs) >= 0;
}
template <class _CharT, class _Traits, class _Alloc>
inline bool operator>=(const basic_string<_CharT, _Traits, _Alloc>& __lhs, const _CharT* __rhs) {
  return __lhs.compare(__rhs) >= 0;
}
template <class _CharT, class _Traits, class _Alloc>
inline bool operator>=(const _CharT* __lhs, const basic_string<_CharT, _Traits, _Alloc>& __rhs) {
  // For "a" >= string("a") the result is 0, which must pass; a strict < would turn this into
  // operator>.
  return __rhs.compare(__lhs) <= 0;
}

}  // namespace std

#endif
