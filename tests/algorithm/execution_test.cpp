// The execution-policy overloads: every one, under each standard policy,
// gives what the plain algorithm gives on the same input, and so do the
// forms that split long ranges over threads, on inputs that stress the
// split; a non-policy first argument still selects the plain overload; an
// exception escaping an element access function ends the program, from
// the calling thread or a worker.
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <execution>
#include <functional>
#include <memory>
#include <new>
#include <numeric>
#include <string>
#include <type_traits>
#include <vector>

#include "check.h"

namespace {

// Checks the policy overloads by comparing each result with that of the plain call on an equal
// input. Small inputs go through a table of rows, where one generic lambda is called without a
// policy and then with three policies. Inputs of 100003 elements go through a second set of
// comparisons meant for work spread over threads. The remaining tests cover objects with
// destructors in raw storage, overload selection at compile time and run time, and exceptions that
// must abort the process. The tests share the pattern input and the check macros, and main returns
// the final report.
typedef std::vector<int> Ints;
namespace ex = std::execution;

// Unsorted, with runs of equal neighbours and repeated values.
Ints pattern(size_t n) {
  // The modulus n / 3 + 2 is never zero, even for n = 0, and is about a third of n, so longer
  // inputs must repeat values. For n = 37 it is 14, which keeps the elements within 0 to 13. No
  // element is negative, which the bit packing in encode and tenc relies on.
  Ints v(n);
  for (size_t i = 0; i < n; ++i) v[i] = int((i * 7919 + i / 5) % (n / 3 + 2));
  return v;
}

// Sorts each half on its own, for the merges and set operations.
Ints::iterator halves(Ints& v) {
  // With an odd size the second half is the longer one: 37 elements give 18 and 19. An empty
  // vector gives m equal to both ends, and both sorts then do nothing. Sorting does not
  // reallocate, so the iterator handed back stays valid for the caller.
  auto m = v.begin() + v.size() / 2;
  std::sort(v.begin(), m);
  std::sort(m, v.end());
  return m;
}

// Iterators into different copies of the input can't be compared with each other, so a row returns
// an offset, which can.
long pos(Ints& v, Ints::iterator i) { return i - v.begin(); }
long pos2(Ints& v, Ints& o, std::pair<Ints::iterator, Ints::iterator> p) {
  // Packs two offsets into one long. The second must stay below 1000003 for the pair to be
  // recoverable; the largest buffer here holds 2002 elements. Offsets 18 and 18 give 18 * 1000003
  // + 18 = 18000072.
  return pos(v, p.first) * 1000003 + pos(o, p.second);
}

// Each row names its algorithm with `pol...` first: called without a
// policy and with each standard policy, on equal copies of the input, the
// results, the ranges and the outputs must agree.
void every_overload(size_t n) {
  // The untouched master copy. Rows work on copies of it, and some read it directly to build a
  // search key or a second range, so no row may write to it.
  const Ints in = pattern(n);
  char label[80];
  auto row = [&](const char* name, auto fn) {
    // The output is filled with -1 and compared whole, so a write outside the expected part shows
    // up as well as a wrong value. The size 2 * n + 2 leaves room for partition_copy, whose second
    // output starts at n + 1 and may take n more elements.
    Ints v1 = in, o1(2 * n + 2, -1);
    // The call without a policy comes first and sets the reference: its result r1 and the final
    // state of v1 and o1 are what the policy calls are held to.
    const long r1 = fn(v1, o1);
    // The vectors are taken by reference while the result is an argument by value. The algorithm
    // has therefore finished before the body reads v and o, whatever order the arguments are
    // evaluated in.
    auto same = [&](const char* pname, auto fn_result, const Ints& v, const Ints& o) {
      snprintf(label, sizeof label, "%s %s n=%zu", name, pname, n);
      CHECK_AT(fn_result == r1 && v == v1 && o == o1, label);
    };
    Ints v2 = in, o2(2 * n + 2, -1);
    same("seq", fn(v2, o2, ex::seq), v2, o2);
    Ints v3 = in, o3(2 * n + 2, -1);
    same("par", fn(v3, o3, ex::par), v3, o3);
    Ints v4 = in, o4(2 * n + 2, -1);
    same("par_unseq", fn(v4, o4, ex::par_unseq), v4, o4);
  };
  auto odd = [](int x) { return (x & 1) != 0; };
  auto lt = [](int a, int b) { return a < b; };
  auto gt = [](int a, int b) { return a > b; };
  auto eq = [](int a, int b) { return a == b; };
  // Puts values into buckets of four, so different values can count as equal: 8 and 11 match, 11
  // and 12 do not. This tells a predicate that is really used from a fallback to plain equality.
  auto near = [](int a, int b) { return a / 4 == b / 4; };
  auto sq = [](int x) { return x * x; };
  // The middle element, so the value is known to be present: 11 for n = 37 and 235 for n = 1000.
  // The guard avoids indexing an empty input; the short inputs use 1, which is absent for n = 0
  // and n = 1 and present for n = 2.
  const int key = n > 3 ? in[n / 2] : 1;

  // Non-modifying.
  row("all_of", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return std::all_of(pol..., v.begin(), v.end(), odd);
  });
  row("any_of", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return std::any_of(pol..., v.begin(), v.end(), odd);
  });
  row("none_of", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return std::none_of(pol..., v.begin(), v.end(), odd);
  });
  // for_each returns nothing under a policy but returns the function object without one, so the
  // row drops the result and lets the changed v carry the comparison.
  row("for_each", [&](Ints& v, Ints&, const auto&... pol) -> long {
    std::for_each(pol..., v.begin(), v.end(), [](int& x) { x = x * 3 + 1; });
    return 0;
  });
  row("for_each_n", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return pos(v, std::for_each_n(pol..., v.begin(), v.size() / 2, [](int& x) { x = -x; }));
  });
  row("find", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return pos(v, std::find(pol..., v.begin(), v.end(), key));
  });
  row("find_if", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return pos(v, std::find_if(pol..., v.begin(), v.end(), odd));
  });
  row("find_if_not", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return pos(v, std::find_if_not(pol..., v.begin(), v.end(), odd));
  });
  row("find_end", [&](Ints& v, Ints&, const auto&... pol) -> long {
    // Takes up to two neighbours from a third of the way in, so the sequence occurs at least once
    // when n is not 0. The min shortens it to one element for n = 1 and to none for n = 0, where
    // the search gets an empty pattern.
    Ints k(in.begin() + n / 3, in.begin() + n / 3 + std::min<size_t>(n - n / 3, 2));
    return pos(v, std::find_end(pol..., v.begin(), v.end(), k.begin(), k.end()));
  });
  row("find_end pred", [&](Ints& v, Ints&, const auto&... pol) -> long {
    // Both values fall into the bucket 0 to 3, so this looks for the last two neighbours that are
    // both below 4, whatever their exact values.
    Ints k{0, 1};
    return pos(v, std::find_end(pol..., v.begin(), v.end(), k.begin(), k.end(), near));
  });
  row("find_first_of", [&](Ints& v, Ints&, const auto&... pol) -> long {
    Ints k{key, key + 1};
    return pos(v, std::find_first_of(pol..., v.begin(), v.end(), k.begin(), k.end()));
  });
  // The predicate receives the element of v first and the key second, so gt finds the first
  // element greater than the key. Swapped arguments would give a different position.
  row("find_first_of pred", [&](Ints& v, Ints&, const auto&... pol) -> long {
    Ints k{key};
    return pos(v, std::find_first_of(pol..., v.begin(), v.end(), k.begin(), k.end(), gt));
  });
  row("adjacent_find", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return pos(v, std::adjacent_find(pol..., v.begin(), v.end()));
  });
  // With gt as the predicate this finds the first descent, that is, the first element that is
  // greater than its successor.
  row("adjacent_find pred", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return pos(v, std::adjacent_find(pol..., v.begin(), v.end(), gt));
  });
  row("count", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return std::count(pol..., v.begin(), v.end(), key);
  });
  row("count_if", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return std::count_if(pol..., v.begin(), v.end(), odd);
  });
  // The second range: the input with its middle element changed.
  auto other = [&](Ints& o) {
    std::copy(in.begin(), in.end(), o.begin());
    // One changed element puts the first difference exactly at n / 2. The rest of o past n keeps
    // its -1 filler.
    if (n) o[n / 2] += 1;
  };
  row("mismatch", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    other(o);
    return pos2(v, o, std::mismatch(pol..., v.begin(), v.end(), o.begin()));
  });
  // Adding 1 counts as a difference here only when it crosses a bucket edge. For n = 37 the middle
  // goes from 11 to 12, so the ranges part at 18; for n = 2 it goes from 1 to 2 and the ranges
  // match to the end.
  row("mismatch pred", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    other(o);
    return pos2(v, o, std::mismatch(pol..., v.begin(), v.end(), o.begin(), near));
  });
  // The second range ends just before the changed element, so the search has to stop because the
  // shorter range ran out, not because it found a difference.
  row("mismatch 4", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    other(o);
    return pos2(v, o, std::mismatch(pol..., v.begin(), v.end(), o.begin(), o.begin() + n / 2));
  });
  row("mismatch 4 pred", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    other(o);
    return pos2(v, o, std::mismatch(pol..., v.begin(), v.end(), o.begin(), o.begin() + n, eq));
  });
  // Compares just the first n / 2 elements, which lie before the changed one, so the answer is
  // true. The four-iterator rows below cover the changed element and give false when n is not 0.
  row("equal", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    other(o);
    return std::equal(pol..., v.begin(), v.begin() + n / 2, o.begin());
  });
  row("equal pred", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    other(o);
    return std::equal(pol..., v.begin(), v.end(), o.begin(), near);
  });
  row("equal 4", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    other(o);
    return std::equal(pol..., v.begin(), v.end(), o.begin(), o.begin() + n);
  });
  row("equal 4 pred", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    other(o);
    return std::equal(pol..., v.begin(), v.end(), o.begin(), o.begin() + n, eq);
  });
  row("search", [&](Ints& v, Ints&, const auto&... pol) -> long {
    // The pattern is the last three elements, or all of a shorter input, so a match exists at the
    // tail at the latest and a search that stops too early is noticed.
    Ints k(in.end() - std::min<size_t>(n, 3), in.end());
    return pos(v, std::search(pol..., v.begin(), v.end(), k.begin(), k.end()));
  });
  row("search pred", [&](Ints& v, Ints&, const auto&... pol) -> long {
    Ints k{key, key};
    return pos(v, std::search(pol..., v.begin(), v.end(), k.begin(), k.end(), near));
  });
  row("search_n", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return pos(v, std::search_n(pol..., v.begin(), v.end(), 2, key));
  });
  row("search_n pred", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return pos(v, std::search_n(pol..., v.begin(), v.end(), 3, key, near));
  });

  // Modifying.
  row("copy", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    return pos(o, std::copy(pol..., v.begin(), v.end(), o.begin()));
  });
  row("copy_n", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    return pos(o, std::copy_n(pol..., v.begin(), n / 2, o.begin()));
  });
  row("copy_if", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    return pos(o, std::copy_if(pol..., v.begin(), v.end(), o.begin(), odd));
  });
  row("move", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    return pos(o, std::move(pol..., v.begin(), v.end(), o.begin()));
  });
  // The output starts one place in, so o[0] must keep its -1 while v ends up holding the -1 values
  // taken from o.
  row("swap_ranges", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    return pos(o, std::swap_ranges(pol..., v.begin(), v.end(), o.begin() + 1));
  });
  row("transform", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    return pos(o, std::transform(pol..., v.begin(), v.end(), o.begin(), sq));
  });
  row("transform 2", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    // The two inputs are the halves of v. The first has n / 2 elements and the second at least as
    // many, so reading n / 2 from m stays inside: 18 of 19 for n = 37.
    auto m = v.begin() + n / 2;
    return pos(o, std::transform(pol..., v.begin(), m, m, o.begin(), std::minus<>()));
  });
  // The output range is the input range itself, which transform allows. Each element must be read
  // before its own slot is written.
  row("transform in place", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return pos(v, std::transform(pol..., v.begin(), v.end(), v.begin(), sq));
  });
  row("replace", [&](Ints& v, Ints&, const auto&... pol) -> long {
    std::replace(pol..., v.begin(), v.end(), key, -7);
    return 0;
  });
  row("replace_if", [&](Ints& v, Ints&, const auto&... pol) -> long {
    std::replace_if(pol..., v.begin(), v.end(), odd, -7);
    return 0;
  });
  row("replace_copy", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    return pos(o, std::replace_copy(pol..., v.begin(), v.end(), o.begin(), key, -7));
  });
  row("replace_copy_if", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    return pos(o, std::replace_copy_if(pol..., v.begin(), v.end(), o.begin(), odd, -7));
  });
  row("fill", [&](Ints& v, Ints&, const auto&... pol) -> long {
    // Starts a third of the way in, so the leading elements must stay as they were; a fill that
    // begins too early changes them.
    std::fill(pol..., v.begin() + n / 3, v.end(), 5);
    return 0;
  });
  row("fill_n", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return pos(v, std::fill_n(pol..., v.begin(), n / 2, 5));
  });
  row("generate", [&](Ints& v, Ints&, const auto&... pol) -> long {
    std::generate(pol..., v.begin(), v.end(), [] { return 9; });
    return 0;
  });
  row("generate_n", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return pos(v, std::generate_n(pol..., v.begin(), n / 2, [] { return 9; }));
  });
  // The comparison takes in the whole of v, including the elements past the returned position. The
  // standard leaves their values unspecified, so this row asks for more than that: the policy
  // forms must leave the same tail as the plain one.
  row("remove", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return pos(v, std::remove(pol..., v.begin(), v.end(), key));
  });
  row("remove_if", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return pos(v, std::remove_if(pol..., v.begin(), v.end(), odd));
  });
  row("remove_copy", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    return pos(o, std::remove_copy(pol..., v.begin(), v.end(), o.begin(), key));
  });
  row("remove_copy_if", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    return pos(o, std::remove_copy_if(pol..., v.begin(), v.end(), o.begin(), odd));
  });
  row("unique", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return pos(v, std::unique(pol..., v.begin(), v.end()));
  });
  row("unique pred", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return pos(v, std::unique(pol..., v.begin(), v.end(), near));
  });
  row("unique_copy", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    return pos(o, std::unique_copy(pol..., v.begin(), v.end(), o.begin()));
  });
  row("unique_copy pred", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    return pos(o, std::unique_copy(pol..., v.begin(), v.end(), o.begin(), near));
  });
  row("reverse", [&](Ints& v, Ints&, const auto&... pol) -> long {
    std::reverse(pol..., v.begin(), v.end());
    return 0;
  });
  row("reverse_copy", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    return pos(o, std::reverse_copy(pol..., v.begin(), v.end(), o.begin()));
  });
  row("rotate", [&](Ints& v, Ints&, const auto&... pol) -> long {
    // The returned position is where the old first element now stands, n - n / 3: for n = 37 that
    // is 37 - 12 = 25.
    return pos(v, std::rotate(pol..., v.begin(), v.begin() + n / 3, v.end()));
  });
  row("rotate_copy", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    return pos(o, std::rotate_copy(pol..., v.begin(), v.begin() + n / 3, v.end(), o.begin()));
  });

  // Partitions.
  row("is_partitioned", [&](Ints& v, Ints&, const auto&... pol) -> long {
    // The setup uses the plain partition so that the policy form under test starts from the same
    // arrangement in each call.
    std::partition(v.begin(), v.end(), odd);
    // Two answers share one long: the first counts 2 and the second 1, so a change in either
    // changes the sum. The first is true by the setup; the second depends on where the values
    // below 3 ended up.
    return std::is_partitioned(pol..., v.begin(), v.end(), odd) * 2 +
           std::is_partitioned(pol..., v.begin(), v.end(), [](int x) { return x < 3; });
  });
  // The elements are compared in place, not only the boundary, so the policy forms must leave each
  // group in the same order as the plain call, though partition itself promises no order.
  row("partition", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return pos(v, std::partition(pol..., v.begin(), v.end(), odd));
  });
  row("stable_partition", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return pos(v, std::stable_partition(pol..., v.begin(), v.end(), odd));
  });
  row("partition_copy", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    // The second output starts at n + 1, not at n, so at least the slot o[n] lies between the two
    // outputs and must still hold -1 afterwards.
    auto r = std::partition_copy(pol..., v.begin(), v.end(), o.begin(), o.begin() + n + 1, odd);
    return pos(o, r.first) * 1000003 + pos(o, r.second);
  });

  // Sorting and sorted ranges.
  row("sort", [&](Ints& v, Ints&, const auto&... pol) -> long {
    std::sort(pol..., v.begin(), v.end());
    return 0;
  });
  row("sort comp", [&](Ints& v, Ints&, const auto&... pol) -> long {
    std::sort(pol..., v.begin(), v.end(), gt);
    return 0;
  });
  row("stable_sort", [&](Ints& v, Ints&, const auto&... pol) -> long {
    std::stable_sort(pol..., v.begin(), v.end());
    return 0;
  });
  row("stable_sort comp", [&](Ints& v, Ints&, const auto&... pol) -> long {
    // Equal under the order but told apart by the comparison of the rows.
    std::stable_sort(pol..., v.begin(), v.end(), [](int a, int b) { return a / 4 < b / 4; });
    return 0;
  });
  // The first n / 3 elements have one right answer. Those behind them are left in an unspecified
  // order, yet the row compares them too, so the forms have to agree there as well.
  row("partial_sort", [&](Ints& v, Ints&, const auto&... pol) -> long {
    std::partial_sort(pol..., v.begin(), v.begin() + n / 3, v.end());
    return 0;
  });
  row("partial_sort comp", [&](Ints& v, Ints&, const auto&... pol) -> long {
    std::partial_sort(pol..., v.begin(), v.begin() + n / 3, v.end(), gt);
    return 0;
  });
  row("partial_sort_copy", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    // The destination has room for n / 2 elements, fewer than the input, so the algorithm must
    // pick the smallest ones and must not write past that end.
    return pos(o, std::partial_sort_copy(pol..., v.begin(), v.end(), o.begin(), o.begin() + n / 2));
  });
  row("partial_sort_copy comp", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    return pos(
        o, std::partial_sort_copy(pol..., v.begin(), v.end(), o.begin(), o.begin() + n / 2, gt));
  });
  row("is_sorted", [&](Ints& v, Ints&, const auto&... pol) -> long {
    auto m = halves(v);
    return std::is_sorted(pol..., v.begin(), m) * 2 + std::is_sorted(pol..., v.begin(), v.end());
  });
  row("is_sorted comp", [&](Ints& v, Ints&, const auto&... pol) -> long {
    auto m = halves(v);
    return std::is_sorted(pol..., m, v.end(), lt) * 2 +
           std::is_sorted(pol..., v.begin(), v.end(), gt);
  });
  row("is_sorted_until", [&](Ints& v, Ints&, const auto&... pol) -> long {
    halves(v);
    return pos(v, std::is_sorted_until(pol..., v.begin(), v.end()));
  });
  row("is_sorted_until comp", [&](Ints& v, Ints&, const auto&... pol) -> long {
    halves(v);
    return pos(v, std::is_sorted_until(pol..., v.begin(), v.end(), lt));
  });
  // nth_element leaves an unspecified order around the nth: compare the
  // nth and the partition it leaves.
  row("nth_element", [&](Ints& v, Ints&, const auto&... pol) -> long {
    // An empty range has no nth element, and the dereference further down needs one.
    if (n == 0) return 0;
    auto nth = v.begin() + n / 2;
    std::nth_element(pol..., v.begin(), nth, v.end());
    bool parted = std::all_of(v.begin(), nth, [&](int x) { return x <= *nth; }) &&
                  std::all_of(nth, v.end(), [&](int x) { return x >= *nth; });
    // Doubling leaves the lowest bit free for the partition flag, so a wrong nth value and a
    // broken partition both change the result.
    long r = *nth * 2 + parted;
    // Sorting afterwards removes the unspecified order before v is compared, while a lost or
    // duplicated element still shows. It must come after r is computed, because nth would
    // otherwise point at a differently chosen arrangement.
    std::sort(v.begin(), v.end());
    return r;
  });
  row("nth_element comp", [&](Ints& v, Ints&, const auto&... pol) -> long {
    if (n == 0) return 0;
    auto nth = v.begin() + n / 4;
    std::nth_element(pol..., v.begin(), nth, v.end(), gt);
    long r = *nth;
    std::sort(v.begin(), v.end());
    return r;
  });
  row("merge", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    auto m = halves(v);
    return pos(o, std::merge(pol..., v.begin(), m, m, v.end(), o.begin()));
  });
  row("merge comp", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    // halves sorts ascending, but a merge under gt requires both inputs in descending order, so
    // the two halves are sorted by hand with the same comparator.
    auto m = v.begin() + n / 2;
    std::sort(v.begin(), m, gt);
    std::sort(m, v.end(), gt);
    return pos(o, std::merge(pol..., v.begin(), m, m, v.end(), o.begin(), gt));
  });
  row("inplace_merge", [&](Ints& v, Ints&, const auto&... pol) -> long {
    auto m = halves(v);
    std::inplace_merge(pol..., v.begin(), m, v.end());
    return 0;
  });
  row("inplace_merge comp", [&](Ints& v, Ints&, const auto&... pol) -> long {
    auto m = v.begin() + n / 2;
    std::sort(v.begin(), m, gt);
    std::sort(m, v.end(), gt);
    std::inplace_merge(pol..., v.begin(), m, v.end(), gt);
    return 0;
  });
  row("includes", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    auto m = halves(v);
    // Copies the first third of the sorted second half, which is a true subset by construction: 6
    // of 19 elements for n = 37. The first includes below must therefore be true and adds 2; the
    // second one, between the two halves, depends on the data.
    std::copy(m, m + (v.end() - m) / 3, o.begin());
    return std::includes(pol..., m, v.end(), o.begin(), o.begin() + (v.end() - m) / 3) * 2 +
           std::includes(pol..., v.begin(), m, m, v.end());
  });
  row("includes comp", [&](Ints& v, Ints&, const auto&... pol) -> long {
    auto m = halves(v);
    return std::includes(pol..., v.begin(), m, m, m + (v.end() - m) / 4, lt);
  });
  row("set_union", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    auto m = halves(v);
    // Both halves come from v, so the union writes at most n elements and fits in o with filler
    // left behind it.
    return pos(o, std::set_union(pol..., v.begin(), m, m, v.end(), o.begin()));
  });
  row("set_union comp", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    auto m = halves(v);
    return pos(o, std::set_union(pol..., v.begin(), m, m, v.end(), o.begin(), lt));
  });
  row("set_intersection", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    auto m = halves(v);
    return pos(o, std::set_intersection(pol..., v.begin(), m, m, v.end(), o.begin()));
  });
  row("set_intersection comp", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    auto m = halves(v);
    return pos(o, std::set_intersection(pol..., v.begin(), m, m, v.end(), o.begin(), lt));
  });
  row("set_difference", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    auto m = halves(v);
    return pos(o, std::set_difference(pol..., v.begin(), m, m, v.end(), o.begin()));
  });
  row("set_difference comp", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    auto m = halves(v);
    return pos(o, std::set_difference(pol..., v.begin(), m, m, v.end(), o.begin(), lt));
  });
  row("set_symmetric_difference", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    auto m = halves(v);
    return pos(o, std::set_symmetric_difference(pol..., v.begin(), m, m, v.end(), o.begin()));
  });
  row("set_symmetric_difference comp", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    auto m = halves(v);
    return pos(o, std::set_symmetric_difference(pol..., v.begin(), m, m, v.end(), o.begin(), lt));
  });

  // Heaps, minimum and maximum, lexicographical comparison.
  row("is_heap", [&](Ints& v, Ints&, const auto&... pol) -> long {
    // Turns the first half alone into a heap, so the first answer is true and the answer for the
    // whole range depends on how the remaining elements compare with their parents.
    std::make_heap(v.begin(), v.begin() + n / 2);
    return std::is_heap(pol..., v.begin(), v.begin() + n / 2) * 2 +
           std::is_heap(pol..., v.begin(), v.end());
  });
  row("is_heap comp", [&](Ints& v, Ints&, const auto&... pol) -> long {
    // Under gt the heap has its smallest element at the front. Checking it with gt gives true;
    // checking it again with lt shows that the comparator passed in is the one applied.
    std::make_heap(v.begin(), v.end(), gt);
    return std::is_heap(pol..., v.begin(), v.end(), gt) * 2 +
           std::is_heap(pol..., v.begin(), v.end(), lt);
  });
  row("is_heap_until", [&](Ints& v, Ints&, const auto&... pol) -> long {
    std::make_heap(v.begin(), v.begin() + n / 2);
    return pos(v, std::is_heap_until(pol..., v.begin(), v.end()));
  });
  row("is_heap_until comp", [&](Ints& v, Ints&, const auto&... pol) -> long {
    std::make_heap(v.begin(), v.begin() + n / 2, gt);
    return pos(v, std::is_heap_until(pol..., v.begin(), v.end(), gt));
  });
  row("min_element", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return pos(v, std::min_element(pol..., v.begin(), v.end()));
  });
  row("min_element comp", [&](Ints& v, Ints&, const auto&... pol) -> long {
    // The order is reversed, so the minimum under gt is the largest value, and with ties the first
    // of them.
    return pos(v, std::min_element(pol..., v.begin(), v.end(), gt));
  });
  row("max_element", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return pos(v, std::max_element(pol..., v.begin(), v.end()));
  });
  row("max_element comp", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return pos(v, std::max_element(pol..., v.begin(), v.end(), gt));
  });
  row("minmax_element", [&](Ints& v, Ints&, const auto&... pol) -> long {
    // Both iterators point into v, hence v is passed twice. Ties matter: the minimum is the first
    // smallest and the maximum the last largest.
    return pos2(v, v, std::minmax_element(pol..., v.begin(), v.end()));
  });
  row("minmax_element comp", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return pos2(v, v, std::minmax_element(pol..., v.begin(), v.end(), gt));
  });
  row("lexicographical_compare", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    other(o);
    // The copy in o is larger at n / 2, so v precedes o and not the other way round, which gives 2
    // for a non-empty input. Two empty ranges give 0, since neither precedes the other.
    return std::lexicographical_compare(pol..., v.begin(), v.end(), o.begin(), o.begin() + n) * 2 +
           std::lexicographical_compare(pol..., o.begin(), o.begin() + n, v.begin(), v.end());
  });
  row("lexicographical_compare comp", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    other(o);
    return std::lexicographical_compare(pol..., v.begin(), v.end(), o.begin(), o.begin() + n, gt);
  });

  // <numeric>. The order of a reduction is unspecified: the operations
  // here are associative and commutative.
  row("reduce", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return std::reduce(pol..., v.begin(), v.end());
  });
  row("reduce init", [&](Ints& v, Ints&, const auto&... pol) -> long {
    // The type of the initial value sets the type of the sum, so 5L makes this a reduction in long
    // over int elements, unlike the row above.
    return std::reduce(pol..., v.begin(), v.end(), 5L);
  });
  row("reduce op", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return std::reduce(pol..., v.begin(), v.end(), -1, [](int a, int b) { return std::max(a, b); });
  });
  row("transform_reduce 2", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    other(o);
    return std::transform_reduce(pol..., v.begin(), v.end(), o.begin(), 3L);
  });
  row("transform_reduce 2 ops", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    other(o);
    // Adds up the results of eq, so it counts the places where v and its changed copy agree: n - 1
    // for a non-empty input, such as 36 for n = 37.
    return std::transform_reduce(pol..., v.begin(), v.end(), o.begin(), 0L, std::plus<>(), eq);
  });
  row("transform_reduce 1", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return std::transform_reduce(pol..., v.begin(), v.end(), 0L, std::plus<>(), sq);
  });
  // The scans need only associativity, so they get an operation that is
  // associative but not commutative: composition of affine maps
  // x -> m x + k modulo 1021, the map (m, k) held as m << 10 | k.
  auto affine = [](long a, long b) {
    // Applies a first and then b. With a = (2, 3) and b = (4, 5) the result is m = 2 * 4 = 8 and k
    // = 3 * 4 + 5 = 17; the other order gives k = 5 * 2 + 3 = 13, so swapped chunks show. The
    // modulus is below 1024, so k stays within the low ten bits and the packed value still fits an
    // int.
    return (a >> 10) * (b >> 10) % 1021 << 10 | ((a & 1023) * (b >> 10) + (b & 1023)) % 1021;
  };
  // Turns a plain element into a packed map with m from 1 to 5 and k below 1000. For x = 37 this
  // is m = 3, k = 37, or 3 * 1024 + 37 = 3109. A negative x would spill sign bits into m.
  auto tenc = [](int x) { return long((x % 5 + 1) << 10 | x % 1000); };
  auto encode = [](Ints& v) {
    // Rewrites v itself into packed maps, with m from 2 to 8, so the operation can be applied to
    // the elements directly. x = 10 becomes m = 5, k = 10, or 5130. Each copy is encoded once,
    // before its scan, so the inputs stay equal.
    for (int& x : v) x = (x % 7 + 2) << 10 | x % 1000;
  };
  row("exclusive_scan", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    // The first output is the initial value 4 and the last input element enters no output, so an
    // off-by-one at a chunk edge shifts the sums that follow.
    return pos(o, std::exclusive_scan(pol..., v.begin(), v.end(), o.begin(), 4));
  });
  row("exclusive_scan op", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    encode(v);
    return pos(o, std::exclusive_scan(pol..., v.begin(), v.end(), o.begin(), 3L << 10 | 4, affine));
  });
  row("exclusive_scan in place", [&](Ints& v, Ints&, const auto&... pol) -> long {
    // Output i replaces the element that output i + 1 still needs, so the scan must read each
    // element before overwriting it.
    return pos(v, std::exclusive_scan(pol..., v.begin(), v.end(), v.begin(), 4));
  });
  row("inclusive_scan", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    return pos(o, std::inclusive_scan(pol..., v.begin(), v.end(), o.begin()));
  });
  row("inclusive_scan op", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    encode(v);
    return pos(o, std::inclusive_scan(pol..., v.begin(), v.end(), o.begin(), affine));
  });
  row("inclusive_scan op init", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    encode(v);
    return pos(o, std::inclusive_scan(pol..., v.begin(), v.end(), o.begin(), affine, 2L << 10 | 9));
  });
  row("transform_exclusive_scan", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    return pos(o, std::transform_exclusive_scan(pol..., v.begin(), v.end(), o.begin(), 2L << 10 | 1,
                                                affine, tenc));
  });
  row("transform_inclusive_scan", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    return pos(o,
               std::transform_inclusive_scan(pol..., v.begin(), v.end(), o.begin(), affine, tenc));
  });
  row("transform_inclusive_scan init", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    return pos(o, std::transform_inclusive_scan(pol..., v.begin(), v.end(), o.begin(), affine, tenc,
                                                2L << 10 | 9));
  });
  row("adjacent_difference", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    return pos(o, std::adjacent_difference(pol..., v.begin(), v.end(), o.begin()));
  });
  row("adjacent_difference op", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    encode(v);
    // The first element is copied as it is; each later output is affine(current, previous). As
    // affine does not commute, swapping the two arguments would change the output.
    return pos(o, std::adjacent_difference(pol..., v.begin(), v.end(), o.begin(), affine));
  });

  // <memory>, on ints (their storage may be reused without destruction).
  row("uninitialized_default_construct", [&](Ints& v, Ints&, const auto&... pol) -> long {
    std::uninitialized_default_construct(pol..., v.begin(), v.end());
    return 0;
  });
  row("uninitialized_default_construct_n", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return pos(v, std::uninitialized_default_construct_n(pol..., v.begin(), n / 2));
  });
  row("uninitialized_value_construct", [&](Ints& v, Ints&, const auto&... pol) -> long {
    // Value construction sets an int to 0, so the elements from n / 3 on become 0 and those before
    // it must be left alone.
    std::uninitialized_value_construct(pol..., v.begin() + n / 3, v.end());
    return 0;
  });
  row("uninitialized_value_construct_n", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return pos(v, std::uninitialized_value_construct_n(pol..., v.begin(), n / 2));
  });
  row("uninitialized_copy", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    return pos(o, std::uninitialized_copy(pol..., v.begin(), v.end(), o.begin()));
  });
  row("uninitialized_copy_n", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    return pos(o, std::uninitialized_copy_n(pol..., v.begin(), n / 2, o.begin()));
  });
  row("uninitialized_move", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    return pos(o, std::uninitialized_move(pol..., v.begin(), v.end(), o.begin()));
  });
  row("uninitialized_move_n", [&](Ints& v, Ints& o, const auto&... pol) -> long {
    return pos2(v, o, std::uninitialized_move_n(pol..., v.begin(), n / 2, o.begin()));
  });
  row("uninitialized_fill", [&](Ints& v, Ints&, const auto&... pol) -> long {
    std::uninitialized_fill(pol..., v.begin(), v.end(), 6);
    return 0;
  });
  row("uninitialized_fill_n", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return pos(v, std::uninitialized_fill_n(pol..., v.begin(), n / 2, 6));
  });
  row("destroy", [&](Ints& v, Ints&, const auto&... pol) -> long {
    std::destroy(pol..., v.begin(), v.end());
    return 0;
  });
  row("destroy_n", [&](Ints& v, Ints&, const auto&... pol) -> long {
    return pos(v, std::destroy_n(pol..., v.begin(), n));
  });
}

