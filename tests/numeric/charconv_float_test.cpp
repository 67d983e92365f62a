// Floating-point to_chars and from_chars: random bit patterns read back
// bit for bit and come out as short as the least printf precision that
// reads back, in the shorter of the fixed and scientific forms; the hard
// values (subnormals, extremes, powers of ten, the exact-integer fixed
// form, every digit count where the forms cross); the precision forms
// against printf; parsing of halfway cases, very long texts, huge
// exponents, the grammar and its errors, each reporting where it stopped.
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

#include "check.h"
#include "xorshift.h"

namespace {

// Sets std::to_chars and std::from_chars against the C library's printf and strto functions and
// against tables of expected texts and values. Writer checks call to_chars on a value and compare
// the text; round_trip feeds that text back to from_chars and compares bits; parser checks start
// from a text and also look at the stop position and the error code. Random values come from
// random_finite, which draws on this one generator, so with its fixed seed a run's values depend
// on the order and counts in main. Results go through the CHECK macros, and main returns
// check::report().
check::xorshift64 next_random{0x9e3779b97f4a7c15u};

// The unused pointer argument only picks the overload, so a template can ask for its own type.
// Each type needs its own function: reading a float through strtod would round twice, first to
// double and then to float.
double parse_c(const char* s, double*) { return std::strtod(s, nullptr); }
float parse_c(const char* s, float*) { return std::strtof(s, nullptr); }
long double parse_c(const char* s, long double*) { return std::strtold(s, nullptr); }

int print_c(char* buf, size_t n, const char* fmt, int prec, double v) {
  return std::snprintf(buf, n, fmt, prec, v);
}
// Puts the L length modifier before the last character, so "%.*e" becomes "%.*Le". The format must
// therefore end in its conversion letter.
int print_c(char* buf, size_t n, const char* fmt, int prec, long double v) {
  std::string f(fmt);
  f.insert(f.size() - 1, "L");
  return std::snprintf(buf, n, f.c_str(), prec, v);
}

// Comparing bytes tells -0.0 from 0.0, which == treats as equal, so a lost sign shows up.
bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
// The x87 format leaves padding bytes in a long double.
bool same_bits(long double a, long double b) {
  // A 64-bit mantissa means the x87 format, whose value fills the first 10 bytes; only those are
  // compared. In other formats the whole object is the value.
  return std::memcmp(&a, &b, LDBL_MANT_DIG == 64 ? 10 : sizeof a) == 0;
}

// The least %.*e precision whose text reads back: the shortest digits.
template <class T>
std::string reference_shortest(T v, int max_digits) {
  char buf[128];
  // A float is printed as the double it promotes to, while the read-back below still goes through
  // T's own parser.
  typedef typename std::conditional<std::is_same<T, float>::value, double, T>::type P;
  // p counts significant digits and %e takes the digits after the point, hence p - 1. For 0.1 the
  // first try, "1e-01", already reads back and the loop stops. If no shorter text does, buf keeps
  // the one with max_digits digits.
  for (int p = 1; p <= max_digits; ++p) {
    print_c(buf, sizeof buf, "%.*e", p - 1, P(v));
    if (parse_c(buf, static_cast<T*>(nullptr)) == v) break;
  }
  return buf;
}

// Draws bit patterns rather than values, so each exponent is about as likely as another and huge,
// tiny and subnormal numbers all turn up. Two words are drawn because a long double can take 16
// bytes; smaller types use only the leading bytes.
template <class T>
T random_finite() {
  for (;;) {
    T v;
    uint64_t words[2] = {next_random(), next_random()};
    std::memcpy(&v, words, sizeof v);
    // Infinities and NaNs are thrown away and redrawn: NaN would fail the == in
    // reference_shortest, and neither has digits to compare.
    if (std::isfinite(v)) return v;
  }
}

// to_chars in every shortest form, then from_chars: the same bits.
template <class T>
void round_trip(T v, const char* type) {
  // Sized for long double in fixed form: LDBL_MAX has 4933 integer digits, and the smallest values
  // put their last digit nearly 5000 places after the point.
  char buf[5000];
  static const std::chars_format forms[] = {std::chars_format::general, std::chars_format::fixed,
                                            std::chars_format::scientific, std::chars_format::hex};
  std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v);
  T back = 0;
  // The text is not null-terminated, so r.ptr bounds it. Requiring f.ptr == r.ptr below means the
  // parser took every character the writer produced.
  std::from_chars_result f = std::from_chars(buf, r.ptr, back);
  CHECK_AT(r.ec == std::errc() && f.ec == std::errc() && f.ptr == r.ptr && same_bits(back, v),
           (std::string(type) + " plain " + std::string(buf, r.ptr)).c_str());
  for (std::chars_format fmt : forms) {
    r = std::to_chars(buf, buf + sizeof buf, v, fmt);
    // Cleared for each form so that a parse that stores nothing can't pass on the value left by
    // the form before.
    back = 0;
    // The parser must get the writer's format: hex text carries no 0x prefix, so only the format
    // says its digits are hexadecimal.
    f = std::from_chars(buf, r.ptr, back, fmt);
    CHECK_AT(
        r.ec == std::errc() && f.ec == std::errc() && f.ptr == r.ptr && same_bits(back, v),
        (std::string(type) + " form " + std::to_string(int(fmt)) + " " + std::string(buf, r.ptr))
            .c_str());
  }
}

