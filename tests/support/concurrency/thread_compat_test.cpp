// Threads of the first interface: the state owns itself until its run
// ends, and is freed then.
#define _TESSEL_BUILDING_LIBRARY 1
#include <atomic>
#include <memory>
#include <thread>

#include "check.h"

namespace std {
struct thread::_Impl_base {
  shared_ptr<_Impl_base> _M_this_ptr;
  virtual ~_Impl_base();
  virtual void _M_run() = 0;
};
}  // namespace std

namespace {

std::atomic<int> alive{0};
std::atomic<int> ran{0};

struct impl : std::thread::_Impl_base {
  impl() { ++alive; }
  ~impl() { --alive; }
  void _M_run() { ++ran; }
};

void test_self_ownership() {
  std::thread t;
  std::weak_ptr<std::thread::_Impl_base> watch;
  {
    std::shared_ptr<std::thread::_Impl_base> p = std::make_shared<impl>();
    watch = p;
    t._M_start_thread(std::move(p));
  }
  t.join();
  CHECK_EQ(ran.load(), 1);
  CHECK(watch.expired());
  CHECK_EQ(alive.load(), 0);

  std::thread t2;
  t2._M_start_thread(std::make_shared<impl>(), nullptr);
  t2.join();
  CHECK_EQ(ran.load(), 2);
  CHECK_EQ(alive.load(), 0);
}

}  // namespace

int main() {
  test_self_ownership();
  return check::report();
}
