// vector: random operation sequences against a plain array, the strong
// guarantee under throwing elements and failing allocations, arguments
// that alias the vector's own elements, allocator propagation, and the
// errors; the three-pointer layout with plain and class-type allocator
// pointers (three words for vector<bool>), and what each resize needs of
// the element type.
#include <memory>
#include <stdexcept>
#include <vector>

#include "../string/fancy_alloc.h"
#include "check.h"
#include "fixtures.h"

using fx::Elem;

namespace {

template <class V>
bool same(const V& v, const fx::Model& m) {
  if (int(v.size()) != m.n) return false;
  for (int i = 0; i < m.n; ++i)
    if (int(v[i]) != m.a[i]) return false;
  return v.size() <= v.capacity();
}

// Every operation at random positions; Conv makes the stored value.
template <class V>
void random_ops(unsigned seed, int (*norm)(int)) {
  fx::Rng r(seed);
  V v;
  fx::Model m;
  for (int step = 0; step < 3000; ++step) {
    const int op = r.below(12);
    const int pos = r.below(m.n + 1);
    const int val = norm(r.below(1000));
    switch (op) {
      case 0:
      case 1:
        if (m.n < 400) v.push_back(val), m.insert(m.n, 1, val);
        break;
      case 2:
        if (m.n) v.pop_back(), m.erase(m.n - 1, 1);
        break;
      case 9:
        if (r.below(4) == 0)
          v.shrink_to_fit();
        else
          v.reserve(r.below(500));
        break;
      case 10: {
        const int cnt = r.below(40);
        v.assign(cnt, val);
        m.n = 0;
        m.insert(0, cnt, val);
        break;
      }
      case 11:
        if (m.n < 400) v.emplace(v.begin() + pos, val), m.insert(pos, 1, val);
        break;
      default:
        fx::positional_op(v, m, r, op - 3, pos, val, fx::Limits{400, 20, 300}, norm);
        break;
    }
    if (!same(v, m)) {
      fprintf(stderr, "  seed %u step %d op %d\n", seed, step, op);
      CHECK(same(v, m));
      return;
    }
  }
  CHECK(same(v, m));
}

int as_int(int x) { return x; }
int as_bit(int x) { return x & 1; }

void test_random_sequences() {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    random_ops<std::vector<int>>(seed, as_int);
    random_ops<std::vector<bool>>(seed, as_bit);
    random_ops<std::vector<int, fancy::Alloc<int>>>(seed, as_int);
    random_ops<std::vector<bool, fancy::Alloc<bool>>>(seed, as_bit);
  }
  CHECK(fancy::live() == 0);
}

