// Bucket-count policy of the unordered containers: bucket counts are primes
// from a fixed table, and a table grows once its element count passes
// bucket count x maximum load factor.
#ifndef _TESSEL_HASHTABLE_POLICY_H
#define _TESSEL_HASHTABLE_POLICY_H

#include <cstddef>

#include <__tessel/pair.h>

namespace std {
namespace __detail {

// 305 ascending primes; the last two entries are equal.
extern const unsigned long __prime_list[];

struct _Prime_rehash_policy {
  typedef size_t _State;

  static const size_t _S_growth_factor = 2;

  _Prime_rehash_policy(float __z = 1.0f) noexcept : _M_max_load_factor(__z), _M_next_resize(0) {}

  float max_load_factor() const noexcept { return _M_max_load_factor; }

  // The bucket count for at least __n buckets; records the element count
  // at which that count must grow.
  size_t _M_next_bkt(size_t __n) const;

  // Whether inserting __n_ins elements into __n_elt elements spread over
  // __n_bkt buckets needs a rehash, and to how many buckets.
  pair<bool, size_t> _M_need_rehash(size_t __n_bkt, size_t __n_elt, size_t __n_ins) const;

  _State _M_state() const { return _M_next_resize; }
  void _M_reset() noexcept { _M_next_resize = 0; }
  void _M_reset(_State __state) { _M_next_resize = __state; }

  float _M_max_load_factor;
  mutable size_t _M_next_resize;
};

}  // namespace __detail
}  // namespace std

#endif
