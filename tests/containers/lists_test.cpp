// list and forward_list: random operation sequences against an array
// model, with every link checked after every step; sort and merge stable
// and losing nothing when the comparison throws; all-or-nothing inserts
// under a throwing value and a failing allocator; allocators that differ.
#include <forward_list>
#include <list>

#include <stdint.h>

#include "check.h"
#include "fixtures.h"

namespace {

constexpr int kMax = 400;

// The shared sequence model with what only lists do.
struct Model : fx::Model {
  void insert(int at, int x) { fx::Model::insert(at, 1, x); }
  // i moves on only past a kept element, since an erase brings the next one to i: from 5 5 3,
  // removing 5 looks at index 0 three times.
  void remove(int x) {
    for (int i = 0; i < n;)
      if (a[i] == x)
        erase(i, 1);
      else
        ++i;
  }
  void reverse() {
    for (int i = 0; i < n / 2; ++i) swap(i, n - 1 - i);
  }
  void sort() {  // insertion sort: stable, and plainly right
    for (int i = 1; i < n; ++i)
      for (int j = i; j > 0 && a[j] < a[j - 1]; --j) swap(j, j - 1);
  }
  void unique() {
    for (int i = 1; i < n;)
      if (a[i] == a[i - 1])
        erase(i, 1);
      else
        ++i;
  }
  void swap(int i, int j) {
    const int t = a[i];
    a[i] = a[j];
    a[j] = t;
  }
};

// Both directions of every link, the size, and the values in order.
bool same(const std::list<int>& l, const Model& m) {
  using Base = std::__detail::_List_node_base;
#ifdef _TESSEL_DEBUG
  const Base* h = l._M_base().end()._M_node;  // under the safe iterator
#else
  const Base* h = l.end()._M_node;
#endif
  int i = 0;
  bool ok = true;
  // The header node closes the ring of links, so the walk starts after it and stops on meeting it
  // again.
  for (const Base* p = h->_M_next; p != h; p = p->_M_next, ++i) {
    ok &= p->_M_next->_M_prev == p && p->_M_prev->_M_next == p;
    // The bound is tested first so that a list longer than the model never reads past the model's
    // end.
    ok &= i < m.n &&
          *static_cast<const _TESSEL_CONTAINERS::_List_node<int>*>(p)->_M_valptr() == m.a[i];
  }
  return ok && i == m.n && l.size() == static_cast<size_t>(m.n) && h->_M_prev->_M_next == h;
}
// There is no size() or back link to check here. i stops at m.n when the list is too long, and ok
// then records the failure; a list too short leaves i below m.n.
bool same(const std::forward_list<int>& l, const Model& m) {
  int i = 0;
  bool ok = true;
  for (int x : l) ok &= i < m.n && x == m.a[i++];
  return ok && i == m.n;
}

// Steps with ++ alone, which is all a forward_list iterator offers; a k of 0 returns it unchanged,
// and the caller must keep k within the list.
template <class It>
It nth(It it, int k) {
  while (k-- > 0) ++it;
  return it;
}

// The positional operations of each list, by index: position n of a
// forward_list is after its element n-1.
struct ListOps {
  typedef std::list<int> L;
  static L::iterator at(L& l, int n) { return nth(l.begin(), n); }
  static L::iterator elem(L& l, int n) { return nth(l.begin(), n); }
  static void insert(L& l, int n, int x) { l.insert(at(l, n), x); }
  static bool insert_n(L& l, int n, int k, int x) {
    return l.insert(at(l, n), static_cast<size_t>(k), x) == at(l, n);
  }
  static void erase(L& l, int n, int k) { l.erase(at(l, n), at(l, n + k)); }
  // Splices all but the first element of o in.
  static void splice_tail(L& l, int n, L& o) {
    l.splice(at(l, n), o, std::next(o.begin()), o.end());
  }
  static void move_one(L& l, int from, int to) { l.splice(at(l, to), l, at(l, from)); }
};
struct ForwardOps {
  typedef std::forward_list<int> L;
  // Starting from before_begin() gives position 0 a node to insert after, so the head needs no
  // special case. elem starts from begin() and so names the element itself.
  static L::iterator at(L& l, int n) { return nth(l.before_begin(), n); }
  static L::iterator elem(L& l, int n) { return nth(l.begin(), n); }
  static void insert(L& l, int n, int x) { l.insert_after(at(l, n), x); }
  static bool insert_n(L& l, int n, int k, int x) {
    return l.insert_after(at(l, n), static_cast<size_t>(k), x) == at(l, n + k);
  }
  // erase_after spares both ends of its range. For n 1 and k 2 in 10 20 30 40 the ends are 10 and
  // 40, and 20 and 30 go.
  static void erase(L& l, int n, int k) { l.erase_after(at(l, n), nth(l.begin(), n + k)); }
  static void splice_tail(L& l, int n, L& o) { l.splice_after(at(l, n), o, o.begin(), o.end()); }
  static void move_one(L& l, int from, int to) { l.splice_after(at(l, to), l, at(l, from)); }
};

template <class Ops>
void random_ops(uint64_t seed, const char* name) {
  fx::Rng rng{seed};
  typename Ops::L l;
  Model m;
  char row[64];
  for (int step = 0; step < 3000; ++step) {
    snprintf(row, sizeof row, "%s seed %llu step %d", name, (unsigned long long)seed, step);
    const int at = rng.below(m.n + 1);
    const int x = rng.below(30);
    switch (rng.below(10)) {
      case 0:
        if (m.n < kMax - 10) {
          Ops::insert(l, at, x);
          m.insert(at, x);
        }
        break;
      case 1:
        if (m.n < kMax - 10) {
          const int k = rng.below(4);
          CHECK_AT(Ops::insert_n(l, at, k, x), row);
          for (int j = 0; j < k; ++j) m.insert(at, x);
        }
        break;
      case 2:
        if (at < m.n) {
          const int k = rng.below(m.n - at) + 1;
          Ops::erase(l, at, k);
          m.erase(at, k);
        }
        break;
      case 3: {
        // Spliced nodes keep their addresses.
        typename Ops::L o{x, x + 1, x + 2};
        // Address of the element x + 1, the first to be spliced; it must turn up at index at, with
        // only x left in o.
        const int* a = &*std::next(o.begin());
        Ops::splice_tail(l, at, o);
        CHECK_AT(std::next(o.begin()) == o.end() && &*Ops::elem(l, at) == a, row);
        m.insert(at, x + 2);
        m.insert(at, x + 1);
        break;
      }
      case 4:
        if (m.n > 0) {
          const int from = rng.below(m.n);
          Ops::move_one(l, from, at);
          // Moving an element before itself or before its successor changes nothing. Otherwise the
          // erase shifts later positions down by one: in A B C D, from 1 and at 3 give A C D, then
          // B at 2, for A C B D.
          if (at != from && at != from + 1) {
            const int val = m.a[from];
            m.erase(from, 1);
            m.insert(at > from ? at - 1 : at, val);
          }
        }
        break;
      case 5:
        l.remove(x);
        m.remove(x);
        break;
      case 6:
        l.reverse();
        m.reverse();
        break;
      case 7:
        l.sort();
        m.sort();
        break;
      default:
        l.unique();
        m.unique();
    }
    CHECK_AT(same(l, m), row);
    if (check::failures()) return;
  }
}

// Sorting by key keeps equal keys in their order; merge keeps this list's
// elements before the other's equal ones.
struct ByKey {
  // Compares hundreds only: 200 and 201 are equal to it, so the last two digits can show which
  // came first.
  bool operator()(int a, int b) const { return a / 100 < b / 100; }
};
template <class L>
void stability(const char* name) {
  fx::Rng rng{5};
  L l;
  // The tag (299 - i) / 3 falls from 99 to 0 as i grows, and push_front reverses that, so tags
  // never decrease from front to back. A stable sort must keep that within each key.
  for (int i = 0; i < 300; ++i) l.push_front((rng.below(10) * 100) + (299 - i) / 3);
  l.sort(ByKey());
  bool ok = true;
  for (auto i = l.begin(), j = std::next(l.begin()); j != l.end(); ++i, ++j)
    ok &= *i / 100 < *j / 100 || (*i / 100 == *j / 100 && *i % 100 <= *j % 100);
  CHECK_AT(ok, name);
  // 201 must stay ahead of 200, because it is in the list merged into and the two keys are equal;
  // sorting by value would swap them.
  L a{100, 201, 300}, b{101, 200, 400};
  a.merge(b, ByKey());
  L want{100, 101, 201, 200, 300, 400};
  CHECK_AT(a == want && b.empty(), name);
}

// A comparison that throws midway leaves every element in the list (and
// the sizes right) for sort and merge.
struct ThrowingLess {
  // A pointer, so that all copies of the comparator made by sort or merge count down together. The
  // comparison that brings it to 0 throws; from 3 that is the third.
  int* left;
  bool operator()(int a, int b) const {
    if (--*left == 0) throw fx::Boom();
    return a < b;
  }
};
template <class L>
long count(const L& l) {
  // Packs size and sum in one number: 1, 2, 3 give 300006. They stay apart while the sum is below
  // 100000; the 60 values under 1000 used below reach at most 59940.
  long n = 0, sum = 0;
  for (int x : l) ++n, sum += x;
  return n * 100000 + sum;
}
template <class L>
void throwing_comparison(const char* name) {
  for (int at = 1; at < 400; at += 7) {
    L l;
    fx::Rng rng{static_cast<uint64_t>(at)};
    for (int i = 0; i < 60; ++i) l.push_front(rng.below(1000));
    const long before = count(l);
    int left = at;
    try {
      l.sort(ThrowingLess{&left});
    } catch (fx::Boom&) {
    }
    CHECK_AT(count(l) == before, name);
    L a{1, 3, 5, 7}, b{2, 4, 6, 8};
    const long both = count(a) + count(b);
    // Runs over 1 to 9. Merging four with four elements takes at most 7 comparisons, so 8 and 9
    // let the merge finish.
    left = at % 9 + 1;
    try {
      a.merge(b, ThrowingLess{&left});
    } catch (fx::Boom&) {
    }
    CHECK_AT(count(a) + count(b) == both, name);
  }
  // list's size must agree with its elements after a throwing merge.
  std::list<int> a{1, 3, 5}, b{0, 2, 4};
  int left = 3;
  try {
    a.merge(b, ThrowingLess{&left});
  } catch (fx::Boom&) {
  }
  // distance() walks the nodes, so a stored size that missed the elements already moved would show
  // here.
  CHECK(a.size() == static_cast<size_t>(std::distance(a.begin(), a.end())) &&
        b.size() == static_cast<size_t>(std::distance(b.begin(), b.end())) &&
        a.size() + b.size() == 6);
}

template <class T, class A>
void insert_n(std::list<T, A>& l, size_t n, const T& v) {
  l.insert(std::next(l.begin()), n, v);
}
template <class T, class A>
void insert_n(std::forward_list<T, A>& l, size_t n, const T& v) {
  l.insert_after(l.begin(), n, v);
}

// Inserting several elements is all or nothing; copies that fail leak
// nothing.
template <template <class, class> class L>
void exception_safety(const char* name) {
  fx::Heap heap;
  using A = fx::FailAlloc<fx::Elem>;
  const int live0 = fx::Elem::live;
  {
    L<fx::Elem, A> l(A(&heap, 1));
    for (int i = 0; i < 10; ++i) l.push_front(fx::Elem(i));
    const int live1 = fx::Elem::live;
    const long blocks1 = heap.blocks;
    for (int n = 1; n <= 4; ++n) {
      fx::Elem::fuse = n;
      bool threw = false;
      try {
        L<fx::Elem, A> copy(l);
      } catch (fx::Boom&) {
        threw = true;
      }
      heap.fail_at = n;
      try {
        L<fx::Elem, A> copy(l);
      } catch (std::bad_alloc&) {
        threw = threw && true;
      }
      heap.fail_at = 0;
      fx::Elem::fuse = 0;
      CHECK_AT(threw && fx::Elem::live == live1 && heap.blocks == blocks1, name);
    }
    const fx::Elem v(77);
    // The third of the five copies throws, when two are already built and have to be undone.
    fx::Elem::fuse = 3;
    bool threw = false;
    try {
      insert_n(l, 5, v);
    } catch (fx::Boom&) {
      threw = true;
    }
    fx::Elem::fuse = 0;
    CHECK_AT(threw && fx::Elem::live == live1 + 1 && heap.blocks == blocks1, name);
    // push_front left the list reading 9 down to 0; i counts down along it and ends at -1 only if
    // all ten are there.
    int i = 9;
    bool ok = true;
    for (auto& c : l) ok &= c.v == i--;
    CHECK_AT(ok && i == -1, name);
  }
  CHECK_AT(fx::Elem::live == live0 && heap.blocks == 0 && heap.foreign == 0, name);
}

template <template <class, class> class L>
void allocators(const char* name) {
  fx::Heap heap;
  using A = fx::FailAlloc<int>;
  using AP = fx::FailAlloc<int, true>;
  {
    L<int, A> a({1, 2, 3}, A(&heap, 1));
    L<int, A> b(std::move(a), A(&heap, 2));  // unequal: values move, nodes stay
    CHECK_AT(b.get_allocator().id == 2 && count(b) == 300006, name);
    L<int, A> c({9}, A(&heap, 3));
    // This allocator does not propagate on assignment: c keeps id 3, gives up its 9 and takes the
    // values one by one.
    c = std::move(b);
    CHECK_AT(c.get_allocator().id == 3 && count(c) == 300006, name);
    L<int, AP> p({1}, AP(&heap, 4)), q({2, 2}, AP(&heap, 5));
    // This allocator propagates, so swap exchanges the ids with the contents, and the copy
    // assignment below also hands p the id 4.
    p.swap(q);
    CHECK_AT(p.get_allocator().id == 5 && count(p) == 200004 && q.get_allocator().id == 4, name);
    p = q;
    CHECK_AT(p.get_allocator().id == 4 && count(p) == 100001, name);
  }
  CHECK_AT(heap.blocks == 0 && heap.foreign == 0, name);
}

}  // namespace

int main() {
  for (uint64_t seed : {1u, 17u, 999u}) {
    random_ops<ListOps>(seed, "list");
    random_ops<ForwardOps>(seed, "forward_list");
  }
  stability<std::list<int>>("list");
  stability<std::forward_list<int>>("forward_list");
  throwing_comparison<std::list<int>>("list");
  throwing_comparison<std::forward_list<int>>("forward_list");
  exception_safety<std::list>("list");
  exception_safety<std::forward_list>("forward_list");
  allocators<std::list>("list");
  allocators<std::forward_list>("forward_list");
  return check::report();
}
