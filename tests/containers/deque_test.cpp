// deque: random operation sequences at both ends and in the middle against
// a plain array, references that survive growth at the ends and iterators
// erasure at the ends, the strong guarantee at the ends, and the errors.
#include <deque>
#include <stdexcept>

#include "check.h"
#include "fixtures.h"

using fx::Elem;

namespace {

int as_int(int x) { return x; }

bool same(const std::deque<int>& d, const fx::Model& m) {
  if (int(d.size()) != m.n) return false;
  for (int i = 0; i < m.n; ++i)
    if (d[i] != m.a[i]) return false;
  // Iteration agrees with indexing, both ways.
  int i = 0;
  for (auto it = d.begin(); it != d.end(); ++it, ++i)
    if (*it != m.a[i] || it - d.begin() != i || d.begin() + i != it) return false;
  for (auto it = d.rbegin(); it != d.rend(); ++it)
    if (*it != m.a[--i]) return false;
  return true;
}

void test_random_sequences() {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    fx::Rng r(seed);
    std::deque<int> d;
    fx::Model m;
    for (int step = 0; step < 4000; ++step) {
      const int op = r.below(11);
      const int pos = r.below(m.n + 1);
      const int val = r.below(1000);
      switch (op) {
        case 0:
          if (m.n < 900) d.push_back(val), m.insert(m.n, 1, val);
          break;
        case 1:
          if (m.n < 900) d.push_front(val), m.insert(0, 1, val);
          break;
        case 2:
          if (m.n) d.pop_back(), m.erase(m.n - 1, 1);
          break;
        case 3:
          if (m.n) d.pop_front(), m.erase(0, 1);
          break;
        case 4:
          if (r.below(8) == 0) d.clear(), d.shrink_to_fit(), m.n = 0;
          break;
        default:
          fx::positional_op(d, m, r, op - 5, pos, val, fx::Limits{900, 300, 600}, as_int);
          break;
      }
      if (!same(d, m)) {
        fprintf(stderr, "  seed %u step %d op %d\n", seed, step, op);
        CHECK(same(d, m));
        return;
      }
    }
    CHECK(same(d, m));
  }
}

// Growth at the ends moves no element, however many blocks and map
// reallocations it takes.
void test_references_survive_growth_at_ends() {
  std::deque<int> d{1, 2, 3};
  const int* p1 = &d[1];
  for (int i = 0; i < 100000; ++i) {
    d.push_back(i);
    d.push_front(-i);
  }
  d.emplace_back(7);
  d.emplace_front(8);
  CHECK(p1 == &d[100001 + 1] && *p1 == 2);
  for (int i = 0; i < 100000; ++i) {
    d.pop_back();
    d.pop_front();
  }
  CHECK(p1 == &d[2] && *p1 == 2 && d.size() == 5);
}

// Erasing at an end (erase of a range touching it, pop_front, pop_back)
// leaves every other element where it was: the iterators and references
// taken before still reach the same elements, also across block
// boundaries and when a single element remains.
void test_erase_at_ends_keeps_the_rest() {
  const int sizes[] = {2, 3, 127, 128, 129, 300};
  const int counts[] = {1, 2, 127, 128, 129, 299};
  for (int n : sizes)
    for (int k : counts)
      for (int kind = 0; kind < 4; ++kind) {
        if (k >= n || (kind >= 2 && k != 1)) continue;
        std::deque<int> d;
        // Start off the block boundary for every other size.
        for (int i = 0; i < n; ++i) d.push_back(i);
        if (n % 2)
          for (int i = 0; i < 5; ++i) d.push_front(d.back()), d.pop_back();
        const bool front = kind % 2 == 0;
        const int kept_from = front ? k : 0, kept_to = front ? n : n - k;
        const int at[3] = {kept_from, (kept_from + kept_to) / 2, kept_to - 1};
        std::deque<int>::iterator kept[3] = {d.begin() + at[0], d.begin() + at[1],
                                             d.begin() + at[2]};
        const int* refs[3] = {&*kept[0], &*kept[1], &*kept[2]};
        const int vals[3] = {*kept[0], *kept[1], *kept[2]};
        std::deque<int>::iterator r;
        switch (kind) {
          case 0:
            r = d.erase(d.begin(), d.begin() + k);
            break;
          case 1:
            r = d.erase(d.end() - k, d.end());
            break;
          case 2:
            d.pop_front(), r = d.begin();
            break;
          default:
            d.pop_back(), r = d.end();
            break;
        }
        bool ok = int(d.size()) == n - k && r == (front ? d.begin() : d.end());
        for (int i = 0; i < 3; ++i)
          ok = ok && &*kept[i] == refs[i] && *kept[i] == vals[i] &&
               kept[i] - d.begin() == at[i] - (front ? k : 0);
        if (!ok) fprintf(stderr, "  size %d, %d erased, kind %d\n", n, k, kind);
        CHECK(ok);
      }
  // The case as found: a two-element deque's first element erased.
  std::deque<int> two{1, 2};
  auto second = two.begin() + 1;
  two.erase(two.begin());
  CHECK(second == two.begin() && *second == 2);
}