// The plain form is the shorter of the fixed and the scientific one (fixed
// on a tie), and nothing is written past its end.
template <class T>
void check_plain(T v, const char* type) {
  // 400 characters fit any double in fixed form, the longest being about 327, but not a long
  // double; callers pass only float and double.
  char fixed[400], sci[64], plain[400];
  const std::to_chars_result f =
      std::to_chars(fixed, fixed + sizeof fixed, v, std::chars_format::fixed);
  const std::to_chars_result s =
      std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific);
  // Lengths decide, and <= gives ties to fixed: 0.001 is 5 characters as "0.001" and as "1e-03",
  // so "0.001" is wanted.
  const std::string want =
      f.ptr - fixed <= s.ptr - sci ? std::string(fixed, f.ptr) : std::string(sci, s.ptr);
  // The filler makes a stray write visible: the 24 characters after the returned end must still be
  // '#'.
  std::memset(plain, '#', sizeof plain);
  const std::to_chars_result p = std::to_chars(plain, plain + sizeof plain, v);
  CHECK_AT(p.ec == std::errc() && std::string(plain, p.ptr) == want &&
               std::string(p.ptr, 24) == std::string(24, '#'),
           (std::string(type) + " plain " + want).c_str());
}

// Each binade's ends: its power of two and its largest value, whose
// digits are the fewest and the most the interval test gives, at every
// exponent. Below a power of two the interval is half as wide, and a text
// one digit shorter than printf's nearest can read back: none may be
// longer than printf's.
void binade_ends() {
  char buf[64];
  // The exponents run from the smallest subnormal, 2^-1074, to the largest finite power of two,
  // 2^1023.
  for (int e = -1074; e <= 1023; ++e) {
    const double low = std::ldexp(1.0, e);
    // The largest value of a binade is the neighbour below the next power of two. At e = 1023 the
    // doubling overflows to infinity, whose neighbour towards zero is DBL_MAX, as wanted. At e =
    // -1074 the neighbour below 2 * low is low itself, so that value is tested twice.
    for (double v : {low, std::nextafter(2 * low, 0.0)}) {
      round_trip(v, "double");
      check_plain(v, "double");
      std::to_chars_result r =
          std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
      const std::string got(buf, r.ptr), want = reference_shortest(v, 17);
      // find('e') is the length of the digits before the exponent, so a power of two may come out
      // shorter than the reference but not longer. Take 2^-44: printf needs 17 digits,
      // 5.6843418860808015e-14, because its nearest 16-digit text ends in 801 and falls outside
      // the narrow lower side, yet 5.684341886080802e-14 lies within the upper side and reads
      // back. Other values must match exactly.
      CHECK_AT(v != low ? got == want : got.find('e') <= want.find('e'),
               ("double binade " + want + " got " + got).c_str());
    }
  }
}

// Every digit count at every exponent near the forms' crossovers.
void plain_forms() {
  const char digits[] = "12345678912345678";
  for (int n = 1; n <= 17; ++n) {
    for (int x = -40; x <= 40; ++x) {
      char text[40];
      // Takes the first n digits as an integer and scales it: n = 3 and x = -5 give "123e-5",
      // which is 0.00123, 7 characters in fixed form against 8 for "1.23e-03".
      std::snprintf(text, sizeof text, "%.*se%d", n, digits, x);
      check_plain(std::strtod(text, nullptr), "double");
      // A minus sign lengthens both forms by one, so it must not change which one is chosen.
      check_plain(-std::strtod(text, nullptr), "double");
      // Nine digits are enough to identify any float. At the top exponents strtof overflows to
      // infinity, which both forms write as "inf", so the check still holds there.
      if (n <= 9) check_plain(std::strtof(text, nullptr), "float");
    }
  }
}

// max_digits must be enough for any value of T to read back: 17 for double, 9 for float. The texts
// are compared exactly even though a power of two may validly differ from the reference, as
// binade_ends allows; a random pattern is rarely a power of two, but a new seed or a larger count
// could draw one.
template <class T>
void random_values(int count, int max_digits, const char* type) {
  for (int i = 0; i < count; ++i) {
    const T v = random_finite<T>();
    round_trip(v, type);
    // check_plain's buffers are too short for the fixed form of a large or tiny long double.
    if (!std::is_same<T, long double>::value) check_plain(v, type);
    char buf[64];
    std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const std::string want = reference_shortest(v, max_digits);
    CHECK_AT(std::string(buf, r.ptr) == want, (std::string(type) + " shortest " + want).c_str());
  }
}

// One value with its expected text in each form. A null text means that form's output isn't
// compared, though the value still goes through the round trip and the short-buffer checks.
struct Shortest {
  double value;
  const char* plain;
  const char* fixed;
  const char* scientific;
  const char* hex;
};

