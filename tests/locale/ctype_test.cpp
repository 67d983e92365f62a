// ctype<char> and ctype<wchar_t> agree with the C library's own functions
// in the same locale; the lazy widen and narrow caches; the by-name forms.
#include <ctype.h>
#include <locale.h>
#include <locale>
#include <stdexcept>
#include <stdio.h>
#include <wchar.h>
#include <wctype.h>

#include "check.h"

// Built by the copy-on-write half of the test.
char cow_toupper_byname(const char* name, char c);
wchar_t cow_wtoupper_byname(const char* name, wchar_t c);

namespace {

typedef std::ctype_base base;

// A facet with a destructor a test can run.
template <class F>
struct Local : F {
  using F::F;
};

const char* const names[] = {"C", "de_DE.UTF-8", "fr_FR.ISO-8859-1", "tr_TR.UTF-8"};

// One character class as the facet and the C library each know it. The narrow test calls the
// function in the row; the wide test looks the class up by its name. The compound masks alnum and
// graph have no row and are checked separately.
struct Class {
  base::mask mask;
  const char* name;  // the C library's class
  int (*narrow)(int, locale_t);
};
const Class classes[] = {
    {base::upper, "upper", isupper_l},    {base::lower, "lower", islower_l},
    {base::alpha, "alpha", isalpha_l},    {base::digit, "digit", isdigit_l},
    {base::xdigit, "xdigit", isxdigit_l}, {base::space, "space", isspace_l},
    {base::print, "print", isprint_l},    {base::cntrl, "cntrl", iscntrl_l},
    {base::punct, "punct", ispunct_l},    {base::blank, "blank", isblank_l},
};

// Every byte, every class and both case maps, through the locale's facet
// and through a by-name facet.
void narrow_facet_against_c_library() {
  for (const char* name : names) {
    locale_t c = newlocale(LC_ALL_MASK, name, nullptr);
    CHECK_AT(c != nullptr, name);
    // A missing locale is recorded as a failure by the check above and then skipped: the _l
    // functions need a valid handle, and std::locale would throw for the name.
    if (!c) continue;
    const std::locale loc(name);
    const std::ctype<char>& ct = std::use_facet<std::ctype<char>>(loc);
    // A reference count starting at 1 means no locale ever deletes this facet, which it must not,
    // as it is an automatic object.
    const Local<std::ctype_byname<char>> byname(name, 1);
    // The cast gives both list elements the same pointer type, without which the list's type could
    // not be deduced.
    for (const std::ctype<char>* f : {&ct, static_cast<const std::ctype<char>*>(&byname)}) {
      for (int b = 0; b < 256; ++b) {
        const char ch = static_cast<char>(b);
        // The C functions take the byte as 0 to 255, the facet takes a char. Where char is signed,
        // byte 0xE9 is 233 for the first and -23 for the second.
        for (const Class& k : classes) CHECK_AT(f->is(k.mask, ch) == (k.narrow(b, c) != 0), name);
        CHECK_AT(f->is(base::alnum, ch) == (isalnum_l(b, c) != 0), name);
        CHECK_AT(f->is(base::graph, ch) == (isgraph_l(b, c) != 0), name);
        // Both sides are reduced to unsigned char, since the facet returns a possibly negative
        // char and the C function an int: 0xC9 would otherwise compare as -55 with 201.
        CHECK_AT(static_cast<unsigned char>(f->toupper(ch)) ==
                     static_cast<unsigned char>(toupper_l(b, c)),
                 name);
        CHECK_AT(static_cast<unsigned char>(f->tolower(ch)) ==
                     static_cast<unsigned char>(tolower_l(b, c)),
                 name);
      }
      // Range forms agree with the single ones.
      char all[256], up[256];
      base::mask m[256];
      for (int b = 0; b < 256; ++b) all[b] = up[b] = static_cast<char>(b);
      // The range form converts up in place and returns its end; all keeps the original bytes for
      // the comparison below.
      CHECK_AT(f->toupper(up, up + 256) == up + 256, name);
      CHECK_AT(f->is(all, all + 256, m) == all + 256, name);
      for (int b = 0; b < 256; ++b) {
        CHECK_AT(up[b] == f->toupper(all[b]), name);
        CHECK_AT(((m[b] & base::alpha) != 0) == f->is(base::alpha, all[b]), name);
      }
    }
    freelocale(c);
  }
  // Single-byte tables work on every target.
  const std::locale latin1_loc("fr_FR.ISO-8859-1");
  const std::ctype<char>& latin1 = std::use_facet<std::ctype<char>>(latin1_loc);
  // A mask of several bits asks for any of them, not for all. In ISO-8859-1 byte 0xE9 is a
  // lower-case e with acute and 0xC9 its capital; the classic locale knows no letters beyond
  // ASCII.
  CHECK(latin1.is(base::alpha | base::lower, '\xe9'));
  CHECK(latin1.toupper('\xe9') == '\xc9');
  CHECK(!std::use_facet<std::ctype<char>>(std::locale::classic()).is(base::alpha, '\xe9'));

  const char text[] = "  ab12 ";
  const std::ctype<char>& ct = std::use_facet<std::ctype<char>>(std::locale::classic());
  // The two leading spaces put the first non-space at offset 2 and the first digit at 4. With no
  // punctuation in the text, the last scan returns the end of the range.
  CHECK(ct.scan_not(base::space, text, text + 7) == text + 2);
  CHECK(ct.scan_is(base::digit, text, text + 7) == text + 4);
  CHECK(ct.scan_is(base::punct, text, text + 7) == text + 7);
}

// Code points of every kind: ASCII, Latin-1, letters with case pairs, CJK,
// surrogates, beyond Unicode and (where wchar_t is signed) negative.
const wchar_t samples[] = {0x130,
                           0x131,
                           0x17F,
                           0x1C5,
                           0x2028,
                           0x3000,
                           0x20AC,
                           0x4E00,
                           0xFF21,
                           0xD800,
                           0x1F600,
                           0x10FFFF,
                           0x110000,
                           static_cast<wchar_t>(-1),
                           static_cast<wchar_t>(0x7FFFFFFF)};

// The wide counterpart of the narrow test: each point goes through both facets and is compared
// with the C library's wide functions for the same locale.
void wide_facet_against_c_library() {
  for (const char* name : names) {
    locale_t c = newlocale(LC_ALL_MASK, name, nullptr);
    // No check here: the narrow test runs first over the same names and has already recorded a
    // missing locale.
    if (!c) continue;
    const std::locale loc(name);
    const std::ctype<wchar_t>& ct = std::use_facet<std::ctype<wchar_t>>(loc);
    const Local<std::ctype_byname<wchar_t>> byname(name, 1);
    // Room for 768 consecutive code points and the 15 samples, 783 in all. A few samples lie below
    // 0x300 and are simply tried twice.
    wchar_t points[0x300 + sizeof samples / sizeof samples[0]];
    size_t n = 0;
    for (wchar_t w = 0; w < 0x300; ++w) points[n++] = w;
    for (wchar_t w : samples) points[n++] = w;
    // wctob and btowc have no form that takes a locale, so the thread's own locale is switched to
    // c while they are used.
    const locale_t old = uselocale(c);
    for (const std::ctype<wchar_t>* f : {&ct, static_cast<const std::ctype<wchar_t>*>(&byname)}) {
      for (size_t i = 0; i < n; ++i) {
        const wchar_t w = points[i];
        const wint_t wi = static_cast<wint_t>(w);
        bool any_alnum = false, any_graph = false;
        for (const Class& k : classes) {
          const bool want = iswctype_l(wi, wctype_l(k.name, c), c) != 0;
          CHECK_AT(f->is(k.mask, w) == want, name);
          // Collects the C library's answers for the rows that are part of each compound mask, to
          // compare with the facet's single answer after the loop.
          if (k.mask & base::alnum) any_alnum |= want;
          if (k.mask & base::graph) any_graph |= want;
        }
        // A compound mask matches when any of its classes does.
        CHECK_AT(f->is(base::alnum, w) == any_alnum, name);
        CHECK_AT(f->is(base::graph, w) == any_graph, name);
        CHECK_AT(!f->is(0x8000, w) && !f->is(0x0008, w), name);
        base::mask m;
        // The range form stores the full set of class bits for the one character, which must match
        // the single queries row by row.
        f->is(&w, &w + 1, &m);
        for (const Class& k : classes) CHECK_AT(((m & k.mask) != 0) == f->is(k.mask, w), name);
        CHECK_AT(f->toupper(w) == static_cast<wchar_t>(towupper_l(wi, c)), name);
        CHECK_AT(f->tolower(w) == static_cast<wchar_t>(towlower_l(wi, c)), name);
        // wctob gives EOF for a character with no single-byte form, and narrow must then return
        // the default. In a UTF-8 locale 0xE9 takes two bytes, so it narrows to '?'.
        const int nb = wctob(wi);
        CHECK_AT(f->narrow(w, '?') == (nb == EOF ? '?' : static_cast<char>(nb)), name);
      }
      // A byte that is no character by itself gives WEOF from btowc, and widen must return that
      // same value as a wchar_t.
      for (int b = 0; b < 256; ++b)
        CHECK_AT(static_cast<wint_t>(f->widen(static_cast<char>(b))) == btowc(b), name);
      // Range narrowing gives the single results.
      char out[sizeof points / sizeof points[0]];
      CHECK_AT(f->narrow(points, points + n, '?', out) == points + n, name);
      for (size_t i = 0; i < n; ++i) CHECK_AT(out[i] == f->narrow(points[i], '?'), name);
    }
    // The old locale goes back before c is freed, because a locale in use by the thread must not
    // be freed.
    uselocale(old);
    freelocale(c);
  }

  const std::ctype<wchar_t>& classic = std::use_facet<std::ctype<wchar_t>>(std::locale::classic());
  CHECK(classic.is(base::space, L' '));
  CHECK(classic.is(base::graph, L'a'));
  CHECK(classic.narrow(L'\xe9', '?') == '?');
  CHECK(classic.narrow(static_cast<wchar_t>(-2), '?') == '?');
  CHECK(static_cast<wint_t>(classic.widen('\xe9')) == WEOF);
  const std::locale utf8_loc("de_DE.UTF-8");
  const std::ctype<wchar_t>& utf8 = std::use_facet<std::ctype<wchar_t>>(utf8_loc);
  CHECK(utf8.is(base::alpha | base::lower, L'\xe9'));
  CHECK(static_cast<wint_t>(utf8.widen('\xe9')) == WEOF);  // a lead byte alone
  const std::locale tr_loc("tr_TR.UTF-8");
  const std::ctype<wchar_t>& tr = std::use_facet<std::ctype<wchar_t>>(tr_loc);
  CHECK(tr.toupper(L'i') == L'\x130');
  CHECK(tr.tolower(L'I') == L'\x131');
  const wchar_t text[] = L"  ab12 ";
  CHECK(utf8.scan_not(base::space, text, text + 7) == text + 2);
  CHECK(utf8.scan_is(base::digit, text, text + 7) == text + 4);
#if !defined(__aarch64__)
  // The cross C library has no charset-conversion modules: under the
  // emulator a single-byte charset other than ASCII neither widens nor
  // narrows, so these rows run natively only.
  const std::locale latin1_loc("fr_FR.ISO-8859-1");
  const std::ctype<wchar_t>& latin1 = std::use_facet<std::ctype<wchar_t>>(latin1_loc);
  // ISO-8859-1 bytes equal their code points, so 0xE9 maps to itself both ways. The euro sign
  // U+20AC is not in that charset and narrows to the default.
  CHECK(latin1.widen('\xe9') == L'\xe9');
  CHECK(latin1.narrow(L'\xe9', '?') == '\xe9');
  CHECK(latin1.narrow(L'\x20ac', '?') == '?');
#endif
}

// The fields programs' inline code reads.
struct Probe : std::ctype<char> {
  using std::ctype<char>::ctype;
  // 0 until the cache is filled, then 1 if widening left every byte unchanged or 2 if some byte
  // changed.
  char widen_state() const { return _M_widen_ok; }
  char narrow_state() const { return _M_narrow_ok; }
  bool owns_table() const { return _M_del; }
  std::__c_locale handle() const { return _M_c_locale_ctype; }
  static std::__c_locale shared() { return _S_get_c_locale(); }
};

// Changes one byte on widening; narrows 'x' nowhere and 0 nowhere.
struct Odd : Probe {
  // Mutable because the const do_narrow counts its calls here, which shows whether an answer came
  // from the cache.
  mutable int narrow_calls = 0;
  Odd() : Probe(nullptr, false, 1) {}
  char do_widen(char c) const override { return c == 'a' ? 'A' : c; }
  // Goes through the single form, so filling the cache sees the same change of 'a' to 'A'.
  const char* do_widen(const char* lo, const char* hi, char* to) const override {
    for (; lo < hi; ++lo) *to++ = do_widen(*lo);
    return hi;
  }
  // Returning dflt is how a facet says that a character has no narrow form.
  char do_narrow(char c, char dflt) const override {
    ++narrow_calls;
    return c == 'x' || c == '\0' ? dflt : c;
  }
  const char* do_narrow(const char* lo, const char* hi, char dflt, char* to) const override {
    for (; lo < hi; ++lo) *to++ = do_narrow(*lo, dflt);
    return hi;
  }
};

void lazy_caches() {
  Probe plain(nullptr, false, 1);
  // This must come before any widen call, since the first one fills the cache and moves the state
  // on.
  CHECK_EQ(plain.widen_state(), 0);
  CHECK(plain.widen('q') == 'q');
  CHECK_EQ(plain.widen_state(), 1);
  char in[3] = {'a', '\xe9', '\0'}, out[3];
  CHECK(plain.narrow(in, in + 3, '?', out) == in + 3);
  CHECK_EQ(plain.narrow_state(), 1);
  CHECK(out[1] == '\xe9' && out[2] == '\0');

  Odd odd;
  char w[2];
  CHECK(odd.widen(in, in + 2, w) == in + 2);
  CHECK_EQ(odd.widen_state(), 2);
  CHECK(w[0] == 'A' && w[1] == '\xe9');
  CHECK(odd.widen('a') == 'A');

  // No narrow form: not stored, so asked again.
  const int before = odd.narrow_calls;
  CHECK(odd.narrow('x', '?') == '?');
  CHECK(odd.narrow('x', '?') == '?');
  // Both calls for 'x' reached do_narrow. For 'y' below only the first does, as its result is
  // stored, so the total grows by 3 and not 4.
  CHECK_EQ(odd.narrow_calls, before + 2);
  CHECK(odd.narrow('y', '?') == 'y');
  CHECK(odd.narrow('y', '?') == 'y');
  CHECK_EQ(odd.narrow_calls, before + 3);
  // 0 does not narrow: the identity table cannot be trusted.
  char n[3];
  CHECK(odd.narrow(in, in + 3, '?', n) == in + 3);
  CHECK_EQ(odd.narrow_state(), 2);
  CHECK(n[2] == '?');
}

void tables_and_handles() {
  // The delete flag is set but the table is null: the facet falls back to the classic table and
  // must not own it.
  const Probe no_table(nullptr, true, 1);
  CHECK(!no_table.owns_table());
  CHECK(no_table.table() == std::ctype<char>::classic_table());
  // Value-initialised, so every byte starts in no class and 'z' alone becomes a digit. It must
  // come from new[], as the owning facet releases it with delete[].
  base::mask* mine = new base::mask[std::ctype<char>::table_size]();
  mine['z'] = base::digit;
  {
    const Probe owner(mine, true, 1);
    CHECK(owner.owns_table());
    CHECK(owner.is(base::digit, 'z'));
    CHECK(!owner.is(base::alpha, 'z'));
  }  // frees `mine`

  struct ByName : std::ctype_byname<char> {
    using std::ctype_byname<char>::ctype_byname;
    const base::mask* tab() const { return _M_table; }
    std::__c_locale handle() const { return _M_c_locale_ctype; }
  };
  for (const char* c : {"C", "POSIX"}) {
    const ByName posix(c, 1);
    // The names C and POSIX create no C-library locale of their own; the facet keeps the shared
    // handle and the classic table.
    CHECK_AT(posix.handle() == Probe::shared(), c);
    CHECK_AT(posix.tab() == std::ctype<char>::classic_table(), c);
  }
  const ByName de("de_DE.UTF-8", 1);
  CHECK(de.handle() != Probe::shared());
}

void byname_errors() {
  const char* const invalid = "locale::facet::_S_create_c_locale name not valid";
  for (const char* name :
       {"xx_XX.bogus", "de_DE.no-such-charset", static_cast<const char*>(nullptr)}) {
    // A printable label for the row whose name is null.
    const char* row = name ? name : "(null)";
    try {
      Local<std::ctype_byname<char>> f(name, 1);
      // Reached only if the constructor failed to throw.
      CHECK_AT(false, row);
    } catch (const std::runtime_error& e) {
      CHECK_AT(strcmp(e.what(), invalid) == 0, row);
    }
    try {
      Local<std::ctype_byname<wchar_t>> f(name, 1);
      CHECK_AT(false, row);
    } catch (const std::runtime_error& e) {
      CHECK_AT(strcmp(e.what(), invalid) == 0, row);
    }
  }
  // From a string of either ABI.
  const Local<std::ctype_byname<char>> sso(std::string("tr_TR.UTF-8"), 1);
  CHECK(sso.is(base::alpha, 'i'));
  // The copy-on-write half takes a plain char pointer and builds the string itself, so no
  // std::string passes between the two ABIs.
  CHECK(cow_toupper_byname("fr_FR.ISO-8859-1", '\xe9') == '\xc9');
  CHECK(cow_wtoupper_byname("tr_TR.UTF-8", L'i') == L'\x130');
}

}  // namespace

int main() {
  narrow_facet_against_c_library();
  wide_facet_against_c_library();
  lazy_caches();
  tables_and_handles();
  byname_errors();
  return check::report();
}
