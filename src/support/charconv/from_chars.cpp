// Floating-point from_chars. The grammar is checked here, never by the C
// library, which would accept what from_chars must not (space, '+', "0x")
// and read past the end of the range. Short decimal texts are converted
// exactly in floating point; the rest goes to the C library's correctly
// rounded strtod family, in the "C" locale, on a bounded copy: the digits
// past those that can decide the rounding are cut to one sticky digit.
#include <charconv>
#include <float.h>
#include <locale.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "support/charconv/float_text.h"

namespace __zarn_cxx {
namespace charconv {
namespace {

using std::chars_format;
using std::errc;
using std::from_chars_result;

template <class T>
struct Limits;
template <>
struct Limits<float> {
  static constexpr int kMantDig = FLT_MANT_DIG, kMinExp = FLT_MIN_EXP, kMaxExp = FLT_MAX_EXP,
                       kMax10Exp = FLT_MAX_10_EXP;
  static float parse(const char* s) { return strtof_l(s, nullptr, c_locale()); }
};
template <>
struct Limits<double> {
  static constexpr int kMantDig = DBL_MANT_DIG, kMinExp = DBL_MIN_EXP, kMaxExp = DBL_MAX_EXP,
                       kMax10Exp = DBL_MAX_10_EXP;
  static double parse(const char* s) { return strtod_l(s, nullptr, c_locale()); }
};
template <>
struct Limits<long double> {
  static constexpr int kMantDig = LDBL_MANT_DIG, kMinExp = LDBL_MIN_EXP, kMaxExp = LDBL_MAX_EXP,
                       kMax10Exp = LDBL_MAX_10_EXP;
  static long double parse(const char* s) { return strtold_l(s, nullptr, c_locale()); }
};

// Every point halfway between two neighbouring values of T is
// odd * 2^-j with odd < 2^(kMantDig + 1) and j <= kMantDig - kMinExp + 1,
// so it has at most (kMantDig + 1) log10(2) + j log10(5) + 1 significant
// digits; digits past that many only matter as nonzero or not.
template <class T>
struct Cut {
  static constexpr int kFracBits = Limits<T>::kMantDig - Limits<T>::kMinExp + 1;
  static constexpr int kDecimal =
      (Limits<T>::kMantDig + 1) * 302 / 1000 + kFracBits * 700 / 1000 + 4;
  static constexpr int kHex = Limits<T>::kMantDig / 4 + 3;
  // Below 10^kDecimalTiny (2^kBinaryTiny) a value rounds to zero; from
  // 10^kDecimalHuge (2^kBinaryHuge) up it rounds to infinity.
  static constexpr long kDecimalTiny = -(kFracBits * 30103L / 100000 + 3);
  static constexpr long kDecimalHuge = Limits<T>::kMax10Exp + 2;
  static constexpr long kBinaryTiny = Limits<T>::kMinExp - Limits<T>::kMantDig - 2;
  static constexpr long kBinaryHuge = Limits<T>::kMaxExp + 1;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Case-insensitive prefix test of [p, last) against a lowercase word.
bool starts_with(const char* p, const char* last, const char* word) {
  for (; *word; ++p, ++word)
    if (p == last || lower(*p) != *word) return false;
  return true;
}

// The digits of a mantissa, leading zeros dropped: d[0..n) (at most cap of
// them kept), whether any digit past those was nonzero, and the number of
// digit places before the point counted from the first nonzero digit (so
// the mantissa is 0.d x base^point).
struct Mantissa {
  int n;
  bool sticky;
  long point;
};

const char* scan_mantissa(const char* p, const char* last, bool hex, char* d, int cap, Mantissa& m,
                          bool& any) {
  m = Mantissa{0, false, 0};
  any = false;
  bool seen_point = false;
  for (; p != last; ++p) {
    if (*p == '.' && !seen_point) {
      seen_point = true;
      continue;
    }
    const int v = hex ? hex_value(*p) : (is_digit(*p) ? *p - '0' : -1);
    if (v < 0) break;
    any = true;
    if (m.n == 0 && v == 0) {
      if (seen_point) --m.point;
      continue;
    }
    if (!seen_point) ++m.point;
    if (m.n < cap)
      d[m.n++] = "0123456789abcdef"[v];
    else if (v != 0)
      m.sticky = true;
  }
  return p;
}

// [eEpP][+-]?digits at p, if there is one; the exponent saturates.
const char* scan_exponent(const char* p, const char* last, char mark, long& exp) {
  exp = 0;
  if (p == last || lower(*p) != mark) return nullptr;
  const char* q = p + 1;
  bool neg = false;
  if (q != last && (*q == '+' || *q == '-')) neg = *q++ == '-';
  if (q == last || !is_digit(*q)) return nullptr;
  for (; q != last && is_digit(*q); ++q)
    if (exp < 100000000) exp = exp * 10 + (*q - '0');
  if (neg) exp = -exp;
  return q;
}

// Decimal texts short enough that the mantissa and the power of ten are
// exact in T: one correctly rounded multiplication or division.
template <class T>
struct Exact;
template <>
struct Exact<float> {
  static constexpr int kDigits = 7, kPow = 10;
  static constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                      1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
};
template <>
struct Exact<double> {
  static constexpr int kDigits = 15, kPow = 22;
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
};

template <class T>
bool exact_path(uint64_t m, int n, long e10, T& out) {
  if (n > Exact<T>::kDigits || e10 < -Exact<T>::kPow || e10 > Exact<T>::kPow) return false;
  const T p = Exact<T>::kPowers[e10 < 0 ? -e10 : e10];
  out = e10 < 0 ? T(m) / p : T(m) * p;
  return true;
}
bool exact_path(uint64_t, int, long, long double&) { return false; }

// w * 10^k rounded to nearest in T through the 128-bit power of ten g,
// which overestimates 10^k by less than one unit in its last place: the
// product brackets the exact value in [P - w, P). When the bits below the
// rounding position hold more than w, every value in the bracket rounds
// alike (and none is a tie); otherwise, or outside T's normal range, the
// caller takes the slow path.
template <class T>
struct Binary;
template <>
struct Binary<float> {
  typedef uint32_t Bits;
  static constexpr int kMant = FLT_MANT_DIG, kBias = FLT_MAX_EXP - 1;
};
template <>
struct Binary<double> {
  typedef uint64_t Bits;
  static constexpr int kMant = DBL_MANT_DIG, kBias = DBL_MAX_EXP - 1;
};

template <class T>
bool scaled(uint64_t w, long k, T& out) {
  typedef unsigned __int128 u128;
  if (w == 0 || k < kPow10Min || k > kPow10Max) return false;
  const Pow10Entry& g = kPow10[k - kPow10Min];
  const int lz = __builtin_clzll(w);
  w <<= lz;
  const u128 a = u128(w) * g.lo, b = u128(w) * g.hi;
  const uint64_t lo = uint64_t(a);
  const u128 mid_sum = u128(uint64_t(b)) + (a >> 64);
  const uint64_t mid = uint64_t(mid_sum), hi = uint64_t(b >> 64) + uint64_t(mid_sum >> 64);
  const int top = int(hi >> 63);                     // the leading bit is bit 190 + top
  const int sh = 62 + top - (Binary<T>::kMant - 1);  // the mantissa's last bit, within hi
  uint64_t m = hi >> sh;
  const uint64_t round = (hi >> (sh - 1)) & 1;
  const uint64_t below = hi & ((uint64_t(1) << (sh - 1)) - 1);
  if (below == 0 && mid == 0 && lo <= w) return false;
  int e = 190 + top + floor_log2_pow10(int(k)) - 127 - lz;
  m += round;
  if (m >> Binary<T>::kMant) {
    m >>= 1;
    ++e;
  }
  if (e < 1 - Binary<T>::kBias || e > Binary<T>::kBias) return false;
  const typename Binary<T>::Bits bits =
      typename Binary<T>::Bits(uint64_t(e + Binary<T>::kBias) << (Binary<T>::kMant - 1)) |
      typename Binary<T>::Bits(m & ((uint64_t(1) << (Binary<T>::kMant - 1)) - 1));
  memcpy(&out, &bits, sizeof out);
  return true;
}
bool scaled(uint64_t, long, long double&) { return false; }

template <class T>
from_chars_result parse(const char* first, const char* last, T& value, chars_format fmt) {
  if (fmt != chars_format::general && fmt != chars_format::fixed &&
      fmt != chars_format::scientific && fmt != chars_format::hex)
    return {first, errc::invalid_argument};
  const char* p = first;
  const bool neg = p != last && *p == '-';
  if (neg) ++p;

  if (starts_with(p, last, "inf")) {
    p += starts_with(p, last, "infinity") ? 8 : 3;
    value = neg ? -T(__builtin_huge_vall()) : T(__builtin_huge_vall());
    return {p, errc()};
  }
  if (starts_with(p, last, "nan")) {
    p += 3;
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && (is_digit(*q) || (lower(*q) >= 'a' && lower(*q) <= 'z') || *q == '_'))
        ++q;
      if (q != last && *q == ')') p = q + 1;
    }
    value = neg ? -T(__builtin_nanl("")) : T(__builtin_nanl(""));
    return {p, errc()};
  }

