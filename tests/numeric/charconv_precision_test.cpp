// to_chars with a precision for float and double: the correctly rounded
// digits (ties to even on the exact binary value) where the digits come
// from a 128-bit power of ten and where they cannot. A table of the edges
// (exact ties, values a hair off a tie, carries into the next power of
// ten, %g's choice of form, zeros, subnormals, the reach of the power
// table, integers past 2^53 and 2^64, the largest precisions), then random
// values of every kind, every form and precisions 0 to 20 against the C
// library's printf.
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "check.h"
#include "xorshift.h"

namespace {

std::chars_format form(char conv) {
  return conv == 'f'   ? std::chars_format::fixed
         : conv == 'e' ? std::chars_format::scientific
                       : std::chars_format::general;
}

std::string printed(double v, char conv, int precision) {
  const char fmt[] = {'%', '.', '*', conv, 0};
  const int n = std::snprintf(nullptr, 0, fmt, precision, v);
  std::string s(size_t(n) + 1, '\0');
  std::snprintf(&s[0], s.size(), fmt, precision, v);
  s.resize(size_t(n));
  return s;
}

// The text, and value_too_large with nothing past the end one short of it.
template <class T>
void expect(T v, char conv, int precision, const std::string& want, const std::string& label) {
  std::string buf(want.size() + 8, '#');
  char* const first = &buf[0];
  std::to_chars_result r = std::to_chars(first, first + buf.size(), v, form(conv), precision);
  CHECK_AT(
      r.ec == std::errc() && std::string(first, r.ptr) == want,
      (label + ": got " + std::string(first, r.ec == std::errc() ? r.ptr : first) + " want " + want)
          .c_str());
  buf.assign(buf.size(), '#');
  const size_t room = want.size() - 1;
  r = std::to_chars(first, first + room, v, form(conv), precision);
  CHECK_AT(r.ec == std::errc::value_too_large && r.ptr == first + room && buf[room] == '#',
           (label + ": too small").c_str());
}

struct Case {
  double value;
  char conv;
  int precision;
  const char* text;
};

const Case kCases[] = {
    // Exactly halfway: to the even neighbour, a carry included.
    {0.5, 'f', 0, "0"},
    {1.5, 'f', 0, "2"},
    {2.5, 'f', 0, "2"},
    {-2.5, 'f', 0, "-2"},
    {0.125, 'f', 2, "0.12"},
    {0.375, 'f', 2, "0.38"},
    {99.5, 'f', 0, "100"},
    {2.5, 'e', 0, "2e+00"},
    {3.5, 'e', 0, "4e+00"},
    {9.5, 'e', 0, "1e+01"},
    {0.25, 'e', 0, "2e-01"},
    {0.75, 'e', 0, "8e-01"},
    {0.125, 'e', 1, "1.2e-01"},
    // Halfway at a negative power of ten: the 5s are in the binary value.
    {25.0, 'e', 0, "2e+01"},
    {35.0, 'e', 0, "4e+01"},
    {1125.0, 'e', 2, "1.12e+03"},
    {1135.0, 'e', 2, "1.14e+03"},
    {2.5e20, 'e', 0, "2e+20"},
    {3.5e20, 'e', 0, "4e+20"},
    {0.5, 'g', 0, "0.5"},
    {2.5, 'g', 1, "2"},
    {0.0625, 'g', 2, "0.062"},
    // Near halfway but not on it: the binary value decides.
    {0.15, 'f', 1, "0.1"},
    {0.35, 'f', 1, "0.3"},
    {0.45, 'f', 1, "0.5"},
    {2.675, 'f', 2, "2.67"},
    {1.005, 'f', 2, "1.00"},
    {1e23, 'e', 16, "9.9999999999999992e+22"},
    {1e23, 'e', 15, "9.999999999999999e+22"},
    {0.1, 'e', 16, "1.0000000000000001e-01"},
    {0.1, 'g', 17, "0.10000000000000001"},
    // Past 17 significant digits.
    {0.1, 'e', 17, "1.00000000000000006e-01"},
    {0.1, 'f', 20, "0.10000000000000000555"},
    {123.456, 'f', 17, "123.45600000000000307"},
    // Rounding up into the next power of ten.
    {9.9999, 'e', 2, "1.00e+01"},
    {0.9999, 'f', 2, "1.00"},
    {999999.5, 'g', 6, "1e+06"},
    {0.000099999, 'g', 3, "0.0001"},
    {9.5, 'g', 1, "1e+01"},
    // %g: the fixed form for exponents from -4 to the precision less one.
    {0.0001, 'g', 6, "0.0001"},
    {0.00001, 'g', 6, "1e-05"},
    {123456.0, 'g', 6, "123456"},
    {1234567.0, 'g', 6, "1.23457e+06"},
    {100.0, 'g', 1, "1e+02"},
    {100.0, 'g', 3, "100"},
    {1e16, 'g', 17, "10000000000000000"},
    {1e17, 'g', 17, "1e+17"},
    {0.3, 'g', 0, "0.3"},
    // Zeros.
    {0.0, 'e', 3, "0.000e+00"},
    {-0.0, 'f', 2, "-0.00"},
    {0.0, 'g', 5, "0"},
    {-0.0, 'e', 0, "-0e+00"},
    {0.0, 'f', 0, "0"},
    // Integers past 2^53, 2^64 and 2^128.
    {0x1p53, 'f', 2, "9007199254740992.00"},
    {0x1p53 - 1, 'f', 1, "9007199254740991.0"},
    {0x1p64, 'f', 1, "18446744073709551616.0"},
    {0x1p100, 'f', 0, "1267650600228229401496703205376"},
    {0x1.fffffffffffffp127, 'f', 0, "340282366920938425684442744474606501888"},
    {0x1p128, 'f', 0, "340282366920938463463374607431768211456"},
    // Subnormals, the extremes, and the ends of the power table.
    {5e-324, 'e', 16, "4.9406564584124654e-324"},
    {5e-324, 'f', 3, "0.000"},
    {5e-324, 'g', 3, "4.94e-324"},
    {4.9e-322, 'e', 3, "4.891e-322"},
    {1e-320, 'e', 10, "9.9998886718e-321"},
    {1e-310, 'g', 5, "1e-310"},
    {2.2250738585072014e-308, 'e', 16, "2.2250738585072014e-308"},
    {1.7976931348623157e308, 'e', 16, "1.7976931348623157e+308"},
    {1.7976931348623157e308, 'e', 5, "1.79769e+308"},
    {1.5e300, 'e', 0, "2e+300"},
    {1e292, 'e', 16, "1.0000000000000000e+292"},
    {9.999e291, 'e', 2, "1.00e+292"},
};

void table() {
  for (const Case& c : kCases) {
    const std::string label =
        printed(c.value, 'a', 13) + " %." + std::to_string(c.precision) + c.conv;
    expect(c.value, c.conv, c.precision, c.text, label);
  }
  // float: the digits of its own value, not of a double near it.
  expect(0.1f, 'e', 8, "1.00000001e-01", "float 0.1");
  expect(0.3f, 'f', 10, "0.3000000119", "float 0.3");
  expect(16777216.0f, 'g', 3, "1.68e+07", "float 2^24");
  expect(FLT_MAX, 'f', 0, "340282346638528859811704183484516925440", "float max");
  // Precisions whose text runs to hundreds of digits.
  const struct {
    double value;
    char conv;
    int precision;
  } large[] = {{1e300, 'f', 1000},  {1e-300, 'f', 310}, {4.35, 'f', 300},
               {5e-324, 'e', 1000}, {0.0, 'f', 1000},   {-0.0, 'e', 500},
               {1.0, 'g', 1000},    {DBL_MAX, 'f', 17}, {0.1, 'g', 60}};
  for (const auto& c : large)
    expect(c.value, c.conv, c.precision, printed(c.value, c.conv, c.precision),
           "large " + printed(c.value, 'a', 13) + " %." + std::to_string(c.precision) + c.conv);
  // Infinity and NaN take no digits.
  for (char conv : {'f', 'e', 'g'}) {
    expect(HUGE_VAL, conv, 3, "inf", "inf");
    expect(-HUGE_VAL, conv, 0, "-inf", "-inf");
    expect(std::nan(""), conv, 20, "nan", "nan");
  }
}

check::xorshift64 next_random{0x2545f4914f6cdd1du};

// Values of five kinds: any bits; a 53-bit significand at an everyday
// scale; short decimals; binary fractions, many of them exactly halfway
// at some precision; the double nearest a decimal halfway point.
double random_value(int kind) {
  const uint64_t b = next_random();
  switch (kind) {
    case 0: {
      double v;
      std::memcpy(&v, &b, sizeof v);
      return std::isfinite(v) ? v : 1.0;
    }
    case 1:
      return std::ldexp(double(b >> 11), int(next_random() % 200) - 150);
    case 2:
      return double(b % 100000000) / std::pow(10.0, double(next_random() % 12));
    case 3:
      return std::ldexp(double(b % 100000), -int(next_random() % 20));
    default: {
      char text[64];
      std::snprintf(text, sizeof text, "%llu5e%d",
                    (unsigned long long)(b % 100000000000000000u) >> (next_random() % 50),
                    int(next_random() % 60) - 40);
      return std::strtod(text, nullptr);
    }
  }
}

void random_values(int count) {
  char buf[400];
  for (int i = 0; i < count; ++i) {
    const double v = random_value(i % 5);
    for (char conv : {'f', 'e', 'g'}) {
      const int precision = int(next_random() % 21);
      const std::string want = printed(v, conv, precision);
      std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v, form(conv), precision);
      if (r.ec != std::errc() || std::string(buf, r.ptr) != want)
        CHECK_AT(false, (printed(v, 'a', 13) + " %." + std::to_string(precision) + conv + ": got " +
                         std::string(buf, r.ec == std::errc() ? r.ptr : buf) + " want " + want)
                            .c_str());
    }
    if (i % 4 == 0) {
      const float f = float(v);
      if (!std::isfinite(f)) continue;
      for (char conv : {'f', 'e', 'g'}) {
        const int precision = int(next_random() % 21);
        const std::string want = printed(double(f), conv, precision);
        std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, f, form(conv), precision);
        if (r.ec != std::errc() || std::string(buf, r.ptr) != want)
          CHECK_AT(false, ("float " + printed(double(f), 'a', 6) + " %." +
                           std::to_string(precision) + conv + ": got " +
                           std::string(buf, r.ec == std::errc() ? r.ptr : buf) + " want " + want)
                              .c_str());
      }
    }
  }
}

}  // namespace

int main() {
  table();
  random_values(300000);
  return check::report();
}
