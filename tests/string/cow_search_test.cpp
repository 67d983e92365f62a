#define _TESSEL_USE_CXX11_ABI 0
// Searching and comparing at their boundaries, one table run for char and
// for wchar_t: positions at size, size + 1 and npos, empty needles, lengths
// beyond the end; every overload of a family must agree with its
// (pointer, position, count) form. Only the sign of compare is checked.
#include <limits.h>
#include <string.h>
#include <string>

#include "check.h"
#include "cow_test_util.h"

namespace {

const size_t npos = size_t(-1);

// A char literal as a NUL-terminated sequence of C.
template <class C>
struct Lit {
  C buf[32];
  size_t len;
  explicit Lit(const char* a) : len(strlen(a)) {
    for (size_t i = 0; i <= len; ++i) buf[i] = C(static_cast<unsigned char>(a[i]));
  }
};

enum Family { kFind, kRfind, kFirstOf, kLastOf, kFirstNotOf, kLastNotOf };
const char* const kFamilies[] = {
    "find", "rfind", "find_first_of", "find_last_of", "find_first_not_of", "find_last_not_of"};

struct SearchRow {
  Family f;
  const char* hay;
  const char* needle;
  size_t pos;
  size_t n;  // characters of needle to use
  size_t want;
};

// hay "abcab": size 5.
const SearchRow kSearch[] = {
    {kFind, "abcab", "ab", 0, 2, 0},
    {kFind, "abcab", "ab", 1, 2, 3},
    {kFind, "abcab", "ab", 4, 2, npos},  // one character left, two needed
    {kFind, "abcab", "b", 4, 1, 4},
    {kFind, "abcab", "ab", 5, 0, 5},     // empty needle at size: size
    {kFind, "abcab", "ab", 6, 0, npos},  // empty needle past size: npos
    {kFind, "abcab", "ab", npos, 0, npos},
    {kFind, "abcab", "b", 5, 1, npos},
    {kFind, "abcab", "b", npos, 1, npos},
    {kFind, "abcab", "abcabc", 0, 6, npos},
    {kFind, "aaab", "aab", 0, 3, 1},  // a false start overlapping the match
    {kFind, "", "", 0, 0, 0},
    {kFind, "", "a", 0, 1, npos},
    {kRfind, "abcab", "ab", npos, 2, 3},
    {kRfind, "abcab", "ab", 2, 2, 0},
    {kRfind, "abcab", "ab", 3, 2, 3},
    {kRfind, "abcab", "ab", npos, 0, 5},  // empty needle: size
    {kRfind, "abcab", "ab", 2, 0, 2},
    {kRfind, "abcab", "abcabc", npos, 6, npos},
    {kRfind, "abcab", "c", 1, 1, npos},
    {kRfind, "abcab", "a", 0, 1, 0},
    {kRfind, "abcab", "ab", 5, 2, 3},  // pos at or past size: from size - n
    {kRfind, "abcab", "b", 6, 1, 4},
    {kRfind, "abcab", "ab", 6, 0, 5},
    {kRfind, "", "", npos, 0, 0},
    {kRfind, "", "a", npos, 1, npos},
    {kFirstOf, "abcab", "cx", 0, 2, 2},
    {kFirstOf, "abcab", "cx", 3, 2, npos},
    {kFirstOf, "abcab", "cx", 0, 0, npos},  // empty set: npos
    {kFirstOf, "abcab", "b", 5, 1, npos},
    {kFirstOf, "abcab", "b", 6, 1, npos},
    {kFirstOf, "abcab", "b", npos, 1, npos},
    {kLastOf, "abcab", "ax", npos, 2, 3},
    {kLastOf, "abcab", "ax", 2, 2, 0},
    {kLastOf, "abcab", "b", 5, 1, 4},
    {kLastOf, "abcab", "b", 6, 1, 4},
    {kLastOf, "abcab", "ax", npos, 0, npos},
    {kLastOf, "", "a", npos, 1, npos},
    {kFirstNotOf, "abcab", "ab", 0, 2, 2},
    {kFirstNotOf, "abcab", "ab", 3, 2, npos},
    {kFirstNotOf, "abcab", "ab", 0, 0, 0},  // empty set: pos itself
    {kFirstNotOf, "abcab", "ab", 4, 0, 4},
    {kFirstNotOf, "abcab", "ab", 5, 0, npos},
    {kFirstNotOf, "abcab", "a", 6, 1, npos},
    {kFirstNotOf, "abcab", "a", npos, 1, npos},
    {kLastNotOf, "abcab", "ab", npos, 2, 2},
    {kLastNotOf, "abcab", "b", npos, 1, 3},
    {kLastNotOf, "abcab", "b", 5, 1, 3},
    {kLastNotOf, "abcab", "b", 6, 1, 3},
    {kLastNotOf, "abcab", "abc", npos, 3, npos},
    {kLastNotOf, "abcab", "ab", npos, 0, 4},
    {kLastNotOf, "abcab", "ab", 1, 0, 1},
    {kLastNotOf, "", "", npos, 0, npos},
    // Characters with the top bit set must compare as themselves.
    {kFind, "a\x80\xff", "\xff", 0, 1, 2},
    {kFirstOf, "a\x80\xff", "\x80", 0, 1, 1},
    {kLastNotOf, "a\x80\xff", "\xff", npos, 1, 1},
};

template <class S>
size_t search(const S& s, Family f, const typename S::value_type* p, size_t pos, size_t n) {
  switch (f) {
    case kFind:
      return s.find(p, pos, n);
    case kRfind:
      return s.rfind(p, pos, n);
    case kFirstOf:
      return s.find_first_of(p, pos, n);
    case kLastOf:
      return s.find_last_of(p, pos, n);
    case kFirstNotOf:
      return s.find_first_not_of(p, pos, n);
    default:
      return s.find_last_not_of(p, pos, n);
  }
}
template <class S>
size_t search(const S& s, Family f, const typename S::value_type* p, size_t pos) {
  switch (f) {
    case kFind:
      return s.find(p, pos);
    case kRfind:
      return s.rfind(p, pos);
    case kFirstOf:
      return s.find_first_of(p, pos);
    case kLastOf:
      return s.find_last_of(p, pos);
    case kFirstNotOf:
      return s.find_first_not_of(p, pos);
    default:
      return s.find_last_not_of(p, pos);
  }
}
template <class S>
size_t search(const S& s, Family f, const S& t, size_t pos) {
  switch (f) {
    case kFind:
      return s.find(t, pos);
    case kRfind:
      return s.rfind(t, pos);
    case kFirstOf:
      return s.find_first_of(t, pos);
    case kLastOf:
      return s.find_last_of(t, pos);
    case kFirstNotOf:
      return s.find_first_not_of(t, pos);
    default:
      return s.find_last_not_of(t, pos);
  }
}
template <class S>
size_t search(const S& s, Family f, typename S::value_type c, size_t pos) {
  switch (f) {
    case kFind:
      return s.find(c, pos);
    case kRfind:
      return s.rfind(c, pos);
    case kFirstOf:
      return s.find_first_of(c, pos);
    case kLastOf:
      return s.find_last_of(c, pos);
    case kFirstNotOf:
      return s.find_first_not_of(c, pos);
    default:
      return s.find_last_not_of(c, pos);
  }
}
template <class S>
size_t search_view(const S& s, Family f, std::basic_string_view<typename S::value_type> v,
                   size_t pos) {
  switch (f) {
    case kFind:
      return s.find(v, pos);
    case kRfind:
      return s.rfind(v, pos);
    case kFirstOf:
      return s.find_first_of(v, pos);
    case kLastOf:
      return s.find_last_of(v, pos);
    case kFirstNotOf:
      return s.find_first_not_of(v, pos);
    default:
      return s.find_last_not_of(v, pos);
  }
}

template <class S>
void search_table() {
  typedef typename S::value_type C;
  char label[96];
  for (const SearchRow& r : kSearch) {
    const Lit<C> hay(r.hay), needle(r.needle);
    const S s(hay.buf, hay.len);
    snprintf(label, sizeof label, "%s(\"%s\", %zu, %zu) in \"%s\"", kFamilies[r.f], r.needle, r.pos,
             r.n, r.hay);
    CHECK_AT(search(s, r.f, needle.buf, r.pos, r.n) == r.want, label);
    Lit<C> cut(r.needle);
    cut.buf[r.n] = C();
    const S t(cut.buf, r.n);
    CHECK_AT(search(s, r.f, cut.buf, r.pos) == r.want, label);
    CHECK_AT(search(s, r.f, t, r.pos) == r.want, label);
    CHECK_AT(search_view(s, r.f, std::basic_string_view<C>(cut.buf, r.n), r.pos) == r.want, label);
    if (r.n == 1) CHECK_AT(search(s, r.f, cut.buf[0], r.pos) == r.want, label);
    // Searching never leaks.
    CHECK_AT(cow::count(s) == 0, label);
  }
}

// The character forms where they differ from a one-character set: pos past
// the end, an empty string, the not-of forms with a run of equal characters.
struct CharRow {
  Family f;
  const char* hay;
  char c;
  size_t pos;
  size_t want;
};
const CharRow kChar[] = {
    {kFind, "abcab", 'a', 1, 3},
    {kFind, "abcab", 'a', 5, npos},
    {kFind, "", 'a', 0, npos},
    {kRfind, "abcab", 'b', 3, 1},
    {kRfind, "abcab", 'b', 100, 4},
    {kRfind, "", 'a', npos, npos},
    {kFirstNotOf, "aaab", 'a', 0, 3},
    {kFirstNotOf, "aaa", 'a', 0, npos},
    {kFirstNotOf, "ab", 'a', 2, npos},
    {kLastNotOf, "abbb", 'b', npos, 0},
    {kLastNotOf, "bbb", 'b', npos, npos},
    {kLastNotOf, "", 'b', npos, npos},
    {kLastNotOf, "abab", 'b', 1, 0},
};

template <class S>
void char_table() {
  typedef typename S::value_type C;
  char label[64];
  for (const CharRow& r : kChar) {
    const Lit<C> hay(r.hay);
    const S s(hay.buf, hay.len);
    snprintf(label, sizeof label, "%s('%c', %zu) in \"%s\"", kFamilies[r.f], r.c, r.pos, r.hay);
    CHECK_AT(search(s, r.f, C(r.c), r.pos) == r.want, label);
  }
}

// compare: the forms with positions and counts, limited to the strings.
enum Form { kStr, kPosStr, kPosStrPos, kPtr, kPosPtr, kPosPtrN };
struct CompareRow {
  Form form;
  const char* a;
  size_t pos1, n1;
  const char* b;
  size_t pos2, n2;
  int sign;
};
const CompareRow kCompare[] = {
    {kStr, "abc", 0, 0, "abc", 0, 0, 0},
    {kStr, "ab", 0, 0, "abc", 0, 0, -1},  // equal prefix: the lengths decide
    {kStr, "abc", 0, 0, "ab", 0, 0, 1},
    {kStr, "abd", 0, 0, "abcz", 0, 0, 1},  // the characters decide before the lengths
    {kStr, "", 0, 0, "", 0, 0, 0},
    {kStr, "", 0, 0, "a", 0, 0, -1},
    {kStr, "\x80", 0, 0, "a", 0, 0, 1},  // characters compare as unsigned
    {kPosStr, "xabc", 1, npos, "abc", 0, 0, 0},
    {kPosStr, "xabc", 1, 2, "abc", 0, 0, -1},
    {kPosStr, "xabc", 4, 5, "", 0, 0, 0},  // pos == size: an empty range
    {kPosStrPos, "xabc", 1, 3, "yyabc", 2, npos, 0},
    {kPosStrPos, "xabc", 1, 3, "yyabc", 2, 2, 1},
    {kPosStrPos, "xabc", 4, 1, "yy", 2, 1, 0},
    {kPtr, "abc", 0, 0, "abc", 0, 0, 0},
    {kPtr, "abc", 0, 0, "abcd", 0, 0, -1},
    {kPosPtr, "xabc", 1, npos, "abc", 0, 0, 0},
    {kPosPtr, "xabc", 0, 1, "x", 0, 0, 0},
    {kPosPtrN, "xabc", 1, 3, "abcd", 0, 3, 0},
    {kPosPtrN, "xabc", 1, 3, "abcd", 0, 4, -1},  // n2 is not limited by anything
    {kPosPtrN, "xabc", 1, 9, "ab", 0, 2, 1},
};

template <class S>
int compare(const S& a, const CompareRow& r, const Lit<typename S::value_type>& b) {
  const S t(b.buf, b.len);
  switch (r.form) {
    case kStr:
      return a.compare(t);
    case kPosStr:
      return a.compare(r.pos1, r.n1, t);
    case kPosStrPos:
      return a.compare(r.pos1, r.n1, t, r.pos2, r.n2);
    case kPtr:
      return a.compare(b.buf);
    case kPosPtr:
      return a.compare(r.pos1, r.n1, b.buf);
    default:
      return a.compare(r.pos1, r.n1, b.buf, r.n2);
  }
}

int sign(int v) { return v < 0 ? -1 : v > 0; }

template <class S>
void compare_table() {
  typedef typename S::value_type C;
  char label[96];
  for (const CompareRow& r : kCompare) {
    const Lit<C> a(r.a), b(r.b);
    const S s(a.buf, a.len);
    snprintf(label, sizeof label, "form %d: \"%s\" %zu %zu vs \"%s\" %zu %zu", int(r.form), r.a,
             r.pos1, r.n1, r.b, r.pos2, r.n2);
    CHECK_AT(sign(compare(s, r, b)) == r.sign, label);
  }
  // The operators are built on compare.
  const Lit<C> ab("ab"), abc("abc");
  const S sab(ab.buf), sabc(abc.buf);
  CHECK(sab < sabc && sabc > sab && sab <= sab && !(sabc <= sab) && sab != sabc &&
        sab == S(ab.buf));
  CHECK(sab < abc.buf && abc.buf > sab && !(sabc == ab.buf));
}

}  // namespace

