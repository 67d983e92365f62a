// The mathematical special functions of <cmath>. Each is computed in a
// working type wider than its result where that is cheap: float in double,
// double in the x87 extended format where long double is that format, long
// double in itself (so the long double forms follow the target's format).
// Software-emulated long double (binary128) is never used for the double
// forms.
//
// Errors follow math_errhandling: a NaN argument gives NaN silently; an
// argument outside a function's domain gives NaN with EDOM / FE_INVALID; a
// pole or an overflow gives an infinity with ERANGE (FE_DIVBYZERO for poles).
// The methods never report anything of their own: a NaN from the working
// code on non-NaN arguments is the domain error.
#include <errno.h>
#include <fenv.h>
#include <float.h>

#include <cmath>
#include <limits>

namespace {

template <class T>
struct work {
  typedef T type;
};
template <>
struct work<float> {
  typedef double type;
};
#if LDBL_MANT_DIG == 64
template <>
struct work<double> {
  typedef long double type;
};
#endif

template <class T>
using W = typename work<T>::type;

template <class R>
R eps() {
  return std::numeric_limits<R>::epsilon();
}
template <class R>
R nan() {
  return std::numeric_limits<R>::quiet_NaN();
}
template <class R>
R inf() {
  return std::numeric_limits<R>::infinity();
}

template <class R>
R pi() {
  return static_cast<R>(3.14159265358979323846264338327950288419716939937510582L);
}
template <class R>
R euler_gamma() {
  return static_cast<R>(0.577215664901532860606512090082402431042159335939923598L);
}

// A pole: the infinity with divide-by-zero raised (ERANGE follows from the
// infinite result).
template <class R>
R pole(R sign) {
  if (math_errhandling & MATH_ERREXCEPT) feraiseexcept(FE_DIVBYZERO);
  return std::copysign(inf<R>(), sign);
}

// Loops whose length grows with an argument stop here; beyond it the
// result is NaN (orders far past the standard's range).
const long max_steps = 10000000;

// The largest argument tgamma takes without overflow, for R.
template <class R>
R gamma_limit() {
  return std::numeric_limits<R>::max_exponent > 1024 ? R(1754) : R(170);
}

template <class R>
R lgamma_pos(R x) {
  int s;
  return lgamma_r(x, &s);
}
inline long double lgamma_pos(long double x) {
  int s;
  return lgammal_r(x, &s);
}

// sin(pi x) and cos(pi x), exact at the integers and half-integers.
template <class R>
R sin_pi(R x) {
  if (std::fabs(x) >= R(1) / eps<R>()) return R(0) * x;
  R r = std::fmod(x, R(2));  // exact
  if (r > R(1))
    r -= R(2);
  else if (r < R(-1))
    r += R(2);
  // r in [-1, 1]; fold into [-1/2, 1/2].
  if (r > R(0.5))
    r = R(1) - r;
  else if (r < R(-0.5))
    r = R(-1) - r;
  return std::sin(pi<R>() * r);
}
template <class R>
R cos_pi(R x) {
  R r = std::fmod(std::fabs(x), R(2));
  if (r > R(1)) r = R(2) - r;
  // r in [0, 1].
  if (r == R(0.5)) return R(0);
  if (r < R(0.25)) return std::cos(pi<R>() * r);
  if (r < R(0.5)) return std::sin(pi<R>() * (R(0.5) - r));
  if (r <= R(0.75)) return -std::sin(pi<R>() * (r - R(0.5)));
  return -std::cos(pi<R>() * (R(1) - r));
}

// exp(x) where exp(x) alone may overflow but exp(x) * f may not.
template <class R>
R exp_times(R x, R f) {
  if (x < R(std::numeric_limits<R>::max_exponent) * R(0.69)) return std::exp(x) * f;
  R h = std::exp(x / 2);
  return h * f * h;
}

// ---------------------------------------------------------------- polynomials

// The polynomials' arithmetic, for the floating types and (below) for
// double-double.
template <class R>
bool overflowed(R a) {
  return std::isinf(a);
}
template <class R>
bool is_zero(R a) {
  return a == R(0);
}
template <class R>
R sqrt_of(R a) {
  return std::sqrt(a);
}
template <class R>
R abs_of(R a) {
  return std::fabs(a);
}
template <class A>
void cos_sin(A t, A& c, A& s) {
  c = std::cos(t);
  s = std::sin(t);
}

// The type of the exact integer coefficients of R's recurrences.
template <class R>
struct scalar {
  typedef R type;
};

// The type the polynomials of T are computed in.
template <class T>
struct poly_work {
  typedef W<T> type;
};

#if LDBL_MANT_DIG != 64
// Double-double numbers for the three-term recurrences of the polynomials
// where double is computed in double: the recurrences cancel near the
// zeros, and some hundred ulps are lost in double alone.
struct dd {
  double hi, lo;
  dd(double x = 0) : hi(x), lo(0) {}
  dd(double h, double l) : hi(h), lo(l) {}
  explicit operator double() const { return hi + lo; }
};

inline dd two_sum(double a, double b) {
  double s = a + b, bb = s - a;
  return dd(s, (a - (s - bb)) + (b - bb));
}
inline dd norm(double h, double l) {
  double s = h + l;
  return dd(s, l - (s - h));
}
inline dd operator+(dd a, dd b) {
  dd s = two_sum(a.hi, b.hi);
  return norm(s.hi, s.lo + a.lo + b.lo);
}
inline dd operator-(dd a) { return dd(-a.hi, -a.lo); }
inline dd operator-(dd a, dd b) { return a + -b; }
inline dd operator*(dd a, dd b) {
  double p = a.hi * b.hi;
  double e = std::fma(a.hi, b.hi, -p);
  return norm(p, e + a.hi * b.lo + a.lo * b.hi);
}
inline dd operator/(dd a, dd b) {
  double q1 = a.hi / b.hi;
  dd r = a - b * dd(q1);
  double q2 = r.hi / b.hi;
  r = r - b * dd(q2);
  return norm(q1, q2) + dd(r.hi / b.hi);
}
inline dd& operator*=(dd& a, dd b) { return a = a * b; }
template <>
dd pi<dd>() {
  return dd(3.141592653589793116, 1.2246467991473532e-16);
}
inline bool overflowed(dd a) { return std::isinf(a.hi); }
inline bool is_zero(dd a) { return a.hi == 0; }
inline dd sqrt_of(dd a) {
  if (a.hi <= 0) return dd(std::sqrt(a.hi));
  double r = std::sqrt(a.hi);
  dd rr = dd(r) * dd(r);
  return norm(r, ((a - rr).hi) / (2 * r));
}

// cos and sin of a double in double-double: the argument reduced by pi/2
// in double-double, then the Taylor series in nested form. Beyond 2^20 the
// reduction loses the low half, so those get the double values.
inline void cos_sin(double t, dd& c, dd& s) {
  if (!(std::fabs(t) < 1048576.0)) {
    c = dd(std::cos(t));
    s = dd(std::sin(t));
    return;
  }
  const dd half_pi(1.5707963267948966192, 6.123233995736766036e-17);
  double k = std::nearbyint(t / half_pi.hi);
  dd r = dd(t) - dd(k) * half_pi;
  dd r2 = r * r, sn = 1, cs = 1;
  for (int n = 28; n >= 2; n -= 2) {
    sn = dd(1) - r2 * sn / dd(double(n) * (n + 1));
    cs = dd(1) - r2 * cs / dd(double(n) * (n - 1));
  }
  sn = r * sn;
  long q = long(std::fmod(k, 4.0));
  if (q < 0) q += 4;
  switch (q) {
    case 0:
      c = cs;
      s = sn;
      break;
    case 1:
      c = -sn;
      s = cs;
      break;
    case 2:
      c = -cs;
      s = -sn;
      break;
    default:
      c = sn;
      s = -cs;
      break;
  }
}
inline dd abs_of(dd a) { return a.hi < 0 ? -a : a; }
template <>
struct scalar<dd> {
  typedef double type;
};
template <>
struct poly_work<double> {
  typedef dd type;
};
#endif

template <class T>
using P = typename poly_work<T>::type;

template <class R>
R legendre_p(unsigned l, R x) {
  if (l == 0) return R(1);
  R p0 = 1, p1 = x;
  for (unsigned k = 1; k < l; ++k) {
    double kk = double(k);
    R p2 = (R(2 * kk + 1) * x * p1 - R(kk) * p0) / R(kk + 1);
    p0 = p1;
    p1 = p2;
  }
  return p1;
}

// P_l^m(x) without the Condon-Shortley phase.
template <class R>
R assoc_legendre_p(unsigned l, unsigned m, R x) {
  if (m > l) return R(0);
  R s = sqrt_of((R(1) - x) * (R(1) + x));
  R pmm = 1;
  for (unsigned i = 1; i <= m; ++i) {
    pmm *= R(2 * double(i) - 1) * s;
    if (is_zero(pmm)) return pmm;
  }
  if (l == m) return pmm;
  R pm1 = x * R(2 * double(m) + 1) * pmm;
  for (unsigned ll = m + 2; ll <= l && ll != 0; ++ll) {
    double L = double(ll);
    R p = (R(2 * L - 1) * x * pm1 - R(L + double(m) - 1) * pmm) / R(L - double(m));
    pmm = pm1;
    pm1 = p;
  }
  return pm1;
}

// Y_l^m(theta, 0), normalised on the way up so that neither the double
// factorials nor the factorial ratio overflow. The coefficients are exact
// in S (integers below 2^53) and divided in R.
template <class R>
R sph_legendre_y(unsigned l, unsigned m, typename scalar<R>::type theta) {
  typedef typename scalar<R>::type S;
  R x, s;
  cos_sin(theta, x, s);
  s = abs_of(s);
  S M = S(m);
  R y = sqrt_of(R(2 * M + 1) / (R(4) * pi<R>()));
  for (unsigned i = 1; i <= m; ++i) {
    S I = S(i);
    y *= -s * sqrt_of(R(2 * I - 1) / R(2 * I));
    if (is_zero(y)) return y;
  }
  if (l == m) return y;
  R y0 = y, y1 = x * sqrt_of(R(2 * M + 3)) * y;
  for (unsigned ll = m + 2; ll <= l && ll != 0; ++ll) {
    S L = S(ll), L1 = L - 1;
    R a = sqrt_of(R(4 * L * L - 1) / R((L - M) * (L + M)));
    R b = sqrt_of(R((L1 - M) * (L1 + M)) / R(4 * L1 * L1 - 1));
    R y2 = a * (x * y1 - b * y0);
    y0 = y1;
    y1 = y2;
  }
  return y1;
}

template <class R>
R hermite_h(unsigned n, R x) {
  if (n == 0) return R(1);
  R h0 = 1, h1 = R(2) * x;
  for (unsigned k = 1; k < n; ++k) {
    R h2 = R(2) * x * h1 - R(2 * double(k)) * h0;
    h0 = h1;
    h1 = h2;
    if (overflowed(h1)) break;  // further steps would give inf - inf
  }
  return h1;
}

// L_n^a(x), the generalised Laguerre polynomial (a = m for assoc_laguerre).
template <class R>
R laguerre_l(unsigned n, R a, R x) {
  if (n == 0) return R(1);
  R l0 = 1, l1 = R(1) + a - x;
  for (unsigned k = 1; k < n; ++k) {
    double K = double(k);
    R l2 = ((R(2 * K + 1) + a - x) * l1 - (R(K) + a) * l0) / R(K + 1);
    l0 = l1;
    l1 = l2;
    if (overflowed(l1)) break;
  }
  return l1;
}

// ---------------------------------------------------------------- beta

template <class R>
R beta_b(R x, R y) {
  if (std::isinf(x) || std::isinf(y)) return R(0);
  R a = std::fmax(x, y), b = std::fmin(x, y), s = a + b;
  // Gamma(a + b) moves by digamma(s) times the rounding error of s: some
  // hundred ulps at s ~ 100 unless corrected (digamma ~ log s - 1/2s).
  R err = (a - s) + b;
  R corr = s > R(2) ? err * (std::log(s) - 1 / (2 * s)) : R(0);
  if (s < gamma_limit<R>()) return std::tgamma(b) * (std::tgamma(a) / std::tgamma(s)) * (1 - corr);
  return std::exp(lgamma_pos(a) - lgamma_pos(s) + lgamma_pos(b) - corr);
}

// ---------------------------------------------------------------- elliptic

// Carlson's symmetric integrals by duplication, each ending in its
// fifth-order series; the stopping rule bounds the series' error by eps.
template <class R>
R carlson_rf(R x, R y, R z) {
  R a0 = (x + y + z) / 3;
  R q = std::pow(3 * eps<R>(), R(-1) / 6) *
        std::fmax(std::fabs(a0 - x), std::fmax(std::fabs(a0 - y), std::fabs(a0 - z)));
  R a = a0;
  for (int n = 0; n < 200 && q >= std::fabs(a); ++n) {
    R sx = std::sqrt(x), sy = std::sqrt(y), sz = std::sqrt(z);
    R lam = sx * sy + sx * sz + sy * sz;
    x = (x + lam) / 4;
    y = (y + lam) / 4;
    z = (z + lam) / 4;
    a = (a + lam) / 4;
    q /= 4;
  }
  R X = 1 - x / a, Y = 1 - y / a, Z = -(X + Y);
  R e2 = X * Y - Z * Z, e3 = X * Y * Z;
  return (1 - e2 / 10 + e3 / 14 + e2 * e2 / 24 - 3 * e2 * e3 / 44) / std::sqrt(a);
}

template <class R>
R carlson_rd(R x, R y, R z) {
  R a0 = (x + y + 3 * z) / 5;
  R q = std::pow(eps<R>() / 4, R(-1) / 6) *
        std::fmax(std::fabs(a0 - x), std::fmax(std::fabs(a0 - y), std::fabs(a0 - z)));
  R a = a0, sum = 0, f = 1;
  for (int n = 0; n < 200 && q >= std::fabs(a); ++n) {
    R sx = std::sqrt(x), sy = std::sqrt(y), sz = std::sqrt(z);
    R lam = sx * sy + sx * sz + sy * sz;
    sum += f / (sz * (z + lam));
    f /= 4;
    x = (x + lam) / 4;
    y = (y + lam) / 4;
    z = (z + lam) / 4;
    a = (a + lam) / 4;
    q /= 4;
  }
  R X = 1 - x / a, Y = 1 - y / a, Z = -(X + Y) / 3;
  R xy = X * Y, z2 = Z * Z;
  R e2 = xy - 6 * z2, e3 = (3 * xy - 8 * z2) * Z, e4 = 3 * (xy - z2) * z2, e5 = xy * z2 * Z;
  R s = 1 - 3 * e2 / 14 + e3 / 6 + 9 * e2 * e2 / 88 - 3 * e4 / 22 - 9 * e2 * e3 / 52 + 3 * e5 / 26;
  return f * s / (a * std::sqrt(a)) + 3 * sum;
}

// R_C(1, 1 + e).
template <class R>
R carlson_rc1(R e) {
  if (e == R(0)) return R(1);
  if (e > R(0)) {
    R s = std::sqrt(e);
    return std::atan(s) / s;
  }
  R s = std::sqrt(-e);
  return std::atanh(s) / s;
}

// R_J for p > 0.
template <class R>
R carlson_rj(R x, R y, R z, R p) {
  R a0 = (x + y + z + 2 * p) / 5;
  R delta = (p - x) * (p - y) * (p - z);
  R q = std::pow(eps<R>() / 4, R(-1) / 6) *
        std::fmax(std::fmax(std::fabs(a0 - x), std::fabs(a0 - y)),
                  std::fmax(std::fabs(a0 - z), std::fabs(a0 - p)));
  R a = a0, sum = 0, f = 1, f3 = 1;
  for (int n = 0; n < 200 && q >= std::fabs(a); ++n) {
    R sx = std::sqrt(x), sy = std::sqrt(y), sz = std::sqrt(z), sp = std::sqrt(p);
    R lam = sx * sy + sx * sz + sy * sz;
    R d = (sp + sx) * (sp + sy) * (sp + sz);
    R e = f3 * delta / (d * d);
    sum += f / d * carlson_rc1(e);
    f /= 4;
    f3 /= 64;
    x = (x + lam) / 4;
    y = (y + lam) / 4;
    z = (z + lam) / 4;
    p = (p + lam) / 4;
    a = (a + lam) / 4;
    q /= 4;
  }
  R X = 1 - x / a, Y = 1 - y / a, Z = 1 - z / a, P = -(X + Y + Z) / 2;
  R p2 = P * P;
  R e2 = X * Y + X * Z + Y * Z - 3 * p2;
  R e3 = X * Y * Z + 2 * e2 * P + 4 * P * p2;
  R e4 = (2 * X * Y * Z + e2 * P + 3 * P * p2) * P;
  R e5 = X * Y * Z * p2;
  R s = 1 - 3 * e2 / 14 + e3 / 6 + 9 * e2 * e2 / 88 - 3 * e4 / 22 - 9 * e2 * e3 / 52 + 3 * e5 / 26;
  return f * s / (a * std::sqrt(a)) + 6 * sum;
}

// 1 - k^2 without cancellation near |k| = 1.
template <class R>
R one_minus_sq(R k) {
  return (R(1) - k) * (R(1) + k);
}

template <class R>
R comp_k(R k) {
  R kc = one_minus_sq(k);
  if (kc == R(0)) return pole(R(1));
  return carlson_rf(R(0), kc, R(1));
}

template <class R>
R comp_e(R k) {
  R kc = one_minus_sq(k);
  if (kc == R(0)) return R(1);
  return carlson_rf(R(0), kc, R(1)) - k * k / 3 * carlson_rd(R(0), kc, R(1));
}

// Pi(nu, k, phi) = s R_F(c^2, d, 1) + (nu s^3 / 3) R_J(c^2, d, 1, 1 - nu s^2)
// with s = sin phi, c = cos phi, d = 1 - k^2 s^2. For nu < 0 the two terms
// cancel (to nothing as nu -> -inf), so R_J(x, y, z, p) is exchanged for
// R_J(x, y, z, q) with (p - x)(q - x) = (y - x)(z - x), by
// (p - x) R_J(p) + (q - x) R_J(q) = 3 R_F - 3 R_C(yz/x, pq/x), which
// leaves a sum of positive terms.
template <class R>
R third_kind(R nu, R k, R s, R c, R d) {
  R x = c * c, s2 = s * s, rf = carlson_rf(x, d, R(1));
  if (nu >= R(0)) return s * rf + nu * s * s2 / 3 * carlson_rj(x, d, R(1), R(1) - nu * s2);
  // (y - x)(z - x) / (p - x) = s^2 (1 - k^2) s^2 / (s^2 (1 - nu)).
  R q = x + s2 * one_minus_sq(k) / (1 - nu);
  R p = R(1) - nu * s2;
  // R_C(yz/x, pq/x) = sqrt(x / yz) R_C(1, pq/yz).
  R rc = x == R(0) ? R(0) : std::sqrt(x / d) * carlson_rc1(p * q / d - 1);
  R w = -nu / (1 - nu);
  return s * rf / (1 - nu) + s * w * (rc + (q - x) / 3 * carlson_rj(x, d, R(1), q));
}

template <class R>
R comp_pi(R k, R nu) {
  R kc = one_minus_sq(k);
  if (nu > R(1)) return nan<R>();
  if (kc == R(0) || nu == R(1)) return pole(R(1));
  return third_kind(nu, k, R(1), R(0), kc);
}

// The incomplete integrals: phi = n pi + r with |r| <= pi/2, the value
// 2n times the complete integral plus the integral up to r.
enum elliptic_kind { first, second, third };

template <class R>
R incomplete(elliptic_kind kind, R k, R nu, R phi) {
  if (std::isinf(phi)) return (kind == third && nu > R(1)) ? nan<R>() : phi;
  R n = std::nearbyint(phi / pi<R>());
  R r = n == R(0) ? phi : phi - n * pi<R>();
  R s = std::sin(r), c = std::cos(r);
  R s2 = s * s, ks = k * s;
  R d = (R(1) - ks) * (R(1) + ks);
  R part;
  switch (kind) {
    case first:
      // |k| = 1: F = asinh(tan r), finite up to r = pi/2 itself.
      if (std::fabs(k) == R(1))
        part = c == R(0) ? pole(s) : std::asinh(s / c);
      else
        part = s * carlson_rf(c * c, d, R(1));
      break;
    case second:
      part = s * carlson_rf(c * c, d, R(1)) - k * k * s * s2 / 3 * carlson_rd(c * c, d, R(1));
      if (d == R(0)) part = s;  // k = +-1 at r = +-pi/2: E reaches 1
      break;
    default: {
      R p = R(1) - nu * s2;
      if (p < R(0) || (n != R(0) && nu > R(1))) return nan<R>();
      if (p == R(0) || d == R(0)) return pole(s);
      part = third_kind(nu, k, s, c, d);
      break;
    }
  }
  if (n == R(0)) return part;
  R whole = kind == first ? comp_k(k) : kind == second ? comp_e(k) : comp_pi(k, nu);
  return 2 * n * whole + part;
}

// ---------------------------------------------------------------- expint

// E1(t) for t > 0.
template <class R>
R expint_e1(R t) {
  if (t <= R(1)) {
    R sum = 0, term = 1;
    for (int k = 1; k < 1000; ++k) {
      term *= -t / k;
      R d = term / k;
      sum += d;
      if (std::fabs(d) <= eps<R>() * std::fabs(sum)) break;
    }
    return -euler_gamma<R>() - std::log(t) - sum;
  }
  // The continued fraction 1/(t+1- 1/(t+3- 4/(t+5- ...))): Lentz's method
  // finds how many terms it needs, then they are summed from the tail,
  // which keeps the rounding to a few ulps.
  const R tiny = std::numeric_limits<R>::min() / eps<R>();
  R b = t + 1, c = 1 / tiny, d = 1 / b;
  int n = 1;
  for (; n < 100000; ++n) {
    R an = -R(n) * R(n);
    b += 2;
    d = 1 / (an * d + b);
    c = b + an / c;
    if (std::fabs(c * d - 1) <= eps<R>()) break;
  }
  R tail = 0;
  for (int i = n + 4; i >= 1; --i) tail = -R(i) * R(i) / (t + R(2 * i + 1) + tail);
  return std::exp(-t) / (t + 1 + tail);
}

template <class R>
R expint_ei(R x) {
  if (x == R(0)) return pole(R(-1));
  if (std::isinf(x)) return x > R(0) ? x : R(-0.0);
  if (x < R(0)) return -expint_e1(-x);
  R big = -std::log(eps<R>()) + 10;
  if (x < big) {
    R sum = 0, term = 1;
    for (int k = 1; k < 10000; ++k) {
      term *= x / k;
      R d = term / k;
      sum += d;
      if (d <= eps<R>() * sum) break;
    }
    return euler_gamma<R>() + std::log(x) + sum;
  }
  // The asymptotic series, to its smallest term.
  R sum = 1, term = 1;
  for (int k = 1; k < 10000; ++k) {
    R next = term * k / x;
    if (next >= term) break;
    term = next;
    sum += term;
    if (term <= eps<R>() * sum) break;
  }
  return exp_times(x, sum / x);
}

// ---------------------------------------------------------------- zeta

// The alternating series eta(s) for s >= 0, accelerated (Borwein).
template <class R>
R eta(R s) {
  const int n = int(-std::log(eps<R>()) / R(1.7627)) + 3;
  R d[64];
  R t = R(1) / n, acc = t;
  d[0] = n * acc;
  for (int i = 1; i <= n; ++i) {
    t *= R(n + i - 1) * R(n - i + 1) * 4 / (R(2 * i) * R(2 * i - 1));
    acc += t;
    d[i] = n * acc;
  }
  R sum = 0;
  for (int k = n - 1; k >= 0; --k) {
    R term = (d[k] - d[n]) * std::exp(-s * std::log(R(k + 1)));
    sum += (k & 1) ? -term : term;
  }
  return -sum / d[n];
}

// (2 pi)^y: the rounding of 2 pi, magnified by |y|, is taken back out where
// R is double (the low part of 2 pi is known to double's precision only).
template <class R>
R pow_two_pi(R y) {
  R hi = 2 * pi<R>(), p = std::pow(hi, y);
  if (std::numeric_limits<R>::digits == 53) p += p * y * R(2.4492935982947030e-16) / hi;
  return p;
}

template <class R>
R zeta(R s) {
  if (s == R(1)) return pole(R(1));
  if (std::isinf(s)) return s > R(0) ? R(1) : nan<R>();
  if (s == R(0)) return R(-0.5);
  if (s > R(0)) {
    if (s > R(std::numeric_limits<R>::digits + 1)) return R(1) + std::exp2(-s);
    // 1 - 2^(1-s) without cancellation near s = 1.
    return eta(s) / -std::expm1((R(1) - s) * std::log(R(2)));
  }
  // The reflection: zeta(s) = 2 (2 pi)^(s-1) sin(pi s / 2) Gamma(1 - s) zeta(1 - s).
  R sn = sin_pi(s / 2);
  if (sn == R(0)) return R(0);
  R z1 = zeta(R(1) - s);
  R g = R(1) - s;
  if (g < gamma_limit<R>()) return 2 * pow_two_pi(s - 1) * sn * std::tgamma(g) * z1;
  R l = std::log(R(2)) + (s - 1) * std::log(2 * pi<R>()) + lgamma_pos(g) + std::log(z1);
  return exp_times(l, sn);
}

// ---------------------------------------------------------------- Bessel

// 1/Gamma(1 + z) = sum c[k] z^k, for |z| <= 1/2.
const long double rgamma_taylor[] = {1.0L,
                                     5.77215664901532860606512090082402431e-1L,
                                     -6.55878071520253881077019515145390481e-1L,
                                     -4.20026350340952355290039348754298187e-2L,
                                     1.66538611382291489501700795102105236e-1L,
                                     -4.21977345555443367482083012891873913e-2L,
                                     -9.62197152787697356211492167234819898e-3L,
                                     7.21894324666309954239501034044657271e-3L,
                                     -1.16516759185906511211397108401838867e-3L,
                                     -2.15241674114950972815729963053647806e-4L,
                                     1.28050282388116186153198626328164323e-4L,
                                     -2.01348547807882386556893914210218184e-5L,
                                     -1.25049348214267065734535947383309224e-6L,
                                     1.13302723198169588237412962033074494e-6L,
                                     -2.05633841697760710345015413002057284e-7L,
                                     6.11609510448141581786249868285534287e-9L,
                                     5.0020076444692229300556650480599913e-9L,
                                     -1.18127457048702014458812656543650558e-9L,
                                     1.04342671169110051049154033231225019e-10L,
                                     7.78226343990507125404993731136077723e-12L,
                                     -3.69680561864220570818781587808576624e-12L,
                                     5.1003702874544759790154813228632318e-13L,
                                     -2.05832605356650678322242954485523742e-14L,
                                     -5.34812253942301798237001731872793995e-15L,
                                     1.22677862823826079015889384662242243e-15L,
                                     -1.18125930169745876951376458684229783e-16L,
                                     1.18669225475160033257977724292867407e-18L,
                                     1.41238065531803178155580394756670904e-18L,
                                     -2.29874568443537020659247858063369926e-19L,
                                     1.71440632192733743338396337026725707e-20L,
                                     1.33735173049369311486478139512226802e-22L,
                                     -2.0542335517666727893250253513557338e-22L,
                                     2.73603004860799984483150990433098201e-23L,
                                     -1.7323564459105166390574284515647798e-24L,
                                     -2.36061902449928728734345073542753101e-26L,
                                     1.8649829417172944307184131618786669e-26L,
                                     -2.21809562420719720439971691362686038e-27L,
                                     1.29778197494799366882441448633059417e-28L,
                                     1.18069747496652840622274541550997152e-30L,
                                     -1.12458434927708809029365467426143951e-30L,
                                     1.27708517514086620399020667775112465e-31L

};

template <class R>
R rgamma1(R z) {
  const int n = sizeof rgamma_taylor / sizeof rgamma_taylor[0];
  R s = 0;
  for (int k = n - 1; k >= 0; --k) s = s * z + R(rgamma_taylor[k]);
  return s;
}

// The pieces Temme's series for Y_mu and K_mu share, |mu| <= 1/2, x < 2:
// pi mu / sin(pi mu), sinh(mu d) / (mu d) with d = -log(x/2), 1/Gamma(1+mu)
// and 1/Gamma(1-mu), and gam1 = (1/Gamma(1-mu) - 1/Gamma(1+mu)) / (2 mu),
// gam2 = the mean of the two, from the odd and even halves of the series
// (no cancellation at mu = 0).
template <class R>
struct temme {
  R x2, pimu, fa, dd, ee, fa2, gampl, gammi, gam1, gam2;
  temme(R mu, R x) {
    const R e = eps<R>();
    x2 = x / 2;
    pimu = pi<R>() * mu;
    fa = std::fabs(pimu) < e ? R(1) : pimu / std::sin(pimu);
    dd = -std::log(x2);
    ee = mu * dd;
    fa2 = std::fabs(ee) < e ? R(1) : std::sinh(ee) / ee;
    gampl = rgamma1(mu);
    gammi = rgamma1(-mu);
    gam1 = gam2 = 0;
    const int n = sizeof rgamma_taylor / sizeof rgamma_taylor[0];
    for (int k = n - 1; k >= 0; --k) {
      if (k & 1)
        gam1 = gam1 * mu * mu - R(rgamma_taylor[k]);
      else
        gam2 = gam2 * mu * mu + R(rgamma_taylor[k]);
    }
  }
};

// (x/2)^nu / Gamma(nu + 1) times the series; sign -1 for J, +1 for I.
// Used where x^2/4 <= nu + 1, so that the terms only fall.
template <class R>
R bessel_series(R nu, R x, int sign) {
  R h = x / 2;
  R pre;
  // Gamma(nu + 1) as nu Gamma(nu): nu + 1 may round, and Gamma magnifies
  // that by digamma(nu + 1).
  if (nu + 1 < gamma_limit<R>())
    pre = std::pow(h, nu) / (nu >= R(1) ? nu * std::tgamma(nu) : std::tgamma(nu + 1));
  else
    pre = std::exp(nu * std::log(h) - lgamma_pos(nu) - std::log(nu));
  R q = h * h * sign, sum = 1, term = 1;
  for (int k = 1; k < 100000; ++k) {
    term *= q / (R(k) * (nu + k));
    sum += term;
    if (std::fabs(term) <= eps<R>() * std::fabs(sum) / 2) break;
  }
  return pre * sum;
}

// The large-argument expansions of J and Y, where x >= nu^2 / 2 so that the
// terms fall from the start; false if they do not reach eps.
template <class R>
bool bessel_hankel(R nu, R x, R& j, R& y) {
  R mu = 4 * nu * nu;
  R p = 1, q = 0, term = 1;
  bool ok = false;
  for (int k = 1; k < 1000; ++k) {
    R t = term * (mu - R(2 * k - 1) * R(2 * k - 1)) / (R(k) * 8 * x);
    if (std::fabs(t) > std::fabs(term) && k > 1) break;
    term = t;
    switch (k & 3) {
      case 1:
        q += term;
        break;
      case 2:
        p -= term;
        break;
      case 3:
        q -= term;
        break;
      default:
        p += term;
        break;
    }
    if (std::fabs(term) <= eps<R>() / 2 * (std::fabs(p) + std::fabs(q))) {
      ok = true;
      break;
    }
  }
  if (!ok) return false;
  R b = nu / 2 + R(0.25);
  R cb = cos_pi(b), sb = sin_pi(b);
  R cx = std::cos(x), sx = std::sin(x);
  R cchi = cx * cb + sx * sb, schi = sx * cb - cx * sb;
  R f = std::sqrt(2 / (pi<R>() * x));
  j = f * (p * cchi - q * schi);
  y = f * (p * schi + q * cchi);
  return true;
}

// J_nu(x) and Y_nu(x), nu >= 0, x > 0: a continued fraction for J'/J,
// recurrence down to |mu| <= 1/2 (x < 2) or mu near x, then Temme's series
// (x < 2) or Steed's complex continued fraction for Y_mu and the Wronskian,
// and recurrence of Y back up.
template <class R>
bool bessel_jy(R nu, R x, R& jv, R& yv) {
  const R e = eps<R>(), tiny = std::numeric_limits<R>::min() / e;
  const R big = std::sqrt(std::numeric_limits<R>::max()) * e;
  const R pi_ = pi<R>();
  R nlr = x < R(2) ? std::floor(nu + R(0.5)) : std::fmax(R(0), std::floor(nu - x + R(1.5)));
  if (nlr > R(max_steps)) return false;
  long nl = long(nlr);
  R mu = nu - R(nl), mu2 = mu * mu;
  R xi = 1 / x, xi2 = 2 * xi, w = xi2 / pi_;
  // CF1: h = J'_nu / J_nu.
  int isign = 1;
  R h = nu * xi;
  if (h < tiny) h = tiny;
  R b = xi2 * nu, d = 0, c = h;
  bool conv = false;
  for (long i = 1; i <= max_steps; ++i) {
    b = (nu + R(i)) * xi2;
    d = b - d;
    if (std::fabs(d) < tiny) d = tiny;
    c = b - 1 / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1 / d;
    R del = c * d;
    h *= del;
    if (d < R(0)) isign = -isign;
    if (std::fabs(del - 1) <= e) {
      conv = true;
      break;
    }
  }
  if (!conv) return false;
  // Downward recurrence from nu to mu, rescaled as it grows.
  // The factors (mu + l) / x are computed afresh: stepping them by 1/x
  // would pile up its rounding over the nl steps.
  R rjl = R(isign), rjpl = h * rjl, rjl1 = rjl, rjp1 = rjpl;
  for (long l = nl; l >= 1; --l) {
    R t = (mu + R(l)) * xi * rjl + rjpl;
    rjpl = (mu + R(l - 1)) * xi * t - rjl;
    rjl = t;
    if (std::fabs(rjl) > big) {
      rjl /= big;
      rjpl /= big;
      rjl1 /= big;
      rjp1 /= big;
    }
  }
  if (rjl == R(0)) rjl = e;
  R f = rjpl / rjl;
  R rjmu, rymu, rymup, ry1;
  if (x < R(2)) {
    temme<R> t(mu, x);
    R fa = t.fa, dd = t.dd, ee = t.ee, fa2 = t.fa2, x2 = t.x2, pimu = t.pimu;
    R gampl = t.gampl, gammi = t.gammi, gam1 = t.gam1, gam2 = t.gam2;
    R ff = 2 / pi_ * fa * (gam1 * std::cosh(ee) + gam2 * fa2 * dd);
    R ex = std::exp(ee);
    R p = ex / (gampl * pi_);
    R q = 1 / (ex * pi_ * gammi);
    R pimu2 = pimu / 2;
    R fa3 = std::fabs(pimu2) < e ? R(1) : std::sin(pimu2) / pimu2;
    R r = pi_ * pimu2 * fa3 * fa3;
    R cc = 1;
    dd = -x2 * x2;
    R sum = ff + r * q, sum1 = p;
    for (int i = 1; i < 10000; ++i) {
      R I = R(i);
      ff = (I * ff + p + q) / (I * I - mu2);
      cc *= dd / I;
      p /= I - mu;
      q /= I + mu;
      R del = cc * (ff + r * q);
      sum += del;
      R del1 = cc * p - I * del;
      sum1 += del1;
      if (std::fabs(del) < (1 + std::fabs(sum)) * e / 2) break;
    }
    rymu = -sum;
    ry1 = -sum1 * xi2;
    rymup = mu * xi * rymu - ry1;
    rjmu = w / (rymup - f * rymu);
  } else {
    R a = R(0.25) - mu2, p = -xi / 2, q = 1;
    R br = 2 * x, bi = 2;
    R fa = a * xi / (p * p + q * q);
    R cr = br + q * fa, ci = bi + p * fa;
    R den = br * br + bi * bi;
    R dr = br / den, di = -bi / den;
    R dlr = cr * dr - ci * di, dli = cr * di + ci * dr;
    R t = p * dlr - q * dli;
    q = p * dli + q * dlr;
    p = t;
    conv = false;
    for (long i = 2; i <= max_steps; ++i) {
      a += R(2 * (i - 1));
      bi += 2;
      dr = a * dr + br;
      di = a * di + bi;
      if (std::fabs(dr) + std::fabs(di) < tiny) dr = tiny;
      fa = a / (cr * cr + ci * ci);
      cr = br + cr * fa;
      ci = bi - ci * fa;
      if (std::fabs(cr) + std::fabs(ci) < tiny) cr = tiny;
      den = dr * dr + di * di;
      dr /= den;
      di /= -den;
      dlr = cr * dr - ci * di;
      dli = cr * di + ci * dr;
      t = p * dlr - q * dli;
      q = p * dli + q * dlr;
      p = t;
      if (std::fabs(dlr - 1) + std::fabs(dli) <= e) {
        conv = true;
        break;
      }
    }
    if (!conv) return false;
    R gam = (p - f) / q;
    rjmu = std::sqrt(w / ((p - f) * gam + q));
    rjmu = std::copysign(rjmu, rjl);
    rymu = rjmu * gam;
    rymup = rymu * (p + q / gam);
    ry1 = mu * xi * rymu - rymup;
  }
  jv = rjl1 * (rjmu / rjl);
  for (long i = 1; i <= nl; ++i) {
    R t = (mu + R(i)) * xi2 * ry1 - rymu;
    rymu = ry1;
    ry1 = t;
    if (std::isinf(ry1)) {
      rymu = ry1;  // overflowed: Y_nu is beyond range with the same sign
      break;
    }
  }
  yv = rymu;
  return true;
}

// I_nu(x) e^-x and K_nu(x) e^x, nu >= 0, x > 0 (Temme for x < 2, Steed's
// continued fraction beyond; I by the Wronskian when asked for).
template <class R>
bool bessel_ik_scaled(R nu, R x, R* iv, R& kv) {
  const R e = eps<R>(), tiny = std::numeric_limits<R>::min() / e;
  const R big = std::sqrt(std::numeric_limits<R>::max()) * e;
  const R pi_ = pi<R>();
  R nlr = std::floor(nu + R(0.5));
  if (nlr > R(max_steps)) return false;
  long nl = long(nlr);
  R mu = nu - R(nl), mu2 = mu * mu;
  R xi = 1 / x, xi2 = 2 * xi;
  R f = 0, ril = 1, ril1 = 1;
  if (iv) {
    // CF1: h = I'_nu / I_nu, then down to mu.
    R h = nu * xi;
    if (h < tiny) h = tiny;
    R b = xi2 * nu, d = 0, c = h;
    bool conv = false;
    for (long i = 1; i <= max_steps; ++i) {
      b = (nu + R(i)) * xi2;
      d = 1 / (b + d);
      c = b + 1 / c;
      R del = c * d;
      h *= del;
      if (std::fabs(del - 1) <= e) {
        conv = true;
        break;
      }
    }
    if (!conv) return false;
    R ripl = h * ril;
    for (long l = nl; l >= 1; --l) {
      R t = (mu + R(l)) * xi * ril + ripl;
      ripl = (mu + R(l - 1)) * xi * t + ril;
      ril = t;
      if (ril > big) {
        ril /= big;
        ripl /= big;
        ril1 /= big;
      }
    }
    f = ripl / ril;
  }
  R rkmu, rk1;
  if (x < R(2)) {
    temme<R> t(mu, x);
    R fa = t.fa, dd = t.dd, ee = t.ee, fa2 = t.fa2, x2 = t.x2;
    R gampl = t.gampl, gammi = t.gammi, gam1 = t.gam1, gam2 = t.gam2;
    R ff = fa * (gam1 * std::cosh(ee) + gam2 * fa2 * dd);
    R sum = ff;
    R ex = std::exp(ee);
    R p = ex / (2 * gampl), q = 1 / (2 * ex * gammi);
    R cc = 1;
    dd = x2 * x2;
    R sum1 = p;
    for (int i = 1; i < 10000; ++i) {
      R I = R(i);
      ff = (I * ff + p + q) / (I * I - mu2);
      cc *= dd / I;
      p /= I - mu;
      q /= I + mu;
      R del = cc * ff;
      sum += del;
      sum1 += cc * (p - I * ff);
      if (std::fabs(del) < std::fabs(sum) * e / 2) break;
    }
    R ex2 = std::exp(x);
    rkmu = sum * ex2;
    rk1 = sum1 * xi2 * ex2;
  } else {
    R b = 2 * (1 + x), d = 1 / b, h = d, delh = d;
    R q1 = 0, q2 = 1, a1 = R(0.25) - mu2;
    R q = a1, c = a1, a = -a1;
    R s = 1 + q * delh;
    bool conv = false;
    for (long i = 2; i <= max_steps; ++i) {
      a -= R(2 * (i - 1));
      c = -a * c / R(i);
      R qnew = (q1 - b * q2) / a;
      q1 = q2;
      q2 = qnew;
      q += c * qnew;
      b += 2;
      d = 1 / (b + a * d);
      delh = (b * d - 1) * delh;
      h += delh;
      R dels = q * delh;
      s += dels;
      if (std::fabs(dels / s) <= e / 2) {
        conv = true;
        break;
      }
    }
    if (!conv) return false;
    h = a1 * h;
    rkmu = std::sqrt(pi_ / (2 * x)) / s;
    rk1 = rkmu * (mu + x + R(0.5) - h) * xi;
  }
  R rkmup = mu * xi * rkmu - rk1;
  if (iv) {
    R rimu = xi / (f * rkmu - rkmup);
    *iv = rimu * ril1 / ril;
  }
  for (long i = 1; i <= nl; ++i) {
    R t = (mu + R(i)) * xi2 * rk1 + rkmu;
    rkmu = rk1;
    rk1 = t;
    if (std::isinf(rk1)) {
      rkmu = rk1;
      break;
    }
  }
  kv = rkmu;
  return true;
}

template <class R>
bool hankel_applies(R nu, R x) {
  return x >= R(0.6) * -std::log(eps<R>()) + 8 && x >= nu * nu / 2;
}

// J_nu and Y_nu for nu >= 0, x > 0.
template <class R>
bool bessel_jy_pos(R nu, R x, R* j, R* y) {
  if (j && !y && x * x / 4 <= nu + 1) {
    *j = bessel_series(nu, x, -1);
    return true;
  }
  R jj, yy;
  if (!(hankel_applies(nu, x) && bessel_hankel(nu, x, jj, yy)) && !bessel_jy(nu, x, jj, yy))
    return false;
  if (j) *j = x * x / 4 <= nu + 1 ? bessel_series(nu, x, -1) : jj;
  if (y) *y = yy;
  return true;
}

template <class R>
R cyl_j(R nu, R x) {
  if (x == R(0)) {
    if (nu == R(0)) return R(1);
    if (nu > R(0) || std::nearbyint(nu) == nu) return R(0);
    return pole(std::tgamma(nu + 1));
  }
  if (std::isinf(x)) return R(0);
  if (std::isinf(nu)) return nu > R(0) ? R(0) : nan<R>();
  R a = std::fabs(nu), j, y;
  if (nu >= R(0) || sin_pi(a) == R(0)) {
    if (!bessel_jy_pos(a, x, &j, static_cast<R*>(nullptr))) return nan<R>();
    return nu >= R(0) ? j : cos_pi(a) * j;
  }
  if (!bessel_jy_pos(a, x, &j, &y)) return nan<R>();
  return cos_pi(a) * j - sin_pi(a) * y;
}

template <class R>
R cyl_y(R nu, R x) {
  R a = std::fabs(nu);
  if (std::isinf(nu)) return nu > R(0) ? -inf<R>() : nan<R>();
  if (x == R(0)) {
    // Y_-a = sin(a pi) J_a + cos(a pi) Y_a, with J_a(0) = 0 for a > 0.
    R c = nu >= R(0) ? R(1) : cos_pi(a);
    if (c == R(0)) return R(0);
    return pole(-c);
  }
  if (std::isinf(x)) return R(0);
  R j, y;
  if (nu >= R(0) || sin_pi(a) == R(0)) {
    if (!bessel_jy_pos(a, x, static_cast<R*>(nullptr), &y)) return nan<R>();
    return nu >= R(0) ? y : cos_pi(a) * y;
  }
  if (!bessel_jy_pos(a, x, &j, &y)) return nan<R>();
  R c = cos_pi(a);
  return sin_pi(a) * j + (c == R(0) ? R(0) : c * y);
}

template <class R>
R cyl_i(R nu, R x) {
  if (x == R(0)) {
    if (nu == R(0)) return R(1);
    if (nu > R(0) || std::nearbyint(nu) == nu) return R(0);
    return pole(std::tgamma(nu + 1));
  }
  if (std::isinf(x)) return x;
  if (std::isinf(nu)) return nu > R(0) ? R(0) : nan<R>();
  R a = std::fabs(nu);
  bool reflect = nu < R(0) && sin_pi(a) != R(0);
  R iv;
  if (!reflect && x * x / 4 <= a + 1) {
    iv = bessel_series(a, x, 1);
  } else {
    // Past every format's range, as I_nu(x) >= I_x(x) ~ e^(0.53 x) for nu <= x.
    if (a <= x && x / 2 > R(std::numeric_limits<R>::max_exponent)) return inf<R>();
    R k;
    if (!bessel_ik_scaled(a, x, &iv, k)) return nan<R>();
    if (reflect) iv += 2 / pi<R>() * sin_pi(a) * k * std::exp(-2 * x);
    iv = exp_times(x, iv);
  }
  return iv;
}

template <class R>
R cyl_k(R nu, R x) {
  if (x == R(0)) return pole(R(1));
  if (std::isinf(x)) return R(0);
  if (std::isinf(nu)) return inf<R>();
  R k;
  if (!bessel_ik_scaled(std::fabs(nu), x, static_cast<R*>(nullptr), k)) return nan<R>();
  return k * std::exp(-x);
}

template <class R>
R sph_j(unsigned n, R x) {
  if (x == R(0)) return n == 0 ? R(1) : R(0);
  if (std::isinf(x)) return R(0);
  R j;
  if (!bessel_jy_pos(R(n) + R(0.5), x, &j, static_cast<R*>(nullptr))) return nan<R>();
  return std::sqrt(pi<R>() / (2 * x)) * j;
}

template <class R>
R sph_y(unsigned n, R x) {
  if (x == R(0)) return pole(R(-1));
  if (std::isinf(x)) return R(0);
  R y;
  if (!bessel_jy_pos(R(n) + R(0.5), x, static_cast<R*>(nullptr), &y)) return nan<R>();
  return std::sqrt(pi<R>() / (2 * x)) * y;
}

// ---------------------------------------------------------------- reporting

void domain_error() {
  if (math_errhandling & MATH_ERRNO) errno = EDOM;
  if (math_errhandling & MATH_ERREXCEPT) feraiseexcept(FE_INVALID);
}

// The working result as T, with the error the result shows: NaN from
// non-NaN arguments is a domain error, an infinity from finite ones a pole
// or an overflow. errno is the caller's until then: the working code's
// library calls may set it on the way.
template <class T, class F>
T finish(bool finite_args, F f) {
  int saved = errno;
  W<T> r = f();
  errno = saved;
  T t = static_cast<T>(r);
  if (std::isnan(t))
    domain_error();
  else if (std::isinf(t) && finite_args && (math_errhandling & MATH_ERRNO))
    errno = ERANGE;
  return t;
}

template <class T>
T domain() {
  domain_error();
  return nan<T>();
}

template <class T>
bool fin(T a) {
  return std::isfinite(a);
}

// ---------------------------------------------------------------- the forms

template <class T>
T assoc_laguerre_(unsigned n, unsigned m, T x) {
  if (std::isnan(x)) return x;
  if (x < T(0)) return domain<T>();
  // L_n^m(x) ~ (-x)^n / n!.
  if (std::isinf(x)) return n == 0 ? T(1) : (n & 1) ? -x : x;
  return finish<T>(true, [=] { return W<T>(T(laguerre_l<P<T>>(n, double(m), x))); });
}

template <class T>
T assoc_legendre_(unsigned l, unsigned m, T x) {
  if (std::isnan(x)) return x;
  if (std::fabs(x) > T(1)) return domain<T>();
  return finish<T>(true, [=] { return W<T>(T(assoc_legendre_p<P<T>>(l, m, x))); });
}

template <class T>
T beta_(T x, T y) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  if (!(x > T(0) && y > T(0))) return domain<T>();
  return finish<T>(fin(x) && fin(y), [=] { return beta_b<W<T>>(x, y); });
}

