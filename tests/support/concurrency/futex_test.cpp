// Waiting on a status word with and without a deadline, and the clocks.
#include <__tessel/atomic_futex.h>
#include <chrono>
#include <pthread.h>
#include <sys/time.h>

#include "check.h"

using namespace std::chrono;

namespace {

// The first interface's system clock: one 64-bit count of microseconds.
extern "C" long old_system_now() noexcept __asm__("_ZNSt6chrono12system_clock3nowEv");

std::__atomic_futex_unsigned_base base;

// An absolute system-clock deadline d from now, as seconds and nanoseconds.
void deadline_in(nanoseconds d, seconds& s, nanoseconds& ns) {
  nanoseconds t = system_clock::now().time_since_epoch() + d;
  s = duration_cast<seconds>(t);
  ns = t - s;
}

void test_deadlines() {
  unsigned word = 5;
  seconds s;
  nanoseconds ns;

  // Past deadlines, whole and fractional: false at once.
  const nanoseconds past[] = {seconds(-10), milliseconds(-1), nanoseconds(-1)};
  for (nanoseconds d : past) {
    deadline_in(d, s, ns);
    auto t0 = steady_clock::now();
    CHECK(!base._M_futex_wait_until(&word, 5, true, s, ns));
    CHECK(steady_clock::now() - t0 < milliseconds(100));
  }

  // A near deadline nobody wakes: false, after about that long.
  deadline_in(milliseconds(200), s, ns);
  auto t0 = steady_clock::now();
  CHECK(!base._M_futex_wait_until(&word, 5, true, s, ns));
  auto waited = steady_clock::now() - t0;
  CHECK(waited >= milliseconds(190));
  CHECK(waited < seconds(5));

  // The word no longer holds the expected value: true at once, with or
  // without a deadline.
  deadline_in(seconds(30), s, ns);
  t0 = steady_clock::now();
  CHECK(base._M_futex_wait_until(&word, 6, true, s, ns));
  CHECK(base._M_futex_wait_until(&word, 6, false, seconds(0), nanoseconds(0)));
  CHECK(steady_clock::now() - t0 < seconds(5));
}

struct shared_word {
  std::__atomic_futex_unsigned<> word{0};
  unsigned seen = 0;
};

void* waiter(void* p) {
  auto* w = static_cast<shared_word*>(p);
  w->seen = w->word._M_load_when_not_equal(0, std::memory_order_acquire);
  return nullptr;
}

// A sleeping waiter sees the stored value once woken.
void test_wake() {
  shared_word w;
  pthread_t t;
  CHECK(pthread_create(&t, nullptr, waiter, &w) == 0);
  w.word._M_store_notify_all(7, std::memory_order_release);
  pthread_join(t, nullptr);
  CHECK_EQ(w.seen, 7u);

  // A timed wait for a value that never comes ends false; one for the
  // present value ends true at once.
  CHECK(!w.word._M_load_when_equal_for(3, std::memory_order_acquire, milliseconds(50)));
  CHECK(w.word._M_load_when_equal_until(7, std::memory_order_acquire,
                                        steady_clock::now() + seconds(30)));
  CHECK(w.word._M_load_when_equal_until(7, std::memory_order_acquire,
                                        system_clock::now() + seconds(30)));
}

void test_clocks() {
  static_assert(steady_clock::is_steady && !system_clock::is_steady, "steadiness");
  CHECK(*&steady_clock::is_steady);  // the exported constants, by address
  CHECK(!*&system_clock::is_steady);

  auto prev = steady_clock::now();
  for (int i = 0; i < 10000; ++i) {
    auto now = steady_clock::now();
    CHECK(now >= prev);
    prev = now;
  }

  // The revised clock counts nanoseconds, the first one microseconds, of
  // the same time.
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  long us = old_system_now();
  long ns = system_clock::now().time_since_epoch().count();
  long tv_us = tv.tv_sec * 1000000L + tv.tv_usec;
  CHECK(us >= tv_us && us - tv_us < 5000000L);
  CHECK(ns / 1000 >= us && ns / 1000 - us < 5000000L);
}

}  // namespace

int main() {
  test_deadlines();
  test_wake();
  test_clocks();
  return check::report();
}
