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

void report(const char* name, double total_ns, long ops) { printf("%s %.2f ns\n", name, total_ns / ops); }

void thread_create_join(long iters) {
  long n = iters / 200 + 1;
  double t0 = bench::now_ns();
  for (long i = 0; i < n; ++i) {
    std::thread t([] {});
    t.join();
  }
  report("thread create+join", bench::now_ns() - t0, n);
}

std::mutex m;
long counter;

void lock_loop(long n) {
  for (long i = 0; i < n; ++i) {
    m.lock();
    ++counter;
    m.unlock();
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
  on_threads("shared_ptr copy+destroy", copy_loop, iters, 1);
  on_threads("shared_ptr copy+destroy", copy_loop, iters, 8);
  return 0;
}
