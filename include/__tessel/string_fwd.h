// Declarations of the string templates and their typedefs, in the family
// the string-ABI switch selects.
#ifndef _TESSEL_STRING_FWD_H
#define _TESSEL_STRING_FWD_H

#include <__tessel/abi_mode.h>
#include <__tessel/config.h>

namespace __zarn_cxx {
// Selects the string constructor that leaves its characters for the
// library's own code to write (the numeric conversions).
struct __for_overwrite_t {
  explicit __for_overwrite_t() = default;
};
}  // namespace __zarn_cxx

namespace std {

template <class _CharT>
struct char_traits;
template <class _Tp>
class allocator;

_TESSEL_BEGIN_NAMESPACE_CXX11
template <class _CharT, class _Traits = char_traits<_CharT>, class _Alloc = allocator<_CharT>>
class basic_string;
_TESSEL_END_NAMESPACE_CXX11

typedef basic_string<char> string;
typedef basic_string<wchar_t> wstring;
#if defined(__cpp_char8_t)
typedef basic_string<char8_t> u8string;
#endif
typedef basic_string<char16_t> u16string;
typedef basic_string<char32_t> u32string;

}  // namespace std

#endif
