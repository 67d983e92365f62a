// Integer to_chars and from_chars: every integer type and base against a
// plain reference, the extremes of each type, buffers one short, and the
// errors with the position each one reports.
#include <charconv>
#include <climits>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "check.h"

namespace {

// Plain digit-by-digit text of a value, for comparison.
template <class T>
std::string reference(T v, int base) {
  typedef typename std::make_unsigned<T>::type U;
  const bool neg = v < T(0);
  U u = neg ? U(U(0) - U(v)) : U(v);
  std::string s;
  do {
    s.insert(s.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[u % U(base)]);
    u = U(u / U(base));
  } while (u != 0);
  if (neg) s.insert(s.begin(), '-');
  return s;
}

// Whether every byte of buf outside [first, last) still holds '#'.
bool guards_kept(const char* buf, std::size_t size, const char* first, const char* last) {
  for (const char* p = buf; p != buf + size; ++p)
    if ((p < first || p >= last) && *p != '#') return false;
  return true;
}

template <class T>
void check_value(T v, int base, const char* type) {
  const std::string want = reference(v, base);
  const std::string label = std::string(type) + " base " + std::to_string(base) + " " + want;
  // The text goes to an exact fit with guard bytes on both sides: nothing
  // is written outside it.
  char buf[96];
  char* const first = buf + 8;
  std::memset(buf, '#', sizeof buf);
  std::to_chars_result r = std::to_chars(first, first + want.size(), v, base);
  CHECK_AT(r.ec == std::errc() && r.ptr == first + want.size() && std::string(first, r.ptr) == want,
           label.c_str());
  CHECK_AT(guards_kept(buf, sizeof buf, first, r.ptr), label.c_str());

  // One place short: too large, ptr at the end, nothing written past it.
  std::memset(buf, '#', sizeof buf);
  r = std::to_chars(first, first + want.size() - 1, v, base);
  CHECK_AT(r.ec == std::errc::value_too_large && r.ptr == first + want.size() - 1, label.c_str());
  CHECK_AT(guards_kept(buf, sizeof buf, first, first + want.size() - 1), label.c_str());

  T back = T(v ^ T(1));
  std::from_chars_result f = std::from_chars(want.data(), want.data() + want.size(), back, base);
  CHECK_AT(f.ec == std::errc() && f.ptr == want.data() + want.size() && back == v, label.c_str());
}

template <class T>
void check_type(const char* type) {
  typedef std::numeric_limits<T> L;
  for (int base = 2; base <= 36; ++base) {
    const T fixed[] = {L::min(), T(L::min() + 1), L::max(), T(L::max() - 1), T(0),
                       T(1),     T(L::max() / 3)};
    for (T v : fixed) check_value(v, base, type);
    // Around every power of the base, on both sides of zero.
    for (T p = 1;; p = T(p * base)) {
      check_value(p, base, type);
      check_value(T(p - 1), base, type);
      if (L::is_signed) check_value(T(-p), base, type);
      if (p > L::max() / base) break;
    }
  }
  // Every decimal length with digits of every kind: the leading digits of
  // the largest value and of a counting pattern, both signs.
  for (const char* digits :
       {"18446744073709551615", "12345678901234567890", "90817263544536271809"}) {
    unsigned long long u = 0;
    for (const char* d = digits; *d != '\0'; ++d) {
      if (u > (static_cast<unsigned long long>(L::max()) - unsigned(*d - '0')) / 10) break;
      u = u * 10 + unsigned(*d - '0');
      check_value(T(u), 10, type);
      if (L::is_signed) check_value(T(T(0) - T(u)), 10, type);
    }
  }
  // One more than the largest (and, signed, one less than the smallest)
  // is out of range; the digits are still consumed; the value is kept.
  std::string over = reference(L::max(), 10);
  ++over.back();
  T keep = T(7);
  std::from_chars_result f = std::from_chars(over.data(), over.data() + over.size(), keep);
  CHECK_AT(
      f.ec == std::errc::result_out_of_range && f.ptr == over.data() + over.size() && keep == 7,
      type);
  if (L::is_signed) {
    std::string under = reference(L::min(), 10);
    ++under.back();
    f = std::from_chars(under.data(), under.data() + under.size(), keep);
    CHECK_AT(
        f.ec == std::errc::result_out_of_range && f.ptr == under.data() + under.size() && keep == 7,
        type);
  }
}

void test_every_type_and_base() {
  check_type<char>("char");
  check_type<signed char>("signed char");
  check_type<unsigned char>("unsigned char");
  check_type<short>("short");
  check_type<unsigned short>("unsigned short");
  check_type<int>("int");
  check_type<unsigned>("unsigned");
  check_type<long>("long");
  check_type<unsigned long>("unsigned long");
  check_type<long long>("long long");
  check_type<unsigned long long>("unsigned long long");
}

void test_known_texts() {
  char buf[70];
  std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, LLONG_MIN);
  CHECK(std::string(buf, r.ptr) == "-9223372036854775808");
  r = std::to_chars(buf, buf + sizeof buf, ULLONG_MAX, 2);
  CHECK(std::string(buf, r.ptr) == std::string(64, '1'));
  r = std::to_chars(buf, buf + sizeof buf, -255, 16);
  CHECK(std::string(buf, r.ptr) == "-ff");
  r = std::to_chars(buf, buf + sizeof buf, 1295, 36);
  CHECK(std::string(buf, r.ptr) == "zz");
  // Only the '-' fits: still too large.
  r = std::to_chars(buf, buf + 1, -5);
  CHECK(r.ec == std::errc::value_too_large && r.ptr == buf + 1);
  r = std::to_chars(buf, buf, 0);
  CHECK(r.ec == std::errc::value_too_large && r.ptr == buf);
}

