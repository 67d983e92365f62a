// Decimal text of unsigned integers, shared by to_chars and to_string:
// the digit count from the bit length and a table of powers of ten, the
// digits two at a time from a table of the hundred pairs, in blocks of
// eight in 32-bit arithmetic.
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

// The digits of __v written backwards, ending just before __end. The value
// is cut into blocks of eight digits and those into halves of four, so the
// divisions of one block do not wait for each other's results.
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
// Exactly eight digits of __v < 10^8, leading zeros included.
template <class _CharT>
inline void __put_eight(_CharT* __end, unsigned __v) noexcept {
  __zarn_cxx::__put_four(__end - 4, __v / 10000u);
  __zarn_cxx::__put_four(__end, __v % 10000u);
}
// One or two digits of __v < 100 without a branch on which.
template <class _CharT>
inline void __put_lead(_CharT* __end, unsigned __v) noexcept {
  const char* const __d = __decimal_tables<>::_S_pairs + 2 * __v;
  const unsigned __two = unsigned(__v >= 10u);
  __end[-1 - int(__two)] = _CharT(__d[1u - __two]);
  __end[-1] = _CharT(__d[1]);
}
// Up to eight digits of __v < 10^8.
template <class _CharT>
inline void __put_short(_CharT* __end, unsigned __v) noexcept {
  if (__v >= 10000u) {
    __zarn_cxx::__put_four(__end, __v % 10000u);
    __end -= 4;
    __v /= 10000u;
  }
  if (__v >= 100u) {
    __zarn_cxx::__put_pair(__end - 2, __v % 100u);
    __end -= 2;
    __v /= 100u;
  }
  __zarn_cxx::__put_lead(__end, __v);
}
template <class _CharT, class _Up>
inline void __put_decimal(_CharT* __end, _Up __v) noexcept {
  static_assert(sizeof(_Up) <= sizeof(unsigned long long), "up to 64 bits");
  if (sizeof(_Up) > sizeof(unsigned) && __v >= 10000000000000000u) {
    // 17 to 20 digits: two blocks of eight below at most four.
    const unsigned long long __low = (unsigned long long)__v % 10000000000000000u;
    __zarn_cxx::__put_eight(__end, unsigned(__low % 100000000u));
    __zarn_cxx::__put_eight(__end - 8, unsigned(__low / 100000000u));
    __zarn_cxx::__put_short(__end - 16, unsigned((unsigned long long)__v / 10000000000000000u));
    return;
  }
  if (__v >= 100000000u) {
    __zarn_cxx::__put_eight(__end, unsigned(__v % 100000000u));
    __end -= 8;
    __v /= 100000000u;
    // A 32-bit value has at most ten digits.
    if (sizeof(_Up) <= sizeof(unsigned)) return __zarn_cxx::__put_lead(__end, unsigned(__v));
  }
  __zarn_cxx::__put_short(__end, unsigned(__v));
}

}  // namespace __zarn_cxx

#endif
