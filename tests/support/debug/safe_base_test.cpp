// Debug mode's iterator bookkeeping: attaching and detaching, versions
// that make iterators singular, swapping sequences (also two that share a
// pool mutex), the local lists of unordered containers, and attaching from
// several threads at once.
#include <stdint.h>

#include <thread>
#include <vector>

#include <__tessel/debug/safe_base.h>

#include "check.h"

namespace {

using namespace __zarn_debug;

struct Seq : _Safe_sequence_base {
  using _Safe_sequence_base::_M_detach_all;
  using _Safe_sequence_base::_M_detach_singular;
  using _Safe_sequence_base::_M_revalidate_singular;
  using _Safe_sequence_base::_M_swap;
};

struct Iter : _Safe_iterator_base {
  Iter() {}
  Iter(Seq* s, bool constant) : _Safe_iterator_base(s, constant) {}
};

struct Unordered : _Safe_unordered_container_base {
  using _Safe_unordered_container_base::_M_detach_all;
  using _Safe_unordered_container_base::_M_swap;
};

struct LocalIter : _Safe_local_iterator_base {
  LocalIter(Unordered* u, bool constant) : _Safe_local_iterator_base(u, constant) {}
};

size_t length(_Safe_iterator_base* list) {
  size_t n = 0;
  for (; list; list = list->_M_next) ++n;
  return n;
}

void attach_and_versions() {
  Seq s;
  Iter a(&s, false), b(&s, true), c(&s, false);
  CHECK_EQ(length(s._M_iterators), 2u);
  CHECK_EQ(length(s._M_const_iterators), 1u);
  CHECK(!a._M_singular());
  CHECK(a._M_can_compare(b));

  // A new version makes every attached iterator singular until revalidated.
  s._M_invalidate_all();
  CHECK(a._M_singular() && b._M_singular());
  CHECK(!a._M_can_compare(b));
  s._M_revalidate_singular();
  CHECK(!a._M_singular() && !b._M_singular());

  // Detaching singular iterators leaves the valid ones attached.
  c._M_invalidate();
  s._M_detach_singular();
  CHECK_EQ(length(s._M_iterators), 1u);
  CHECK(c._M_sequence == nullptr);
  CHECK(a._M_attached_to(&s));

  // Moving an iterator to another sequence unlinks it from the first.
  Seq t;
  a._M_attach(&t, false);
  CHECK_EQ(length(s._M_iterators), 0u);
  CHECK_EQ(length(t._M_iterators), 1u);
  Iter other(&s, false);
  CHECK(!a._M_can_compare(other));

  s._M_detach_all();
  CHECK(b._M_sequence == nullptr && s._M_const_iterators == nullptr);
  CHECK(b._M_singular());
  // Destroying an iterator detaches it.
  {
    Iter d(&t, true);
    CHECK_EQ(length(t._M_const_iterators), 1u);
  }
  CHECK_EQ(length(t._M_const_iterators), 0u);
}

// Two sequences whose pool mutexes are the same entry: swap must lock it
// once (a second lock of the non-recursive mutex would hang).
void swaps() {
  static Seq pool[17];
  Seq* x = &pool[0];
  Seq* y = nullptr;
  for (int i = 1; i < 17 && !y; ++i)
    if (((reinterpret_cast<uintptr_t>(&pool[i]) >> 3) & 15) ==
        ((reinterpret_cast<uintptr_t>(x) >> 3) & 15))
      y = &pool[i];
  CHECK(y != nullptr);
  if (!y) return;
  Iter a(x, false), b(y, true), c(y, false);
  x->_M_invalidate_all();
  const unsigned xv = x->_M_version, yv = y->_M_version;
  x->_M_swap(*y);
  CHECK(a._M_sequence == y && b._M_sequence == x && c._M_sequence == x);
  CHECK_EQ(x->_M_version, yv);
  CHECK_EQ(y->_M_version, xv);
  CHECK(!b._M_singular());
  Seq other;
  Iter d(&other, false);
  other._M_swap(*x);
  CHECK(d._M_sequence == x && b._M_sequence == &other);
}

void local_iterators() {
  Unordered u, v;
  LocalIter l(&u, false), cl(&u, true);
  Iter it(reinterpret_cast<Seq*>(static_cast<_Safe_sequence_base*>(&u)), false);
  CHECK_EQ(length(u._M_local_iterators), 1u);
  CHECK_EQ(length(u._M_const_local_iterators), 1u);
  CHECK_EQ(length(u._M_iterators), 1u);
  u._M_swap(v);
  CHECK(l._M_sequence == &v && cl._M_sequence == &v && it._M_sequence == &v);
  CHECK_EQ(length(v._M_local_iterators), 1u);
  l._M_detach();
  CHECK_EQ(length(v._M_local_iterators), 0u);
  v._M_detach_all();
  CHECK(cl._M_sequence == nullptr && it._M_sequence == nullptr);
}

// Many threads attach to and detach from one sequence: the list stays
// whole.
void threads() {
  Seq s;
  std::vector<std::thread> ts;
  for (int t = 0; t < 8; ++t)
    ts.emplace_back([&s] {
      for (int i = 0; i < 2000; ++i) {
        Iter a(&s, i % 2 == 0);
        Iter b(&s, false);
      }
    });
  for (auto& t : ts) t.join();
  CHECK(s._M_iterators == nullptr && s._M_const_iterators == nullptr);
}

}  // namespace

int main() {
  attach_and_versions();
  swaps();
  local_iterators();
  threads();
  return check::report();
}