void test_every_overload() {
  // 0, 1 and 2 reach the cases where n / 2, n / 3 or a whole half is empty; 37 is odd, so the
  // halves differ in length.
  for (size_t n : {0, 1, 2, 37, 1000}) every_overload(n);
}

// Past the cut-off the parallel forms split the work over threads: each
// must still give the sequential answer, on inputs that make the sort's
// cuts uneven or useless.
std::atomic<int> threads_seen{0};
template <class P>
void split_forms(const P& p, const char* pname, const char* iname, const Ints& in) {
  char label[80];
  // Formats into the one shared buffer and returns a pointer to it, so a label is good only until
  // the next call.
  auto at = [&](const char* name) {
    snprintf(label, sizeof label, "%s %s %s", name, pname, iname);
    return label;
  };
  const size_t n = in.size();
  auto gt = [](int a, int b) { return a > b; };
  // From here on a goes through the policy form and b through the plain one. Both are reset from
  // in before each of the two sorts and before for_each.
  Ints a = in, b = in;
  std::sort(p, a.begin(), a.end());
  std::sort(b.begin(), b.end());
  CHECK_AT(a == b, at("sort"));
  a = in, b = in;
  std::sort(p, a.begin(), a.end(), gt);
  std::sort(b.begin(), b.end(), gt);
  CHECK_AT(a == b, at("sort comp"));

  a = in, b = in;
  auto f = [](int& x) {
    // The flag is thread_local, so in this lambda a thread raises the shared counter on its first
    // element and not on later ones. The counter is atomic because several threads may arrive at
    // once.
    thread_local bool counted = false;
    if (!counted) {
      counted = true;
      ++threads_seen;
    }
    x = x * 3 + 1;
  };
  std::for_each(p, a.begin(), a.end(), f);
  std::for_each(b.begin(), b.end(), f);
  CHECK_AT(a == b, at("for_each"));
  // Runs on the already changed a, without a reset, so an element 10 goes to 31 and then to 94.
  // The last five elements must keep their first result, which exposes a chunk that runs past the
  // count. The input must have at least five elements, or n - 5 would wrap.
  CHECK_AT(std::for_each_n(p, a.begin(), n - 5, f) == a.begin() + (n - 5), at("for_each_n"));
  std::for_each_n(b.begin(), n - 5, f);
  CHECK_AT(a == b, at("for_each_n"));

  Ints o1(n), o2(n);
  // The remainder is taken before squaring: 100002 squared would overflow an int, while 999 * 999
  // does not. The second remainder bounds the result to 0 to 1000.
  auto sq = [](int x) { return x % 1000 * (x % 1000) % 1001; };
  CHECK_AT(std::transform(p, in.begin(), in.end(), o1.begin(), sq) == o1.end(), at("transform"));
  std::transform(in.begin(), in.end(), o2.begin(), sq);
  CHECK_AT(o1 == o2, at("transform"));
  const Ints small = o1;  // below 1001: no sum or product of two overflows an int
  CHECK_AT(
      std::transform(p, in.begin(), in.end(), a.begin(), o1.begin(), std::minus<>()) == o1.end(),
      at("transform 2"));
  std::transform(in.begin(), in.end(), a.begin(), o2.begin(), std::minus<>());
  CHECK_AT(o1 == o2, at("transform 2"));

  CHECK_AT(std::reduce(p, small.begin(), small.end()) == std::reduce(small.begin(), small.end()),
           at("reduce"));
  // The long initial value is needed for the sum: the sorted input adds up to 100003 * 100002 / 2
  // = 5000250003, which is more than a 32-bit int holds.
  CHECK_AT(std::reduce(p, in.begin(), in.end(), 7L) == std::reduce(in.begin(), in.end(), 7L),
           at("reduce init"));
  // Takes both arguments as long because std::max needs two operands of one type, and a reduction
  // may pair the long accumulator with an int element.
  auto mx = [](long x, long y) { return std::max(x, y); };
  CHECK_AT(
      std::reduce(p, in.begin(), in.end(), -1L, mx) == std::reduce(in.begin(), in.end(), -1L, mx),
      at("reduce op"));
  // Pairing in with small keeps each int product in range: at most 100002 * 1000 = 100002000. The
  // products are then summed in long, as the initial value 3L asks.
  CHECK_AT(std::transform_reduce(p, in.begin(), in.end(), small.begin(), 3L) ==
               std::transform_reduce(in.begin(), in.end(), small.begin(), 3L),
           at("transform_reduce 2"));
  // Counts places that differ. After the for_each steps a holds 9x + 4, or 3x + 1 in the last five
  // places, and neither equals a non-negative x, so the count is the full 100003. A skipped or
  // repeated chunk changes it.
  auto diff = [](int x, int y) { return long(x != y); };
  CHECK_AT(std::transform_reduce(p, in.begin(), in.end(), a.begin(), 0L, std::plus<>(), diff) ==
               std::transform_reduce(in.begin(), in.end(), a.begin(), 0L, std::plus<>(), diff),
           at("transform_reduce 2 ops"));
  CHECK_AT(std::transform_reduce(p, in.begin(), in.end(), 0L, std::plus<>(), sq) ==
               std::transform_reduce(in.begin(), in.end(), 0L, std::plus<>(), sq),
           at("transform_reduce 1"));
}

