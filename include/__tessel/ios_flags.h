// The enumerations behind ios_base's flags, states, open modes and seek
// directions. Their names appear in mangled signatures, so they are types
// of their own with the bitwise operators a bitmask type needs; the parsing
// facets report through _Ios_Iostate without the rest of ios_base.
#ifndef _TESSEL_IOS_FLAGS_H
#define _TESSEL_IOS_FLAGS_H

namespace std {

enum _Ios_Fmtflags {
  _S_boolalpha = 1L << 0,
  _S_dec = 1L << 1,
  _S_fixed = 1L << 2,
  _S_hex = 1L << 3,
  _S_internal = 1L << 4,
  _S_left = 1L << 5,
  _S_oct = 1L << 6,
  _S_right = 1L << 7,
  _S_scientific = 1L << 8,
  _S_showbase = 1L << 9,
  _S_showpoint = 1L << 10,
  _S_showpos = 1L << 11,
  _S_skipws = 1L << 12,
  _S_unitbuf = 1L << 13,
  _S_uppercase = 1L << 14,
  _S_adjustfield = _S_left | _S_right | _S_internal,
  _S_basefield = _S_dec | _S_oct | _S_hex,
  _S_floatfield = _S_scientific | _S_fixed,
  _S_ios_fmtflags_end = 1L << 16,
  _S_ios_fmtflags_max = __INT_MAX__,
  _S_ios_fmtflags_min = ~__INT_MAX__
};

enum _Ios_Openmode {
  _S_app = 1L << 0,
  _S_ate = 1L << 1,
  _S_bin = 1L << 2,
  _S_in = 1L << 3,
  _S_out = 1L << 4,
  _S_trunc = 1L << 5,
  _S_ios_openmode_end = 1L << 16,
  _S_ios_openmode_max = __INT_MAX__,
  _S_ios_openmode_min = ~__INT_MAX__
};

enum _Ios_Iostate {
  _S_goodbit = 0,
  _S_badbit = 1L << 0,
  _S_eofbit = 1L << 1,
  _S_failbit = 1L << 2,
  _S_ios_iostate_end = 1L << 16,
  _S_ios_iostate_max = __INT_MAX__,
  _S_ios_iostate_min = ~__INT_MAX__
};

// Passed to the C library as SEEK_SET, SEEK_CUR and SEEK_END unchanged.
enum _Ios_Seekdir { _S_beg = 0, _S_cur = 1, _S_end = 2, _S_ios_seekdir_end = 1L << 16 };

#define _TESSEL_IOS_BITMASK(_Tp)                                                  \
  inline constexpr _Tp operator&(_Tp __a, _Tp __b) {                              \
    return _Tp(static_cast<int>(__a) & static_cast<int>(__b));                    \
  }                                                                               \
  inline constexpr _Tp operator|(_Tp __a, _Tp __b) {                              \
    return _Tp(static_cast<int>(__a) | static_cast<int>(__b));                    \
  }                                                                               \
  inline constexpr _Tp operator^(_Tp __a, _Tp __b) {                              \
    return _Tp(static_cast<int>(__a) ^ static_cast<int>(__b));                    \
  }                                                                               \
  inline constexpr _Tp operator~(_Tp __a) { return _Tp(~static_cast<int>(__a)); } \
  inline const _Tp& operator|=(_Tp& __a, _Tp __b) { return __a = __a | __b; }     \
  inline const _Tp& operator&=(_Tp& __a, _Tp __b) { return __a = __a & __b; }     \
  inline const _Tp& operator^=(_Tp& __a, _Tp __b) { return __a = __a ^ __b; }

_TESSEL_IOS_BITMASK(_Ios_Fmtflags)
_TESSEL_IOS_BITMASK(_Ios_Openmode)
_TESSEL_IOS_BITMASK(_Ios_Iostate)

#undef _TESSEL_IOS_BITMASK

}  // namespace std

#endif
