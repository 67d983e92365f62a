// The distributions: each one's sample mean and variance against its
// formulas (fixed seeds, so a run is reproducible; the bounds are several
// standard errors wide), the exact bucket rule of uniform_int_distribution
// on small engines, supports, parameters and state.
#include <math.h>
#include <stdint.h>

#include <random>
#include <vector>

#include "check.h"

namespace {

const int N = 100000;

struct Moments {
  double mean, var;
};

template <class Dist>
Moments sample(Dist d, unsigned seed, int n = N) {
  std::mt19937_64 g(seed);
  double sum = 0, sq = 0;
  for (int i = 0; i < n; ++i) {
    const double x = static_cast<double>(d(g));
    sum += x;
    sq += x * x;
  }
  const double mean = sum / n;
  return {mean, sq / n - mean * mean};
}

// Mean within 5 standard errors, variance within a relative bound.
#define CHECK_MOMENTS(dist, want_mean, want_var, vtol) check_moments(sample(dist, __LINE__), want_mean, want_var, vtol, #dist, __LINE__)

void check_moments(Moments m, double mean, double var, double vtol, const char* what, int line) {
  const double se = sqrt(var / N);
  const bool ok = fabs(m.mean - mean) <= 5 * se + 1e-12 && fabs(m.var - var) <= vtol * var + 1e-12;
  CHECK(ok);
  if (!ok)
    fprintf(stderr, "  line %d, %s: mean %g (want %g), variance %g (want %g)\n", line, what, m.mean, mean, m.var, var);
}


void moments() {
  const double pi = 3.14159265358979323846, euler = 0.57721566490153286;
  CHECK_MOMENTS(std::uniform_int_distribution<int>(-3, 7), 2.0, (11.0 * 11 - 1) / 12, 0.03);
  CHECK_MOMENTS(std::uniform_real_distribution<double>(2, 5), 3.5, 9.0 / 12, 0.03);
  CHECK_MOMENTS(std::bernoulli_distribution(0.3), 0.3, 0.21, 0.03);
  CHECK_MOMENTS(std::binomial_distribution<int>(10, 0.3), 3.0, 2.1, 0.04);
  CHECK_MOMENTS(std::binomial_distribution<long>(1000, 0.37), 370.0, 233.1, 0.04);
  CHECK_MOMENTS(std::binomial_distribution<int>(5000, 0.999), 4995.0, 4.995, 0.05);
  CHECK_MOMENTS(std::geometric_distribution<int>(0.25), 3.0, 12.0, 0.05);
  CHECK_MOMENTS(std::negative_binomial_distribution<int>(3, 0.4), 4.5, 11.25, 0.05);
  CHECK_MOMENTS(std::poisson_distribution<int>(3.5), 3.5, 3.5, 0.04);
  CHECK_MOMENTS(std::poisson_distribution<int>(50.0), 50.0, 50.0, 0.04);
  CHECK_MOMENTS(std::poisson_distribution<long>(1e6), 1e6, 1e6, 0.04);
  CHECK_MOMENTS(std::exponential_distribution<double>(2.0), 0.5, 0.25, 0.05);
  CHECK_MOMENTS(std::gamma_distribution<double>(0.5, 2.0), 1.0, 2.0, 0.06);
  CHECK_MOMENTS(std::gamma_distribution<double>(3.0, 1.5), 4.5, 6.75, 0.05);
  CHECK_MOMENTS(std::weibull_distribution<double>(2.0, 3.0), 3.0 * tgamma(1.5), 9.0 * (1 - tgamma(1.5) * tgamma(1.5)), 0.05);
  CHECK_MOMENTS(std::extreme_value_distribution<double>(1.0, 2.0), 1.0 + 2.0 * euler, pi * pi * 4.0 / 6, 0.06);
  CHECK_MOMENTS(std::normal_distribution<double>(-1.0, 3.0), -1.0, 9.0, 0.03);
  CHECK_MOMENTS(std::normal_distribution<float>(2.0f, 0.5f), 2.0, 0.25, 0.03);
  CHECK_MOMENTS(std::lognormal_distribution<double>(0.5, 0.5), exp(0.625), (exp(0.25) - 1) * exp(1.25), 0.08);
  CHECK_MOMENTS(std::chi_squared_distribution<double>(4.0), 4.0, 8.0, 0.05);
  CHECK_MOMENTS(std::fisher_f_distribution<double>(5.0, 20.0), 20.0 / 18, 2.0 * 400 * 23 / (5.0 * 324 * 16), 0.15);
  CHECK_MOMENTS(std::student_t_distribution<double>(8.0), 0.0, 8.0 / 6, 0.08);
  CHECK_MOMENTS(std::piecewise_constant_distribution<double>({0.0, 1.0, 3.0}, [](double) { return 1.0; }), 1.5, 0.75, 0.03);
  const double lb[] = {0.0, 1.0}, lw[] = {0.0, 1.0};
  CHECK_MOMENTS(std::piecewise_linear_distribution<double>(lb, lb + 2, lw), 2.0 / 3, 1.0 / 18, 0.04);

  // Cauchy has no moments: half of it lies within a +- b of a.
  std::cauchy_distribution<double> c(1.0, 2.0);
  std::mt19937 g(1);
  int inside = 0, below = 0;
  for (int i = 0; i < N; ++i) {
    const double x = c(g);
    inside += fabs(x - 1.0) < 2.0;
    below += x < 1.0;
  }
  CHECK(fabs(inside / double(N) - 0.5) < 0.01);
  CHECK(fabs(below / double(N) - 0.5) < 0.01);
}

// An engine of the values 0 .. k-1 in turn.
template <unsigned K>
struct Counter {
  typedef uint32_t result_type;
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return K - 1; }
  result_type next = 0;
  result_type operator()() {
    result_type v = next;
    next = (next + 1) % K;
    return v;
  }
};