void test_split_forms() {
  // An odd length, so cutting it into an even number of equal pieces leaves a remainder that some
  // piece must take.
  const size_t n = 100003;
  Ints sorted(n), equal(n, 4), organ(n);
  for (size_t i = 0; i < n; ++i) {
    sorted[i] = int(i);
    // Rises from 0 to 50000, jumps to 50002 at the middle and falls to 1, so the first, middle and
    // last elements say little about where a good pivot lies.
    organ[i] = int(i < n / 2 ? i : n - i);
  }
  const Ints reversed(sorted.rbegin(), sorted.rend());
  struct {
    const char* name;
    // A reference member. The vector returned by pattern(n) lives as long as the array because the
    // braces initialise an aggregate directly; giving the struct a constructor would leave this
    // reference dangling.
    const Ints& v;
  } inputs[] = {{"pattern", pattern(n)},
                {"sorted", sorted},
                {"reversed", reversed},
                {"equal", equal},
                {"organ pipe", organ}};
  for (const auto& in : inputs) {
    split_forms(ex::par, "par", in.name, in.v);
    split_forms(ex::par_unseq, "par_unseq", in.name, in.v);
  }
  // Where there are threads to split over, the work did spread.
  CHECK(threads_seen > 1 || std::__exec::__parallelism() < 2);
}

