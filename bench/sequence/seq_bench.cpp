// Costs of the sequence containers and the sorting algorithms. Uses only
// standard headers, so the same source builds against this library and
// against a baseline library. Argument: the element count n (10^7 for the
// issue's figures). Prints "<case> <ns per element> ns". The push_back
// cases include the allocator's page faults, alike for both libraries.
// "sizeof vector<int>" prints the footprint in bytes (a ratio above 1.0 is
// a bigger object).
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "../bench_timer.h"

namespace {

// The same pseudo-random ints on every run and library.
std::vector<int> random_ints(long n) {
  std::vector<int> v(n);
  unsigned long long s = 88172645463325252ULL;
  for (long i = 0; i < n; ++i) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    v[i] = int(s >> 33);
  }
  return v;
}

// A trivially copyable element bigger than a word: its growth is a copy
// of bytes.
struct Point3 {
  double x, y, z;
};

template <class Op>
void report(const char* name, long n, Op op) {
  printf("%s %.3f ns\n", name, bench::best_ns(3, op) / n);
}

}  // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? atol(argv[1]) : 10000000;
  const std::vector<int> input = random_ints(n);
  // The sorts work in one block, refilled each round: no page faults in
  // the figures.
  std::vector<int> v(input);

  report("vector<int> push_back", n, [&] {
    std::vector<int> v;
    for (long i = 0; i < n; ++i) v.push_back(int(i));
    bench::keep(v);
  });
  report("vector<Point3> push_back", n / 4, [&] {
    std::vector<Point3> v;
    for (long i = 0; i < n / 4; ++i) v.push_back(Point3{double(i), 0, 0});
    bench::keep(v);
  });
  report("vector<vector<int>> push_back", n / 4, [&] {
    std::vector<std::vector<int>> v;
    for (long i = 0; i < n / 4; ++i) v.emplace_back();
    bench::keep(v);
  });
  report("vector<int> push_back after reserve", n, [&] {
    std::vector<int> v;
    v.reserve(n);
    for (long i = 0; i < n; ++i) v.push_back(int(i));
    bench::keep(v);
  });
  report("deque<int> push_back", n, [&] {
    std::deque<int> d;
    for (long i = 0; i < n; ++i) d.push_back(int(i));
    bench::keep(d);
  });
  report("sort random ints", n, [&] {
    std::copy(input.begin(), input.end(), v.begin());
    std::sort(v.begin(), v.end());
    bench::keep(v);
  });
  std::sort(v.begin(), v.end());
  report("sort sorted ints", n, [&] {
    std::sort(v.begin(), v.end());
    bench::keep(v);
  });
  report("stable_sort random ints", n, [&] {
    std::copy(input.begin(), input.end(), v.begin());
    std::stable_sort(v.begin(), v.end());
    bench::keep(v);
  });
  report("nth_element random ints", n, [&] {
    std::copy(input.begin(), input.end(), v.begin());
    std::nth_element(v.begin(), v.begin() + n / 2, v.end());
    bench::keep(v);
  });
  printf("sizeof vector<int> %zu bytes\n", sizeof(std::vector<int>));
  return 0;
}
