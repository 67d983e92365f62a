// Costs of facet lookup and of ctype<char> on the classic and a named
// locale. Uses only <locale>, so the same source builds against this
// library and against a baseline library.
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <locale>

namespace {

double now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e9 + ts.tv_nsec;
}

template <class T>
inline T* opaque(T* p) {
  asm volatile("" : "+r"(p));
  return p;
}
template <class T>
inline void keep(T v) {
  asm volatile("" : : "r"(v) : "memory");
}

// Best of several rounds, in nanoseconds per operation.
template <class Op>
double measure(long iters, Op op) {
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    const double t0 = now();
    for (long i = 0; i < iters; ++i) op(i);
    const double t = (now() - t0) / iters;
    if (t < best) best = t;
  }
  return best;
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
             keep(&std::use_facet<std::ctype<char> >(*opaque(c.loc)));
           }));

    const std::ctype<char>& ct = std::use_facet<std::ctype<char> >(*c.loc);
    const std::ctype<char>* f = &ct;
    snprintf(name, sizeof name, "ctype<char>::is %s", c.label);
    report(name, measure(iters, [&](long i) {
             keep(opaque(f)->is(std::ctype_base::space | std::ctype_base::punct, text[i & 255]));
           }));
    snprintf(name, sizeof name, "ctype<char>::toupper %s", c.label);
    report(name, measure(iters, [&](long i) { keep(opaque(f)->toupper(text[i & 255])); }));
    snprintf(name, sizeof name, "ctype<char>::toupper range %s", c.label);
    char buf[256];
    report(name, measure(iters / 64, [&](long) {
             for (int k = 0; k < 256; ++k) buf[k] = text[k];
             opaque(f)->toupper(buf, buf + 256);
             keep(buf[17]);
           }));
  }
  return 0;
}
