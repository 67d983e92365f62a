// Costs of facet lookup and of ctype<char> on the classic and a named
// locale. Uses only <locale>, so the same source builds against this
// library and against a baseline library.
#include <stdio.h>
#include <stdlib.h>
#include <locale>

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
             bench::keep_value(bench::opaque(f)->is(std::ctype_base::space | std::ctype_base::punct, text[i & 255]));
           }));
    snprintf(name, sizeof name, "ctype<char>::toupper %s", c.label);
    report(name, measure(iters, [&](long i) { bench::keep_value(bench::opaque(f)->toupper(text[i & 255])); }));
    snprintf(name, sizeof name, "ctype<char>::toupper range %s", c.label);
    char buf[256];
    report(name, measure(iters / 64, [&](long) {
             for (int k = 0; k < 256; ++k) buf[k] = text[k];
             bench::opaque(f)->toupper(buf, buf + 256);
             bench::keep_value(buf[17]);
           }));
  }
  return 0;
}
