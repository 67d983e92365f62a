// The stream-state bits, which the parsing facets report through before
// the stream classes exist around them.
#ifndef _TESSEL_IOS_STATE_H
#define _TESSEL_IOS_STATE_H

namespace std {

// _S_goodbit is zero, the absence of every other bit, so masking with it always gives zero; test
// for it by comparing the whole value. The max and min enumerators stretch the enumeration over
// the full range of int, so that the negative results of operator~ are values it can hold.
enum _Ios_Iostate {
  _S_goodbit = 0,
  _S_badbit = 1L << 0,
  _S_eofbit = 1L << 1,
  _S_failbit = 1L << 2,
  _S_ios_iostate_end = 1L << 16,
  _S_ios_iostate_max = __INT_MAX__,
  _S_ios_iostate_min = ~__INT_MAX__
};

inline constexpr _Ios_Iostate operator&(_Ios_Iostate __a, _Ios_Iostate __b) {
  return _Ios_Iostate(static_cast<int>(__a) & static_cast<int>(__b));
}
inline constexpr _Ios_Iostate operator|(_Ios_Iostate __a, _Ios_Iostate __b) {
  return _Ios_Iostate(static_cast<int>(__a) | static_cast<int>(__b));
}
inline constexpr _Ios_Iostate operator^(_Ios_Iostate __a, _Ios_Iostate __b) {
  return _Ios_Iostate(static_cast<int>(__a) ^ static_cast<int>(__b));
}
inline constexpr _Ios_Iostate operator~(_Ios_Iostate __a) {
  return _Ios_Iostate(~static_cast<int>(__a));
}
// The result is a const reference, so it can be read but not assigned through. Or-ing _S_failbit
// (4) into _S_eofbit (2) leaves 6.
inline const _Ios_Iostate& operator|=(_Ios_Iostate& __a, _Ios_Iostate __b) { return __a = __a | __b; }
inline const _Ios_Iostate& operator&=(_Ios_Iostate& __a, _Ios_Iostate __b) { return __a = __a & __b; }
inline const _Ios_Iostate& operator^=(_Ios_Iostate& __a, _Ios_Iostate __b) { return __a = __a ^ __b; }

}  // namespace std

#endif
