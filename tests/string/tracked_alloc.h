// A stateful allocator for the string tests: each instance has an id,
// instances compare equal by id, and the propagation traits are template
// arguments. Every block is recorded with the id that made it, so a test
// can check that each block is freed exactly once, by an allocator equal
// to the one that made it, with the size it was allocated with.
#ifndef TESSEL_TEST_TRACKED_ALLOC_H
#define TESSEL_TEST_TRACKED_ALLOC_H

#include <stddef.h>

#include <new>
#include <type_traits>

namespace tracked {

struct Block {
  void* p;
  size_t bytes;
  int id;
};

struct Ledger {
  Block live[64];
  int count;     // live blocks
  int made;      // allocations since reset()
  int strays;    // frees by another allocator, of unknown blocks, or sized wrongly
};

inline Ledger& ledger() {
  static Ledger l;
  return l;
}

inline void reset() { ledger() = Ledger(); }

inline void record(void* p, size_t bytes, int id) {
  Ledger& l = ledger();
  ++l.made;
  if (l.count < 64) l.live[l.count++] = Block{p, bytes, id};
}

inline void release(void* p, size_t bytes, int id) {
  Ledger& l = ledger();
  for (int i = 0; i < l.count; ++i) {
    if (l.live[i].p == p) {
      if (l.live[i].id != id || l.live[i].bytes != bytes) ++l.strays;
      l.live[i] = l.live[--l.count];
      return;
    }
  }
  ++l.strays;
}

template <class T, bool Pocca, bool Pocma, bool Pocs>
struct Alloc {
  typedef T value_type;
  typedef std::integral_constant<bool, Pocca> propagate_on_container_copy_assignment;
  typedef std::integral_constant<bool, Pocma> propagate_on_container_move_assignment;
  typedef std::integral_constant<bool, Pocs> propagate_on_container_swap;
  template <class U>
  struct rebind {
    typedef Alloc<U, Pocca, Pocma, Pocs> other;
  };

  int id;
  explicit Alloc(int i = 0) : id(i) {}
  template <class U>
  Alloc(const Alloc<U, Pocca, Pocma, Pocs>& a) : id(a.id) {}

  T* allocate(size_t n) {
    T* p = static_cast<T*>(::operator new(n * sizeof(T)));
    record(p, n * sizeof(T), id);
    return p;
  }
  void deallocate(T* p, size_t n) {
    release(p, n * sizeof(T), id);
    ::operator delete(p);
  }
};

template <class T, class U, bool A, bool B, bool C>
bool operator==(const Alloc<T, A, B, C>& x, const Alloc<U, A, B, C>& y) {
  return x.id == y.id;
}
template <class T, class U, bool A, bool B, bool C>
bool operator!=(const Alloc<T, A, B, C>& x, const Alloc<U, A, B, C>& y) {
  return x.id != y.id;
}

}  // namespace tracked

#endif