// Objects with a destructor, built and torn down in raw storage.
void test_memory_objects() {
  std::vector<std::string> src;
  // Forty characters exceed the internal buffer of the common string implementations, so the
  // elements own heap memory and their construction and destruction have real effects. The letters
  // repeat after 26 elements.
  for (int i = 0; i < 300; ++i) src.push_back(std::string(40, char('a' + i % 26)));
  std::allocator<std::string> a;
  // Gives storage without objects. The steps below must keep their order: construct, destroy,
  // construct again by moving, destroy, and deallocate last with the same size.
  std::string* raw = a.allocate(src.size());
  std::string* end = std::uninitialized_copy(ex::par, src.begin(), src.end(), raw);
  // The comparison with src belongs here, while src still holds its strings; the move below leaves
  // them valid but with unspecified contents.
  CHECK(end == raw + src.size() && std::equal(raw, end, src.begin()));
  std::destroy(ex::par, raw, end);
  CHECK(std::uninitialized_move_n(ex::par_unseq, src.begin(), 300, raw).second == end);
  // Compares with a freshly built string because src has been moved from. 299 % 26 is 13, so the
  // last element is forty times the letter n.
  CHECK(raw[299] == std::string(40, char('a' + 299 % 26)));
  CHECK(std::destroy_n(ex::seq, raw, 300) == end);
  a.deallocate(raw, src.size());
}

