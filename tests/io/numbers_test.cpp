// The arithmetic inserters and extractors through the stream's cached
// number facets: the width-narrowing rules of short and int, clamping on
// input, round trips under every area size of the chunked fixture, and a
// locale without the facets (badbit, the bad_cast only under the mask).
#include <iomanip>
#include <istream>
#include <limits>
#include <ostream>
#include <string>
#include <typeinfo>

#include "check.h"
#include "stream_checks.h"
#include "stream_fixtures.h"

using fixtures::area_sizes;
using fixtures::chunked_buf;
typedef std::ios_base ios;
using namespace stream_checks;

namespace {

// short and int under exactly oct or hex print their own width's bit
// pattern; any other basefield prints the signed value.
template <class C>
void narrow_types() {
  struct row {
    const char* what;
    ios::fmtflags base;
    bool as_short;
    const char* want;
  } const rows[] = {
      {"short hex", ios::hex, true, "ffff"},
      {"short oct", ios::oct, true, "177777"},
      {"short dec", ios::dec, true, "-1"},
      {"short oct|hex", ios::oct | ios::hex, true, "-1"},
      {"int hex", ios::hex, false, "ffffffff"},
      {"int oct", ios::oct, false, "37777777777"},
      {"int none", ios::fmtflags(0), false, "-1"},
  };
  for (const row& r : rows) {
    chunked_buf<C> buf(std::basic_string<C>(), 7);
    std::basic_ostream<C> os(&buf);
    os.setf(r.base, ios::basefield);
    if (r.as_short)
      os << static_cast<short>(-1);
    else
      os << -1;
    CHECK_AT(buf.sink() == W<C>(r.want) && os.good(), r.what);
  }
  chunked_buf<C> buf(std::basic_string<C>(), 7);
  std::basic_ostream<C> os(&buf);
  os << static_cast<unsigned short>(65535) << C(' ') << 1.5f << C(' ') << true << C(' ')
     << -123456789012LL << C(' ') << 18446744073709551615ULL << C(' ') << std::setw(6)
     << std::setfill(C('*')) << std::left << 42 << C('|') << std::setw(5) << std::right << 2.5L;
  CHECK(buf.sink() == W<C>("65535 1.5 1 -123456789012 18446744073709551615 42****|**2.5"));
  CHECK_EQ(os.width(), 0);
}

// Out of range for short and int: clamped, failbit; the value read
// otherwise.
template <class C>
void clamping() {
  struct row {
    const char* text;
    bool as_short;
    long want;
    ios::iostate state;
  } const rows[] = {
      {"2147483647", false, 2147483647L, ios::eofbit},
      {"2147483648", false, 2147483647L, ios::eofbit | ios::failbit},
      {"-2147483649", false, -2147483647L - 1, ios::eofbit | ios::failbit},
      {"40000 ", true, 32767, ios::failbit},
      {"-40000 ", true, -32768, ios::failbit},
      {"-32768 ", true, -32768, ios::goodbit},
  };
  for (const row& r : rows) {
    chunked_buf<C> buf(W<C>(r.text), 2);
    std::basic_istream<C> in(&buf);
    long got;
    if (r.as_short) {
      short s = 7;
      in >> s;
      got = s;
    } else {
      int i = 7;
      in >> i;
      got = i;
    }
    CHECK_AT(got == r.want && in.rdstate() == r.state, r.text);
  }
}

// Numbers written and read back, with spaces skipped, under every area
// size.
template <class C>
void round_trip(size_t area) {
  chunked_buf<C> out(std::basic_string<C>(), area);
  std::basic_ostream<C> os(&out);
  os << std::setprecision(17);
  for (int i = -50; i < 50; ++i)
    os << i * 7919 << C(' ') << i / 7.0 << C('\t') << static_cast<unsigned long>(i + 50) << C('\n');
  chunked_buf<C> in_buf(out.sink(), area);
  std::basic_istream<C> in(&in_buf);
  bool same = true;
  for (int i = -50; i < 50; ++i) {
    int a;
    double b;
    unsigned long c;
    in >> a >> b >> c;
    same = same && a == i * 7919 && b == i / 7.0 && c == static_cast<unsigned long>(i + 50);
  }
  char l[32];
  snprintf(l, sizeof l, "area %zu/%s", area, sizeof(C) == 1 ? "char" : "wchar_t");
  CHECK_AT(same && in.good(), l);
  int more;
  in >> more;
  CHECK_AT(in.rdstate() == (ios::eofbit | ios::failbit), l);
  // Not a number: failbit, zero stored.
  chunked_buf<C> bad(W<C>("  x1"), area);
  std::basic_istream<C> bi(&bad);
  long v = 5;
  bi >> v;
  CHECK_AT(v == 0 && bi.rdstate() == ios::failbit, l);
}

// A locale without the number facets (char16_t streams): badbit, and the
// bad_cast leaves only under a badbit mask.
void missing_facets() {
  chunked_buf<char16_t> buf(u"12", 7);
  std::basic_ostream<char16_t> os(&buf);
  os << 42;
  CHECK_EQ(os.rdstate(), ios::badbit);
  // Without skipping the sentry needs no ctype either: only num_get fails.
  std::basic_istream<char16_t> in(&buf);
  int v = 0;
  in >> std::noskipws >> v;
  CHECK_EQ(in.rdstate(), ios::badbit);
  std::basic_istream<char16_t> skipping(&buf);
  skipping >> v;  // the sentry's missing ctype: badbit, then failbit
  CHECK_EQ(skipping.rdstate(), ios::badbit | ios::failbit);
  int bad_casts = 0;
  std::basic_ostream<char16_t> mo(&buf);
  mo.exceptions(ios::badbit);
  try {
    mo << 1.5;
  } catch (const std::bad_cast&) {
    ++bad_casts;
  }
  std::basic_istream<char16_t> mi(&buf);
  mi.exceptions(ios::badbit);
  try {
    mi >> std::noskipws >> v;
  } catch (const std::bad_cast&) {
    ++bad_casts;
  }
  CHECK(bad_casts == 2 && mo.bad() && mi.bad());
}

}  // namespace

int main() {
  narrow_types<char>();
  narrow_types<wchar_t>();
  clamping<char>();
  clamping<wchar_t>();
  for (size_t area : area_sizes) {
    round_trip<char>(area);
    round_trip<wchar_t>(area);
  }
  missing_facets();
  return check::report();
}
