// Throw-and-catch latency, through 1 and 10 frames, caught by the exact
// type and by a base class, and its scaling over threads. Uses no library
// header, so the same source builds against this library and a baseline.
//   eh_bench [iterations]
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>

#include "../bench_timer.h"

namespace {

struct Base {
  virtual ~Base() {}
  int code = 0;
};
struct Middle : Base {
  int m = 0;
};
struct Error : Middle {
  explicit Error(int c) { code = c; }
};

volatile int sink;

// A local with a destructor gives every frame a clean-up to run.
struct Guard {
  int* p;
  ~Guard() { ++*p; }
};

__attribute__((noinline)) void thrower(int i) { throw Error(i); }

__attribute__((noinline)) void frames(int depth, int i, int* cleanups) {
  Guard g{cleanups};
  if (depth <= 1)
    thrower(i);
  else
    frames(depth - 1, i, cleanups);
  sink = sink + 1;  // not a tail call
}

template <bool by_base>
long run(int depth, long iterations) {
  long sum = 0;
  int cleanups = 0;
  for (long i = 0; i < iterations; ++i) {
    if (by_base) {
      try {
        frames(depth, int(i), &cleanups);
      } catch (Base& e) {
        sum += e.code;
      }
    } else {
      try {
        frames(depth, int(i), &cleanups);
      } catch (Error& e) {
        sum += e.code;
      }
    }
  }
  return sum + cleanups;
}

// Nanoseconds per throw, best of three rounds.
template <bool by_base>
double measure(int depth, long iterations) {
  return bench::best_ns(3, [&] { sink = sink + int(run<by_base>(depth, iterations)); }) /
         iterations;
}

struct ThreadJob {
  long iterations;
  pthread_barrier_t* start;
  double ns;
};

void* thread_main(void* arg) {
  ThreadJob* job = static_cast<ThreadJob*>(arg);
  pthread_barrier_wait(job->start);
  double t0 = bench::now_ns();
  sink = sink + int(run<false>(1, job->iterations));
  job->ns = (bench::now_ns() - t0) / job->iterations;
  return nullptr;
}

// Mean time per throw seen by each of n threads throwing at once.
double measure_threads(int n, long iterations) {
  double best = 1e300;
  for (int round = 0; round < 3; ++round) {
    pthread_t t[8];
    ThreadJob jobs[8];
    pthread_barrier_t start;
    pthread_barrier_init(&start, nullptr, n);
    for (int i = 0; i < n; ++i) {
      jobs[i] = ThreadJob{iterations, &start, 0};
      pthread_create(&t[i], nullptr, thread_main, &jobs[i]);
    }
    double sum = 0;
    for (int i = 0; i < n; ++i) {
      pthread_join(t[i], nullptr);
      sum += jobs[i].ns;
    }
    pthread_barrier_destroy(&start);
    if (sum / n < best) best = sum / n;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  long iterations = argc > 1 ? atol(argv[1]) : 200000;
  printf("throw 1 frame, exact type %.1f ns\n", measure<false>(1, iterations));
  printf("throw 1 frame, base class %.1f ns\n", measure<true>(1, iterations));
  printf("throw 10 frames, exact type %.1f ns\n", measure<false>(10, iterations / 4));
  printf("throw 10 frames, base class %.1f ns\n", measure<true>(10, iterations / 4));
  double one = measure_threads(1, iterations / 2);
  const int counts[] = {1, 2, 4, 8};
  for (int n : counts) {
    double t = n == 1 ? one : measure_threads(n, iterations / 2);
    printf("threads %d, per throw %.1f ns\n", n, t);
    if (n > 1) printf("threads %d, slowdown vs 1 thread %.3f x\n", n, t / one);
  }
  return 0;
}
