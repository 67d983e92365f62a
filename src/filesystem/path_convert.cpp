// Paths from narrow characters in a locale's encoding: decoded into wide
// characters with the locale's converter, then encoded into the native
// string with the classic locale's. Built once per string ABI.
#include <__tessel/functexcept.h>
#include <filesystem>
#include <locale>
#include <wchar.h>

namespace std {
namespace filesystem {
_TESSEL_BEGIN_NAMESPACE_CXX11

namespace {

typedef codecvt<wchar_t, char, mbstate_t> _Wide_cvt;

// Runs one direction of a converter over [__f, __l) into __out, growing it
// by the characters left times the longest sequence; false when the text
// cannot be converted.
template <class _From, class _To, class _Step>
bool __convert(const _From* __f, const _From* __l, basic_string<_To>& __out, int __max_length,
               _Step __step) {
  __out.clear();
  if (__f == __l) return true;
  const size_t __m = size_t(__max_length) + 1;
  mbstate_t __state = mbstate_t();
  const _From* __next = __f;
  size_t __done = 0;
  codecvt_base::result __r;
  do {
    const size_t __left = size_t(__l - __next);
    if (__left > (__out.max_size() - __done) / __m)
      __throw_length_error("filesystem::path: conversion");
    __out.resize(__done + __left * __m);
    _To* const __base = &__out[0];
    _To* __to = __base + __done;
    __r = __step(__state, __next, __l, __next, __to, __base + __out.size(), __to);
    __done = size_t(__to - __base);
  } while (__r == codecvt_base::partial && __next != __l && __out.size() - __done < __m);
  if (__r == codecvt_base::error) return false;
  __out.resize(__done);
  return __next == __l;  // a sequence cut short, or a converter that did nothing
}

}  // namespace

template <>
struct path::_Cvt<wchar_t> {
  // Inline, so that the converter's class is one object across the build.
  static inline string_type _S_convert(const wchar_t* __f, const wchar_t* __l) {
    // The classic locale's converter, owned here rather than by a locale.
    struct _UCvt : _Wide_cvt {
      _UCvt() : _Wide_cvt(size_t(0)) {}
    } __cvt;
    string_type __s;
    const bool __ok = __convert(
        __f, __l, __s, __cvt.max_length(),
        [&](mbstate_t& __st, const wchar_t* __a, const wchar_t* __b, const wchar_t*& __n, char* __t,
            char* __te, char*& __tn) { return __cvt.out(__st, __a, __b, __n, __t, __te, __tn); });
    if (!__ok) _S_bad_encoding();
    return __s;
  }
};

path::string_type path::_S_convert_loc(const char* __f, const char* __l, const std::locale& __loc) {
  const _Wide_cvt& __cvt = use_facet<_Wide_cvt>(__loc);
  basic_string<wchar_t> __ws;
  const bool __ok = __convert(__f, __l, __ws, __cvt.max_length(),
                              [&](mbstate_t& __st, const char* __a, const char* __b,
                                  const char*& __n, wchar_t* __t, wchar_t* __te, wchar_t*& __tn) {
                                return __cvt.in(__st, __a, __b, __n, __t, __te, __tn);
                              });
  if (!__ok) _S_bad_encoding();
  return _Cvt<wchar_t>::_S_convert(__ws.data(), __ws.data() + __ws.size());
}

_TESSEL_END_NAMESPACE_CXX11
}  // namespace filesystem
}  // namespace std
