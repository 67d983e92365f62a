// Character traits: the primitive operations both string families, the
// string views and the streams build on. The zero-length cases never reach
// the C library, which may not be handed null pointers.
#ifndef _TESSEL_CHAR_TRAITS_H
#define _TESSEL_CHAR_TRAITS_H

#include <__tessel/config.h>
#include <__tessel/postypes.h>
#include <cstddef>
#include <stdio.h>
#include <wchar.h>

#if __cplusplus >= 201703L
// Expands to constexpr from C++17 on and to nothing before, so the functions marked with it stay
// callable in older modes, just not in constant expressions. eq, lt and the int_type helpers use
// plain constexpr instead, as their single return statements are valid in every mode.
#define _TESSEL_CONSTEXPR17 constexpr
#else
#define _TESSEL_CONSTEXPR17
#endif

namespace std {

// The algorithms for any character type, over its own eq and lt.
template <class _CharT, class _IntT>
struct __generic_char_traits {
  typedef _CharT char_type;
  typedef _IntT int_type;
  typedef streampos pos_type;
  typedef streamoff off_type;
  typedef mbstate_t state_type;

  // The range forms of copy and assign below write each element through this overload.
  static _TESSEL_CONSTEXPR17 void assign(char_type& __c1, const char_type& __c2) noexcept {
    __c1 = __c2;
  }
  static constexpr bool eq(const char_type& __c1, const char_type& __c2) noexcept {
    return __c1 == __c2;
  }
  static constexpr bool lt(const char_type& __c1, const char_type& __c2) noexcept {
    return __c1 < __c2;
  }

  // The first position where either lt test holds decides the result, and equal elements are
  // skipped. With n = 2, "ab" against "ac" passes index 0 and returns -1 at index 1. With n = 0
  // neither pointer is read and the result is 0.
  static _TESSEL_CONSTEXPR17 int compare(const char_type* __s1, const char_type* __s2, size_t __n) {
    for (size_t __i = 0; __i < __n; ++__i) {
      if (lt(__s1[__i], __s2[__i])) return -1;
      if (lt(__s2[__i], __s1[__i])) return 1;
    }
    return 0;
  }
  // Scans for the first element equal to a value-initialized char_type and does not count it.
  // There is no bound, so the array must hold such a terminator.
  static _TESSEL_CONSTEXPR17 size_t length(const char_type* __s) {
    size_t __i = 0;
    while (!eq(__s[__i], char_type())) ++__i;
    return __i;
  }
  // Returns the first match, or null when none of the n elements match; a terminator inside the
  // range does not stop the search.
  static _TESSEL_CONSTEXPR17 const char_type* find(const char_type* __s, size_t __n,
                                                   const char_type& __a) {
    for (size_t __i = 0; __i < __n; ++__i)
      if (eq(__s[__i], __a)) return __s + __i;
    return nullptr;
  }
  static _TESSEL_CONSTEXPR20 char_type* move(char_type* __s1, const char_type* __s2, size_t __n) {
    // Returning early keeps possibly null pointers away from memmove.
    if (__n == 0) return __s1;
#if __cplusplus >= 202002L
    if (__builtin_is_constant_evaluated()) {
      // Pointers into distinct arrays cannot be ordered here: go through
      // a copy.
      char_type* __tmp = new char_type[__n];
      // The source is read in full before the destination is written, so overlapping ranges keep
      // their values. The buffer must be freed before evaluation ends, because a constant
      // expression may not leave an allocation behind.
      copy(__tmp, __s2, __n);
      copy(__s1, __tmp, __n);
      delete[] __tmp;
      return __s1;
    }
#endif
    // memmove counts bytes, hence the multiplication, and it tolerates overlap in either
    // direction.
    return static_cast<char_type*>(__builtin_memmove(__s1, __s2, __n * sizeof(char_type)));
  }
  // Elements are copied in ascending order, so the ranges must not overlap with the destination
  // ahead of the source. Copying 3 elements of "abcd" one place to the right would give "aaaa", as
  // each write feeds the next read; move handles that case.
  static _TESSEL_CONSTEXPR20 char_type* copy(char_type* __s1, const char_type* __s2, size_t __n) {
    for (size_t __i = 0; __i < __n; ++__i) assign(__s1[__i], __s2[__i]);
    return __s1;
  }
  static _TESSEL_CONSTEXPR20 char_type* assign(char_type* __s, size_t __n, char_type __a) {
    for (size_t __i = 0; __i < __n; ++__i) assign(__s[__i], __a);
    return __s;
  }
  static constexpr char_type to_char_type(const int_type& __c) noexcept {
    return static_cast<char_type>(__c);
  }
  static constexpr int_type to_int_type(const char_type& __c) noexcept {
    return static_cast<int_type>(__c);
  }
  static constexpr bool eq_int_type(const int_type& __c1, const int_type& __c2) noexcept {
    return __c1 == __c2;
  }
  // Converting -1 to an unsigned int_type gives its largest value.
  static constexpr int_type eof() noexcept { return static_cast<int_type>(-1); }
  // Maps eof() to 0 and returns other values unchanged, so the result never compares equal to
  // eof().
  static constexpr int_type not_eof(const int_type& __c) noexcept {
    return eq_int_type(__c, eof()) ? 0 : __c;
  }
};

// Fallback for character types without a specialization below; unsigned long serves as int_type
// whatever the width of the character.
template <class _CharT>
struct char_traits : __generic_char_traits<_CharT, unsigned long> {};

template <>
struct char_traits<char> {
  typedef char char_type;
  typedef int int_type;
  typedef streampos pos_type;
  typedef streamoff off_type;
  typedef mbstate_t state_type;

