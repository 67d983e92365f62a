// gslice index expansion against nested loops, and the valarray operations
// built on slices, masks and index arrays.
#include <stdlib.h>

#include <new>
#include <stdexcept>
#include <valarray>

#include "check.h"

namespace {

// The reference: every multi-index in row-major order, by recursion.
void expand(const std::valarray<size_t>& len, const std::valarray<size_t>& str, size_t dim,
            size_t offset, size_t* out, size_t& n) {
  // All dimensions are fixed here, so offset is one finished index. The last dimension is the
  // innermost recursion and therefore varies fastest.
  if (dim == len.size()) {
    out[n++] = offset;
    return;
  }
  // A zero length runs this loop no times, so the whole shape then yields no index at all.
  for (size_t i = 0; i < len[dim]; ++i) expand(len, str, dim + 1, offset + i * str[dim], out, n);
}

void random_shapes() {
  srand(7);
  for (int round = 0; round < 500; ++round) {
    const size_t dims = 1 + rand() % 4;
    std::valarray<size_t> len(dims), str(dims);
    for (size_t k = 0; k < dims; ++k) {
      len[k] = rand() % 5;  // zero lengths included
      str[k] = rand() % 20;
    }
    const size_t start = rand() % 10;
    // At most four dimensions of length at most 4 give 256 indices; raising either limit above
    // means enlarging this array.
    size_t expected[4 * 4 * 4 * 4];
    size_t n = 0;
    if (dims) expand(len, str, 0, start, expected, n);
    // The largest index is 9 + 4 * 3 * 19 = 237, within the 400 elements present even when start
    // is 0. Each element holds its own position, so the selected values are the indices
    // themselves.
    std::valarray<size_t> data(start + 400);
    for (size_t i = 0; i < data.size(); ++i) data[i] = i;
    std::valarray<size_t> got = data[std::gslice(start, len, str)];
    CHECK_EQ(got.size(), n);
    // Starting from the size comparison keeps the loop from reading past the end of a result that
    // is too short.
    bool same = got.size() == n;
    for (size_t i = 0; same && i < n; ++i) same = got[i] == expected[i];
    CHECK(same);
  }
}

void examples() {
  std::valarray<int> v(20);
  for (int i = 0; i < 20; ++i) v[i] = i;
  // From start 1, stride 10 picks the row and stride 1 the column: 1, 2, 3, then 11, 12, 13.
  const size_t l[] = {2, 3}, s[] = {10, 1};
  std::gslice g(1, std::valarray<size_t>(l, 2), std::valarray<size_t>(s, 2));
  std::valarray<int> picked = v[g];
  const int want[] = {1, 2, 3, 11, 12, 13};
  CHECK_EQ(picked.size(), 6u);
  for (size_t i = 0; i < 6 && i < picked.size(); ++i) CHECK_EQ(picked[i], want[i]);
  CHECK_EQ(g.start(), 1u);
  CHECK_EQ(g.size()[1], 3u);
  CHECK_EQ(g.stride()[0], 10u);

  // Copies share the index list; assignment through a gslice_array.
  std::gslice copy = g;
  // Index 12 is 1 + 10 + 1 and gets overwritten; index 4 lies just past the first row and must
  // stay.
  v[copy] = -1;
  CHECK_EQ(v[12], -1);
  CHECK_EQ(v[4], 4);

  // No lengths: no indices; a default gslice selects nothing.
  std::gslice none(3, std::valarray<size_t>(), std::valarray<size_t>());
  CHECK_EQ(std::valarray<int>(v[none]).size(), 0u);
  CHECK_EQ(std::valarray<int>(v[std::gslice()]).size(), 0u);
}

// Sizes a caller controls are refused before anything is written.
void refused() {
  const size_t l[] = {2, 3};
  bool thrown = false;
  try {
    // Two lengths against one stride: the counts have to match.
    std::gslice g(0, std::valarray<size_t>(l, 2), std::valarray<size_t>(l, 1));
  } catch (const std::invalid_argument&) {
    thrown = true;
  }
  CHECK(thrown);
  // With a 64-bit size_t the product is 2^66, which wraps to 0, so an unchecked multiplication
  // would take this for an empty selection.
  const size_t huge[] = {size_t(1) << 33, size_t(1) << 33};
  thrown = false;
  try {
    std::gslice g(0, std::valarray<size_t>(huge, 2), std::valarray<size_t>(huge, 2));
  } catch (const std::bad_alloc&) {
    thrown = true;
  }
  CHECK(thrown);
  thrown = false;
  try {
    // The element count fits in size_t, but multiplied by the 8 bytes of a double it does not.
    std::valarray<double> v(size_t(-1) / 4);
  } catch (const std::bad_alloc&) {
    thrown = true;
  }
  CHECK(thrown);
}

void valarray_ops() {
  const double init[] = {1, 2, 3, 4, 5, 6};
  std::valarray<double> a(init, 6);
  std::valarray<double> b = a * 2.0 + 1.0;
  CHECK_EQ(b[5], 13.0);
  CHECK_EQ((2.0 * a)[0], 2.0);
  CHECK_EQ(a.sum(), 21.0);
  CHECK_EQ(a.min(), 1.0);
  CHECK_EQ(a.max(), 6.0);
  std::valarray<bool> big = a > 3.0;
  CHECK(!big[2] && big[3]);
  CHECK_EQ(std::valarray<double>(a[big]).sum(), 15.0);
  // 4.0 is not above 4.0, so only the last two elements are cleared.
  a[a > 4.0] = 0.0;  // mask_array assignment
  CHECK_EQ(a[4], 0.0);
  CHECK_EQ(a[3], 4.0);

  std::valarray<int> c = {0, 1, 2, 3, 4, 5, 6, 7};
  std::valarray<int> s = c[std::slice(1, 3, 2)];
  CHECK_EQ(s[2], 5);
  // Positions 0, 2, 4 and 6 gain 10; the odd ones keep their values.
  c[std::slice(0, 4, 2)] += std::valarray<int>(10, 4);
  CHECK_EQ(c[6], 16);
  CHECK_EQ(c[7], 7);
  const size_t idx[] = {7, 0};
  // The result follows the order of idx, and c[0] is 10 because of the addition above.
  std::valarray<int> ind = c[std::valarray<size_t>(idx, 2)];
  CHECK_EQ(ind[0], 7);
  CHECK_EQ(ind[1], 10);

  std::valarray<int> d = {1, 2, 3, 4, 5};
  const int shifted[] = {3, 4, 5, 0, 0}, back[] = {0, 0, 1, 2, 3}, rotated[] = {4, 5, 1, 2, 3};
  std::valarray<int> l = d.shift(2), r = d.shift(-2), rot = d.cshift(-2);
  for (int i = 0; i < 5; ++i) {
    CHECK_EQ(l[i], shifted[i]);
    CHECK_EQ(r[i], back[i]);
    CHECK_EQ(rot[i], rotated[i]);
  }
  // 12 modulo 5 is 2, so the first element is d[2].
  CHECK_EQ(d.cshift(12)[0], 3);
  CHECK_EQ(d.apply([](int x) { return x * x; })[4], 25);
  CHECK_EQ((-d)[0], -1);
  CHECK_EQ(std::abs(-d)[1], 2);
  CHECK_EQ(std::pow(std::valarray<double>(2.0, 3), 3.0)[2], 8.0);
  // Every element becomes 9, the kept positions too, hence the total of 18 below.
  d.resize(2, 9);
  CHECK_EQ(d.size(), 2u);
  CHECK_EQ(d[1], 9);
  int total = 0;
  for (int x : d) total += x;
  CHECK_EQ(total, 18);
  std::valarray<int> moved = static_cast<std::valarray<int>&&>(d);
  CHECK_EQ(d.size(), 0u);
  CHECK(std::begin(d) == std::end(d));
  CHECK_EQ(moved.size(), 2u);
#if __cplusplus >= 201703L
  const int arr[] = {4, 5};
  std::valarray deduced(arr, 2);
  CHECK_EQ(deduced[1], 5);
#endif
}

}  // namespace

int main() {
  random_shapes();
  examples();
  refused();
  valarray_ops();
  return check::report();
}
