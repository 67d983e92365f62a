// Costs of facet lookup and of ctype<char> on the classic and a named
// locale, of taking one category of a named locale into another, and of a
// sort with a locale as the comparison. Uses only standard headers, so the
// same source builds against this library and against a baseline library.
// Arguments: the iteration count, then the name of the locale combined
// (default C.UTF-8).
#include <stdio.h>
#include <stdlib.h>
#include <algorithm>
#include <locale>
#include <string>
#include <vector>

#include "../bench_timer.h"

namespace {

// Best of several rounds, in nanoseconds per operation.
template <class Op>
double measure(long iters, Op op) {
  return bench::per_call_ns(iters, 5, op);
}

void report(const char* name, double ns) { printf("%s %.3f ns\n", name, ns); }

}  // namespace

int main(int argc, char** argv) {
  const long iters = argc > 1 ? atol(argv[1]) : 10000000;
  // A named locale every C library here has.
  const std::locale named("C.UTF-8");
  const std::locale& classic = std::locale::classic();
  char text[256];
  for (int i = 0; i < 256; ++i) text[i] = static_cast<char>(i * 7 + 3);

  struct Case {
    const char* label;
    const std::locale* loc;
  } locales[] = {{"classic", &classic}, {"named", &named}};
  for (const Case& c : locales) {
    char name[64];
    snprintf(name, sizeof name, "use_facet ctype<char> %s", c.label);
    report(name, measure(iters, [&](long) {
             bench::keep_value(&std::use_facet<std::ctype<char> >(*bench::opaque(c.loc)));
           }));

    const std::ctype<char>& ct = std::use_facet<std::ctype<char> >(*c.loc);
    const std::ctype<char>* f = &ct;
    snprintf(name, sizeof name, "ctype<char>::is %s", c.label);
    report(name, measure(iters, [&](long i) {
             bench::keep_value(bench::opaque(f)->is(std::ctype_base::space | std::ctype_base::punct,
                                                    text[i & 255]));
           }));
    snprintf(name, sizeof name, "ctype<char>::toupper %s", c.label);
    report(name, measure(iters, [&](long i) {
             bench::keep_value(bench::opaque(f)->toupper(text[i & 255]));
           }));
    snprintf(name, sizeof name, "ctype<char>::toupper range %s", c.label);
    char buf[256];
    report(name, measure(iters / 64, [&](long) {
             for (int k = 0; k < 256; ++k) buf[k] = text[k];
             bench::opaque(f)->toupper(buf, buf + 256);
             bench::keep_value(buf[17]);
           }));
  }

  // One category of a named locale into the classic one: the named
  // locale's other categories are never used.
  const char* combined = argc > 2 ? argv[2] : "C.UTF-8";
  const std::locale::category cats[] = {std::locale::collate, std::locale::numeric,
                                        std::locale::ctype | std::locale::time};
  const char* cat_names[] = {"collate", "numeric", "ctype+time"};
  for (int k = 0; k < 3; ++k) {
    char name[64];
    snprintf(name, sizeof name, "locale(classic, named, %s)", cat_names[k]);
    report(name, measure(iters / 2000 + 1, [&](long) {
             std::locale l(classic, combined, cats[k]);
             bench::keep(l);
           }));
  }

  // 10^5 short strings sorted with a named locale's collation, through
  // locale::operator(): a facet lookup per comparison.
  std::vector<std::string> words(100000);
  unsigned seed = 12345;
  for (std::string& w : words) {
    const int len = 4 + static_cast<int>((seed = seed * 1103515245u + 12345u) >> 28);
    for (int i = 0; i < len; ++i)
      w.push_back(static_cast<char>('a' + ((seed = seed * 1103515245u + 12345u) >> 16) % 26));
  }
  const std::locale collating(classic, combined, std::locale::collate);
  std::vector<std::string> work;
  const double sort_ns = bench::best_ns(3, [&] {
    work = words;
    std::sort(work.begin(), work.end(), collating);
  });
  report("sort 10^5 strings, locale comparator", sort_ns / static_cast<double>(words.size()));
  return 0;
}
