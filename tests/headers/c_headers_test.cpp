// The C compatibility headers in one language mode: each declares in std
// what the standard lists for it, <cmath> picks the overload the argument
// types call for, and the functions C++ adds compute the right values.
#include <cassert>
#include <cctype>
#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <cinttypes>
#include <ciso646>
#include <climits>
#include <clocale>
#include <cmath>
#include <csetjmp>
#include <csignal>
#include <cstdalign>
#include <cstdarg>
#include <cstdbool>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cuchar>
#include <cwchar>
#include <cwctype>
#include <limits>
#include <type_traits>

#include "check.h"

// Macros the headers must leave defined.
#if !defined(assert) || !defined(errno) || !defined(EDOM) || !defined(FE_ALL_EXCEPT) ||           \
    !defined(DBL_EPSILON) || !defined(PRId64) || !defined(INT_MAX) || !defined(LC_ALL) ||         \
    !defined(HUGE_VAL) || !defined(FP_NAN) || !defined(setjmp) || !defined(SIGINT) ||             \
    !defined(__alignas_is_defined) || !defined(va_start) || !defined(va_copy) ||                  \
    !defined(__bool_true_false_are_defined) || !defined(offsetof) || !defined(NULL) ||            \
    !defined(INT64_MAX) || !defined(EOF) || !defined(EXIT_FAILURE) || !defined(CLOCKS_PER_SEC) || \
    !defined(WEOF)
#error a C compatibility header lacks one of its macros
#endif
// ...and the ones that must be functions in C++.
#if defined(isnan) || defined(signbit) || defined(isless) || defined(fpclassify) || \
    defined(isdigit) || defined(iswalpha)
#error a C classification macro hides the C++ function
#endif

