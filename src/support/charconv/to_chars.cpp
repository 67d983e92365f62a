// Floating-point to_chars. The shortest forms of float and double come
// from Schubfach's interval test on a 128-bit power of ten (exact, no
// retries); long double's from the C library, searching for the fewest
// digits that read back. Hex digits come from the bits. The forms with a
// precision are printf's, in the "C" locale, with the digits past what the
// type can hold written as zeros so that no buffer grows with the caller's
// precision.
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
  const Word s = vb / 4;
  if (s >= 10) {
    const Word sp = s / 10;
    const bool up_in = lower <= Word(40 * sp), wp_in = Word(40 * sp + 40) <= upper;
    if (up_in != wp_in) return {uint64_t(sp + wp_in), k + 1};
  }
  const bool u_in = lower <= Word(4 * s), w_in = Word(4 * s + 4) <= upper;
  if (u_in != w_in) return {uint64_t(s + w_in), k};
  const Word mid = Word(4 * s + 2);
  const bool up = vb > mid || (vb == mid && (s & 1) != 0);
  return {uint64_t(s + up), k};
}

// Significant digits d[0..n) of d0.d1d2... x 10^x, no trailing zeros.
struct Digits {
  char d[48];
  int n;
  int x;
};

Digits to_digits(Decimal dec) {
  Digits r;
  uint64_t v = dec.digits;
  r.n = int(__zarn_cxx::__decimal_length(v));
  __zarn_cxx::__put_decimal(r.d + r.n, v);
  r.x = dec.exp10 + r.n - 1;
  while (r.n > 1 && r.d[r.n - 1] == '0') --r.n;
  return r;
}

Digits shortest_digits(double v) {
  uint64_t bits;
  memcpy(&bits, &v, sizeof bits);
  const uint64_t f = bits & ((uint64_t(1) << 52) - 1);
  const int e = int(bits >> 52) & 0x7ff;
  if (e == 0 && f == 0) return Digits{{'0'}, 1, 0};
  if (e == 0) return to_digits(shortest<uint64_t>(f, -1074, false));
  return to_digits(shortest<uint64_t>(f | (uint64_t(1) << 52), e - 1075, f == 0 && e > 1));
}

Digits shortest_digits(float v) {
  uint32_t bits;
  memcpy(&bits, &v, sizeof bits);
  const uint32_t f = bits & ((uint32_t(1) << 23) - 1);
  const int e = int(bits >> 23) & 0xff;
  if (e == 0 && f == 0) return Digits{{'0'}, 1, 0};
  if (e == 0) return to_digits(shortest<uint32_t>(f, -149, false));
  return to_digits(shortest<uint32_t>(f | (uint32_t(1) << 23), e - 150, f == 0 && e > 1));
}

// Digits of a "%.*Le" text: d[.ddd]e[+-]x.
Digits parse_e_text(const char* s) {
  Digits r;
  r.n = 0;
  for (; *s != 'e'; ++s)
    if (*s != '.') r.d[r.n++] = *s;
  r.x = atoi(s + 1);
  while (r.n > 1 && r.d[r.n - 1] == '0') --r.n;
  return r;
}