// Subnormals keep the exponent -1022 and a leading 0 in hex: 5e-324 is 2^-1074, that is 2^-52
// times 2^-1022, so its thirteenth hex digit is 1. Literals are rounded before to_chars sees them,
// so 9007199254740993.0 is already 9007199254740992. Negative zero must keep its sign in every
// form.
const Shortest kDoubles[] = {
    {0.0, "0", "0", "0e+00", "0p+0"},
    {-0.0, "-0", "-0", "-0e+00", "-0p+0"},
    {1.0, "1", "1", "1e+00", "1p+0"},
    {-1.5, "-1.5", "-1.5", "-1.5e+00", "-1.8p+0"},
    {0.1, "0.1", "0.1", "1e-01", "1.999999999999ap-4"},
    {0.001, "0.001", "0.001", "1e-03", "1.0624dd2f1a9fcp-10"},  // a tie goes to fixed
    {0.0001, "1e-04", "0.0001", "1e-04", "1.a36e2eb1c432dp-14"},
    {10000.0, "10000", "10000", "1e+04", "1.388p+13"},
    {100000.0, "1e+05", "100000", "1e+05", "1.86ap+16"},
    {123456.5, "123456.5", "123456.5", "1.234565e+05", "1.e2408p+16"},
    // Fixed texts of integers past 2^53 are the exact value: of the texts
    // that long, the closest.
    {1e23, "1e+23", "99999999999999991611392", "1e+23", "1.52d02c7e14af6p+76"},
    {1.2345678901234568e20, "123456789012345683968", "123456789012345683968",
     "1.2345678901234568e+20", "1.ac53a7e04bcdap+66"},
    {9007199254740993.0, "9007199254740992", "9007199254740992", "9.007199254740992e+15", "1p+53"},
    {5e-324, "5e-324", nullptr, "5e-324", "0.0000000000001p-1022"},
    {-5e-324, "-5e-324", nullptr, "-5e-324", "-0.0000000000001p-1022"},
    {2.225073858507201e-308, "2.225073858507201e-308", nullptr, "2.225073858507201e-308",
     "0.fffffffffffffp-1022"},
    {DBL_MIN, "2.2250738585072014e-308", nullptr, "2.2250738585072014e-308", "1p-1022"},
    {DBL_MAX, "1.7976931348623157e+308", nullptr, "1.7976931348623157e+308",
     "1.fffffffffffffp+1023"},
    {1e-7, "1e-07", "0.0000001", "1e-07", nullptr},
    {1.5e300, "1.5e+300", nullptr, "1.5e+300", nullptr},
    {4.35, "4.35", "4.35", "4.35e+00", nullptr},
    {2.0e-3, "0.002", "0.002", "2e-03", nullptr},
};

struct ShortestF {
  float value;
  const char* plain;
  const char* scientific;
  const char* hex;
};

// These texts are shortest for float, not for the double of equal value: 0.3f gives "0.3", though
// as a double it would need more digits. A float's 23 fraction bits fill six hex digits with the
// last bit unused, so the least subnormal, 2^-149, is 0.000002p-126.
const ShortestF kFloats[] = {
    {0.3f, "0.3", "3e-01", "1.333334p-2"},
    {1e-45f, "1e-45", "1e-45", "0.000002p-126"},
    {FLT_MIN, "1.1754944e-38", "1.1754944e-38", "1p-126"},
    {FLT_MAX, "3.4028235e+38", "3.4028235e+38", "1.fffffep+127"},
    {16777216.0f, "16777216", "1.6777216e+07", "1p+24"},
    {1e10f, "1e+10", "1e+10", "1.2a05f2p+33"},
    {33554432.0f, "33554432", "3.3554432e+07", "1p+25"},
    {7.038531e-26f, "7.038531e-26", "7.038531e-26", nullptr},
};

void check_text(std::to_chars_result r, char* buf, const char* want, const std::string& label) {
  // This test has to come first, since comparing or appending a null text below would be
  // undefined.
  if (!want) return;
  CHECK_AT(
      r.ec == std::errc() && std::string(buf, r.ptr) == want,
      (label + ": got " + std::string(buf, r.ec == std::errc() ? r.ptr : buf) + " want " + want)
          .c_str());
}

// Measures the full text first, then retries with no room, half of it and one character less. Each
// try must report value_too_large, return the end of the given room and leave the next character
// alone. The text has at least one character, so n - 1 can't wrap; for "0" all three rooms are 0.
template <class T>
void check_too_small(T v, std::chars_format fmt, const char* label) {
  char buf[400];
  std::to_chars_result full = std::to_chars(buf, buf + sizeof buf, v, fmt);
  const size_t n = size_t(full.ptr - buf);
  for (size_t room : {size_t(0), n / 2, n - 1}) {
    std::memset(buf, '#', sizeof buf);
    std::to_chars_result r = std::to_chars(buf, buf + room, v, fmt);
    CHECK_AT(r.ec == std::errc::value_too_large && r.ptr == buf + room && buf[room] == '#', label);
  }
}