// Every engine value maps to one bucket and the leftover is skipped: a
// full cycle of a 10-value engine gives 0..2 three times each.
void uniform_int_exact() {
  Counter<10> g;
  std::uniform_int_distribution<int> d(0, 2);
  int seen[3] = {0, 0, 0};
  for (int i = 0; i < 9; ++i) ++seen[d(g)];
  CHECK(seen[0] == 3 && seen[1] == 3 && seen[2] == 3);
  CHECK_EQ(d(g), 0);  // 9 is refused, 0 taken
  CHECK_EQ(g.next, 1u);

  // Ranges wider than the engine's, and the full range of the type.
  std::mt19937 mt(5);
  std::uniform_int_distribution<uint64_t> wide;
  uint64_t ored = 0;
  for (int i = 0; i < 64; ++i) ored |= wide(mt);
  CHECK_EQ(ored, ~uint64_t(0));
  std::uniform_int_distribution<int64_t> all(INT64_MIN, INT64_MAX);
  bool negative = false, positive = false;
  for (int i = 0; i < 64; ++i) {
    int64_t v = all(mt);
    negative |= v < 0;
    positive |= v > 0;
  }
  CHECK(negative && positive);
  // 49 values from a 7-value engine take two draws each; all in range.
  Counter<7> small;
  std::uniform_int_distribution<int> across(0, 48);
  bool in_range = true;
  for (int i = 0; i < 49 * 7; ++i) {
    int v = across(small);
    in_range &= v >= 0 && v <= 48;
  }
  CHECK(in_range);
  std::uniform_int_distribution<char> single('x', 'x');
  CHECK_EQ(single(mt), 'x');
  std::uniform_int_distribution<short> neg(-5, -2);
  for (int i = 0; i < 100; ++i) {
    short v = neg(mt);
    CHECK(v >= -5 && v <= -2);
    if (v < -5 || v > -2) break;
  }
}

