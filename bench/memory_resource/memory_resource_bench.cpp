// Allocation-heavy loops: many small objects of mixed sizes, freed in
// random order, through plain new/delete and, where the library has them,
// through the pmr resources. The same source builds against a baseline
// without <memory_resource> (WITH_PMR unset): new/delete only. Prints
// "<case> <ns> ns" per allocation or free.
#include <new>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <thread>
#ifdef WITH_PMR
#include <memory_resource>
#endif

#include "../bench_timer.h"

namespace {

struct rng {
  uint64_t s;
  uint64_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
};

constexpr int slots = 8192;

struct new_delete {
  void* get(size_t n) { return ::operator new(n); }
  void put(void* p, size_t n) { ::operator delete(p, n); }
  void reset() {}
};

#ifdef WITH_PMR
struct through {
  std::pmr::memory_resource* r;
  void* get(size_t n) { return r->allocate(n, 8); }
  void put(void* p, size_t n) { r->deallocate(p, n, 8); }
  void reset() {}
};
struct monotonic {
  std::pmr::monotonic_buffer_resource r;
  void* get(size_t n) { return r.allocate(n, 8); }
  void put(void* p, size_t n) { r.deallocate(p, n, 8); }
  void reset() { r.release(); }
};
#endif

// ops operations on random slots: a free slot gets a block of 8 to 264
// bytes (most small), a full one is freed. Every `period` operations all
// slots are freed and reset() runs (the monotonic resource's release).
template <class A>
double loop(A& a, long ops, uint64_t seed, long period) {
  struct slot {
    void* p;
    size_t n;
  };
  slot* s = static_cast<slot*>(calloc(slots, sizeof(slot)));
  rng g{seed};
  double t0 = bench::now_ns();
  for (long i = 0; i < ops; ++i) {
    const uint64_t r = g.next();
    slot& x = s[r % slots];
    if (x.p) {
      a.put(x.p, x.n);
      x.p = nullptr;
    } else {
      x.n = 8 + ((r >> 20) % 4 == 0 ? (r >> 24) % 257 : (r >> 24) % 57);
      x.p = a.get(x.n);
      *static_cast<char*>(x.p) = 1;
    }
    if (period && i % period == period - 1) {
      for (int k = 0; k < slots; ++k)
        if (s[k].p) a.put(s[k].p, s[k].n), s[k].p = nullptr;
      a.reset();
    }
  }
  for (int k = 0; k < slots; ++k)
    if (s[k].p) a.put(s[k].p, s[k].n);
  double t = bench::now_ns() - t0;
  free(s);
  return t / ops;
}

template <class A>
void on_threads(const char* name, A& a, long ops, int threads) {
  std::thread t[8];
  double ns[8];
  double t0 = bench::now_ns();
  for (int i = 0; i < threads; ++i)
    t[i] = std::thread([&, i] { ns[i] = loop(a, ops / threads, 77 + i, 0); });
  for (int i = 0; i < threads; ++i) t[i].join();
  printf("%s, %d threads %.2f ns\n", name, threads, (bench::now_ns() - t0) / ops);
}

}  // namespace

int main(int argc, char** argv) {
  const long ops = argc > 1 ? atol(argv[1]) : 4000000;
  new_delete nd;
  printf("new/delete %.2f ns\n", loop(nd, ops, 1, 0));
#ifdef WITH_PMR
  std::pmr::unsynchronized_pool_resource u;
  through tu{&u};
  printf("unsynchronized pool %.2f ns\n", loop(tu, ops, 1, 0));
  std::pmr::synchronized_pool_resource s;
  through ts{&s};
  printf("synchronized pool %.2f ns\n", loop(ts, ops, 1, 0));
  monotonic m{std::pmr::monotonic_buffer_resource()};
  printf("monotonic, released every 64k %.2f ns\n", loop(m, ops, 1, 65536));
  on_threads("synchronized pool", ts, ops, 4);
#endif
  on_threads("new/delete", nd, ops, 4);
  return 0;
}
