// The mathematical special functions of <cmath>: every function's three
// forms against a table of reference values (tools/gen_special_math_cases.py),
// each within its ulp bound; NaN arguments give NaN silently; arguments out
// of the domain give NaN with EDOM; poles give infinities with ERANGE; the
// overloads pick the promoted type.
#include <errno.h>
#include <float.h>
#include <stdio.h>
#include <stdlib.h>

#include <cmath>
#include <limits>
#include <type_traits>

#include "check.h"

namespace {

// The enumerators index names, bounds and the worst table, so a new function needs an entry at the
// same position in each, and a case in call. They share their names with the library functions,
// which is why calls in this code are written with std::.
enum fn {
  assoc_laguerre,
  assoc_legendre,
  beta,
  comp_ellint_1,
  comp_ellint_2,
  comp_ellint_3,
  cyl_bessel_i,
  cyl_bessel_j,
  cyl_bessel_k,
  cyl_neumann,
  ellint_1,
  ellint_2,
  ellint_3,
  expint,
  hermite,
  laguerre,
  legendre,
  riemann_zeta,
  sph_bessel,
  sph_legendre,
  sph_neumann,
  // Stays last, so that its value is the number of functions and can size the arrays.
  fn_count
};

// Indexed by fn. The array takes its size from the list, so the compiler does not notice a name
// that is left out or out of order.
const char* const names[] = {"assoc_laguerre", "assoc_legendre", "beta",         "comp_ellint_1",
                             "comp_ellint_2",  "comp_ellint_3",  "cyl_bessel_i", "cyl_bessel_j",
                             "cyl_bessel_k",   "cyl_neumann",    "ellint_1",     "ellint_2",
                             "ellint_3",       "expint",         "hermite",      "laguerre",
                             "legendre",       "riemann_zeta",   "sph_bessel",   "sph_legendre",
                             "sph_neumann"};

// One call and its expected result. n and m are the integer orders, a to c the floating arguments
// in the order the function takes them; call ignores the fields a function has no use for. The
// rows are initialised by position, so the order of the fields matters.
struct row {
  fn f;
  unsigned n, m;
  long double a, b, c, ref;
};

const row rows[] = {
#include "cases.inc"
};

// Through the overloads of T, which forward to the f and l forms.
template <class T>
T call(const row& r) {
  // The arguments are rounded to T before the call, while ref stays in long double for ulps to
  // compare against.
  T a = static_cast<T>(r.a), b = static_cast<T>(r.b), c = static_cast<T>(r.c);
  switch (r.f) {
    case assoc_laguerre:
      return std::assoc_laguerre(r.n, r.m, a);
    case assoc_legendre:
      return std::assoc_legendre(r.n, r.m, a);
    case beta:
      return std::beta(a, b);
    case comp_ellint_1:
      return std::comp_ellint_1(a);
    case comp_ellint_2:
      return std::comp_ellint_2(a);
    case comp_ellint_3:
      return std::comp_ellint_3(a, b);
    case cyl_bessel_i:
      return std::cyl_bessel_i(a, b);
    case cyl_bessel_j:
      return std::cyl_bessel_j(a, b);
    case cyl_bessel_k:
      return std::cyl_bessel_k(a, b);
    case cyl_neumann:
      return std::cyl_neumann(a, b);
    case ellint_1:
      return std::ellint_1(a, b);
    case ellint_2:
      return std::ellint_2(a, b);
    case ellint_3:
      return std::ellint_3(a, b, c);
    case expint:
      return std::expint(a);
    case hermite:
      return std::hermite(r.n, a);
    case laguerre:
      return std::laguerre(r.n, a);
    case legendre:
      return std::legendre(r.n, a);
    case riemann_zeta:
      return std::riemann_zeta(a);
    case sph_bessel:
      return std::sph_bessel(r.n, a);
    case sph_legendre:
      return std::sph_legendre(r.n, r.m, a);
    case sph_neumann:
      return std::sph_neumann(r.n, a);
    default:
      // No enumerator that names a function gets here; the return gives every path a value.
      return T(0);
  }
}

// |got - ref| in units of T's last place at ref.
template <class T>
long double ulps(T got, long double ref) {
  // Infinity fails every bound and is also recorded as the worst error. A NaN distance would
  // compare false in against_table and never show up in worst.
  if (std::isnan(got)) return std::numeric_limits<long double>::infinity();
  // Zero has no last place to measure in, so only an exact zero is accepted, of either sign.
  if (ref == 0) return got == 0 ? 0 : std::numeric_limits<long double>::infinity();
  // Beyond T's range the result is the infinity of ref's sign.
  if (std::fabs(ref) > std::numeric_limits<T>::max())
    return std::isinf(got) && std::signbit(got) == std::signbit(ref)
               ? 0
               : std::numeric_limits<long double>::infinity();
  // The exponent of one unit in the last place at ref. For float and ref = 6, ilogb is 2 and
  // digits is 24, so e = 2 - 23 = -21 and one ulp is 2^-21.
  int e = std::ilogb(ref) - (std::numeric_limits<T>::digits - 1);
  // Below the normal range the spacing of T stops shrinking, so e is held at the exponent of the
  // smallest subnormal: -125 - 24 = -149 for float, -1021 - 53 = -1074 for double. Without this a
  // tiny ref would be measured in steps that T cannot represent.
  e = e < std::numeric_limits<T>::min_exponent - std::numeric_limits<T>::digits
          ? std::numeric_limits<T>::min_exponent - std::numeric_limits<T>::digits
          : e;
  // The subtraction is done in long double, so for float and double it adds no rounding of T's
  // own. An infinite got with a ref inside T's range gives infinity and fails.
  return std::fabs(static_cast<long double>(got) - ref) / std::ldexp(1.0L, e);
}

// Bounds in ulps of float, double, long double: the worst of both targets
// with a margin. The wide ones are cancellation near zeros and for large
// arguments where double is computed in double (AArch64: Y_nu near its
// zeros, beta through the logarithms, ellint_3 for large negative nu) and
// in long double itself.
struct bound {
  // The allowed error for each type, picked by bound_of.
  long double f, d, l;
};
// Indexed by fn. A row left off the end would still compile and be filled with zeros, which allows
// no error at all for that function.
const bound bounds[fn_count] = {
    {1, 2, 3400},   // assoc_laguerre
    {1, 2, 48},     // assoc_legendre
    {1, 300, 4},    // beta
    {1, 4, 6},      // comp_ellint_1
    {1, 5, 8},      // comp_ellint_2
    {1, 5, 6},      // comp_ellint_3
    {1, 42, 40},    // cyl_bessel_i
    {1, 26, 52},    // cyl_bessel_j
    {1, 12, 26},    // cyl_bessel_k
    {1, 310, 600},  // cyl_neumann
    {1, 4, 4},      // ellint_1
    {1, 5, 22},     // ellint_2
    {1, 100, 100},  // ellint_3 (large negative nu: ~90 where double is computed in double)
    {1, 12, 60},    // expint
    {1, 1, 2},      // hermite
    {1, 1, 64},     // laguerre
    {1, 1, 20},     // legendre
    {1, 4, 56},     // riemann_zeta
    {1, 48, 140},   // sph_bessel
    {1, 1, 200},    // sph_legendre
    {1, 16, 16},    // sph_neumann
};

// Declared without a general definition: only the three types below have a bound, and using
// another one does not link.
template <class T>
long double bound_of(const bound& b);
template <>
long double bound_of<float>(const bound& b) {
  return b.f;
}
// The specialisations let against_table be written once and still read the column that belongs to
// T.
template <>
long double bound_of<double>(const bound& b) {
  return b.d;
}
template <>
long double bound_of<long double>(const bound& b) {
  return b.l;
}

template <class T>
void against_table(long double* worst) {
  // Each row is called in T, measured against ref, entered in worst and then checked, so worst
  // also covers rows that fail. worst must have fn_count elements and start at zero, since it is
  // only ever raised.
  for (const row& r : rows) {
    T got = call<T>(r);
    long double u = ulps(got, r.ref);
    if (u > worst[r.f]) worst[r.f] = u;
    char label[160];
    // The label is cut to the buffer if it is too long. got is cast because %Lg reads a long
    // double whatever T is.
    snprintf(label, sizeof label, "%s(%u, %u, %Lg, %Lg, %Lg) = %.21Lg, want %.21Lg (%Lg ulps)",
             names[r.f], r.n, r.m, r.a, r.b, r.c, static_cast<long double>(got), r.ref, u);
    CHECK_AT(u <= bound_of<T>(bounds[r.f]), label);
    // With this variable set, rows more than 4 ulps off are printed even when they pass. The
    // leading number is the count of mantissa bits, 24 for float and 53 for double, which tells
    // the types apart.
    if (getenv("SPECIAL_MATH_ROWS") && u > 4)
      printf("%d %s\n", std::numeric_limits<T>::digits, label);
  }
}

void table() {
  // Static storage starts at zero, which the running maximum in against_table relies on.
  static long double worst[3][fn_count];
  against_table<float>(worst[0]);
  against_table<double>(worst[1]);
  against_table<long double>(worst[2]);
  // Prints the largest error seen for each function in float, double and long double, the same
  // column order as bounds, so the two can be compared line by line.
  if (getenv("SPECIAL_MATH_WORST"))
    for (int f = 0; f < fn_count; ++f)
      printf("%-16s %8.1Lf %8.1Lf %8.1Lf\n", names[f], worst[0][f], worst[1][f], worst[2][f]);
}

// Every function with a NaN in each floating argument: NaN, errno kept.
template <class T>
void nan_arguments() {
  const T q = std::numeric_limits<T>::quiet_NaN();
  // Each call passes one NaN and keeps the other arguments inside the domain, so that the NaN
  // alone decides the result. Functions of several floating arguments appear once for each
  // position.
  const T v[] = {
      std::assoc_laguerre(1, 1, q), std::assoc_legendre(2, 1, q), std::beta(q, T(1)),
      std::beta(T(1), q),           std::comp_ellint_1(q),        std::comp_ellint_2(q),
      std::comp_ellint_3(q, T(0)),  std::comp_ellint_3(T(0), q),  std::cyl_bessel_i(q, T(1)),
      std::cyl_bessel_i(T(1), q),   std::cyl_bessel_j(q, T(1)),   std::cyl_bessel_j(T(1), q),
      std::cyl_bessel_k(q, T(1)),   std::cyl_bessel_k(T(1), q),   std::cyl_neumann(q, T(1)),
      std::cyl_neumann(T(1), q),    std::ellint_1(q, T(1)),       std::ellint_1(T(0), q),
      std::ellint_2(q, T(1)),       std::ellint_2(T(0), q),       std::ellint_3(q, T(0), T(1)),
      std::ellint_3(T(0), q, T(1)), std::ellint_3(T(0), T(0), q), std::expint(q),
      std::hermite(3, q),           std::laguerre(3, q),          std::legendre(3, q),
      std::riemann_zeta(q),         std::sph_bessel(1, q),        std::sph_legendre(2, 1, q),
      std::sph_neumann(1, q)};
  for (T x : v) CHECK(std::isnan(x));
}

void nan_arguments() {
  // Clearing errno once is enough for all three types: library functions do not reset it to zero,
  // so a value set by any call is still there at the end.
  errno = 0;
  nan_arguments<float>();
  nan_arguments<double>();
  nan_arguments<long double>();
  CHECK_EQ(errno, 0);
}

// Arguments outside each function's domain: NaN and EDOM, for each form.
template <class T>
void domain_errors() {
  // The calls are kept as functions so that each one runs inside the loop, right after errno is
  // cleared. Lambdas without captures convert to plain function pointers, and T is still known
  // inside them. In the ellint_3 case past the pole, 1 - nu * sin(phi)^2 with nu = 2 reaches zero
  // at phi = pi/4, about 0.785, and phi is 1.
  struct {
    const char* what;
    T (*f)();
  } const cases[] = {
      {"assoc_laguerre x < 0", [] { return std::assoc_laguerre(2, 1, T(-0.5)); }},
      {"assoc_legendre |x| > 1", [] { return std::assoc_legendre(2, 1, T(1.5)); }},
      {"beta x <= 0", [] { return std::beta(T(0), T(1)); }},
      {"beta y < 0", [] { return std::beta(T(1), T(-2.5)); }},
      {"comp_ellint_1 |k| > 1", [] { return std::comp_ellint_1(T(1.25)); }},
      {"comp_ellint_2 |k| > 1", [] { return std::comp_ellint_2(T(-1.25)); }},
      {"comp_ellint_3 |k| > 1", [] { return std::comp_ellint_3(T(2), T(0)); }},
      {"comp_ellint_3 nu > 1", [] { return std::comp_ellint_3(T(0.5), T(1.5)); }},
      {"cyl_bessel_i x < 0", [] { return std::cyl_bessel_i(T(1), T(-1)); }},
      {"cyl_bessel_j x < 0", [] { return std::cyl_bessel_j(T(0.5), T(-1)); }},
      {"cyl_bessel_j x < 0, integer nu", [] { return std::cyl_bessel_j(T(2), T(-1)); }},
      {"cyl_bessel_k x < 0", [] { return std::cyl_bessel_k(T(1), T(-1)); }},
      {"cyl_neumann x < 0", [] { return std::cyl_neumann(T(1), T(-1)); }},
      {"ellint_1 |k| > 1", [] { return std::ellint_1(T(1.5), T(0.5)); }},
      {"ellint_2 |k| > 1", [] { return std::ellint_2(T(-1.5), T(0.5)); }},
      {"ellint_3 |k| > 1", [] { return std::ellint_3(T(1.5), T(0), T(0.5)); }},
      {"ellint_3 past the pole", [] { return std::ellint_3(T(0.5), T(2), T(1)); }},
      {"laguerre x < 0", [] { return std::laguerre(3, T(-1)); }},
      {"legendre |x| > 1", [] { return std::legendre(3, T(-1.25)); }},
      {"riemann_zeta -inf", [] { return std::riemann_zeta(-std::numeric_limits<T>::infinity()); }},
      {"sph_bessel x < 0", [] { return std::sph_bessel(1, T(-1)); }},
      {"sph_legendre m > l", [] { return std::sph_legendre(2, 3, T(0.5)); }},
      {"sph_neumann x < 0", [] { return std::sph_neumann(1, T(-1)); }},
  };
  for (const auto& c : cases) {
    // Reset for each case, or the EDOM of an earlier one would satisfy the check for the next.
    errno = 0;
    T r = c.f();
    CHECK_AT(std::isnan(r), c.what);
    // Only an implementation that reports through errno is held to the error code; the NaN is
    // required everywhere.
    if (math_errhandling & MATH_ERRNO) CHECK_AT(errno == EDOM, c.what);
  }
}

void domain_errors() {
  domain_errors<float>();
  domain_errors<double>();
  domain_errors<long double>();
}

// Poles give the infinity of the limit with ERANGE; finite edges of the
// domains are values, not errors.
template <class T>
void poles_and_edges() {
  const T inf = std::numeric_limits<T>::infinity();
  // want carries the sign of the limit, and the == below tells inf from -inf, so a pole approached
  // from the wrong side fails.
  struct {
    const char* what;
    T (*f)();
    T want;
  } const poles[] = {
      {"K(1)", [] { return std::comp_ellint_1(T(1)); }, inf},
      {"Pi(k, 1)", [] { return std::comp_ellint_3(T(0.5), T(1)); }, inf},
      {"K_nu(0)", [] { return std::cyl_bessel_k(T(1), T(0)); }, inf},
      {"Y_nu(0)", [] { return std::cyl_neumann(T(0.5), T(0)); }, -inf},
      {"y_n(0)", [] { return std::sph_neumann(2, T(0)); }, -inf},
      {"Ei(0)", [] { return std::expint(T(0)); }, -inf},
      {"zeta(1)", [] { return std::riemann_zeta(T(1)); }, inf},
  };
  for (const auto& c : poles) {
    errno = 0;
    CHECK_AT(c.f() == c.want, c.what);
    // A pole is a range error, not a domain error, so EDOM would fail here.
    if (math_errhandling & MATH_ERRNO) CHECK_AT(errno == ERANGE, c.what);
  }
  // These are compared with == and no tolerance, though a zero of either sign matches. The signs
  // at infinity follow the leading term: H_5 is odd with a positive one, so it goes to -inf at
  // -inf, and L_3 begins with -x^3/6, so it goes to -inf at inf.
  struct {
    const char* what;
    T (*f)();
    T want;
  } const exact[] = {
      {"E(1)", [] { return std::comp_ellint_2(T(1)); }, T(1)},
      {"P_l(1)", [] { return std::legendre(40, T(1)); }, T(1)},
      {"P_l(-1)", [] { return std::legendre(41, T(-1)); }, T(-1)},
      {"P_l^m, m > l", [] { return std::assoc_legendre(3, 4, T(0.5)); }, T(0)},
      {"J_0(0)", [] { return std::cyl_bessel_j(T(0), T(0)); }, T(1)},
      {"J_nu(0)", [] { return std::cyl_bessel_j(T(2.5), T(0)); }, T(0)},
      {"I_0(0)", [] { return std::cyl_bessel_i(T(0), T(0)); }, T(1)},
      {"j_0(0)", [] { return std::sph_bessel(0, T(0)); }, T(1)},
      {"j_n(0)", [] { return std::sph_bessel(3, T(0)); }, T(0)},
      {"J_nu(inf)", [] { return std::cyl_bessel_j(T(1), std::numeric_limits<T>::infinity()); },
       T(0)},
      {"Ei(inf)", [] { return std::expint(std::numeric_limits<T>::infinity()); }, inf},
      {"Ei(-inf)", [] { return std::expint(-std::numeric_limits<T>::infinity()); }, T(0)},
      {"zeta(0)", [] { return std::riemann_zeta(T(0)); }, T(-0.5)},
      {"zeta(-4)", [] { return std::riemann_zeta(T(-4)); }, T(0)},
      {"zeta(inf)", [] { return std::riemann_zeta(std::numeric_limits<T>::infinity()); }, T(1)},
      {"H_5(-inf)", [] { return std::hermite(5, -std::numeric_limits<T>::infinity()); }, -inf},
      {"L_3(inf)", [] { return std::laguerre(3, std::numeric_limits<T>::infinity()); }, -inf},
      {"B(inf, 1)", [] { return std::beta(std::numeric_limits<T>::infinity(), T(1)); }, T(0)},
  };
  for (const auto& c : exact) {
    errno = 0;
    CHECK_AT(c.f() == c.want, c.what);
    // Checked whatever math_errhandling says: a call that succeeds has no reason to touch errno in
    // either mode.
    CHECK_AT(errno == 0, c.what);
  }
  // F(1, phi) = asinh(tan phi) stays finite up to the pole; E(1, phi) past
  // pi/2 is 2n + sin(phi - n pi).
  T f1 = std::ellint_1(T(1), T(1.5));
  // tan(1.5) is about 14.10, and its asinh is about 3.34. The argument lies just below the pole at
  // pi/2, about 1.571.
  CHECK(f1 > T(3.3) && f1 < T(3.4));
  // 4.5 is nearest to 1 * pi, so n is 1 and the value is 2 + sin(1.3584), about 2.9775. The
  // modulus enters squared, so -1 stands for 1. The tolerance leaves float about four units in the
  // last place.
  CHECK(std::fabs(std::ellint_2(T(-1), T(4.5)) - T(2 + std::sin(4.5L - 3.14159265358979323846L))) <
        T(1e-6));
}

void poles_and_edges() {
  poles_and_edges<float>();
  poles_and_edges<double>();
  poles_and_edges<long double>();
}

// Fails at compile time, not in the report. The calls inside decltype are never evaluated, so
// those lines test only which overload is chosen.
template <class A, class B>
void same() {
  static_assert(std::is_same<A, B>::value, "");
}

// The named forms and the overloads: float and long double arguments stay
// in their type, integers and mixtures promote as the rest of <cmath>.
void overloads() {
  // An integer argument counts as double, so a float next to an integer gives double, and the
  // widest type among the arguments wins.
  same<decltype(std::beta(1.f, 2.f)), float>();
  same<decltype(std::beta(1.f, 2.0)), double>();
  same<decltype(std::beta(1, 2)), double>();
  same<decltype(std::beta(1.f, 2.L)), long double>();
  same<decltype(std::ellint_3(1.f, 0.f, 1)), double>();
  same<decltype(std::ellint_3(0.5f, 0.f, 1.f)), float>();
  // The integer order takes no part in the promotion; only the type of x decides.
  same<decltype(std::legendre(2, 1)), double>();
  same<decltype(std::legendre(2u, 0.5f)), float>();
  same<decltype(std::sph_legendre(2, 1, 0.5L)), long double>();
  same<decltype(std::expint(2)), double>();
  // The suffixed forms have a fixed type, so the integer is converted to float instead of being
  // promoted to double.
  same<decltype(std::expintf(2)), float>();
  same<decltype(std::expintl(2)), long double>();
  // Exact equality is wanted, since both spellings should reach the same computation in the same
  // type.
  CHECK_EQ(std::betaf(1.5f, 2.5f), std::beta(1.5f, 2.5f));
  CHECK_EQ(std::betal(1.5L, 2.5L), std::beta(1.5L, 2.5L));
  CHECK_EQ(std::beta(3, 2), std::beta(3.0, 2.0));
  // 2.5 is exact in float, so after promotion both sides receive identical double arguments.
  CHECK_EQ(std::cyl_bessel_j(1, 2.5f), std::cyl_bessel_j(1.0, 2.5));
  CHECK_EQ(std::hermite(4, 2), std::hermite(4, 2.0));
  CHECK_EQ(std::assoc_laguerref(3, 1, 0.5f), std::assoc_laguerre(3, 1, 0.5f));
  CHECK_EQ(std::sph_neumannl(2, 3.5L), std::sph_neumann(2, 3.5L));
  CHECK_EQ(std::riemann_zeta(2), std::riemann_zeta(2.0));
}

}  // namespace

int main() {
  table();
  nan_arguments();
  domain_errors();
  poles_and_edges();
  overloads();
  return check::report();
}
