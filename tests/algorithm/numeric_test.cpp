// The numeric algorithms on small tables, the scans written over their own
// input, and gcd/lcm at the ends of the integer ranges and with mixed signs.
#include <climits>
#include <functional>
#include <iterator>
#include <numeric>
#include <vector>

#include "check.h"

namespace {

typedef std::vector<int> Ints;

void test_folds_and_scans() {
  Ints v(5);
  std::iota(v.begin(), v.end(), 1);  // 1 2 3 4 5
  CHECK(v == (Ints{1, 2, 3, 4, 5}));
  CHECK(std::accumulate(v.begin(), v.end(), 0) == 15);
  CHECK(std::accumulate(v.begin(), v.end(), 1, std::multiplies<int>()) == 120);
  CHECK(std::inner_product(v.begin(), v.end(), v.begin(), 0) == 55);
  Ints out;
  std::partial_sum(v.begin(), v.end(), std::back_inserter(out));
  CHECK(out == (Ints{1, 3, 6, 10, 15}));
  out.clear();
  std::adjacent_difference(v.begin(), v.end(), std::back_inserter(out));
  CHECK(out == (Ints{1, 1, 1, 1, 1}));
  Ints empty;
  CHECK(std::partial_sum(empty.begin(), empty.end(), out.begin()) == out.begin());
#if __cplusplus >= 201703L
  CHECK(std::reduce(v.begin(), v.end()) == 15 && std::reduce(v.begin(), v.end(), 10) == 25);
  CHECK(std::transform_reduce(v.begin(), v.end(), v.begin(), 0) == 55);
  CHECK(std::transform_reduce(v.begin(), v.end(), 0, std::plus<>(), [](int x) { return x * x; }) ==
        55);
  // In place: each input is read before its output overwrites it.
  Ints w = v;
  std::exclusive_scan(w.begin(), w.end(), w.begin(), 0);
  CHECK(w == (Ints{0, 1, 3, 6, 10}));
  w = v;
  std::inclusive_scan(w.begin(), w.end(), w.begin());
  CHECK(w == (Ints{1, 3, 6, 10, 15}));
  w = v;
  std::transform_exclusive_scan(w.begin(), w.end(), w.begin(), 100, std::plus<>(),
                                [](int x) { return -x; });
  CHECK(w == (Ints{100, 99, 97, 94, 90}));
  w = v;
  std::transform_inclusive_scan(w.begin(), w.end(), w.begin(), std::multiplies<>(),
                                [](int x) { return x + 1; });
  CHECK(w == (Ints{2, 6, 24, 120, 720}));
#endif
}

#if __cplusplus >= 201703L
static_assert(std::gcd(12, 18) == 6 && std::gcd(-12, 18) == 6 && std::gcd(0, 0) == 0 &&
                  std::gcd(0, -7) == 7,
              "gcd");
static_assert(std::lcm(4, 6) == 12 && std::lcm(-4, 6) == 12 && std::lcm(0, 5) == 0, "lcm");
static_assert(std::is_same<decltype(std::gcd(1, 2L)), long>::value, "common type");

void test_gcd_extremes() {
  // The most negative value has no positive counterpart in its type; the
  // work is done unsigned, so a representable result comes out right.
  CHECK(std::gcd(INT_MIN, 6) == 2);
  CHECK(std::gcd(LLONG_MIN, LLONG_MIN / 2) == LLONG_MIN / -2);
  CHECK(std::lcm(INT_MAX, 1) == INT_MAX);
  CHECK(std::gcd(4294967295u, 65535u) == 65535u);
}

// One signed and one unsigned argument: the magnitudes are taken before
// the conversion to the (unsigned) common type.
struct mixed_row {
  const char* what;
  unsigned long long got, want;
};
void test_gcd_mixed_signs() {
  static_assert(std::gcd(-36, 18u) == 18u && std::lcm(-4, 6u) == 12u, "mixed int, unsigned");
  const mixed_row rows[] = {
      {"gcd(-36, 18u)", std::gcd(-36, 18u), 18},
      {"gcd(18u, -36)", std::gcd(18u, -36), 18},
      {"lcm(-4, 6u)", std::lcm(-4, 6u), 12},
      {"lcm(6u, -4)", std::lcm(6u, -4), 12},
      {"gcd(-12L, 8ul)", std::gcd(-12L, 8ul), 4},
      {"lcm(-3LL, 4ull)", std::lcm(-3LL, 4ull), 12},
      {"gcd(short -9, 6u)", std::gcd(static_cast<short>(-9), 6u), 3},
      {"gcd(INT_MIN, 0u)", std::gcd(INT_MIN, 0u), 2147483648u},
      {"lcm(-1, 0u)", std::lcm(-1, 0u), 0},
  };
  for (const mixed_row& r : rows) CHECK_AT(r.got == r.want, r.what);
}
#endif

}  // namespace

int main() {
  test_folds_and_scans();
#if __cplusplus >= 201703L
  test_gcd_extremes();
  test_gcd_mixed_signs();
#endif
  return check::report();
}
