// Futures: the error category and its texts, results handed between
// threads, and states made ready when a thread exits.
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <new>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <thread>

#include "check.h"

using namespace std::chrono;

// The first interface's exported pointer to the category.
extern const std::error_category* const legacy_future_category __asm__("_ZSt15future_category");

namespace {

void test_category() {
  const std::error_category& cat = std::future_category();
  CHECK_STR(cat.name(), "future");
  CHECK(legacy_future_category == &cat);
  const struct {
    int value;
    const char* text;
  } rows[] = {
      {0, "Unknown error"},       {1, "Future already retrieved"}, {2, "Promise already satisfied"},
      {3, "No associated state"}, {4, "Broken promise"},           {5, "Unknown error"},
      {-1, "Unknown error"},
  };
  for (const auto& r : rows) {
    CHECK_AT(cat.message(r.value) == r.text, r.text);
    // The thrower builds the same text after the class's prefix.
    try {
      std::__throw_future_error(r.value);
    } catch (const std::logic_error& e) {
      const std::future_error* fe = dynamic_cast<const std::future_error*>(&e);
      CHECK_AT(fe != nullptr, r.text);
      if (fe) {
        CHECK_AT(fe->code().value() == r.value, r.text);
        CHECK_AT(fe->code().category() == cat, r.text);
      }
      CHECK_AT(std::string(e.what()) == std::string("std::future_error: ") + r.text, r.text);
    }
  }
  CHECK(std::make_error_code(std::future_errc::broken_promise) == std::future_errc::broken_promise);
}

int code_of(void (*f)()) {
  try {
    f();
  } catch (const std::future_error& e) {
    return e.code().value();
  }
  return 0;
}

// Misuse of providers and futures: the exact error for each.
void test_errors() {
  const struct {
    const char* name;
    void (*op)();
    std::future_errc want;
  } rows[] = {
      {"second set_value",
       [] {
         std::promise<int> p;
         p.set_value(1);
         p.set_value(2);
       },
       std::future_errc::promise_already_satisfied},
      {"set after set at thread exit",
       [] {
         std::promise<void> p;
         p.set_value_at_thread_exit();
         p.set_exception(std::make_exception_ptr(1));
       },
       std::future_errc::promise_already_satisfied},
      {"second get_future",
       [] {
         std::promise<int> p;
         std::future<int> a = p.get_future();
         std::future<int> b = p.get_future();
       },
       std::future_errc::future_already_retrieved},
      {"get of an empty future", [] { std::future<int>().get(); }, std::future_errc::no_state},
      {"wait of an empty shared future", [] { std::shared_future<void>().wait(); },
       std::future_errc::no_state},
      {"moved-from promise",
       [] {
         std::promise<int> p;
         std::promise<int> q(std::move(p));
         p.set_value(1);
       },
       std::future_errc::no_state},
      {"broken promise",
       [] {
         std::future<int> f;
         {
           std::promise<int> p;
           f = p.get_future();
         }
         f.get();
       },
       std::future_errc::broken_promise},
      {"empty packaged_task", [] { std::packaged_task<int()>().get_future(); },
       std::future_errc::no_state},
  };
  for (const auto& r : rows) CHECK_AT(code_of(r.op) == int(r.want), r.name);

  // A failed second set leaves the first value.
  std::promise<int> p;
  std::future<int> f = p.get_future();
  p.set_value(1);
  CHECK(code_of([] {}) == 0);
  try {
    p.set_value(2);
  } catch (const std::future_error&) {
  }
  CHECK_EQ(f.get(), 1);
  CHECK(!f.valid());
}

void test_hand_off() {
  std::promise<std::string> p;
  std::future<std::string> f = p.get_future();
  std::thread t([&p] { p.set_value("across threads"); });
  CHECK(f.get() == "across threads");
  t.join();

  // Several waiters on one shared state, each woken.
  std::promise<int> sp;
  std::shared_future<int> sf = sp.get_future().share();
  std::atomic<int> sum{0};
  std::thread w1([sf, &sum] { sum += sf.get(); });
  std::thread w2([sf, &sum] { sum += sf.get(); });
  CHECK(sf.wait_for(milliseconds(1)) == std::future_status::timeout);
  sp.set_value(21);
  w1.join();
  w2.join();
  CHECK_EQ(sum.load(), 42);

  std::promise<void> ep;
  std::future<void> ef = ep.get_future();
  ep.set_exception(std::make_exception_ptr(std::runtime_error("stored")));
  bool rethrown = false;
  try {
    ef.get();
  } catch (const std::runtime_error& e) {
    rethrown = std::string(e.what()) == "stored";
  }
  CHECK(rethrown);
}

void test_tasks_and_async() {
  std::packaged_task<int(int)> task([](int x) { return x * 3; });
  std::future<int> tf = task.get_future();
  std::thread t(std::move(task), 5);
  CHECK_EQ(tf.get(), 15);
  t.join();

  auto a = std::async(
      std::launch::async, [](int x) { return x + 1; }, 1);
  CHECK_EQ(a.get(), 2);
  std::atomic<bool> ran{false};
  auto d = std::async(std::launch::deferred, [&ran] { ran = true; });
  CHECK(d.wait_for(seconds(0)) == std::future_status::deferred);
  CHECK(!ran);
  d.get();
  CHECK(ran);
}

// A value set at thread exit is not ready before the thread ends; a
// waiter blocked on it wakes when it does.
void test_ready_at_thread_exit() {
  std::promise<int> p;
  std::future<int> f = p.get_future();
  std::atomic<int> step{0};
  std::thread t([&] {
    p.set_value_at_thread_exit(9);
    step = 1;
    while (step.load() != 2) std::this_thread::yield();
  });
  while (step.load() != 1) std::this_thread::yield();
  CHECK(f.wait_for(milliseconds(20)) == std::future_status::timeout);
  step = 2;
  CHECK_EQ(f.get(), 9);  // blocks until the thread exits
  t.join();

  std::packaged_task<void()> pt([] {});
  std::future<void> pf = pt.get_future();
  std::thread t2([&pt] { pt.make_ready_at_thread_exit(); });
  pf.wait();
  t2.join();
}

// An asynchronous task's state is ready only once its thread has ended as
// if joined: its thread_local objects destroyed and what it made ready at
// its exit ready too. The futures' last release waits the same way, and
// many tasks outstanding at once each keep their own result.
std::atomic<int> tls_destroyed{0};
struct tls_mark {
  int touched = 0;
  ~tls_mark() {
    // Late enough that a waiter not held back would see it missing.
    for (int i = 0; i < 2000; ++i) std::this_thread::yield();
    ++tls_destroyed;
  }
};
thread_local tls_mark mark;

void test_async_thread_exit() {
  int before = tls_destroyed.load();
  auto a = std::async(std::launch::async, [] { return ++mark.touched; });
  CHECK_EQ(a.get(), 1);
  CHECK_EQ(tls_destroyed.load(), before + 1);

  // Released without a wait: the destructor waits, for a shared_future's
  // last copy too.
  before = tls_destroyed.load();
  {
    auto f = std::async(std::launch::async, [] { ++mark.touched; });
  }
  CHECK_EQ(tls_destroyed.load(), before + 1);
  before = tls_destroyed.load();
  {
    std::shared_future<void> s1 = std::async(std::launch::async, [] { ++mark.touched; }).share();
    std::shared_future<void> s2 = s1;
    s1 = std::shared_future<void>();
  }
  CHECK_EQ(tls_destroyed.load(), before + 1);

  // What the task makes ready at its exit is ready with it.
  std::promise<int> p;
  std::future<int> pf = p.get_future();
  std::async(std::launch::async, [&p] { p.set_value_at_thread_exit(5); }).get();
  CHECK(pf.wait_for(seconds(0)) == std::future_status::ready);
  CHECK_EQ(pf.get(), 5);

  // An exception reaches get(); a timed wait sees the task end.
  auto e = std::async(std::launch::async, []() -> int { throw std::runtime_error("task"); });
  CHECK(e.wait_for(seconds(30)) == std::future_status::ready);
  bool caught = false;
  try {
    e.get();
  } catch (const std::runtime_error& x) {
    caught = std::string(x.what()) == "task";
  }
  CHECK(caught);

  const int n = 300;
  std::future<long>* fs = new std::future<long>[n];
  for (int i = 0; i < n; ++i) fs[i] = std::async(std::launch::async, [i] { return long(i) * i; });
  long sum = 0;
  for (int i = 0; i < n; ++i) sum += fs[i].get();
  delete[] fs;
  CHECK_EQ(sum, long(n - 1) * n * (2 * n - 1) / 6);
}

std::atomic<long> live_blocks{0};

// The state is gone before the thread exits: the exit callback wakes
// nobody and frees its element.
void test_state_gone_at_thread_exit() {
  long before = live_blocks.load();
  std::thread t([] {
    std::promise<int> p;
    p.set_value_at_thread_exit(1);
  });
  t.join();
  CHECK_EQ(live_blocks.load(), before);
}

// An asynchronous task's result lives in its state: each kind of result
// reaches get() and is destroyed once, with the state, whether it was read
// or not. (That no block is left behind is the sanitizer build's leak
// check: other tests' threads may still be freeing theirs here.)
std::atomic<int> live_values{0};
struct counted {
  int v;
  explicit counted(int x) : v(x) { ++live_values; }
  counted(counted&& o) noexcept : v(o.v) { ++live_values; }
  ~counted() { --live_values; }
};

// An exiting thread may hold its state for a moment after making it
// ready: waits for what it drops.
template <class _Pred>
void settle(_Pred done) {
  for (int i = 0; i < 1000000 && !done(); ++i) std::this_thread::yield();
}

void test_async_results() {
  int target = 7;
  {
    auto v = std::async(std::launch::async, [] { return counted(4); });
    auto r = std::async(std::launch::async, [&target]() -> int& { return target; });
    auto u = std::async(std::launch::async, [] { return std::unique_ptr<int>(new int(5)); });
    auto unread = std::async(std::launch::async, [] { return counted(6); });
    std::shared_future<counted> s = std::async(std::launch::async, [] { return counted(8); });
    std::shared_future<counted> s2 = s;
    CHECK_EQ(v.get().v, 4);
    CHECK(&r.get() == &target);
    CHECK_EQ(*u.get(), 5);
    CHECK_EQ(s.get().v, 8);
    CHECK(&s.get() == &s2.get());
    unread.wait();
    settle([] { return live_values.load() <= 2; });
    CHECK_EQ(live_values.load(), 2);  // unread's and the shared one's, in their states
  }
  settle([] { return live_values.load() == 0; });
  CHECK_EQ(live_values.load(), 0);
}

}  // namespace

// Counts live heap blocks, to see the exit element freed.
void* operator new(std::size_t n) {
  void* p = malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  ++live_blocks;
  return p;
}
void operator delete(void* p) noexcept {
  if (p) --live_blocks;
  free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

int main() {
  test_category();
  test_errors();
  test_hand_off();
  test_tasks_and_async();
  test_async_thread_exit();
  test_async_results();
  test_ready_at_thread_exit();
  test_state_gone_at_thread_exit();
  return check::report();
}