// The policy overloads take part only when the first argument is a policy.
template <class X, class = void>
struct find_takes : std::false_type {};
// The expression passes four arguments to find, while the plain form takes three, so it is well
// formed only when a policy overload accepts X. Otherwise substitution fails quietly and the
// primary template answers false.
template <class X>
struct find_takes<X, std::void_t<decltype(std::find(std::declval<X>(), (int*)0, (int*)0, 0))>>
    : std::true_type {};
struct not_a_policy {};
// Inherits from a policy, yet the trait is false for it: the trait knows the policy types
// themselves, not classes derived from them. The overloads must therefore reject it.
struct derived_policy : ex::parallel_policy {};

static_assert(std::is_execution_policy_v<ex::sequenced_policy> &&
              std::is_execution_policy_v<ex::parallel_policy> &&
              std::is_execution_policy_v<ex::parallel_unsequenced_policy>);
static_assert(
    std::is_base_of<std::true_type, std::is_execution_policy<ex::parallel_policy>>::value &&
    std::is_base_of<std::false_type, std::is_execution_policy<int>>::value);
// The trait itself does not see through references or cv: the overloads
// decay first.
static_assert(!std::is_execution_policy_v<const ex::sequenced_policy&> &&
              !std::is_execution_policy_v<derived_policy>);