// The length difference as an int, clamped; called through the exported
// symbols since no string can be long enough to reach the limits.
int compare_lengths_char(size_t, size_t) __asm__("_ZNSs10_S_compareEmm");
int compare_lengths_wchar(size_t, size_t) __asm__("_ZNSbIwSt11char_traitsIwESaIwEE10_S_compareEmm");

namespace {

void compare_lengths() {
  struct Row {
    size_t n1, n2;
    int want;
  };
  const Row rows[] = {
      {0, 0, 0},
      {3, 5, -2},
      {5, 3, 2},
      {size_t(INT_MAX), 0, INT_MAX},
      {size_t(INT_MAX) + 1, 0, INT_MAX},
      {0, size_t(INT_MAX) + 1, INT_MIN},
      {0, size_t(INT_MAX) + 2, INT_MIN},
      {size_t(1) << 40, 1, INT_MAX},
      {1, size_t(1) << 40, INT_MIN},
  };
  for (const Row& r : rows) {
    CHECK_EQ(compare_lengths_char(r.n1, r.n2), r.want);
    CHECK_EQ(compare_lengths_wchar(r.n1, r.n2), r.want);
  }
}

// Short texts are compared in registers, not by memcmp: every length about
// the word sizes, a difference at every position, bytes on both sides of
// the sign bit, and a prefix against the longer text, each as memcmp and
// the lengths order them.
void short_compares() {
  const unsigned char pairs[][2] = {{'a', 'b'}, {0x7f, 0x80}, {0x00, 0xff}, {0x80, 0x81}};
  char label[64];
  for (size_t n = 0; n <= 20; ++n) {
    std::string base;
    for (size_t i = 0; i < n; ++i) base.push_back(char('a' + i % 26));
    const std::string same(base.data(), n);  // a separate block
    CHECK_AT(base.compare(same) == 0, "equal");
    const std::string longer = base + "q";
    CHECK_AT(base.compare(longer) < 0 && longer.compare(base) > 0, "prefix");
    for (size_t i = 0; i < n; ++i)
      for (const auto& p : pairs) {
        std::string lo = base, hi = base;
        lo[i] = char(p[0]);
        hi[i] = char(p[1]);
        snprintf(label, sizeof label, "n=%zu at %zu: %02x < %02x", n, i, p[0], p[1]);
        CHECK_AT(lo.compare(hi) < 0 && hi.compare(lo) > 0 && lo.compare(lo) == 0, label);
        // A later difference the other way round does not count.
        if (i + 1 < n) {
          hi[n - 1] = char(0x00);
          lo[n - 1] = char(0xff);
          CHECK_AT(lo.compare(hi) < 0 && hi.compare(lo) > 0, label);
        }
      }
  }
}

// Cutting: copy and substr at the ends.
template <class S>
void cutting() {
  typedef typename S::value_type C;
  const Lit<C> abc("abc");
  const S s(abc.buf);
  C buf[8] = {C('z'), C('z'), C('z'), C('z')};
  CHECK_EQ(s.copy(buf, 2, 1), size_t(2));
  CHECK(buf[0] == C('b') && buf[1] == C('c') && buf[2] == C('z'));  // no terminator
  CHECK_EQ(s.copy(buf, npos, 0), size_t(3));
  CHECK_EQ(s.copy(buf, 5, 3), size_t(0));
  CHECK(s[3] == C());  // const operator[] reaches the terminator unchecked; at(3) throws
  CHECK(s.substr(3).empty() && s.substr(1) == S(abc.buf + 1) && s.substr(0, 2) == S(abc.buf, 2));
  // An empty result costs no block: it is the shared empty representation.
  CHECK(s.substr(3).data() == S().data());
  const S whole = s.substr();
  CHECK(whole == s && whole.data() != s.data());
  // The view conversion reads without leaking.
  const std::basic_string_view<C> v = s;
  CHECK(v.data() == s.data() && v.size() == 3);
  CHECK(cow::count(s) == 0);
  const S from_view(v.substr(1));
  CHECK(from_view == S(abc.buf + 1));
}

}  // namespace

