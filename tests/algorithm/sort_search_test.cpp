// Sorting, selection, partitions, heaps, merging and the binary searches,
// each checked against a brute-force answer on random data (few distinct
// values and many); then with comparators that throw part way, after
// which the range must still hold every element, and with comparators
// that are not an order at all, which must not take the algorithms
// outside the range.
#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "../containers/fixtures.h"
#include "check.h"

namespace {

typedef std::vector<int> Ints;

// Brute force: selection sort by hand, stable.
Ints brute_sorted(Ints v) {
  for (size_t i = 0; i < v.size(); ++i)
    for (size_t j = v.size() - 1; j > i; --j)
      if (v[j] < v[j - 1]) {
        int t = v[j];
        v[j] = v[j - 1];
        v[j - 1] = t;
      }
  return v;
}

Ints random_ints(fx::Rng& r, int n, int range) {
  Ints v;
  for (int i = 0; i < n; ++i) v.push_back(r.below(range));
  return v;
}

const int kSizes[] = {0, 1, 2, 3, 5, 16, 17, 33, 100, 129, 130, 1000};
const int kRanges[] = {1, 3, 1000000};

void test_sorts_against_brute_force() {
  fx::Rng r(7);
  for (int n : kSizes)
    for (int range : kRanges) {
      const Ints input = random_ints(r, n, range);
      const Ints want = brute_sorted(input);
      char label[64];
      snprintf(label, sizeof label, "n=%d range=%d", n, range);

      Ints v = input;
      std::sort(v.begin(), v.end());
      CHECK_AT(v == want, label);
      v = input;
      std::sort(v.begin(), v.end(), std::greater<int>());
      std::reverse(v.begin(), v.end());
      CHECK_AT(v == want, label);
      // Elements of class type (move-only here) are partitioned without
      // the comparison blocks.
      std::vector<std::unique_ptr<int>> boxes;
      for (int x : input) boxes.emplace_back(new int(x));
      std::sort(
          boxes.begin(), boxes.end(),
          [](const std::unique_ptr<int>& a, const std::unique_ptr<int>& b) { return *a < *b; });
      Ints unboxed;
      for (const std::unique_ptr<int>& b : boxes) unboxed.push_back(*b);
      CHECK_AT(unboxed == want, label);

      // Stable: equal keys keep their input order (the index in the low
      // digits).
      Ints keyed;
      for (int i = 0; i < n; ++i) keyed.push_back(input[i] % 4 * 100000 + i);
      Ints stable = keyed;
      std::stable_sort(stable.begin(), stable.end(),
                       [](int a, int b) { return a / 100000 < b / 100000; });
      CHECK_AT(stable == brute_sorted(keyed), label);

      for (int k : {0, n / 3, n / 2, n - 1}) {
        if (k < 0 || k >= n) continue;
        v = input;
        std::nth_element(v.begin(), v.begin() + k, v.end());
        bool ok = v[k] == want[k];
        for (int i = 0; i < k; ++i) ok = ok && v[i] <= v[k];
        for (int i = k + 1; i < n; ++i) ok = ok && v[i] >= v[k];
        CHECK_AT(ok, label);

        v = input;
        std::partial_sort(v.begin(), v.begin() + k, v.end());
        CHECK_AT(std::equal(v.begin(), v.begin() + k, want.begin()) && brute_sorted(v) == want,
                 label);
        Ints out(k);
        CHECK_AT(std::partial_sort_copy(input.begin(), input.end(), out.begin(), out.end()) ==
                         out.end() &&
                     std::equal(out.begin(), out.end(), want.begin()),
                 label);
      }

      // Heaps: built whole or one push at a time, the pops come out largest
      // first.
      v = input;
      std::make_heap(v.begin(), v.end());
      CHECK_AT(std::is_heap(v.begin(), v.end()), label);
      Ints pushed;
      for (int x : input) {
        pushed.push_back(x);
        std::push_heap(pushed.begin(), pushed.end());
      }
      bool heap_ok = std::is_heap(pushed.begin(), pushed.end());
      for (int i = n; i > 0; --i) {
        std::pop_heap(pushed.begin(), pushed.begin() + i);
        heap_ok = heap_ok && pushed[i - 1] == want[i - 1] &&
                  std::is_heap(pushed.begin(), pushed.begin() + i - 1);
      }
      CHECK_AT(heap_ok, label);
      std::sort_heap(v.begin(), v.end());
      CHECK_AT(v == want, label);
      // is_heap_until against the parent rule directly.
      v = input;
      int until = 1;
      while (until < n && !(v[(until - 1) / 2] < v[until])) ++until;
      CHECK_AT(std::is_heap_until(v.begin(), v.end()) - v.begin() == (n == 0 ? 0 : until), label);

      // Partitions: the stable one keeps both sides' order.
      auto odd = [](int x) { return x % 2 != 0; };
      Ints evens, odds;
      for (int x : input) (odd(x) ? odds : evens).push_back(x);
      v = input;
      auto p = std::partition(v.begin(), v.end(), odd);
      CHECK_AT(p - v.begin() == int(odds.size()) && std::is_partitioned(v.begin(), v.end(), odd) &&
                   brute_sorted(v) == want,
               label);
      CHECK_AT(std::partition_point(v.begin(), v.end(), odd) == p, label);
      v = input;
      p = std::stable_partition(v.begin(), v.end(), odd);
      CHECK_AT(std::equal(v.begin(), p, odds.begin(), odds.end()) &&
                   std::equal(p, v.end(), evens.begin(), evens.end()),
               label);

      // inplace_merge of two sorted runs equals a stable merge.
      Ints runs = keyed;
      const int mid = n / 3;
      auto by_key = [](int a, int b) { return a / 100000 < b / 100000; };
      std::stable_sort(runs.begin(), runs.begin() + mid, by_key);
      std::stable_sort(runs.begin() + mid, runs.end(), by_key);
      Ints merged;
      std::merge(runs.begin(), runs.begin() + mid, runs.begin() + mid, runs.end(),
                 std::back_inserter(merged), by_key);
      std::inplace_merge(runs.begin(), runs.begin() + mid, runs.end(), by_key);
      CHECK_AT(runs == merged && std::is_sorted(runs.begin(), runs.end(), by_key), label);

      // Binary searches against a linear scan, for present and absent values.
      bool bs_ok = true;
      for (int x = -1; x <= 4 && bs_ok; ++x) {
        const int probe = range <= 3 ? x : (n ? want[(x + 1) * 7 % n] + (x & 1) : x);
        long lo = 0, hi = 0;
        for (int y : want) lo += y < probe, hi += y <= probe;
        auto er = std::equal_range(want.begin(), want.end(), probe);
        bs_ok = std::lower_bound(want.begin(), want.end(), probe) - want.begin() == lo &&
                std::upper_bound(want.begin(), want.end(), probe) - want.begin() == hi &&
                er.first - want.begin() == lo && er.second - want.begin() == hi &&
                std::binary_search(want.begin(), want.end(), probe) == (hi > lo);
      }
      CHECK_AT(bs_ok, label);
    }
}

// Inputs in order, reversed, or in order but for a few elements: the
// sort's shortcut for ordered runs must still finish the job.
void test_nearly_sorted() {
  fx::Rng r(9);
  for (int n : {17, 100, 5000}) {
    for (int swaps : {0, 1, 3, 50}) {
      Ints v;
      for (int i = 0; i < n; ++i) v.push_back(i / 2);
      for (int k = 0; k < swaps; ++k) std::swap(v[r.below(n)], v[r.below(n)]);
      const Ints want = brute_sorted(v);
      Ints a = v, b(v.rbegin(), v.rend());
      std::sort(a.begin(), a.end());
      std::sort(b.begin(), b.end());
      CHECK(a == want && b == want);
    }
  }
}

// Distinct values: after a throw, sorting what is left must give them all.
struct Fuse {
  int* left;
  bool operator()(int a, int b) const {
    if (--*left == 0) throw fx::Boom();
    return a < b;
  }
};

template <class Run>
void each_throw_point(const char* what, Run run) {
  fx::Rng r(11);
  Ints input;
  for (int i = 0; i < 300; ++i) input.push_back(i);
  for (int i = 299; i > 0; --i) std::swap(input[i], input[r.below(i + 1)]);
  bool ok = true;
  int thrown = 0;
  for (int at = 1; at < 20000 && ok; at += 1 + at / 16) {
    Ints v = input;
    int left = at;
    try {
      run(v, Fuse{&left});
      break;  // completed before the fuse went off
    } catch (fx::Boom&) {
      ++thrown;
    }
    Ints s = v;
    std::sort(s.begin(), s.end());
    for (int i = 0; i < 300; ++i) ok = ok && s[i] == i;
  }
  CHECK_AT(ok && thrown > 10, what);
}

void test_throwing_comparators() {
  each_throw_point("sort", [](Ints& v, Fuse f) { std::sort(v.begin(), v.end(), f); });
  each_throw_point("sort nearly sorted", [](Ints& v, Fuse f) {
    std::sort(v.begin(), v.end());
    std::swap(v[10], v[200]);
    std::sort(v.begin(), v.end(), f);
  });
  each_throw_point("stable_sort", [](Ints& v, Fuse f) { std::stable_sort(v.begin(), v.end(), f); });
  each_throw_point("nth_element", [](Ints& v, Fuse f) {
    std::nth_element(v.begin(), v.begin() + 150, v.end(), f);
  });
  each_throw_point("partial_sort", [](Ints& v, Fuse f) {
    std::partial_sort(v.begin(), v.begin() + 100, v.end(), f);
  });
  each_throw_point("heap", [](Ints& v, Fuse f) {
    std::make_heap(v.begin(), v.begin() + 200, f);
    for (auto e = v.begin() + 200; e != v.end(); ++e) std::push_heap(v.begin(), e + 1, f);
    std::pop_heap(v.begin(), v.end(), f);
    std::sort_heap(v.begin(), v.end() - 1, f);
  });
  each_throw_point("inplace_merge", [](Ints& v, Fuse f) {
    std::sort(v.begin(), v.begin() + 120);
    std::sort(v.begin() + 120, v.end());
    std::inplace_merge(v.begin(), v.begin() + 120, v.end(), f);
  });
  each_throw_point("stable_partition", [](Ints& v, Fuse f) {
    std::stable_partition(v.begin(), v.end(), [&](int x) { return f(x, 150); });
  });
}

// A comparator that answers at random is no order; the result is
// unspecified but must be a permutation, and the sanitizer build watches
// for accesses outside the range.
void test_comparators_that_are_no_order() {
  fx::Rng r(3);
  auto coin = [&](int, int) { return r.below(2) == 0; };
  bool ok = true;
  for (int n : {17, 64, 1000}) {
    Ints input;
    for (int i = 0; i < n; ++i) input.push_back(i);
    for (int round = 0; round < 4; ++round) {
      Ints a = input, b = input, c = input, d = input;
      std::sort(a.begin(), a.end(), coin);
      std::stable_sort(b.begin(), b.end(), coin);
      std::nth_element(c.begin(), c.begin() + n / 2, c.end(), coin);
      std::partial_sort(d.begin(), d.begin() + n / 3, d.end(), coin);
      for (Ints* v : {&a, &b, &c, &d}) {
        std::sort(v->begin(), v->end());
        ok = ok && *v == input;
      }
    }
  }
  CHECK(ok);
  // All equal: every comparison false; the partitions still split evenly
  // (a quadratic sort here would be slow, not wrong).
  Ints same(100000, 5);
  std::sort(same.begin(), same.end());
  std::nth_element(same.begin(), same.begin() + 7, same.end());
  CHECK(same[0] == 5 && same[99999] == 5);
}

// Elements that can only be moved go through every reordering algorithm.
void test_move_only() {
  std::vector<std::unique_ptr<int>> v;
  for (int i = 0; i < 100; ++i) v.emplace_back(new int((i * 37) % 100));
  auto less = [](const std::unique_ptr<int>& a, const std::unique_ptr<int>& b) { return *a < *b; };
  std::stable_sort(v.begin(), v.end(), less);
  bool ok = true;
  for (int i = 0; i < 100; ++i) ok = ok && *v[i] == i;
  std::reverse(v.begin(), v.end());
  std::sort(v.begin(), v.end(), less);
  std::rotate(v.begin(), v.begin() + 30, v.end());
  std::inplace_merge(v.begin(), v.begin() + 70, v.end(), less);
  for (int i = 0; i < 100; ++i) ok = ok && *v[i] == i;
  CHECK(ok);
}

}  // namespace

int main() {
  test_sorts_against_brute_force();
  test_nearly_sorted();
  test_throwing_comparators();
  test_comparators_that_are_no_order();
  test_move_only();
  return check::report();
}