// Every name each header lists; a missing one fails to compile.
namespace names {
using std::isalnum;
using std::isalpha;
using std::isblank;
using std::iscntrl;
using std::isdigit;
using std::isgraph;
using std::islower;
using std::isprint;
using std::ispunct;
using std::isspace;
using std::isupper;
using std::isxdigit;
using std::tolower;
using std::toupper;

using std::feclearexcept;
using std::fegetenv;
using std::fegetexceptflag;
using std::fegetround;
using std::feholdexcept;
using std::fenv_t;
using std::feraiseexcept;
using std::fesetenv;
using std::fesetexceptflag;
using std::fesetround;
using std::fetestexcept;
using std::feupdateenv;
using std::fexcept_t;

using std::imaxabs;
using std::imaxdiv;
using std::imaxdiv_t;
using std::strtoimax;
using std::strtoumax;
using std::wcstoimax;
using std::wcstoumax;

using std::lconv;
using std::localeconv;
using std::setlocale;

using std::abs;
using std::acos;
using std::acosf;
using std::acosh;
using std::acoshf;
using std::acoshl;
using std::acosl;
using std::asin;
using std::asinf;
using std::asinh;
using std::asinhf;
using std::asinhl;
using std::asinl;
using std::atan;
using std::atan2;
using std::atan2f;
using std::atan2l;
using std::atanf;
using std::atanh;
using std::atanhf;
using std::atanhl;
using std::atanl;
using std::cbrt;
using std::cbrtf;
using std::cbrtl;
using std::ceil;
using std::ceilf;
using std::ceill;
using std::copysign;
using std::copysignf;
using std::copysignl;
using std::cos;
using std::cosf;
using std::cosh;
using std::coshf;
using std::coshl;
using std::cosl;
using std::double_t;
using std::erf;
using std::erfc;
using std::erfcf;
using std::erfcl;
using std::erff;
using std::erfl;
using std::exp;
using std::exp2;
using std::exp2f;
using std::exp2l;
using std::expf;
using std::expl;
using std::expm1;
using std::expm1f;
using std::expm1l;
using std::fabs;
using std::fabsf;
using std::fabsl;
using std::fdim;
using std::fdimf;
using std::fdiml;
using std::float_t;
using std::floor;
using std::floorf;
using std::floorl;
using std::fma;
using std::fmaf;
using std::fmal;
using std::fmax;
using std::fmaxf;
using std::fmaxl;
using std::fmin;
using std::fminf;
using std::fminl;
using std::fmod;
using std::fmodf;
using std::fmodl;
using std::fpclassify;
using std::frexp;
using std::frexpf;
using std::frexpl;
using std::hypot;
using std::hypotf;
using std::hypotl;
using std::ilogb;
using std::ilogbf;
using std::ilogbl;
using std::isfinite;
using std::isgreater;
using std::isgreaterequal;
using std::isinf;
using std::isless;
using std::islessequal;
using std::islessgreater;
using std::isnan;
using std::isnormal;
using std::isunordered;
using std::ldexp;
using std::ldexpf;
using std::ldexpl;
using std::lgamma;
using std::lgammaf;
using std::lgammal;
using std::llrint;
using std::llrintf;
using std::llrintl;
using std::llround;
using std::llroundf;
using std::llroundl;
using std::log;
using std::log10;
using std::log10f;
using std::log10l;
using std::log1p;
using std::log1pf;
using std::log1pl;
using std::log2;
using std::log2f;
using std::log2l;
using std::logb;
using std::logbf;
using std::logbl;
using std::logf;
using std::logl;
using std::lrint;
using std::lrintf;
using std::lrintl;
using std::lround;
using std::lroundf;
using std::lroundl;
using std::modf;
using std::modff;
using std::modfl;
using std::nan;
using std::nanf;
using std::nanl;
using std::nearbyint;
using std::nearbyintf;
using std::nearbyintl;
using std::nextafter;
using std::nextafterf;
using std::nextafterl;
using std::nexttoward;
using std::nexttowardf;
using std::nexttowardl;
using std::pow;
using std::powf;
using std::powl;
using std::remainder;
using std::remainderf;
using std::remainderl;
using std::remquo;
using std::remquof;
using std::remquol;
using std::rint;
using std::rintf;
using std::rintl;
using std::round;
using std::roundf;
using std::roundl;
using std::scalbln;
using std::scalblnf;
using std::scalblnl;
using std::scalbn;
using std::scalbnf;
using std::scalbnl;
using std::signbit;
using std::sin;
using std::sinf;
using std::sinh;
using std::sinhf;
using std::sinhl;
using std::sinl;
using std::sqrt;
using std::sqrtf;
using std::sqrtl;
using std::tan;
using std::tanf;
using std::tanh;
using std::tanhf;
using std::tanhl;
using std::tanl;
using std::tgamma;
using std::tgammaf;
using std::tgammal;
using std::trunc;
using std::truncf;
using std::truncl;

using std::jmp_buf;
using std::longjmp;
using std::max_align_t;
using std::nullptr_t;
using std::ptrdiff_t;
using std::raise;
using std::sig_atomic_t;
using std::signal;
using std::size_t;
using std::va_list;

using std::int16_t;
using std::int32_t;
using std::int64_t;
using std::int8_t;
using std::int_fast16_t;
using std::int_fast32_t;
using std::int_fast64_t;
using std::int_fast8_t;
using std::int_least16_t;
using std::int_least32_t;
using std::int_least64_t;
using std::int_least8_t;
using std::intmax_t;
using std::intptr_t;
using std::uint16_t;
using std::uint32_t;
using std::uint64_t;
using std::uint8_t;
using std::uint_fast16_t;
using std::uint_fast32_t;
using std::uint_fast64_t;
using std::uint_fast8_t;
using std::uint_least16_t;
using std::uint_least32_t;
using std::uint_least64_t;
using std::uint_least8_t;
using std::uintmax_t;
using std::uintptr_t;

using std::clearerr;
using std::fclose;
using std::feof;
using std::ferror;
using std::fflush;
using std::fgetc;
using std::fgetpos;
using std::fgets;
using std::FILE;
using std::fopen;
using std::fpos_t;
using std::fprintf;
using std::fputc;
using std::fputs;
using std::fread;
using std::freopen;
using std::fscanf;
using std::fseek;
using std::fsetpos;
using std::ftell;
using std::fwrite;
using std::getc;
using std::getchar;
using std::perror;
using std::printf;
using std::putc;
using std::putchar;
using std::puts;
using std::remove;
using std::rename;
using std::rewind;
using std::scanf;
using std::setbuf;
using std::setvbuf;
using std::snprintf;
using std::sprintf;
using std::sscanf;
using std::tmpfile;
using std::tmpnam;
using std::ungetc;
using std::vfprintf;
using std::vfscanf;
using std::vprintf;
using std::vscanf;
using std::vsnprintf;
using std::vsprintf;
using std::vsscanf;

using std::_Exit;
using std::abort;
using std::aligned_alloc;
using std::at_quick_exit;
using std::atexit;
using std::atof;
using std::atoi;
using std::atol;
using std::atoll;
using std::bsearch;
using std::calloc;
using std::div;
using std::div_t;
using std::exit;
using std::free;
using std::getenv;
using std::labs;
using std::ldiv;
using std::ldiv_t;
using std::llabs;
using std::lldiv;
using std::lldiv_t;
using std::malloc;
using std::mblen;
using std::mbstowcs;
using std::mbtowc;
using std::qsort;
using std::quick_exit;
using std::rand;
using std::realloc;
using std::srand;
using std::strtod;
using std::strtof;
using std::strtol;
using std::strtold;
using std::strtoll;
using std::strtoul;
using std::strtoull;
using std::system;
using std::wcstombs;
using std::wctomb;

using std::memchr;
using std::memcmp;
using std::memcpy;
using std::memmove;
using std::memset;
using std::strcat;
using std::strchr;
using std::strcmp;
using std::strcoll;
using std::strcpy;
using std::strcspn;
using std::strerror;
using std::strlen;
using std::strncat;
using std::strncmp;
using std::strncpy;
using std::strpbrk;
using std::strrchr;
using std::strspn;
using std::strstr;
using std::strtok;
using std::strxfrm;

using std::asctime;
using std::clock;
using std::clock_t;
using std::ctime;
using std::difftime;
using std::gmtime;
using std::localtime;
using std::mktime;
using std::strftime;
using std::time;
using std::time_t;
using std::tm;
#if __cplusplus >= 201703L
using std::timespec;
using std::timespec_get;
#endif

using std::c16rtomb;
using std::c32rtomb;
using std::mbrtoc16;
using std::mbrtoc32;
using std::mbstate_t;

using std::btowc;
using std::fgetwc;
using std::fgetws;
using std::fputwc;
using std::fputws;
using std::fwide;
using std::fwprintf;
using std::fwscanf;
using std::getwc;
using std::getwchar;
using std::mbrlen;
using std::mbrtowc;
using std::mbsinit;
using std::mbsrtowcs;
using std::putwc;
using std::putwchar;
using std::swprintf;
using std::swscanf;
using std::ungetwc;
using std::vfwprintf;
using std::vfwscanf;
using std::vswprintf;
using std::vswscanf;
using std::vwprintf;
using std::vwscanf;
using std::wcrtomb;
using std::wcscat;
using std::wcschr;
using std::wcscmp;
using std::wcscoll;
using std::wcscpy;
using std::wcscspn;
using std::wcsftime;
using std::wcslen;
using std::wcsncat;
using std::wcsncmp;
using std::wcsncpy;
using std::wcspbrk;
using std::wcsrchr;
using std::wcsrtombs;
using std::wcsspn;
using std::wcsstr;
using std::wcstod;
using std::wcstof;
using std::wcstok;
using std::wcstol;
using std::wcstold;
using std::wcstoll;
using std::wcstoul;
using std::wcstoull;
using std::wcsxfrm;
using std::wctob;
using std::wint_t;
using std::wmemchr;
using std::wmemcmp;
using std::wmemcpy;
using std::wmemmove;
using std::wmemset;
using std::wprintf;
using std::wscanf;

using std::iswalnum;
using std::iswalpha;
using std::iswblank;
using std::iswcntrl;
using std::iswctype;
using std::iswdigit;
using std::iswgraph;
using std::iswlower;
using std::iswprint;
using std::iswpunct;
using std::iswspace;
using std::iswupper;
using std::iswxdigit;
using std::towctrans;
using std::towlower;
using std::towupper;
using std::wctrans;
using std::wctrans_t;
using std::wctype;
using std::wctype_t;
}  // namespace names