void test_strong_guarantee_at_ends() {
  typedef std::deque<Elem, fx::FailAlloc<Elem>> D;
  // Every size up to past a block, so that each end is tried at a block
  // boundary.
  for (int fill = 0; fill < 140; ++fill) {
    for (int kind = 0; kind < 4; ++kind) {
      fx::Heap heap;
      {
        D d{fx::FailAlloc<Elem>(&heap)};
        for (int i = 0; i < fill; ++i) d.emplace_back(i);
        // For the front kinds, shift the contents towards the front so
        // that start meets a boundary too.
        if (kind & 1)
          for (int i = 0; i < fill; ++i) d.emplace_front(d.back().v), d.pop_back();
        // Every allocation fails, then every copy throws.
        for (int mode = 0; mode < 2; ++mode) {
          if (mode == 0)
            heap.fail_at = 1;
          else
            Elem::fuse = 1;
          const int live = Elem::live;
          bool threw = false;
          try {
            Elem e(99);
            switch (kind) {
              case 0:
                d.push_back(e);
                break;
              case 1:
                d.push_front(e);
                break;
              case 2:
                d.insert(d.end(), 40, e);
                break;
              case 3:
                d.insert(d.begin(), 40, e);
                break;
            }
          } catch (...) {
            threw = true;
          }
          heap.fail_at = 0;
          Elem::fuse = 0;
          bool ok = int(d.size()) == fill && Elem::live == live;
          for (int i = 0; ok && i < fill; ++i) ok = d[i].v == i;
          // A block allocated for the failed call is given back.
          if (threw) CHECK_AT(ok, "unchanged after a failure at an end");
          if (!threw) break;
        }
      }
      CHECK(heap.blocks == 0 && Elem::live == 0);
    }
  }
}

void test_errors_and_allocators() {
  std::deque<int> d(3);
  bool threw = false;
  try {
    d.at(3);
  } catch (std::out_of_range&) {
    threw = true;
  }
  CHECK(threw);
  // An empty deque owns nothing; a cleared one gives back all but a block.
  fx::Heap heap;
  {
    std::deque<int, fx::FailAlloc<int>> e{fx::FailAlloc<int>(&heap)};
    CHECK(heap.blocks == 0 && e.begin() == e.end() && e.end() - e.begin() == 0);
    for (int i = 0; i < 1000; ++i) e.push_back(i);
    e.clear();
    CHECK(heap.blocks == 2);  // the map and one block
    e.shrink_to_fit();
    CHECK(heap.blocks == 0);
    std::deque<int, fx::FailAlloc<int>> f({1, 2, 3}, fx::FailAlloc<int>(&heap, 1));
    e = std::move(f);  // unequal, not propagating: moved element by element
    CHECK(e.size() == 3 && e.get_allocator().id == 0);
  }
  CHECK(heap.blocks == 0);
}

}  // namespace

int main() {
  test_random_sequences();
  test_references_survive_growth_at_ends();
  test_erase_at_ends_keeps_the_rest();
  test_strong_guarantee_at_ends();
  test_errors_and_allocators();
  return check::report();
}
