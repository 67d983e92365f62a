// Complex numbers: arithmetic and conversions of the three floating forms
// and of a non-floating element type, the functions at values whose results
// are known exactly or to a few ulps, the special values the C library's
// rules fix, and the mixed-type overloads.
#include <complex>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include "check.h"

namespace {

// The tolerance is absolute and applied to each part on its own, so 1e-5 suits the small results
// here even in float. A NaN in either part makes its comparison false, and an infinity minus
// itself is NaN, so infinite results are tested directly instead.
template <class T>
bool near(std::complex<T> z, T re, T im, T tol = T(1e-5)) {
  return std::abs(z.real() - re) <= tol && std::abs(z.imag() - im) <= tol;
}

// Conversions: widening implicit, narrowing explicit.
static_assert(std::is_convertible<std::complex<float>, std::complex<double>>::value, "");
static_assert(std::is_convertible<std::complex<double>, std::complex<long double>>::value, "");
// is_convertible sees only implicit conversions, while is_constructible also accepts explicit
// ones. The two lines together show that narrowing is possible but has to be written out.
static_assert(!std::is_convertible<std::complex<double>, std::complex<float>>::value, "");
static_assert(std::is_constructible<std::complex<float>, std::complex<long double>>::value, "");
static_assert(sizeof(std::complex<double>) == 2 * sizeof(double), "two values, no padding");
static_assert(sizeof(std::complex<long double>) == 2 * sizeof(long double), "");

constexpr std::complex<double> kC(1.5, -2.0);
static_assert(kC.real() == 1.5 && kC.imag() == -2.0 && std::real(kC) == 1.5 &&
                  std::imag(kC) == -2.0,
              "");
static_assert(kC == std::complex<double>(1.5, -2.0) && kC != 1.5, "");
static_assert(std::complex<float>(3.0f) == 3.0f, "");

// Runs once per floating type, with row naming the type in a failure. Sums and products of small
// integers are exact in each type and are compared with ==; rounded results go through near.
template <class T>
void arithmetic(const char* row) {
  typedef std::complex<T> C;
  C a(1, 2), b(3, -4);
  CHECK_AT(a + b == C(4, -2) && a - b == C(-2, 6) && a * b == C(11, 2), row);
  // Multiplying by the conjugate of b gives (1+2i)(3+4i) / 25 = (-5+10i) / 25. Neither 0.2 nor 0.4
  // is a finite binary fraction, so the comparison needs a tolerance.
  CHECK_AT(near(a / b, T(-0.2), T(0.4)), row);
  CHECK_AT(
      T(2) * a == C(2, 4) && a * T(2) == C(2, 4) && T(1) - a == C(0, -2) && a / T(2) == C(0.5, 1),
      row);
  CHECK_AT(near(T(1) / C(0, 1), T(0), T(-1)), row);
  CHECK_AT(-a == C(-1, -2) && +a == a && std::conj(a) == C(1, -2) && std::norm(b) == T(25), row);
  C c = a;
  // From (1, 2) the steps give (4, -2), then (3, -2) as a real operand touches the real part
  // alone, then (2, 3), since multiplying by i turns (x, y) into (-y, x).
  c += b;
  c -= T(1);
  c *= C(0, 1);
  CHECK_AT(c == C(2, 3), row);
  // Assigning a real number also clears the imaginary part, which held 3.
  c = T(7);
  CHECK_AT(c == C(7, 0), row);
  c.real(T(-1));
  c.imag(T(5));
  CHECK_AT(c.real() == T(-1) && c.imag() == T(5), row);
  c = std::complex<float>(2, 3);
  CHECK_AT(c == C(2, 3), row);

  CHECK_AT(std::abs(b) == T(5) && near(C(std::arg(C(0, 1))), T(1.5707963), T(0)), row);
  CHECK_AT(near(std::polar(T(2), T(0)), T(2), T(0)) &&
               near(std::polar(T(1), T(3.14159265358979)), T(-1), T(0)),
           row);
  CHECK_AT(near(std::exp(C(0, T(3.14159265358979))), T(-1), T(0)), row);
  CHECK_AT(near(std::log(C(-1, 0)), T(0), T(3.14159265)), row);
  CHECK_AT(near(std::log10(C(100, 0)), T(2), T(0)), row);
  // The root of 3+4i is 2+i, as (2+i) squared is 4-1+4i. For -4 the positive zero imaginary part
  // puts the root on the upper side.
  CHECK_AT(near(std::sqrt(C(-4, 0)), T(0), T(2)) && near(std::sqrt(C(3, 4)), T(2), T(1)), row);
  // The branch cut: the sign of a zero imaginary part picks the side.
  CHECK_AT(near(std::sqrt(C(-4, -T(0))), T(0), T(-2)), row);
  CHECK_AT(
      near(std::pow(C(0, 1), C(2, 0)), T(-1), T(0)) && near(std::pow(C(2, 0), T(3)), T(8), T(0)),
      row);
  CHECK_AT(near(std::pow(T(2), C(3, 0)), T(8), T(0)), row);
  CHECK_AT(near(std::sin(C(1, 1)), T(1.2984576), T(0.6349639)), row);
  CHECK_AT(near(std::cos(C(1, 1)), T(0.8337300), T(-0.9888977)), row);
  CHECK_AT(near(std::tan(C(1, 1)), T(0.2717526), T(1.0839234)), row);
  // The expected values can be checked against the circular ones: at 1+i, sinh, tanh, asinh and
  // atanh are sin, tan, asin and atan with the parts swapped, and cosh is the conjugate of cos.
  CHECK_AT(near(std::sinh(C(1, 1)), T(0.6349639), T(1.2984576)), row);
  CHECK_AT(near(std::cosh(C(1, 1)), T(0.8337300), T(0.9888977)), row);
  CHECK_AT(near(std::tanh(C(1, 1)), T(1.0839234), T(0.2717526)), row);
  CHECK_AT(near(std::asin(C(1, 1)), T(0.6662394), T(1.0612751)), row);
  CHECK_AT(near(std::acos(C(1, 1)), T(0.9045569), T(-1.0612751)), row);
  CHECK_AT(near(std::atan(C(1, 1)), T(1.0172220), T(0.4023595)), row);
  CHECK_AT(near(std::asinh(C(1, 1)), T(1.0612751), T(0.6662394)), row);
  CHECK_AT(near(std::acosh(C(1, 1)), T(1.0612751), T(0.9045569)), row);
  CHECK_AT(near(std::atanh(C(1, 1)), T(0.4023595), T(1.0172220)), row);

  // Infinities: a product or quotient with one stays infinite, and proj
  // maps every infinity to (inf, +-0).
  const T inf = std::numeric_limits<T>::infinity(), nan = std::numeric_limits<T>::quiet_NaN();
  // The textbook formula would give NaN in both parts, inf - nan and inf + nan. The check accepts
  // an infinity in either part and leaves the other open.
  const C p = C(inf, nan) * C(1, 1);
  CHECK_AT(std::isinf(p.real()) || std::isinf(p.imag()), row);
  CHECK_AT(std::isinf(std::abs(C(nan, inf))), row);
  // Since -0 == 0 holds, the sign of the zero, taken from the -inf, needs signbit.
  const C q = std::proj(C(nan, -inf));
  CHECK_AT(q.real() == inf && q.imag() == T(0) && std::signbit(q.imag()), row);
  CHECK_AT(std::proj(a) == a, row);
  const C r = C(1, 1) / C(0, 0);
  CHECK_AT(std::isinf(r.real()) || std::isinf(r.imag()), row);
}

// A non-floating element type takes the textbook formulas.
void integral_elements() {
  typedef std::complex<int> C;
  C a(1, 2), b(3, -4);
  CHECK(a * b == C(11, 2) && a + 1 == C(2, 2) && std::norm(b) == 25 && std::conj(a) == C(1, -2));
  // (10+5i)(1-2i) = 20-15i, and divided by the norm 5 that is exactly 4-3i, so integer division
  // drops nothing.
  CHECK(C(10, 5) / C(1, 2) == C(4, -3));
}

void mixed_types() {
  // Integers count as double; mixed element types compute in the widest.
  static_assert(
      std::is_same<decltype(std::pow(std::complex<float>(), 2.0)), std::complex<double>>::value,
      "");
  static_assert(
      std::is_same<decltype(std::pow(std::complex<float>(), 2)), std::complex<double>>::value, "");
  static_assert(
      std::is_same<decltype(std::pow(std::complex<float>(), 2.0f)), std::complex<float>>::value,
      "");
  static_assert(
      std::is_same<decltype(std::pow(std::complex<double>(), std::complex<long double>())),
                   std::complex<long double>>::value,
      "");
  static_assert(
      std::is_same<decltype(std::pow(2, std::complex<float>())), std::complex<double>>::value, "");
  static_assert(std::is_same<decltype(std::conj(1)), std::complex<double>>::value, "");
  static_assert(std::is_same<decltype(std::real(1.0f)), float>::value, "");
  static_assert(std::is_same<decltype(std::norm(3)), double>::value, "");
  CHECK(near(std::pow(std::complex<double>(0, 1), 2), -1.0, 0.0));
  CHECK(std::real(2) == 2.0 && std::imag(2.0L) == 0.0L && std::norm(3) == 9.0 &&
        std::conj(1.5) == 1.5);
  CHECK(std::arg(-1.0) > 3.14 && std::arg(2) == 0.0);
  CHECK(std::proj(2.0f) == std::complex<float>(2.0f));
  // A formula of exp(y * log(x)) would pass through the infinite log of zero; the result still has
  // to be plain 0.
  CHECK(std::pow(std::complex<double>(0, 0), std::complex<double>(2, 0)) == 0.0);

  // Mixed arguments give exactly the power of both cast to the one
  // complex type, for real bases and exponents of every kind too.
  typedef std::complex<float> F;
  typedef std::complex<double> D;
  typedef std::complex<long double> L;
  const F f(1.5f, 0.5f);
  // The comparisons use == with no tolerance, so an overload that took another route, such as
  // repeated multiplication for the exponent 3, could differ in the last bit and fail. The casts
  // to D and L change no value.
  const bool same[] = {
      std::pow(2, f) == std::pow(D(2), D(f)),
      std::pow(f, 3) == std::pow(D(f), D(3)),
      std::pow(2.5, f) == std::pow(D(2.5), D(f)),
      std::pow(f, 0.7) == std::pow(D(f), D(0.7)),
      std::pow(-2, f) == std::pow(D(-2), D(f)),
      std::pow(2.0L, f) == std::pow(L(2), L(f)),
      std::pow(f, 0.3L) == std::pow(L(f), L(0.3L)),
      std::pow(3u, L(0.5L, 1)) == std::pow(L(3), L(0.5L, 1)),
      std::pow(D(1.5, 0.5), F(0.5f, 0.25f)) == std::pow(D(1.5, 0.5), D(F(0.5f, 0.25f))),
      std::pow(F(0.5f, 0.25f), L(1.5L, 2)) == std::pow(L(F(0.5f, 0.25f)), L(1.5L, 2)),
  };
  // The index is the label: 4 stands for the entry with base -2.
  for (size_t i = 0; i < sizeof same / sizeof same[0]; ++i)
    CHECK_AT(same[i], std::to_string(i).c_str());
  // The value functions of a real number are those of the complex number
  // it makes, signed zeros included.
  CHECK(std::signbit(std::conj(1.5).imag()) && std::signbit(std::conj(2).imag()) &&
        std::signbit(std::conj(2.0f).imag()));
  // arg(-0.0) is pi rather than 0, so the sign of a zero real part has to survive the conversion.
  CHECK(std::conj(3) == std::conj(D(3)) && std::proj(-4) == std::proj(D(-4)) &&
        std::arg(-0.0) == std::arg(D(-0.0)) && std::norm(2.5f) == std::norm(F(2.5f)) &&
        std::imag(7) == 0.0);
}

// The imaginary suffixes need C++14, so an earlier mode has nothing to compare here.
void literals() {
#if __cplusplus >= 201402L
  using namespace std::literals;
  static_assert(std::is_same<decltype(2.0if), std::complex<float>>::value, "");
  static_assert(std::is_same<decltype(2i), std::complex<double>>::value, "");
  static_assert(std::is_same<decltype(2.5il), std::complex<long double>>::value, "");
  constexpr std::complex<double> z = 3i;
  static_assert(z.imag() == 3.0 && z.real() == 0.0, "");
  CHECK(1.0 + 2i == std::complex<double>(1, 2));
#else
  CHECK(true);
#endif
}

}  // namespace

int main() {
  arithmetic<float>("float");
  arithmetic<double>("double");
  arithmetic<long double>("long double");
  integral_elements();
  mixed_types();
  literals();
  return check::report();
}
