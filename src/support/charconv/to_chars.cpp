// Floating-point to_chars. The shortest forms of float and double come
// from Schubfach's interval test on a 128-bit power of ten (exact, no
// retries); long double's from the C library, searching for the fewest
// digits that read back. Hex digits come from the bits. The forms with a
// precision of float and double take up to 17 significant digits (and
// fixed forms below 2^63 units of their last place) from the same 128-bit
// powers of ten, rounded to nearest with ties to even on the exact value,
// and an error bound that hands anything closer to halfway than it can
// tell, but not exactly halfway, to printf. Everything else is printf's,
// in the "C" locale, with the digits past what the type can hold written
// as zeros so that no buffer grows with the caller's precision.
#include <charconv>
#include <float.h>
#include <locale.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "support/charconv/float_text.h"

namespace __zarn_cxx {
namespace charconv {

#include "support/charconv/pow10_table.inc"

locale_t c_locale() noexcept {
  // "C" is built into the C library; newlocale returns it without failing.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return c;
}

namespace {

typedef unsigned __int128 u128;
using std::chars_format;
using std::errc;
using std::to_chars_result;

// vsnprintf in the "C" locale.
__attribute__((format(printf, 3, 4))) int format_c(char* buf, size_t size, const char* fmt, ...) {
  const locale_t old = uselocale(c_locale());
  va_list ap;
  va_start(ap, fmt);
  const int n = vsnprintf(buf, size, fmt, ap);
  va_end(ap);
  uselocale(old);
  return n;
}

// ---- Shortest digits of float and double ----------------------------------

// cp * g(minus_k) / 2^192 (2^96 for float), rounded to odd: the sticky low
// bit keeps the comparisons of the interval test exact.
inline uint64_t round_to_odd(int minus_k, uint64_t cp) {
  const Pow10Entry& g = kPow10[minus_k - kPow10Min];
  const u128 x = u128(g.lo) * cp;
  const u128 y = u128(g.hi) * cp + (x >> 64);
  return uint64_t(y >> 64) | (uint64_t(y) > 1);
}
inline uint32_t round_to_odd(int minus_k, uint32_t cp) {
  const Pow10Entry& e = kPow10[minus_k - kPow10Min];
  // The 64-bit factor rounded up: floor(exact / 2^64) + 1.
  const uint64_t g = e.hi + (e.lo != 0);
  const u128 p = u128(g) * cp;
  return uint32_t(p >> 64) | (uint32_t(p >> 32) > 1);
}

struct Decimal {
  uint64_t digits;
  int exp10;
};

// The shortest decimal in the rounding interval of c * 2^q, the closest to
// it when there are several, ties to even.
template <class Word>
Decimal shortest(Word c, int q, bool lower_closer) {
  const bool even = (c & 1) == 0;
  const Word cbl = Word(4 * c - 2 + lower_closer), cb = Word(4 * c), cbr = Word(4 * c + 2);
  const int k = lower_closer ? floor_log10_three_quarters_pow2(q) : floor_log10_pow2(q);
  const int h = q + floor_log2_pow10(-k) + 1;
  const Word vbl = round_to_odd(-k, Word(cbl << h));
  const Word vb = round_to_odd(-k, Word(cb << h));
  const Word vbr = round_to_odd(-k, Word(cbr << h));
  const Word lower = Word(vbl + !even), upper = Word(vbr - !even);
  // Every candidate is worked out and the answer selected without a
  // branch: for random values each test goes either way.
  const Word s = vb / 4;
  const Word sp = s / 10;
  const bool up_in = lower <= Word(40 * sp), wp_in = Word(40 * sp + 40) <= upper;
  const bool fewer = (s >= 10) & (up_in != wp_in);
  const bool u_in = lower <= Word(4 * s), w_in = Word(4 * s + 4) <= upper;
  const Word mid = Word(4 * s + 2);
  const bool up = (vb > mid) | ((vb == mid) & ((s & 1) != 0));
  const Word one = u_in != w_in ? w_in : up;
  // A mask, not ?:, which the compiler would turn back into a branch.
  const uint64_t pick = 0 - uint64_t(fewer);
  return {(uint64_t(sp + wp_in) & pick) | (uint64_t(s + one) & ~pick), k + fewer};
}

// ---- Digits -----------------------------------------------------------------

// Eight digits of v < 10^8, leading zeros included, from p on: the writer
// the integer conversions share.
inline void write8(char* p, uint32_t v) { __zarn_cxx::__put_eight(p + 8, v); }

// The n digits of v < 10^n (leading zeros as needed), ending just before end.
inline void put_digits(char* end, uint64_t v, int n) {
  for (; n >= 8; n -= 8) {
    end -= 8;
    write8(end, uint32_t(v % 100000000));
    v /= 100000000;
  }
  uint32_t w = uint32_t(v);
  for (; n >= 2; n -= 2) {
    end -= 2;
    __zarn_cxx::__put_pair(end, w % 100);
    w /= 100;
  }
  if (n) *--end = char('0' + w);
}

// Divides the trailing zeros out of v != 0 and counts them.
inline int strip_zeros(uint64_t& v) {
  if (v % 10 != 0) return 0;
  int z = 0;
  if (v % 10000000000000000u == 0) v /= 10000000000000000u, z += 16;
  if (v % 100000000 == 0) v /= 100000000, z += 8;
  if (v % 10000 == 0) v /= 10000, z += 4;
  if (v % 100 == 0) v /= 100, z += 2;
  if (v % 10 == 0) v /= 10, z += 1;
  return z;
}

// The digits of d0.d1d2... x 10^x, n of them, as an integer (float and
// double: of len digits, the last len - n of them zeros) or as characters
// (long double, up to 36 digits); text gives them as characters, made in
// the 24 of tmp where needed.
struct IntDigits {
  uint64_t v;
  int n;
  int x;
  int len;
  __attribute__((always_inline)) const char* text(char* tmp) const {
    // Whole blocks: no branch on the exact digit count past eight.
    if (len <= 8) {
      write8(tmp + 16, uint32_t(v));
    } else {
      const uint64_t high = v / 100000000;
      const uint32_t top = uint32_t(high / 100000000);  // below 1845
      __zarn_cxx::__put_four(tmp + 8, top);
      write8(tmp + 8, uint32_t(high % 100000000));
      write8(tmp + 16, uint32_t(v % 100000000));
    }
    return tmp + 24 - len;
  }
};
struct CharDigits {
  char d[48];
  int n;
  int x;
  const char* text(char*) const { return d; }
};

// The decimal, of len digits, without its trailing zeros. One zero (a
// tenth of values) is left in v and only counted, without a branch; more
// (a hundredth) are divided out.
inline IntDigits significant(Decimal dec, unsigned len) {
  uint64_t v = dec.digits;
  const int x = dec.exp10 + int(len) - 1;
  if (v % 100 == 0) {
    const int n = int(len) - strip_zeros(v);
    return IntDigits{v, n, x, n};
  }
  return IntDigits{v, int(len) - int(v % 10 == 0), x, int(len)};
}

IntDigits shortest_digits(double v) {
  uint64_t bits;
  memcpy(&bits, &v, sizeof bits);
  const uint64_t f = bits & ((uint64_t(1) << 52) - 1);
  const int e = int(bits >> 52) & 0x7ff;
  if (e == 0 && f == 0) return IntDigits{0, 1, 0, 1};
  // One call for subnormals too: their c and q selected.
  const Decimal dec =
      shortest<uint64_t>(f | (uint64_t(e != 0) << 52), (e != 0 ? e : 1) - 1075, f == 0 && e > 1);
  if (e == 0) return significant(dec, __zarn_cxx::__decimal_length(dec.digits));
  // A normal double's significand c in [2^52, 2^53) gives 10 c > s >= c
  // 2^q / 10^k >= c (k rounds q log10 2 down): the digits, s or s / 10
  // and one more, lie in [10^14, 10^17). Two comparisons count them,
  // sooner than the general count.
  const uint64_t d = dec.digits;
  return significant(dec,
                     15u + unsigned(d >= 1000000000000000u) + unsigned(d >= 10000000000000000u));
}

IntDigits shortest_digits(float v) {
  uint32_t bits;
  memcpy(&bits, &v, sizeof bits);
  const uint32_t f = bits & ((uint32_t(1) << 23) - 1);
  const int e = int(bits >> 23) & 0xff;
  if (e == 0 && f == 0) return IntDigits{0, 1, 0, 1};
  const Decimal dec =
      shortest<uint32_t>(f | (uint32_t(e != 0) << 23), (e != 0 ? e : 1) - 150, f == 0 && e > 1);
  return significant(dec, __zarn_cxx::__decimal_length(dec.digits));
}

// Digits of a "%.*Le" text: d[.ddd]e[+-]x.
CharDigits parse_e_text(const char* s) {
  CharDigits r;
  r.n = 0;
  for (; *s != 'e'; ++s)
    if (*s != '.') r.d[r.n++] = *s;
  r.x = atoi(s + 1);
  while (r.n > 1 && r.d[r.n - 1] == '0') --r.n;
  return r;
}

// long double: the fewest digits whose correctly rounded text reads back.
// More digits are never further away, so the count can be bisected.
CharDigits shortest_digits(long double v) {
  if (v == 0) return CharDigits{{'0'}, 1, 0};
  char buf[64];
  int lo = 1, hi = LDBL_DECIMAL_DIG;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    format_c(buf, sizeof buf, "%.*Le", mid - 1, v);
    if (strtold_l(buf, nullptr, c_locale()) == v)
      hi = mid;
    else
      lo = mid + 1;
  }
  format_c(buf, sizeof buf, "%.*Le", lo - 1, v);
  return parse_e_text(buf);
}

// ---- Digits at a precision (float and double) -----------------------------

// v = m * 2^q with the top bit of m set.
struct Binary {
  uint64_t m;
  int q;
};

Binary normalized(double v) {  // v > 0, finite
  uint64_t bits;
  memcpy(&bits, &v, sizeof bits);
  const uint64_t f = bits & ((uint64_t(1) << 52) - 1);
  const int e = int(bits >> 52) & 0x7ff;
  const uint64_t m = e ? f | (uint64_t(1) << 52) : f;
  const int z = __builtin_clzll(m);
  return Binary{m << z, (e ? e - 1075 : -1074) - z};
}

// v * 10^k rounded to the nearest integer, ties to even, into r. False
// when the table has no 10^k, the integer might not fit in 63 bits, or
// v * 10^k lies too close to halfway to tell (and is not exactly there).
bool round_scaled(Binary b, int k, uint64_t& r) {
  if (k < kPow10Min || k > kPow10Max) return false;
  // m * g / 2^(64 + s) is v * 10^k; the 128-bit factor g exceeds its
  // exact value by at most one unit and h drops the low 64 bits of the
  // product, so h / 2^s is within 2^-s <= 2^-65 of v * 10^k.
  const int s = 63 - b.q - floor_log2_pow10(k);
  if (s < 65) return false;
  if (s >= 192) {  // below 2^-64
    r = 0;
    return true;
  }
  const Pow10Entry& g = kPow10[k - kPow10Min];
  const u128 lo = u128(g.lo) * b.m;
  const u128 h = u128(g.hi) * b.m + (lo >> 64);
  const uint64_t i = s >= 128 ? 0 : uint64_t(h >> s);
  const uint64_t f = uint64_t(h >> (s - 64));  // the first 64 bits after the point
  // With f's own truncation, v * 10^k lies in (i + (f - 1) / 2^64, i + (f + 2) / 2^64).
  const uint64_t half = uint64_t(1) << 63;
  if (f > half + 2 || f < half - 2) {
    r = i + (f > half);
    return true;
  }
  // Exactly halfway when 2 v 10^k = odd(m) 5^k 2^(q + 1 + k + tz(m)) is an
  // odd integer.
  const int tz = __builtin_ctzll(b.m);
  if (b.q + 1 + k + tz != 0) return false;
  if (k < 0) {
    const uint64_t odd = b.m >> tz;
    uint64_t five = 1;
    for (int j = 0; j < -k; ++j) {
      if (five > odd / 5) return false;
      five *= 5;
    }
    if (odd % five != 0) return false;
  }
  r = i + (i & 1);
  return true;
}

// The first p (1 to 17) significant digits of v > 0, rounded to nearest,
// ties to even, and the decimal exponent of the first.
bool round_significant(Binary b, int p, IntDigits& d) {
  const unsigned long long* pow10 = __zarn_cxx::__decimal_tables<>::_S_pow10;
  // 2^(q + 63) <= v < 10^(x + 1.31): x is the exponent or one less. A
  // first rounding that reaches 10^p (a digit too many, or a carry into
  // one) is redone a power lower, which stays below 10^p.
  int x = floor_log10_pow2(b.q + 63);
  uint64_t r;
  if (!round_scaled(b, p - 1 - x, r)) return false;
  if (r >= pow10[p] && !round_scaled(b, p - 1 - ++x, r)) return false;
  d = IntDigits{r, p, x, p};
  return true;
}

// ---- Text -------------------------------------------------------------------

inline size_t exp_len(int x) {
  const unsigned u = unsigned(x < 0 ? -x : x);
  return 4 + (u >= 100) + (u >= 1000) + (u >= 10000);
}

char* write_exp(char* p, char mark, int x, bool two_digits) {
  *p++ = mark;
  *p++ = x < 0 ? '-' : '+';
  unsigned u = unsigned(x < 0 ? -x : x);
  if (two_digits && u < 1000) {
    // The hundreds digit is kept only when not zero; the last two always.
    const unsigned h = u / 100;
    *p = char('0' + h);
    p += h != 0;
    memcpy(p, __zarn_cxx::__decimal_tables<>::_S_pairs + 2 * (u - 100 * h), 2);
    return p + 2;
  }
  char tmp[12];
  int n = 0;
  do {
    tmp[n++] = char('0' + u % 10);
    u /= 10;
  } while (u != 0);
  while (n > 0) *p++ = tmp[--n];
  return p;
}

to_chars_result too_large(char* last) { return {last, errc::value_too_large}; }

to_chars_result write_special(char* first, char* last, bool nan) {
  if (last - first < 3) return too_large(last);
  memcpy(first, nan ? "nan" : "inf", 3);
  return {first + 3, errc()};
}

// The digits with a point after the first lead (0 < lead < n): written one
// place on, then the lead moved back over the point's place.
// n bytes as two overlapping moves of a fixed size: only the size class
// branches.
inline void copy_short(char* dst, const char* src, size_t n) {
  if (n >= 16) {
    if (n > 32) {
      memcpy(dst, src, n);
      return;
    }
    memcpy(dst, src, 16);
    memcpy(dst + n - 16, src + n - 16, 16);
  } else if (n >= 8) {
    memcpy(dst, src, 8);
    memcpy(dst + n - 8, src + n - 8, 8);
  } else if (n >= 4) {
    memcpy(dst, src, 4);
    memcpy(dst + n - 4, src + n - 4, 4);
  } else if (n >= 2) {
    memcpy(dst, src, 2);
    memcpy(dst + n - 2, src + n - 2, 2);
  } else if (n) {
    *dst = *src;
  }
}

// The digits with a point after the first lead (0 < lead < n).
char* write_point(char* p, const char* d, int n, int lead) {
  copy_short(p, d, size_t(lead));
  p[lead] = '.';
  copy_short(p + lead + 1, d + lead, size_t(n - lead));
  return p + n + 1;
}

template <class D>
size_t scientific_len(const D& g) {
  return size_t(g.n) + (g.n > 1) + exp_len(g.x);
}
// A float's or double's exponent has two digits or three.
inline size_t scientific_len(const IntDigits& g) {
  return size_t(g.n) + (g.n > 1) + 4 + (unsigned(g.x + 99) > 198u);
}

template <class D>
char* write_scientific(char* p, const D& g) {
  char tmp[24];
  const char* d = g.text(tmp);
  *p++ = d[0];
  if (g.n > 1) {
    *p++ = '.';
    copy_short(p, d + 1, size_t(g.n - 1));
    p += g.n - 1;
  }
  return write_exp(p, 'e', g.x, true);
}

// Straight into the text, one place on, then the first digit written over
// the point's place: no copy through a buffer. Zeros past the n-th digit
// (at most one) are written over by the exponent.
char* write_scientific(char* p, const IntDigits& g) {
  char* const end = p + 1 + g.len;
  if (g.len >= 15) {
    // 15 to 17 digits (no more come here): the last sixteen (a leading zero
    // for 15) in four groups, all split from v at once rather than each
    // from the one before, and the first digit, without a branch on len.
    const uint64_t v = g.v;
    const uint64_t q4 = v / 10000, q8 = v / 100000000, q12 = v / 1000000000000u;
    const uint64_t q16 = v / 10000000000000000u;
    const unsigned top = unsigned(q12 - q16 * 10000);
    __zarn_cxx::__put_four(end, unsigned(v - q4 * 10000));
    __zarn_cxx::__put_four(end - 4, unsigned(q4 - q8 * 10000));
    __zarn_cxx::__put_four(end - 8, unsigned(q8 - q12 * 10000));
    __zarn_cxx::__put_four(end - 12, top);
    const char* const pair = __zarn_cxx::__decimal_tables<>::_S_pairs + 2 * (top / 100);
    p[0] = g.len == 17 ? char('0' + q16) : pair[g.len == 15];
  } else {
    put_digits(end, g.v, g.len);
    p[0] = p[1];
  }
  p[1] = '.';
  return write_exp(p + g.n + (g.n > 1), 'e', g.x, true);
}

template <class D>
size_t fixed_len(const D& g) {
  if (g.x >= g.n - 1) return size_t(g.x) + 1;
  if (g.x >= 0) return size_t(g.n) + 1;
  return size_t(1 - g.x) + size_t(g.n);
}

// An integer's digits are followed by its zeros.
template <class D>
char* write_fixed(char* p, const D& g) {
  char tmp[24];
  const char* d = g.text(tmp);
  if (g.x >= g.n - 1) {
    copy_short(p, d, size_t(g.n));
    if (g.x >= g.n) memset(p + g.n, '0', size_t(g.x - g.n + 1));
    return p + g.x + 1;
  }
  if (g.x >= 0) return write_point(p, d, g.n, g.x + 1);
  *p++ = '0';
  *p++ = '.';
  memset(p, '0', size_t(-g.x - 1));
  p += -g.x - 1;
  copy_short(p, d, size_t(g.n));
  return p + g.n;
}

// Inlined: the digits stay in registers, not passed through memory.
template <class D>
__attribute__((always_inline)) inline to_chars_result scientific_text(char* first, char* last,
                                                                      const D& g) {
  if (size_t(last - first) < scientific_len(g)) return too_large(last);
  return {write_scientific(first, g), errc()};
}

template <class D>
to_chars_result fixed_text(char* first, char* last, const D& g) {
  if (size_t(last - first) < fixed_len(g)) return too_large(last);
  return {write_fixed(first, g), errc()};
}

// Whether the fixed form is no longer than the scientific one.
template <class D>
bool fixed_shorter(const D& g) {
  return fixed_len(g) <= scientific_len(g);
}
// With at most 17 digits and an exponent below 1000, it never is outside
// -4 <= x <= 21 (x + 1 > n + 5 digits above, 1 - x + n > n + 5 below):
// one comparison settles most values.
inline bool fixed_shorter(const IntDigits& g) {
  return unsigned(g.x + 4) <= 25u && fixed_len(g) <= scientific_len(g);
}

// The integer nearest to v (v itself, past the type's integer precision):
// of the texts with this many characters the one closest to the value.
int exact_integer(char* buf, size_t size, double v) { return format_c(buf, size, "%.0f", v); }
int exact_integer(char* buf, size_t size, long double v) { return format_c(buf, size, "%.0Lf", v); }

template <class T>
struct Traits;
template <>
struct Traits<float> {
  typedef double Printed;  // printf takes float as double
  static constexpr int kMantDig = FLT_MANT_DIG, kMinExp = FLT_MIN_EXP, kMax10Exp = FLT_MAX_10_EXP;
};
template <>
struct Traits<double> {
  typedef double Printed;
  static constexpr int kMantDig = DBL_MANT_DIG, kMinExp = DBL_MIN_EXP, kMax10Exp = DBL_MAX_10_EXP;
};
template <>
struct Traits<long double> {
  typedef long double Printed;
  static constexpr int kMantDig = LDBL_MANT_DIG, kMinExp = LDBL_MIN_EXP,
                       kMax10Exp = LDBL_MAX_10_EXP;
};

template <class T>
__attribute__((noinline)) to_chars_result write_fixed_integer(char* first, char* last, T v) {
  char buf[Traits<T>::kMax10Exp + 3];
  const int n = exact_integer(buf, sizeof buf, typename Traits<T>::Printed(v));
  if (last - first < n) return too_large(last);
  memcpy(first, buf, size_t(n));
  return {first + n, errc()};
}

// A double in [2^64, 2^128): its integer in three groups of up to 19 digits.
to_chars_result write_integer128(char* first, char* last, double v) {
  const Binary b = normalized(v);
  const u128 u = u128(b.m) << (b.q);
  const uint64_t e19 = 10000000000000000000u;
  const uint64_t low = uint64_t(u % e19), mid = uint64_t(u / e19 % e19);
  const unsigned top = unsigned(u / e19 / e19);
  const unsigned n = 19 + (top ? 20 : __zarn_cxx::__decimal_length(mid));
  if (size_t(last - first) < n) return too_large(last);
  put_digits(first + n, low, 19);
  put_digits(first + n - 19, mid, int(n) - 19 - (top != 0));
  if (top) *first = char('0' + top);
  return {first + n, errc()};
}

// v is an integer: past 2^53 (2^24, 2^64 or 2^113) every value is, and
// below, a value whose shortest text is an integer is that integer (which
// the type holds exactly, so it reads back only to itself). Below 2^64
// (2^128 for float and double) the integer is written here; the C
// library's exact digits are for what lies beyond.
template <class T>
to_chars_result write_integer(char* first, char* last, T v) {
  if (!(v < T(18446744073709551616.0))) {
    if (Traits<T>::kMantDig <= DBL_MANT_DIG && double(v) < 0x1p128)
      return write_integer128(first, last, double(v));
    return write_fixed_integer(first, last, v);
  }
  const uint64_t u = uint64_t(v);
  const unsigned n = __zarn_cxx::__decimal_length(u);
  if (size_t(last - first) < n) return too_large(last);
  put_digits(first + n, u, int(n));
  return {first + n, errc()};
}

enum class Style { plain, fixed, scientific };

// v is finite and not negative.
template <class T>
to_chars_result write_shortest(char* first, char* last, T v, Style style) {
  const auto g = shortest_digits(v);
  const bool fixed = style == Style::fixed || (style == Style::plain && fixed_shorter(g));
  if (!fixed) return scientific_text(first, last, g);
  if (g.x > g.n - 1) return write_integer(first, last, v);
  return fixed_text(first, last, g);
}

// ---- Hex --------------------------------------------------------------------

// lead.frac x 2^exp, frac holding digits hex digits.
struct Hex {
  unsigned lead;
  u128 frac;
  int digits;
  int exp;
};

Hex hex_parts(double v) {
  uint64_t bits;
  memcpy(&bits, &v, sizeof bits);
  const int e = int(bits >> 52) & 0x7ff;
  return Hex{e != 0, bits & ((uint64_t(1) << 52) - 1), 13, (e ? e : 1) - 1023};
}

Hex hex_parts(float v) {
  uint32_t bits;
  memcpy(&bits, &v, sizeof bits);
  const int e = int(bits >> 23) & 0xff;
  return Hex{e != 0, u128(bits & ((uint32_t(1) << 23) - 1)) << 1, 6, (e ? e : 1) - 127};
}

Hex hex_parts(long double v) {
#if LDBL_MANT_DIG == 64
  // x87: an explicit integer bit over 63 fraction bits.
  uint64_t m;
  uint16_t se;
  memcpy(&m, &v, sizeof m);
  memcpy(&se, reinterpret_cast<const char*>(&v) + sizeof m, sizeof se);
  const int e = se & 0x7fff;
  return Hex{unsigned(m >> 63), u128(m & ~(uint64_t(1) << 63)) << 1, 16, (e ? e : 1) - 16383};
#elif LDBL_MANT_DIG == 113
  u128 bits;
  memcpy(&bits, &v, sizeof bits);
  const int e = int(bits >> 112) & 0x7fff;
  return Hex{e != 0, bits & ((u128(1) << 112) - 1), 28, (e ? e : 1) - 16383};
#else
  return hex_parts(double(v));
#endif
}

// precision < 0: the shortest exact digits.
to_chars_result write_hex(char* first, char* last, Hex h, int precision) {
  if (h.lead == 0 && h.frac == 0) h.exp = 0;
  if (precision < 0) {
    while (h.digits > 0 && (h.frac & 0xf) == 0) {
      h.frac >>= 4;
      --h.digits;
    }
  } else if (precision < h.digits) {
    // Round to nearest, ties to even; a carry can reach the leading digit.
    const int drop = (h.digits - precision) * 4;
    const u128 rem = h.frac & ((u128(1) << drop) - 1), half = u128(1) << (drop - 1);
    h.frac >>= drop;
    h.digits = precision;
    const bool odd = h.digits > 0 ? (h.frac & 1) != 0 : (h.lead & 1) != 0;
    if (rem > half || (rem == half && odd)) {
      if (h.digits > 0 && ++h.frac == (u128(1) << (4 * h.digits))) {
        h.frac = 0;
        ++h.lead;
      } else if (h.digits == 0) {
        ++h.lead;
      }
    }
  }
  const size_t zeros = precision > h.digits ? size_t(precision - h.digits) : 0;
  const size_t frac_len = size_t(h.digits) + zeros;
  unsigned ue = unsigned(h.exp < 0 ? -h.exp : h.exp);
  size_t exp_digits = 1;
  while (ue >= 10) {
    ue /= 10;
    ++exp_digits;
  }
  const size_t len = 1 + (frac_len ? frac_len + 1 : 0) + 2 + exp_digits;
  if (size_t(last - first) < len) return too_large(last);
  char* p = first;
  *p++ = char('0' + h.lead);
  if (frac_len) {
    *p++ = '.';
    for (int i = h.digits - 1; i >= 0; --i)
      *p++ = "0123456789abcdef"[unsigned(h.frac >> (4 * i)) & 0xf];
    memset(p, '0', zeros);
    p += zeros;
  }
  p = write_exp(p, 'p', h.exp, false);
  return {p, errc()};
}

// ---- Precision forms ------------------------------------------------------

int format_value(char* buf, size_t size, char conv, int precision, double v) {
  const char fmt[] = {'%', '.', '*', conv, 0};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  return format_c(buf, size, fmt, precision, v);
}
int format_value(char* buf, size_t size, char conv, int precision, long double v) {
  const char fmt[] = {'%', '.', '*', 'L', conv, 0};
  return format_c(buf, size, fmt, precision, v);
#pragma GCC diagnostic pop
}

// Copies the C library's text, with zeros digits more: at the end of a
// fixed form, before the exponent of a scientific one.
to_chars_result emit(char* first, char* last, const char* text, size_t n, size_t zeros, char conv) {
  if (size_t(last - first) < n || size_t(last - first) - n < zeros) return too_large(last);
  size_t head = n;
  if (conv == 'e' && zeros)
    while (text[head - 1] != 'e') --head;
  if (conv == 'e' && zeros) --head;
  memcpy(first, text, head);
  memset(first + head, '0', zeros);
  memcpy(first + head + zeros, text + head, n - head);
  return {first + n + zeros, errc()};
}

// Every digit of the exact value lies within kMaxFrac places after the
// point and, for a scientific form, within kMaxFrac + kMax10Exp places after
// the first digit: precision past that only adds zeros.
template <class T>
struct Bounds {
  static constexpr int kMaxFrac = Traits<T>::kMantDig - Traits<T>::kMinExp;
  static constexpr int kMaxSig = kMaxFrac + Traits<T>::kMax10Exp;
  static constexpr size_t kBuffer = size_t(kMaxSig) + 16;
};

template <class T>
__attribute__((noinline)) to_chars_result emit_large(char* first, char* last, T v, char conv,
                                                     int precision, size_t zeros) {
  char buf[Bounds<T>::kBuffer];
  const int n = format_value(buf, sizeof buf, conv, precision, typename Traits<T>::Printed(v));
  return emit(first, last, buf, size_t(n), zeros, conv);
}

// The precision forms of a float or double that 64-bit arithmetic settles
// (up to 17 significant digits, fixed forms below 2^63 units of the last
// place, integers); false leaves the rest to the C library.
bool precise(char* first, char* last, double v, chars_format fmt, int precision,
             to_chars_result& r) {
  if (fmt == chars_format::fixed) {
    if (v >= 9007199254740992.0) {  // 2^53: an integer, then zeros
      r = write_integer(first, last, v);
      if (r.ec == errc() && precision > 0) {
        if (size_t(last - r.ptr) <= size_t(precision)) {
          r = too_large(last);
        } else {
          *r.ptr++ = '.';
          memset(r.ptr, '0', size_t(precision));
          r.ptr += precision;
        }
      }
      return true;
    }
    uint64_t n = 0;
    if (precision > kPow10Max || (v != 0 && !round_scaled(normalized(v), precision, n)))
      return false;
    const int len = int(__zarn_cxx::__decimal_length(n));
    r = fixed_text(first, last, IntDigits{n, len, len - 1 - precision, len});
    return true;
  }
  const bool sci = fmt == chars_format::scientific;
  if (precision > (sci ? 16 : 17)) return false;
  const int p = sci ? precision + 1 : precision == 0 ? 1 : precision;
  IntDigits g{0, p, 0, p};
  if (v != 0 && !round_significant(normalized(v), p, g)) return false;
  if (sci) {
    r = scientific_text(first, last, g);
    return true;
  }
  // %g: the fixed form when -4 <= x < p, without trailing zeros.
  g.n = g.len = g.v ? p - strip_zeros(g.v) : 1;
  r = g.x >= -4 && g.x < p ? fixed_text(first, last, g) : scientific_text(first, last, g);
  return true;
}

template <class T>
to_chars_result with_precision(char* first, char* last, T v, chars_format fmt, int precision) {
  if (precision < 0) precision = 6;
  if (fmt == chars_format::hex) return write_hex(first, last, hex_parts(v), precision);
  to_chars_result r;
  if (Traits<T>::kMantDig <= DBL_MANT_DIG && precise(first, last, double(v), fmt, precision, r))
    return r;
  const char conv = fmt == chars_format::fixed ? 'f' : fmt == chars_format::scientific ? 'e' : 'g';
  const int bound = conv == 'f' ? Bounds<T>::kMaxFrac : Bounds<T>::kMaxSig;
  size_t zeros = 0;
  if (precision > bound) {
    // %g drops trailing zeros, and its choice of form only compares the
    // precision with the exponent, which the bound exceeds.
    if (conv != 'g') zeros = size_t(precision - bound);
    precision = bound;
  }
  char buf[128];
  const int n = format_value(buf, sizeof buf, conv, precision, typename Traits<T>::Printed(v));
  if (size_t(n) < sizeof buf) return emit(first, last, buf, size_t(n), zeros, conv);
  return emit_large(first, last, v, conv, precision, zeros);
}

inline float magnitude(float v) { return __builtin_fabsf(v); }
inline double magnitude(double v) { return __builtin_fabs(v); }
inline long double magnitude(long double v) { return __builtin_fabsl(v); }

bool valid(chars_format fmt) {
  return fmt == chars_format::fixed || fmt == chars_format::scientific ||
         fmt == chars_format::general || fmt == chars_format::hex;
}

// Sign and the values without digits, then the form asked for.
template <class T>
to_chars_result convert(char* first, char* last, T v, const chars_format* fmt,
                        const int* precision) {
  if (fmt && !valid(*fmt)) return {first, errc::invalid_argument};
  // Every text has a character; the sign goes in without a branch (a
  // random sign would mispredict).
  if (first == last) return too_large(last);
  const bool neg = __builtin_signbit(v);
  *first = '-';
  first += neg;
  v = magnitude(v);
  if (__builtin_isnan(v) || __builtin_isinf(v))
    return write_special(first, last, __builtin_isnan(v));
  if (precision) return with_precision(first, last, v, *fmt, *precision);
  if (!fmt || *fmt == chars_format::general) return write_shortest(first, last, v, Style::plain);
  if (*fmt == chars_format::hex) return write_hex(first, last, hex_parts(v), -1);
  return write_shortest(first, last, v,
                        *fmt == chars_format::fixed ? Style::fixed : Style::scientific);
}

}  // namespace
}  // namespace charconv
}  // namespace __zarn_cxx