// A const reference, a temporary and a non-const reference must all be accepted, as the overloads
// strip reference and const before asking the trait.
static_assert(find_takes<const ex::parallel_policy&>::value &&
              find_takes<ex::sequenced_policy>::value &&
              find_takes<ex::parallel_unsequenced_policy&>::value);
static_assert(!find_takes<not_a_policy>::value && !find_takes<int*>::value &&
              !find_takes<derived_policy>::value);
// The plain for_each returns its function object, so a void result shows that the policy overload
// was chosen. The call sits in decltype and is not run.
static_assert(std::is_same<decltype(std::for_each(ex::par, (int*)0, (int*)0, (void (*)(int))0)),
                           void>::value);

// Plain calls whose arguments could line up with a policy overload of the
// same arity.
void test_plain_calls() {
  int a[5] = {5, 1, 4, 1, 3};
  int b[5] = {0};
  std::fill(a, a + 2, 2);  // fill(int*, int*, int)
  // The array is now 2, 2, 4, 1, 3, and the expected numbers below rest on it: the sum is 12, and
  // adding the first two elements to the next two gives 6 and 3.
  CHECK(a[0] == 2 && a[1] == 2 && a[2] == 4);
  CHECK(std::find(a, a + 5, 4) == a + 2);
  CHECK(std::transform(a, a + 2, a + 2, b, std::plus<>()) == b + 2 && b[0] == 6 && b[1] == 3);
  // Four pointers of one type could be read as a policy and three iterators; the call must compare
  // two ranges of two elements instead.
  CHECK(std::equal(a, a + 2, a + 0, a + 2));
  CHECK(std::reduce(a, a + 5, 0, std::plus<>()) == 12);
  CHECK(std::search_n(a, a + 5, 2, 2, std::equal_to<>()) == a);
  // With the initial value 10 the running sums are 10 + 2 = 12 and 12 + 2 = 14.
  CHECK(std::inclusive_scan(a, a + 2, b, std::plus<>(), 10) == b + 2 && b[1] == 14);
  CHECK(std::transform_reduce(a, a + 2, a, 0, std::plus<>(), std::multiplies<>()) == 8);
  CHECK(std::uninitialized_fill_n(b, 2, 8) == b + 2 && b[1] == 8);
  // A plain algorithm still lets an exception out.
  bool caught = false;
  // The third element is 4, so the throw happens in the middle of the range, and without a policy
  // it must reach this handler.
  try {
    std::for_each(a, a + 5, [](int x) {
      if (x == 4) throw x;
    });
  } catch (int x) {
    caught = x == 4;
  }
  CHECK(caught);
}

