// The three searchers against the plain std::search on random texts: small
// and large alphabets (so periodic patterns and many partial matches come
// up), patterns cut from the start, the middle and the end of the text or
// drawn at random, the empty pattern and patterns longer than the text.
// Bytes take the flat-table path (through pointers and through other
// iterators, negative char values included); ints and a case-blind
// comparison take the hashed one, with keys chosen to collide.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "../containers/fixtures.h"
#include "check.h"

namespace {

// Case-blind letters, with a hash that agrees with it.
struct NoCase {
  static char fold(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
  bool operator()(char a, char b) const { return fold(a) == fold(b); }
};
struct NoCaseHash {
  std::size_t operator()(char c) const { return std::size_t(NoCase::fold(c)); }
};

// Every searcher over text and pattern agrees with std::search, in the
// match's start and end.
template <class It, class Searcher>
bool same(const char* label, It first, It last, It pfirst, It plast, const Searcher& s,
          bool case_blind) {
  const It want = case_blind ? std::search(first, last, pfirst, plast, NoCase())
                             : std::search(first, last, pfirst, plast);
  const std::pair<It, It> got = s(first, last);
  const It want_end = want == last ? last : want + (plast - pfirst);
  const bool ok =
      got.first == want && got.second == want_end && std::search(first, last, s) == want;
  CHECK_AT(ok, label);
  return ok;
}

template <class It>
bool all_three(It first, It last, It pfirst, It plast) {
  // A copy of each searcher does the work, the original gone: the tables
  // belong to the copy.
  std::boyer_moore_searcher<It>* bm = new std::boyer_moore_searcher<It>(pfirst, plast);
  std::boyer_moore_horspool_searcher<It>* bmh =
      new std::boyer_moore_horspool_searcher<It>(pfirst, plast);
  const std::boyer_moore_searcher<It> bm_copy(*bm);
  const std::boyer_moore_horspool_searcher<It> bmh_copy(*bmh);
  delete bm;
  delete bmh;
  return same("default", first, last, pfirst, plast, std::default_searcher<It>(pfirst, plast),
              false) &&
         same("boyer-moore", first, last, pfirst, plast, bm_copy, false) &&
         same("horspool", first, last, pfirst, plast, bmh_copy, false);
}

bool case_blind(const char* first, const char* last, const char* pfirst, const char* plast) {
  typedef std::boyer_moore_searcher<const char*, NoCaseHash, NoCase> BM;
  typedef std::boyer_moore_horspool_searcher<const char*, NoCaseHash, NoCase> BMH;
  return same("default, case-blind", first, last, pfirst, plast,
              std::default_searcher<const char*, NoCase>(pfirst, plast), true) &&
         same("boyer-moore, case-blind", first, last, pfirst, plast, BM(pfirst, plast), true) &&
         same("horspool, case-blind", first, last, pfirst, plast, BMH(pfirst, plast), true);
}

const int kTextSizes[] = {0, 1, 2, 3, 7, 16, 64, 300};
const int kPatternSizes[] = {0, 1, 2, 3, 5, 8, 17};
const int kAlphabets[] = {1, 2, 3, 4, 26, 256};

// The pattern to look for: cut from the start, the middle or the end of
// the text, or drawn at random (usually absent).
template <class T>
std::vector<T> pattern(const std::vector<T>& text, int where, int m, fx::Rng& r,
                       T (*value)(fx::Rng&, int), int alpha) {
  const int n = int(text.size());
  if (where < 3 && m <= n) {
    const int at = where == 0 ? 0 : where == 2 ? n - m : r.below(n - m + 1);
    return std::vector<T>(text.begin() + at, text.begin() + at + m);
  }
  std::vector<T> p;
  for (int i = 0; i < m; ++i) p.push_back(value(r, alpha));
  return p;
}

// Byte values over the whole range, the top half negative for char.
char byte_value(fx::Rng& r, int alpha) { return char(r.below(alpha) * (256 / alpha) + 0x80); }
unsigned char ubyte_value(fx::Rng& r, int alpha) {
  return static_cast<unsigned char>(byte_value(r, alpha));
}
// Values that collide in a small table under an identity hash.
int int_value(fx::Rng& r, int alpha) { return r.below(alpha) * 4096 - 20000; }
char letter_value(fx::Rng& r, int alpha) {
  const char c = char('a' + r.below(alpha < 26 ? alpha : 26));
  return r.below(2) ? char(c - 'a' + 'A') : c;
}

template <class T, class Run>
void random_cases(const char* label, T (*value)(fx::Rng&, int), Run run) {
  fx::Rng r(7);
  int failed = 0;
  for (int alpha : kAlphabets)
    for (int n : kTextSizes)
      for (int m : kPatternSizes)
        for (int where = 0; where < 4; ++where)
          for (int rep = 0; rep < 3 && failed < 5; ++rep) {
            std::vector<T> text;
            for (int i = 0; i < n; ++i) text.push_back(value(r, alpha));
            const std::vector<T> pat = pattern(text, where, m, r, value, alpha);
            if (!run(text, pat)) {
              ++failed;
              CHECK_AT(false, label);
            }
          }
}

void flat_tables() {
  // Through pointers (the block compare) and through vector iterators.
  random_cases<char>(
      "char pointers", byte_value, [](const std::vector<char>& t, const std::vector<char>& p) {
        return all_three(t.data(), t.data() + t.size(), p.data(), p.data() + p.size());
      });
  random_cases<char>("char iterators", byte_value,
                     [](const std::vector<char>& t, const std::vector<char>& p) {
                       return all_three(t.begin(), t.end(), p.begin(), p.end());
                     });
  random_cases<unsigned char>(
      "unsigned char pointers", ubyte_value,
      [](const std::vector<unsigned char>& t, const std::vector<unsigned char>& p) {
        return all_three(t.data(), t.data() + t.size(), p.data(), p.data() + p.size());
      });
  // A text of another constness than the pattern's, with NULs in both.
  char text0[] = {'x', 'x', '\0', 'a', 'b', '\0', 'a', 'b', 'c'};
  const char pat0[] = {'\0', 'a', 'b', 'c'};
  const std::pair<char*, char*> at =
      std::default_searcher<const char*>(pat0, pat0 + 4)(text0, text0 + 9);
  CHECK(at.first == text0 + 5 && at.second == text0 + 9);
  // unsigned char with equal_to<unsigned char> takes the flat table too.
  const std::string text = "\xff\x01\xfe\xff\xff\x80", pat = "\xff\xff\x80";
  const unsigned char* t = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pat.data());
  std::boyer_moore_horspool_searcher<const unsigned char*, std::hash<unsigned char>,
                                     std::equal_to<unsigned char>>
      s(p, p + 3);
  CHECK(s(t, t + 6).first == t + 3);
}

void hashed_tables() {
  random_cases<int>("ints", int_value, [](const std::vector<int>& t, const std::vector<int>& p) {
    return all_three(t.begin(), t.end(), p.begin(), p.end());
  });
  random_cases<char>(
      "case-blind", letter_value, [](const std::vector<char>& t, const std::vector<char>& p) {
        return case_blind(t.data(), t.data() + t.size(), p.data(), p.data() + p.size());
      });
}

void deduced_and_strings() {
  // Class template argument deduction, and a string searched for its own
  // repeats: the last of a run must be found first from the left.
  const std::string hay = "abaabaabaababaabaab", needle = "abaab";
  std::boyer_moore_searcher bm(needle.begin(), needle.end());
  std::boyer_moore_horspool_searcher bmh(needle.begin(), needle.end());
  std::default_searcher ds(needle.begin(), needle.end());
  CHECK(bm(hay.begin(), hay.end()).first - hay.begin() == 0);
  CHECK(std::search(hay.begin() + 1, hay.end(), bm) - hay.begin() == 3);
  CHECK(std::search(hay.begin() + 1, hay.end(), bmh) - hay.begin() == 3);
  CHECK(std::search(hay.begin() + 10, hay.end(), ds) - hay.begin() == 11);
  CHECK(std::search(hay.begin() + 15, hay.end(), bm) == hay.end());
}

}  // namespace

int main() {
  flat_tables();
  hashed_tables();
  deduced_and_strings();
  return check::report();
}
