// The C headers under their .h names are the C++ ones: each declares in the
// global namespace what its <c...> form declares in std, with the overloads
// C++ adds, also when included inside extern "C" (as C-era code does);
// <complex.h> and <tgmath.h> are <complex> and <cmath>. dot_h_c.c includes
// the same headers as C and computes with C's complex and type-generic
// forms through them.
extern "C" {
#include <math.h>
#include <stdlib.h>
}
#include <complex.h>
#include <stddef.h>
#include <string.h>
#include <tgmath.h>
#include <wchar.h>

#include "check.h"

extern "C" double dot_h_c_side(void);

#if defined(isnan) || defined(signbit) || defined(fpclassify) || defined(isless)
#error <math.h> leaves a classification macro hiding the C++ function
#endif
#if defined(complex) || defined(I)
#error <complex.h> defines the C complex macros in C++
#endif

template <class A, class B>
constexpr bool same() {
  return __is_same(A, B);
}

// The overloads, in the global namespace.
static_assert(same<decltype(abs(-1L)), long>(), "");
static_assert(same<decltype(abs(-1LL)), long long>(), "");
static_assert(same<decltype(abs(-1.0)), double>(), "");
static_assert(same<decltype(abs(-1.0f)), float>(), "");
static_assert(same<decltype(abs(-1.0L)), long double>(), "");
static_assert(same<decltype(div(7L, 2L)), ldiv_t>(), "");
static_assert(same<decltype(div(7LL, 2LL)), lldiv_t>(), "");
static_assert(same<decltype(sqrt(2.0f)), float>(), "");
static_assert(same<decltype(sqrt(2)), double>(), "");
static_assert(same<decltype(pow(2.0f, 2)), double>(), "");
static_assert(same<decltype(pow(2.0f, 2.0L)), long double>(), "");
static_assert(same<decltype(fma(1.0f, 2.0f, 3.0f)), float>(), "");
static_assert(same<decltype(lround(2.5f)), long>(), "");
static_assert(same<decltype(isnan(1.0f)), bool>(), "");
static_assert(same<decltype(signbit(1)), bool>(), "");
static_assert(same<decltype(isless(1, 2.0f)), bool>(), "");
static_assert(same<nullptr_t, decltype(nullptr)>(), "");
static_assert(same<decltype(strchr(static_cast<const char*>("a"), 'a')), const char*>(), "");
static_assert(same<decltype(strchr(static_cast<char*>(nullptr), 'a')), char*>(), "");
static_assert(same<decltype(strstr(static_cast<const char*>("a"), "a")), const char*>(), "");
static_assert(same<decltype(memchr(static_cast<const void*>("a"), 'a', 1)), const void*>(), "");
static_assert(same<decltype(wcschr(static_cast<const wchar_t*>(L"a"), L'a')), const wchar_t*>(),
              "");
static_assert(same<decltype(wcschr(static_cast<wchar_t*>(nullptr), L'a')), wchar_t*>(), "");
static_assert(same<decltype(wcspbrk(static_cast<const wchar_t*>(L"a"), L"a")), const wchar_t*>(),
              "");
static_assert(same<decltype(wcsrchr(static_cast<wchar_t*>(nullptr), L'a')), wchar_t*>(), "");
static_assert(same<decltype(wcsstr(static_cast<const wchar_t*>(L"a"), L"a")), const wchar_t*>(),
              "");
static_assert(same<decltype(wmemchr(static_cast<const wchar_t*>(L"a"), L'a', 1)), const wchar_t*>(),
              "");
static_assert(
    same<decltype(std::wcschr(static_cast<const wchar_t*>(L"a"), L'a')), const wchar_t*>(), "");
// The C function itself stays reachable.
wchar_t* (*const c_wcschr)(const wchar_t*, wchar_t) = &wcschr;

template <class T>
T opaque(T v) {
  volatile T x = v;
  return x;
}

int main() {
  CHECK(abs(opaque(-5000000000L)) == 5000000000L);
  CHECK(abs(opaque(-5000000000LL)) == 5000000000LL);
  CHECK(abs(opaque(-2.5)) == 2.5 && abs(opaque(-2.5f)) == 2.5f && abs(opaque(-2.5L)) == 2.5L);
  CHECK(abs(opaque(-7)) == 7);
  ldiv_t q = div(opaque(-5000000001L), 2L);
  CHECK(q.quot == -2500000000L && q.rem == -1);
  // float arithmetic where the C header would compute in double.
  float third = opaque(1.0f) / 3;
  CHECK(sqrt(third) == sqrtf(third) && exp(third) == expf(third));
  CHECK(pow(2, 10) == 1024.0 && fabs(-opaque(0.5f)) == 0.5f);
  int e = 0;
  CHECK(frexp(8, &e) == 0.5 && e == 4);
  float ip = 0;
  CHECK(modf(opaque(2.25f), &ip) == 0.25f && ip == 2.0f);
  CHECK(isnan(nan("")) && !isnan(opaque(1)) && isinf(HUGE_VALF) && signbit(-opaque(0.0f)));
  CHECK(fpclassify(opaque(0.0L)) == FP_ZERO && isless(1, 2.5f));
  CHECK(hypot(3, 4) == 5.0);

  const char text[] = "hello";
  CHECK(strchr(text, 'l') == text + 2 && strrchr(text, 'l') == text + 3);
  wchar_t wide[] = L"hello";
  wchar_t* w = wcschr(wide, L'l');
  CHECK(w == wide + 2 && wcsrchr(wide, L'l') == wide + 3 && wcsstr(wide, L"lo") == wide + 3);
  CHECK(wcspbrk(wide, L"ol") == wide + 2 && wmemchr(wide, L'o', 5) == wide + 4);
  CHECK(c_wcschr(wide, L'e') == wide + 1);

  std::complex<double> z(3, 4);
  CHECK(abs(z) == 5.0 && std::sqrt(std::complex<double>(-4, 0)) == std::complex<double>(0, 2));
  CHECK(dot_h_c_side() == 5.0 + 2.0 + 1.5f + 3.0);
  return check::report();
}
