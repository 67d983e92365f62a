// What the container tests share: a value type that counts its live
// instances and can be told to throw on its Nth copy, an allocator with an
// identity that counts its blocks and can fail its Nth allocation, and a
// small random generator with fixed seeds.
#ifndef TESSEL_TEST_CONTAINER_FIXTURES_H
#define TESSEL_TEST_CONTAINER_FIXTURES_H

#include <stddef.h>
#include <stdint.h>

#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace fx {

struct Rng {
  uint64_t s;
  uint64_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
};

struct Boom {};

// Counted: live instances are counted; copies (not moves) count down
// copies_left and throw Boom when it reaches zero (negative: never).
struct Counted {
  static int& live() {
    static int n = 0;
    return n;
  }
  static int& copies_left() {
    static int n = -1;
    return n;
  }
  int v;
  explicit Counted(int x = 0) : v(x) { ++live(); }
  Counted(const Counted& o) : v(o.v) {
    if (copies_left() > 0 && --copies_left() == 0) throw Boom();
    ++live();
  }
  Counted(Counted&& o) noexcept : v(o.v) { ++live(); }
  Counted& operator=(const Counted& o) {
    if (copies_left() > 0 && --copies_left() == 0) throw Boom();
    v = o.v;
    return *this;
  }
  Counted& operator=(Counted&& o) noexcept {
    v = o.v;
    return *this;
  }
  ~Counted() { --live(); }
  friend bool operator<(const Counted& a, const Counted& b) { return a.v < b.v; }
  friend bool operator==(const Counted& a, const Counted& b) { return a.v == b.v; }
};

struct CountedHash {
  size_t operator()(const Counted& c) const { return static_cast<size_t>(c.v); }
};

// Shared by every copy of one Arena allocator family: blocks out, and the
// countdown to a failing allocation (0: never).
struct ArenaState {
  long blocks = 0;
  int fail_in = 0;
  int mismatches = 0;  // blocks freed by an allocator other than their own
};
inline ArenaState& arena() {
  static ArenaState s;
  return s;
}

// A stateful allocator: allocators with different ids are unequal, so a
// container must not hand one's blocks to the other. The propagation
// traits are chosen by the template flags.
template <class T, bool Pocma = false, bool Pocs = false, bool Pocca = false>
struct Arena {
  typedef T value_type;
  typedef std::integral_constant<bool, Pocma> propagate_on_container_move_assignment;
  typedef std::integral_constant<bool, Pocs> propagate_on_container_swap;
  typedef std::integral_constant<bool, Pocca> propagate_on_container_copy_assignment;
  template <class U>
  struct rebind {
    typedef Arena<U, Pocma, Pocs, Pocca> other;
  };
  int id;
  explicit Arena(int i = 0) noexcept : id(i) {}
  template <class U>
  Arena(const Arena<U, Pocma, Pocs, Pocca>& o) noexcept : id(o.id) {}
  T* allocate(size_t n) {
    if (arena().fail_in > 0 && --arena().fail_in == 0) throw std::bad_alloc();
    ++arena().blocks;
    // The id goes in front of each block so deallocate can tell whose it is.
    char* p = static_cast<char*>(::operator new(n * sizeof(T) + 16));
    *reinterpret_cast<int*>(p) = id;
    return reinterpret_cast<T*>(p + 16);
  }
  void deallocate(T* p, size_t) noexcept {
    char* b = reinterpret_cast<char*>(p) - 16;
    if (*reinterpret_cast<int*>(b) != id) ++arena().mismatches;
    --arena().blocks;
    ::operator delete(b);
  }
  template <class U>
  bool operator==(const Arena<U, Pocma, Pocs, Pocca>& o) const noexcept {
    return id == o.id;
  }
  template <class U>
  bool operator!=(const Arena<U, Pocma, Pocs, Pocca>& o) const noexcept {
    return id != o.id;
  }
};

}  // namespace fx

#endif