// A trivially copyable element whose allocator builds each element itself:
// growth must still go through that construct, never around it.
struct Pod {
  int a, b;
};
int counted_constructs = 0;
template <class T>
struct CountingAlloc : std::allocator<T> {
  template <class U>
  struct rebind {
    typedef CountingAlloc<U> other;
  };
  CountingAlloc() = default;
  template <class U>
  CountingAlloc(const CountingAlloc<U>&) noexcept {}
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ++counted_constructs;
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// Not copyable in any way: resize(n) and the growth it causes must not
// need a copy constructor.
struct MoveOnly {
  int v = 7;
  MoveOnly() = default;
  MoveOnly(MoveOnly&& o) noexcept : v(o.v) {}
  MoveOnly(const MoveOnly&) = delete;
};

void test_layout_and_relocation() {
#ifndef _TESSEL_DEBUG  // the checked vector adds its bookkeeping
  static_assert(sizeof(std::vector<int>) == 3 * sizeof(int*), "three pointers");
  static_assert(sizeof(std::vector<int, fancy::Alloc<int>>) == 3 * sizeof(fancy::Ptr<int>),
                "three pointers");
#endif
  // The block, its word count and the bit count.
  static_assert(sizeof(std::vector<bool>) == 3 * sizeof(void*), "three words");
  static_assert(std::is_same<std::vector<int, fancy::Alloc<int>>::pointer, fancy::Ptr<int>>::value,
                "");

  // Trivially copyable elements keep their values through every growth.
  std::vector<Pod> p;
  for (int i = 0; i < 1000; ++i) p.push_back(Pod{i, -i});
  bool ok = true;
  for (int i = 0; i < 1000; ++i) ok = ok && p[i].a == i && p[i].b == -i;
  CHECK(ok);
  p.insert(p.begin() + 1, 600, Pod{5, 5});  // past capacity: both halves relocate
  CHECK(p.size() == 1600 && p[0].a == 0 && p[1].a == 5 && p[600].b == 5 && p[601].a == 1 &&
        p[1599].a == 999);

  std::vector<Pod, CountingAlloc<Pod>> c;
  c.reserve(4);
  for (int i = 0; i < 4; ++i) c.push_back(Pod{i, i});
  counted_constructs = 0;
  c.push_back(Pod{4, 4});  // four moved, one new
  CHECK_EQ(counted_constructs, 5);
  c.shrink_to_fit();
  CHECK(c.size() == 5 && c[4].a == 4 && c[3].a == 3);

  // Class-type pointers: every block handed back, contents intact.
  {
    std::vector<std::unique_ptr<int>, fancy::Alloc<std::unique_ptr<int>>> f;
    for (int i = 0; i < 40; ++i) f.emplace_back(new int(i));
    f.erase(f.begin(), f.begin() + 10);
    f.resize(50);
    f.shrink_to_fit();
    CHECK(f.size() == 50 && *f.front() == 10 && *f[29] == 39 && !f.back() && f.capacity() == 50);
    decltype(f) g(std::move(f));
    CHECK(f.empty() && f.capacity() == 0 && g.size() == 50 && *g[0] == 10);
    f.swap(g);
    CHECK(f.size() == 50 && g.empty());
  }
  CHECK(fancy::live() == 0);

  std::vector<MoveOnly> m;
  m.resize(3);
  m.resize(100);  // grows past capacity
  m.resize(2);
  CHECK(m.size() == 2 && m[1].v == 7);
}

// Each operation is run with the fuse (or the allocator) set to fail at
// its 1st, 2nd, ... step until it succeeds; every failure must leave the
// vector exactly as it was and leak nothing.
template <class Op>
void strong_under_element_throws(const char* what, Op op) {
  for (int at = 1;; ++at) {
    fx::Heap heap;
    {
      std::vector<Elem, fx::FailAlloc<Elem>> v{fx::FailAlloc<Elem>(&heap)};
      v.reserve(4);
      for (int i = 0; i < 4; ++i) v.emplace_back(i + 1);  // full: the next insertion reallocates
      const int live = Elem::live;
      Elem::fuse = at;
      bool threw = false;
      try {
        op(v);
      } catch (fx::Boom&) {
        threw = true;
      }
      Elem::fuse = 0;
      if (!threw) break;
      bool same = v.size() == 4 && v.capacity() == 4 && Elem::live == live;
      for (int i = 0; same && i < 4; ++i) same = v[i].v == i + 1;
      CHECK_AT(same, what);
    }
    CHECK_AT(heap.blocks == 0 && Elem::live == 0, what);
    if (at > 50) {
      CHECK_AT(!"never succeeded", what);
      break;
    }
  }
}

template <class Op>
void strong_under_alloc_failure(const char* what, Op op) {
  fx::Heap heap;
  {
    std::vector<Elem, fx::FailAlloc<Elem>> v{fx::FailAlloc<Elem>(&heap)};
    v.reserve(4);
    for (int i = 0; i < 4; ++i) v.emplace_back(i + 1);
    heap.fail_at = 1;
    bool threw = false;
    try {
      op(v);
    } catch (std::bad_alloc&) {
      threw = true;
    }
    heap.fail_at = 0;
    bool same = threw && v.size() == 4 && v.capacity() == 4 && Elem::live == 4;
    for (int i = 0; same && i < 4; ++i) same = v[i].v == i + 1;
    CHECK_AT(same, what);
  }
  CHECK_AT(heap.blocks == 0 && Elem::live == 0, what);
}

typedef std::vector<Elem, fx::FailAlloc<Elem>> EV;

void test_strong_guarantee() {
  struct Row {
    const char* what;
    void (*op)(EV&);
  } rows[] = {
      {"push_back copy",
       [](EV& v) {
         Elem e(9);
         v.push_back(e);
       }},
      {"push_back move", [](EV& v) { v.push_back(Elem(9)); }},
      {"emplace_back", [](EV& v) { v.emplace_back(9); }},
      {"insert at end", [](EV& v) { v.insert(v.end(), Elem(9)); }},
      {"reserve", [](EV& v) { v.reserve(100); }},
      {"resize up", [](EV& v) { v.resize(9, Elem(9)); }},
      {"insert n at end", [](EV& v) { v.insert(v.end(), 3, Elem(9)); }},
      {"insert n in middle", [](EV& v) { v.insert(v.begin() + 1, 3, Elem(9)); }},
      {"insert range in middle",
       [](EV& v) {
         Elem src[3] = {7, 8, 9};
         v.insert(v.begin() + 2, src, src + 3);
       }},
  };
  for (const Row& row : rows) {
    strong_under_element_throws(row.what, row.op);
    strong_under_alloc_failure(row.what, row.op);
  }
}

// A constructor that fails part way frees what it built.
void test_constructors_unwind() {
  for (int at = 1; at < 8; ++at) {
    fx::Heap heap;
    Elem src[5] = {1, 2, 3, 4, 5};
    Elem::fuse = at;
    try {
      EV v(src, src + 5, fx::FailAlloc<Elem>(&heap));
      Elem::fuse = 0;
      CHECK(v.size() == 5 && at > 5);
    } catch (fx::Boom&) {
      CHECK(at <= 5);
    }
    Elem::fuse = 0;
    CHECK(heap.blocks == 0 && Elem::live == 5);
  }
}

// The argument is an element of the vector itself, and the operation
// moves or reallocates that element before it is read.
void test_aliasing_arguments() {
  std::vector<std::vector<int>> v;
  for (int i = 0; i < 4; ++i) v.push_back(std::vector<int>(3, i));
  v.shrink_to_fit();
  v.push_back(v[1]);  // reallocates
  CHECK(v.size() == 5 && v[4] == std::vector<int>(3, 1));
  v.reserve(20);
  v.insert(v.begin(), v.back());  // shifts the source first
  CHECK(v[0] == std::vector<int>(3, 1) && v[5] == std::vector<int>(3, 1));
  v.insert(v.begin() + 1, 3, v[4]);  // the source moves up past the gap
  CHECK(v[1] == std::vector<int>(3, 3) && v[3] == std::vector<int>(3, 3) &&
        v[4] == std::vector<int>(3, 0) && v[7] == std::vector<int>(3, 3));
  v.emplace(v.begin(), v[4]);
  CHECK(v[0] == std::vector<int>(3, 0));
  std::vector<int> w{5, 6, 7};
  w.shrink_to_fit();
  w.resize(10, w[0]);
  CHECK(w[9] == 5 && w[2] == 7);
  w.insert(w.begin(), w.size() + 1, w[1]);
  CHECK(w.size() == 21 && w[0] == 6 && w[10] == 6 && w[11] == 5);
  // A small trivially copyable argument reaches the growth path as a copy;
  // other arguments (a function, a volatile value) by reference.
  w.shrink_to_fit();
  w.push_back(w[11]);
  w.shrink_to_fit();
  w.emplace_back(w.back());
  volatile int seven = 7;
  w.shrink_to_fit();
  w.emplace_back(seven);
  CHECK(w.size() == 24 && w[21] == 5 && w[22] == 5 && w[23] == 7);
  std::vector<int (*)(int)> fns;
  fns.emplace_back(as_int);
  fns.emplace_back(as_bit);
  CHECK(fns.size() == 2 && fns[1](3) == 1);
}

void test_move_only_and_stability() {
  std::vector<std::unique_ptr<int>> v;
  for (int i = 0; i < 10; ++i) v.push_back(std::unique_ptr<int>(new int(i)));
  v.insert(v.begin() + 3, std::unique_ptr<int>(new int(42)));
  v.erase(v.begin());
  CHECK(v.size() == 10 && *v[2] == 42 && *v[9] == 9);

  std::vector<int> w;
  w.reserve(10);
  w.push_back(1);
  const int* p = &w[0];
  for (int i = 0; i < 9; ++i) w.push_back(i);  // within capacity: no move
  CHECK(p == &w[0] && w.capacity() == 10);
  w.erase(w.begin() + 5, w.end());
  CHECK(p == w.data() && w.size() == 5);
}

void test_allocator_propagation() {
  fx::Heap h1, h2;
  {
    typedef fx::FailAlloc<int, false> A;
    std::vector<int, A> a({1, 2, 3}, A(&h1, 1)), b({4, 5}, A(&h2, 2));
    a = std::move(b);  // unequal and not propagating: elements move one by one
    CHECK(a.get_allocator().id == 1 && a.size() == 2 && a[1] == 5);
    a = b;
    CHECK(a.get_allocator().id == 1);
    std::vector<int, A> c(a, A(&h2, 2));
    CHECK(c.get_allocator().id == 2 && c == a);
  }
  CHECK(h1.blocks == 0 && h2.blocks == 0);
  {
    typedef fx::FailAlloc<int, true> A;
    std::vector<int, A> a({1, 2, 3}, A(&h1, 1)), b({4, 5}, A(&h2, 2));
    a = b;  // the old block goes back to the old allocator
    CHECK(a.get_allocator().id == 2 && h1.blocks == 0);
    std::vector<int, A> c({7}, A(&h1, 1));
    c.swap(a);
    CHECK(c.get_allocator().id == 2 && a.get_allocator().id == 1 && a[0] == 7);
    a = std::move(c);
    CHECK(a.get_allocator().id == 2 && a.size() == 2);
  }
  CHECK(h1.blocks == 0 && h2.blocks == 0);
}

void test_errors() {
  std::vector<int> v(3);
  bool threw = false;
  try {
    v.at(3);
  } catch (std::out_of_range& e) {
    threw = true;
    CHECK_STR(e.what(), "vector::_M_range_check: __n (which is 3) >= this->size() (which is 3)");
  }
  CHECK(threw);
  threw = false;
  try {
    v.reserve(v.max_size() + 1);
  } catch (std::length_error&) {
    threw = true;
  }
  CHECK(threw && v.size() == 3);
  threw = false;
  try {
    std::vector<int> w(size_t(-1) / 2);
  } catch (std::length_error&) {
    threw = true;
  }
  CHECK(threw);
  std::vector<bool> b(5);
  threw = false;
  try {
    b.at(5);
  } catch (std::out_of_range&) {
    threw = true;
  }
  CHECK(threw);
}

void test_vector_bool() {
  // Across word boundaries and back.
  std::vector<bool> b;
  for (int i = 0; i < 200; ++i) b.push_back(i % 3 == 0);
  std::vector<bool> c = b;
  c.flip();
  bool ok = true;
  for (int i = 0; i < 200; ++i) ok = ok && c[i] == (i % 3 != 0);
  CHECK(ok);
  c.flip();
  CHECK(c == b);
  // Equal contents hash alike whatever lies past the end in the last word.
  std::vector<bool> d(b.begin(), b.begin() + 70);
  std::vector<bool> e(b);
  e.resize(70);
  CHECK(d == e && std::hash<std::vector<bool>>()(d) == std::hash<std::vector<bool>>()(e));
  std::vector<bool>::swap(d[0], d[1]);
  CHECK(!d[0] && d[1]);
  auto it = b.end() - 1;
  CHECK(*it == (199 % 3 == 0) && it - b.begin() == 199 && (b.begin() + 64)[1] == (65 % 3 == 0));
  CHECK(!(b < c) && !(b != c) && d < b);
}

}  // namespace

int main() {
  test_random_sequences();
  test_layout_and_relocation();
  test_strong_guarantee();
  test_constructors_unwind();
  test_aliasing_arguments();
  test_move_only_and_stability();
  test_allocator_propagation();
  test_errors();
  test_vector_bool();
  return check::report();
}
