// The non-member functions whose text both string families share: the
// concatenations the library instantiates and those that build in an
// rvalue operand, swap, and the comparisons. A unit sees exactly one
// family as basic_string, declared before this is included.
#ifndef _TESSEL_STRING_OPS_H
#define _TESSEL_STRING_OPS_H

namespace std {

// Concatenation: the forms the library instantiates for char and wchar_t
// (each family defines the two with a character operand first in its
// .tcc).
template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc> operator+(
    const basic_string<_CharT, _Traits, _Alloc>& __lhs,
    const basic_string<_CharT, _Traits, _Alloc>& __rhs) {
  // Works on a copy of the left operand, so both arguments stay as they were. Nothing reserves the
  // combined length first, so the append may have to allocate again after the copy.
  basic_string<_CharT, _Traits, _Alloc> __str(__lhs);
  __str.append(__rhs);
  return __str;
}
// Taken when the string on the right is an lvalue and has to be left alone; an rvalue there
// prefers the inline overload further down, which inserts into it.
template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc> operator+(const _CharT* __lhs,
                                                const basic_string<_CharT, _Traits, _Alloc>& __rhs);
// Like the pointer form above: for an lvalue right operand, while an rvalue one goes to the
// overload that inserts the character into it.
template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc> operator+(_CharT __lhs,
                                                const basic_string<_CharT, _Traits, _Alloc>& __rhs);

// Exchange.
template <class _CharT, class _Traits, class _Alloc>
inline void swap(
    basic_string<_CharT, _Traits, _Alloc>& __lhs,
    basic_string<_CharT, _Traits, _Alloc>& __rhs) noexcept(noexcept(__lhs.swap(__rhs))) {
  // The exception promise in the signature is computed from this very call, so it follows whatever
  // the member swap of the visible family declares.
  __lhs.swap(__rhs);
}

// Concatenation into an rvalue operand.
template <class _CharT, class _Traits, class _Alloc>
inline basic_string<_CharT, _Traits, _Alloc> operator+(
    basic_string<_CharT, _Traits, _Alloc>&& __lhs,
    const basic_string<_CharT, _Traits, _Alloc>& __rhs) {
  // append returns an lvalue reference to the left operand, so std::move is what lets the result
  // take over its buffer; without it the return would copy. The result is returned by value, so it
  // doesn't refer to the expiring operand.
  return std::move(__lhs.append(__rhs));
}
template <class _CharT, class _Traits, class _Alloc>
inline basic_string<_CharT, _Traits, _Alloc> operator+(
    const basic_string<_CharT, _Traits, _Alloc>& __lhs,
    basic_string<_CharT, _Traits, _Alloc>&& __rhs) {
  // Inserting at 0 puts the left text in front of what the right operand already holds: "ab" +
  // "cd" turns the right "cd" into "abcd", which is then moved out.
  return std::move(__rhs.insert(0, __lhs));
}
template <class _CharT, class _Traits, class _Alloc>
inline basic_string<_CharT, _Traits, _Alloc> operator+(
    basic_string<_CharT, _Traits, _Alloc>&& __lhs, basic_string<_CharT, _Traits, _Alloc>&& __rhs) {
  // Build in whichever operand already has the room; the right one only
  // when its allocator could have made the left one's block.
  const auto __size = __lhs.size() + __rhs.size();
  // Left of length 15 and capacity 15, right of length 5 and capacity 30: 20 exceeds 15 but fits
  // 30, so the right one is used. If the sum fits the left one, or fits neither, the left one is
  // used and grows if it must. The allocator test matters because the result keeps the allocator
  // of the operand it is moved from, which must equal the left one's.
  const bool __use_rhs = __size > __lhs.capacity() && __size <= __rhs.capacity() &&
                         __lhs.get_allocator() == __rhs.get_allocator();
  // Both arms are rvalues of the same type, so the conditional doesn't make a copy and the result
  // is moved from the chosen operand. The other operand is only read.
  return __use_rhs ? std::move(__rhs.insert(0, __lhs)) : std::move(__lhs.append(__rhs));
}
template <class _CharT, class _Traits, class _Alloc>
inline basic_string<_CharT, _Traits, _Alloc> operator+(
    const _CharT* __lhs, basic_string<_CharT, _Traits, _Alloc>&& __rhs) {
  // No length is passed, so the left pointer must lead to a NUL-terminated sequence; characters
  // after its first NUL are not taken.
  return std::move(__rhs.insert(0, __lhs));
}
template <class _CharT, class _Traits, class _Alloc>
inline basic_string<_CharT, _Traits, _Alloc> operator+(
    _CharT __lhs, basic_string<_CharT, _Traits, _Alloc>&& __rhs) {
  // The arguments are position 0, count 1, then the character. Count and character are both
  // integral types and convert silently, so their order must be kept.
  return std::move(__rhs.insert(0, 1, __lhs));
}
template <class _CharT, class _Traits, class _Alloc>
inline basic_string<_CharT, _Traits, _Alloc> operator+(
    basic_string<_CharT, _Traits, _Alloc>&& __lhs, const _CharT* __rhs) {
  // As with the pointer on the left, the right text ends at its first NUL. The left operand's
  // spare capacity is used before anything is allocated.
  return std::move(__lhs.append(__rhs));
}
template <class _CharT, class _Traits, class _Alloc>
inline basic_string<_CharT, _Traits, _Alloc> operator+(
    basic_string<_CharT, _Traits, _Alloc>&& __lhs, _CharT __rhs) {
  // Count first, then the character: with the two exchanged, appending 'a' in ASCII would add 97
  // characters of value 1.
  return std::move(__lhs.append(1, __rhs));
}

// Comparison.
template <class _CharT, class _Traits, class _Alloc>
inline bool operator==(const basic_string<_CharT, _Traits, _Alloc>& __lhs,
                       const basic_string<_CharT, _Traits, _Alloc>& __rhs) noexcept {
  // Testing the lengths first spares the character scan for unequal ones, and makes the single
  // length passed to compare valid for both sides. Two empty strings compare zero characters and
  // are equal. Embedded NULs count like other characters.
  return __lhs.size() == __rhs.size() &&
         !_Traits::compare(__lhs.data(), __rhs.data(), __lhs.size());
}
template <class _CharT, class _Traits, class _Alloc>
inline bool operator==(const _CharT* __lhs, const basic_string<_CharT, _Traits, _Alloc>& __rhs) {
  // Equality is symmetric, so the string's member can do the work with the operands exchanged. The
  // pointer's text ends at its first NUL: a string holding 'a', NUL, 'b' has length 3 and is not
  // equal to the literal "a\0b", which is read as length 1.
  return __rhs.compare(__lhs) == 0;
}
template <class _CharT, class _Traits, class _Alloc>
inline bool operator==(const basic_string<_CharT, _Traits, _Alloc>& __lhs, const _CharT* __rhs) {
  return __lhs.compare(__rhs) == 0;
}
template <class _CharT, class _Traits, class _Alloc>
inline bool operator!=(const basic_string<_CharT, _Traits, _Alloc>& __lhs,
                       const basic_string<_CharT, _Traits, _Alloc>& __rhs) noexcept {
  // Defined as the negation of ==, so the two can't disagree, and strings of different lengths are
  // still told apart without a scan.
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
template <class _CharT, class _Traits, class _Alloc>
inline bool operator<(const basic_string<_CharT, _Traits, _Alloc>& __lhs,
                      const basic_string<_CharT, _Traits, _Alloc>& __rhs) noexcept {
  // Only the sign of compare is meaningful, so test it against 0 and not against -1 or 1. A proper
  // prefix sorts first: "ab" < "abc".
  return __lhs.compare(__rhs) < 0;
}
template <class _CharT, class _Traits, class _Alloc>
inline bool operator<(const basic_string<_CharT, _Traits, _Alloc>& __lhs, const _CharT* __rhs) {
  return __lhs.compare(__rhs) < 0;
}
template <class _CharT, class _Traits, class _Alloc>
inline bool operator<(const _CharT* __lhs, const basic_string<_CharT, _Traits, _Alloc>& __rhs) {
  // compare is a member of the string, which stands on the right here, so the result has the
  // opposite sense and the test is turned round. For "a" < string "b", the string compares greater
  // than "a", giving a positive value and true.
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
  // Turned round like the pointer-first < above: the left side is greater exactly when the string
  // compares less.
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
  // Turning the operands round changes <= into >=, not into >, so equal texts still give true.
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
  // The string is compared with the pointer, so >= becomes <=; a result of 0 is accepted on either
  // side.
  return __rhs.compare(__lhs) <= 0;
}

#if __cplusplus >= 201703L
// Deduction from an iterator range or a view (whole or a part of it). The
// constructors' own guides drop out where the last argument is no
// allocator (__rebound_size), so these decide.
_TESSEL_BEGIN_NAMESPACE_CXX11
template <class _InputIterator,
          class _Alloc = allocator<typename iterator_traits<_InputIterator>::value_type>,
          class = enable_if_t<__has_category<_InputIterator, input_iterator_tag>::value>,
          class = enable_if_t<__is_allocator<_Alloc>::value>>
basic_string(_InputIterator, _InputIterator, _Alloc = _Alloc())
    -> basic_string<typename iterator_traits<_InputIterator>::value_type,
                    char_traits<typename iterator_traits<_InputIterator>::value_type>, _Alloc>;
// The character type and traits come from the view, so a view with its own traits gives a string
// with the same traits. Being explicit, the guide is not used for copy-initialization from a view.
template <class _CharT, class _Traits, class _Alloc = allocator<_CharT>,
          class = enable_if_t<__is_allocator<_Alloc>::value>>
explicit basic_string(basic_string_view<_CharT, _Traits>, const _Alloc& = _Alloc())
    -> basic_string<_CharT, _Traits, _Alloc>;
// For a part of a view given by position and count. Deduction settles only the type; whether the
// position lies within the view is checked when the constructor calls substr, which throws if it
// is past the end.
template <class _CharT, class _Traits, class _Alloc = allocator<_CharT>,
          class = enable_if_t<__is_allocator<_Alloc>::value>>
basic_string(basic_string_view<_CharT, _Traits>, __rebound_size_t<_CharT, _Alloc>,
             __rebound_size_t<_CharT, _Alloc>, const _Alloc& = _Alloc())
    -> basic_string<_CharT, _Traits, _Alloc>;
// (pointer, count): the guide of the (pointer, allocator) constructor would
// take the count for an allocator; this one wins the tie.
template <
    class _CharT, class _Size,
    class = enable_if_t<!__is_allocator<_Size>::value && is_convertible<_Size, size_t>::value>>
basic_string(const _CharT*, _Size) -> basic_string<_CharT>;
_TESSEL_END_NAMESPACE_CXX11
#endif

}  // namespace std

#endif
