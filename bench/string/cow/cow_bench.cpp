// Costs of the common string operations at sizes around the small-buffer
// boundaries (0, 15, 16, 64, 1024 characters), and of copying one shared
// string from 1 and 8 threads at once. Written against the standard
// interface only, so the same source builds against another library.
//   cow_bench [iterations-scale]
// Prints one line per case: "<case> <ns> ns" (per operation).
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>

#include "../../bench_timer.h"

namespace {

double scale = 1;

template <class F>
void measure(const char* name, size_t size, long iters, F f) {
  iters = long(iters * scale);
  if (iters < 1) iters = 1;
  for (long i = 0; i < iters / 10; ++i) f();  // warm up
  const double t0 = bench::now_ns();
  for (long i = 0; i < iters; ++i) f();
  const double t1 = bench::now_ns();
  printf("%-10s size %-5zu %.2f ns\n", name, size, (t1 - t0) / iters);
}

std::string text(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(char('a' + i % 26));
  return s;
}

struct Shared {
  const std::string* s;
  long iters;
  pthread_barrier_t* start;
};

void* copier(void* arg) {
  Shared* sh = static_cast<Shared*>(arg);
  pthread_barrier_wait(sh->start);
  for (long i = 0; i < sh->iters; ++i) {
    std::string c(*sh->s);
    bench::keep(c);
  }
  return nullptr;
}

// Each of `threads` threads copies the same string `iters` times; the
// figure is wall time per copy per thread.
void threaded_copies(int threads, size_t size, long iters) {
  iters = long(iters * scale);
  const std::string s = text(size);
  pthread_barrier_t start;
  pthread_barrier_init(&start, nullptr, unsigned(threads + 1));
  Shared sh{&s, iters, &start};
  pthread_t t[8];
  for (int i = 0; i < threads; ++i) pthread_create(&t[i], nullptr, copier, &sh);
  const double t0 = bench::now_ns();
  pthread_barrier_wait(&start);
  for (int i = 0; i < threads; ++i) pthread_join(t[i], nullptr);
  const double t1 = bench::now_ns();
  pthread_barrier_destroy(&start);
  printf("copy-%dthr  size %-5zu %.2f ns\n", threads, size, (t1 - t0) / iters);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) scale = atof(argv[1]);
  const size_t sizes[] = {0, 15, 16, 64, 1024};
  for (size_t n : sizes) {
    const std::string a = text(n);
    const std::string b(a.c_str(), a.size());  // equal, separate block
    const long iters = n >= 1024 ? 1000000 : 4000000;
    // A copy, destroyed at once.
    measure("copy", n, iters, [&] {
      std::string c(a);
      bench::keep(c);
    });
    // Two appends of n characters to a fresh string.
    measure("append", n, iters, [&] {
      std::string c;
      c.append(a.data(), n);
      c.append(a.data(), n);
      bench::keep(c);
    });
    // A copy, then four characters into its middle.
    measure("insert", n, iters, [&] {
      std::string c(a);
      c.insert(n / 2, "wxyz", 4);
      bench::keep(c);
    });
    // A search that fails: every 'z' is followed by 'a'.
    measure("find", n, iters, [&] {
      size_t r = a.find("zz", 0, 2);
      bench::keep(r);
    });
    // Equal strings in separate blocks: the whole length is compared.
    measure("compare", n, iters, [&] {
      int r = a.compare(b);
      bench::keep(r);
    });
  }
  threaded_copies(1, 64, 4000000);
  threaded_copies(8, 64, 1000000);
  return 0;
}