  const bool hex = fmt == chars_format::hex;
  char text[Cut<T>::kDecimal + 48];
  // "0x0." or "0." leads the copy; the digits follow.
  const int lead = hex ? 4 : 2;
  char* const d = text + lead;
  Mantissa m;
  bool any;
  p = scan_mantissa(p, last, hex, d, Cut<T>::kDecimal, m, any);
  if (!any) return {first, errc::invalid_argument};
  if (hex && m.n > Cut<T>::kHex) {
    m.sticky = m.sticky || [&] {
      for (int i = Cut<T>::kHex; i < m.n; ++i)
        if (d[i] != '0') return true;
      return false;
    }();
    m.n = Cut<T>::kHex;
  }

  long exp = 0;
  if (fmt != chars_format::fixed) {
    const char* after = scan_exponent(p, last, hex ? 'p' : 'e', exp);
    if (after)
      p = after;
    else if (fmt == chars_format::scientific)
      return {first, errc::invalid_argument};
  }

  if (m.n == 0) {
    value = neg ? -T(0) : T(0);
    return {p, errc()};
  }
  // The value lies in [base^(x-1), base^x).
  const long x = hex ? 4 * m.point + exp : m.point + exp;
  if (x >= (hex ? Cut<T>::kBinaryHuge + 4 : Cut<T>::kDecimalHuge))
    return {p, errc::result_out_of_range};
  if (x < (hex ? Cut<T>::kBinaryTiny : Cut<T>::kDecimalTiny)) return {p, errc::result_out_of_range};

