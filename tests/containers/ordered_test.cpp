// map, multimap, set and multiset: random operation sequences against a
// model of counts per key, with the tree's shape and colours checked after
// every step; exception safety under a throwing value and a failing
// allocator; allocators that differ; node handles and merge.
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include <stdint.h>

#include "check.h"
#include "fixtures.h"

namespace {

using Base = std::_Rb_tree_node_base;
constexpr int kKeys = 48;

int key_of(int k) { return k; }
int key_of(const std::pair<const int, int>& p) { return p.first; }

// The tree node under an iterator (a safe one under debug mode).
template <class It>
const Base* node_of(const It& i) {
#ifdef _TESSEL_DEBUG
  return i.base()._M_node;
#else
  return i._M_node;
#endif
}

// The header's links, parent pointers, in-order sortedness (strict for
// unique keys), no red node with a red child, and the same black count on
// every path to a missing child. Returns the node count.
template <class It>
long check_tree(It begin_it, It end_it, bool unique, const char* row) {
  const Base* header = node_of(end_it);
  const Base* root = header->_M_parent;
  if (root == nullptr) {
    CHECK_AT(header->_M_left == header && header->_M_right == header, row);
    return 0;
  }
  CHECK_AT(root->_M_parent == header && root->_M_color == std::_S_black, row);
  CHECK_AT(header->_M_left == Base::_S_minimum(root) && header->_M_right == Base::_S_maximum(root),
           row);
  const unsigned black = std::_Rb_tree_black_count(Base::_S_minimum(root), root);
  long n = 0;
  bool ok = true;
  for (It i = begin_it; i != end_it; ++i, ++n) {
    const Base* x = node_of(i);
    if (x->_M_left) ok &= x->_M_left->_M_parent == x;
    if (x->_M_right) ok &= x->_M_right->_M_parent == x;
    if (x->_M_color == std::_S_red) {
      ok &= !x->_M_left || x->_M_left->_M_color == std::_S_black;
      ok &= !x->_M_right || x->_M_right->_M_color == std::_S_black;
    }
    if (!x->_M_left || !x->_M_right) ok &= std::_Rb_tree_black_count(x, root) == black;
    It next = i;
    ++next;
    if (next != end_it) ok &= unique ? key_of(*i) < key_of(*next) : key_of(*i) <= key_of(*next);
  }
  CHECK_AT(ok, row);
  return n;
}

// One random sequence over a map or multimap of int to int; the model is
// a count and a last-written value per key. Element addresses must not
// move while their element stays.
template <class M, bool Unique>
void random_map(uint64_t seed) {
  fx::Rng rng{seed};
  M m;
  int count[kKeys] = {};
  const void* addr[kKeys] = {};
  char row[64];
  for (int step = 0; step < 4000; ++step) {
    snprintf(row, sizeof row, "seed %llu step %d", (unsigned long long)seed, step);
    const int k = rng.below(kKeys);
    const int op = rng.below(8);
    if (op == 0) {
      m.insert(std::make_pair(k, k * 3));
      if (!Unique || count[k] == 0) ++count[k];
    } else if (op == 1) {
      // A hint anywhere: right, wrong or end.
      auto h = m.begin();
      for (int j = rng.below(static_cast<int>(m.size()) + 1); j > 0; --j) ++h;
      m.emplace_hint(h, k, k * 3);
      if (!Unique || count[k] == 0) ++count[k];
    } else if (op == 2) {
      CHECK_AT(m.erase(k) == static_cast<size_t>(count[k]), row);
      count[k] = 0;
    } else if (op == 3 && !m.empty()) {
      auto i = m.begin();
      for (int j = rng.below(static_cast<int>(m.size())); j > 0; --j) ++i;
      const int key = i->first;
      auto next = std::next(i);
      CHECK_AT(m.erase(i) == next, row);
      --count[key];
    } else if (op == 4) {
      auto r = m.equal_range(k);
      CHECK_AT(std::distance(r.first, r.second) == count[k], row);
      CHECK_AT(r.first == m.lower_bound(k) && r.second == m.upper_bound(k), row);
      CHECK_AT(m.count(k) == static_cast<size_t>(count[k]), row);
      CHECK_AT((m.find(k) == m.end()) == (count[k] == 0), row);
    } else if (op == 5) {
      // Erase a range [lower_bound(k), lower_bound(k + 5)).
      auto a = m.lower_bound(k), b = m.lower_bound(k + 5);
      m.erase(a, b);
      for (int j = k; j < k + 5 && j < kKeys; ++j) count[j] = 0;
    } else if (op == 6) {
#if __cplusplus >= 201703L
      // Out and back in: the same node, so the same address.
      auto nh = m.extract(k);
      CHECK_AT(nh.empty() == (count[k] == 0), row);
      if (!nh.empty()) {
        const void* before = &nh.mapped();
        nh.mapped() = 7;
        auto pos = m.insert(m.end(), std::move(nh));
        CHECK_AT(&pos->second == before && pos->second == 7, row);
      }
#endif
    } else {
      auto i = m.find(k);
      if (i != m.end()) i->second = step;
    }
    // Addresses of keys that stayed present stay the same.
    for (int j = 0; j < kKeys; ++j) {
      if (count[j] == 0) {
        addr[j] = nullptr;
        continue;
      }
      const void* a = &*m.find(j);
      if (Unique && addr[j] && op != 6 && a != addr[j]) CHECK_AT(false, row);
      addr[j] = a;
    }
    long total = 0;
    for (int j = 0; j < kKeys; ++j) total += count[j];
    CHECK_AT(check_tree(m.begin(), m.end(), Unique, row) == total, row);
    CHECK_AT(static_cast<long>(m.size()) == total, row);
    if (check::failures()) return;
  }
}

template <class S, bool Unique>
void random_set(uint64_t seed) {
  fx::Rng rng{seed};
  S s;
  int count[kKeys] = {};
  char row[64];
  for (int step = 0; step < 4000; ++step) {
    snprintf(row, sizeof row, "seed %llu step %d", (unsigned long long)seed, step);
    const int k = rng.below(kKeys);
    switch (rng.below(4)) {
      case 0:
        s.insert(k);
        if (!Unique || count[k] == 0) ++count[k];
        break;
      case 1:
        s.insert(s.upper_bound(k), k);
        if (!Unique || count[k] == 0) ++count[k];
        break;
      case 2:
        CHECK_AT(s.erase(k) == static_cast<size_t>(count[k]), row);
        count[k] = 0;
        break;
      default:
        CHECK_AT(s.count(k) == static_cast<size_t>(count[k]), row);
    }
    long total = 0;
    for (int j = 0; j < kKeys; ++j) total += count[j];
    CHECK_AT(check_tree(s.begin(), s.end(), Unique, row) == total, row);
    if (check::failures()) return;
  }
}

void random_sequences() {
  for (uint64_t seed : {1u, 77u, 4242u}) {
    random_map<std::map<int, int>, true>(seed);
    random_map<std::multimap<int, int>, false>(seed);
    random_set<std::set<int>, true>(seed);
    random_set<std::multiset<int>, false>(seed);
  }
}

// Equal keys keep their insertion order, a hint included: each goes as
// close before the hint as order allows.
void multimap_order() {
  std::multimap<int, char> m;
  m.insert({1, 'a'});
  m.insert({1, 'b'});
  m.insert({0, 'x'});
  m.insert(m.find(1), {1, 'c'});  // before the first 1
  m.insert(m.end(), {1, 'd'});    // after the last 1
  std::string got;
  for (auto& p : m) got += p.second;
  CHECK_STR(got.c_str(), "xcabd");
}

// map's element-building members: operator[] value-initialises, at throws
// for a missing key, try_emplace leaves its arguments alone when the key is
// there, insert_or_assign assigns.
void map_members() {
  std::map<std::string, std::string> m;
  CHECK(m["k"].empty() && m.size() == 1);
  bool threw = false;
  try {
    m.at("none");
  } catch (const std::out_of_range&) {
    threw = true;
  }
  CHECK(threw && m.size() == 1);
  std::string v = "value";
  CHECK(!m.try_emplace("k", std::move(v)).second);
  CHECK(v == "value");  // not moved from
  CHECK(m.try_emplace(m.end(), "z", std::move(v))->second == "value");
  auto r = m.insert_or_assign("k", "new");
  CHECK(!r.second && r.first->second == "new");
  CHECK(m.insert_or_assign(m.begin(), "a", "1")->first == "a");
  CHECK(m.size() == 3 && m.begin()->first == "a");
}

// A transparent comparator finds by anything it compares, without making
// a key.
void transparent_lookup() {
  std::set<std::string, std::less<>> s{"apple", "pear", "plum"};
  std::string_view pear("pear");
  CHECK(s.find(pear) != s.end() && *s.find(pear) == "pear");
  CHECK(s.count("plum") == 1 && s.count("fig") == 0);
  CHECK(*s.lower_bound("p") == "pear" && s.upper_bound("plum") == s.end());
  std::map<std::string, int, std::less<>> m{{"a", 1}};
  CHECK(m.find("a")->second == 1);
}

// Strong guarantee for one insertion, no leak from a copy: the element
// type throws on its Nth copy and the allocator fails its Nth block, for
// every N until the operation completes.
void exception_safety() {
  fx::Heap heap;
  using Alloc = fx::FailAlloc<std::pair<const fx::Elem, int>>;
  using M = std::map<fx::Elem, int, std::less<fx::Elem>, Alloc>;
  const int live0 = fx::Elem::live;
  {
    M src(std::less<fx::Elem>(), Alloc(&heap, 1));
    for (int i = 0; i < 40; ++i) src.emplace(fx::Elem(i * 2), i);
    const int live1 = fx::Elem::live;
    const long blocks1 = heap.blocks;
    int failures = 0;
    for (int n = 1;; ++n) {  // throwing copies
      fx::Elem::fuse = n;
      bool threw = false;
      try {
        M copy(src);
        CHECK(copy == src);
      } catch (fx::Boom&) {
        threw = true;
        ++failures;
      }
      fx::Elem::fuse = 0;
      CHECK(fx::Elem::live == live1 && heap.blocks == blocks1);
      if (!threw) break;
    }
    CHECK(failures == 40);
    for (int n = 1;; ++n) {  // failing allocations
      heap.fail_at = n;
      bool threw = false;
      try {
        M copy(src);
      } catch (std::bad_alloc&) {
        threw = true;
      }
      heap.fail_at = 0;
      CHECK(fx::Elem::live == live1 && heap.blocks == blocks1);
      if (!threw) break;
    }
    // One insertion that fails changes nothing.
    const fx::Elem key(5);
    const std::pair<const fx::Elem, int> value(key, 5);
    fx::Elem::fuse = 1;
    bool threw = false;
    try {
      src.insert(value);
    } catch (fx::Boom&) {
      threw = true;
    }
    fx::Elem::fuse = 0;
    CHECK(threw && src.size() == 40 && src.count(key) == 0);
    heap.fail_at = 1;
    threw = false;
    try {
      src.emplace(fx::Elem(7), 7);
    } catch (std::bad_alloc&) {
      threw = true;
    }
    heap.fail_at = 0;
    CHECK(threw && src.size() == 40 && src.count(fx::Elem(7)) == 0);
    CHECK(src.size() == 40 &&
          std::_Rb_tree_black_count(node_of(src.begin()), node_of(src.end())->_M_parent) > 0);
    // A present key builds nothing, so nothing can throw.
    const std::pair<const fx::Elem, int> present(fx::Elem(4), 0);
    fx::Elem::fuse = 1;
    CHECK(!src.insert(present).second);
    fx::Elem::fuse = 0;
  }
  CHECK(fx::Elem::live == live0 && heap.blocks == 0 && heap.foreign == 0);
}

// Containers with unequal allocators: a move that cannot take the nodes
// moves the values; swap and assignment follow the propagation traits.
void allocators() {
  fx::Heap heap;
  using A = fx::FailAlloc<int>;
  using AP = fx::FailAlloc<int, true>;
  {
    std::set<int, std::less<int>, A> a({1, 2, 3}, A(&heap, 1));
    std::set<int, std::less<int>, A> b(std::move(a), A(&heap, 2));
    CHECK(b.size() == 3 && b.get_allocator().id == 2);
    std::set<int, std::less<int>, A> c(A(&heap, 3));
    c = std::move(b);  // no propagation, unequal: element-wise
    CHECK(c.size() == 3 && c.get_allocator().id == 3 && *c.begin() == 1);
    c = std::set<int, std::less<int>, A>({9}, A(&heap, 3));  // equal: takes the nodes
    CHECK(c.size() == 1 && *c.begin() == 9);
  }
  {
    std::multiset<int, std::less<int>, AP> a({1, 1}, AP(&heap, 1)), b({2}, AP(&heap, 2));
    a.swap(b);
    CHECK(a.get_allocator().id == 2 && *a.begin() == 2 && b.get_allocator().id == 1 &&
          b.size() == 2);
    a = b;
    CHECK(a.get_allocator().id == 1 && a.size() == 2);
    b = std::move(a);
    CHECK(b.get_allocator().id == 1 && b.size() == 2);
  }
  CHECK(heap.blocks == 0 && heap.foreign == 0);
}

#if __cplusplus >= 201703L
// merge takes what the target lacks and leaves the rest in the source;
// node handles carry their allocator and outlive their container.
void merge_and_handles() {
  std::set<int> a{1, 3, 5};
  std::multiset<int> b{1, 2, 2, 5, 6};
  a.merge(b);
  CHECK(a.size() == 5 && b.size() == 3 && b.count(1) == 1 && b.count(2) == 1 && b.count(5) == 1);
  std::multiset<int> c;
  c.merge(b);
  CHECK(b.empty() && c.size() == 3);
  std::map<int, std::string, std::greater<int>> g{{1, "one"}};
  std::map<int, std::string> m{{1, "uno"}, {2, "two"}};
  m.merge(g);
  CHECK(g.size() == 1 && m.size() == 2 && m[1] == "uno");

  std::set<int>::node_type h;
  {
    std::set<int> s{4};
    h = s.extract(4);
  }
  CHECK(!h.empty() && h.value() == 4);
  h.value() = 10;
  std::set<int> t{10};
  auto r = t.insert(std::move(h));
  CHECK(!r.inserted && r.position == t.find(10) && !r.node.empty() && r.node.value() == 10);
  std::map<int, int> mm{{1, 1}};
  auto mh = mm.extract(mm.begin());
  mh.key() = 2;
  mm.insert(std::move(mh));
  CHECK(mm.begin()->first == 2 && mh.empty());
}

void deduction() {
  std::map m{std::pair{1, 2.0}};
  std::multiset s{3, 1, 2};
  static_assert(std::is_same<decltype(m), std::map<int, double>>::value, "");
  static_assert(std::is_same<decltype(s), std::multiset<int>>::value, "");
  CHECK(*s.begin() == 1);
}
#endif

void comparisons_and_reverse() {
  std::set<int> a{1, 2, 3}, b{1, 2, 4};
  CHECK(a < b && a != b && b > a && a <= a && !(a == b));
  std::string got;
  for (auto i = a.rbegin(); i != a.rend(); ++i) got += char('0' + *i);
  CHECK_STR(got.c_str(), "321");
  // Decrementing end() reaches the largest element.
  CHECK(*--a.end() == 3);
  std::map<int, int> empty;
  CHECK(empty.begin() == empty.end() && empty.rbegin() == empty.rend());
}

}  // namespace

int main() {
  random_sequences();
  multimap_order();
  map_members();
  transparent_lookup();
  exception_safety();
  allocators();
#if __cplusplus >= 201703L
  merge_and_handles();
  deduction();
#endif
  comparisons_and_reverse();
  return check::report();
}
