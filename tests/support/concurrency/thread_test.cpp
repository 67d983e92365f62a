// Starting, joining and detaching threads; sleeping through signals.
#include <atomic>
#include <chrono>
#include <memory>
#include <signal.h>
#include <sys/sysinfo.h>
#include <sys/time.h>
#include <system_error>
#include <thread>

#include "check.h"

using namespace std::chrono;

namespace {

std::atomic<int> live_callables{0};

struct counted {
  int* out;
  counted(int* o) : out(o) { ++live_callables; }
  counted(const counted& c) : out(c.out) { ++live_callables; }
  ~counted() { --live_callables; }
  void operator()(std::unique_ptr<int> p, int& ref) const {
    *out = *p;
    ref = 7;
  }
};

// Arguments are decayed copies (move-only ones moved in), references pass
// through std::ref, and the state is gone once the thread has ended.
void test_start_and_join() {
  int got = 0, ref = 0;
  std::thread t(counted(&got), std::unique_ptr<int>(new int(42)), std::ref(ref));
  CHECK(t.joinable());
  CHECK(t.get_id() != std::this_thread::get_id());
  t.join();
  CHECK(!t.joinable());
  CHECK_EQ(got, 42);
  CHECK_EQ(ref, 7);
  CHECK_EQ(live_callables.load(), 0);

  std::atomic<bool> done{false};
  std::thread d([&] { done = true; });
  d.detach();
  CHECK(!d.joinable());
  while (!done) std::this_thread::yield();
}

int error_of(void (*f)()) {
  try {
    f();
  } catch (const std::system_error& e) {
    CHECK(e.code().category() == std::generic_category());
    return e.code().value();
  }
  return 0;
}

// Joining or detaching with no thread: invalid argument, every time.
void test_not_joinable() {
  const struct {
    const char* name;
    void (*op)();
  } rows[] = {
      {"join of empty", [] { std::thread().join(); }},
      {"detach of empty", [] { std::thread().detach(); }},
      {"second join",
       [] {
         std::thread t([] {});
         t.join();
         t.join();
       }},
      {"detach after join",
       [] {
         std::thread t([] {});
         t.join();
         t.detach();
       }},
  };
  for (const auto& r : rows) CHECK_AT(error_of(r.op) == EINVAL, r.name);
}

void test_hardware_concurrency() {
  unsigned n = std::thread::hardware_concurrency();
  int platform = get_nprocs();
  CHECK_EQ(n, platform < 0 ? 0u : static_cast<unsigned>(platform));
}

void on_alarm(int) {}

// A signal ends nanosleep early; the sleep goes on for what is left.
void test_sleep_through_signal() {
  struct sigaction sa = {};
  sa.sa_handler = on_alarm;  // no SA_RESTART: the sleep is interrupted
  sigaction(SIGALRM, &sa, nullptr);
  struct itimerval it = {};
  it.it_value.tv_usec = 20000;
  setitimer(ITIMER_REAL, &it, nullptr);
  auto t0 = steady_clock::now();
  std::this_thread::sleep_for(milliseconds(150));
  auto slept = steady_clock::now() - t0;
  CHECK(slept >= milliseconds(150));
  CHECK(slept < seconds(10));

  // Nothing to wait for: returns at once.
  t0 = steady_clock::now();
  std::this_thread::sleep_for(milliseconds(-5));
  std::this_thread::sleep_until(system_clock::now() - seconds(1));
  CHECK(steady_clock::now() - t0 < seconds(1));
}

}  // namespace

int main() {
  test_start_and_join();
  test_not_joinable();
  test_hardware_concurrency();
  test_sleep_through_signal();
  return check::report();
}
