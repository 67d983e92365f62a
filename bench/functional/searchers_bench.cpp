// Searching a 256 KiB text with each searcher, for a pattern that is not
// there (the whole text is scanned) and one found near the end: letters
// and spaces like prose, and bytes of every value; string_view::find beside
// them; plus building a searcher for a 16-byte pattern. Uses only
// <functional>, <algorithm> and <string_view>, so the same source builds
// against this library and against a baseline library. The Boyer-Moore
// searchers are timed only where BENCH_BM_SEARCHERS is defined: the
// baseline at hand lacks them.
#include <stdio.h>
#include <stdlib.h>
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include "../bench_timer.h"

namespace {

std::string text_of(unsigned alphabet, size_t n, unsigned seed) {
  std::string s(n, ' ');
  unsigned x = seed;
  for (char& c : s) {
    x = x * 1103515245u + 12345u;
    const unsigned v = (x >> 16) % alphabet;
    c = alphabet == 27 ? (v == 26 ? ' ' : char('a' + v)) : char(v);
  }
  return s;
}

template <class Searcher>
double per_search_us(long iters, const std::string& text, const Searcher& s) {
  return bench::best_ns(5,
                        [&] {
                          for (long i = 0; i < iters; ++i) {
                            const char* t = bench::opaque(text.data());
                            bench::keep_value(std::search(t, t + text.size(), s));
                          }
                        }) /
         double(iters) / 1e3;
}

template <class Searcher>
void row(const char* name, long iters, const std::string& text, const std::string& pat) {
  const Searcher s(pat.data(), pat.data() + pat.size());
  printf("%s %.2f us\n", name, per_search_us(iters, text, s));
}

void rows(const char* kind, long iters, unsigned alphabet) {
  const std::string text = text_of(alphabet, 256 * 1024, 1);
  // Absent (drawn apart from the text) and found 1 KiB before the end.
  const std::string absent = text_of(alphabet, 12, 99) + "\x01\x02";
  const std::string found = text.substr(text.size() - 1024, 14);
#ifdef BENCH_BM_SEARCHERS
  typedef std::boyer_moore_horspool_searcher<const char*> BMH;
  typedef std::boyer_moore_searcher<const char*> BM;
#endif
  typedef std::default_searcher<const char*> Plain;
  char name[96];
  const struct {
    const char* what;
    const std::string* pat;
  } pats[] = {{"absent", &absent}, {"found near the end", &found}};
  for (const auto& p : pats) {
#ifdef BENCH_BM_SEARCHERS
    snprintf(name, sizeof name, "%s, %s, horspool", kind, p.what);
    row<BMH>(name, iters, text, *p.pat);
    snprintf(name, sizeof name, "%s, %s, boyer-moore", kind, p.what);
    row<BM>(name, iters, text, *p.pat);
#endif
    snprintf(name, sizeof name, "%s, %s, default", kind, p.what);
    row<Plain>(name, iters, text, *p.pat);
    const std::string_view view(text), pat(*p.pat);
    const double us = bench::best_ns(5,
                                     [&] {
                                       for (long i = 0; i < iters; ++i)
                                         bench::keep_value(bench::opaque(&view)->find(pat));
                                     }) /
                      double(iters) / 1e3;
    printf("%s, %s, string_view::find %.2f us\n", kind, p.what, us);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const long iters = argc > 1 ? atol(argv[1]) : 200;
  rows("prose", iters, 27);
  rows("bytes", iters, 256);
#ifdef BENCH_BM_SEARCHERS
  const std::string pat = text_of(27, 16, 5);
  const double build = bench::per_call_ns(iters * 100, 5, [&](long) {
    const char* p = bench::opaque(pat.data());
    std::boyer_moore_horspool_searcher<const char*> s(p, p + pat.size());
    bench::keep(s);
  });
  printf("building a horspool searcher, 16 bytes %.1f ns\n", build);
  const double build_bm = bench::per_call_ns(iters * 100, 5, [&](long) {
    const char* p = bench::opaque(pat.data());
    std::boyer_moore_searcher<const char*> s(p, p + pat.size());
    bench::keep(s);
  });
  printf("building a boyer-moore searcher, 16 bytes %.1f ns\n", build_bm);
#endif
  return 0;
}
