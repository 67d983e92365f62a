// money_get and money_put of one string ABI (built once per ABI), for char
// and wchar_t: the classic locale's tables, programs' punctuation with
// every pattern written and read back, the failure states, padding, the
// C library's strfmon as the oracle in named locales, and the stream
// manipulators over these facets.
#include "abi_half.h"

#include <locale.h>
#include <monetary.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include <iomanip>
#include <locale>
#include <sstream>
#include <string>

#include "check.h"
#include "money_half.h"
#include "vtable_slot.h"

namespace ABI_HALF {

namespace {

typedef std::ios_base::iostate iostate;
using std::ios_base;
typedef std::money_base mb;

const iostate good = ios_base::goodbit;
const iostate fail = ios_base::failbit;
const iostate eof = ios_base::eofbit;

// The stream buffers live in this half's namespace: a shared fixture
// holding a string would be one class under two layouts.
//
// Reads a text through a one-character get area, so that every character
// is a new underflow; position() is the count consumed.
template <class C>
struct text_in : std::basic_streambuf<C> {
  typedef typename std::basic_streambuf<C>::int_type int_type;
  std::basic_string<C> text;
  size_t next;
  C c;
  explicit text_in(const std::basic_string<C>& s) : text(s), next(0), c() {}
  int_type underflow() override {
    if (next == text.size()) return std::char_traits<C>::eof();
    c = text[next++];
    this->setg(&c, &c, &c + 1);
    return std::char_traits<C>::to_int_type(c);
  }
  size_t position() const { return next - static_cast<size_t>(this->egptr() - this->gptr()); }
};

// Collects output through a seven-character put area; refuses characters
// beyond limit.
template <class C>
struct text_out : std::basic_streambuf<C> {
  typedef typename std::basic_streambuf<C>::int_type int_type;
  std::basic_string<C> sunk;
  size_t limit;
  C area[7];
  explicit text_out(size_t l = size_t(-1)) : limit(l) { this->setp(area, area + 7); }
  bool drain() {
    for (C* p = this->pbase(); p != this->pptr(); ++p) {
      if (sunk.size() == limit) return false;
      sunk += *p;
    }
    this->setp(area, area + 7);
    return true;
  }
  int_type overflow(int_type ch) override {
    if (!drain()) return std::char_traits<C>::eof();
    if (std::char_traits<C>::eq_int_type(ch, std::char_traits<C>::eof())) return 0;
    *this->pptr() = std::char_traits<C>::to_char_type(ch);
    this->pbump(1);
    return ch;
  }
  std::basic_string<C> text() {
    drain();
    return sunk;
  }
};

struct io_state : std::ios_base {
  explicit io_state(const std::locale& l) {
    _M_init();
    imbue(l);
  }
};

template <class C>
std::basic_string<C> widen(const std::string& s) {
  std::basic_string<C> w;
  for (char c : s) w += static_cast<C>(static_cast<unsigned char>(c));
  return w;
}

// Plain text of either character type, for comparisons and labels; wide
// characters beyond ASCII as '?'.
template <class C>
std::string narrow(const std::basic_string<C>& w) {
  std::string s;
  for (C c : w)
    s += (static_cast<unsigned long>(c) < 0x80 || sizeof(C) == 1) ? static_cast<char>(c) : '?';
  return s;
}

// A program's monetary punctuation, given as narrow text.
struct punct_spec {
  char point;
  char sep;
  std::string grouping;
  std::string symbol;
  std::string pos;
  std::string neg;
  int frac;
  mb::pattern pos_format;
  mb::pattern neg_format;
};

mb::pattern pat(mb::part a, mb::part b, mb::part c, mb::part d) {
  mb::pattern p = {
      {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c), static_cast<char>(d)}};
  return p;
}

// The classic locale's punctuation.
punct_spec classic_spec() {
  const mb::pattern p = pat(mb::symbol, mb::sign, mb::none, mb::value);
  return punct_spec{'.', ',', "", "", "", "", 0, p, p};
}

template <class C, bool Intl>
struct test_punct : std::moneypunct<C, Intl> {
  typedef std::basic_string<C> string_type;
  punct_spec p;
  explicit test_punct(const punct_spec& s) : std::moneypunct<C, Intl>(size_t(0)), p(s) {}