void shortest_tables() {
  char buf[400];
  for (const Shortest& c : kDoubles) {
    const std::string label = std::string("double ") + c.plain;
    // The call without a format and the one with general are both held to the same expected text.
    check_text(std::to_chars(buf, buf + sizeof buf, c.value), buf, c.plain, label + " plain");
    check_text(std::to_chars(buf, buf + sizeof buf, c.value, std::chars_format::general), buf,
               c.plain, label + " general");
    check_text(std::to_chars(buf, buf + sizeof buf, c.value, std::chars_format::fixed), buf,
               c.fixed, label + " fixed");
    check_text(std::to_chars(buf, buf + sizeof buf, c.value, std::chars_format::scientific), buf,
               c.scientific, label + " scientific");
    check_text(std::to_chars(buf, buf + sizeof buf, c.value, std::chars_format::hex), buf, c.hex,
               label + " hex");
    // All four forms are tried here, including those whose expected text is null in the table.
    for (std::chars_format fmt : {std::chars_format::general, std::chars_format::fixed,
                                  std::chars_format::scientific, std::chars_format::hex})
      check_too_small(c.value, fmt, label.c_str());
    round_trip(c.value, "double");
  }
  for (const ShortestF& c : kFloats) {
    const std::string label = std::string("float ") + c.plain;
    check_text(std::to_chars(buf, buf + sizeof buf, c.value), buf, c.plain, label + " plain");
    check_text(std::to_chars(buf, buf + sizeof buf, c.value, std::chars_format::scientific), buf,
               c.scientific, label + " scientific");
    check_text(std::to_chars(buf, buf + sizeof buf, c.value, std::chars_format::hex), buf, c.hex,
               label + " hex");
    round_trip(c.value, "float");
  }
  // Every power of ten reads in and comes back as the same short text.
  for (int k = -323; k <= 308; ++k) {
    char text[16];
    // %+03d writes a sign and at least two digits, 5 as "+05" and -323 as "-323", just as to_chars
    // writes exponents, so the same text serves as input and as expected output.
    std::snprintf(text, sizeof text, "1e%+03d", k);
    // The parse result isn't checked on its own: if it failed, v would stay 0 and print as
    // "0e+00", which matches no text here.
    double v = 0;
    std::from_chars(text, text + std::strlen(text), v);
    std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    CHECK_AT(std::string(buf, r.ptr) == text, text);
    // From 1e-37 to 1e38 the powers of ten are normal floats; 1e-38 is already below FLT_MIN and
    // 1e39 above FLT_MAX.
    if (k >= -37 && k <= 38) {
      float f = 0;
      std::from_chars(text, text + std::strlen(text), f);
      r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::scientific);
      CHECK_AT(std::string(buf, r.ptr) == text, text);
    }
  }
  // The fixed form of the largest double: every one of its 309 digits.
  {
    char want[400];
    std::snprintf(want, sizeof want, "%.0f", DBL_MAX);
    std::to_chars_result r =
        std::to_chars(buf, buf + sizeof buf, DBL_MAX, std::chars_format::fixed);
    CHECK(std::string(buf, r.ptr) == want);
    r = std::to_chars(buf, buf + sizeof buf, -5e-324, std::chars_format::fixed);
    // The length is "-0.", then 323 zeros, then the single digit 5: 327 characters.
    CHECK(r.ptr - buf == 3 + 323 + 1 && std::string(buf, 3) == "-0." && r.ptr[-1] == '5');
  }
  // Infinity and NaN in every form.
  for (std::chars_format fmt : {std::chars_format::general, std::chars_format::fixed,
                                std::chars_format::scientific, std::chars_format::hex}) {
    std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, -HUGE_VAL, fmt);
    CHECK(std::string(buf, r.ptr) == "-inf");
    // The precision has no effect on a NaN, nor does the form.
    r = std::to_chars(buf, buf + sizeof buf, std::nan(""), fmt, 3);
    CHECK(std::string(buf, r.ptr) == "nan");
    // "inf" needs three characters, so special values must respect the end of the buffer too.
    r = std::to_chars(buf, buf + 2, HUGE_VALF, fmt);
    CHECK(r.ec == std::errc::value_too_large && r.ptr == buf + 2);
  }
}

