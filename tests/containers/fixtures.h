// What the container tests share: an element type that can be told to
// throw on its Nth copy or move and counts the live objects, an allocator
// that fails its Nth allocation and checks every block comes back to it,
// and a small random generator.
#ifndef TESSEL_TEST_CONTAINERS_FIXTURES_H
#define TESSEL_TEST_CONTAINERS_FIXTURES_H

#include <cstddef>
#include <new>
#include <type_traits>

namespace fx {

struct Boom {};

// Copies and moves count down a shared fuse; the one that reaches zero
// throws. The move may throw too, so containers must copy to keep their
// strong guarantee.
struct Elem {
  static int live;
  static int fuse;  // 0: never throws
  int v;
  static void tick() {
    if (fuse > 0 && --fuse == 0) throw Boom();
  }
  Elem(int x = 0) : v(x) { ++live; }
  Elem(const Elem& o) : v(o.v) {
    tick();
    ++live;
  }
  Elem(Elem&& o) : v(o.v) {
    tick();
    o.v = -1;
    ++live;
  }
  Elem& operator=(const Elem& o) {
    tick();
    v = o.v;
    return *this;
  }
  Elem& operator=(Elem&& o) {
    tick();
    v = o.v;
    o.v = -1;
    return *this;
  }
  ~Elem() { --live; }
  friend bool operator==(const Elem& a, const Elem& b) { return a.v == b.v; }
  friend bool operator<(const Elem& a, const Elem& b) { return a.v < b.v; }
};
inline int Elem::live = 0;
inline int Elem::fuse = 0;

// Allocation accounting shared by every copy of the allocators below.
struct Heap {
  int fail_at = 0;  // the Nth allocation from now throws; 0: none
  long blocks = 0;  // outstanding
  long calls = 0;
  long foreign = 0;  // blocks freed by an allocator with another id
};

template <class T, bool Propagate = false>
struct FailAlloc {
  typedef T value_type;
  typedef std::integral_constant<bool, Propagate> propagate_on_container_copy_assignment;
  typedef std::integral_constant<bool, Propagate> propagate_on_container_move_assignment;
  typedef std::integral_constant<bool, Propagate> propagate_on_container_swap;
  Heap* heap;
  int id;
  explicit FailAlloc(Heap* h, int i = 0) : heap(h), id(i) {}
  template <class U>
  FailAlloc(const FailAlloc<U, Propagate>& o) : heap(o.heap), id(o.id) {}
  template <class U>
  struct rebind {
    typedef FailAlloc<U, Propagate> other;
  };
  T* allocate(std::size_t n) {
    ++heap->calls;
    if (heap->fail_at > 0 && --heap->fail_at == 0) throw std::bad_alloc();
    ++heap->blocks;
    // Each block starts with the id of the allocator that made it.
    char* b = static_cast<char*>(::operator new(n * sizeof(T) + kStamp));
    *reinterpret_cast<int*>(b) = id;
    return reinterpret_cast<T*>(b + kStamp);
  }
  void deallocate(T* p, std::size_t) {
    char* b = reinterpret_cast<char*>(p) - kStamp;
    if (*reinterpret_cast<int*>(b) != id) ++heap->foreign;
    --heap->blocks;
    ::operator delete(b);
  }
  static constexpr std::size_t kStamp = alignof(std::max_align_t);
  friend bool operator==(const FailAlloc& a, const FailAlloc& b) {
    return a.heap == b.heap && a.id == b.id;
  }
  friend bool operator!=(const FailAlloc& a, const FailAlloc& b) { return !(a == b); }
};

// A plain array with the sequence operations spelled out, to check
// against.
struct Model {
  int a[1024];
  int n = 0;
  void insert(int pos, int cnt, int v) {
    for (int i = n - 1; i >= pos; --i) a[i + cnt] = a[i];
    for (int i = 0; i < cnt; ++i) a[pos + i] = v;
    n += cnt;
  }
  void erase(int pos, int cnt) {
    for (int i = pos + cnt; i < n; ++i) a[i - cnt] = a[i];
    n -= cnt;
  }
};

// xorshift: the same sequence on every target.
struct Rng {
  unsigned long long s;
  explicit Rng(unsigned long long seed) : s(seed * 0x9E3779B97F4A7C15ULL + 1) {}
  unsigned long long next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  // In [0, n); n > 0.
  int below(int n) { return int(next() % (unsigned long long)n); }
};

// Bounds of a random sequence: the largest size, the largest count one
// insertion adds, the largest size resize asks for. All within Model's room.
struct Limits {
  int size;
  int count;
  int resize;
};

// The positional operations of the random-access sequences (vector,
// deque), op 0 to 5, applied to c and m alike: insertion of one, of n
// copies and of a range, erasure of one and of a range, resize. norm makes
// the stored value from a drawn one.
template <class C>
void positional_op(C& c, Model& m, Rng& r, int op, int pos, int val, const Limits& lim,
                   int (*norm)(int)) {
  switch (op) {
    case 0:
      if (m.n < lim.size) c.insert(c.begin() + pos, val), m.insert(pos, 1, val);
      break;
    case 1: {
      const int cnt = r.below(lim.count);
      if (m.n + cnt < lim.size) c.insert(c.begin() + pos, cnt, val), m.insert(pos, cnt, val);
      break;
    }
    case 2: {
      const int cnt = r.below(lim.count);
      if (m.n + cnt >= lim.size) break;
      int src[1024];
      for (int i = 0; i < cnt; ++i) src[i] = norm(r.below(1000));
      c.insert(c.begin() + pos, src, src + cnt);
      for (int i = 0; i < cnt; ++i) m.insert(pos + i, 1, src[i]);
      break;
    }
    case 3:
      if (pos < m.n) c.erase(c.begin() + pos), m.erase(pos, 1);
      break;
    case 4: {
      const int cnt = r.below(m.n - pos + 1);
      c.erase(c.begin() + pos, c.begin() + pos + cnt);
      m.erase(pos, cnt);
      break;
    }
    case 5: {
      const int to = r.below(lim.resize);
      c.resize(to, val);
      if (to < m.n)
        m.n = to;
      else
        m.insert(m.n, to - m.n, val);
      break;
    }
  }
}

}  // namespace fx

#endif
