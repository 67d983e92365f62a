// What the floating-point to_chars and from_chars share: the "C" locale
// the C library formats and parses in, and the bit layout of each type.
#ifndef TESSEL_SRC_SUPPORT_CHARCONV_FLOAT_TEXT_H
#define TESSEL_SRC_SUPPORT_CHARCONV_FLOAT_TEXT_H

#include <float.h>
#include <locale.h>

namespace __zarn_cxx {
namespace charconv {

// The C library's "C" locale, made once and never freed. Text must not
// depend on the program's locale (a ',' decimal point, say).
locale_t c_locale() noexcept;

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
