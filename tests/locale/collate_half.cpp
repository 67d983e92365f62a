// collate<char> and collate<wchar_t> of one string ABI (built once per ABI).
#include "abi_half.h"

#include <locale.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include <locale>
#include <stdexcept>
#include <string>

#include "check.h"
#include "collate_half.h"
#include "vtable_slot.h"

namespace ABI_HALF {

namespace {

template <class C>
struct probe : std::collate_byname<C> {
  explicit probe(const char* name) : std::collate_byname<C>(name, 1) {}
  explicit probe(const std::string& name) : std::collate_byname<C>(name, 1) {}
  ~probe() {}
  bool shares_c_handle() const { return this->_M_c_locale_collate == this->_S_get_c_locale(); }
  using std::collate<C>::do_compare;
  using std::collate<C>::do_transform;
  using std::collate<C>::do_hash;
};

template <class C>
int compare(const std::collate<C>& f, const std::basic_string<C>& a,
            const std::basic_string<C>& b) {
  return f.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
}

template <class C>
std::basic_string<C> transform(const std::collate<C>& f, const std::basic_string<C>& s) {
  return f.transform(s.data(), s.data() + s.size());
}

int sign(int v) { return (v > 0) - (v < 0); }

// "<abi> <row>" for a table's checks.
struct label {
  char text[48];
  explicit label(size_t row) { snprintf(text, sizeof text, "%s %zu", ABI_HALF_NAME, row); }
};

// Embedded NULs separate segments; the one that runs out first is smaller.
// The C library's magnitudes (a - z is -25 in "C") come back as -1 and 1.
void segments() {
  const probe<char> c("C");
  const struct {
    std::string a, b;
    int want;
  } rows[] = {
      {std::string("a"), std::string("a\0", 2), -1},
      {std::string("a\0", 2), std::string("a"), 1},
      {"", "", 0},
      {"", "a", -1},
      {"a", "z", -1},
      {"z", "a", 1},
      {std::string("a\0b", 3), std::string("a\0c", 3), -1},
      {std::string("a\0c", 3), std::string("a\0b", 3), 1},
      {std::string("a\0b", 3), std::string("a\0b", 3), 0},
      {std::string("b\0a", 3), std::string("a\0z", 3), 1},
      {std::string("\0\0", 2), std::string("\0", 1), 1},
      // Longer than the stack copies hold, on either side or both.
      {std::string(200, 'a') + std::string("\0b", 2), std::string(200, 'a') + std::string("\0c", 2),
       -1},
      {std::string(127, 'a'), std::string(128, 'a'), -1},
      {std::string(128, 'a') + std::string("\0", 1), std::string(128, 'a'), 1},
      {std::string(300, 'q'), std::string(300, 'q'), 0},
      {std::string("ab\0", 3), "abc", -1},
  };
  // C.UTF-8 orders by code point, which is UTF-8's byte order.
  const probe<char> u("C.UTF-8");
  int row = 0;
  for (const auto& r : rows) {
    CHECK_AT(compare<char>(c, r.a, r.b) == r.want, label(row).text);
    CHECK_AT(compare<char>(u, r.a, r.b) == r.want, label(row).text);
    const std::wstring wa(r.a.begin(), r.a.end()), wb(r.b.begin(), r.b.end());
    CHECK_AT(compare<wchar_t>(probe<wchar_t>("C"), wa, wb) == r.want, label(row).text);
    ++row;
  }
  CHECK(c._M_compare("a", "z") == -1 && c._M_compare("z", "a") == 1 && c._M_compare("q", "q") == 0);
  // Bytes count unsigned.
  for (const probe<char>* f : {&c, &u}) {
    CHECK(compare<char>(*f, "\xC3\xA9", "z") == 1 && compare<char>(*f, "z", "\xC3\xA9") == -1);
    CHECK(compare<char>(*f, std::string("a\0\xFF", 3), std::string("a\0\x01", 3)) == 1);
  }

  // In "C" the transformation is the identity, segment by segment.
  CHECK(transform<char>(c, "") == "");
  CHECK(transform<char>(c, std::string("a\0b", 3)) == std::string("a\0b", 3));
  CHECK(transform<char>(c, std::string("\0", 1)) == std::string("\0", 1));
  CHECK(transform<wchar_t>(probe<wchar_t>("POSIX"), std::wstring(L"xy\0\0z", 5)) ==
        std::wstring(L"xy\0\0z", 5));
}

// Rotated by 7, not shifted: the 64 bits wrap after ten characters. Every
// character counts as its unsigned value, whatever the signedness of char
// and wchar_t.
void hashes() {
  const probe<char> c("C");
  const probe<wchar_t> w("C");
  const struct {
    const char* s;
    long want;
  } rows[] = {
      {"", 0},
      {"a", 97},
      {"ab", 12514},
      {"\xff", 255},
      {"abcdefghijklmnop", -1669587610881199709L},
      {"\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff", -9150747060184522561L},
  };
  int row = 0;
  for (const auto& r : rows) {
    const size_t n = strlen(r.s);
    CHECK_AT(c.hash(r.s, r.s + n) == r.want, label(row).text);
    std::wstring ws;
    for (size_t i = 0; i < n; ++i) ws += static_cast<wchar_t>(static_cast<unsigned char>(r.s[i]));
    CHECK_AT(w.hash(ws.data(), ws.data() + ws.size()) == r.want, label(row).text);
    ++row;
  }
  const wchar_t wide[] = {static_cast<wchar_t>(-1), 0x10FFFF};
  CHECK(w.hash(wide, wide + 2) == 549756927871L);
}

// A named locale's order is the C library's, and transformed texts order
// the same way.
template <class C>
void named_order(const std::basic_string<C>* words, size_t n, locale_t cloc,
                 int (*coll)(const C*, const C*, locale_t)) {
  const probe<C> f("de_DE.UTF-8");
  CHECK(!f.shares_c_handle());
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < n; ++j) {
      const int want = sign(coll(words[i].c_str(), words[j].c_str(), cloc));
      const int got = compare<C>(f, words[i], words[j]);
      CHECK_AT(got == want, label(i * n + j).text);
      CHECK_AT(sign(transform<C>(f, words[i]).compare(transform<C>(f, words[j]))) == want,
               label(i * n + j).text);
    }
  }
  // Joined by one NUL: the transformation of each segment.
  const std::basic_string<C> joined = words[1] + C() + words[2];
  CHECK(transform<C>(f, joined) == transform<C>(f, words[1]) + C() + transform<C>(f, words[2]));
}

