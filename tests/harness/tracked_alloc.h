// A stateful allocator for the tests of what uses allocators: each
// instance has an id, instances compare equal by id, and the propagation
// traits are template arguments, as is the id a copy for a new container
// takes (the same, or the id plus CopyStep). Every block is recorded with
// the id that made it, so a test can check that each block is freed
// exactly once, by an allocator equal to the one that made it, with the
// size it was allocated with, and what each id holds.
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
  int count;   // live blocks
  int made;    // allocations since reset()
  int strays;  // frees by another allocator, of unknown blocks, or sized wrongly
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

// The blocks an allocator id made and has not freed, and their bytes.
inline int live_blocks(int id) {
  int n = 0;
  for (int i = 0; i < ledger().count; ++i) n += ledger().live[i].id == id;
  return n;
}
inline size_t live_bytes(int id) {
  size_t n = 0;
  for (int i = 0; i < ledger().count; ++i)
    if (ledger().live[i].id == id) n += ledger().live[i].bytes;
  return n;
}

template <class T, bool Pocca = false, bool Pocma = false, bool Pocs = false, int CopyStep = 0>
struct Alloc {
  typedef T value_type;
  typedef std::integral_constant<bool, Pocca> propagate_on_container_copy_assignment;
  typedef std::integral_constant<bool, Pocma> propagate_on_container_move_assignment;
  typedef std::integral_constant<bool, Pocs> propagate_on_container_swap;
  template <class U>
  struct rebind {
    typedef Alloc<U, Pocca, Pocma, Pocs, CopyStep> other;
  };

  int id;
  const void* last_hint = nullptr;
  explicit Alloc(int i = 0) : id(i) {}
  template <class U>
  Alloc(const Alloc<U, Pocca, Pocma, Pocs, CopyStep>& a) : id(a.id) {}

  T* allocate(size_t n) {
    T* p = static_cast<T*>(::operator new(n * sizeof(T)));
    record(p, n * sizeof(T), id);
    return p;
  }
  T* allocate(size_t n, const void* hint) {
    last_hint = hint;
    return allocate(n);
  }
  void deallocate(T* p, size_t n) {
    release(p, n * sizeof(T), id);
    ::operator delete(p);
  }
  Alloc select_on_container_copy_construction() const { return Alloc(id + CopyStep); }
};

template <class T, class U, bool A, bool B, bool C, int S>
bool operator==(const Alloc<T, A, B, C, S>& x, const Alloc<U, A, B, C, S>& y) {
  return x.id == y.id;
}
template <class T, class U, bool A, bool B, bool C, int S>
bool operator!=(const Alloc<T, A, B, C, S>& x, const Alloc<U, A, B, C, S>& y) {
  return x.id != y.id;
}

}  // namespace tracked

#endif
