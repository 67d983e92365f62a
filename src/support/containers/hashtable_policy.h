// Shared by the rehash-policy sources.
#ifndef TESSEL_SRC_SUPPORT_CONTAINERS_HASHTABLE_POLICY_H
#define TESSEL_SRC_SUPPORT_CONTAINERS_HASHTABLE_POLICY_H

#include <__tessel/hashtable_policy.h>

namespace __zarn_cxx {
namespace containers {

// Index of the last entry searched; the entry after it (equal to the final
// one) answers every larger request.
constexpr size_t last_searched_prime = 302;

// A load-factor product or quotient (computed in long double), converted
// to double and rounded down to a count. Out-of-range results saturate: a
// negative or NaN product gives 0, one past the count range the largest
// count, where a plain conversion would be undefined.
inline size_t floor_to_count(long double v) {
  const double d = static_cast<double>(v);
  if (!(d > 0.0)) return 0;
  if (d >= 18446744073709551616.0) return static_cast<size_t>(-1);
  return static_cast<size_t>(d);  // truncation is floor for d > 0
}

}  // namespace containers
}  // namespace __zarn_cxx

#endif
