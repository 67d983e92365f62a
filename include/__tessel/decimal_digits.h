// Decimal text of unsigned integers, shared by to_chars and to_string:
// the digit count from the bit length and a table of powers of ten, the
// digits two per step from a table of the hundred pairs, and eight per
// step in 32-bit arithmetic while a value needs 64 bits.
#ifndef _TESSEL_DECIMAL_DIGITS_H
#define _TESSEL_DECIMAL_DIGITS_H

#include <__tessel/config.h>

namespace __zarn_cxx {

template <class _Dummy = void>
struct __decimal_tables {
  static constexpr char _S_pairs[201] =
      "0001020304050607080910111213141516171819"
      "2021222324252627282930313233343536373839"
      "4041424344454647484950515253545556575859"
      "6061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  static constexpr unsigned long long _S_pow10[20] = {1ull,
                                                      10ull,
                                                      100ull,
                                                      1000ull,
                                                      10000ull,
                                                      100000ull,
                                                      1000000ull,
                                                      10000000ull,
                                                      100000000ull,
                                                      1000000000ull,
                                                      10000000000ull,
                                                      100000000000ull,
                                                      1000000000000ull,
                                                      10000000000000ull,
                                                      100000000000000ull,
                                                      1000000000000000ull,
                                                      10000000000000000ull,
                                                      100000000000000000ull,
                                                      1000000000000000000ull,
                                                      10000000000000000000ull};
};
#if __cplusplus < 201703L
template <class _Dummy>
constexpr char __decimal_tables<_Dummy>::_S_pairs[201];
template <class _Dummy>
constexpr unsigned long long __decimal_tables<_Dummy>::_S_pow10[20];
#endif

// The number of decimal digits of __v (1 for 0), for values of up to 64
// bits: bits * log10(2) is the count or one more.
inline unsigned __decimal_length(unsigned long long __v) noexcept {
  const unsigned __bits = 64u - unsigned(__builtin_clzll(__v | 1));
  const unsigned __t = (__bits * 1233u) >> 12;
  return __t + 1u - unsigned((__v | 1) < __decimal_tables<>::_S_pow10[__t]);
}

// Writes the digits of __v backwards, ending just before __end.
template <class _CharT>
inline _CharT* __put_pair(_CharT* __end, unsigned __two) noexcept {
  const char* const __p = __decimal_tables<>::_S_pairs + 2 * __two;
  *--__end = _CharT(__p[1]);
  *--__end = _CharT(__p[0]);
  return __end;
}
template <class _CharT, class _Up>
inline void __put_decimal(_CharT* __end, _Up __v) noexcept {
  static_assert(sizeof(_Up) <= sizeof(unsigned long long), "up to 64 bits");
  while (sizeof(_Up) > sizeof(unsigned) && __v > 0xffffffffu) {
    unsigned __low = unsigned(__v % 100000000u);
    __v /= 100000000u;
    for (int __k = 0; __k < 4; ++__k) {
      __end = __zarn_cxx::__put_pair(__end, __low % 100u);
      __low /= 100u;
    }
  }
  unsigned __w = unsigned(__v);
  while (__w >= 100u) {
    __end = __zarn_cxx::__put_pair(__end, __w % 100u);
    __w /= 100u;
  }
  if (__w >= 10u)
    __zarn_cxx::__put_pair(__end, __w);
  else
    *--__end = _CharT('0' + __w);
}

}  // namespace __zarn_cxx

#endif
