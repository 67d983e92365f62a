// The punctuation facets from the C library's locale data, both string
// ABIs' facets agreeing; money patterns; the grouping check; the locales'
// punctuation caches, shared between twins and rebuilt after a failure.
#include <langinfo.h>
#include <locale.h>
#include <locale>
#include <new>
#include <stdexcept>
#include <string.h>

#include "alloc_log.h"
#include "check.h"

// Built by the copy-on-write half of the test.
const void* cow_numpunct_cache(const std::locale& l);
const void* cow_moneypunct_cache(const std::locale& l);
void cow_grouping(const std::locale& l, char* out, size_t n);
char cow_thousands_sep(const std::locale& l);
void cow_curr_symbol(const std::locale& l, wchar_t* out, size_t n);

namespace {

typedef std::money_base mb;

std::string cow_grouping(const std::locale& l) {
  char buf[32];
  ::cow_grouping(l, buf, sizeof buf);
  return buf;
}

std::wstring cow_curr_symbol(const std::locale& l) {
  wchar_t buf[32];
  ::cow_curr_symbol(l, buf, 32);
  return buf;
}

struct NumRow {
  const char* name;
  char point, sep;
  wchar_t wpoint, wsep;
  const char* grouping;
};

// Values from the locale sources: fr_FR separates with U+202F, which
// the char facets narrow to a space; de_CH uses U+2019; C.UTF-8 has no
// separator at all, so no grouping and ','.
const NumRow num_rows[] = {
    {"C", '.', ',', L'.', L',', ""},
    {"C.UTF-8", '.', ',', L'.', L',', ""},
    {"de_DE.UTF-8", ',', '.', L',', L'.', "\3\3"},
    {"fr_FR.UTF-8", ',', ' ', L',', L'\u202f', "\3"},
    {"de_CH.UTF-8", '.', '\'', L'.', L'\u2019', "\3\3"},
    {"en_US.UTF-8", '.', ',', L'.', L',', "\3\3"},
    {"en_IN.UTF-8", '.', ',', L'.', L',', "\3\2"},
};

template <class Facet>
struct Local : Facet {
  using Facet::Facet;
};

void numpunct_from_locales() {
  for (const NumRow& r : num_rows) {
    const std::locale l(r.name);
    const auto& n = std::use_facet<std::numpunct<char> >(l);
    CHECK_AT(n.decimal_point() == r.point, r.name);
    CHECK_AT(n.thousands_sep() == r.sep, r.name);
    CHECK_AT(n.grouping() == r.grouping, r.name);
    CHECK_AT(n.truename() == "true" && n.falsename() == "false", r.name);
    const auto& w = std::use_facet<std::numpunct<wchar_t> >(l);
    CHECK_AT(w.decimal_point() == r.wpoint, r.name);
    CHECK_AT(w.thousands_sep() == r.wsep, r.name);
    CHECK_AT(w.grouping() == r.grouping, r.name);
    CHECK_AT(w.truename() == L"true", r.name);

    // The by-name facet reads the same data.
    const Local<std::numpunct_byname<char> > b(r.name);
    CHECK_AT(b.thousands_sep() == r.sep && b.grouping() == r.grouping, r.name);
    const Local<std::numpunct_byname<wchar_t> > bw(std::string(r.name));
    CHECK_AT(bw.thousands_sep() == r.wsep && bw.decimal_point() == r.wpoint, r.name);
  }
  // The C names make no C-library locale; a bad name is refused.
  const Local<std::numpunct_byname<char> > posix("POSIX");
  CHECK(posix.decimal_point() == '.' && posix.grouping().empty());
  bool threw = false;
  try {
    Local<std::numpunct_byname<char> > bad("xx_XX.bogus");
  } catch (const std::runtime_error&) {
    threw = true;
  }
  CHECK(threw);
}

std::string pat(const mb::pattern& p) {
  static const char letters[] = "-_$+v";  // none, space, symbol, sign, value
  std::string s;
  for (char f : p.field) s += (f >= 0 && f <= 4) ? letters[static_cast<int>(f)] : '?';
  return s;
}

void patterns() {
  struct Row {
    char precedes, space, posn;
    const char* want;
  };
  const Row rows[] = {
      {0, 0, 0, "+v$-"}, {0, 1, 1, "+v_$"},   {1, 0, 0, "+$v-"}, {1, 1, 1, "+$_v"},
      {0, 0, 2, "v$+-"}, {0, 1, 2, "v_$+"},   {1, 0, 2, "$v+-"}, {1, 1, 2, "$_v+"},
      {0, 0, 3, "v+$-"}, {0, 1, 3, "v_+$"},   {1, 0, 3, "+$v-"}, {1, 1, 3, "+$_v"},
      {0, 0, 4, "v$+-"}, {0, 1, 4, "v_$+"},   {1, 0, 4, "$+v-"}, {1, 1, 4, "$+_v"},
      {1, 1, 5, "----"}, {0, 0, 127, "----"}, {2, 7, 2, "$_v+"},
  };
  for (const Row& r : rows) {
    const std::string got = pat(mb::_S_construct_pattern(r.precedes, r.space, r.posn));
    CHECK_AT(got == r.want, r.want);
  }
  CHECK(pat(mb::_S_default_pattern) == "$+-v");
}

struct MoneyRow {
  const char* name;
  bool intl;
  char point, sep;
  const char* grouping;
  const char* symbol;
  const wchar_t* wsymbol;
  const char* pos;
  const char* neg;
  int frac;
};

void moneypunct_from_locales() {
  const MoneyRow rows[] = {
      {"C", false, '.', ',', "", "", L"", "", "-", 0},
      {"C", true, '.', ',', "", "", L"", "", "-", 0},
      {"de_DE.UTF-8", false, ',', '.', "\3\3", "\xe2\x82\xac", L"\u20ac", "", "-", 2},
      {"de_DE.UTF-8", true, ',', '.', "\3\3", "EUR ", L"EUR ", "", "-", 2},
      {"en_US.UTF-8", false, '.', ',', "\3\3", "$", L"$", "", "-", 2},
      {"en_IN.UTF-8", true, '.', ',', "\3\2", "INR ", L"INR ", "", "-", 2},
      {"fr_FR.UTF-8", false, ',', ' ', "\3", "\xe2\x82\xac", L"\u20ac", "", "-", 2},
  };
  for (const MoneyRow& r : rows) {
    const std::locale l(r.name);
    std::string label = std::string(r.name) + (r.intl ? " intl" : "");
    const std::moneypunct<char, false>& local = std::use_facet<std::moneypunct<char, false> >(l);
    const std::moneypunct<char, true>& intl = std::use_facet<std::moneypunct<char, true> >(l);
    std::string symbol = r.intl ? intl.curr_symbol() : local.curr_symbol();
    CHECK_AT(symbol == r.symbol, label.c_str());
    CHECK_AT((r.intl ? intl.decimal_point() : local.decimal_point()) == r.point, label.c_str());
    CHECK_AT((r.intl ? intl.thousands_sep() : local.thousands_sep()) == r.sep, label.c_str());
    CHECK_AT((r.intl ? intl.grouping() : local.grouping()) == r.grouping, label.c_str());
    CHECK_AT((r.intl ? intl.positive_sign() : local.positive_sign()) == r.pos, label.c_str());
    CHECK_AT((r.intl ? intl.negative_sign() : local.negative_sign()) == r.neg, label.c_str());
    CHECK_AT((r.intl ? intl.frac_digits() : local.frac_digits()) == r.frac, label.c_str());

    const std::wstring wsymbol =
        r.intl ? std::use_facet<std::moneypunct<wchar_t, true> >(l).curr_symbol()
               : std::use_facet<std::moneypunct<wchar_t, false> >(l).curr_symbol();
    CHECK_AT(wsymbol == r.wsymbol, label.c_str());
    const std::wstring wneg =
        r.intl ? std::use_facet<std::moneypunct<wchar_t, true> >(l).negative_sign()
               : std::use_facet<std::moneypunct<wchar_t, false> >(l).negative_sign();
    CHECK_AT(wneg == std::wstring(r.neg, r.neg + strlen(r.neg)), label.c_str());
  }
  // Facets of their own with the classic data, destroyed with it.
  {
    const std::locale own(std::locale(std::locale::classic(), new std::moneypunct<char, false>),
                          new std::moneypunct<wchar_t, true>);
    typedef std::moneypunct<char, false> local_punct;
    typedef std::moneypunct<wchar_t, true> intl_punct;
    CHECK(std::use_facet<local_punct>(own).negative_sign() == "-" &&
          std::use_facet<intl_punct>(own).negative_sign() == L"-");
  }

  // The formats follow the C library's flags.
  locale_t c = newlocale(LC_ALL_MASK, "en_US.UTF-8", 0);
  CHECK(c != 0);
  if (c) {
    const std::locale l("en_US.UTF-8");
    const auto& m = std::use_facet<std::moneypunct<char, false> >(l);
    const auto want =
        mb::_S_construct_pattern(*nl_langinfo_l(P_CS_PRECEDES, c),
                                 *nl_langinfo_l(P_SEP_BY_SPACE, c), *nl_langinfo_l(P_SIGN_POSN, c));
    CHECK(pat(m.pos_format()) == pat(want));
    const auto wantn =
        mb::_S_construct_pattern(*nl_langinfo_l(N_CS_PRECEDES, c),
                                 *nl_langinfo_l(N_SEP_BY_SPACE, c), *nl_langinfo_l(N_SIGN_POSN, c));
    CHECK(pat(m.neg_format()) == pat(wantn));
    freelocale(c);
  }

  // C.UTF-8 leaves every monetary item unset: no decimal point (so '.'
  // and no fractional digits) and no format, in both character types.
  const std::locale u("C.UTF-8");
  const auto& mc = std::use_facet<std::moneypunct<char, true> >(u);
  const auto& mw = std::use_facet<std::moneypunct<wchar_t, false> >(u);
  CHECK(mc.decimal_point() == '.' && mc.frac_digits() == 0);
  CHECK(mw.decimal_point() == L'.' && mw.frac_digits() == 0);
  CHECK(pat(mc.pos_format()) == "----" && pat(mw.neg_format()) == "----");

  // The classic locale's C punctuation.
  const auto& k = std::use_facet<std::moneypunct<wchar_t, true> >(std::locale::classic());
  CHECK(k.decimal_point() == L'.' && k.thousands_sep() == L',' && k.curr_symbol().empty());
  CHECK(pat(k.pos_format()) == "$+-v");
}

void grouping_check() {
  struct Row {
    const char* grouping;
    const char* groups;  // leftmost first
    bool ok;
  };
  const Row rows[] = {
      {"\3", "\1\3\3", true},    {"\3", "\4\3\3", false},     {"\3\2", "\2\2\3", true},
      {"\3\2", "\2\3\3", false}, {"\3\2", "\3\2\2\3", false}, {"\3\2", "\1\2\2\3", true},
      {"\3", "\3", true},        {"\3", "\4", false},         {"\3", "\3\2", false},
      {"\3\2", "\1\3", true},    {"\3\177", "\5\3", true},    {"\3\377", "\7\3", true},
      {"\3", "\3\3\1", false},
  };
  for (const Row& r : rows) {
    const bool got = std::__verify_grouping(r.grouping, strlen(r.grouping), r.groups);
    CHECK_AT(got == r.ok, r.groups);
  }
}

void caches() {
  const std::locale de("de_DE.UTF-8");
  const auto& c = std::__use_numpunct_cache<char>(de);
  CHECK(&std::__use_numpunct_cache<char>(de) == &c);
  // Found under the copy-on-write twin's id too.
  CHECK(cow_numpunct_cache(de) == &c);
  const void* wide_intl = &std::__use_moneypunct_cache<wchar_t, true>(de);
  CHECK(cow_moneypunct_cache(de) == wide_intl);
  CHECK(c._M_allocated && c._M_use_grouping && c._M_grouping_size == 2);
  CHECK(c._M_decimal_point == ',' && c._M_thousands_sep == '.');
  CHECK(c._M_truename_size == 4 && memcmp(c._M_truename, "true", 4) == 0);
  CHECK((c._M_atoms_out[std::__num_base::_S_oX] == 'X' &&
         c._M_atoms_in[std::__num_base::_S_iE] == 'E'));

  const auto& m = std::__use_moneypunct_cache<char, true>(de);
  CHECK(m._M_allocated && m._M_frac_digits == 2 && m._M_curr_symbol_size == 4);
  CHECK(m._M_negative_sign_size == 1 && m._M_negative_sign[0] == '-');

  // The classic locale's caches are its facets' own: C punctuation, the
  // parsers' fast path.
  const auto& k = std::__use_numpunct_cache<wchar_t>(std::locale::classic());
  CHECK(!k._M_allocated && k._M_decimal_point == L'.' && !k._M_use_grouping);
  CHECK(cow_numpunct_cache(std::locale::classic()) ==
        &std::__use_numpunct_cache<char>(std::locale::classic()));

  // A copy shares the cache; a locale built anew has its own.
  const std::locale copy(de);
  CHECK(&std::__use_numpunct_cache<char>(copy) == &c);
  CHECK(&std::__use_numpunct_cache<char>(std::locale("de_DE.UTF-8")) != &c);
}

// Every allocation of a cache build failing in turn: the failure reaches
// the caller, the slot stays empty and the next lookup builds it.
void cache_build_failures() {
  for (int n = 1;; ++n) {
    const std::locale l("en_IN.UTF-8");
    bool threw = false;
    alloc_log::fail_at(n);
    try {
      std::__use_moneypunct_cache<wchar_t, false>(l);
    } catch (const std::bad_alloc&) {
      threw = true;
    }
    alloc_log::fail_at(0);
    const auto& m = std::__use_moneypunct_cache<wchar_t, false>(l);
    CHECK_AT(m._M_allocated && m._M_grouping_size == 2 && m._M_grouping[1] == 2,
             threw ? "after a failure" : "built");
    if (!threw) {
      CHECK(n > 4);  // the cache and its four arrays
      break;
    }
  }
}

struct apostrophe_punct : std::numpunct<char> {
  char do_thousands_sep() const override { return '\''; }
  std::string do_grouping() const override { return "\3"; }
  std::string do_truename() const override { return ""; }
};

struct throwing_punct : std::numpunct<char> {
  std::string do_falsename() const override { throw std::range_error("falsename"); }
};

struct symbol_money : std::moneypunct<wchar_t, true> {
  std::wstring do_curr_symbol() const override { return L"XTS "; }
};

// A program's facet of one string ABI is what the other ABI's facet and
// the locale's caches report; the caches are rebuilt after installation.
void overrides() {
  const std::locale de("de_DE.UTF-8");
  const auto& before = std::__use_numpunct_cache<char>(de);
  CHECK(before._M_thousands_sep == '.');
  const std::locale l(de, new apostrophe_punct);
  CHECK(cow_thousands_sep(l) == '\'' && cow_grouping(l) == "\3");
  const auto& c = std::__use_numpunct_cache<char>(l);
  CHECK(&c != &before && cow_numpunct_cache(l) == &c);
  CHECK(c._M_thousands_sep == '\'' && c._M_use_grouping && c._M_grouping_size == 1);
  CHECK(c._M_truename_size == 0 && c._M_falsename_size == 5);

  // Replacing the replacement: no shim of a shim, still the same answers.
  const std::locale again(l, &std::use_facet<std::numpunct<char> >(l));
  CHECK(cow_thousands_sep(again) == '\'');

  const std::locale m(std::locale::classic(), new symbol_money);
  CHECK(cow_curr_symbol(m) == L"XTS ");
  const std::wstring sym = cow_curr_symbol(m);
  CHECK(sym == L"XTS ");

  // A facet whose answers throw cannot stand in the other ABI's slot: the
  // locale is not made and nothing leaks.
  bool threw = false;
  try {
    const std::locale bad(std::locale::classic(), new throwing_punct);
  } catch (const std::range_error&) {
    threw = true;
  }
  CHECK(threw);

  // Combining categories carries the punctuation of both ABIs along.
  const std::locale mixed(std::locale::classic(), de, std::locale::numeric);
  CHECK(std::use_facet<std::numpunct<char> >(mixed).decimal_point() == ',');
  CHECK(cow_thousands_sep(mixed) == '.' && cow_grouping(mixed) == "\3\3");
  CHECK(std::use_facet<std::moneypunct<char> >(mixed).decimal_point() == '.');
  const std::locale money(std::locale::classic(), de, std::locale::monetary);
  const std::wstring eur = cow_curr_symbol(money);
  CHECK(eur == L"EUR ");
}

}  // namespace

int main() {
  numpunct_from_locales();
  patterns();
  moneypunct_from_locales();
  grouping_check();
  caches();
  cache_build_failures();
  overrides();
  return check::report();
}