// long double: the fewest digits whose correctly rounded text reads back.
// More digits are never further away, so the count can be bisected.
Digits shortest_digits(long double v) {
  if (v == 0) return Digits{{'0'}, 1, 0};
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

// ---- Text -------------------------------------------------------------------

inline size_t exp_len(int x) {
  const unsigned u = unsigned(x < 0 ? -x : x);
  return 2 + (u < 100 ? 2 : u < 1000 ? 3 : u < 10000 ? 4 : 5);
}

char* write_exp(char* p, char mark, int x, bool two_digits) {
  *p++ = mark;
  *p++ = x < 0 ? '-' : '+';
  unsigned u = unsigned(x < 0 ? -x : x);
  char tmp[12];
  int n = 0;
  do {
    tmp[n++] = char('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (two_digits && n < 2) tmp[n++] = '0';
  while (n > 0) *p++ = tmp[--n];
  return p;
}

to_chars_result too_large(char* last) { return {last, errc::value_too_large}; }

to_chars_result write_special(char* first, char* last, bool neg, bool nan) {
  const char* text = nan ? "nan" : "inf";
  const size_t len = 3 + neg;
  if (size_t(last - first) < len) return too_large(last);
  if (neg) *first++ = '-';
  memcpy(first, text, 3);
  return {first + 3, errc()};
}

size_t scientific_len(const Digits& g) { return size_t(g.n) + (g.n > 1) + exp_len(g.x); }

char* write_scientific(char* p, const Digits& g) {
  *p++ = g.d[0];
  if (g.n > 1) {
    *p++ = '.';
    memcpy(p, g.d + 1, size_t(g.n - 1));
    p += g.n - 1;
  }
  return write_exp(p, 'e', g.x, true);
}

// Length of the fixed form when it has no integer zeros to make up
// (x < n - 1 leaves digits after the point; x == n - 1 is an integer).
size_t fixed_len(const Digits& g) {
  if (g.x >= g.n - 1) return size_t(g.x) + 1;
  if (g.x >= 0) return size_t(g.n) + 1;
  return size_t(1 - g.x) + size_t(g.n);
}

char* write_fixed_digits(char* p, const Digits& g) {
  if (g.x >= g.n - 1) {
    memcpy(p, g.d, size_t(g.n));
    return p + g.n;
  }
  if (g.x >= 0) {
    memcpy(p, g.d, size_t(g.x) + 1);
    p += g.x + 1;
    *p++ = '.';
    memcpy(p, g.d + g.x + 1, size_t(g.n - g.x - 1));
    return p + (g.n - g.x - 1);
  }
  *p++ = '0';
  *p++ = '.';
  memset(p, '0', size_t(-g.x - 1));
  p += -g.x - 1;
  memcpy(p, g.d, size_t(g.n));
  return p + g.n;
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

inline float nearest(float v) { return __builtin_nearbyintf(v); }
inline double nearest(double v) { return __builtin_nearbyint(v); }
inline long double nearest(long double v) { return __builtin_nearbyintl(v); }

// Below 2^64 the integer is written here; the C library's exact digits
// are for what lies beyond.
template <class T>
to_chars_result write_integer(char* first, char* last, T v) {
  if (!(v < T(18446744073709551616.0))) return write_fixed_integer(first, last, v);
  // Past 2^53 (2^24) v is an integer; below, the nearest one, ties to even.
  const uint64_t u = uint64_t(nearest(v));
  const unsigned n = __zarn_cxx::__decimal_length(u);
  if (size_t(last - first) < n) return too_large(last);
  __zarn_cxx::__put_decimal(first + n, u);
  return {first + n, errc()};
}

enum class Style { plain, fixed, scientific };

// v is finite and not negative; fixed_ok says whether the fixed form may
// be chosen at all.
template <class T>
to_chars_result write_shortest(char* first, char* last, T v, Style style) {
  const Digits g = shortest_digits(v);
  const bool fixed =
      style == Style::fixed || (style == Style::plain && fixed_len(g) <= scientific_len(g));
  if (fixed && g.x > g.n - 1) return write_integer(first, last, v);
  const size_t len = fixed ? fixed_len(g) : scientific_len(g);
  if (size_t(last - first) < len) return too_large(last);
  char* end = fixed ? write_fixed_digits(first, g) : write_scientific(first, g);
  return {end, errc()};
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

template <class T>
to_chars_result with_precision(char* first, char* last, T v, chars_format fmt, int precision) {
  if (precision < 0) precision = 6;
  if (fmt == chars_format::hex) return write_hex(first, last, hex_parts(v), precision);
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

bool valid(chars_format fmt) {
  return fmt == chars_format::fixed || fmt == chars_format::scientific ||
         fmt == chars_format::general || fmt == chars_format::hex;
}

// Sign and the values without digits, then the form asked for.
template <class T>
to_chars_result convert(char* first, char* last, T v, const chars_format* fmt,
                        const int* precision) {
  if (fmt && !valid(*fmt)) return {first, errc::invalid_argument};
  const bool neg = __builtin_signbit(v);
  if (__builtin_isnan(v) || __builtin_isinf(v))
    return write_special(first, last, neg, __builtin_isnan(v));
  if (neg) {
    if (first == last) return too_large(last);
    *first++ = '-';
    v = -v;
  }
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
