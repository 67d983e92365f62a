// std::call_once across threads: one successful run, retries after a
// throwing one, and nesting.
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "check.h"

namespace {

struct race {
  std::once_flag flag;
  std::atomic<int> attempts{0};
  std::atomic<int> successes{0};
  std::atomic<int> caught{0};
  std::atomic<int> ready{0};
  int failures_first;  // the first this many attempts throw
};

void contender(race* r) {
  ++r->ready;
  while (r->ready.load() < 8) {
  }
  try {
    std::call_once(r->flag, [r] {
      if (++r->attempts <= r->failures_first) throw std::runtime_error("first try fails");
      ++r->successes;
    });
  } catch (const std::runtime_error&) {
    ++r->caught;
  }
}

// Eight threads race; the throwing attempts leave the flag for the next
// caller, and exactly one attempt succeeds.
void test_race_with_throwing_callable() {
  for (int fails : {0, 1, 3}) {
    race r;
    r.failures_first = fails;
    std::thread ts[8];
    for (auto& t : ts) t = std::thread(contender, &r);
    for (auto& t : ts) t.join();
    CHECK_EQ(r.successes.load(), 1);
    CHECK_EQ(r.caught.load(), fails);
    CHECK_EQ(r.attempts.load(), fails + 1);
  }
}

std::once_flag outer, inner;
int order[2];
int steps;

// A callable that itself calls call_once runs both, each once.
void test_nested() {
  for (int i = 0; i < 2; ++i)
    std::call_once(outer, [] {
      std::call_once(inner, [] { order[steps++] = 1; });
      order[steps++] = 2;
    });
  CHECK_EQ(steps, 2);
  CHECK_EQ(order[0], 1);
  CHECK_EQ(order[1], 2);
}

void test_arguments() {
  std::once_flag f;
  int sum = 0;
  struct adder {
    int base;
    void add(int& s, int k) const { s += base + k; }
  } a{10};
  std::call_once(f, &adder::add, a, std::ref(sum), 5);
  std::call_once(f, &adder::add, a, std::ref(sum), 5);
  CHECK_EQ(sum, 15);
}

}  // namespace

// call_once returns without entering the library once the C library's once
// word has its done bit (bit 1), which it must have only after a run has
// returned: not before, not during the run, not after a run that threw.
void test_done_bit() {
#ifdef __GLIBC__
  std::once_flag flag;
  const int* word = reinterpret_cast<const int*>(&flag);
  CHECK((*word & 2) == 0);
  try {
    std::call_once(flag, [&] {
      CHECK((*word & 2) == 0);
      throw std::runtime_error("retry");
    });
  } catch (const std::runtime_error&) {
  }
  CHECK((*word & 2) == 0);
  int runs = 0;
  std::call_once(flag, [&] {
    CHECK((*word & 2) == 0);
    ++runs;
  });
  CHECK((*word & 2) != 0);
  std::call_once(flag, [&] { ++runs; });
  CHECK_EQ(runs, 1);
#endif
}

int main() {
  test_race_with_throwing_callable();
  test_nested();
  test_arguments();
  test_done_bit();
  return check::report();
}
