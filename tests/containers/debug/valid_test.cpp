// Valid programs run unchanged under debug mode, and iterators become
// singular exactly where the standard invalidates them: all of a vector's
// when it reallocates, those from the change on otherwise; all of a
// deque's on insertion at either end (references stay); only the erased
// node's in a list or a tree; spliced, merged and swapped elements keep
// valid iterators; an unordered container's rehash or merge takes them all.
#include <algorithm>
#include <deque>
#include <forward_list>
#include <list>
#include <map>
#include <numeric>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "check.h"

namespace {

template <class _It>
bool singular(const _It& it) {
  return it._M_singular();
}

void vector_rules() {
  std::vector<int> v;
  v.reserve(8);
  v.assign({1, 2, 3, 4});
  auto first = v.begin(), third = v.begin() + 2, end = v.end();
  // Room left: an insertion in the middle keeps what comes before.
  v.insert(v.begin() + 2, 9);
  CHECK(!singular(first) && singular(third) && singular(end));
  CHECK_EQ(*first, 1);
  // Erasing keeps what comes before the erased element.
  auto second = v.begin() + 1;
  third = v.begin() + 2;
  v.erase(third);
  CHECK(!singular(first) && !singular(second) && singular(third));
  // push_back without reallocation: only the past-the-end iterators.
  end = v.end();
  auto last = v.end() - 1;
  v.push_back(5);
  CHECK(!singular(last) && singular(end));
  // Reallocation: every iterator.
  v.shrink_to_fit();
  first = v.begin();
  v.push_back(6);
  CHECK(singular(first));
  // reserve within capacity changes nothing.
  first = v.begin();
  v.reserve(1);
  CHECK(!singular(first));
  // Swap: iterators follow their elements.
  std::vector<int> w{7};
  auto wit = w.begin();
  v.swap(w);
  CHECK(!singular(wit) && wit._M_attached_to(&v) && *wit == 7);
  // Move: the same.
  std::vector<int> moved(std::move(v));
  CHECK(!singular(wit) && wit._M_attached_to(&moved));
  CHECK(wit == moved.begin());
}

void deque_rules() {
  std::deque<int> d{1, 2, 3};
  auto it = d.begin() + 1;
  int* ref = &d[1];
  d.push_back(4);
  d.push_front(0);
  CHECK(singular(it));
  CHECK(ref == &d[2]);
  // Erasing at either end: only the erased elements (and the end at the back).
  auto first = d.begin(), mid = d.begin() + 2, end = d.end();
  d.pop_front();
  CHECK(singular(first) && !singular(mid) && !singular(end));
  auto last = d.end() - 1;
  d.pop_back();
  CHECK(singular(last) && singular(end) && !singular(mid));
  CHECK_EQ(*mid, 2);
  // In the middle: all.
  mid = d.begin() + 1;
  d.erase(d.begin() + 1);
  CHECK(singular(mid));
  // The first of two erased: the second's iterator stays valid.
  std::deque<int> two{1, 2};
  auto second = two.begin() + 1, two_end = two.end();
  two.erase(two.begin());
  CHECK(!singular(second) && !singular(two_end) && *second == 2 && second == two.begin());
  // Erasing the last element (everything) takes the past-the-end iterators.
  two_end = two.end();
  two.pop_front();
  CHECK(singular(second) && singular(two_end));
  std::deque<int> three{1, 2, 3};
  auto three_end = three.end();
  three.erase(three.begin(), three.end());
  CHECK(singular(three_end));
}

void list_rules() {
  std::list<int> l{1, 2, 3, 4};
  auto a = l.begin(), b = std::next(a), c = std::next(b), end = l.end();
  l.erase(b);
  CHECK(!singular(a) && singular(b) && !singular(c) && !singular(end));
  CHECK(std::next(a) == c);
  // Insertion invalidates nothing.
  l.insert(c, 7);
  CHECK(!singular(a) && !singular(c) && !singular(end));
  // Spliced elements keep their iterators, now of the other list.
  std::list<int> m{10, 11};
  auto m0 = m.begin(), mend = m.end();
  l.splice(l.end(), m, m0);
  CHECK(!singular(m0) && m0._M_attached_to(&l) && *m0 == 10);
  CHECK(std::prev(l.end()) == m0);
  CHECK(!singular(mend) && mend._M_attached_to(&m));
  // remove and unique take only the removed nodes' iterators.
  auto c2 = c;
  l.remove(4);
  CHECK(!singular(a) && !singular(m0));
  CHECK(std::find(l.begin(), l.end(), 4) == l.end());
  CHECK(!singular(c2) || *c2 != 4);
  l.sort();
  CHECK(!singular(a) && !singular(m0));
  // A qualified std::swap swaps in place as the member does.
  std::list<int> n{20}, o{30};
  auto n0 = n.begin(), o0 = o.begin();
  std::swap(n, o);
  CHECK(!singular(n0) && n0._M_attached_to(&o) && !singular(o0) && o0 == n.begin());
  l.clear();
  CHECK(singular(a) && !singular(end));
  CHECK(end == l.end());
}

void forward_list_rules() {
  std::forward_list<int> f{1, 2, 3};
  auto a = f.begin(), b = std::next(a), c = std::next(b);
  f.erase_after(a);
  CHECK(!singular(a) && singular(b) && !singular(c));
  CHECK(std::next(a) == c);
  f.insert_after(f.before_begin(), 0);
  CHECK(!singular(a) && *f.begin() == 0);
  std::forward_list<int> g{5};
  auto g0 = g.begin();
  f.splice_after(f.before_begin(), g);
  CHECK(!singular(g0) && g0._M_attached_to(&f) && f.front() == 5);
}

void tree_rules() {
  std::map<int, int> m{{1, 1}, {2, 2}, {3, 3}};
  auto a = m.find(1), b = m.find(2), c = m.find(3), end = m.end();
  m.insert({4, 4});
  m.erase(2);
  CHECK(!singular(a) && singular(b) && !singular(c) && !singular(end));
  CHECK(std::next(a) == c);
  std::multiset<int> s{1, 1, 2};
  auto first = s.begin(), last = std::prev(s.end());
  CHECK_EQ(s.erase(1), 2u);
  CHECK(singular(first) && !singular(last) && last == s.begin());
  std::multiset<int> t{5};
  auto t0 = t.begin();
  std::swap(s, t);
  CHECK(!singular(last) && last._M_attached_to(&t) && !singular(t0) && t0 == s.begin());
#if __cplusplus >= 201703L
  // Merged elements keep their iterators, now of the destination.
  std::map<int, int> src{{10, 10}, {1, 99}};
  auto moved = src.find(10), kept = src.find(1);
  m.merge(src);
  CHECK(!singular(moved) && moved._M_attached_to(&m) && moved->second == 10);
  CHECK(!singular(kept) && kept._M_attached_to(&src) && kept->second == 99);
  auto node = m.extract(moved);
  CHECK(singular(moved) && !node.empty());
#endif
}

void unordered_rules() {
  std::unordered_map<int, int> u;
  u.reserve(64);
  u.emplace(1, 1);
  auto it = u.find(1);
  const size_t bucket = u.bucket(1);
  auto local = u.begin(bucket);
  // No rehash: insertions keep every iterator.
  for (int i = 2; i < 20; ++i) u.emplace(i, i);
  CHECK(!singular(it) && !singular(local) && it->second == 1);
  // Erasing takes the erased element's iterators only, local ones too.
  auto two = u.find(2);
  auto local_two = u.begin(u.bucket(2));
  while (local_two->first != 2) ++local_two;
  u.erase(two);
  CHECK(singular(two) && singular(local_two) && !singular(it) && !singular(local));
  // A rehash takes all of them.
  u.rehash(u.bucket_count() * 4);
  CHECK(singular(it) && singular(local));
  std::unordered_multiset<int> s{1, 1, 2};
  auto one = s.find(1), other = s.find(2);
  s.erase(1);
  CHECK(singular(one) && !singular(other) && *other == 2);
  std::unordered_multiset<int> s2{7};
  auto seven = s2.begin();
  std::swap(s, s2);
  CHECK(!singular(other) && other._M_attached_to(&s2) && !singular(seven) && seven == s.begin());
  // The insertion that rehashes returns a valid iterator (the old ones go).
  std::unordered_map<int, int> r;
  auto old = r.emplace(0, 0).first;
  const size_t buckets = r.bucket_count();
  for (int k = 1; r.bucket_count() == buckets; ++k) {
    auto res = r.emplace(k, k);
    CHECK(!singular(res.first) && res.first->first == k);
  }
  CHECK(singular(old));
  CHECK_EQ(++r[-1], 1);
#if __cplusplus >= 201703L
  // An unordered merge makes the moved elements' iterators and all the
  // destination's singular; the source's remaining elements keep theirs.
  std::unordered_map<int, int> dst;
  dst.reserve(64);
  auto d1 = dst.emplace(1, 1).first;
  std::unordered_map<int, int> src{{10, 10}, {1, 99}};
  auto moved = src.find(10), kept = src.find(1), src_end = src.end();
  std::unordered_map<int, int>::const_iterator moved_const = moved;
  auto moved_local = src.begin(src.bucket(10));
  while (moved_local->first != 10) ++moved_local;
  auto kept_local = src.begin(src.bucket(1));
  while (kept_local->first != 1) ++kept_local;
  dst.merge(src);
  CHECK(singular(moved) && singular(moved_const) && singular(moved_local));
  CHECK(singular(d1) && dst.find(10)->second == 10 && dst.count(1) == 1);
  CHECK(!singular(kept) && kept._M_attached_to(&src) && kept->second == 99);
  CHECK(!singular(kept_local) && kept_local->second == 99 && !singular(src_end));
  // From a container of another type alike.
  std::unordered_multimap<int, int> other_src{{20, 20}};
  auto other_moved = other_src.begin();
  auto d10 = dst.find(10);
  dst.merge(other_src);
  CHECK(singular(other_moved) && singular(d10) && dst.count(20) == 1 && other_src.empty());
  std::unordered_set<int> small{-1};
  std::unordered_set<int> big;
  for (int k = 0; k < 100; ++k) big.insert(k);
  auto small_it = small.begin(), big_it = big.find(50);
  small.merge(big);
  CHECK(singular(small_it) && singular(big_it) && small.size() == 101);
#endif
}

// An ordinary program: algorithms through safe iterators.
void ordinary_program() {
  std::vector<int> v(100);
  std::iota(v.begin(), v.end(), 0);
  std::reverse(v.begin(), v.end());
  std::sort(v.begin(), v.end());
  CHECK(std::is_sorted(v.begin(), v.end()));
  CHECK_EQ(std::accumulate(v.rbegin(), v.rend(), 0), 4950);
  std::deque<int> d(v.begin(), v.end());
  CHECK(std::equal(d.begin(), d.end(), v.cbegin()));
  std::list<int> l(d.rbegin(), d.rend());
  l.sort();
  CHECK(std::equal(l.begin(), l.end(), v.begin()));
  for (auto it = v.begin(); it != v.end();) it = *it % 2 ? v.erase(it) : it + 1;
  CHECK_EQ(v.size(), 50u);
  std::vector<int>::const_iterator ci = v.begin();
  CHECK(ci == v.cbegin() && ci < v.cend() && v.end() - ci == 50);
  // Value-initialized iterators compare equal.
  CHECK(std::list<int>::iterator() == std::list<int>::iterator());
}

}  // namespace

int main() {
  vector_rules();
  deque_rules();
  list_rules();
  forward_list_rules();
  tree_rules();
  unordered_rules();
  ordinary_program();
  return check::report();
}