template <class T>
T comp_ellint_1_(T k) {
  if (std::isnan(k)) return k;
  if (std::fabs(k) > T(1)) return domain<T>();
  return finish<T>(true, [=] { return comp_k<W<T>>(k); });
}

template <class T>
T comp_ellint_2_(T k) {
  if (std::isnan(k)) return k;
  if (std::fabs(k) > T(1)) return domain<T>();
  return finish<T>(true, [=] { return comp_e<W<T>>(k); });
}

template <class T>
T comp_ellint_3_(T k, T nu) {
  if (std::isnan(k) || std::isnan(nu)) return k + nu;
  if (std::fabs(k) > T(1) || nu > T(1)) return domain<T>();
  if (std::isinf(nu)) return T(0);  // nu -> -inf: the integrand vanishes
  return finish<T>(true, [=] { return comp_pi<W<T>>(k, nu); });
}

template <class T>
T ellint_(elliptic_kind kind, T k, T nu, T phi) {
  if (std::isnan(k) || std::isnan(nu) || std::isnan(phi)) return k + nu + phi;
  if (std::fabs(k) > T(1)) return domain<T>();
  if (kind == third && std::isinf(nu)) return nu > T(0) ? domain<T>() : T(0) * phi;
  return finish<T>(fin(phi), [=] { return incomplete<W<T>>(kind, k, nu, phi); });
}