  static _TESSEL_CONSTEXPR17 void assign(char_type& __c1, const char_type& __c2) noexcept {
    __c1 = __c2;
  }
  static constexpr bool eq(const char_type& __c1, const char_type& __c2) noexcept {
    return __c1 == __c2;
  }
  // Ordered as unsigned char whatever the signedness of char, as memcmp does.
  static constexpr bool lt(const char_type& __c1, const char_type& __c2) noexcept {
    // For example 0x80 is not less than 0x7F here, since 128 < 127 is false, whereas a signed char
    // comparison would see -128 < 127.
    return static_cast<unsigned char>(__c1) < static_cast<unsigned char>(__c2);
  }

  // Only the sign of a nonzero result is meaningful: memcmp does not promise -1 and 1 as the
  // generic loop returns.
  static _TESSEL_CONSTEXPR17 int compare(const char_type* __s1, const char_type* __s2, size_t __n) {
    return __n == 0 ? 0 : __builtin_memcmp(__s1, __s2, __n);
  }
  static _TESSEL_CONSTEXPR17 size_t length(const char_type* __s) { return __builtin_strlen(__s); }
  static _TESSEL_CONSTEXPR17 const char_type* find(const char_type* __s, size_t __n,
                                                   const char_type& __a) {
    return __n == 0 ? nullptr : __builtin_char_memchr(__s, __a, __n);
  }
  static _TESSEL_CONSTEXPR20 char_type* move(char_type* __s1, const char_type* __s2, size_t __n) {
    return __n == 0 ? __s1 : static_cast<char_type*>(__builtin_memmove(__s1, __s2, __n));
  }
  static _TESSEL_CONSTEXPR20 char_type* copy(char_type* __s1, const char_type* __s2, size_t __n) {
    // memcpy requires ranges that do not overlap; use move when they might.
    return __n == 0 ? __s1 : static_cast<char_type*>(__builtin_memcpy(__s1, __s2, __n));
  }
  static _TESSEL_CONSTEXPR20 char_type* assign(char_type* __s, size_t __n, char_type __a) {
#if __cplusplus >= 202002L
    // memset is left to run time; during constant evaluation a plain loop stores the characters.
    if (__builtin_is_constant_evaluated()) {
      for (size_t __i = 0; __i < __n; ++__i) __s[__i] = __a;
      return __s;
    }
#endif
    return __n == 0 ? __s : static_cast<char_type*>(__builtin_memset(__s, __a, __n));
  }
  static constexpr char_type to_char_type(const int_type& __c) noexcept {
    return static_cast<char_type>(__c);
  }
  // Through unsigned char, so that no character equals eof().
  static constexpr int_type to_int_type(const char_type& __c) noexcept {
    // A byte 0xFF held in a signed char is -1; the inner cast makes it 255, while EOF is negative.
    return static_cast<int_type>(static_cast<unsigned char>(__c));
  }
  static constexpr bool eq_int_type(const int_type& __c1, const int_type& __c2) noexcept {
    return __c1 == __c2;
  }
  static constexpr int_type eof() noexcept { return static_cast<int_type>(EOF); }
  static constexpr int_type not_eof(const int_type& __c) noexcept { return __c == eof() ? 0 : __c; }
};

template <>
struct char_traits<wchar_t> {
  typedef wchar_t char_type;
  typedef wint_t int_type;
  typedef streamoff off_type;
  typedef wstreampos pos_type;
  typedef mbstate_t state_type;

