// Thread, lock, once, future and shared_ptr costs. Uses only standard
// headers, so the same source builds against this library and against a
// baseline. Prints "<case> <ns> ns" per operation.
#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <stdio.h>
#include <stdlib.h>
#include <thread>

#include "../bench_timer.h"

namespace {

void report(const char* name, double total_ns, long ops) {
  printf("%s %.2f ns\n", name, total_ns / ops);
}

void thread_create_join(long iters) {
  long n = iters / 200 + 1;
  double t0 = bench::now_ns();
  for (long i = 0; i < n; ++i) {
    std::thread t([] {});
    t.join();
  }
  report("thread create+join", bench::now_ns() - t0, n);
}

// The mutex and the count it guards share one cache line, in both builds
// alike: left to the compiler, their placement differs between the two
// programs (one put the count on the mutex's line, the other not), and
// under contention that decides more than either library does.
struct alignas(64) guarded {
  std::mutex m;
  long counter;
} g;

void lock_loop(long n) {
  for (long i = 0; i < n; ++i) {
    g.m.lock();
    ++g.counter;
    g.m.unlock();
  }
}

// Runs loop(iters / threads) on each of up to 8 threads; reports per operation.
void on_threads(const char* what, void (*loop)(long), long iters, int threads) {
  long per = iters / threads;
  std::thread ts[8];
  double t0 = bench::now_ns();
  for (int i = 0; i < threads; ++i) ts[i] = std::thread(loop, per);
  for (int i = 0; i < threads; ++i) ts[i].join();
  char name[64];
  snprintf(name, sizeof name, "%s, %d thread%s", what, threads, threads > 1 ? "s" : "");
  report(name, bench::now_ns() - t0, per * threads);
}

void call_once_done(long iters) {
  static std::once_flag flag;
  static int value;
  std::call_once(flag, [] { value = 1; });
  double t0 = bench::now_ns();
  for (long i = 0; i < iters; ++i) std::call_once(flag, [] { value = 2; });
  report("call_once after completion", bench::now_ns() - t0, iters);
  if (value != 1) abort();
}

void promise_hand_off(long iters) {
  long n = iters / 100 + 1;
  std::promise<long>* ps = new std::promise<long>[n];
  std::future<long>* fs = new std::future<long>[n];
  for (long i = 0; i < n; ++i) fs[i] = ps[i].get_future();
  double t0 = bench::now_ns();
  std::thread producer([ps, n] {
    for (long i = 0; i < n; ++i) ps[i].set_value(i);
  });
  long sum = 0;
  for (long i = 0; i < n; ++i) sum += fs[i].get();
  producer.join();
  report("promise/future hand-off", bench::now_ns() - t0, n);
  delete[] fs;
  delete[] ps;
  if (sum != n * (n - 1) / 2) abort();
}

// std::async(launch::async) with many tasks outstanding: all started,
// then all waited for, so a thread's stack can serve a later task only if
// it is given back when its thread ends.
void async_outstanding(long iters, int outstanding) {
  long rounds = iters / 20000 + 1;
  std::future<long>* fs = new std::future<long>[outstanding];
  long sum = 0;
  double t0 = bench::now_ns();
  for (long r = 0; r < rounds; ++r) {
    for (int i = 0; i < outstanding; ++i)
      fs[i] = std::async(std::launch::async, [i] { return long(i); });
    for (int i = 0; i < outstanding; ++i) sum += fs[i].get();
  }
  char name[64];
  snprintf(name, sizeof name, "async, %d outstanding", outstanding);
  report(name, bench::now_ns() - t0, rounds * outstanding);
  delete[] fs;
  if (sum != rounds * (long(outstanding) * (outstanding - 1) / 2)) abort();
}

std::shared_ptr<int> shared = std::make_shared<int>(1);

void copy_loop(long n) {
  for (long i = 0; i < n; ++i) {
    std::shared_ptr<int> copy = shared;
    asm volatile("" : : "r"(copy.get()) : "memory");
  }
}

}  // namespace

int main(int argc, char** argv) {
  long iters = argc > 1 ? atol(argv[1]) : 2000000;
  thread_create_join(iters);
  lock_loop(iters);  // warm
  for (int t : {1, 2, 4, 8}) on_threads("mutex lock/unlock", lock_loop, iters, t);
  call_once_done(iters);
  promise_hand_off(iters);
  async_outstanding(iters, 1);
  async_outstanding(iters, 100);
  on_threads("shared_ptr copy+destroy", copy_loop, iters, 1);
  on_threads("shared_ptr copy+destroy", copy_loop, iters, 8);
  return 0;
}