void parameters_and_state() {
  std::normal_distribution<double> n(1.0, 2.0);
  std::normal_distribution<double>::param_type p(3.0, 4.0);
  CHECK(n.param() != p);
  n.param(p);
  CHECK_EQ(n.mean(), 3.0);
  CHECK_EQ(n.stddev(), 4.0);
  CHECK(n.param() == p);

  // The polar method keeps a second value: two copies stay equal while
  // drawing alike, reset() forgets the saved value.
  std::mt19937 g1(3), g2(3);
  std::normal_distribution<double> a, b;
  CHECK(a == b);
  a(g1);
  CHECK(a != b);
  b(g2);
  CHECK(a == b);
  CHECK_EQ(a(g1), b(g2));
  a.reset();
  b.reset();
  CHECK(a == b);

  // Drawing with other parameters leaves the stored ones.
  std::uniform_int_distribution<int> u(1, 6);
  std::mt19937 g(9);
  for (int i = 0; i < 100; ++i) {
    int v = u(g, std::uniform_int_distribution<int>::param_type(10, 12));
    CHECK(v >= 10 && v <= 12);
    if (v < 10 || v > 12) break;
  }
  CHECK_EQ(u.a(), 1);
  CHECK_EQ(u.max(), 6);

  std::discrete_distribution<int> d{1, 2, 3, 4};
  std::vector<double> prob = d.probabilities();
  CHECK_EQ(prob.size(), 4u);
  CHECK(fabs(prob[3] - 0.4) < 1e-15);
  CHECK_EQ(d.max(), 3);
  int counts[4] = {};
  for (int i = 0; i < N; ++i) ++counts[d(g)];
  for (int k = 0; k < 4; ++k) CHECK(fabs(counts[k] / double(N) - (k + 1) / 10.0) < 0.01);
  std::discrete_distribution<int> none;
  CHECK_EQ(none.probabilities().size(), 1u);
  CHECK_EQ(none(g), 0);
  std::discrete_distribution<int> zeros{0.0, 0.0};
  CHECK_EQ(zeros.probabilities()[1], 0.5);
  std::discrete_distribution<int> mid(4, 0.0, 8.0, [](double x) { return x; });  // 1, 3, 5, 7
  CHECK(fabs(mid.probabilities()[0] - 1.0 / 16) < 1e-15);

  std::piecewise_constant_distribution<double> pc;
  CHECK_EQ(pc.intervals().size(), 2u);
  CHECK_EQ(pc.densities()[0], 1.0);
  std::piecewise_constant_distribution<double> pw(2, 0.0, 4.0, [](double x) { return x; });  // 1, 3
  CHECK_EQ(pw.intervals()[1], 2.0);
  CHECK(fabs(pw.densities()[1] - 3.0 / 8) < 1e-15);
  for (int i = 0; i < 1000; ++i) {
    double x = pw(g);
    CHECK(x >= 0.0 && x < 4.0);
    if (x < 0.0 || x >= 4.0) break;
  }
  std::piecewise_linear_distribution<double> pl({0.0, 1.0, 2.0}, [](double x) { return 2.0 - x; });
  CHECK_EQ(pl.densities().size(), 3u);
  CHECK(fabs(pl.densities()[0] - 2.0 / 2.0) < 1e-15);  // area 2 before normalising

  // Supports.
  std::mt19937 s(11);
  std::geometric_distribution<int> certain(1.0);
  CHECK_EQ(certain(s), 0);
  std::binomial_distribution<int> none_b(100, 0.0), all_b(100, 1.0);
  CHECK_EQ(none_b(s), 0);
  CHECK_EQ(all_b(s), 100);
  std::uniform_real_distribution<float> f(0.0f, 1.0f);
  for (int i = 0; i < 10000; ++i) {
    float x = f(s);
    CHECK(x >= 0.0f && x < 1.0f);
    if (x < 0.0f || x >= 1.0f) break;
  }
}

}  // namespace

int main() {
  moments();
  uniform_int_exact();
  parameters_and_state();
  return check::report();
}