  static _TESSEL_CONSTEXPR17 void assign(char_type& __c1, const char_type& __c2) noexcept {
    __c1 = __c2;
  }
  static constexpr bool eq(const char_type& __c1, const char_type& __c2) noexcept {
    return __c1 == __c2;
  }
  static constexpr bool lt(const char_type& __c1, const char_type& __c2) noexcept {
    return __c1 < __c2;
  }

  static _TESSEL_CONSTEXPR17 int compare(const char_type* __s1, const char_type* __s2, size_t __n) {
    // The count is in wide characters, not bytes, here and in the other wmem calls below.
    return __n == 0 ? 0 : __builtin_wmemcmp(__s1, __s2, __n);
  }
  static _TESSEL_CONSTEXPR17 size_t length(const char_type* __s) { return __builtin_wcslen(__s); }
  static _TESSEL_CONSTEXPR17 const char_type* find(const char_type* __s, size_t __n,
                                                   const char_type& __a) {
    return __n == 0 ? nullptr : __builtin_wmemchr(__s, __a, __n);
  }
  static _TESSEL_CONSTEXPR20 char_type* move(char_type* __s1, const char_type* __s2, size_t __n) {
#if __cplusplus >= 202002L
    // The library's wmemmove is not constexpr, so constant evaluation has to go through the
    // builtin; copy does the same with wmemcpy.
    if (__builtin_is_constant_evaluated()) return __builtin_wmemmove(__s1, __s2, __n);
#endif
    return __n == 0 ? __s1 : wmemmove(__s1, __s2, __n);
  }
  static _TESSEL_CONSTEXPR20 char_type* copy(char_type* __s1, const char_type* __s2, size_t __n) {
#if __cplusplus >= 202002L
    if (__builtin_is_constant_evaluated()) return __builtin_wmemcpy(__s1, __s2, __n);
#endif
    return __n == 0 ? __s1 : wmemcpy(__s1, __s2, __n);
  }
  static _TESSEL_CONSTEXPR20 char_type* assign(char_type* __s, size_t __n, char_type __a) {
#if __cplusplus >= 202002L
    if (__builtin_is_constant_evaluated()) {
      for (size_t __i = 0; __i < __n; ++__i) __s[__i] = __a;
      return __s;
    }
#endif
    return __n == 0 ? __s : wmemset(__s, __a, __n);
  }
  static constexpr char_type to_char_type(const int_type& __c) noexcept { return char_type(__c); }
  static constexpr int_type to_int_type(const char_type& __c) noexcept { return int_type(__c); }
  static constexpr bool eq_int_type(const int_type& __c1, const int_type& __c2) noexcept {
    return __c1 == __c2;
  }
  static constexpr int_type eof() noexcept { return static_cast<int_type>(WEOF); }
  static constexpr int_type not_eof(const int_type& __c) noexcept {
    return eq_int_type(__c, eof()) ? 0 : __c;
  }
};

#if defined(__cpp_char8_t)
// The pos_type declared here hides the streampos inherited from the generic base; the operations
// are inherited as they are.
template <>
struct char_traits<char8_t> : __generic_char_traits<char8_t, unsigned int> {
  typedef u8streampos pos_type;
};
#endif

template <>
struct char_traits<char16_t> : __generic_char_traits<char16_t, __UINT_LEAST16_TYPE__> {
  typedef u16streampos pos_type;
};

// With a 32-bit int_type, eof() is 0xFFFFFFFF, far above the last Unicode code point 0x10FFFF, so
// it cannot be confused with a valid character.
template <>
struct char_traits<char32_t> : __generic_char_traits<char32_t, __UINT_LEAST32_TYPE__> {
  typedef u32streampos pos_type;
};

}  // namespace std

#endif