// The precision forms against printf, over random values, every form and
// a spread of precisions (hex only for double: printf shows a float as the
// double it promotes to, and x87 long doubles with another leading digit).
template <class T>
void precision_forms(int count, const char* type) {
  // -1 stands for any negative precision; 40 goes past the digits that identify a value, so exact
  // digits or padding zeros are needed.
  static const int precisions[] = {-1, 0, 1, 2, 6, 17, 25, 40};
  std::string want(1 << 15, '\0');
  char buf[1 << 15];
  typedef typename std::conditional<std::is_same<T, float>::value, double, T>::type P;
  for (int i = 0; i < count; ++i) {
    T v = random_finite<T>();
    // Every third value is a small integer over a power of two up to 2^11. Such values end after
    // few digits, so they bring exact ties and trailing zeros that random patterns seldom give:
    // 0.125 at precision 2 is a tie and becomes "0.12".
    if (i % 3 == 0)
      v = T(int(next_random() % 100000)) / T(1 << (next_random() % 12));  // short values
    for (int prec : precisions) {
      const struct {
        std::chars_format fmt;
        const char* conv;
      } forms[] = {{std::chars_format::fixed, "%.*f"},
                   {std::chars_format::scientific, "%.*e"},
                   {std::chars_format::general, "%.*g"},
                   {std::chars_format::hex, "%.*a"}};
      for (const auto& f : forms) {
        if (f.fmt == std::chars_format::hex && !std::is_same<T, double>::value) continue;
        // A negative precision is expected to act as 6 in every form. It can't be handed to printf
        // as it is, since %a would then print all its digits.
        const int n = print_c(&want[0], want.size(), f.conv, prec < 0 ? 6 : prec, P(v));
        std::string w(want.data(), size_t(n));
        // printf writes 0x and to_chars doesn't; the two characters come after the minus sign if
        // there is one, so "-0x1.8p+0" becomes "-1.8p+0".
        if (f.fmt == std::chars_format::hex) w.erase(w[0] == '-' ? 1 : 0, 2);
        std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, f.fmt, prec);
        CHECK_AT(r.ec == std::errc() && std::string(buf, r.ptr) == w,
                 (std::string(type) + " " + f.conv + " " + std::to_string(prec) + " " + w).c_str());
        // The successful call has just filled these places, so they are overwritten before the
        // retry with one character too few; otherwise the untouched last place couldn't be
        // recognised.
        std::memset(buf, '#', w.size() + 1);
        r = std::to_chars(buf, buf + w.size() - 1, v, f.fmt, prec);
        CHECK_AT(r.ec == std::errc::value_too_large && r.ptr == buf + w.size() - 1 &&
                     buf[w.size() - 1] == '#',
                 w.c_str());
      }
    }
  }
}

// Precisions past every digit the type has: zeros, without a buffer
// sized by the precision.
void large_precisions() {
  std::string want(1 << 16, '\0');
  std::string buf(1 << 16, '\0');
  struct Case {
    long double value;
    std::chars_format fmt;
    const char* conv;
    int precision;
  };
  // The formats carry the L modifier because the values are passed to snprintf as long double.
  const Case cases[] = {
      {1.0L, std::chars_format::fixed, "%.*Lf", 5000},
      {0.1L, std::chars_format::scientific, "%.*Le", 3000},
      {DBL_MIN, std::chars_format::fixed, "%.*Lf", 1100},
      {LDBL_MAX, std::chars_format::fixed, "%.*Lf", 20000},
      {LDBL_MIN, std::chars_format::scientific, "%.*Le", 20000},
      {LDBL_TRUE_MIN, std::chars_format::fixed, "%.*Lf", 17000},
      {LDBL_TRUE_MIN, std::chars_format::general, "%.*Lg", 30000},
      {-LDBL_TRUE_MIN, std::chars_format::scientific, "%.*Le", 16000},
  };
  for (const Case& c : cases) {
    const int n = std::snprintf(&want[0], want.size(), c.conv, c.precision, c.value);
    std::to_chars_result r =
        std::to_chars(&buf[0], &buf[0] + buf.size(), c.value, c.fmt, c.precision);
    CHECK_AT(
        r.ec == std::errc() && std::string(&buf[0], r.ptr) == std::string(want.data(), size_t(n)),
        c.conv);
    // Cases within double's normal range run again as double. Negative values and those too large
    // or too small for a double drop out here.
    if (c.value <= DBL_MAX && c.value >= DBL_MIN) {
      const int m = std::snprintf(&want[0], want.size(), c.conv + 0, c.precision, c.value);
      (void)m;
      const double d = double(c.value);
      // The reference is printed anew because the double nearest to 0.1L has other far digits than
      // 0.1L itself. erase(3, 1) removes the L, turning "%.*Le" into "%.*e", so the format matches
      // the double argument.
      const int k = std::snprintf(&want[0], want.size(), std::string(c.conv).erase(3, 1).c_str(),
                                  c.precision, d);
      r = std::to_chars(&buf[0], &buf[0] + buf.size(), d, c.fmt, c.precision);
      CHECK_AT(
          r.ec == std::errc() && std::string(&buf[0], r.ptr) == std::string(want.data(), size_t(k)),
          c.conv);
      r = std::to_chars(&buf[0], &buf[0] + k - 1, d, c.fmt, c.precision);
      CHECK(r.ec == std::errc::value_too_large && r.ptr == &buf[0] + k - 1);
    }
  }
  char small[64];
  std::to_chars_result r =
      std::to_chars(small, small + sizeof small, 1.0, std::chars_format::hex, 100);
  CHECK(r.ec == std::errc::value_too_large && r.ptr == small + sizeof small);
  // The largest int as precision makes the full text longer than an int can count; the answer must
  // still be a plain lack of room.
  r = std::to_chars(small, small + sizeof small, 1.0, std::chars_format::fixed, 2147483647);
  CHECK(r.ec == std::errc::value_too_large && r.ptr == small + sizeof small);
}

