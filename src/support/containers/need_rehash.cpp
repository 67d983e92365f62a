// _Prime_rehash_policy::_M_need_rehash.
#include "support/containers/hashtable_policy.h"

namespace std {
namespace __detail {

pair<bool, size_t> _Prime_rehash_policy::_M_need_rehash(size_t n_bkt, size_t n_elt,
                                                        size_t n_ins) const {
  using __zarn_cxx::containers::floor_to_count;
  const size_t max_count = static_cast<size_t>(-1);

  // A sum past the count range cannot fit anyway; saturating keeps it from
  // wrapping to a small count that would pass the threshold test.
  const size_t total = n_elt > max_count - n_ins ? max_count : n_elt + n_ins;
  if (total <= _M_next_resize) return pair<bool, size_t>(false, 0);

  const long double lf = _M_max_load_factor;
  const long double min_bkts = static_cast<long double>(total) / lf;
  // buckets <= minimum, written as a less-than test so that it needs only
  // the soft-float routines the library already imports; the minimum is NaN
  // only for a NaN load factor, which is tested on the float.
  const bool nan_lf = _M_max_load_factor != _M_max_load_factor;
  if (!nan_lf && !(min_bkts < static_cast<long double>(n_bkt))) {
    size_t want = floor_to_count(min_bkts);
    want = want == max_count ? want : want + 1;
    const size_t grown =
        n_bkt > max_count / _S_growth_factor ? max_count : n_bkt * _S_growth_factor;
    // Through the exported symbol, so that a replacement of it is honoured.
    return pair<bool, size_t>(true, _M_next_bkt(want > grown ? want : grown));
  }
  _M_next_resize = floor_to_count(static_cast<long double>(n_bkt) * lf);
  return pair<bool, size_t>(false, 0);
}

}  // namespace __detail
}  // namespace std