// An exception escaping under a policy ends the program, from the calling
// thread and from a worker.
struct throws_copy {
  int v = 0;
  throws_copy() = default;
  throws_copy(const throws_copy& o) : v(o.v) {
    // Copying an object whose v is 3 fails, while default construction and copies of other values
    // succeed, so a test picks the failing element by setting v.
    if (v == 3) throw v;
  }
};
template <class P>
void throw_in_for_each_body() {
  Ints v(100000, 1);
  // The one throwing element is seven from the end, so a split by position places it in the last
  // piece instead of the first.
  v[v.size() - 7] = 2;
  std::for_each(P(), v.begin(), v.end(), [](int x) {
    if (x == 2) throw x;
  });
}
template <class P>
void throw_in_sort_body() {
  Ints v = pattern(100000);
  // The policy is a template parameter and is made on the spot, which lets the body be a function
  // without arguments, as caught_or_exit and the table need. The exception comes from the
  // comparator once it is handed a 5.
  std::sort(P(), v.begin(), v.end(), [](int a, int b) {
    if (a == 5 || b == 5) throw std::bad_alloc();
    return a < b;
  });
}
template <class P>
void throw_in_reduce_body() {
  Ints v = pattern(100000);
  std::reduce(P(), v.begin(), v.end(), 0, [](int a, int b) -> int {
    if (a == 7 || b == 7) throw 7;
    return a + b;
  });
}
template <class P>
void throw_in_uninitialized_copy_body() {
  throws_copy src[5];
  // The first four copies succeed and the fifth throws, so the failure comes when constructed
  // objects already exist in raw.
  src[4].v = 3;
  alignas(throws_copy) unsigned char raw[sizeof src];
  std::uninitialized_copy(P(), src, src + 5, reinterpret_cast<throws_copy*>(raw));
}

