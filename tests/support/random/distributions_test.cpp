// The distributions: each one's sample mean, variance, skewness and
// kurtosis against its formulas (fixed seeds, so a run is reproducible;
// the bounds are several standard errors wide), the exact bucket rule of uniform_int_distribution
// on small engines, supports, parameters and state.
#include <math.h>
#include <stdint.h>

#include <random>
#include <vector>

#include "check.h"

namespace {

const int N = 100000;

// A distribution's mean, variance, skewness and excess kurtosis.
struct Stats {
  double mean, var, skew, kurt;
};

const double SKIP = NAN;  // a moment whose estimate has no finite variance

Stats from_raw(double m1, double m2, double m3, double m4) {
  const double var = m2 - m1 * m1;
  const double c3 = m3 - 3 * m1 * m2 + 2 * m1 * m1 * m1;
  const double c4 = m4 - 4 * m1 * m3 + 6 * m1 * m1 * m2 - 3 * m1 * m1 * m1 * m1;
  return {m1, var, c3 / pow(var, 1.5), c4 / (var * var) - 3};
}

// Two passes: the central sums after the mean, in double (long double is
// emulated in software on some targets).
Stats sample_stats(const double* x, size_t n) {
  double sum = 0;
  for (size_t i = 0; i < n; ++i) sum += x[i];
  const double mean = sum / n;
  double c2 = 0, c3 = 0, c4 = 0;
  for (size_t i = 0; i < n; ++i) {
    const double d = x[i] - mean, d2 = d * d;
    c2 += d2;
    c3 += d2 * d;
    c4 += d2 * d2;
  }
  c2 /= n;
  c3 /= n;
  c4 /= n;
  return {mean, c2, c3 / pow(c2, 1.5), c4 / (c2 * c2) - 3};
}

// Draws `draws` values and compares the four sample moments with the
// formulas, each within 6 standard errors of its estimator. The standard
// errors come from the spread of the moments over 50 batches of the
// draws, which holds for every distribution whose moments up to the
// eighth are finite (the others skip the moments that need more).
template <class Dist, class Engine = std::mt19937_64>
void check_stats(const char* what, Dist d, Stats want, int draws = 200000) {
  const int batches = 50, per = draws / batches;
  Engine g(static_cast<typename Engine::result_type>(draws + 12345));
  std::vector<double> x(static_cast<size_t>(per) * batches);
  for (double& v : x) v = static_cast<double>(d(g));
  const Stats all = sample_stats(x.data(), x.size());
  Stats sq = {0, 0, 0, 0}, mean = {0, 0, 0, 0};
  for (int b = 0; b < batches; ++b) {
    const Stats s = sample_stats(x.data() + static_cast<size_t>(b) * per, static_cast<size_t>(per));
    mean = {mean.mean + s.mean, mean.var + s.var, mean.skew + s.skew, mean.kurt + s.kurt};
    sq = {sq.mean + s.mean * s.mean, sq.var + s.var * s.var, sq.skew + s.skew * s.skew,
          sq.kurt + s.kurt * s.kurt};
  }
  const double* const got = &all.mean;
  const double* const want_at = &want.mean;
  const double* const sum_at = &mean.mean;
  const double* const sq_at = &sq.mean;
  static const char* const names[] = {"mean", "variance", "skewness", "kurtosis"};
  for (int k = 0; k < 4; ++k) {
    if (want_at[k] != want_at[k]) continue;  // SKIP
    const double m = sum_at[k] / batches;
    const double spread = sqrt(fmax(sq_at[k] / batches - m * m, 0.0) * batches / (batches - 1));
    const double se = spread / sqrt(double(batches));
    const double err = fabs(got[k] - want_at[k]);
    const bool ok = err <= 6 * se + 1e-9 * fabs(want_at[k]) + 1e-12;
    CHECK_AT(ok, what);
    if (!ok)
      fprintf(stderr, "  %s: %s %.6g (want %.6g, standard error %.3g: %.1f sigma)\n", what,
              names[k], got[k], want_at[k], se, err / se);
  }
}

Stats binomial(double t, double p) {
  const double q = 1 - p, v = t * p * q;
  return {t * p, v, (q - p) / sqrt(v), (1 - 6 * p * q) / v};
}
Stats negative_binomial(double k, double p) {
  const double q = 1 - p;
  return {k * q / p, k * q / (p * p), (2 - p) / sqrt(k * q), 6 / k + p * p / (k * q)};
}
Stats poisson(double l) { return {l, l, 1 / sqrt(l), 1 / l}; }
Stats gamma(double a, double b) { return {a * b, a * b * b, 2 / sqrt(a), 6 / a}; }
Stats uniform_int(double a, double b) {
  const double n2 = (b - a + 1) * (b - a + 1);
  return {(a + b) / 2, (n2 - 1) / 12, 0, -6 * (n2 + 1) / (5 * (n2 - 1))};
}
Stats weibull(double a, double b) {
  double m[5];
  for (int k = 1; k <= 4; ++k) m[k] = pow(b, k) * tgamma(1 + k / a);
  return from_raw(m[1], m[2], m[3], m[4]);
}
Stats lognormal(double m, double s) {
  double r[5];
  for (int k = 1; k <= 4; ++k) r[k] = exp(k * m + k * k * s * s / 2);
  return from_raw(r[1], r[2], r[3], r[4]);
}
Stats fisher_f(double m, double n) {
  double r[5];  // E[X^k] = (n/m)^k prod_{i<k} (m + 2i) / (n - 2 - 2i)
  r[0] = 1;
  for (int k = 1; k <= 4; ++k) r[k] = r[k - 1] * (n / m) * (m + 2 * (k - 1)) / (n - 2 * k);
  return from_raw(r[1], r[2], r[3], r[4]);
}
Stats student_t(double n) { return {0, n / (n - 2), 0, n > 8 ? 6 / (n - 4) : SKIP}; }

// Raw moments of a density given on intervals, by Simpson's rule (exact
// to rounding for the piecewise polynomials here: fine steps).
template <class F>
Stats from_density(const std::vector<double>& b, F density) {
  double r[5] = {0, 0, 0, 0, 0};
  for (size_t i = 0; i + 1 < b.size(); ++i) {
    const int steps = 2000;
    const double h = (b[i + 1] - b[i]) / steps;
    for (int j = 0; j <= steps; ++j) {
      const double x = j == steps ? b[i + 1] : b[i] + j * h;
      const double w = (j == 0 || j == steps ? 1 : j % 2 ? 4 : 2) * h / 3 * density(i, x);
      for (int k = 1; k <= 4; ++k) r[k] += w * pow(x, k);
    }
  }
  return from_raw(r[1], r[2], r[3], r[4]);
}

// Each interval's probability is its weight over the weights' sum.
Stats piecewise_constant(const std::vector<double>& b, const std::vector<double>& w) {
  double s = 0;
  for (double x : w) s += x;
  return from_density(b, [&](size_t i, double) { return w[i] / s / (b[i + 1] - b[i]); });
}

// Densities at the boundaries, straight between them.
Stats piecewise_linear(const std::vector<double>& b, const std::vector<double>& w) {
  double area = 0;
  for (size_t i = 0; i + 1 < b.size(); ++i) area += (w[i] + w[i + 1]) * (b[i + 1] - b[i]) / 2;
  return from_density(b, [&](size_t i, double x) {
    return (w[i] * (b[i + 1] - x) + w[i + 1] * (x - b[i])) / (b[i + 1] - b[i]) / area;
  });
}

void moments() {
  const double pi = 3.14159265358979323846, euler = 0.57721566490153286, zeta3 = 1.2020569031595942;
  check_stats("uniform_int(-3, 7)", std::uniform_int_distribution<int>(-3, 7), uniform_int(-3, 7));
  check_stats("uniform_int(0, 1e12)", std::uniform_int_distribution<long long>(0, 1000000000000LL),
              uniform_int(0, 1e12));
  check_stats("uniform_real(2, 5)", std::uniform_real_distribution<double>(2, 5),
              {3.5, 0.75, 0, -1.2});
  check_stats("bernoulli(0.3)", std::bernoulli_distribution(0.3),
              {0.3, 0.21, 0.4 / sqrt(0.21), (1 - 6 * 0.21) / 0.21});
  // Binomial: counted one by one, split once, split many times.
  check_stats("binomial(10, 0.3)", std::binomial_distribution<int>(10, 0.3), binomial(10, 0.3));
  check_stats("binomial(49, 0.5)", std::binomial_distribution<int>(49, 0.5), binomial(49, 0.5));
  check_stats("binomial(100, 0.02)", std::binomial_distribution<int>(100, 0.02),
              binomial(100, 0.02));
  check_stats("binomial(1000, 0.37)", std::binomial_distribution<long>(1000, 0.37),
              binomial(1000, 0.37));
  check_stats("binomial(5000, 0.999)", std::binomial_distribution<int>(5000, 0.999),
              binomial(5000, 0.999));
  check_stats("geometric(0.25)", std::geometric_distribution<int>(0.25),
              negative_binomial(1, 0.25));
  check_stats("geometric(0.9)", std::geometric_distribution<int>(0.9), negative_binomial(1, 0.9));
  check_stats("geometric(0.01)", std::geometric_distribution<long>(0.01),
              negative_binomial(1, 0.01));
  check_stats("negative_binomial(3, 0.4)", std::negative_binomial_distribution<int>(3, 0.4),
              negative_binomial(3, 0.4));
  check_stats("negative_binomial(1, 0.7)", std::negative_binomial_distribution<int>(1, 0.7),
              negative_binomial(1, 0.7));
  check_stats("negative_binomial(20, 0.1)", std::negative_binomial_distribution<int>(20, 0.1),
              negative_binomial(20, 0.1));
  // Poisson: products of uniforms below a mean of 12, rejection above.
  check_stats("poisson(0.5)", std::poisson_distribution<int>(0.5), poisson(0.5));
  check_stats("poisson(3.5)", std::poisson_distribution<int>(3.5), poisson(3.5));
  check_stats("poisson(11.9)", std::poisson_distribution<int>(11.9), poisson(11.9));
  check_stats("poisson(12)", std::poisson_distribution<int>(12), poisson(12));
  check_stats("poisson(50)", std::poisson_distribution<int>(50), poisson(50));
  check_stats("poisson(1e6)", std::poisson_distribution<long>(1e6), poisson(1e6));
  check_stats("exponential(2)", std::exponential_distribution<double>(2.0), {0.5, 0.25, 2, 6});
  // Gamma: boosted below alpha 1.
  check_stats("gamma(0.5, 2)", std::gamma_distribution<double>(0.5, 2.0), gamma(0.5, 2));
  check_stats("gamma(1, 1)", std::gamma_distribution<double>(1.0, 1.0), gamma(1, 1));
  check_stats("gamma(3, 1.5)", std::gamma_distribution<double>(3.0, 1.5), gamma(3, 1.5));
  check_stats("gamma(40, 0.5)", std::gamma_distribution<float>(40.0f, 0.5f), gamma(40, 0.5));
  check_stats("weibull(2, 3)", std::weibull_distribution<double>(2.0, 3.0), weibull(2, 3));
  check_stats("weibull(0.8, 1)", std::weibull_distribution<double>(0.8, 1.0), weibull(0.8, 1));
  check_stats("extreme_value(1, 2)", std::extreme_value_distribution<double>(1.0, 2.0),
              {1 + 2 * euler, pi * pi * 4 / 6, 12 * sqrt(6.0) * zeta3 / (pi * pi * pi), 2.4});
  check_stats("normal(-1, 3)", std::normal_distribution<double>(-1.0, 3.0), {-1, 9, 0, 0});
  check_stats("normal<float>(2, 0.5)", std::normal_distribution<float>(2.0f, 0.5f),
              {2, 0.25, 0, 0});
  check_stats("lognormal(0.5, 0.25)", std::lognormal_distribution<double>(0.5, 0.25),
              lognormal(0.5, 0.25));
  check_stats("chi_squared(1)", std::chi_squared_distribution<double>(1.0), gamma(0.5, 2));
  check_stats("chi_squared(4)", std::chi_squared_distribution<double>(4.0), gamma(2, 2));
  check_stats("chi_squared(15.5)", std::chi_squared_distribution<double>(15.5), gamma(7.75, 2));
  check_stats("fisher_f(10, 40)", std::fisher_f_distribution<double>(10.0, 40.0), fisher_f(10, 40));
  check_stats("student_t(5)", std::student_t_distribution<double>(5.0), {0, 5.0 / 3, SKIP, SKIP});
  check_stats("student_t(10)", std::student_t_distribution<double>(10.0), student_t(10));
  check_stats("student_t(30)", std::student_t_distribution<double>(30.0), student_t(30));
  check_stats("discrete{1, 2, 3, 4}", std::discrete_distribution<int>{1, 2, 3, 4},
              from_raw(2, 5, 13.4, 37.4));
  check_stats(
      "piecewise_constant{0, 1, 3}{1, 1}",
      std::piecewise_constant_distribution<double>({0.0, 1.0, 3.0}, [](double) { return 1.0; }),
      piecewise_constant({0, 1, 3}, {1, 1}));
  const double cb[] = {-1.0, 0.0, 0.5, 4.0}, cw[] = {2.0, 1.0, 3.0};
  check_stats("piecewise_constant{-1, 0, 0.5, 4}{2, 1, 3}",
              std::piecewise_constant_distribution<double>(cb, cb + 4, cw),
              piecewise_constant({-1, 0, 0.5, 4}, {2, 1, 3}));
  const double lb[] = {0.0, 1.0}, lw[] = {0.0, 1.0};
  check_stats("piecewise_linear{0, 1}{0, 1}",
              std::piecewise_linear_distribution<double>(lb, lb + 2, lw),
              piecewise_linear({0, 1}, {0, 1}));
  const double lb3[] = {0.0, 1.0, 3.0}, lw3[] = {1.0, 0.0, 2.0};
  check_stats("piecewise_linear{0, 1, 3}{1, 0, 2}",
              std::piecewise_linear_distribution<double>(lb3, lb3 + 3, lw3),
              piecewise_linear({0, 1, 3}, {1, 0, 2}));
  // A small engine takes two draws per double.
  check_stats<std::poisson_distribution<int>, std::minstd_rand>(
      "poisson(3.5), minstd_rand", std::poisson_distribution<int>(3.5), poisson(3.5));
  check_stats<std::binomial_distribution<int>, std::minstd_rand>(
      "binomial(5, 0.75), minstd_rand", std::binomial_distribution<int>(5, 0.75),
      binomial(5, 0.75));
  check_stats<std::gamma_distribution<double>, std::minstd_rand>(
      "gamma(0.5, 2), minstd_rand", std::gamma_distribution<double>(0.5, 2.0), gamma(0.5, 2));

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
  // Weights are the intervals' shares: each of these is drawn half the time.
  const double eb[] = {0.0, 1.0, 3.0}, ew[] = {1.0, 1.0};
  std::piecewise_constant_distribution<double> halves(eb, eb + 3, ew);
  CHECK(halves.densities() == (std::vector<double>{0.5, 0.25}));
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
