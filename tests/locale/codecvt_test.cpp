// The identity converter of char and the wide converter over the C
// library: runs with embedded NULs, exact error positions, lack of room,
// truncated input, length with a maximum, the encoding properties of
// single-byte, UTF-8 and legacy multibyte locales; the by-name forms.
#include <string>
#include <locale>
#include <vector>
#include <locale.h>
#include <stdexcept>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include "check.h"

namespace {

typedef std::codecvt_base cb;
typedef std::codecvt<wchar_t, char, std::mbstate_t> wide;
typedef std::codecvt<char, char, std::mbstate_t> narrow;

// By-name facets a test owns, with their C-library handle in view.
template <class F>
struct Byname : std::codecvt_byname<typename F::intern_type, char, std::mbstate_t> {
  typedef std::codecvt_byname<typename F::intern_type, char, std::mbstate_t> base;
  explicit Byname(const char* s) : base(s) {}
  explicit Byname(const std::string& s) : base(s) {}
  std::__c_locale handle() const { return this->_M_c_locale_codecvt; }
};

struct Plain : wide {
  Plain() : wide(std::size_t(0)) {}
  std::__c_locale handle() const { return _M_c_locale_codecvt; }
};

bool initial(const std::mbstate_t& st) { return mbsinit(&st) != 0; }

void identity() {
  const narrow& f = std::use_facet<narrow>(std::locale::classic());
  char src[] = "abcdefghij";
  char dst[10];
  memset(dst, 'x', sizeof dst);
  std::mbstate_t st{};
  const char* from_next = nullptr;
  char* to_next = nullptr;
  CHECK(f.in(st, src, src + 10, from_next, dst, dst + 10, to_next) == cb::noconv);
  CHECK(from_next == src && to_next == dst);
  CHECK(f.out(st, src, src + 10, from_next, dst, dst + 10, to_next) == cb::noconv);
  CHECK(from_next == src && to_next == dst);
  CHECK(f.unshift(st, dst, dst + 10, to_next) == cb::noconv && to_next == dst);
  CHECK(dst[0] == 'x' && dst[9] == 'x');
  CHECK_EQ(f.length(st, src, src + 10, 4), 4);
  CHECK_EQ(f.length(st, src, src + 10, 40), 10);
  CHECK(f.encoding() == 1 && f.max_length() == 1 && f.always_noconv());
}

// Wide to multibyte in C.UTF-8.
struct OutRow {
  const char* label;
  wchar_t src[8];
  int n;
  size_t room;
  int result;
  long from;
  const char* bytes;  // written, as many as strlen gives, NULs as '|'
};

const OutRow out_rows[] = {
    {"embedded NULs", {L'a', 0, L'\xE9', 0, L'b'}, 5, 16, cb::ok, 5, "a|\xC3\xA9|b"},
    {"NUL first", {0, 0, L'a'}, 3, 16, cb::ok, 3, "||a"},
    {"surrogate after two", {L'a', L'\xE9', 0xD800, L'b'}, 4, 16, cb::error, 2, "a\xC3\xA9"},
    {"surrogate after a NUL", {L'a', 0, 0xDFFF}, 3, 16, cb::error, 2, "a|"},
    {"beyond 0x7FFFFFFF", {L'a', wchar_t(0x80000000u)}, 2, 16, cb::error, 1, "a"},
    {"one byte of room", {L'a', L'\xE9'}, 2, 2, cb::partial, 1, "a"},
    {"no room for the NUL", {L'a', 0, L'b'}, 3, 1, cb::partial, 1, "a"},
    {"room ends at a NUL", {L'a', L'b', 0, L'c'}, 4, 2, cb::partial, 2, "ab"},
    {"room for all", {L'\x20AC'}, 1, 3, cb::ok, 1, "\xE2\x82\xAC"},
};

void out_table(const wide& f) {
  for (const OutRow& r : out_rows) {
    char dst[16];
    memset(dst, 'x', sizeof dst);
    std::mbstate_t st{};
    const wchar_t* from_next = nullptr;
    char* to_next = nullptr;
    const int res = f.out(st, r.src, r.src + r.n, from_next, dst, dst + r.room, to_next);
    char shown[17] = {};
    for (char* p = dst; p < to_next; ++p) shown[p - dst] = *p ? *p : '|';
    CHECK_AT(res == r.result, r.label);
    CHECK_AT(from_next - r.src == r.from, r.label);
    CHECK_AT(strcmp(shown, r.bytes) == 0, r.label);
    CHECK_AT(to_next == dst + r.room || *to_next == 'x', r.label);  // nothing past to_next
    CHECK_AT(initial(st), r.label);
  }
}

// Multibyte to wide in C.UTF-8.
struct InRow {
  const char* label;
  const char* src;  // '|' stands for a NUL byte
  size_t room;
  int result;
  long from;
  wchar_t out[8];
  int n;
};

const InRow in_rows[] = {
    {"embedded NULs", "a|\xC3\xA9||b", 8, cb::ok, 7, {L'a', 0, L'\xE9', 0, 0, L'b'}, 6},
    {"invalid byte",
     "ab\xFF"
     "c",
     8,
     cb::error,
     2,
     {L'a', L'b'},
     2},
    {"invalid after a NUL", "a|\x80", 8, cb::error, 2, {L'a', 0}, 2},
    {"overlong", "a\xC0\x80", 8, cb::error, 1, {L'a'}, 1},
    {"encoded surrogate", "a\xED\xA0\x80", 8, cb::error, 1, {L'a'}, 1},
    {"truncated tail", "ab\xE2\x82", 8, cb::partial, 2, {L'a', L'b'}, 2},
    {"truncated tail alone", "\xC3", 8, cb::partial, 0, {}, 0},
    {"truncated before a NUL", "a\xC3|b", 8, cb::error, 1, {L'a'}, 1},
    {"room for one", "a\xC3\xA9", 1, cb::partial, 1, {L'a'}, 1},
    {"room ends at a NUL", "ab|c", 2, cb::partial, 2, {L'a', L'b'}, 2},
    {"NUL without room", "a|", 1, cb::partial, 1, {L'a'}, 1},
};

void in_table(const wide& f) {
  for (const InRow& r : in_rows) {
    char src[16];
    const size_t len = strlen(r.src);
    for (size_t i = 0; i < len; ++i) src[i] = r.src[i] == '|' ? '\0' : r.src[i];
    wchar_t dst[8];
    for (wchar_t& c : dst) c = L'x';
    std::mbstate_t st{};
    const char* from_next = nullptr;
    wchar_t* to_next = nullptr;
    const int res = f.in(st, src, src + len, from_next, dst, dst + r.room, to_next);
    CHECK_AT(res == r.result, r.label);
    CHECK_AT(from_next - src == r.from, r.label);
    CHECK_AT(to_next - dst == r.n && wmemcmp(dst, r.out, r.n) == 0, r.label);
    CHECK_AT(to_next == dst + r.room || *to_next == L'x', r.label);
    CHECK_AT(initial(st), r.label);
  }
}

// A character cut by the end of a read converts once the rest arrives.
void chunked(const wide& f) {
  const char text[] = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
  const size_t n = sizeof text - 1;
  for (size_t cut = 1; cut < n; ++cut) {
    wchar_t out[8];
    std::mbstate_t st{};
    const char* next;
    wchar_t* to_next;
    int r = f.in(st, text, text + cut, next, out, out + 8, to_next);
    CHECK_AT(r == cb::ok || r == cb::partial, "first part");
    r = f.in(st, next, text + n, next, to_next, out + 8, to_next);
    CHECK_AT(r == cb::ok && next == text + n && to_next == out + 4, "rest");
    CHECK(out[0] == L'a' && out[1] == 0xE9 && out[2] == 0x20AC && out[3] == 0x1F600);
  }
}

// What the C library makes of [src, src + len) one character at a time:
// the converter's contract, whatever path it takes for a character set.
struct Expected {
  int result;
  size_t from;
  std::wstring out;
};

Expected by_c_library(locale_t loc, const char* src, size_t len, size_t room) {
  const locale_t old = uselocale(loc);
  Expected e{cb::ok, 0, std::wstring()};
  while (e.from < len) {
    if (e.out.size() == room) {
      e.result = cb::partial;
      break;
    }
    std::mbstate_t st{};
    wchar_t c;
    const size_t n = mbrtowc(&c, src + e.from, len - e.from, &st);
    if (n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2)) {
      e.result = n == static_cast<size_t>(-1) ? cb::error : cb::partial;
      break;
    }
    e.from += n ? n : 1;
    e.out += n ? c : L'\0';
  }
  uselocale(old);
  return e;
}

