// <string>'s numeric conversions in one language mode and string ABI:
// parsing with its index and base, the two exceptions and what they leave
// alone, and the text of to_string / to_wstring at the types' limits.
#include <errno.h>
#include <float.h>
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdexcept>
#include <string>

#include "check.h"

namespace {

// Each char is cast by itself, with no decoding, which is enough for the digits, signs, points and
// "inf" compared here.
std::wstring widen(const std::string& s) {
  std::wstring w;
  for (char c : s) w += wchar_t(c);
  return w;
}

// Every parse failure: the right exception, naming the function, and no
// write through the index pointer.
template <class F>
void fails(const char* label, F parse, bool out_of_range, const char* name) {
  // The longest text passed in has 20 characters, so no parse could store 1234 itself: finding it
  // afterwards shows the index was not written.
  std::size_t idx = 1234;
  bool invalid = false, range = false;
  try {
    parse(&idx);
  } catch (const std::invalid_argument& e) {
    // The two exception types are siblings under logic_error, so neither handler can catch the
    // other's and the two flags tell them apart.
    invalid = true;
    CHECK_STR(e.what(), name);
  } catch (const std::out_of_range& e) {
    range = true;
    CHECK_STR(e.what(), name);
  }
  // If nothing is thrown, both flags stay false and this fails, so a parse that wrongly succeeds
  // is caught too.
  CHECK_AT(out_of_range ? range : invalid, label);
  CHECK_AT(idx == 1234, label);
}

template <class S>
void parse(const char* family) {
  // Builds S by casting each char of an ASCII literal, so one set of texts serves both narrow and
  // wide strings.
  const auto str = [](const char* s) {
    S r;
    for (; *s; ++s) r += typename S::value_type(*s);
    return r;
  };
  std::size_t idx = 0;
  // The index counts from the start of the string, skipped blanks included: two spaces, the sign
  // and two digits make 5.
  CHECK_AT(std::stoi(str("  -42abc"), &idx) == -42 && idx == 5, family);
  CHECK_AT(std::stoi(str("ff"), &idx, 16) == 255 && idx == 2, family);
  // Base 0 lets the prefix choose: 0x1F is 16 + 15 = 31, and the leading 0 of 017 means octal, 8 +
  // 7 = 15.
  CHECK_AT(std::stol(str("0x1F"), nullptr, 0) == 31 && std::stol(str("017"), nullptr, 0) == 15,
           family);
  CHECK_AT(std::stoll(str("-9223372036854775808")) == LLONG_MIN, family);
  CHECK_AT(std::stoull(str("18446744073709551615")) == ULLONG_MAX, family);
  CHECK_AT(std::stoul(str("z"), nullptr, 36) == 35, family);
  // One space and the five characters of 1.5e3 give 6; the x stops the parse without an error.
  CHECK_AT(std::stod(str(" 1.5e3x"), &idx) == 1500.0 && idx == 6, family);
  // These values are exact in binary, so comparing with == is sound.
  CHECK_AT(std::stof(str("0.25")) == 0.25f && std::stold(str("-2.5")) == -2.5L, family);
  CHECK_AT(isinf(std::stod(str("-inf"))) && isnan(std::stof(str("nan"))), family);
  // int's range is narrower than long's: checked separately.
  CHECK_AT(std::stoi(str("2147483647")) == INT_MAX && std::stoi(str("-2147483648")) == INT_MIN,
           family);

  struct Row {
    const char* text;
    bool out_of_range;
  };
  // The first four hold no leading digit, so nothing converts and invalid_argument is due. The
  // last is above ULLONG_MAX (18446744073709551615), so it overflows even the widest type.
  const Row ints[] = {
      {"", false}, {"   ", false}, {"-", false}, {"x1", false}, {"99999999999999999999", true}};
  for (const Row& r : ints) {
    const S s = str(r.text);
    fails(
        r.text, [&](std::size_t* i) { std::stoi(s, i); }, r.out_of_range, "stoi");
    fails(
        r.text, [&](std::size_t* i) { std::stol(s, i); }, r.out_of_range, "stol");
    fails(
        r.text, [&](std::size_t* i) { std::stoul(s, i); }, r.out_of_range, "stoul");
    fails(
        r.text, [&](std::size_t* i) { std::stoll(s, i); }, r.out_of_range, "stoll");
    fails(
        r.text, [&](std::size_t* i) { std::stoull(s, i); }, r.out_of_range, "stoull");
  }
  // One past INT_MAX still fits a 64-bit long, so an overflow check on long alone would let it
  // through.
  fails(
      "int above", [&](std::size_t* i) { std::stoi(str("2147483648"), i); }, true, "stoi");
  fails(
      "int below", [&](std::size_t* i) { std::stoi(str("-2147483649"), i); }, true, "stoi");
  // 9 is no octal digit, so nothing converts: invalid_argument, not out_of_range.
  fails(
      "base", [&](std::size_t* i) { std::stoi(str("9"), i, 8); }, false, "stoi");

  // A point or an exponent without digits is no number, while 1e999999 is too large even for long
  // double.
  const Row floats[] = {{"", false}, {".", false}, {"e5", false}, {"1e999999", true}};
  for (const Row& r : floats) {
    const S s = str(r.text);
    fails(
        r.text, [&](std::size_t* i) { std::stof(s, i); }, r.out_of_range, "stof");
    fails(
        r.text, [&](std::size_t* i) { std::stod(s, i); }, r.out_of_range, "stod");
    fails(
        r.text, [&](std::size_t* i) { std::stold(s, i); }, r.out_of_range, "stold");
  }
  // 1e60 is above FLT_MAX (about 3.4e38) but well within double, so only stof may refuse it.
  fails(
      "float only", [&](std::size_t* i) { std::stof(str("1e60"), i); }, true, "stof");

  // A successful parse leaves the caller's errno as it was.
  errno = EDOM;
  // The && runs left to right, so errno is read after both parses. A range error would be ERANGE,
  // so EDOM can only be the caller's value.
  CHECK_AT(std::stoi(str("7")) == 7 && std::stod(str("7")) == 7.0 && errno == EDOM, family);
  errno = 0;
}

void to_text() {
  struct Row {
    std::string got;
    const char* want;
  };
  // The floating rows follow printf's %f, with six decimals: 1e-7 rounds to 0.000000. The LONG_MIN
  // and ULONG_MAX rows expect a 64-bit long.
  const Row rows[] = {
      {std::to_string(0), "0"},
      {std::to_string(-1), "-1"},
      {std::to_string(INT_MIN), "-2147483648"},
      {std::to_string(UINT_MAX), "4294967295"},
      {std::to_string(LONG_MIN), "-9223372036854775808"},
      {std::to_string(LLONG_MAX), "9223372036854775807"},
      {std::to_string(ULONG_MAX), "18446744073709551615"},
      {std::to_string(ULLONG_MAX), "18446744073709551615"},
      {std::to_string(0.1f), "0.100000"},
      {std::to_string(-2.5), "-2.500000"},
      {std::to_string(1e-7), "0.000000"},
      {std::to_string(3.25L), "3.250000"},
      {std::to_string(-HUGE_VAL), "-inf"},
  };
  for (const Row& r : rows) CHECK_STR(r.got.c_str(), r.want);
  CHECK(std::to_wstring(INT_MIN) == L"-2147483648" &&
        std::to_wstring(ULLONG_MAX) == L"18446744073709551615");
  CHECK(std::to_wstring(-2.5f) == L"-2.500000" && std::to_wstring(3.25L) == L"3.250000");

  // Every digit count: both sides of each power of ten, in each width,
  // both signs.
  char want[32];
  // p runs from 1 to 10^19, the last power of ten that fits 64 bits. The final p *= 10 wraps,
  // which is defined for unsigned, and its result is not used.
  unsigned long long p = 1;
  for (int k = 0; k < 20; ++k, p *= 10) {
    // For k = 0 this gives 0, 1 and 2, so zero is covered; for k = 3 it gives 999, 1000 and 1001,
    // where the digit count changes.
    const unsigned long long around[] = {p - 1, p, p + 1};
    for (unsigned long long u : around) {
      // The expected text also serves as the failure label. 32 bytes hold 20 digits, a sign and
      // the terminator.
      snprintf(want, sizeof want, "%llu", u);
      CHECK_AT(std::to_string(u) == want && std::to_string(static_cast<unsigned long>(u)) == want &&
                   std::to_wstring(u) == widen(want),
               want);
      if (u <= UINT_MAX) CHECK_AT(std::to_string(static_cast<unsigned>(u)) == want, want);
      // Only the values around 10^19 stop here: they have no signed counterpart, so the checks
      // below would not compare the same number.
      if (u > LLONG_MAX) continue;
      CHECK_AT(std::to_string(static_cast<long long>(u)) == want, want);
      snprintf(want, sizeof want, "-%llu", u);
      // u is at most LLONG_MAX here, so the negation cannot overflow. For u = 0 the buffer holds
      // "-0", but an integer has no negative zero, hence the "0" chosen below.
      const long long neg = -static_cast<long long>(u);
      CHECK_AT(std::to_string(neg) == (u ? want : "0") &&
                   std::to_string(static_cast<long>(neg)) == (u ? want : "0") &&
                   std::to_wstring(neg) == widen(u ? want : "0"),
               want);
      if (u <= INT_MAX) CHECK_AT(std::to_string(static_cast<int>(neg)) == (u ? want : "0"), want);
    }
  }

  // Beyond any small buffer: DBL_MAX has 309 integer digits, LDBL_MAX may
  // have thousands.
  const std::string big = std::to_string(DBL_MAX);
  // The 7 is the point and six decimals, so the whole text has 316 characters.
  CHECK(big.size() == 309 + 7 && big.compare(0, 6, "179769") == 0 &&
        big.compare(big.size() - 7, 7, ".000000") == 0);
  CHECK(std::to_wstring(DBL_MAX) == widen(big));
  const std::string lbig = std::to_string(LDBL_MAX);
  // LDBL_MAX_10_EXP is the highest power of ten in range, and 10^n has n + 1 digits, hence the 1.
  CHECK(lbig.size() == std::size_t(LDBL_MAX_10_EXP) + 1 + 7 &&
        std::to_wstring(LDBL_MAX) == widen(lbig));
}

}  // namespace

int main() {
  parse<std::string>("string");
  parse<std::wstring>("wstring");
  to_text();
  return check::report();
}
