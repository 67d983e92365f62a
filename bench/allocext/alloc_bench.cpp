// Small-object allocate/deallocate loops through one allocator, chosen at
// build time (-DALLOC=std|pool|mt|bitmap), on one thread and on eight.
// Prints "<case> <ns> ns" per allocate-deallocate pair.
#include <ext/bitmap_allocator.h>
#include <ext/mt_allocator.h>
#include <ext/pool_allocator.h>
#include <memory>
#include <stdio.h>
#include <stdlib.h>
#include <thread>

#include "../bench_timer.h"

namespace {

#define ALLOC_std 1
#define ALLOC_pool 2
#define ALLOC_mt 3
#define ALLOC_bitmap 4
#define PICK2(a) ALLOC_##a
// The extra step lets ALLOC expand before the paste: with -DALLOC=pool, PICK(ALLOC) becomes
// PICK2(pool), then ALLOC_pool, which is 2. Pasting directly would give ALLOC_ALLOC.
#define PICK(a) PICK2(a)

// With ALLOC undefined the pasted name is no macro and counts as 0 in #if, so the choice falls
// through to std::allocator.
template <class T>
#if PICK(ALLOC) == ALLOC_pool
using Alloc = __zarn_cxx::__pool_alloc<T>;
#elif PICK(ALLOC) == ALLOC_mt
using Alloc = __zarn_cxx::__mt_alloc<T>;
#elif PICK(ALLOC) == ALLOC_bitmap
using Alloc = __zarn_cxx::bitmap_allocator<T>;
#else
using Alloc = std::allocator<T>;
#endif

template <int N>
struct Obj {
  char bytes[N];
};

const int kBatch = 64;

// Batches of kBatch objects freed in reverse order.
template <int N>
void lifo(long pairs) {
  Alloc<Obj<N> > a;
  Obj<N>* p[kBatch];
  for (long r = 0; r < pairs / kBatch; ++r) {
    for (int i = 0; i < kBatch; ++i) {
      p[i] = a.allocate(1);
      p[i]->bytes[0] = static_cast<char>(i);
    }
    // Tests before decrementing, so i runs from 63 down to 0.
    for (int i = kBatch; i-- > 0;) a.deallocate(p[i], 1);
  }
}

// Four sizes in turn, freed in a scattered order.
void mixed(long pairs) {
  Alloc<Obj<16> > a16;
  Alloc<Obj<32> > a32;
  Alloc<Obj<64> > a64;
  Alloc<Obj<128> > a128;
  // Untyped, as the slots hold four object types; i % 4 alone tells which allocator and type a
  // slot belongs to.
  void* p[kBatch];
  for (long r = 0; r < pairs / kBatch; ++r) {
    for (int i = 0; i < kBatch; ++i) switch (i % 4) {
        case 0:
          p[i] = a16.allocate(1);
          break;
        case 1:
          p[i] = a32.allocate(1);
          break;
        case 2:
          p[i] = a64.allocate(1);
          break;
        default:
          p[i] = a128.allocate(1);
          break;
      }
    for (int k = 0; k < kBatch; ++k) {
      // 37 is odd, so it shares no factor with 64 and k visits every slot exactly once: 0, 37, 10,
      // 47 and so on.
      const int i = (k * 37) % kBatch;
      switch (i % 4) {
        case 0:
          a16.deallocate(static_cast<Obj<16>*>(p[i]), 1);
          break;
        case 1:
          a32.deallocate(static_cast<Obj<32>*>(p[i]), 1);
          break;
        case 2:
          a64.deallocate(static_cast<Obj<64>*>(p[i]), 1);
          break;
        default:
          a128.deallocate(static_cast<Obj<128>*>(p[i]), 1);
          break;
      }
    }
  }
}

// The ts array limits threads to 8.
void on_threads(const char* what, void (*loop)(long), long pairs, int threads) {
  const long per = pairs / threads;
  loop(kBatch * 4);  // the pools set up outside the timing
  std::thread ts[8];
  // The timed span includes starting and joining the threads.
  const double t0 = bench::now_ns();
  for (int i = 0; i < threads; ++i) ts[i] = std::thread(loop, per);
  for (int i = 0; i < threads; ++i) ts[i].join();
  const double t = bench::now_ns() - t0;
  // Divides by the pairs really run, since the loops drop a partial batch: 4000000 pairs on 8
  // threads give per = 500000, of which 499968 run. Elapsed time is spread over all threads'
  // pairs, so perfect scaling would show an eighth of the one-thread figure.
  printf("%s, %d thread%s %.2f ns\n", what, threads, threads > 1 ? "s" : "",
         t / (per / kBatch * kBatch * threads));
}

}  // namespace

int main(int argc, char** argv) {
  const long pairs = argc > 1 ? atol(argv[1]) : 4000000;
  for (int threads : {1, 8}) {
    on_threads("32 bytes lifo", lifo<32>, pairs, threads);
    on_threads("mixed 16-128 bytes", mixed, pairs, threads);
  }
  return 0;
}