template <class T>
T cyl_(W<T> (*g)(W<T>, W<T>), T nu, T x) {
  if (std::isnan(nu) || std::isnan(x)) return nu + x;
  if (x < T(0)) return domain<T>();
  return finish<T>(fin(nu) && fin(x), [=] { return g(nu, x); });
}

template <class T>
T expint_(T x) {
  if (std::isnan(x)) return x;
  return finish<T>(fin(x), [=] { return expint_ei<W<T>>(x); });
}

template <class T>
T hermite_(unsigned n, T x) {
  if (std::isnan(x)) return x;
  // H_n(x) ~ (2x)^n.
  if (std::isinf(x)) return n == 0 ? T(1) : (n & 1) ? x : std::fabs(x);
  return finish<T>(true, [=] { return W<T>(T(hermite_h<P<T>>(n, x))); });
}

template <class T>
T laguerre_(unsigned n, T x) {
  if (std::isnan(x)) return x;
  if (x < T(0)) return domain<T>();
  if (std::isinf(x)) return n == 0 ? T(1) : (n & 1) ? -x : x;
  return finish<T>(true, [=] { return W<T>(T(laguerre_l<P<T>>(n, 0.0, x))); });
}

template <class T>
T legendre_(unsigned l, T x) {
  if (std::isnan(x)) return x;
  if (std::fabs(x) > T(1)) return domain<T>();
  return finish<T>(true, [=] { return W<T>(T(legendre_p<P<T>>(l, x))); });
}

