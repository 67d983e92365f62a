// What the floating-point to_chars and from_chars share: the "C" locale
// the C library formats and parses in, the power-of-ten table, and the
// formats of the types.
#ifndef TESSEL_SRC_SUPPORT_CHARCONV_FLOAT_TEXT_H
#define TESSEL_SRC_SUPPORT_CHARCONV_FLOAT_TEXT_H

#include <float.h>
#include <locale.h>
#include <stdint.h>

namespace __zarn_cxx {
namespace charconv {

// The C library's "C" locale, made once and never freed. Text must not
// depend on the program's locale (a ',' decimal point, say).
locale_t c_locale() noexcept;

// 10^k scaled into [2^127, 2^128) (by 2^-(floor(log2 10^k) - 127)) and
// rounded up, for k in [kPow10Min, kPow10Max]; tools/gen_pow10.py makes it.
struct Pow10Entry {
  uint64_t hi, lo;
};
constexpr int kPow10Min = -292, kPow10Max = 326;
extern const Pow10Entry kPow10[kPow10Max - kPow10Min + 1];

// floor(e log2 10), floor(e log10 2) and floor(e log10 2 - log10 4/3), for
// |e| up to 1233, 2620 and 2620.
inline int floor_log2_pow10(int e) { return (e * 1741647) >> 19; }
inline int floor_log10_pow2(int e) { return (e * 1262611) >> 22; }
inline int floor_log10_three_quarters_pow2(int e) { return (e * 1262611 - 524031) >> 22; }

// The formats this code knows: IEEE binary32/binary64, and for long double
// the x87 80-bit extended format or IEEE binary128 (or binary64).
static_assert(FLT_MANT_DIG == 24 && FLT_MAX_EXP == 128, "float is IEEE binary32");
static_assert(DBL_MANT_DIG == 53 && DBL_MAX_EXP == 1024, "double is IEEE binary64");
static_assert(LDBL_MANT_DIG == 53 || (LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384) ||
                  (LDBL_MANT_DIG == 113 && LDBL_MAX_EXP == 16384),
              "long double is binary64, x87 extended or binary128");

}  // namespace charconv
}  // namespace __zarn_cxx

#endif
