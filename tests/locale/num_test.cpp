// num_get and num_put against the C library: integer and floating-point
// text in every format, grouping in real and synthetic locales, the
// parsing table with its limits and error states, round trips, and the
// two parsing paths agreeing.
#include <errno.h>
#include <float.h>
#include <langinfo.h>
#include <limits.h>
#include <locale.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include <ios>
#include <locale>
#include <string>

#include "check.h"
#include "stream_fixtures.h"

namespace {

// Drives the number facets directly on a bare std::ios_base, with no stream in between, so that
// each result depends on just the flags, width, precision and locale a test sets. On output,
// put_long and put_float format one value into a small chunked buffer and return the text, which
// the callers compare with snprintf or a literal. On input, a chunked source goes through num_get,
// and the value, the error state and often the unread rest are compared with a table row. The
// io_state constructor must run _M_init before imbue, because the ios_base constructor leaves its
// members unset and _M_init also sets the locale. The tests share no state, and main returns what
// check::report gives.
struct io_state : std::ios_base {
  explicit io_state(const std::locale& l = std::locale::classic()) {
    _M_init();
    imbue(l);
  }
};

typedef std::ios_base::iostate iostate;
using std::ios_base;

// A numpunct with a chosen grouping and separator.
struct grouping_punct : std::numpunct<char> {
  // Group sizes as raw char values, rightmost group first, with the last one repeating: "\3\2"
  // means three digits, then twos. The decimal point and the bool names stay those of the base
  // numpunct.
  std::string g;
  char sep;
  grouping_punct(const std::string& grouping, char s) : g(grouping), sep(s) {}
  std::string do_grouping() const override { return g; }
  char do_thousands_sep() const override { return sep; }
};

// The facet and the io_state must come from the same locale: the facet is looked up in l, but
// num_put takes the punctuation from the locale imbued in io. Narrower arguments are converted to
// long long first, so this reaches just that overload of put.
std::string put_long(long long v, ios_base::fmtflags f, std::streamsize width = 0,
                     const std::locale& l = std::locale::classic(), char fill = ' ') {
  fixtures::chunked_buf<char> buf(std::string(), 7);
  io_state io(l);
  io.flags(f);
  io.width(width);
  std::use_facet<std::num_put<char> >(l).put(std::ostreambuf_iterator<char>(&buf), io, fill, v);
  // num_put has to reset the width after use. Checking it here covers each value the callers
  // format.
  CHECK(io.width() == 0);
  return buf.sink();
}

// T selects the overload, double or long double. The precision is handed on as given, even when
// negative, so callers can test how num_put treats it.
template <class T>
std::string put_float(T v, ios_base::fmtflags f, std::streamsize prec, std::streamsize width = 0,
                      const std::locale& l = std::locale::classic()) {
  fixtures::chunked_buf<char> buf(std::string(), 7);
  io_state io(l);
  io.flags(f);
  io.precision(prec);
  io.width(width);
  std::use_facet<std::num_put<char> >(l).put(std::ostreambuf_iterator<char>(&buf), io, ' ', v);
  CHECK(io.width() == 0);
  return buf.sink();
}

// Integers against snprintf over bases, flags, adjustments and widths.
void integer_formatting_matrix() {
  // Zero is here because it takes no 0x prefix under showbase, and the negative values because
  // octal and hex print their two's complement bits.
  const long long values[] = {0, 1, -1, 42, -42, 255, LLONG_MIN, LLONG_MAX, 1234567};
  const ios_base::fmtflags bases[] = {ios_base::dec, ios_base::oct, ios_base::hex,
                                      ios_base::fmtflags()};
  // Internal adjustment is left out because printf has no flag for it with a space fill; it is
  // checked by literals after the loops.
  const ios_base::fmtflags adjusts[] = {ios_base::fmtflags(), ios_base::left, ios_base::right};
  const std::streamsize widths[] = {-1, 0, 3, 20, 300};
  char label[160];
  for (long long v : values)
    for (ios_base::fmtflags base : bases)
      for (int extra = 0; extra < 8; ++extra)
        for (ios_base::fmtflags adj : adjusts)
          for (std::streamsize w : widths) {
            ios_base::fmtflags f = base | adj;
            if (extra & 1) f |= ios_base::showbase;
            if (extra & 2) f |= ios_base::showpos;
            if (extra & 4) f |= ios_base::uppercase;
            // An empty base field prints as decimal, so it shares the d conversion with
            // ios_base::dec.
            const bool dec = base != ios_base::oct && base != ios_base::hex;
            char fmt[16];
            // Builds the matching printf format. Left, hex, showbase and uppercase give "%-#*llX";
            // decimal with showpos gives "%+*lld". The plus sign goes just to decimal and the #
            // just to octal and hex, since showpos does nothing for unsigned conversions and
            // showbase nothing for decimal.
            snprintf(fmt, sizeof fmt, "%%%s%s%s*ll%s", adj == ios_base::left ? "-" : "",
                     dec && (f & ios_base::showpos) ? "+" : "",
                     !dec && (f & ios_base::showbase) ? "#" : "",
                     dec                         ? "d"
                     : base == ios_base::oct     ? "o"
                     : (f & ios_base::uppercase) ? "X"
                                                 : "x");
            // printf reads a negative * width as a request for left alignment, while num_put is
            // expected to add no padding, so -1 becomes 0 here. put_long still gets the original
            // w.
            const int pw = w > 0 ? static_cast<int>(w) : 0;
            char want[400];
            snprintf(want, sizeof want, fmt, pw, v);
            snprintf(label, sizeof label, "%lld flags %x width %ld (%s)", v,
                     static_cast<unsigned>(f), static_cast<long>(w), want);
            CHECK_AT(put_long(v, f, w) == want, label);
          }
  // Internal padding with '0' is printf's zero flag.
  char want[64];
  // The reference is 0x0000ff: the zeros go between the prefix and the digits, where internal
  // adjustment puts its fill.
  snprintf(want, sizeof want, "%#0*llx", 8, 255LL);
  CHECK(put_long(255, ios_base::hex | ios_base::showbase | ios_base::internal, 8,
                 std::locale::classic(), '0') == want);
  // The text -42 has three characters, so a width of 6 leaves three fill characters, placed after
  // the sign.
  CHECK(put_long(-42, ios_base::internal, 6, std::locale::classic(), '=') == "-===42");
  CHECK(put_long(255, ios_base::hex | ios_base::showbase | ios_base::internal, 8,
                 std::locale::classic(), '=') == "0x====ff");
  // Unsigned decimal never has a sign.
  fixtures::chunked_buf<char> buf(std::string(), 7);
  io_state io;
  // Setting the flags replaces the default dec as well, so this also covers an empty base field
  // with an unsigned value.
  io.flags(ios_base::showpos);
  std::use_facet<std::num_put<char> >(std::locale::classic())
      .put(std::ostreambuf_iterator<char>(&buf), io, ' ', 42UL);
  CHECK(buf.sink() == "42");
}

void bool_and_pointer_output() {
  // The bool becomes the long long 1 on the way into put_long, so this checks the integer text and
  // not the bool overload.
  CHECK(put_long(true, ios_base::showpos) == "+1");
  fixtures::chunked_buf<char> buf(std::string(), 2);
  io_state io;
  const std::num_put<char>& np = std::use_facet<std::num_put<char> >(std::locale::classic());
  io.flags(ios_base::boolalpha | ios_base::left);
  io.width(7);
  np.put(std::ostreambuf_iterator<char>(&buf), io, '*', true);
  // A bool name has no sign or prefix to split at, so internal pads in front, as right does. The
  // width is set again because the put before it reset it to 0.
  io.flags(ios_base::boolalpha | ios_base::internal);
  io.width(7);
  np.put(std::ostreambuf_iterator<char>(&buf), io, '*', false);
  CHECK(buf.sink() ==
        "true***"
        "**false");

  fixtures::chunked_buf<char> pbuf(std::string(), 2);
  // Pointers print in lower-case hex with a prefix whatever the flags say, so oct and uppercase
  // must have no effect on the text and must still be set afterwards. A null pointer prints as
  // plain 0, which joined to 0xabc makes 00xabc.
  io.flags(ios_base::oct | ios_base::uppercase);
  np.put(std::ostreambuf_iterator<char>(&pbuf), io, ' ', static_cast<const void*>(0));
  np.put(std::ostreambuf_iterator<char>(&pbuf), io, ' ', reinterpret_cast<const void*>(0xabcUL));
  CHECK(pbuf.sink() == "00xabc");
  CHECK(io.flags() == (ios_base::oct | ios_base::uppercase));

  // A failed iterator writes nothing and the width is reset all the same.
  fixtures::chunked_buf<char> full(std::string(), 0, 2);
  // Ten characters are more than this buffer takes, so the write fails part of the way through.
  io.flags(ios_base::dec);
  io.width(10);
  std::ostreambuf_iterator<char> it =
      np.put(std::ostreambuf_iterator<char>(&full), io, ' ', 12345L);
  CHECK(it.failed() && io.width() == 0);
  io.width(5);
  // The iterator passed in has already failed. The facet must keep that state and still reset the
  // width.
  it = np.put(it, io, ' ', 1L);
  CHECK(it.failed() && io.width() == 0 && full.sink().size() <= 2);
}

// Floating point against snprintf for every field, flag and precision.
void float_formatting() {
  // The special values are here for their signs and names: -0.0 keeps its minus, and infinities
  // and NaN print as words that follow uppercase but take no digits.
  const double values[] = {0.0,  -0.0,  1.0,       -1.5,      3.14159265358979, 1234567.0,
                           1e-7, 1e300, -2.5e-300, 1.0 / 0.0, -1.0 / 0.0,       __builtin_nan("")};
  // Fixed and scientific together select the hexadecimal form, printf's a conversion.
  const ios_base::fmtflags fields[] = {ios_base::fmtflags(), ios_base::fixed, ios_base::scientific,
                                       ios_base::fixed | ios_base::scientific};
  const std::streamsize precs[] = {-1, 0, 1, 6, 17, 40};
  char fmt[16], want[512], label[600];
  for (double v : values)
    for (ios_base::fmtflags field : fields)
      for (int extra = 0; extra < 8; ++extra)
        for (std::streamsize p : precs) {
          ios_base::fmtflags f = field;
          if (extra & 1) f |= ios_base::showpoint;
          if (extra & 2) f |= ios_base::showpos;
          if (extra & 4) f |= ios_base::uppercase;
          const bool hexf = field == (ios_base::fixed | ios_base::scientific);
          const bool up = f & ios_base::uppercase;
          // Scientific with showpos, showpoint and uppercase gives "%+#.*E". The hexadecimal form
          // has no ".*" because num_put ignores the precision there, which is also why the calls
          // below pass one argument fewer for it.
          snprintf(fmt, sizeof fmt, "%%%s%s%s%c", (f & ios_base::showpos) ? "+" : "",
                   (f & ios_base::showpoint) ? "#" : "", hexf ? "" : ".*",
                   field == ios_base::fixed        ? 'f'
                   : field == ios_base::scientific ? (up ? 'E' : 'e')
                   : hexf                          ? (up ? 'A' : 'a')
                                                   : (up ? 'G' : 'g'));
          // A negative precision is expected to act as the default of 6. The reference is built
          // with 6 while put_float gets the raw -1.
          const int prec = p < 0 ? 6 : static_cast<int>(p);
          if (hexf)
            snprintf(want, sizeof want, fmt, v);
          else
            snprintf(want, sizeof want, fmt, prec, v);
          snprintf(label, sizeof label, "%s prec %ld: %s", fmt, static_cast<long>(p), want);
          CHECK_AT(put_float(v, f, p) == want, label);
          // long double through the L modifier.
          char lfmt[16];
          // Puts the L before the conversion letter by copying the format without its last
          // character and then adding that character back: "%+.*e" becomes "%+.*Le".
          snprintf(lfmt, sizeof lfmt, "%.*sL%s", static_cast<int>(strlen(fmt) - 1), fmt,
                   fmt + strlen(fmt) - 1);
          if (hexf)
            snprintf(want, sizeof want, lfmt, static_cast<long double>(v));
          else
            snprintf(want, sizeof want, lfmt, prec, static_cast<long double>(v));
          CHECK_AT(put_float(static_cast<long double>(v), f, p) == want, label);
        }
  // Long texts take the second attempt; a width beyond the stack block is
  // padded in blocks.
  char big[400];
  // 1e300 has 301 digits before the point, so the text is 304 characters long and fits in big.
  snprintf(big, sizeof big, "%.*f", 2, 1e300);
  CHECK(put_float(1e300, ios_base::fixed, 2) == big);
  // An empty float field works like printf's g, which drops trailing zeros: 1.5 at precision 6
  // stays three characters, and the other 4997 are fill.
  const std::string wide = put_float(1.5, ios_base::left, 6, 5000);
  CHECK(wide.size() == 5000 && wide.compare(0, 3, "1.5") == 0 &&
        wide.find_first_not_of(' ', 3) == std::string::npos);
  // A large precision is formatted in full, on the heap: no buffer is
  // sized by the caller's value on the stack.
  const std::string long_fraction = put_float(1.0, ios_base::fixed, 100000, 3);
  CHECK_EQ(long_fraction.size(), 100002u);
  CHECK(long_fraction.compare(0, 2, "1.") == 0 &&
        long_fraction.find_first_not_of('0', 2) == std::string::npos);
}

// Grouping both ways in real locales, against printf's ' flag there.
void grouping_in_locales() {
  const char* const names[] = {"de_DE.UTF-8", "en_US.UTF-8", "en_IN.UTF-8", "fr_FR.UTF-8"};
  const long long values[] = {0, 7, 999, 1000, -1234567, 123456789012LL, LLONG_MIN};
  for (const char* name : names) {
    locale_t c = newlocale(LC_ALL_MASK, name, 0);
    CHECK_AT(c != 0, name);
    // Without the C locale there is no reference text, and freelocale must not be called on a null
    // handle.
    if (!c) continue;
    const std::locale l(name);
    // Switches the calling thread alone, so that snprintf uses the named locale's separators. The
    // old handle is kept for restoring.
    const locale_t old = uselocale(c);
    char want[128];
    for (long long v : values) {
      snprintf(want, sizeof want, "%'lld", v);
      std::string w = want;
      // The char facets narrow U+202F to a space.
      for (size_t at; (at = w.find("\xe2\x80\xaf")) != std::string::npos;) w.replace(at, 3, " ");
      // w has been narrowed by now, so it holds the same bytes the char facet writes, and the read
      // below expects the same separator.
      CHECK_AT(put_long(v, ios_base::dec, 0, l) == w, name);

      // And back.
      fixtures::chunked_buf<char> src(w, 1);
      io_state io(l);
      iostate err = ios_base::goodbit;
      long long got = 0;
      std::use_facet<std::num_get<char> >(l).get(std::istreambuf_iterator<char>(&src),
                                                 std::istreambuf_iterator<char>(), io, err, got);
      // An error state of eofbit alone means that the whole text was read and its grouping
      // accepted.
      CHECK_AT(got == v && err == ios_base::eofbit, w.c_str());
    }
    snprintf(want, sizeof want, "%'.2f", 1234567.125);
    std::string w = want;
    for (size_t at; (at = w.find("\xe2\x80\xaf")) != std::string::npos;) w.replace(at, 3, " ");
    // 1234567.125 is exact in binary and lies halfway between two results at two decimals, so
    // num_put must round the tie as printf does.
    CHECK_AT(put_float(1234567.125, ios_base::fixed, 2, 0, l) == w, name);
    // The thread must leave the locale before it is freed, since freeing one that is still in use
    // is undefined.
    uselocale(old);
    freelocale(c);
  }
}

// One input and what reading it must give. The value is kept as long long for each type tested, so
// the largest unsigned long is written as -1. The rest is the text the returned iterator has not
// consumed.
struct ParseRow {
  const char* in;
  ios_base::fmtflags base;
  long long value;
  iostate err;
  const char* rest;
};

template <class T>
void parse_one(const ParseRow& r, const std::locale& l, const char* type) {
  // Repeats the row with different buffer sizes, because the result must not depend on how the
  // input is split up.
  for (size_t area : {size_t(0), size_t(1), size_t(4096)}) {
    fixtures::chunked_buf<char> src(r.in, area);
    io_state io(l);
    io.flags(r.base);
    iostate err = ios_base::goodbit;
    // 77 is no row's expected value, so a get that stores nothing is noticed.
    T v = T(77);
    std::istreambuf_iterator<char> it = std::use_facet<std::num_get<char> >(l).get(
        std::istreambuf_iterator<char>(&src), std::istreambuf_iterator<char>(), io, err, v);
    std::string rest;
    for (; it != std::istreambuf_iterator<char>(); ++it) rest += *it;
    char label[160];
    snprintf(label, sizeof label, "%s as %s, area %zu", r.in, type, area);
    CHECK_AT(static_cast<long long>(v) == r.value, label);
    CHECK_AT(err == r.err, label);
    CHECK_AT(rest == r.rest, label);
  }
}

// Short names that keep the tables readable. In the integer tables, none clears the base field, so
// that the prefix of the input chooses the base, as strtol does with base 0.
const iostate good = ios_base::goodbit, fail = ios_base::failbit, eof = ios_base::eofbit;
const ios_base::fmtflags none = ios_base::fmtflags();

// The integer table: prefixes, signs, limits and one past them.
void integer_parsing() {
  // In "08" the leading 0 selects octal, so the 8 ends the number and stays unread. In "0xg" the
  // prefix is consumed before the missing digit is noticed, so just the g is left. Overflow still
  // reads the remaining digits and stores the nearest limit with failbit. Twenty-one octal sevens
  // are 63 one bits, exactly LLONG_MAX, and the row after it is one more.
  const ParseRow longs[] = {
      {"42 ", ios_base::dec, 42, good, " "},
      {"42", ios_base::dec, 42, eof, ""},
      {"", ios_base::dec, 0, fail | eof, ""},
      {"-", ios_base::dec, 0, fail | eof, ""},
      {"+x", ios_base::dec, 0, fail, "x"},
      {"0x1A", none, 26, eof, ""},
      {"017", none, 15, eof, ""},
      {"0", none, 0, eof, ""},
      {"08", none, 0, good, "8"},
      {"ff", ios_base::hex, 255, eof, ""},
      {"0xff", ios_base::hex, 255, eof, ""},
      {"0XFF", ios_base::hex, 255, eof, ""},
      {"007", ios_base::dec, 7, eof, ""},
      {"0xg", none, 0, fail, "g"},
      {"0x", none, 0, fail | eof, ""},
      {"3.7", ios_base::dec, 3, good, ".7"},
      {"1,234", ios_base::dec, 1, good, ",234"},
      {"9223372036854775807", ios_base::dec, LLONG_MAX, eof, ""},
      {"9223372036854775808", ios_base::dec, LLONG_MAX, fail | eof, ""},
      {"-9223372036854775808", ios_base::dec, LLONG_MIN, eof, ""},
      {"-9223372036854775809", ios_base::dec, LLONG_MIN, fail | eof, ""},
      {"99999999999999999999999 ", ios_base::dec, LLONG_MAX, fail, " "},
      {"-0x8000000000000000", none, LLONG_MIN, eof, ""},
      {"777777777777777777777", ios_base::oct, LLONG_MAX, eof, ""},
      {"1000000000000000000000", ios_base::oct, LLONG_MAX, fail | eof, ""},
  };
  for (const ParseRow& r : longs) {
    parse_one<long>(r, std::locale::classic(), "long");
    parse_one<long long>(r, std::locale::classic(), "long long");
  }
  // A minus sign is accepted for unsigned types and negates modulo the type's range, so -1 gives
  // the maximum without failbit. Just a magnitude that is too large fails.
  const ParseRow unsigneds[] = {
      {"-1", ios_base::dec, 4294967295LL, eof, ""},
      {"4294967295", ios_base::dec, 4294967295LL, eof, ""},
      {"4294967296", ios_base::dec, 4294967295LL, fail | eof, ""},
  };
  for (const ParseRow& r : unsigneds)
    parse_one<unsigned int>(r, std::locale::classic(), "unsigned");
  parse_one<unsigned short>({"65536", ios_base::dec, 65535, fail | eof, ""}, std::locale::classic(),
                            "unsigned short");
  parse_one<unsigned short>({"-1", ios_base::dec, 65535, eof, ""}, std::locale::classic(),
                            "unsigned short");
  // The expected -1 is ULONG_MAX after parse_one's cast to long long. The next row clamps to the
  // same value, so the error state tells the two apart.
  parse_one<unsigned long>({"18446744073709551615", ios_base::dec, -1, eof, ""},
                           std::locale::classic(), "unsigned long");
  parse_one<unsigned long>({"18446744073709551616", ios_base::dec, -1, fail | eof, ""},
                           std::locale::classic(), "unsigned long");

  // Well-formed decimal input agrees with strtoll and strtoull.
  const char* const decimals[] = {"0", "-0", "+17", "123456789", "-987654321012", "00000000000012"};
  for (const char* s : decimals) {
    parse_one<long long>({s, ios_base::dec, strtoll(s, 0, 10), eof, ""}, std::locale::classic(),
                         "long long vs strtoll");
    // strtoull negates a signed input in unsigned arithmetic, and the cast brings back the same
    // bits, so the negative entries can be compared too.
    parse_one<unsigned long long>(
        {s, ios_base::dec, static_cast<long long>(strtoull(s, 0, 10)), eof, ""},
        std::locale::classic(), "unsigned long long vs strtoull");
  }
}

// Synthetic groupings on a user numpunct: sizes that repeat, end grouping
// (0, 127 and above) and mismatches in input.
void synthetic_grouping() {
  struct Row {
    std::string grouping;
    long long v;
    const char* text;
  };
  // "\3\2" takes 567, then 34, then 12. A size of \377 or \200 ends the grouping, which leaves
  // 1234 whole in front of 567. The zero size needs the string constructor with a length, because
  // a plain literal would end at the null and be empty.
  const Row rows[] = {
      {"\3", 1234567, "1,234,567"},
      {"\3\2", 1234567, "12,34,567"},
      {"\3", 123, "123"},
      {"\1", 1234, "1,2,3,4"},
      {"\3\377", 1234567, "1234,567"},
      {"\3\200", 1234567, "1234,567"},
      {std::string("\0", 1), 12345, "12345"},
      {"\3", -1234, "-1,234"},
  };
  for (const Row& r : rows) {
    // The new locale owns the facet and deletes it with its last reference, so there is no delete
    // here.
    const std::locale l(std::locale::classic(), new grouping_punct(r.grouping, ','));
    CHECK_AT(put_long(r.v, ios_base::dec, 0, l) == r.text, r.text);
  }
  CHECK(put_float(1234567.0, ios_base::fixed, 0, 0,
                  std::locale(std::locale::classic(), new grouping_punct("\3", ','))) ==
        "1,234,567");
  // Just one digit stands before the point here, and the digits of the exponent are not grouped.
  CHECK(put_float(1234567.0, ios_base::fmtflags(), 6, 0,
                  std::locale(std::locale::classic(), new grouping_punct("\3", ','))) ==
        "1.23457e+06");
  // 3.0 is 1.5 times 2, hence 0x1.8p+1. With groups of one digit, any attempt to group the
  // hexadecimal form would show up.
  CHECK(put_float(3.0, ios_base::fixed | ios_base::scientific, 6, 0,
                  std::locale(std::locale::classic(), new grouping_punct("\1", ','))) ==
        "0x1.8p+1");

  // Grouped input: separators checked against the grouping, the value
  // delivered; overflow under grouping still clamps.
  const std::locale g(std::locale::classic(), new grouping_punct("\3", ','));
  // In "1,23" the last group is too short, so the value 123 is delivered along with failbit. A
  // separator with no digits before it stops the read with value 0 and stays unread: "1,,234"
  // consumes the first comma and leaves ",234".
  const ParseRow grouped[] = {
      {"1,234", ios_base::dec, 1234, eof, ""},
      {"1,23", ios_base::dec, 123, fail | eof, ""},
      {",123", ios_base::dec, 0, fail, ",123"},
      {"1,,234", ios_base::dec, 0, fail, ",234"},
      {"12,345,678 ", ios_base::dec, 12345678, good, " "},
      {"99,999,999,999,999,999,999,999", ios_base::dec, LLONG_MAX, fail | eof, ""},
  };
  for (const ParseRow& r : grouped) parse_one<long long>(r, g, "grouped long long");
}

void float_parsing() {
  struct Row {
    const char* in;
    double value;
    iostate err;
    const char* rest;
  };
  // An exponent without digits fails the whole number, so "1e+" gives 0 and not 1. Overflow stores
  // the largest finite value with the input's sign. Words such as inf are not read, and neither is
  // a hexadecimal prefix: "0x1p3" is a plain 0 that leaves "x1p3". A second point ends the number
  // without an error.
  const Row rows[] = {
      {"1.5e3", 1500.0, eof, ""},
      {"1e+", 0.0, fail | eof, ""},
      {"1ex", 0.0, fail, "x"},
      {"000.5", 0.5, eof, ""},
      {"-.25 ", -0.25, good, " "},
      {".", 0.0, fail | eof, ""},
      {"-", 0.0, fail | eof, ""},
      {"1e999", DBL_MAX, fail | eof, ""},
      {"-1e999", -DBL_MAX, fail | eof, ""},
      {"inf", 0.0, fail, "inf"},
      {"0x1p3", 0.0, good, "x1p3"},
      {"1.2.3", 1.2, good, ".3"},
  };
  for (const Row& r : rows)
    for (size_t area : {size_t(0), size_t(1), size_t(4096)}) {
      fixtures::chunked_buf<char> src(r.in, area);
      io_state io;
      iostate err = ios_base::goodbit;
      double v = 77;
      std::istreambuf_iterator<char> it =
          std::use_facet<std::num_get<char> >(std::locale::classic())
              .get(std::istreambuf_iterator<char>(&src), std::istreambuf_iterator<char>(), io, err,
                   v);
      std::string rest;
      for (; it != std::istreambuf_iterator<char>(); ++it) rest += *it;
      CHECK_AT(v == r.value && err == r.err && rest == r.rest, r.in);
    }
}

// Random bit patterns survive num_put then num_get, in both character
// types, for every floating type.
template <class T, class C>
void round_trip(unsigned seed, int count) {
  // The generator starts from a fixed seed, so each run tests the same bit patterns.
  unsigned long long x = seed;
  const std::num_put<C>& np = std::use_facet<std::num_put<C> >(std::locale::classic());
  const std::num_get<C>& ng = std::use_facet<std::num_get<C> >(std::locale::classic());
  int bad = 0;
  for (int i = 0; i < count; ++i) {
    T v;
    unsigned char bytes[sizeof(T)];
    for (size_t k = 0; k < sizeof bytes; ++k) {
      x = x * 6364136223846793005ULL + 1442695040888963407ULL;
      // Takes the top byte, since the low bits of a generator modulo a power of two repeat after
      // short periods.
      bytes[k] = static_cast<unsigned char>(x >> 56);
    }
    memcpy(&v, bytes, sizeof v);
    if (!(v == v) || v - v != 0) continue;  // NaNs and infinities do not read back
    if (sizeof(T) > sizeof(double) && LDBL_MANT_DIG == 64) {
      // x87: the explicit integer bit must match the exponent.
      long double t = static_cast<long double>(v);
      memcpy(&t, &v, sizeof v);
      if (!(t == t)) continue;
    }
    fixtures::chunked_buf<C> out(std::basic_string<C>(), 7);
    io_state io;
    io.flags(ios_base::scientific);
    // Scientific form prints one digit before the point, so this gives max_digits10 significant
    // digits, enough to identify the value. For an IEEE double that is 17 digits, a precision of
    // 16.
    io.precision(std::numeric_limits<T>::max_digits10 - 1);
    np.put(std::ostreambuf_iterator<C>(&out), io, C(' '), v);
    // Reading uses a different chunk size from writing, so the breaks fall at other places in the
    // text.
    fixtures::chunked_buf<C> in(out.sink(), 3);
    iostate err = ios_base::goodbit;
    T back = 0;
    ng.get(std::istreambuf_iterator<C>(&in), std::istreambuf_iterator<C>(), io, err, back);
    // Comparing bytes also tells -0.0 from 0.0, which == would not. An x87 long double has 10
    // bytes of value and the rest is padding, which must be left out.
    if (memcmp(&back, &v, sizeof(T) > 10 && LDBL_MANT_DIG == 64 ? 10 : sizeof(T)) != 0 ||
        err != ios_base::eofbit)
      ++bad;
  }
  CHECK_EQ(bad, 0);
}

// Both parsing paths, the classic locale's and the general one (C.UTF-8
// has the same punctuation), agree on one corpus.
void classic_and_general_paths() {
  const std::locale general("C.UTF-8");
  // These two checks make sure that the locales really differ in the flag that separates the
  // paths. If both had the same one, the comparison below would prove nothing.
  CHECK(!std::__use_numpunct_cache<char>(std::locale::classic())._M_allocated);
  CHECK(std::__use_numpunct_cache<char>(general)._M_allocated);
  const char* const corpus[] = {"0",  "-0",      "12",  "+12x",      "0x1f",
                                "0X", "017",     "09",  "1.5e+3",    "-.5E-2",
                                "1e", "1e+x",    "..",  "+-1",       "1,000",
                                "ff", "9e99999", "  1", "00012.500", "18446744073709551616",
                                "-",  ""};
  const ios_base::fmtflags bases[] = {none, ios_base::dec, ios_base::hex, ios_base::oct};
  for (const char* s : corpus)
    for (ios_base::fmtflags b : bases) {
      // Index 0 holds the classic locale's results and index 1 the general one's.
      long lv[2];
      double dv[2];
      iostate le[2], de[2];
      std::string rest[2];
      for (int k = 0; k < 2; ++k) {
        const std::locale& l = k ? general : std::locale::classic();
        const std::num_get<char>& ng = std::use_facet<std::num_get<char> >(l);
        {
          fixtures::chunked_buf<char> src(s, 1);
          io_state io(l);
          io.flags(b);
          le[k] = ios_base::goodbit;
          std::istreambuf_iterator<char> it =
              ng.get(std::istreambuf_iterator<char>(&src), std::istreambuf_iterator<char>(), io,
                     le[k], lv[k]);
          for (; it != std::istreambuf_iterator<char>(); ++it) rest[k] += *it;
        }
        // The integer read has used up its source, so the floating-point read needs a new one. Its
        // flags stay at the default, as the base does not matter there.
        fixtures::chunked_buf<char> src(s, 1);
        io_state io(l);
        de[k] = ios_base::goodbit;
        dv[k] = 0;
        ng.get(std::istreambuf_iterator<char>(&src), std::istreambuf_iterator<char>(), io, de[k],
               dv[k]);
      }
      // No expected values are listed: the two paths must just agree, on failing input as well.
      CHECK_AT(lv[0] == lv[1] && le[0] == le[1] && rest[0] == rest[1], s);
      CHECK_AT(dv[0] == dv[1] && de[0] == de[1], s);
    }
}

void bool_and_pointer_input() {
  struct Row {
    const char* in;
    ios_base::fmtflags f;
    bool value;
    iostate err;
  };
  // With boolalpha the names are matched character by character: "tru" runs out of input and "fx"
  // meets a character that fits neither name. Without it a number is read, and 2 stores true but
  // sets failbit.
  const Row rows[] = {
      {"true", ios_base::boolalpha, true, eof},
      {"false ", ios_base::boolalpha, false, good},
      {"tru", ios_base::boolalpha, false, fail | eof},
      {"fx", ios_base::boolalpha, false, fail},
      {"1", none, true, eof},
      {"0 ", none, false, good},
      {"2", none, true, fail | eof},
      {"", none, false, fail | eof},
  };
  for (const Row& r : rows) {
    fixtures::chunked_buf<char> src(r.in, 1);
    io_state io;
    io.flags(r.f);
    iostate err = ios_base::goodbit;
    // Starts from the opposite of the expected value, so a get that stores nothing fails the
    // check.
    bool v = !r.value;
    std::use_facet<std::num_get<char> >(std::locale::classic())
        .get(std::istreambuf_iterator<char>(&src), std::istreambuf_iterator<char>(), io, err, v);
    CHECK_AT(v == r.value && err == r.err, r.in);
  }
  fixtures::chunked_buf<char> src("0x1234", 1);
  io_state io;
  // Pointers are read as hexadecimal whatever the base field says, so oct must not change the
  // result and must still be set afterwards.
  io.flags(ios_base::oct);
  iostate err = ios_base::goodbit;
  void* p = 0;
  std::use_facet<std::num_get<char> >(std::locale::classic())
      .get(std::istreambuf_iterator<char>(&src), std::istreambuf_iterator<char>(), io, err, p);
  CHECK(p == reinterpret_cast<void*>(0x1234) && err == eof && io.flags() == ios_base::oct);
}

// The wide facets: widened digits, the locale's wide separator.
void wide() {
  // In wchar_t the separator U+202F is a single character, so it appears unchanged here and is not
  // narrowed to a space.
  const std::locale fr("fr_FR.UTF-8");
  fixtures::chunked_buf<wchar_t> out(std::wstring(), 7);
  io_state io(fr);
  std::use_facet<std::num_put<wchar_t> >(fr).put(std::ostreambuf_iterator<wchar_t>(&out), io, L' ',
                                                 -1234567L);
  io.flags(ios_base::fixed);
  io.precision(2);
  std::use_facet<std::num_put<wchar_t> >(fr).put(std::ostreambuf_iterator<wchar_t>(&out), io, L' ',
                                                 1234.5);
  // Holds both numbers one after the other, since the two puts write to the same buffer.
  CHECK(out.sink() ==
        L"-1\u202f234\u202f567"
        L"1\u202f234,50");

  // The x after the number stops the read before the end of input, which is why the state is good
  // and not eofbit.
  fixtures::chunked_buf<wchar_t> in(L"-1\u202f234,5x", 1);
  iostate err = ios_base::goodbit;
  double d = 0;
  std::use_facet<std::num_get<wchar_t> >(fr).get(std::istreambuf_iterator<wchar_t>(&in),
                                                 std::istreambuf_iterator<wchar_t>(), io, err, d);
  CHECK(d == -1234.5 && err == good);
}

}  // namespace

int main() {
  integer_formatting_matrix();
  bool_and_pointer_output();
  float_formatting();
  grouping_in_locales();
  synthetic_grouping();
  integer_parsing();
  float_parsing();
  // Each instantiation has its own seed and so its own sequence of bytes.
  round_trip<float, char>(1, 2000);
  round_trip<double, char>(2, 2000);
  round_trip<long double, char>(3, 2000);
  round_trip<double, wchar_t>(4, 500);
  classic_and_general_paths();
  bool_and_pointer_input();
  wide();
  return check::report();
}
