// Condition variables: waits, time-outs, any lockable, and notification
// at thread exit.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "check.h"

using namespace std::chrono;

namespace {

// stage goes from 0 to 1 to 2 under m, and both sides wait with a predicate, so a notification
// sent before the other side sleeps does no harm: the wait finds the new stage and returns.
void test_wait_and_notify() {
  std::mutex m;
  std::condition_variable cv;
  int stage = 0;
  std::thread t([&] {
    std::unique_lock<std::mutex> l(m);
    cv.wait(l, [&] { return stage == 1; });
    stage = 2;
    cv.notify_one();
  });
  {
    std::lock_guard<std::mutex> g(m);
    stage = 1;
  }
  cv.notify_all();
  std::unique_lock<std::mutex> l(m);
  CHECK(cv.wait_for(l, seconds(30), [&] { return stage == 2; }));
  // If the timed wait gave up, the thread may still need m to finish, so m is released before the
  // join.
  l.unlock();
  t.join();
}

// Deadlines on each clock pass with cv_status::timeout.
void test_timeouts() {
  std::mutex m;
  std::condition_variable cv;
  std::unique_lock<std::mutex> l(m);
  auto t0 = steady_clock::now();
  CHECK(cv.wait_for(l, milliseconds(30)) == std::cv_status::timeout);
  CHECK(cv.wait_until(l, system_clock::now() + milliseconds(30)) == std::cv_status::timeout);
  CHECK(!cv.wait_until(l, steady_clock::now() + milliseconds(30), [] { return false; }));
  // Three waits of 30 ms run one after another, hence 90.
  CHECK(steady_clock::now() - t0 >= milliseconds(90));
  CHECK(l.owns_lock());
}

// A lockable of the caller's own, waited on through condition_variable_any.
struct counting_lock {
  std::mutex m;
  int locks = 0;
  void lock() {
    m.lock();
    // Counted once m is held, so m guards the count.
    ++locks;
  }
  void unlock() { m.unlock(); }
};

void test_any() {
  counting_lock cl;
  std::condition_variable_any cv;
  bool flag = false;
  std::thread t([&] {
    std::lock_guard<counting_lock> g(cl);
    flag = true;
    cv.notify_all();
  });
  {
    std::unique_lock<counting_lock> l(cl);
    cv.wait(l, [&] { return flag; });
    CHECK(l.owns_lock());
    CHECK(cv.wait_for(l, milliseconds(10)) == std::cv_status::timeout);
  }
  t.join();
  // The guard and the unique_lock take one each; relocking inside the waits adds more.
  CHECK(cl.locks >= 2);
}

struct exit_probe {
  std::atomic<int>* order;
  std::atomic<int>* dtor_seen;
  ~exit_probe() { *dtor_seen = ++*order; }
};

// The waiter wakes after the notifying thread's thread-local objects are
// gone, and holds the mutex the thread locked.
void test_notify_at_thread_exit() {
  std::mutex m;
  std::condition_variable cv;
  bool ready = false;
  std::atomic<int> order{0}, dtor_seen{0};
  int woke_at = 0;
  bool released = false;
  // Taken before the thread starts, so the thread cannot lock m until cv.wait gives it up.
  std::unique_lock<std::mutex> waiter(m);
  std::thread t([&] {
    thread_local exit_probe probe{&order, &dtor_seen};
    (void)probe;
    std::unique_lock<std::mutex> l(m);
    ready = true;
    // The library now holds the lock until the thread's thread_local objects are destroyed, so
    // released is still written under m.
    std::notify_all_at_thread_exit(cv, std::move(l));
    released = !l.owns_lock() && l.mutex() == nullptr;
  });
  cv.wait(waiter, [&] { return ready; });
  // The probe's destructor takes 1 from order and the waiter 2; waking before the destructor would
  // give woke_at 1.
  woke_at = ++order;
  CHECK(waiter.owns_lock());
  CHECK(released);
  CHECK_EQ(dtor_seen.load(), 1);
  CHECK_EQ(woke_at, 2);
  waiter.unlock();
  t.join();
}

}  // namespace

int main() {
  test_wait_and_notify();
  test_timeouts();
  test_any();
  test_notify_at_thread_exit();
  return check::report();
}