template <class T>
T riemann_zeta_(T x) {
  if (std::isnan(x)) return x;
  return finish<T>(fin(x), [=] { return zeta<W<T>>(x); });
}

template <class T>
T sph_(W<T> (*g)(unsigned, W<T>), unsigned n, T x) {
  if (std::isnan(x)) return x;
  if (x < T(0)) return domain<T>();
  return finish<T>(fin(x), [=] { return g(n, x); });
}

template <class T>
T sph_legendre_(unsigned l, unsigned m, T theta) {
  if (std::isnan(theta)) return theta;
  if (m > l || std::isinf(theta)) return domain<T>();
  return finish<T>(true, [=] { return W<T>(T(sph_legendre_y<P<T>>(l, m, theta))); });
}

}  // namespace

namespace std {

#define TESSEL_SPECIAL_FORMS(T, S)                                                             \
  T assoc_laguerre##S(unsigned n, unsigned m, T x) { return assoc_laguerre_<T>(n, m, x); }     \
  T assoc_legendre##S(unsigned l, unsigned m, T x) { return assoc_legendre_<T>(l, m, x); }     \
  T beta##S(T x, T y) { return beta_<T>(x, y); }                                               \
  T comp_ellint_1##S(T k) { return comp_ellint_1_<T>(k); }                                     \
  T comp_ellint_2##S(T k) { return comp_ellint_2_<T>(k); }                                     \
  T comp_ellint_3##S(T k, T nu) { return comp_ellint_3_<T>(k, nu); }                           \
  T cyl_bessel_i##S(T nu, T x) { return cyl_<T>(cyl_i<W<T>>, nu, x); }                         \
  T cyl_bessel_j##S(T nu, T x) { return cyl_<T>(cyl_j<W<T>>, nu, x); }                         \
  T cyl_bessel_k##S(T nu, T x) { return cyl_<T>(cyl_k<W<T>>, nu, x); }                         \
  T cyl_neumann##S(T nu, T x) { return cyl_<T>(cyl_y<W<T>>, nu, x); }                          \
  T ellint_1##S(T k, T phi) { return ellint_<T>(first, k, static_cast<T>(0), phi); }           \
  T ellint_2##S(T k, T phi) { return ellint_<T>(second, k, static_cast<T>(0), phi); }          \
  T ellint_3##S(T k, T nu, T phi) { return ellint_<T>(third, k, nu, phi); }                    \
  T expint##S(T x) { return expint_<T>(x); }                                                   \
  T hermite##S(unsigned n, T x) { return hermite_<T>(n, x); }                                  \
  T laguerre##S(unsigned n, T x) { return laguerre_<T>(n, x); }                                \
  T legendre##S(unsigned l, T x) { return legendre_<T>(l, x); }                                \
  T riemann_zeta##S(T x) { return riemann_zeta_<T>(x); }                                       \
  T sph_bessel##S(unsigned n, T x) { return sph_<T>(sph_j<W<T>>, n, x); }                      \
  T sph_legendre##S(unsigned l, unsigned m, T theta) { return sph_legendre_<T>(l, m, theta); } \
  T sph_neumann##S(unsigned n, T x) { return sph_<T>(sph_y<W<T>>, n, x); }

TESSEL_SPECIAL_FORMS(double, )
TESSEL_SPECIAL_FORMS(float, f)
TESSEL_SPECIAL_FORMS(long double, l)

#undef TESSEL_SPECIAL_FORMS

}  // namespace std
