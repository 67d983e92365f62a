// The flat index list of a gslice, and the valarray<size_t> members it
// needs, which the library exports.
#include <valarray>

namespace std {

template valarray<size_t>::valarray(size_t);
template valarray<size_t>::valarray(const valarray<size_t>&);
template valarray<size_t>::~valarray();
template size_t valarray<size_t>::size() const;
template size_t& valarray<size_t>::operator[](size_t);

// Odometer order: the last dimension varies fastest. The count is the
// product of the lengths; one that overflows could never be stored.
gslice::_Indexer::_Indexer(size_t __start, const valarray<size_t>& __lengths,
                           const valarray<size_t>& __strides)
    : _M_count(1), _M_start(__start), _M_size(__lengths), _M_stride(__strides) {
  const size_t d = __lengths.size();
  // Each dimension needs its stride: reading past the strides is refused.
  if (__strides.size() < d) __throw_invalid_argument("gslice: fewer strides than lengths");
  size_t n = d == 0 ? 0 : 1;
  for (size_t k = 0; k < d; ++k)
    if (__builtin_mul_overflow(n, __lengths[k], &n)) __throw_bad_alloc();
  valarray<size_t> index(n);
  if (n != 0) {
    valarray<size_t> t(__lengths);
    size_t o = __start;
    for (size_t j = 0; j < n; ++j) {
      index[j] = o;
      --t[d - 1];
      o += __strides[d - 1];
      for (size_t k = d - 1; k > 0 && t[k] == 0; --k) {
        o -= __strides[k] * __lengths[k];
        t[k] = __lengths[k];
        --t[k - 1];
        o += __strides[k - 1];
      }
    }
  }
  _M_index.swap(index);
}

}  // namespace std
