// Numeric conversions to and from strings: to_string, to_wstring and
// stoi ... stold. Inline, over the C library's conversions; declared in the
// string family's namespace because they take or return its strings.
#ifndef _TESSEL_STRING_CONV_H
#define _TESSEL_STRING_CONV_H

#include <__tessel/abi_mode.h>
#include <__tessel/config.h>
#include <__tessel/decimal_digits.h>
#include <__tessel/functexcept.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

namespace std {
_TESSEL_BEGIN_NAMESPACE_CXX11

namespace __str_conv {

// Clears errno for one conversion and gives the caller's value back unless
// the conversion set it.
struct __errno_guard {
  int __saved;
  __errno_guard() : __saved(errno) { errno = 0; }
  ~__errno_guard() {
    if (errno == 0) errno = __saved;
  }
  __errno_guard(const __errno_guard&) = delete;
  __errno_guard& operator=(const __errno_guard&) = delete;
};

// Runs __conv(__str, &end, __base...) and maps "nothing converted" to
// invalid_argument and ERANGE to out_of_range, both naming the calling
// function; *__idx is written only on success.
template <class _Rp, class _Fn, class _CharT, class... _Base>
inline _Rp __sto(const char* __name, _Fn __conv, const _CharT* __str, size_t* __idx,
                 _Base... __base) {
  __errno_guard __guard;
  _CharT* __end;
  const auto __v = __conv(__str, &__end, __base...);
  if (__end == __str) __throw_invalid_argument(__name);
  if (errno == ERANGE) __throw_out_of_range(__name);
  if (__idx) *__idx = static_cast<size_t>(__end - __str);
  return static_cast<_Rp>(__v);
}

template <class _Fn, class _CharT>
inline int __stoi(const char* __name, _Fn __conv, const _CharT* __str, size_t* __idx, int __base) {
  size_t __n;
  const long __v = __sto<long>(__name, __conv, __str, &__n, __base);
  if (__v < static_cast<long>(-__INT_MAX__ - 1) || __v > static_cast<long>(__INT_MAX__))
    __throw_out_of_range(__name);
  if (__idx) *__idx = __n;
  return static_cast<int>(__v);
}

// The decimal text of an integer, written straight into the string.
template <class _String, class _Up>
inline _String __int_to(_Up __u, bool __neg) {
  typedef typename _String::value_type _CharT;
  const unsigned __n = __zarn_cxx::__decimal_length(__u) + unsigned(__neg);
  _String __s(__zarn_cxx::__for_overwrite_t(), __n);
  _CharT* const __p = const_cast<_CharT*>(__s.data());
  __zarn_cxx::__put_decimal(__p + unsigned(__neg), __u);
  if (__neg) __p[0] = _CharT('-');
  return __s;
}

// Negative values as their magnitude in the unsigned type _Up of their
// own width, so that an int takes 32-bit arithmetic.
template <class _String, class _Up, class _Tp>
inline _String __signed_to(_Tp __v) {
  const bool __neg = __v < 0;
  const _Up __u = __neg ? _Up(0) - static_cast<_Up>(__v) : static_cast<_Up>(__v);
  return __int_to<_String>(__u, __neg);
}

// printf's "%f" (or "%Lf"): the output length is not bounded by a small
// figure (DBL_MAX has 309 integer digits), so a short result is formatted
// on the stack and a longer one straight into a string of the right size.
template <class _String, class _Tp>
inline _String __float_to(const char* __fmt, _Tp __v) {
  char __buf[64];
  const int __n = ::snprintf(__buf, sizeof(__buf), __fmt, __v);
  if (__n < 0) return _String();
  if (static_cast<size_t>(__n) < sizeof(__buf)) return _String(__buf, static_cast<size_t>(__n));
  _String __s(static_cast<size_t>(__n), '\0');
  ::snprintf(&__s[0], static_cast<size_t>(__n) + 1, __fmt, __v);
  return __s;
}

// The wide result has at most as many characters as the narrow one has
// bytes, which sizes the buffer; the locale's decimal point may be one
// wide character made of several bytes.
template <class _WString, class _Tp>
inline _WString __float_to_wide(const char* __fmt, const wchar_t* __wfmt, _Tp __v) {
  const int __n = ::snprintf(nullptr, 0, __fmt, __v);
  if (__n < 0) return _WString();
  _WString __s(static_cast<size_t>(__n), L'\0');
  const int __w = ::swprintf(&__s[0], static_cast<size_t>(__n) + 1, __wfmt, __v);
  __s.resize(__w < 0 ? 0 : static_cast<size_t>(__w));
  return __s;
}

}  // namespace __str_conv

// The parsing functions of one string family, over the C library's
// conversions for its character type.
#define _TESSEL_STRING_TO(_Str, _L, _UL, _LL, _ULL, _F, _D, _LD)                                \
  inline int stoi(const _Str& __s, size_t* __idx = nullptr, int __base = 10) {                  \
    return __str_conv::__stoi("stoi", _L, __s.c_str(), __idx, __base);                          \
  }                                                                                             \
  inline long stol(const _Str& __s, size_t* __idx = nullptr, int __base = 10) {                 \
    return __str_conv::__sto<long>("stol", _L, __s.c_str(), __idx, __base);                     \
  }                                                                                             \
  inline unsigned long stoul(const _Str& __s, size_t* __idx = nullptr, int __base = 10) {       \
    return __str_conv::__sto<unsigned long>("stoul", _UL, __s.c_str(), __idx, __base);          \
  }                                                                                             \
  inline long long stoll(const _Str& __s, size_t* __idx = nullptr, int __base = 10) {           \
    return __str_conv::__sto<long long>("stoll", _LL, __s.c_str(), __idx, __base);              \
  }                                                                                             \
  inline unsigned long long stoull(const _Str& __s, size_t* __idx = nullptr, int __base = 10) { \
    return __str_conv::__sto<unsigned long long>("stoull", _ULL, __s.c_str(), __idx, __base);   \
  }                                                                                             \
  inline float stof(const _Str& __s, size_t* __idx = nullptr) {                                 \
    return __str_conv::__sto<float>("stof", _F, __s.c_str(), __idx);                            \
  }                                                                                             \
  inline double stod(const _Str& __s, size_t* __idx = nullptr) {                                \
    return __str_conv::__sto<double>("stod", _D, __s.c_str(), __idx);                           \
  }                                                                                             \
  inline long double stold(const _Str& __s, size_t* __idx = nullptr) {                          \
    return __str_conv::__sto<long double>("stold", _LD, __s.c_str(), __idx);                    \
  }

_TESSEL_STRING_TO(string, ::strtol, ::strtoul, ::strtoll, ::strtoull, ::strtof, ::strtod, ::strtold)
_TESSEL_STRING_TO(wstring, ::wcstol, ::wcstoul, ::wcstoll, ::wcstoull, ::wcstof, ::wcstod,
                  ::wcstold)
#undef _TESSEL_STRING_TO

inline string to_string(int __v) { return __str_conv::__signed_to<string, unsigned>(__v); }
inline string to_string(unsigned __v) { return __str_conv::__int_to<string>(__v, false); }
inline string to_string(long __v) { return __str_conv::__signed_to<string, unsigned long>(__v); }
inline string to_string(unsigned long __v) { return __str_conv::__int_to<string>(__v, false); }
inline string to_string(long long __v) {
  return __str_conv::__signed_to<string, unsigned long long>(__v);
}
inline string to_string(unsigned long long __v) { return __str_conv::__int_to<string>(__v, false); }
inline string to_string(float __v) {
  return __str_conv::__float_to<string>("%f", static_cast<double>(__v));
}
inline string to_string(double __v) { return __str_conv::__float_to<string>("%f", __v); }
inline string to_string(long double __v) { return __str_conv::__float_to<string>("%Lf", __v); }

inline wstring to_wstring(int __v) { return __str_conv::__signed_to<wstring, unsigned>(__v); }
inline wstring to_wstring(unsigned __v) { return __str_conv::__int_to<wstring>(__v, false); }
inline wstring to_wstring(long __v) { return __str_conv::__signed_to<wstring, unsigned long>(__v); }
inline wstring to_wstring(unsigned long __v) { return __str_conv::__int_to<wstring>(__v, false); }
inline wstring to_wstring(long long __v) {
  return __str_conv::__signed_to<wstring, unsigned long long>(__v);
}
inline wstring to_wstring(unsigned long long __v) {
  return __str_conv::__int_to<wstring>(__v, false);
}
inline wstring to_wstring(float __v) {
  return __str_conv::__float_to_wide<wstring>("%f", L"%f", static_cast<double>(__v));
}
inline wstring to_wstring(double __v) {
  return __str_conv::__float_to_wide<wstring>("%f", L"%f", __v);
}
inline wstring to_wstring(long double __v) {
  return __str_conv::__float_to_wide<wstring>("%Lf", L"%Lf", __v);
}

_TESSEL_END_NAMESPACE_CXX11
}  // namespace std

#endif
