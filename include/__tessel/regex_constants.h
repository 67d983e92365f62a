// std::regex_constants: the grammar options and the match and format flags.
#ifndef _TESSEL_REGEX_CONSTANTS_H
#define _TESSEL_REGEX_CONSTANTS_H

#include <__tessel/config.h>
#include <__tessel/regex_error.h>

// The bitmask operators of an option type whose valid bits are _ALL.
#define _TESSEL_REGEX_BITMASK(_T, _ALL)                                                 \
  constexpr _T operator&(_T __a, _T __b) {                                              \
    return _T(static_cast<unsigned int>(__a) & static_cast<unsigned int>(__b));         \
  }                                                                                     \
  constexpr _T operator|(_T __a, _T __b) {                                              \
    return _T(static_cast<unsigned int>(__a) | static_cast<unsigned int>(__b));         \
  }                                                                                     \
  constexpr _T operator^(_T __a, _T __b) {                                              \
    return _T(static_cast<unsigned int>(__a) ^ static_cast<unsigned int>(__b));         \
  }                                                                                     \
  constexpr _T operator~(_T __a) { return _T(~static_cast<unsigned int>(__a) & _ALL); } \
  inline _T& operator&=(_T& __a, _T __b) { return __a = __a & __b; }                    \
  inline _T& operator|=(_T& __a, _T __b) { return __a = __a | __b; }                    \
  inline _T& operator^=(_T& __a, _T __b) { return __a = __a ^ __b; }

namespace std {
namespace regex_constants {

// Each option has its own bit, so a set of options travels as one value. The fixed unsigned
// underlying type keeps the casts in the bitmask operators well defined for every combination.
// _S_syntax_all is the mask of bits 0 to 10, that is 2047; a new option needs the next free bit
// and a wider mask, or operator~ would drop it.
enum syntax_option_type : unsigned int {
  _S_icase = 1u << 0,
  _S_nosubs = 1u << 1,
  _S_optimize = 1u << 2,
  _S_collate = 1u << 3,
  _S_ECMAScript = 1u << 4,
  _S_basic = 1u << 5,
  _S_extended = 1u << 6,
  _S_awk = 1u << 7,
  _S_grep = 1u << 8,
  _S_egrep = 1u << 9,
  _S_multiline = 1u << 10,
  _S_syntax_all = (1u << 11) - 1,
};

// Without these overloads, icase | nosubs would be a plain unsigned int, which does not convert
// back to the enum. With them it is an option value of 3, and ~icase is 2046, as the complement is
// cut to the valid bits.
_TESSEL_REGEX_BITMASK(syntax_option_type, _S_syntax_all)

_TESSEL_INLINE_VAR constexpr syntax_option_type icase = _S_icase;
_TESSEL_INLINE_VAR constexpr syntax_option_type nosubs = _S_nosubs;
_TESSEL_INLINE_VAR constexpr syntax_option_type optimize = _S_optimize;
_TESSEL_INLINE_VAR constexpr syntax_option_type collate = _S_collate;
// The six grammars take bits 4 to 9. Being separate bits, the type itself does not stop two of
// them from being combined.
_TESSEL_INLINE_VAR constexpr syntax_option_type ECMAScript = _S_ECMAScript;
_TESSEL_INLINE_VAR constexpr syntax_option_type basic = _S_basic;
_TESSEL_INLINE_VAR constexpr syntax_option_type extended = _S_extended;
_TESSEL_INLINE_VAR constexpr syntax_option_type awk = _S_awk;
_TESSEL_INLINE_VAR constexpr syntax_option_type grep = _S_grep;
_TESSEL_INLINE_VAR constexpr syntax_option_type egrep = _S_egrep;
#if __cplusplus >= 201703L
// The public name appears from C++17 on, so older programs may use it for themselves. The
// enumerator stays in all modes, which keeps the mask the same.
inline constexpr syntax_option_type multiline = _S_multiline;
#endif

// Match and format flags share one type, so a single argument can carry both kinds. Zero means no
// flag set, and _S_match_all covers the eleven bits.
enum match_flag_type : unsigned int {
  _S_match_default = 0,
  _S_not_bol = 1u << 0,
  _S_not_eol = 1u << 1,
  _S_not_bow = 1u << 2,
  _S_not_eow = 1u << 3,
  _S_any = 1u << 4,
  _S_not_null = 1u << 5,
  _S_continuous = 1u << 6,
  _S_prev_avail = 1u << 7,
  _S_sed = 1u << 8,
  _S_no_copy = 1u << 9,
  _S_first_only = 1u << 10,
  _S_match_all = (1u << 11) - 1,
};

// The same macro serves the second enum, since the operators overload on the type. This has to
// stand before the #undef.
_TESSEL_REGEX_BITMASK(match_flag_type, _S_match_all)
#undef _TESSEL_REGEX_BITMASK

_TESSEL_INLINE_VAR constexpr match_flag_type match_default = _S_match_default;
_TESSEL_INLINE_VAR constexpr match_flag_type match_not_bol = _S_not_bol;
_TESSEL_INLINE_VAR constexpr match_flag_type match_not_eol = _S_not_eol;
_TESSEL_INLINE_VAR constexpr match_flag_type match_not_bow = _S_not_bow;
_TESSEL_INLINE_VAR constexpr match_flag_type match_not_eow = _S_not_eow;
_TESSEL_INLINE_VAR constexpr match_flag_type match_any = _S_any;
_TESSEL_INLINE_VAR constexpr match_flag_type match_not_null = _S_not_null;
_TESSEL_INLINE_VAR constexpr match_flag_type match_continuous = _S_continuous;
// A promise by the caller that the position before the first one can be read: the executor then
// steps back over the start of the range.
_TESSEL_INLINE_VAR constexpr match_flag_type match_prev_avail = _S_prev_avail;
// The same zero value as match_default, so testing for it with & gives zero; the default is the
// absence of the other flags.
_TESSEL_INLINE_VAR constexpr match_flag_type format_default = _S_match_default;
_TESSEL_INLINE_VAR constexpr match_flag_type format_sed = _S_sed;
_TESSEL_INLINE_VAR constexpr match_flag_type format_no_copy = _S_no_copy;
_TESSEL_INLINE_VAR constexpr match_flag_type format_first_only = _S_first_only;

}  // namespace regex_constants
}  // namespace std

#endif
