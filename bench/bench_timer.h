// What the benchmarks time with: the monotonic clock, best-of-rounds
// timing, and the barriers that keep the optimiser from dropping or
// hoisting the work measured. C library and compiler only, so a benchmark
// builds the same against this library and against the baseline.
#ifndef BENCH_TIMER_H
#define BENCH_TIMER_H

#include <time.h>

namespace bench {

// The monotonic clock, in nanoseconds.
inline double now_ns() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e9 + static_cast<double>(ts.tv_nsec);
}

// Keeps an object, and everything it points at, from being optimised away.
template <class T>
inline void keep(const T& v) {
  asm volatile("" : : "r"(&v) : "memory");
}

// Keeps a value that fits a register, without storing it.
template <class T>
inline void keep_value(T v) {
  asm volatile("" : : "r"(v) : "memory");
}

// Hides where a pointer points, so calls through it are not resolved at
// compile time.
template <class T>
inline T* opaque(T* p) {
  asm volatile("" : "+r"(p));
  return p;
}

// The shortest of `rounds` runs of body(), in nanoseconds. Other load on
// the machine only ever adds time, so the best run is the truest.
template <class Body>
double best_ns(long rounds, Body body) {
  double best = 1e300;
  for (long r = 0; r < rounds; ++r) {
    const double t0 = now_ns();
    body();
    const double t = now_ns() - t0;
    if (t < best) best = t;
  }
  return best;
}

// The same in milliseconds.
template <class Body>
double best_ms(long rounds, Body body) {
  return best_ns(rounds, body) / 1e6;
}

// Nanoseconds per call of op(i), i from 0 to iters - 1, best of `rounds`.
template <class Op>
double per_call_ns(long iters, int rounds, Op op) {
  return best_ns(rounds,
                 [&] {
                   for (long i = 0; i < iters; ++i) op(i);
                 }) /
         static_cast<double>(iters);
}

}  // namespace bench

#endif
