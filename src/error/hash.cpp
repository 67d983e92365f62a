// The library's hash functors of error codes and long double; the string
// hashes are in string_hash.cpp, once per string ABI.
#define _TESSEL_USE_CXX11_ABI 0
#include <float.h>
#include <math.h>
#include <system_error>
#include <tr1/functional_hash.h>

namespace std {

// The value, then the category's address seeded with the value's hash; the
// padding between them never enters.
size_t hash<error_code>::operator()(error_code __ec) const noexcept {
  const int __v = __ec.value();
  const void* const __cat = &__ec.category();
  return _Hash_bytes(&__cat, sizeof(__cat), _Hash_bytes(&__v, sizeof(__v), __hash_seed));
}

namespace {

// From the value: v = m * 2^e with 0.5 <= |m| < 1. The mantissa's first
// 128 bits (fewer in narrower formats; the rest are zero) are added to the
// exponent scaled by (2^64 - 1) / max exponent. Non-finite values have no
// mantissa, and converting them to an integer is undefined, so they get
// fixed answers.
size_t long_double_hash(long double __v) {
  if (__v == 0.0L) return 0;
  if (__builtin_isnan(__v)) return ~size_t(0);
  if (__builtin_isinf(__v)) return __v > 0 ? ~size_t(0) - 1 : ~size_t(0) - 2;
  int __exp;
  long double __m = frexpl(__v, &__exp);
  // A negative mantissa in (-1, -0.5] folds to [0, 0.5).
  if (__m < 0) __m = -(__m + 0.5L);
  const long double __two64 = 18446744073709551616.0L;
  __m *= __two64;
  const size_t __hi = static_cast<size_t>(__m);
  __m -= static_cast<long double>(__hi);
  const size_t __lo = static_cast<size_t>(__m * __two64);
  const size_t __scale = ~size_t(0) / LDBL_MAX_EXP;
  return __hi + static_cast<size_t>(static_cast<long>(__exp)) * __scale + __lo;
}

}  // namespace

size_t hash<long double>::operator()(long double __v) const noexcept {
  return long_double_hash(__v);
}
size_t tr1::hash<long double>::operator()(long double __v) const { return long_double_hash(__v); }

}  // namespace std
