// _Prime_rehash_policy::_M_next_bkt. Kept apart from _M_need_rehash, which
// must reach it through its exported symbol.
#include "support/containers/hashtable_policy.h"

namespace std {
namespace __detail {

// The policy is embedded in every hash table; its result pair travels in
// two registers, which needs trivial copying and destruction.
static_assert(sizeof(_Prime_rehash_policy) == 16, "policy layout");
static_assert(__builtin_offsetof(_Prime_rehash_policy, _M_next_resize) == 8, "policy layout");
static_assert(__is_trivially_constructible(pair<bool, size_t>, const pair<bool, size_t>&) &&
                  __is_trivially_constructible(pair<bool, size_t>, pair<bool, size_t>&&) &&
                  __is_trivially_destructible(pair<bool, size_t>),
              "pair<bool, size_t> is returned in registers");

namespace {

// Bucket counts for requests of 0 to 13 buckets.
const unsigned char small_bkt[14] = {2, 2, 2, 3, 5, 5, 7, 7, 11, 11, 11, 11, 13, 13};

// The first table entry not below n, searching entries 6 (17) to 302.
const unsigned long* first_not_below(size_t n) {
  const unsigned long* lo = __prime_list + 6;
  size_t len = __zarn_cxx::containers::last_searched_prime + 1 - 6;
  while (len > 0) {
    const size_t half = len / 2;
    if (lo[half] < n) {
      lo += half + 1;
      len -= half + 1;
    } else {
      len = half;
    }
  }
  return lo;
}

}  // namespace

size_t _Prime_rehash_policy::_M_next_bkt(size_t n) const {
  using __zarn_cxx::containers::last_searched_prime;

  size_t bkt;
  if (n < sizeof small_bkt) {
    bkt = small_bkt[n];
  } else if (n > __prime_list[last_searched_prime]) {
    _M_next_resize = static_cast<size_t>(-1);
    return __prime_list[last_searched_prime + 1];
  } else {
    bkt = *first_not_below(n);
  }
  _M_next_resize =
      __zarn_cxx::containers::floor_to_count(static_cast<long double>(bkt) * _M_max_load_factor);
  return bkt;
}

}  // namespace __detail
}  // namespace std
