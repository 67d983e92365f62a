// Valid programs run unchanged under debug mode, and iterators become
// singular exactly where the standard invalidates them: all of a vector's
// when it reallocates, those from the change on otherwise; all of a
// deque's on insertion at either end (references stay); only the erased
// node's in a list; spliced and swapped elements keep valid iterators.
#include <algorithm>
#include <deque>
#include <forward_list>
#include <list>
#include <numeric>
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
  ordinary_program();
  return check::report();
}