// A view crosses the library boundary as two words, the length and then
// the pointer: call the exported conversion and view constructor as plain
// functions over such a pair.
template <class C>
struct RawView {
  size_t len;
  const C* p;
};
RawView<char> view_of(const std::string*) __asm__(
    "_ZNKSscvSt17basic_string_viewIcSt11char_traitsIcEEEv");
RawView<wchar_t> view_of(const std::wstring*) __asm__(
    "_ZNKSbIwSt11char_traitsIwESaIwEEcvSt17basic_string_viewIwS0_EEv");
void construct(std::string*, RawView<char>,
               const std::allocator<char>&) __asm__("_ZNSsC1ENSs12__sv_wrapperERKSaIcE");
void construct(std::wstring*, RawView<wchar_t>, const std::allocator<wchar_t>&) __asm__(
    "_ZNSbIwSt11char_traitsIwESaIwEEC1ENS2_12__sv_wrapperERKS1_");

namespace {

template <class S>
void view_glue_abi() {
  typedef typename S::value_type C;
  const Lit<C> abc("abc");
  const S s(abc.buf);
  const RawView<C> v = view_of(&s);
  CHECK(v.len == 3 && v.p == s.data());
  CHECK(cow::count(s) == 0);  // no leak
  alignas(S) unsigned char raw[sizeof(S)];
  S* built = reinterpret_cast<S*>(raw);
  construct(built, RawView<C>{2, abc.buf + 1}, typename S::allocator_type());
  CHECK(*built == S(abc.buf + 1) && built->size() == 2);
  built->~S();
  construct(built, RawView<C>{0, nullptr}, typename S::allocator_type());
  CHECK(built->empty() && built->data() == S().data());
  built->~S();
}

}  // namespace

int main() {
  search_table<std::string>();
  search_table<std::wstring>();
  char_table<std::string>();
  char_table<std::wstring>();
  compare_table<std::string>();
  compare_table<std::wstring>();
  compare_lengths();
  short_compares();
  cutting<std::string>();
  cutting<std::wstring>();
  view_glue_abi<std::string>();
  view_glue_abi<std::wstring>();
  return check::report();
}