// A catch around the call: only the policy overload may turn the exception
// into the end of the program.
template <void (*body)()>
void caught_or_exit() {
  // An exception that gets out of the algorithm ends in a clean exit with status 0, which differs
  // from the SIGABRT named in the table. Without this catch, an uncaught exception would also end
  // in terminate and hide the difference.
  try {
    body();
  } catch (...) {
    std::exit(0);
  }
}

void test_escaping_exception_terminates() {
  // Each row names an instantiation with both body and policy fixed, so all of them have the plain
  // type void (*)() and fit in one array.
  struct {
    const char* name;
    void (*fn)();
  } rows[] = {
      {"for_each seq", caught_or_exit<throw_in_for_each_body<ex::sequenced_policy>>},
      {"for_each par", caught_or_exit<throw_in_for_each_body<ex::parallel_policy>>},
      {"for_each par_unseq",
       caught_or_exit<throw_in_for_each_body<ex::parallel_unsequenced_policy>>},
      {"sort par", caught_or_exit<throw_in_sort_body<ex::parallel_policy>>},
      {"reduce par_unseq", caught_or_exit<throw_in_reduce_body<ex::parallel_unsequenced_policy>>},
      {"uninitialized_copy seq",
       caught_or_exit<throw_in_uninitialized_copy_body<ex::sequenced_policy>>},
      {"uninitialized_copy par",
       caught_or_exit<throw_in_uninitialized_copy_body<ex::parallel_policy>>},
  };
  // std::terminate calls abort by default, which raises SIGABRT; that signal is how the end of the
  // program is recognised.
  for (const auto& r : rows) CHECK_AT(CHECK_DEATH(r.fn, SIGABRT, 0, nullptr), r.name);
}

}  // namespace

int main() {
  test_every_overload();
  test_split_forms();
  test_memory_objects();
  test_plain_calls();
  test_escaping_exception_terminates();
  // The value from report becomes the exit status of the program.
  return check::report();
}