namespace std {

using __zarn_cxx::charconv::convert;

to_chars_result to_chars(char* first, char* last, float value) noexcept {
  return convert(first, last, value, nullptr, nullptr);
}
to_chars_result to_chars(char* first, char* last, double value) noexcept {
  return convert(first, last, value, nullptr, nullptr);
}
to_chars_result to_chars(char* first, char* last, long double value) noexcept {
  return convert(first, last, value, nullptr, nullptr);
}
to_chars_result to_chars(char* first, char* last, float value, chars_format fmt) noexcept {
  return convert(first, last, value, &fmt, nullptr);
}
to_chars_result to_chars(char* first, char* last, double value, chars_format fmt) noexcept {
  return convert(first, last, value, &fmt, nullptr);
}
to_chars_result to_chars(char* first, char* last, long double value, chars_format fmt) noexcept {
  return convert(first, last, value, &fmt, nullptr);
}
to_chars_result to_chars(char* first, char* last, float value, chars_format fmt,
                         int precision) noexcept {
  return convert(first, last, value, &fmt, &precision);
}
to_chars_result to_chars(char* first, char* last, double value, chars_format fmt,
                         int precision) noexcept {
  return convert(first, last, value, &fmt, &precision);
}
to_chars_result to_chars(char* first, char* last, long double value, chars_format fmt,
                         int precision) noexcept {
  return convert(first, last, value, &fmt, &precision);
}

}  // namespace std