// Hex with a precision rounds to nearest, ties to even, into the leading
// digit too.
void hex_rounding() {
  struct Case {
    double value;
    int precision;
    const char* want;
  };
  // 1.5 is 1.8 in hex, halfway between 1 and 2, and goes to the even 2; the result stays "2p+0"
  // and isn't rescaled to "1p+1". 2.5 is 1.4p+1 and rounds down. 1.03125 is 1.08, a tie that falls
  // to 1.0, while 1.09375 is 1.18, a tie that rises to 1.2. The least subnormal rounds to zero but
  // keeps its exponent.
  const Case cases[] = {
      {1.0, 0, "1p+0"},
      {1.5, 0, "2p+0"},
      {2.5, 0, "1p+1"},
      {1.03125, 1, "1.0p+0"},
      {1.09375, 1, "1.2p+0"},
      {1.96875, 1, "2.0p+0"},
      {0x1.fffffffffffffp0, 12, "2.000000000000p+0"},
      {1.0, 3, "1.000p+0"},
      {5e-324, 0, "0p-1022"},
      {5e-324, 13, "0.0000000000001p-1022"},
      {0.0, 2, "0.00p+0"},
  };
  char buf[64];
  for (const Case& c : cases) {
    std::to_chars_result r =
        std::to_chars(buf, buf + sizeof buf, c.value, std::chars_format::hex, c.precision);
    CHECK_AT(std::string(buf, r.ptr) == c.want, c.want);
  }
  // long double's hex, from its own bits on either format.
  std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, 1.0L, std::chars_format::hex);
  CHECK(std::string(buf, r.ptr) == "1p+0");
  // The leading digit is 1 for normal values in either format: 3 is 1.5 times 2, so "1.8p+1".
  r = std::to_chars(buf, buf + sizeof buf, -3.0L, std::chars_format::hex);
  CHECK(std::string(buf, r.ptr) == "-1.8p+1");
  r = std::to_chars(buf, buf + sizeof buf, 0.75L, std::chars_format::hex, 3);
  CHECK(std::string(buf, r.ptr) == "1.800p-1");
}

// For an error, value is ignored and the output must stay unchanged. Grammar errors consume
// nothing, while a range error consumes the whole number.
struct Parse {
  const char* text;
  std::chars_format fmt;
  std::errc ec;
  int consumed;  // -1: all of it
  double value;  // the result when ec is success
};

const std::chars_format G = std::chars_format::general, F = std::chars_format::fixed,
                        S = std::chars_format::scientific, X = std::chars_format::hex;
const std::errc OK = std::errc(), BAD = std::errc::invalid_argument,
                RANGE = std::errc::result_out_of_range;

// 9007199254740993 is 2^53 + 1, midway between two doubles, and goes to the even 9007199254740992.
// An exponent without digits is left unread, so "1e" stops after 1, but scientific demands an
// exponent and rejects "1.25e". In hex, e is a digit: "1e1" is 481. 1p-1075 is half the least
// subnormal and ties to zero, a range error, while 1.8p-1075 is three quarters of it and rounds
// up. A zero mantissa succeeds whatever its exponent.
const Parse kParses[] = {
    {"1e23", G, OK, -1, 1e23},
    {"-0", G, OK, -1, -0.0},
    {".5", G, OK, -1, 0.5},
    {"5.", G, OK, -1, 5.0},
    {"000123.4500e-2", G, OK, -1, 1.2345},
    {"2.2250738585072011e-308", G, OK, -1, 2.225073858507201e-308},
    // Halfway between two doubles: ties to even; a digit past the halfway
    // point rounds up.
    {"9007199254740993", G, OK, -1, 9007199254740992.0},
    {"9007199254740995", G, OK, -1, 9007199254740996.0},
    {"9007199254740993.00000000000000000001", G, OK, -1, 9007199254740994.0},
    {"1.00000000000000011102230246251565404236316680908203125", G, OK, -1, 1.0},
    {"1.00000000000000011102230246251565404236316680908203126", G, OK, -1, 1.0000000000000002},
    {"4.9406564584124654e-324", G, OK, -1, 5e-324},
    {"2.4703282292062328e-324", G, OK, -1, 5e-324},
    {"2.4703282292062327e-324", G, RANGE, -1, 0},
    {"1e-400", G, RANGE, -1, 0},
    {"1.7976931348623158e308", G, OK, -1, DBL_MAX},
    {"1.7976931348623159e308", G, RANGE, -1, 0},
    {"1e999999999999", G, RANGE, -1, 0},
    {"-1e999999999999", G, RANGE, -1, 0},
    {"1e-999999999999", G, RANGE, -1, 0},
    {"0e999999999999", G, OK, -1, 0.0},
    {"0.000000000000000000000000000000000000000001e999999999999999999999", G, RANGE, -1, 0},
    // The grammar and where each form stops.
    {"", G, BAD, 0, 0},
    {"-", G, BAD, 0, 0},
    {"+1", G, BAD, 0, 0},
    {" 1", G, BAD, 0, 0},
    {".", G, BAD, 0, 0},
    {"-.e1", G, BAD, 0, 0},
    {"e5", G, BAD, 0, 0},
    {"0x1p3", G, OK, 1, 0.0},
    {"1e", G, OK, 1, 1.0},
    {"1e+", G, OK, 1, 1.0},
    {"1e-2x", G, OK, 4, 0.01},
    {"1.5.2", G, OK, 3, 1.5},
    {"1e5", F, OK, 1, 1.0},
    {"1.25", F, OK, -1, 1.25},
    {"1.25", S, BAD, 0, 0},
    {"1.25e", S, BAD, 0, 0},
    {"1.25E+1", S, OK, -1, 12.5},
    {"inf", G, OK, -1, HUGE_VAL},
    {"-Infinity", F, OK, -1, -HUGE_VAL},
    {"INFINITx", S, OK, 3, HUGE_VAL},
    {"in", G, BAD, 0, 0},
    {"1p4", X, OK, -1, 16.0},
    {"-1.8", X, OK, -1, -1.5},
    {"A.bCp-3", X, OK, -1, 0x1.578p0},
    {"0x1", X, OK, 1, 0.0},
    {"1p", X, OK, 1, 1.0},
    {"1e1", X, OK, -1, 0x1e1p0},
    {"1.fffffffffffffp1023", X, OK, -1, DBL_MAX},
    {"1.fffffffffffff8p1023", X, RANGE, -1, 0},
    {"1p-1074", X, OK, -1, 5e-324},
    {"1p-1075", X, RANGE, -1, 0},
    {"1.8p-1075", X, OK, -1, 5e-324},
    {"1.00000000000008p0", X, OK, -1, 1.0},
    {"1.000000000000080000000000000000001p0", X, OK, -1, 1.0000000000000002},
    {"inf", X, OK, -1, HUGE_VAL},
    {"g", X, BAD, 0, 0},
};

