// Decimal text of unsigned integers, shared by to_chars and to_string:
// the digit count from the bit length and a table of powers of ten; the
// digits two at a time from a table of the hundred pairs, from the value
// scaled to fixed point, in blocks of eight.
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

// Digits from the table of the hundred pairs, two at a time.
template <class _CharT>
inline void __put_pair(_CharT* __p, unsigned __two) noexcept {
  const char* const __d = __decimal_tables<>::_S_pairs + 2 * __two;
  __p[0] = _CharT(__d[0]);
  __p[1] = _CharT(__d[1]);
}
template <class _CharT>
inline void __put_four(_CharT* __end, unsigned __v) noexcept {
  __zarn_cxx::__put_pair(__end - 4, __v / 100u);
  __zarn_cxx::__put_pair(__end - 2, __v % 100u);
}

// The digits of a value v held as v / 10^(2 * __pairs) in fixed point, the
// integer part (below 100) above bit 32 of __y: the integer part as one or
// two digits at __p, then the fraction, two digits per multiplication by
// 100, in place of a division per pair. Each caller's scale is rounded up
// and leaves an error that stays below the last pair's place (checked over
// every value of its range).
template <class _CharT>
__attribute__((__always_inline__)) inline _CharT* __put_fraction(_CharT* __p,
                                                                 unsigned long long __y,
                                                                 unsigned __pairs) noexcept {
  for (unsigned __i = 0; __i < __pairs; ++__i) {
    __y = (__y & 0xffffffffu) * 100u;
    __zarn_cxx::__put_pair(__p, unsigned(__y >> 32));
    __p += 2;
  }
  return __p;
}
template <class _CharT>
__attribute__((__always_inline__)) inline _CharT* __put_scaled(_CharT* __p, unsigned long long __y,
                                                               unsigned __pairs) noexcept {
  const unsigned __lead = unsigned(__y >> 32);
  if (__lead < 10u) {
    *__p++ = _CharT('0' + __lead);
  } else {
    __zarn_cxx::__put_pair(__p, __lead);
    __p += 2;
  }
  return __zarn_cxx::__put_fraction(__p, __y, __pairs);
}

// Exactly eight digits of __v < 10^8, leading zeros included, ending just
// before __end.
template <class _CharT>
inline void __put_eight(_CharT* __end, unsigned __v) noexcept {
  // 2^48 / 10^6 rounded up, and one more: truncated, the product of a small
  // value would fall below its scaled value.
  const unsigned long long __y = ((__v * 281474977ull) >> 16) + 1;
  __zarn_cxx::__put_pair(__end - 8, unsigned(__y >> 32));
  __zarn_cxx::__put_fraction(__end - 6, __y, 3);
}

// The digits of __v at __p; gives their end. The branches on the value's
// size pick the scale, and the digit count with it. First up to four
// digits, the leading ones of wider values too.
template <class _CharT>
__attribute__((__always_inline__)) inline _CharT* __put_upto_four(_CharT* __p,
                                                                  unsigned __v) noexcept {
  if (__v < 100u) {
    if (__v < 10u) {
      *__p = _CharT('0' + __v);
      return __p + 1;
    }
    __zarn_cxx::__put_pair(__p, __v);
    return __p + 2;
  }
  return __zarn_cxx::__put_scaled(__p, __v * 42949673ull, 1);  // 2^32 / 10^2
}
template <class _CharT>
inline _CharT* __put_decimal32(_CharT* __p, unsigned __v) noexcept {
  if (__v < 10000u) return __zarn_cxx::__put_upto_four(__p, __v);
  if (__v < 1000000u) return __zarn_cxx::__put_scaled(__p, __v * 429497ull, 2);  // 2^32 / 10^4
  if (__v < 100000000u)
    return __zarn_cxx::__put_scaled(__p, (__v * 281474977ull) >> 16, 3);  // 2^48 / 10^6
  // 2^57 / 10^8 rounded up, and one more (as in __put_eight): no scale
  // alone is both above and close enough over the whole range.
  return __zarn_cxx::__put_scaled(__p, ((__v * 1441151881ull) >> 25) + 1, 4);
}
// __v >= 2^32.
template <class _CharT>
inline _CharT* __put_decimal64(_CharT* __p, unsigned long long __v) noexcept {
  if (__v < 10000000000000000u) {
    // 10 to 16 digits: those above the last eight, then those.
    const unsigned long long __high = __v / 100000000u;
    __p = __zarn_cxx::__put_decimal32(__p, unsigned(__high));
    __zarn_cxx::__put_eight(__p + 8, unsigned(__v - __high * 100000000u));
    return __p + 8;
  }
  const unsigned long long __top = __v / 10000000000000000u;  // below 1845
  const unsigned long long __rest = __v - __top * 10000000000000000u;
  const unsigned long long __high = __rest / 100000000u;
  __p = __zarn_cxx::__put_upto_four(__p, unsigned(__top));
  __zarn_cxx::__put_eight(__p + 8, unsigned(__high));
  __zarn_cxx::__put_eight(__p + 16, unsigned(__rest - __high * 100000000u));
  return __p + 16;
}
// Any unsigned type of up to 64 bits.
template <class _CharT, class _Up>
inline _CharT* __put_decimal(_CharT* __p, _Up __v) noexcept {
  static_assert(sizeof(_Up) <= sizeof(unsigned long long), "up to 64 bits");
  // Values that fit 32 bits, as most do, skip the wider function's frame.
  return sizeof(_Up) <= sizeof(unsigned) || (static_cast<unsigned long long>(__v) >> 32) == 0
             ? __zarn_cxx::__put_decimal32(__p, unsigned(__v))
             : __zarn_cxx::__put_decimal64(__p, __v);
}

}  // namespace __zarn_cxx

#endif
