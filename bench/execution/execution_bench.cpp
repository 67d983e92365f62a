// The algorithms that split work over threads under a parallel policy, on
// ranges of a million elements. Built plain (the sequential algorithms,
// also against the LLVM C++ library), and with BENCH_POLICY set to seq or
// par, which puts that policy first in every call: the same case names,
// so run.sh sets each build against the plain one.
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "../bench_timer.h"

#ifdef BENCH_POLICY
#include <execution>
#define POL std::execution::BENCH_POLICY,
#else
#define POL
#endif

int main(int argc, char** argv) {
  const long rounds = argc > 1 ? atol(argv[1]) : 20;
  const size_t n = 1 << 20;
  std::vector<double> d(n), out(n);
  std::vector<int> shuffled(n), v;
  unsigned long x = 88172645463325252ul;
  for (size_t i = 0; i < n; ++i) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    shuffled[i] = int(x >> 33);
    d[i] = double(x % 1000) / 7.0;
  }

  printf("for_each 1M double %.3f ms\n", bench::best_ms(rounds, [&] {
           std::for_each(POL d.begin(), d.end(), [](double& e) { e = e * 0.999 + 1.0; });
           bench::keep(d);
         }));
  // Work worth splitting: a square root by Newton's method per element.
  printf("for_each 1M double, 12 steps each %.3f ms\n", bench::best_ms(rounds, [&] {
           std::for_each(POL d.begin(), d.end(), [](double& e) {
             double r = e + 1.0;
             for (int k = 0; k < 12; ++k) r = 0.5 * (r + (e + 1.0) / r);
             e = r;
           });
           bench::keep(d);
         }));
  printf("transform 1M double %.3f ms\n", bench::best_ms(rounds, [&] {
           std::transform(POL d.begin(), d.end(), out.begin(),
                          [](double e) { return e * e + 0.5; });
           bench::keep(out);
         }));
  printf("transform 1M double, 2 ranges %.3f ms\n", bench::best_ms(rounds, [&] {
           std::transform(POL d.begin(), d.end(), out.begin(), out.begin(),
                          [](double a, double b) { return a * b; });
           bench::keep(out);
         }));
  double sum = 0;
  printf("reduce 1M double %.3f ms\n", bench::best_ms(rounds, [&] {
           sum += std::reduce(POL d.begin(), d.end(), 0.0);
           bench::keep_value(sum);
         }));
  printf("transform_reduce 1M double %.3f ms\n", bench::best_ms(rounds, [&] {
           sum += std::transform_reduce(POL d.begin(), d.end(), out.begin(), 0.0);
           bench::keep_value(sum);
         }));
  printf("sort 1M int, random %.3f ms\n", bench::best_ms(rounds, [&] {
           v = shuffled;
           std::sort(POL v.begin(), v.end());
           bench::keep(v);
         }));
  printf("sort 1M int, descending %.3f ms\n", bench::best_ms(rounds, [&] {
           v.assign(shuffled.size(), 0);
           for (size_t i = 0; i < v.size(); ++i) v[i] = int(v.size() - i);
           std::sort(POL v.begin(), v.end());
           bench::keep(v);
         }));
  // Below the cut-off: what the policy costs where nothing is split. Each
  // round sorts another of 64 slices: sorting one input a thousand times
  // over lets the branch predictor learn it, and times that, not a sort.
  size_t slice = 0;
  printf("sort 4K int, random %.3f ms\n", bench::best_ms(rounds * 50, [&] {
           slice = (slice + 4096) % (64 * 4096);
           v.assign(shuffled.begin() + slice, shuffled.begin() + slice + 4096);
           std::sort(POL v.begin(), v.end());
           bench::keep(v);
         }));
  return 0;
}