namespace {

// Exact type identity with no conversions allowed, so a double result where float is expected
// fails. Its callers pass decltype of a call, which is never evaluated: only overload resolution
// and the return type are tested there.
template <class A, class B>
constexpr bool same() {
  return std::is_same<A, B>::value;
}

// The overload each argument list selects, by its result type: float and
// long double keep their type, integers compute as double, and mixed
// arguments take the widest floating type among them.
static_assert(same<decltype(std::sqrt(1.0f)), float>(), "");
static_assert(same<decltype(std::sqrt(1.0L)), long double>(), "");
static_assert(same<decltype(std::sqrt(1)), double>(), "");
// An unsigned 64-bit argument also goes to double, even though double cannot hold every such value
// exactly. Without an integer overload the call would be ambiguous between the three floating
// types.
static_assert(same<decltype(std::sqrt(1ull)), double>(), "");
static_assert(same<decltype(std::pow(2.0f, 2.0f)), float>(), "");
// An integer argument counts as double when types are mixed, so float with int gives double and
// not float.
static_assert(same<decltype(std::pow(2.0f, 2)), double>(), "");
static_assert(same<decltype(std::pow(2.0f, 2.0)), double>(), "");
static_assert(same<decltype(std::pow(2, 2.0L)), long double>(), "");
// One integer among three arguments is enough to move the whole call from float to double; the
// next line is the same call with no integer in it.
static_assert(same<decltype(std::fma(1.0f, 2.0f, 3)), double>(), "");
static_assert(same<decltype(std::fma(1.0f, 2.0f, 3.0f)), float>(), "");
// The null pointer is harmless here because the operand of decltype is not evaluated. The int*
// parameter takes no part in choosing the floating type.
static_assert(same<decltype(std::frexp(1, static_cast<int*>(nullptr))), double>(), "");
static_assert(same<decltype(std::ldexp(1.0f, 3)), float>(), "");
// The result type follows the first argument alone; the second is long double in each form of
// nexttoward and does not widen the result.
static_assert(same<decltype(std::nexttoward(1.0f, 2.0L)), float>(), "");
// From here the return type is fixed by the function and not by its argument: int for ilogb, long
// for lround, long long for llrint.
static_assert(same<decltype(std::ilogb(8)), int>(), "");
static_assert(same<decltype(std::lround(2.5f)), long>(), "");
static_assert(same<decltype(std::llrint(2)), long long>(), "");
// The C++ classification functions return bool, where the C macros give an int. fpclassify still
// returns int, since its result is one of the FP_ constants.
static_assert(same<decltype(std::isnan(1)), bool>(), "");
static_assert(same<decltype(std::fpclassify(1.0L)), int>(), "");
static_assert(same<decltype(std::isless(1, 2.0f)), bool>(), "");
static_assert(same<decltype(std::abs(-1.0f)), float>(), "");
// The integer overloads of abs must keep their width; falling back to the int form would truncate
// large values, and falling back to double would lose low digits.
static_assert(same<decltype(std::abs(-1L)), long>(), "");
static_assert(same<decltype(std::abs(-1LL)), long long>(), "");
static_assert(same<decltype(std::abs(-1.0L)), long double>(), "");
// An int with a float computes as double, just as for pow; the quotient pointer is not counted.
static_assert(same<decltype(std::remquo(1, 2.0f, static_cast<int*>(nullptr))), double>(), "");
#if __cplusplus >= 201703L
// The three-argument form exists only since C++17. It follows the same promotion rules, applied
// across all three arguments.
static_assert(same<decltype(std::hypot(1.0f, 2.0f, 3.0f)), float>(), "");
static_assert(same<decltype(std::hypot(1, 2, 3)), double>(), "");
static_assert(same<decltype(std::hypot(1.0f, 2, 3.0L)), long double>(), "");
#endif
// The const-correct search functions.
static_assert(same<decltype(std::strchr(static_cast<const char*>(""), 'a')), const char*>(), "");
// A pointer to mutable characters gives a mutable result, while the const overload above returns a
// const pointer, so a search cannot silently strip const.
static_assert(same<decltype(std::strchr(static_cast<char*>(nullptr), 'a')), char*>(), "");
static_assert(same<decltype(std::wcsstr(static_cast<const wchar_t*>(L""), L"")), const wchar_t*>(),
              "");
static_assert(same<decltype(std::memchr(static_cast<const void*>(""), 0, 1)), const void*>(), "");

// Passes a value through a volatile object, so the compiler cannot treat the result as a known
// constant and fold the calls that use it. The checks then exercise the functions at run time.
template <class T>
T opaque(T v) {
  volatile T x = v;
  return x;
}

// The float and long double forms compute in their own type, not through
// double.
void floating_forms() {
  const float f = opaque(2.0f);
  // The square root of 2 and e squared have no exact float form, so a result left in double would
  // compare unequal to the float function's result.
  CHECK(std::sqrt(f) == sqrtf(f) && std::exp(f) == expf(f));
  const long double ld = opaque(1.0L);
  CHECK(std::exp(ld) == expl(ld));
  // Where long double has the same format as double, the two computations may agree exactly, so
  // the inequalities below mean something only when long double is larger.
  if (sizeof(long double) > sizeof(double)) {
    // ld is 1, so both sides approximate e. Widening the double result adds no correct digits, so
    // it differs from a value computed in long double throughout.
    CHECK(std::exp(ld) != static_cast<long double>(exp(1.0)));
    // The division must also happen in long double: ld / 3 carries more digits of one third than
    // 1.0 / 3 does.
    CHECK(std::pow(ld / 3, 2) != static_cast<long double>(pow(1.0 / 3, 2)));
  }
  CHECK(std::pow(2, 10) == 1024.0 && std::atan2(1, 1) == atan2(1.0, 1.0));
  CHECK(std::sqrt(opaque(2)) == sqrt(2.0) && std::cbrt(27u) == cbrt(27.0));
  // Mixed arguments are converted before comparing: 3 against 2.5 gives 3.0, and the long 2
  // against 2.5 gives 2.0.
  CHECK(std::fmax(3, 2.5f) == 3.0 && std::fmin(opaque(2L), 2.5) == 2.0);
  int e = 0;
  // frexp scales the fraction into [0.5, 1), so 8 is 0.5 times 2 to the 4th. ilogb on the next
  // line counts from a significand in [1, 2) and so gives 3 for the same number.
  CHECK(std::frexp(8, &e) == 0.5 && e == 4);
  // 3 times 2 squared is 12. lround takes halfway cases away from zero whatever the rounding mode,
  // so 2.5 becomes 3, where rounding to even would give 2.
  CHECK(std::ldexp(3, 2) == 12.0 && std::ilogb(8) == 3 && std::lround(opaque(2.5f)) == 3);
  int q = 0;
  // 7 / 2 is 3.5, and the tie goes to the even quotient 4, leaving 7 - 8 = -1. Only the low bits
  // of the quotient are guaranteed, at least three of them, hence the mask with 7.
  CHECK(std::remquo(7, 2.0f, &q) == -1.0 && (q & 7) == 4);
  float ip = 0;
  // ip is a float, so this compiles only if the overload taking float* is there. 2.25 splits
  // exactly in binary, which allows comparing with ==.
  CHECK(std::modf(opaque(2.25f), &ip) == 0.25f && ip == 2.0f);
  // LLONG_MIN itself has no positive counterpart and negating it overflows, so the test starts one
  // above it. The abs of -0.0 must clear the sign bit, which an implementation that only negates
  // values below zero would miss.
  CHECK(std::abs(opaque(-2.5f)) == 2.5f && std::abs(opaque(-3L)) == 3L &&
        std::abs(opaque(LLONG_MIN + 1)) == LLONG_MAX && !std::signbit(std::abs(-0.0)));
  // The step from 1.0f has to be one float step; a step of double size would vanish when rounded
  // back to float.
  CHECK(std::fabs(-4) == 4.0 && std::nexttoward(opaque(1.0f), 2.0L) > 1.0f);
}

// Runs the same table for each floating type, so that each overload of the classification
// functions is reached. The type string goes along with every check to tell the instantiations
// apart.
template <class T>
void classify(const char* type) {
  // One value with the answer expected from each classification function. The sign is held
  // separately because zeros and infinities carry one too.
  struct Row {
    T value;
    int kind;
    bool finite, inf, nan, normal, sign;
  };
  const T inf = opaque(T(HUGE_VALL));
  const T nan = opaque(T(NAN));
  // min() is the smallest positive normal value and not the most negative one, so halving it below
  // gives a subnormal number.
  const T tiny = opaque(std::numeric_limits<T>::min());
  // One row for each FP_ class. Negative zero has its sign bit set though it is not less than
  // zero, and infinity, NaN, zero and subnormals all count as not normal.
  const Row rows[] = {
      {T(1.5), FP_NORMAL, true, false, false, true, false},
      {T(-0.0), FP_ZERO, true, false, false, false, true},
      {-inf, FP_INFINITE, false, true, false, false, true},
      {nan, FP_NAN, false, false, true, false, false},
      {tiny / 2, FP_SUBNORMAL, true, false, false, false, false},
  };
  for (const Row& r : rows) {
    CHECK_AT(std::fpclassify(r.value) == r.kind, type);
    CHECK_AT(std::isfinite(r.value) == r.finite && std::isinf(r.value) == r.inf, type);
    CHECK_AT(std::isnan(r.value) == r.nan && std::isnormal(r.value) == r.normal, type);
    CHECK_AT(std::signbit(r.value) == r.sign, type);
  }
  // A NaN is unordered against everything, so isless is false for it, while an ordinary number
  // still compares below infinity.
  CHECK_AT(std::isunordered(nan, T(1)) && !std::isless(nan, T(1)) && std::isless(T(1), inf), type);
  // For two NaNs islessgreater is false although nan != nan is true; this is where the function
  // differs from the operator.
  CHECK_AT(std::islessgreater(T(1), T(2)) && !std::islessgreater(nan, nan), type);
}

// Integer arguments are classified as if converted to double, so none can be infinite, NaN or
// subnormal.
void integer_classes() {
  CHECK(std::fpclassify(0) == FP_ZERO && std::fpclassify(7u) == FP_NORMAL);
  // A character is an integer type here as well: 'a' has a nonzero value and therefore counts as
  // normal.
  CHECK(std::isfinite(3) && !std::isinf(3L) && !std::isnan(3LL) && std::isnormal('a'));
  // The two-argument comparisons also accept mixed types: int with double, and int with long.
  CHECK(std::signbit(-1) && !std::signbit(0) && std::isgreater(3, 2.5) && std::islessequal(2, 2L) &&
        !std::isunordered(1, 2));
}

#if __cplusplus >= 201703L
// Three-argument hypot: exact on easy values, no overflow or underflow in
// the intermediate squares, an infinity winning over a NaN.
void hypot3() {
  const double inf = HUGE_VAL, nan = NAN;
  struct Row {
    const char* label;
    double x, y, z, want;
  };
  // 9 + 16 + 144 = 169 gives 13 whatever the signs. Squaring 1e300 would overflow double, and the
  // answer is that value times the square root of 3. Squaring 3e-320 would underflow to 0; the
  // inputs there are subnormal, and the relative tolerance itself rounds to 0, so that row asks
  // for an exact match.
  const Row rows[] = {
      {"3-4-12", 3, 4, 12, 13},
      {"signs", -3, 4, -12, 13},
      {"zeros", 0, -0.0, 0, 0},
      {"one axis", 0, 0, -5, 5},
      {"huge", 1e300, 1e300, 1e300, 1.7320508075688772e300},
      {"tiny", 3e-320, 4e-320, 0, 5e-320},
      {"inf over nan", nan, -inf, 1, inf},
  };
  for (const Row& r : rows) {
    const double got = std::hypot(opaque(r.x), r.y, r.z);
    CHECK_AT(std::fabs(got - r.want) <= 1e-15 * r.want || got == r.want, r.label);
  }
  // With no infinity among the arguments, a NaN carries through to the result.
  CHECK(std::isnan(std::hypot(nan, 1.0, 2.0)));
  // The float form gives the root of 169, and integers compute as double: 4 + 9 + 36 = 49, whose
  // root is 7.
  CHECK(std::hypot(3.0f, 4.0f, 12.0f) == 13.0f && std::hypot(2, 3, 6) == 7.0);
#if LDBL_MAX_10_EXP > 4000
  // These literals exist only where long double has the wide exponent range tested above. Their
  // squares, near 1e8002, would still overflow it, so the function has to scale. The powers of ten
  // are not exact in binary, hence the comparison by ratio.
  const long double big = std::hypot(opaque(3e4000L), 4e4000L, 12e4000L);
  CHECK(std::isfinite(big) && std::fabs(big / 13e4000L - 1) < 1e-15L);
#endif
}

// The shift operators of std::byte are templates over the integer type of the count, so int,
// unsigned and long counts are each used once.
void bytes() {
  std::byte b{0x81};
  // 0x81 shifted left is 0x102; the ninth bit is dropped on the way back to a byte, leaving 0x02.
  b <<= 1;
  CHECK(std::to_integer<int>(b) == 0x02 && std::to_integer<int>(std::byte{0x81} >> 7u) == 1);
  b >>= 1L;
  CHECK(std::to_integer<unsigned>(b) == 1);
}
#endif

void character_classes() {
  // The classifiers may return any nonzero int for yes, so their results are used as truth values
  // and not compared with 1.
  CHECK(std::isdigit('7') && !std::isalpha('7') && std::toupper('q') == 'Q');
  // wctype looks a class up by name and iswctype tests against the handle it returns, so the two
  // are checked together.
  CHECK(std::iswalpha(L'z') && std::towupper(L'a') == L'A' &&
        std::iswctype(L' ', std::wctype("space")));
}

void integer_formats() {
  char buf[32];
  // The PRI macros supply the length modifier that suits the platform's type. The explicit
  // conversions matter because variadic arguments are not converted to what the format expects.
  // 255 prints as ff.
  std::snprintf(buf, sizeof(buf), "%" PRId64 "/%" PRIxMAX, std::int64_t(-5), std::uintmax_t(255));
  CHECK_STR(buf, "-5/ff");
  char* end = nullptr;
  // Leading space is skipped and parsing stops at the first character that is no digit. The &&
  // makes sure that end has been set before it is read.
  CHECK(std::strtoimax(" -12z", &end, 10) == -12 && *end == 'z');
  // Integer division truncates: 7 is 3 times 2 with 1 left over.
  const std::imaxdiv_t d = std::imaxdiv(7, 2);
  CHECK(d.quot == 3 && d.rem == 1 && std::imaxabs(-4) == 4);
}

}  // namespace

int main() {
  floating_forms();
  classify<float>("float");
  classify<double>("double");
  classify<long double>("long double");
  integer_classes();
#if __cplusplus >= 201703L
  // Both functions are compiled only from C++17 on, so the calls need the same guard as their
  // definitions.
  hypot3();
  bytes();
#endif
  character_classes();
  integer_formats();
  // The value returned by report() becomes the exit status, so it must come after all the checks
  // have run.
  return check::report();
}