void parse_table() {
  for (const Parse& c : kParses) {
    const size_t len = std::strlen(c.text);
    // 42 is no row's result, so finding it afterwards shows that a failed parse left the output
    // alone.
    double v = 42.0;
    std::from_chars_result r = std::from_chars(c.text, c.text + len, v, c.fmt);
    const size_t want_len = c.consumed < 0 ? len : size_t(c.consumed);
    CHECK_AT(r.ec == c.ec && r.ptr == c.text + want_len, c.text);
    // Bits are compared because "-0" must yield negative zero.
    if (c.ec == OK)
      CHECK_AT(same_bits(v, c.value), c.text);
    else
      CHECK_AT(v == 42.0, c.text);
  }
  // NaN, with and without its character sequence.
  const struct {
    // The parenthesised part counts only if it is closed and holds just letters, digits and
    // underscores; otherwise the parser stops after "nan", as in "nan(a b)".
    const char* text;
    size_t consumed;
  } nans[] = {{"nan", 3},   {"-NaN", 4}, {"nan(abc_19)x", 11},
              {"nan()", 5}, {"nan(", 3}, {"nan(a b)", 3}};
  for (const auto& c : nans) {
    double v = 0;
    std::from_chars_result r = std::from_chars(c.text, c.text + std::strlen(c.text), v);
    CHECK_AT(r.ec == OK && r.ptr == c.text + c.consumed && std::isnan(v) &&
                 std::signbit(v) == (c.text[0] == '-'),
             c.text);
  }
  // last bounds the text: nothing past it is read.
  const char text[] = "1.5e10";
  double v = 0;
  std::from_chars_result r = std::from_chars(text, text + 3, v);
  CHECK(r.ec == OK && r.ptr == text + 3 && v == 1.5);
  // With the end after the e, the exponent has no digits, so the parser must go back to the 1.5
  // and not look at the 10 beyond.
  r = std::from_chars(text, text + 4, v);
  CHECK(r.ec == OK && r.ptr == text + 3 && v == 1.5);
}