// Converts [src, src + len) in one call with the given room and checks it
// against the C library; returns where it stopped.
size_t in_like_c(const wide& f, locale_t loc, const char* src, size_t len, size_t room,
                 const char* label) {
  static wchar_t dst[64];
  wmemset(dst, L'x', 64);
  std::mbstate_t st{};
  const char* from_next = nullptr;
  wchar_t* to_next = nullptr;
  const int r = f.in(st, src, src + len, from_next, dst, dst + room, to_next);
  const Expected e = by_c_library(loc, src, len, room);
  CHECK_AT(r == e.result, label);
  CHECK_AT(size_t(from_next - src) == e.from, label);
  CHECK_AT(std::wstring(dst, size_t(to_next - dst)) == e.out, label);
  CHECK_AT(std::wstring(to_next, dst + 64) == std::wstring(size_t(dst + 64 - to_next), L'x'),
           label);  // nothing past to_next
  CHECK_AT(initial(st), label);
  CHECK_AT(size_t(f.length(st, src, src + len, room)) == e.from, label);
  CHECK_AT(initial(st), label);
  return size_t(from_next - src);
}

// Every short sequence of bytes that matter to UTF-8 (ASCII, NUL, each
// kind of continuation, overlong and surrogate leads, leads of the longer
// forms, bytes that never occur), and longer forms on every lead, inside
// text long enough for whole-word scans: converted whole, cut at every byte
// of the sequence and resumed where the first part stopped (as a file
// buffer does across reads), and with the room running out, the same as
// the C library converts it character by character.
void like_c_library(const wide& f, const char* name) {
  const locale_t loc = newlocale(LC_ALL_MASK, name, locale_t(0));
  if (!loc) {
    check::skip("a UTF-8 locale is missing");
    return;
  }
  const unsigned char bytes[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF,
                                 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xED, 0xEF, 0xF0,
                                 0xF4, 0xF5, 0xF7, 0xF8, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF};
  const unsigned char leads[] = {0xE0, 0xED, 0xF0, 0xF1, 0xF4, 0xF5, 0xF8, 0xFC, 0xFD};
  const unsigned char tails[] = {0x41, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC2};
  std::vector<std::string> seqs;
  const size_t nb = sizeof bytes;
  for (size_t i = 0; i < nb * nb * nb + nb * nb + nb; ++i) {
    std::string s;
    for (size_t k = i < nb             ? i
                    : i < nb + nb * nb ? i - nb
                                       : i - nb - nb * nb,
                w = i < nb             ? 1
                    : i < nb + nb * nb ? 2
                                       : 3;
         w > 0; --w, k /= nb)
      s += char(bytes[k % nb]);
    seqs.push_back(s);
  }
  const size_t nt = sizeof tails;
  for (unsigned char lead : leads)
    for (size_t w = 3; w <= 5; ++w)
      for (size_t k = 0; k < nt * nt * nt; ++k) {
        std::string s(1, char(lead));
        for (size_t j = 0, v = k; j < w; ++j, v /= nt) s += char(tails[j < 3 ? v % nt : 1]);
        seqs.push_back(s);
      }
  for (const std::string& seq : seqs) {
    const std::string text = "abcdefghij" + seq + "\xC3\xA9\xE2\x82\xAC" + seq + "klmnopqrstuvwxyz";
    const char* const src = text.data();
    const size_t len = text.size();
    char label[64];
    int at = snprintf(label, sizeof label, "%s", name);
    for (unsigned char c : seq) at += snprintf(label + at, sizeof label - size_t(at), " %02X", c);
    in_like_c(f, loc, src, len, 64, label);
    in_like_c(f, loc, src, len, 11, label);
    for (size_t cut = 10; cut <= 10 + seq.size() + 5; ++cut) {
      const size_t next = in_like_c(f, loc, src, cut, 64, label);
      in_like_c(f, loc, src + next, len - next, 64, label);
    }
  }
  freelocale(loc);
}

