// What the algorithms may do with what a caller gives them: the _n
// algorithms convert the count to an integer and never step or compare
// the caller's count object; the comparison-counting bounds of minmax,
// minmax_element, is_permutation and is_partitioned, with comparators
// that count their calls.
#include <algorithm>
#include <iterator>
#include <list>
#include <memory>
#include <new>
#include <utility>
#include <vector>
#if __cplusplus >= 201703L
#include <execution>
#endif

#include "check.h"

namespace {

// A count convertible to int and good for nothing else: stepping it or
// comparing it (which the conversion would otherwise allow) does not
// compile, nor does making one from an int.
class Count {
 public:
  static Count of(int n) { return Count(n); }
  operator int() const { return n_; }
  void operator--() = delete;
  void operator--(int) = delete;
  void operator++() = delete;
  void operator++(int) = delete;
  friend bool operator>(const Count&, int) = delete;
  friend bool operator<(const Count&, int) = delete;
  friend bool operator<=(const Count&, int) = delete;
  friend bool operator>=(const Count&, int) = delete;
  friend bool operator==(const Count&, int) = delete;
  friend bool operator!=(const Count&, int) = delete;
  friend bool operator==(const Count&, const Count&) = delete;

 private:
  explicit Count(int n) : n_(n) {}
  int n_;
};

struct Obj {
  int v = 7;
};

void test_counts_are_converted() {
  const Count three = Count::of(3), zero = Count::of(0);
  int a[5] = {0, 0, 0, 0, 0};
  CHECK(std::fill_n(a, three, 4) == a + 3 && a[2] == 4 && a[3] == 0);
  CHECK(std::fill_n(a, zero, 9) == a && a[0] == 4);
  int b[5] = {1, 2, 3, 4, 5};
  CHECK(std::copy_n(b, three, a + 1) == a + 4 && a[1] == 1 && a[3] == 3);
  int next = 10;
  CHECK(std::generate_n(a, three, [&] { return next++; }) == a + 3 && a[2] == 12);
  const int runs[] = {1, 2, 2, 2, 3};
  CHECK(std::search_n(runs, runs + 5, three, 2) == runs + 1);
  CHECK(std::search_n(runs, runs + 5, three, 2, [](int x, int y) { return x == y; }) == runs + 1);
  CHECK(std::search_n(runs, runs + 5, zero, 9) == runs);
  CHECK(std::search_n(runs, runs + 5, Count::of(4), 2) == runs + 5);
  // A floating count is truncated.
  CHECK(std::fill_n(a, 2.7, 5) == a + 2);

  // Raw memory.
  alignas(Obj) unsigned char raw[5 * sizeof(Obj)];
  Obj* const p = reinterpret_cast<Obj*>(raw);
  Obj src[3];
  src[2].v = 9;
  CHECK(std::uninitialized_copy_n(src, three, p) == p + 3 && p[2].v == 9);
  CHECK(std::uninitialized_fill_n(p, three, src[2]) == p + 3 && p[1].v == 9);
#if __cplusplus >= 201703L
  CHECK(std::destroy_n(p, three) == p + 3);
  int sum = 0;
  CHECK(std::for_each_n(b, three, [&](int x) { sum += x; }) == b + 3 && sum == 6);
  CHECK(std::uninitialized_move_n(src, three, p).second == p + 3 && p[2].v == 9);
  CHECK(std::destroy_n(p, three) == p + 3);
  CHECK(std::uninitialized_default_construct_n(p, three) == p + 3 && p[0].v == 7);
  std::destroy(p, p + 3);
  CHECK(std::uninitialized_value_construct_n(p, three) == p + 3 && p[1].v == 7);
  std::destroy(p, p + 3);
  // The policy forms, sequential and parallel.
  sum = 0;
  CHECK(std::for_each_n(std::execution::par, b, three, [&](int x) { sum += x; }) == b + 3 &&
        sum == 6);
  std::vector<int> big(5000, 1);
  CHECK(std::for_each_n(std::execution::par, big.begin(), Count::of(4000), [](int& x) { x = 2; }) ==
        big.begin() + 4000);
  CHECK(big[3999] == 2 && big[4000] == 1);
  CHECK(std::fill_n(std::execution::seq, a, three, 6) == a + 3 && a[0] == 6);
  CHECK(std::copy_n(std::execution::seq, b, three, a) == a + 3 && a[0] == 1);
  CHECK(std::generate_n(std::execution::par, a, three, [] { return 8; }) == a + 3 && a[1] == 8);
  CHECK(std::search_n(std::execution::seq, runs, runs + 5, three, 2) == runs + 1);
  CHECK(std::uninitialized_fill_n(std::execution::seq, p, three, src[2]) == p + 3);
  CHECK(std::destroy_n(std::execution::seq, p, three) == p + 3);
#endif
}

// A comparator (or predicate) that counts its calls.
struct Counted {
  int* calls;
  bool operator()(int x, int y) const {
    ++*calls;
    return x < y;
  }
};

struct CountedEq {
  int* calls;
  bool operator()(int x, int y) const {
    ++*calls;
    return x == y;
  }
};

// At most max(floor(3/2 (n - 1)), 0) comparisons for every length and
// every order; the first smallest and the last largest.
void test_minmax_bounds() {
  for (int n = 0; n <= 12; ++n)
    for (int order = 0; order < 4; ++order) {
      std::vector<int> v(n);
      for (int i = 0; i < n; ++i)
        v[i] = order == 0 ? i : order == 1 ? n - i : order == 2 ? i % 3 : 5;
      int calls = 0;
      const auto r = std::minmax_element(v.begin(), v.end(), Counted{&calls});
      const int bound = n > 1 ? 3 * (n - 1) / 2 : 0;
      bool ok = calls <= bound;
      if (n > 0) {
        const auto lo = std::min_element(v.begin(), v.end());
        auto hi = v.begin();
        for (auto it = v.begin(); it != v.end(); ++it)
          if (!(*it < *hi)) hi = it;
        ok = ok && r.first == lo && r.second == hi;
      }
      if (!ok)
        fprintf(stderr, "  n %d order %d: %d comparisons, bound %d\n", n, order, calls, bound);
      CHECK(ok);
    }
  int calls = 0;
  const auto p = std::minmax({4, 1, 9, 1, 9, 3}, Counted{&calls});
  CHECK(p.first == 1 && p.second == 9 && calls <= 7);
  calls = 0;
  CHECK(std::minmax({2, 1}, Counted{&calls}) == std::make_pair(1, 2) && calls == 1);
  calls = 0;
  CHECK(std::minmax({5}, Counted{&calls}) == std::make_pair(5, 5) && calls == 0);
}

void test_permutation_and_partition_bounds() {
  const std::vector<int> a{1, 2, 3, 4}, b{1, 2, 3}, c{4, 3, 2, 1};
  int calls = 0;
  // Random-access ranges of different lengths: no call at all.
  CHECK(!std::is_permutation(a.begin(), a.end(), b.begin(), b.end(), CountedEq{&calls}) &&
        calls == 0);
  CHECK(!std::is_permutation(b.begin(), b.end(), a.begin(), a.end(), CountedEq{&calls}) &&
        calls == 0);
  // Equal ranges: exactly n calls.
  CHECK(std::is_permutation(a.begin(), a.end(), a.begin(), a.end(), CountedEq{&calls}) &&
        calls == 4);
  calls = 0;
  CHECK(std::is_permutation(a.begin(), a.end(), a.begin(), CountedEq{&calls}) && calls == 4);
  calls = 0;
  CHECK(std::is_permutation(a.begin(), a.end(), c.begin(), c.end(), CountedEq{&calls}) &&
        calls <= 2 * 16);
  // Lists of different lengths still give the answer.
  const std::list<int> la(a.begin(), a.end()), lb(b.begin(), b.end());
  CHECK(!std::is_permutation(la.begin(), la.end(), lb.begin(), lb.end()));

  // is_partitioned: at most n calls.
  for (int n = 0; n <= 6; ++n)
    for (int split = 0; split <= n; ++split)
      for (int bad = -1; bad < n; ++bad) {
        std::vector<int> v(n);
        for (int i = 0; i < n; ++i) v[i] = i < split ? 0 : 1;
        if (bad >= 0) v[bad] ^= 1;
        calls = 0;
        const bool got = std::is_partitioned(v.begin(), v.end(), [&](int x) {
          ++calls;
          return x == 0;
        });
        bool want = true;
        for (int i = 1; i < n; ++i) want = want && !(v[i] == 0 && v[i - 1] == 1);
        CHECK(got == want && calls <= n);
        if (got != want || calls > n) return;
      }
}

}  // namespace

int main() {
  test_counts_are_converted();
  test_minmax_bounds();
  test_permutation_and_partition_bounds();
  return check::report();
}