// Texts longer than any digit that can decide the rounding.
void long_texts() {
  const std::string zeros(900, '0');
  // The exponents undo the padding: 900 zeros after the point and then 1 make 1e-901, and e901
  // brings that back to 1. A thousand nines with e-1000 lie just under 1 and round to it. A final
  // 1 after 900 zeros still breaks the tie upwards. HUGE_VAL marks a row that must be out of
  // range.
  const struct {
    std::string text;
    double value;
  } cases[] = {
      {"9007199254740993" + zeros, HUGE_VAL},
      {"9007199254740993." + zeros + "1", 9007199254740994.0},
      {"9007199254740993." + zeros, 9007199254740992.0},
      {"0." + zeros + "1e901", 1.0},
      {"0." + zeros + zeros + "4940656458412465441765687928682213723651e1477", 5e-324},
      {std::string(1000, '9') + "e-1000", 1.0},
  };
  for (const auto& c : cases) {
    double v = 0;
    std::from_chars_result r = std::from_chars(c.text.data(), c.text.data() + c.text.size(), v);
    if (std::isinf(c.value))
      CHECK(r.ec == RANGE);
    else
      CHECK_AT(r.ec == OK && r.ptr == c.text.data() + c.text.size() && v == c.value,
               c.text.substr(0, 40).c_str());
  }
  // Exactly halfway between two subnormals, written out in all its digits
  // (long double holds it): ties to even; one more digit tips it up.
  // Each row: the halfway point in units of 2^-1075, and the result in
  // units of 2^-1074 at the tie, just below it and just above it.
  const int halves[][4] = {{3, 2, 1, 2}, {5, 2, 2, 3}};
  // For the first row, 3 units of 2^-1075 are 1.5 units of 2^-1074: the tie goes to 2, just below
  // gives 1 and just above gives 2. For the second, 2.5 units tie down to 2 and only the nudge
  // upwards gives 3.
  for (const int* h : halves) {
    char half[1200];
    // The cast makes ldexp work in long double, as a double would round the halfway point away. A
    // thousand decimals are more than the value has, so the text is exact and ends in padding
    // zeros.
    const int n =
        std::snprintf(half, sizeof half, "%.1000Le", std::ldexp((long double)h[0], -1075));
    char* e = std::strchr(half, 'e');
    char* last_nonzero = e - 1;
    while (*last_nonzero == '0') --last_nonzero;
    // The steps edit one buffer and must run in this order: step 1 lowers the last nonzero digit
    // to fall below the tie, and step 2 first restores it, then turns the final padding zero into
    // 1 to rise just above.
    for (int step = 0; step < 3; ++step) {
      if (step == 1) --*last_nonzero;
      if (step == 2) {
        ++*last_nonzero;
        e[-1] = '1';
      }
      double v = 0;
      std::from_chars_result r = std::from_chars(half, half + n, v);
      CHECK_AT(r.ec == OK && r.ptr == half + n && v == std::ldexp(double(h[step + 1]), -1074),
               half);
    }
  }
}

// float and long double through the same parser.
void other_types() {
  // Rounding must happen at float's own width: 16777217 is 2^24 + 1, a tie that goes to 16777216.
  // Half the least float is about 7.006e-46, so 7.1e-46 rounds up to it while 7e-46 is out of
  // range.
  const struct {
    const char* text;
    std::errc ec;
    float value;
  } floats[] = {
      {"3.4028235e38", OK, FLT_MAX}, {"3.4028236e38", RANGE, 0}, {"1e-45", OK, 1e-45f},
      {"7.1e-46", OK, 1e-45f},       {"1e-46", RANGE, 0},        {"0.3", OK, 0.3f},
      {"16777217", OK, 16777216.0f}, {"7e-46", RANGE, 0},
  };
  for (const auto& c : floats) {
    float v = 42.0f;
    std::from_chars_result r = std::from_chars(c.text, c.text + std::strlen(c.text), v);
    CHECK_AT(r.ec == c.ec && (c.ec != OK || v == c.value) && (c.ec == OK || v == 42.0f), c.text);
  }
  float f = 0;
  const char hexf[] = "1.fffffep127";
  // sizeof counts the terminating null, hence the - 1.
  std::from_chars_result r = std::from_chars(hexf, hexf + sizeof hexf - 1, f, X);
  CHECK(r.ec == OK && f == FLT_MAX);

  // These limits suit both the 80-bit and the 128-bit format: each tops out near 1.19e4932, and
  // their least subnormals, about 3.6e-4951 and 6.5e-4966, lie above 1e-4990.
  const struct {
    const char* text;
    std::errc ec;
  } longs[] = {
      {"1e4933", RANGE}, {"1e-5000", RANGE}, {"1e4932", OK}, {"3.6e-4951", OK}, {"1e-4990", RANGE}};
  for (const auto& c : longs) {
    long double v = 42.0L;
    r = std::from_chars(c.text, c.text + std::strlen(c.text), v);
    // The expected value comes from strtold because the nearest long double differs between
    // formats.
    CHECK_AT(r.ec == c.ec && (c.ec == OK ? v == std::strtold(c.text, nullptr) : v == 42.0L),
             c.text);
  }
  round_trip(LDBL_MAX, "long double");
  round_trip(LDBL_MIN, "long double");
  round_trip(LDBL_TRUE_MIN, "long double");
  round_trip(-0.1L, "long double");
  char buf[64];
  std::to_chars_result t = std::to_chars(buf, buf + sizeof buf, 0.1L);
  CHECK(std::string(buf, t.ptr) == "0.1");
  t = std::to_chars(buf, buf + sizeof buf, 1e4000L);
  CHECK(std::string(buf, t.ptr) == "1e+4000");
  // "1e+4000" has seven characters, so six are one too few.
  t = std::to_chars(buf, buf + 6, 1e4000L);
  CHECK(t.ec == std::errc::value_too_large && t.ptr == buf + 6);
}

}  // namespace

// Adding, moving or resizing a random test changes the values every later one draws.
int main() {
  random_values<double>(20000, 17, "double");
  random_values<float>(20000, 9, "float");
  random_values<long double>(500, LDBL_DECIMAL_DIG, "long double");
  shortest_tables();
  binade_ends();
  plain_forms();
  precision_forms<double>(300, "double");
  precision_forms<float>(100, "float");
  precision_forms<long double>(40, "long double");
  large_precisions();
  hex_rounding();
  parse_table();
  long_texts();
  other_types();
  return check::report();
}