// Converts the first n characters of text in one call with the given room
// and checks it against the C library, a character at a time.
void out_like_c(const wide& f, locale_t loc, const std::wstring& text, size_t n, size_t room,
                const char* label) {
  static char dst[96];
  memset(dst, 'x', sizeof dst);
  std::mbstate_t st{};
  const wchar_t* from_next = nullptr;
  char* to_next = nullptr;
  const int r = f.out(st, text.data(), text.data() + n, from_next, dst, dst + room, to_next);
  const locale_t old = uselocale(loc);
  int want = cb::ok;
  size_t from = 0;
  std::string out;
  for (; from < n; ++from) {
    if (out.size() == room) {
      want = cb::partial;
      break;
    }
    char buf[8];  // MB_LEN_MAX and more
    std::mbstate_t cst{};
    const size_t len = wcrtomb(buf, text[from], &cst);
    if (len == static_cast<size_t>(-1) || len > room - out.size()) {
      want = len == static_cast<size_t>(-1) ? cb::error : cb::partial;
      break;
    }
    out.append(buf, len);
  }
  uselocale(old);
  CHECK_AT(r == want, label);
  CHECK_AT(size_t(from_next - text.data()) == from, label);
  CHECK_AT(std::string(dst, size_t(to_next - dst)) == out, label);
  CHECK_AT(std::string(to_next, dst + 96) == std::string(size_t(dst + 96 - to_next), 'x'), label);
  CHECK_AT(initial(st), label);
}