void named() {
  locale_t de = newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr);
  CHECK(de != nullptr);
  if (!de) return;
  const std::string words[] = {"",
                               "apfel",
                               "\xc3\x84pfel",
                               "Apfel",
                               "Zebra",
                               "zebra",
                               "Stra\xc3\x9f"
                               "e",
                               "Strasse",
                               "\xc3\xa9"
                               "clair",
                               "eclair",
                               "b"};
  named_order<char>(words, sizeof words / sizeof words[0], de, strcoll_l);
  const std::wstring wwords[] = {L"",      L"apfel",       L"\u00c4pfel", L"Apfel",       L"Zebra",
                                 L"zebra", L"Stra\u00dfe", L"Strasse",    L"\u00e9clair", L"eclair",
                                 L"b"};
  named_order<wchar_t>(wwords, sizeof wwords / sizeof wwords[0], de, wcscoll_l);
  freelocale(de);
}

// "C" and "POSIX" keep the shared handle; a name the C library does not
// know throws, through the string form too.
void by_name() {
  CHECK(probe<char>("C").shares_c_handle());
  CHECK(probe<char>("POSIX").shares_c_handle());
  CHECK(probe<wchar_t>(std::string("POSIX")).shares_c_handle());
  CHECK(!probe<char>("C.UTF-8").shares_c_handle());
  const char* const bad[] = {"xx_NO.none", "c", "C ", ""};
  int row = 0;
  for (const char* name : bad) {
    // "" is the environment's locale, which the test runs with unset.
    if (!*name) continue;
    bool threw = false;
    try {
      probe<char> p(name);
    } catch (const std::runtime_error& e) {
      threw = strcmp(e.what(), "locale::facet::_S_create_c_locale name not valid") == 0;
    }
    CHECK_AT(threw, label(row).text);
    threw = false;
    try {
      probe<wchar_t> p{std::string(name)};
    } catch (const std::runtime_error&) {
      threw = true;
    }
    CHECK_AT(threw, label(row).text);
    ++row;
  }
}

// The virtual operations sit in their fixed slots, after the two
// destructors.
void layout() {
  typedef probe<char> P;
  CHECK(vtable_slot(&P::do_compare) == 2);
  CHECK(vtable_slot(&P::do_transform) == 3);
  CHECK(vtable_slot(&P::do_hash) == 4);
  CHECK(sizeof(std::collate<char>) == 24 && sizeof(std::collate<wchar_t>) == 24);
}

}  // namespace

namespace {
// Orders backwards; transforms to the reversed text.
struct reverse_collate : std::collate<char> {
  int do_compare(const char* lo1, const char* hi1, const char* lo2,
                 const char* hi2) const override {
    return -std::collate<char>::do_compare(lo1, hi1, lo2, hi2);
  }
  std::string do_transform(const char* lo, const char* hi) const override {
    const std::string s(lo, hi);
    return std::string(s.rbegin(), s.rend());
  }
};
}  // namespace

int locale_compare(const std::locale& l, const char* a, const char* b) {
  return compare<char>(std::use_facet<std::collate<char> >(l), a, b);
}

int locale_compare_wide(const std::locale& l, const wchar_t* a, const wchar_t* b) {
  return compare<wchar_t>(std::use_facet<std::collate<wchar_t> >(l), a, b);
}

bool locale_transform_is(const std::locale& l, const char* s, const char* want) {
  return transform<char>(std::use_facet<std::collate<char> >(l), s) == want;
}

const void* collate_address(const std::locale& l) {
  return &std::use_facet<std::collate<char> >(l);
}

std::locale with_reverse_collate(const std::locale& l) {
  return std::locale(l, new reverse_collate);
}

std::locale combine_collate(const std::locale& base, const std::locale& from) {
  return base.combine<std::collate<char> >(from);
}

void collate_checks() {
  segments();
  hashes();
  named();
  by_name();
  layout();
}

}  // namespace ABI_HALF
