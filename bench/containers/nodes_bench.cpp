// Costs of the node containers: map and set, unordered_map, list. Uses
// only standard headers, so the same source builds against this library
// and against a baseline library. Takes the large size N (10^3 is the
// small one); prints nanoseconds per element operation, and the footprint
// of an unordered_map in bytes (a ratio above 1.0 is a bigger object).
#include <stdio.h>
#include <stdlib.h>

#include <list>
#include <map>
#include <set>
#include <unordered_map>

#include "../bench_timer.h"

namespace {

// Distinct keys in a scrambled order (a multiplicative permutation).
void make_keys(long* keys, long n) {
  for (long i = 0; i < n; ++i)
    keys[i] = static_cast<long>((static_cast<unsigned long>(i) * 2654435761u) % 4294967291u);
}

// Runs body(keys, n) enough times to take a while; the best round's time
// per element.
template <class Body>
double per_element(long n, long total, Body body) {
  const long reps = total / n > 0 ? total / n : 1;
  double best = 1e30;
  for (int round = 0; round < 3; ++round) {
    double spent = 0;
    for (long r = 0; r < reps; ++r) spent += body();
    const double t = spent / (static_cast<double>(reps) * n);
    if (t < best) best = t;
  }
  return best;
}

void report(const char* what, long n, double ns) { printf("%s n=%ld %.2f ns\n", what, n, ns); }

template <class Map>
void ordered_cases(const char* name, const long* keys, long n, long total) {
  char what[64];
  snprintf(what, sizeof what, "%s insert", name);
  report(what, n, per_element(n, total, [&] {
           Map m;
           const double t0 = bench::now_ns();
           for (long i = 0; i < n; ++i) m.emplace(keys[i], i);
           const double t = bench::now_ns() - t0;
           bench::keep(m);
           return t;
         }));
  Map m;
  for (long i = 0; i < n; ++i) m.emplace(keys[i], i);
  snprintf(what, sizeof what, "%s find", name);
  report(what, n, per_element(n, total, [&] {
           long hits = 0;
           const double t0 = bench::now_ns();
           for (long i = 0; i < n; ++i) hits += m.find(keys[n - 1 - i]) != m.end();
           const double t = bench::now_ns() - t0;
           bench::keep(hits);
           return t;
         }));
  snprintf(what, sizeof what, "%s iterate", name);
  report(what, n, per_element(n, total, [&] {
           long sum = 0;
           const double t0 = bench::now_ns();
           for (auto& p : m) sum += p.second;
           const double t = bench::now_ns() - t0;
           bench::keep(sum);
           return t;
         }));
  snprintf(what, sizeof what, "%s erase", name);
  report(what, n, per_element(n, total, [&] {
           Map c(m);
           const double t0 = bench::now_ns();
           for (long i = 0; i < n; ++i) c.erase(keys[i]);
           const double t = bench::now_ns() - t0;
           bench::keep(c);
           return t;
         }));
}

void set_cases(const long* keys, long n, long total) {
  report("set insert", n, per_element(n, total, [&] {
           std::set<long> s;
           const double t0 = bench::now_ns();
           for (long i = 0; i < n; ++i) s.insert(keys[i]);
           const double t = bench::now_ns() - t0;
           bench::keep(s);
           return t;
         }));
}

void list_cases(const long* keys, long n, long total) {
  report("list sort", n, per_element(n, total, [&] {
           std::list<long> l(keys, keys + n);
           const double t0 = bench::now_ns();
           l.sort();
           const double t = bench::now_ns() - t0;
           bench::keep(l);
           return t;
         }));
  report("list splice", n, per_element(n, total, [&] {
           std::list<long> a(keys, keys + n), b;
           const double t0 = bench::now_ns();
           while (!a.empty()) b.splice(b.begin(), a, a.begin());
           const double t = bench::now_ns() - t0;
           bench::keep(b);
           return t;
         }));
}

}  // namespace

int main(int argc, char** argv) {
  const long big = argc > 1 ? atol(argv[1]) : 1000000;
  long* keys = static_cast<long*>(malloc(sizeof(long) * static_cast<size_t>(big)));
  make_keys(keys, big);
  for (long n : {1000L, big}) {
    ordered_cases<std::map<long, long>>("map", keys, n, big);
    set_cases(keys, n, big);
    ordered_cases<std::unordered_map<long, long>>("unordered_map", keys, n, big);
    list_cases(keys, n, big);
  }
  free(keys);
  printf("sizeof unordered_map<int,int> %zu bytes\n", sizeof(std::unordered_map<int, int>));
  return 0;
}