// The other way: wide text with a value of each kind that matters (the
// limits of each length, NUL, surrogates, values beyond U+10FFFF that the
// C library may still encode, negative ones) at every offset from the
// start of an eight-element block, converted whole, cut at every element
// and with every amount of room, as the C library converts it character by
// character; nothing past to_next changes.
void out_like_c_library(const wide& f, const char* name) {
  const locale_t loc = newlocale(LC_ALL_MASK, name, locale_t(0));
  if (!loc) {
    check::skip("a UTF-8 locale is missing");
    return;
  }
  const unsigned odd[] = {0,         0x7F,      0x80,       0x7FF,      0x800,
                          0xD7FF,    0xD800,    0xDBFF,     0xDC00,     0xDFFF,
                          0xE000,    0xFFFF,    0x10000,    0x10FFFF,   0x110000,
                          0x3FFFFFF, 0x4000000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
  char label[64];
  for (unsigned u : odd) {
    const wchar_t v = static_cast<wchar_t>(u);
    for (size_t k = 0; k <= 17; ++k) {
      std::wstring text = std::wstring(L"abcdefghijklmnopq", k) + v +
                          L"\xE9xyz\x20AC"
                          L"12345678" +
                          wchar_t(0x1F600) + v + L"abcdefghi";
      snprintf(label, sizeof label, "%s out: %zu ASCII, then %X", name, k, u);
      for (size_t room = 0; room <= 80; ++room) out_like_c(f, loc, text, text.size(), room, label);
      for (size_t cut = 0; cut < text.size(); ++cut) out_like_c(f, loc, text, cut, 96, label);
    }
  }
  freelocale(loc);
}

// The error position holds however far into a long input it lies, and
// however the runs between NULs fall.
void long_runs(const wide& f) {
  static wchar_t src[3000];
  static char dst[9000];
  for (int i = 0; i < 3000; ++i) src[i] = i % 500 == 499 ? 0 : wchar_t(0x3B1 + i % 20);
  src[2222] = 0xDC00;
  std::mbstate_t st{};
  const wchar_t* from_next;
  char* to_next;
  CHECK(f.out(st, src, src + 3000, from_next, dst, dst + sizeof dst, to_next) == cb::error);
  CHECK_EQ(from_next - src, 2222);
  // Greek letters take two bytes, the four NULs before the error one.
  CHECK_EQ(to_next - dst, 2 * 2222 - 4);

  // And back again up to there.
  static wchar_t back[3000];
  const char* in_next;
  wchar_t* back_next;
  st = std::mbstate_t();
  CHECK(f.in(st, dst, to_next, in_next, back, back + 3000, back_next) == cb::ok);
  CHECK(in_next == to_next && back_next == back + 2222);
  CHECK(wmemcmp(back, src, 2222) == 0);
}

void length(const wide& f) {
  const struct {
    const char* label;
    const char* src;  // '|' stands for a NUL byte
    size_t max;
    int want;
  } rows[] = {
      {"max counts characters",
       "a\xC3\xA9"
       "b",
       2, 3},
      {"all",
       "a\xC3\xA9"
       "b",
       10, 4},
      {"NULs count", "a||b", 3, 3},
      {"stops at invalid",
       "ab\xFF"
       "c",
       10, 2},
      {"truncated tail not counted", "ab\xE2\x82", 10, 2},
      {"max 0", "abc", 0, 0},
  };
  for (const auto& r : rows) {
    char src[16];
    const size_t len = strlen(r.src);
    for (size_t i = 0; i < len; ++i) src[i] = r.src[i] == '|' ? '\0' : r.src[i];
    std::mbstate_t st{};
    CHECK_AT(f.length(st, src, src + len, r.max) == r.want, r.label);
    CHECK_AT(initial(st), r.label);
  }
  // A maximum far beyond any scratch area, and a count past it.
  static char many[5000];
  memset(many, 'a', sizeof many);
  std::mbstate_t st{};
  CHECK_EQ(f.length(st, many, many + 5000, static_cast<size_t>(-1)), 5000);
  CHECK_EQ(f.length(st, many, many + 5000, 4321), 4321);
}

void properties() {
  const wide& c = std::use_facet<wide>(std::locale::classic());
  CHECK(c.encoding() == 1 && c.max_length() == 1 && !c.always_noconv());
  const std::locale utf8("C.UTF-8");
  const wide& u = std::use_facet<wide>(utf8);
  CHECK_EQ(u.encoding(), 0);
  CHECK_EQ(u.max_length(), 6);
  const Byname<wide> e("ja_JP.EUC-JP");
  CHECK_EQ(e.encoding(), 0);
  CHECK_EQ(e.max_length(), 3);
  const Byname<wide> l("fr_FR.ISO-8859-1");
  CHECK_EQ(l.encoding(), 1);
  CHECK_EQ(l.max_length(), 1);
  char buf[4];
  char* next;
  std::mbstate_t st{};
  CHECK(u.unshift(st, buf, buf + 4, next) == cb::noconv && next == buf);

  // The "C" locale converts only ASCII.
  const wchar_t src[] = {L'a', L'\xE9'};
  const wchar_t* from_next;
  char dst[4];
  char* to_next;
  CHECK(c.out(st, src, src + 2, from_next, dst, dst + 4, to_next) == cb::error);
  CHECK(from_next == src + 1 && to_next == dst + 1);
}

// The legacy multibyte charsets need the C library's converter modules,
// which the cross target's C library does not have.
void legacy() {
#if !defined(__aarch64__)
  const Byname<wide> e("ja_JP.EUC-JP");
  const char src[] = "a\xA4\xA2\xA4";  // a, HIRAGANA A, then a cut character
  wchar_t dst[4];
  const char* from_next;
  wchar_t* to_next;
  std::mbstate_t st{};
  CHECK(e.in(st, src, src + 4, from_next, dst, dst + 4, to_next) == cb::partial);
  CHECK(from_next == src + 3 && to_next == dst + 2 && dst[1] == 0x3042);
  st = std::mbstate_t();
  CHECK_EQ(e.length(st, src, src + 4, 10), 3);
  char back[8];
  const wchar_t* wnext;
  char* bnext;
  CHECK(e.out(st, dst, dst + 2, wnext, back, back + 8, bnext) == cb::ok);
  CHECK(bnext - back == 3 && memcmp(back, src, 3) == 0);
  const Byname<wide> l("fr_FR.ISO-8859-1");
  const wchar_t w[] = {L'\xE9', L'\x20AC'};
  CHECK(l.out(st, w, w + 2, wnext, back, back + 8, bnext) == cb::error);
  CHECK(wnext == w + 1 && bnext == back + 1 && back[0] == '\xE9');
#endif
}

void by_name() {
  const Plain plain;
  const Byname<wide> posix("POSIX");
  const Byname<wide> c("C");
  CHECK(posix.handle() == plain.handle());  // the shared "C" locale
  CHECK(c.handle() == plain.handle());
  const Byname<wide> utf8(std::string("C.UTF-8"));
  CHECK(utf8.handle() != plain.handle());
  CHECK_EQ(utf8.max_length(), 6);
  const Byname<narrow> n("C.UTF-8");
  CHECK(n.always_noconv());
  std::string what;  // a copy: the exception is gone after its handler
  try {
    Byname<wide> bad("no_SUCH.locale");
  } catch (const std::runtime_error& e) {
    what = e.what();
  }
  CHECK_STR(what.c_str(), "locale::facet::_S_create_c_locale name not valid");
  what = "";
  try {
    Byname<narrow> bad(std::string("no_SUCH.locale"));
  } catch (const std::runtime_error& e) {
    what = e.what();
  }
  CHECK_STR(what.c_str(), "locale::facet::_S_create_c_locale name not valid");
}

// Both converters sit in every locale, the named one converting in its
// own encoding, whatever the calling thread's locale.
void in_locales() {
  const std::locale named("C.UTF-8");
  CHECK(std::has_facet<narrow>(std::locale::classic()) && std::has_facet<narrow>(named));
  CHECK(std::has_facet<wide>(std::locale::classic()) && std::has_facet<wide>(named));
  const std::locale mixed(std::locale::classic(), named, std::locale::ctype);
  CHECK_EQ(std::use_facet<wide>(mixed).max_length(), 6);
  const std::locale back(named, std::locale::classic(), std::locale::ctype);
  CHECK_EQ(std::use_facet<wide>(back).max_length(), 1);
}

}  // namespace

int main() {
  identity();
  const std::locale utf8("C.UTF-8");
  const wide& u = std::use_facet<wide>(utf8);
  out_table(u);
  in_table(u);
  const Byname<wide> by_name_utf8("C.UTF-8");
  in_table(by_name_utf8);
  chunked(u);
  long_runs(u);
  length(u);
  properties();
  legacy();
  by_name();
  in_locales();
  like_c_library(u, "C.UTF-8");
  const Byname<wide> de("de_DE.UTF-8");
  like_c_library(de, "de_DE.UTF-8");
  out_like_c_library(u, "C.UTF-8");
  return check::report();
}