// Decimal digits are made from the value scaled to fixed point, whose
// error is largest next to the ends of each digit count and of each block
// of eight: a hundred values on both sides of every power of ten, and
// blocks of eight holding a small or a large value under a higher part;
// both in a buffer with room to spare and in an exact fit.
void test_decimal_edges() {
  std::vector<unsigned long long> values;
  unsigned long long p = 10;
  for (int k = 1; k < 20; ++k, p *= 10)
    for (unsigned long long d = 0; d < 100; ++d) {
      values.push_back(p + d);
      values.push_back(p - 1 - d);
    }
  for (unsigned long long d = 0; d < 100; ++d)
    for (unsigned long long high : {42ull, 12345678ull, 99999999ull, 1844ull * 100000000ull}) {
      values.push_back(high * 100000000ull + d);
      values.push_back(high * 100000000ull + 99999999ull - d);
    }
  char buf[40];
  for (unsigned long long u : values) {
    const std::string want = reference(u, 10);
    std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, u);
    CHECK_AT(r.ec == std::errc() && std::string(buf, r.ptr) == want, want.c_str());
    check_value(u, 10, "unsigned long long");
    if (u <= UINT_MAX) {
      r = std::to_chars(buf, buf + sizeof buf, unsigned(u));
      CHECK_AT(r.ec == std::errc() && std::string(buf, r.ptr) == want, want.c_str());
      check_value(unsigned(u), 10, "unsigned");
    }
  }
}

void test_parse_errors() {
  struct Case {
    const char* text;
    int base;
    std::errc ec;
    int stop;    // where ptr ends, from the start
    long value;  // when ec is success
  };
  const Case cases[] = {
      {"", 10, std::errc::invalid_argument, 0, 0},
      {"-", 10, std::errc::invalid_argument, 0, 0},
      {"+1", 10, std::errc::invalid_argument, 0, 0},
      {" 1", 10, std::errc::invalid_argument, 0, 0},
      {"--1", 10, std::errc::invalid_argument, 0, 0},
      {"0x1a", 16, std::errc(), 1, 0},
      {"1a", 10, std::errc(), 1, 1},
      {"ZZ", 36, std::errc(), 2, 1295},
      {"Ff", 16, std::errc(), 2, 255},
      {"102", 2, std::errc(), 2, 2},
      {"2", 2, std::errc::invalid_argument, 0, 0},
      {"-0", 10, std::errc(), 2, 0},
      {"00000000000000000000000000000042", 10, std::errc(), 32, 42},
      {"99999999999999999999999999x", 10, std::errc::result_out_of_range, 26, 0},
      {"-99999999999999999999999999", 10, std::errc::result_out_of_range, 27, 0},
  };
  for (const Case& c : cases) {
    long v = -77;
    std::from_chars_result f = std::from_chars(c.text, c.text + std::strlen(c.text), v, c.base);
    CHECK_AT(f.ec == c.ec && f.ptr == c.text + c.stop, c.text);
    CHECK_AT(v == (c.ec == std::errc() ? c.value : -77), c.text);
  }

  // Unsigned types take no sign at all.
  unsigned u = 3;
  const char minus[] = "-1";
  std::from_chars_result f = std::from_chars(minus, minus + 2, u);
  CHECK(f.ec == std::errc::invalid_argument && f.ptr == minus && u == 3);

  // The end bounds the digits.
  const char digits[] = "12345";
  int n = 0;
  f = std::from_chars(digits, digits + 3, n);
  CHECK(f.ec == std::errc() && f.ptr == digits + 3 && n == 123);

  // A base without digits is refused, not looped on.
  char buf[8];
  std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, 5, 1);
  CHECK(r.ec == std::errc::invalid_argument);
  f = std::from_chars(digits, digits + 5, n, 37);
  CHECK(f.ec == std::errc::invalid_argument && f.ptr == digits);
}

template <class T, class = void>
struct to_chars_takes : std::false_type {};
template <class T>
struct to_chars_takes<T, decltype(void(std::to_chars(std::declval<char*>(), std::declval<char*>(),
                                                     std::declval<T>())))> : std::true_type {};
static_assert(to_chars_takes<int>::value && to_chars_takes<unsigned char>::value, "");
static_assert(!to_chars_takes<bool>::value, "");

static_assert((std::chars_format::fixed | std::chars_format::scientific) ==
                  std::chars_format::general,
              "");
static_assert((std::chars_format::general & std::chars_format::hex) == std::chars_format(0), "");
static_assert((std::chars_format::general ^ std::chars_format::fixed) ==
                  std::chars_format::scientific,
              "");

}  // namespace

int main() {
  test_every_type_and_base();
  test_known_texts();
  test_decimal_edges();
  test_parse_errors();
  return check::report();
}