  T r;
  bool done = false;
  if (!hex && !m.sticky && m.n <= 19) {
    uint64_t w = 0;
    for (int i = 0; i < m.n; ++i) w = w * 10 + uint64_t(d[i] - '0');
    done = exact_path(w, m.n, x - m.n, r) || scaled(w, x - m.n, r);
  }
  if (!done) {
    char* t = text;
    if (hex) {
      *t++ = '0';
      *t++ = 'x';
    }
    *t++ = '0';
    *t++ = '.';
    t += m.n;
    if (m.sticky) *t++ = '1';
    *t++ = hex ? 'p' : 'e';
    long e = x;
    if (e < 0) {
      *t++ = '-';
      e = -e;
    }
    char tmp[24];
    int k = 0;
    do {
      tmp[k++] = char('0' + e % 10);
      e /= 10;
    } while (e != 0);
    while (k > 0) *t++ = tmp[--k];
    *t = 0;
    r = Limits<T>::parse(text);
  }
  if (r == 0 || __builtin_isinf(r)) return {p, errc::result_out_of_range};
  value = neg ? -r : r;
  return {p, errc()};
}

}  // namespace
}  // namespace charconv
}  // namespace __zarn_cxx

namespace std {

using __zarn_cxx::charconv::parse;

from_chars_result from_chars(const char* first, const char* last, float& value,
                             chars_format fmt) noexcept {
  return parse(first, last, value, fmt);
}
from_chars_result from_chars(const char* first, const char* last, double& value,
                             chars_format fmt) noexcept {
  return parse(first, last, value, fmt);
}
from_chars_result from_chars(const char* first, const char* last, long double& value,
                             chars_format fmt) noexcept {
  return parse(first, last, value, fmt);
}

}  // namespace std