 protected:
  C do_decimal_point() const override { return static_cast<C>(p.point); }
  C do_thousands_sep() const override { return static_cast<C>(p.sep); }
  std::string do_grouping() const override { return p.grouping; }
  string_type do_curr_symbol() const override { return widen<C>(p.symbol); }
  string_type do_positive_sign() const override { return widen<C>(p.pos); }
  string_type do_negative_sign() const override { return widen<C>(p.neg); }
  int do_frac_digits() const override { return p.frac; }
  mb::pattern do_pos_format() const override { return p.pos_format; }
  mb::pattern do_neg_format() const override { return p.neg_format; }
};

// The classic locale with s as both the local and the international
// punctuation of C.
template <class C>
std::locale with_punct(const punct_spec& s) {
  const std::locale l(std::locale::classic(), new test_punct<C, false>(s));
  return std::locale(l, new test_punct<C, true>(s));
}

struct put_opts {
  ios_base::fmtflags flags;
  std::streamsize width;
  char fill;
};
const put_opts plain = {ios_base::fmtflags(), 0, ' '};
const put_opts base = {ios_base::showbase, 0, ' '};

// Writes through a stream buffer of 7-character areas; the stream's width
// must be 0 afterwards.
template <class C, class V>
std::basic_string<C> put(const std::locale& l, bool intl, const V& v, const put_opts& o = plain) {
  text_out<C> buf;
  io_state io(l);
  io.flags(o.flags);
  io.width(o.width);
  const std::money_put<C>& mp = std::use_facet<std::money_put<C> >(l);
  mp.put(std::ostreambuf_iterator<C>(&buf), intl, io, static_cast<C>(o.fill), v);
  CHECK(io.width() == 0);
  return buf.text();
}

template <class C>
std::string put_digits(const std::locale& l, bool intl, const char* digits,
                       const put_opts& o = plain) {
  return narrow(put<C>(l, intl, widen<C>(digits), o));
}

template <class C>
struct got {
  iostate err;
  std::basic_string<C> digits;
  size_t used;
};

// Reads digits through a one-character get area; digits start as "#" so
// that leaving them unchanged shows.
template <class C>
got<C> get(const std::locale& l, bool intl, const std::string& input,
           ios_base::fmtflags flags = ios_base::fmtflags()) {
  text_in<C> buf(widen<C>(input));
  io_state io(l);
  io.flags(flags);
  got<C> r{good, widen<C>("#"), 0};
  const std::money_get<C>& mg = std::use_facet<std::money_get<C> >(l);
  std::istreambuf_iterator<C> b(&buf), e;
  mg.get(b, e, intl, io, r.err, r.digits);
  r.used = buf.position();
  return r;
}

template <class C>
iostate get_units(const std::locale& l, const std::string& input, long double& v) {
  text_in<C> buf(widen<C>(input));
  io_state io(l);
  iostate err = good;
  std::use_facet<std::money_get<C> >(l).get(std::istreambuf_iterator<C>(&buf),
                                            std::istreambuf_iterator<C>(), false, io, err, v);
  return err;
}

struct label {
  char text[160];
  label(const char* what, const std::string& row) {
    snprintf(text, sizeof text, "%s %s: %s", ABI_HALF_NAME, what, row.c_str());
  }
};

// Every virtual in its place, for both facets.
template <class C>
void slots() {
  typedef std::money_get<C> G;
  typedef std::money_put<C> P;
  struct g : G {
    static long s1() {
      typename G::iter_type (G::*m)(typename G::iter_type, typename G::iter_type, bool, ios_base&,
                                    iostate&, long double&) const = &g::do_get;
      return vtable_slot(m);
    }
    static long s2() {
      typename G::iter_type (G::*m)(typename G::iter_type, typename G::iter_type, bool, ios_base&,
                                    iostate&, typename G::string_type&) const = &g::do_get;
      return vtable_slot(m);
    }
  };
  struct p : P {
    static long s1() {
      typename P::iter_type (P::*m)(typename P::iter_type, bool, ios_base&, C, long double) const =
          &p::do_put;
      return vtable_slot(m);
    }
    static long s2() {
      typename P::iter_type (P::*m)(typename P::iter_type, bool, ios_base&, C,
                                    const typename P::string_type&) const = &p::do_put;
      return vtable_slot(m);
    }
  };
  CHECK(g::s1() == 2 && g::s2() == 3);
  CHECK(p::s1() == 2 && p::s2() == 3);
}

// The classic locale: no symbol, positive sign or grouping, no fractional
// digits and '-' as the negative sign; the long double is rounded by the
// C library.
template <class C>
void classic_put() {
  const std::locale& c = std::locale::classic();
  const struct {
    const char* digits;
    put_opts o;
    const char* want;
  } rows[] = {
      {"1234", plain, "1234"},
      {"-1234", plain, "-1234"},  // the sign is kept
      {"12a34", plain, "12"},
      {"", plain, ""},
      {"-", plain, ""},
      {"x1", {ios_base::fmtflags(), 8, '*'}, ""},
      {"1234", {ios_base::fmtflags(), 8, '*'}, "****1234"},
      {"1234", {ios_base::left, 8, '*'}, "1234****"},
      {"1234", {ios_base::internal, 8, '*'}, "****1234"},
      {"-1234", {ios_base::internal, 8, '*'}, "-***1234"},
      {"1234", {ios_base::fmtflags(), 3, '*'}, "1234"},
      // A width of zero or less pads nothing.
      {"1234", {ios_base::fmtflags(), -1, '*'}, "1234"},
      {"1234", {ios_base::left, -100, '*'}, "1234"},
  };
  for (const auto& r : rows) {
    const label at("classic put", r.digits);
    CHECK_AT(put_digits<C>(c, false, r.digits, r.o) == r.want, at.text);
    CHECK_AT(put_digits<C>(c, true, r.digits, r.o) == r.want, at.text);
  }

  CHECK(narrow(put<C>(c, false, 1234.56L)) == "1235");
  CHECK(narrow(put<C>(c, false, -2.5L)) == "-2");
  CHECK(narrow(put<C>(c, false, __builtin_infl(), {ios_base::fmtflags(), 9, '*'})).empty());
  CHECK(narrow(put<C>(c, false, -__builtin_nanl(""))).empty());
  // Past the first buffer, and the largest value.
  const long double big[] = {1e80L, __LDBL_MAX__};
  for (long double v : big) {
    char want[5000];
    const int n = snprintf(want, sizeof want, "%.0Lf", v);
    CHECK(n > 64 && n < static_cast<int>(sizeof want) && narrow(put<C>(c, true, v)) == want);
  }
}

template <class C>
void classic_get() {
  const std::locale& c = std::locale::classic();
  const struct {
    const char* input;
    iostate err;
    const char* digits;
    size_t used;
  } rows[] = {
      {"1234", eof, "1234", 4},
      {"12.34", good, "12", 2},  // no fractional digits: the point ends it
      {"-5", eof, "-5", 2},
      {"-", fail | eof, "#", 1},
      {"+5", fail, "#", 0},  // no positive sign, and '+' is no digit
      {"", fail | eof, "#", 0},
      {" 7", eof, "7", 2},
      {"007", eof, "7", 3},
      {"000", eof, "0", 3},
      {"7 ", good, "7", 1},
      {",5", fail, "#", 0},  // no grouping: the separator is no digit
  };
  for (const auto& r : rows) {
    const label at("classic get", r.input);
    const got<C> g = get<C>(c, false, r.input);
    CHECK_AT(g.err == r.err && narrow(g.digits) == r.digits && g.used == r.used, at.text);
  }
  long double v = -1;
  CHECK(get_units<C>(c, "1234", v) == eof && v == 1234.0L);
  v = -1;
  CHECK(get_units<C>(c, "-5", v) == eof && v == -5.0L);
  v = -1;
  CHECK(get_units<C>(c, "", v) == fail && v == 0);  // eofbit dropped with the failure
}

// Two fractional digits, '.', ',' and groups of three; the classic
// pattern, a '-' sign.
punct_spec decimal_spec() {
  punct_spec s = classic_spec();
  s.grouping = "\3";
  s.neg = "-";
  s.frac = 2;
  return s;
}

template <class C>
void put_with_punct() {
  const std::locale d = with_punct<C>(decimal_spec());
  const struct {
    const char* digits;
    const char* want;
  } rows[] = {
      {"123456", "1,234.56"},
      {"5", "0.05"},
      {"12", "0.12"},
      {"100", "1.00"},
      {"-5", "-0.05"},
      {"0", "0.00"},
      {"123456789", "1,234,567.89"},
      {"1234", "12.34"},
  };
  for (const auto& r : rows) {
    const label at("punct put", r.digits);
    CHECK_AT(put_digits<C>(d, false, r.digits) == r.want, at.text);
  }

  punct_spec dollar = decimal_spec();
  dollar.symbol = "$";
  CHECK(put_digits<C>(with_punct<C>(dollar), false, "-123456", base) == "$-1,234.56");
  CHECK(put_digits<C>(with_punct<C>(dollar), false, "-123456") == "-1,234.56");

  // A two-character sign: its first character where the sign part
  // stands, the rest after everything.
  punct_spec paren = classic_spec();
  paren.symbol = "$";
  paren.neg = "()";
  paren.neg_format = pat(mb::sign, mb::symbol, mb::value, mb::none);
  const std::locale pl = with_punct<C>(paren);
  CHECK(put_digits<C>(pl, false, "-5", base) == "($5)");
  CHECK(put_digits<C>(pl, false, "-5", {ios_base::showbase | ios_base::left, 7, '*'}) == "($5)***");
  CHECK(put_digits<C>(pl, false, "-5", {ios_base::showbase | ios_base::internal, 7, '*'}) ==
        "($5***)");

  // A space part writes the fill character.
  punct_spec space = classic_spec();
  space.symbol = "$";
  space.pos_format = pat(mb::symbol, mb::space, mb::sign, mb::value);
  const std::locale sl = with_punct<C>(space);
  CHECK(put_digits<C>(sl, false, "7", {ios_base::showbase, 0, '*'}) == "$*7");
  CHECK(put_digits<C>(sl, false, "7", {ios_base::showbase | ios_base::internal, 6, '*'}) ==
        "$****7");
  CHECK(put_digits<C>(sl, false, "7", {ios_base::showbase, 6, '*'}) == "***$*7");

  // Negative fractional digits count as none.
  punct_spec neg_frac = decimal_spec();
  neg_frac.frac = -3;
  CHECK(put_digits<C>(with_punct<C>(neg_frac), false, "1234567") == "1,234,567");

  // Wide fields are written in blocks, never built whole.
  const std::string wide =
      put_digits<C>(sl, false, "7", {ios_base::showbase | ios_base::internal, 300, '*'});
  CHECK(wide.size() == 300 && wide.compare(0, 1, "$") == 0 &&
        wide.find_first_not_of('*', 1) == 299 && wide[299] == '7');
  const std::string left = put_digits<C>(d, false, "-5", {ios_base::left, 200, '.'});
  CHECK(left.size() == 200 && left.compare(0, 5, "-0.05") == 0 &&
        left.find_first_not_of('.', 5) == std::string::npos);

  // A buffer that refuses output leaves a failed iterator; the width is
  // reset all the same.
  text_out<C> full(2);
  io_state io(d);
  io.width(10);
  const std::ostreambuf_iterator<C> out = std::use_facet<std::money_put<C> >(d).put(
      std::ostreambuf_iterator<C>(&full), false, io, C(' '), widen<C>("123456"));
  CHECK(out.failed() && io.width() == 0);
}

template <class C>
void get_with_punct() {
  const std::locale d = with_punct<C>(decimal_spec());
  punct_spec plus_only = classic_spec();
  plus_only.pos = "+";
  punct_spec paren = classic_spec();
  paren.symbol = "$";
  paren.neg = "()";
  paren.neg_format = pat(mb::sign, mb::value, mb::none, mb::symbol);
  punct_spec both = decimal_spec();
  both.pos = "+";
  punct_spec usd = classic_spec();
  usd.symbol = "USD";
  const std::locale po = with_punct<C>(plus_only);
  const std::locale pa = with_punct<C>(paren);
  const std::locale bo = with_punct<C>(both);
  const std::locale us = with_punct<C>(usd);
  const ios_base::fmtflags sb = ios_base::showbase;
  const ios_base::fmtflags no = ios_base::fmtflags();

  const struct {
    const std::locale& l;
    const char* input;
    ios_base::fmtflags flags;
    iostate err;
    const char* digits;
    size_t used;
  } rows[] = {
      {d, "-1,234.56", no, eof, "-123456", 9},
      {d, "1234.5", no, fail | eof, "#", 6},  // one fractional digit of two
      {d, "1234", no, eof, "1234", 4},
      {d, "1234.567", no, fail | eof, "#", 8},  // three fractional digits of two
      {d, ",234", no, fail, "#", 0},            // a separator before any digit
      {d, "1,,234", no, fail, "#", 2},
      {d, "12,34.00", no, fail | eof, "123400", 8},  // grouping mismatch delivers
      {d, "1,234,567.89", no, eof, "123456789", 12},
      {d, "-0.00", no, eof, "0", 5},  // no negative zero
      {d, "-", no, fail | eof, "#", 1},
      {d, ".5", no, fail | eof, "#", 2},
      {d, ".05", no, eof, "5", 3},
      {d, "1.23.", no, good, "123", 4},  // a second point ends the amount
      // Only a positive sign: without it the amount is negative.
      {po, "5", no, eof, "-5", 1},
      {po, "+5", no, eof, "5", 2},
      // Both signs spelled: one of them is required.
      {bo, "5", no, fail, "#", 0},
      {bo, "+5.00", no, eof, "500", 5},
      {bo, "-5.00", no, eof, "-500", 5},
      // A two-character sign; the symbol after the value is optional.
      {pa, "(5)", no, eof, "-5", 3},
      {pa, "(5$)", no, eof, "-5", 4},
      {pa, "(5 $)", no, eof, "-5", 5},
      {pa, "(5", no, fail | eof, "#", 2},
      {pa, "(5]", no, fail, "#", 2},
      {pa, "(5)", sb, fail, "#", 2},  // showbase: the symbol is required
      {pa, "(5$)", sb, eof, "-5", 4},
      {pa, "5", no, eof, "5", 1},
      // The symbol: required with showbase, optional without; a partial
      // one fails either way.
      {us, "USD5", no, eof, "5", 4},
      {us, "USD5", sb, eof, "5", 4},
      {us, "5", no, eof, "5", 1},
      {us, "5", sb, fail, "#", 0},
      {us, "US5", no, fail, "#", 2},
      {us, "US5", sb, fail, "#", 2},
  };
  for (const auto& r : rows) {
    const label at("punct get", r.input);
    const got<C> g = get<C>(r.l, false, r.input, r.flags);
    CHECK_AT(g.err == r.err && narrow(g.digits) == r.digits && g.used == r.used, at.text);
    // The international form reads the same punctuation here.
    const got<C> gi = get<C>(r.l, true, r.input, r.flags);
    CHECK_AT(gi.err == r.err && gi.digits == g.digits && gi.used == r.used, at.text);
  }

  long double v = -1;
  CHECK(get_units<C>(d, "-1,234.56", v) == eof && v == -123456.0L);
  v = -1;
  CHECK(get_units<C>(d, "12,34.00", v) == (fail | eof) && v == 123400.0L);
  v = -1;
  CHECK(get_units<C>(d, "1234.5", v) == fail && v == 0);
}

// Every pattern the C library's flags make, with each pair of signs, 0, 2
// and 3 fractional digits, with and without grouping and symbol: what
// money_put writes, money_get reads back to the same digits, and
// consumes whole.
template <class C>
void round_trip() {
  const char* const signs[][2] = {{"", "-"}, {"+", "-"}, {"", "()"}, {"+", ""}};
  const int fracs[] = {0, 2, 3};
  const char* const groupings[] = {"", "\3"};
  const char* const amounts[] = {"0", "7", "-7", "100", "1234567", "-1234567", "-12"};
  int failures = 0;
  for (int precedes = 0; precedes < 2; ++precedes)
    for (int space = 0; space < 3; ++space)
      for (int posn = 0; posn < 5; ++posn)
        for (const auto& sg : signs)
          for (int frac : fracs)
            for (const char* grouping : groupings)
              for (int showbase = 0; showbase < 2; ++showbase) {
                punct_spec s = classic_spec();
                s.symbol = "$";
                s.grouping = grouping;
                s.pos = sg[0];
                s.neg = sg[1];
                s.frac = frac;
                s.pos_format = s.neg_format = mb::_S_construct_pattern(
                    static_cast<char>(precedes), static_cast<char>(space), static_cast<char>(posn));
                const std::locale l = with_punct<C>(s);
                const ios_base::fmtflags f = showbase ? ios_base::showbase : ios_base::fmtflags();
                for (const char* a : amounts) {
                  const std::basic_string<C> text = put<C>(l, false, widen<C>(a), {f, 0, ' '});
                  const got<C> g = get<C>(l, false, narrow(text), f);
                  if (narrow(g.digits) != a || g.err != eof || g.used != text.size()) {
                    if (++failures <= 5) {
                      char row[160];
                      snprintf(row, sizeof row,
                               "%d%d%d signs %s/%s frac %d group %zu base %d %s -> \"%s\"",
                               precedes, space, posn, sg[0], sg[1], frac, strlen(grouping),
                               showbase, a, narrow(text).c_str());
                      const label at("round trip", row);
                      CHECK_AT(false, at.text);
                    }
                  }
                }
              }
  CHECK(failures == 0);
}

// The named locales against the C library's strfmon: %n for the local
// and %i for the international form, with the symbol shown.
template <class C>
std::basic_string<C> from_multibyte(const char* s, locale_t cl);
template <>
std::basic_string<char> from_multibyte<char>(const char* s, locale_t) {
  return s;
}
template <>
std::basic_string<wchar_t> from_multibyte<wchar_t>(const char* s, locale_t cl) {
  wchar_t w[256];
  const locale_t old = uselocale(cl);
  const size_t n = mbstowcs(w, s, 256);
  uselocale(old);
  return n == size_t(-1) ? std::wstring(L"?") : std::wstring(w, n);
}

template <class C>
std::basic_string<C> no_spaces(std::basic_string<C> s) {
  for (size_t at; (at = s.find(C(' '))) != s.npos;) s.erase(at, 1);
  return s;
}

template <class C>
void against_strfmon() {
  const char* const names[] = {"en_US.UTF-8", "de_DE.UTF-8", "en_IN.UTF-8"};
  const struct {
    const char* digits;
    double value;
  } amounts[] = {{"123456789", 1234567.89},
                 {"-123456789", -1234567.89},
                 {"-100", -1.00},
                 {"100000", 1000.0},
                 {"99", 0.99},
                 {"-7", -0.07},
                 {"0", 0.0}};
  for (const char* name : names) {
    const locale_t cl = newlocale(LC_ALL_MASK, name, 0);
    CHECK(cl != 0);
    if (!cl) continue;
    const std::locale l(name);
    for (int intl = 0; intl < 2; ++intl)
      for (const auto& a : amounts) {
        char want[128];
        const ssize_t n = strfmon_l(want, sizeof want, cl, intl ? "%i" : "%n", a.value);
        CHECK(n > 0);
        const std::basic_string<C> got_text = put<C>(l, intl != 0, widen<C>(a.digits), base);
        const std::string row = std::string(name) + (intl ? " intl " : " ") + a.digits + " -> " +
                                narrow(got_text) + " / " + want;
        const label at("strfmon", row);
        // The international symbol carries its own space, which the C
        // library drops and the pattern may add again: spaces aside.
        CHECK_AT(intl ? no_spaces(got_text) == no_spaces(from_multibyte<C>(want, cl))
                      : got_text == from_multibyte<C>(want, cl),
                 at.text);
        // And back, the symbol required.
        text_in<C> buf(got_text);
        io_state io(l);
        io.flags(ios_base::showbase);
        iostate err = good;
        std::basic_string<C> digits;
        std::use_facet<std::money_get<C> >(l).get(std::istreambuf_iterator<C>(&buf),
                                                  std::istreambuf_iterator<C>(), intl != 0, io, err,
                                                  digits);
        CHECK_AT(err == eof && narrow(digits) == a.digits, at.text);
      }
    freelocale(cl);
  }
}

// The manipulators reach these facets through the stream's locale. The
// international symbol carries its own space, and en_US puts another
// after it.
template <class C>
void manipulators() {
  const std::locale us("en_US.UTF-8");
  std::basic_ostringstream<C> os;
  os.imbue(us);
  os << std::showbase << std::put_money(widen<C>("-123456")) << C('|')
     << std::put_money(1234.6L, true) << C('|') << std::setw(10) << std::put_money(widen<C>("5"));
  CHECK(narrow(os.str()) == "-$1,234.56|USD  12.35|     $0.05");

  std::basic_istringstream<C> is(widen<C>("-$1,234.56"));
  is.imbue(us);
  std::basic_string<C> digits;
  is >> std::showbase >> std::get_money(digits);
  CHECK(is.eof() && !is.fail() && narrow(digits) == "-123456");
  std::basic_istringstream<C> isi(widen<C>("USD  7.00 x"));
  isi.imbue(us);
  long double units = 0;
  isi >> std::showbase >> std::get_money(units, true);
  CHECK(isi.good() && units == 700.0L);
  isi >> std::get_money(units, true);
  CHECK(isi.fail() && units == 0);
}

// Both facets stand in the classic and in named locales.
template <class C>
void in_locales() {
  const std::locale named[] = {std::locale::classic(), std::locale("de_DE.UTF-8")};
  for (const std::locale& l : named) {
    CHECK(std::has_facet<std::money_get<C> >(l) && std::has_facet<std::money_put<C> >(l));
  }
  // de_DE writes the space before its symbol also when the symbol is
  // not shown, and reads it back.
  const std::locale de("de_DE.UTF-8");
  CHECK(put_digits<C>(de, false, "-123456") == "-1.234,56 ");
  const got<C> g = get<C>(de, false, "-1.234,56 ");
  CHECK(g.err == eof && narrow(g.digits) == "-123456");
  // A program's punctuation reaches a copy of a named locale too, for the
  // form it replaces.
  const std::locale mixed(de, new test_punct<C, false>(decimal_spec()));
  CHECK(put_digits<C>(mixed, false, "-123456") == "-1,234.56");
  CHECK(put_digits<C>(mixed, true, "-123456") == "-1.234,56 ");
}

template <class C>
void all() {
  slots<C>();
  classic_put<C>();
  classic_get<C>();
  put_with_punct<C>();
  get_with_punct<C>();
  round_trip<C>();
  against_strfmon<C>();
  manipulators<C>();
  in_locales<C>();
}

struct program_get : std::money_get<char> {
  iter_type do_get(iter_type beg, iter_type end, bool, ios_base&, iostate& err,
                   long double& units) const override {
    if (beg != end && *beg == 'x') {
      units = -1;
      err = fail;
      return ++beg;
    }
    while (beg != end) ++beg;
    units = 42;
    err = eof;
    return beg;
  }
  iter_type do_get(iter_type beg, iter_type end, bool, ios_base&, iostate& err,
                   string_type& digits) const override {
    if (beg != end && *beg == 'x') {
      digits = "-1";
      err = fail;
      return ++beg;
    }
    while (beg != end) ++beg;
    digits = "42";
    err = eof;
    return beg;
  }
};

struct program_put : std::money_put<char> {
  iter_type do_put(iter_type s, bool, ios_base&, char, long double) const override {
    *s++ = 'L';
    return s;
  }
  iter_type do_put(iter_type s, bool, ios_base&, char, const string_type& digits) const override {
    *s++ = '[';
    for (char c : digits) *s++ = c;
    *s++ = ']';
    return s;
  }
};

}  // namespace

std::locale with_program_money(const std::locale& l) {
  return std::locale(std::locale(l, new program_get), new program_put);
}

bool put_is(const std::locale& l, const char* digits, long double units, const char* want) {
  const std::string text = digits ? narrow(put<char>(l, false, std::string(digits)))
                                  : narrow(put<char>(l, false, units));
  return text == want;
}

int get_digits(const std::locale& l, const char* input, char* digits, size_t n) {
  got<char> g = get<char>(l, false, input);
  snprintf(digits, n, "%s", g.digits.c_str());
  return g.err;
}

int get_units(const std::locale& l, const char* input, long double* units) {
  return get_units<char>(l, input, *units);
}

void money_checks() {
  all<char>();
  all<wchar_t>();
}

}  // namespace ABI_HALF
