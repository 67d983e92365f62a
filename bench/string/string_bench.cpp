// Costs of the everyday string operations. Uses only <string>, so the same
// source builds against this library (either string family) and against a
// baseline library.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <string>
#include <utility>

namespace {

double now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e9 + ts.tv_nsec;
}

// Keeps a value, and everything it points at, from being optimised away.
template <class T>
inline void keep(T& v) {
  asm volatile("" : : "r"(&v) : "memory");
}
template <class T>
inline T* opaque(T* p) {
  asm volatile("" : "+r"(p));
  return p;
}

// Best of several rounds, in nanoseconds per operation.
template <class Op>
double measure(long iters, Op op) {
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    const double t0 = now();
    for (long i = 0; i < iters; ++i) op();
    const double t = (now() - t0) / iters;
    if (t < best) best = t;
  }
  return best;
}

#define L16 "abcdefghijklmnop"
#define L64 L16 L16 L16 L16
#define L256 L64 L64 L64 L64
const char k15[] = "abcdefghijklmno";
const char k16[] = L16;
const char k64[] = L64;
const char k1024[] = L256 L256 L256 L256;

}  // namespace

int main(int argc, char** argv) {
  const long iters = argc > 1 ? atol(argv[1]) : 1000000;
  const std::string s15(k15), s64(k64), s1024(k1024);
  std::string s64b(k64);
  s64b[63] = 'z';
  std::string needle("mnopab");
  std::string hay(k1024);
  hay.replace(1000, 6, "XYZXYZ");
  const std::string xyz("XYZXYZ");

  struct Row {
    const char* name;
    double ns;
  };
  Row rows[] = {
      {"default construction", measure(iters, [] {
         std::string s;
         keep(s);
       })},
      {"from literal, 0 chars", measure(iters, [] {
         std::string s("");
         keep(s);
       })},
      {"from literal, 15 chars", measure(iters, [] {
         std::string s("abcdefghijklmno");
         keep(s);
       })},
      {"from literal, 16 chars", measure(iters, [] {
         std::string s(L16);
         keep(s);
       })},
      {"from literal, 64 chars", measure(iters, [] {
         std::string s(L64);
         keep(s);
       })},
      {"from literal, 1024 chars", measure(iters / 4, [] {
         std::string s(L256 L256 L256 L256);
         keep(s);
       })},
      {"from unknown char*, 15 chars", measure(iters, [] {
         std::string s(opaque(k15));
         keep(s);
       })},
      {"copy, 15 chars", measure(iters, [&] {
         std::string s(*opaque(&s15));
         keep(s);
       })},
      {"copy, 64 chars", measure(iters, [&] {
         std::string s(*opaque(&s64));
         keep(s);
       })},
      {"copy assignment, 64 chars", measure(iters, [&] {
         static std::string s;
         s = *opaque(&s64);
         keep(s);
       })},
      {"move, 15 chars", measure(iters, [&] {
         static std::string a(k15);
         std::string b(std::move(a));
         keep(b);
         a = std::move(b);
         keep(a);
       })},
      {"move, 64 chars", measure(iters, [&] {
         static std::string a(k64);
         std::string b(std::move(a));
         keep(b);
         a = std::move(b);
         keep(a);
       })},
      {"push_back x 100", measure(iters / 20, [] {
         std::string s;
         for (int i = 0; i < 100; ++i) s.push_back(char('a' + i % 26));
         keep(s);
       })},
      {"append 16-char literal x 32", measure(iters / 20, [] {
         std::string s;
         for (int i = 0; i < 32; ++i) s.append(L16);
         keep(s);
       })},
      {"operator+=(string) x 16", measure(iters / 20, [&] {
         std::string s;
         for (int i = 0; i < 16; ++i) s += *opaque(&s64);
         keep(s);
       })},
      {"find(char) in 1024", measure(iters, [&] {
         size_t r = opaque(&s1024)->find('~');
         keep(r);
       })},
      {"find(string) in 1024", measure(iters / 4, [&] {
         size_t r = opaque(&hay)->find(xyz);
         keep(r);
       })},
      {"find(string) in 64, early", measure(iters, [&] {
         size_t r = opaque(&s64)->find(needle);
         keep(r);
       })},
      {"compare 64 vs 64, last differs", measure(iters, [&] {
         int r = opaque(&s64)->compare(s64b);
         keep(r);
       })},
      {"compare 15 vs 15, equal", measure(iters, [&] {
         int r = opaque(&s15)->compare(*opaque(&s15));
         keep(r);
       })},
      {"operator== 64 vs 64", measure(iters, [&] {
         bool r = *opaque(&s64) == s64b;
         keep(r);
       })},
  };
  for (const Row& r : rows) printf("%-36s %8.2f ns\n", r.name, r.ns);
  return 0;
}
