// The bitmap allocator's blocks: growth, empty blocks going to the shared
// free list and coming back from it, and frees of pointers that are not
// slots in use, which must leave the counts alone.
#include <cstdint>
#include <ext/bitmap_allocator.h>

#include "alloc_log.h"
#include "check.h"

namespace {

using __zarn_cxx::bitmap_allocator;

const int kCount = 1000;

// Blocks of 64, 128, 256, 512 and 1024 slots hold 1000 objects; freeing
// them all lists every block but the last, and the same objects again come
// from that block and the list without operator new.
void blocks_recycled() {
  bitmap_allocator<int> a;
  static int* p[kCount];
  alloc_log::start();
  for (int i = 0; i < kCount; ++i) *(p[i] = a.allocate(1)) = i;
  alloc_log::stop();
  CHECK_EQ(alloc_log::news(), 5 + 1);  // and the array of blocks
  bool intact = true;
  for (int i = 0; i < kCount; ++i) intact = intact && *p[i] == i;
  CHECK(intact);
  for (int i = 0; i < kCount; ++i) a.deallocate(p[i], 1);
  alloc_log::start();
  for (int i = 0; i < kCount; ++i) *(p[i] = a.allocate(1)) = i;
  alloc_log::stop();
  CHECK_EQ(alloc_log::news(), 0);
  for (int i = 0; i < kCount; ++i) a.deallocate(p[i], 1);
}

// A slot freed twice, a pointer into a slot and one from elsewhere change
// nothing: the block holding a live object is not released, and that
// object is never handed out again.
void bad_frees() {
  bitmap_allocator<long> a;
  long* first[64];
  for (auto& p : first) p = a.allocate(1);  // fills the first block
  long* x = a.allocate(1);                  // a second block
  long* live = a.allocate(1);
  *live = 42;
  a.deallocate(x, 1);
  a.deallocate(x, 1);
  long local = 0;
  a.deallocate(&local, 1);
  a.deallocate(reinterpret_cast<long*>(reinterpret_cast<char*>(live) + 1), 1);
  bool reissued = false;
  long* more[300];
  for (auto& p : more) {
    p = a.allocate(1);
    reissued = reissued || p == live;
    *p = 7;
  }
  CHECK(!reissued && *live == 42);
  for (auto p : more) a.deallocate(p, 1);
  for (auto p : first) a.deallocate(p, 1);
  a.deallocate(live, 1);
}

// Arrays and over-aligned types go to operator new.
void direct() {
  struct alignas(32) Wide {
    char c[32];
  };
  bitmap_allocator<Wide> w;
  Wide* p[8];
  bool aligned = true;
  for (auto& q : p)
    aligned = aligned && reinterpret_cast<std::uintptr_t>(q = w.allocate(1)) % 32 == 0;
  CHECK(aligned);
  for (auto q : p) w.deallocate(q, 1);
  bitmap_allocator<char> c;
  alloc_log::start();
  char* s = c.allocate(100);
  alloc_log::stop();
  CHECK(alloc_log::news() == 1 && alloc_log::at(0).size == 100);
  c.deallocate(s, 100);
}

}  // namespace

int main() {
  blocks_recycled();
  bad_frees();
  direct();
  return check::report();
}
