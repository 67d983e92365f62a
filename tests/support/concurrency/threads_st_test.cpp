// Without the thread library: no thread can start, call_once reports -1,
// and the one thread's exit list runs at exit.
#include <mutex>
#include <stdio.h>
#include <string.h>
#include <system_error>
#include <thread>

#include "check.h"
#include "support/concurrency/once.h"
#include "support/concurrency/thread_exit.h"

namespace {

// The header's own test of the thread library cannot be switched off in a
// program; the library's answer is what these paths take.
void test_thread_start() {
  bool threw = false;
  try {
    std::thread t([] {});
    t.join();
  } catch (const std::system_error& e) {
    threw = true;
    CHECK(e.code() == std::errc::operation_not_permitted);
    CHECK(strstr(e.what(), "Enable multithreading to use std::thread") == e.what());
  }
  CHECK(threw);
}

void never() { CHECK(false); }

// The library's own once hand-off reports -1 and runs nothing.
void test_once() {
  pthread_once_t flag = PTHREAD_ONCE_INIT;
  int value = 0;
  try {
    __zarn_cxx::call_once_with_proxy(&flag, never, nullptr);
  } catch (const std::system_error& e) {
    value = e.code().value();
  }
  CHECK_EQ(value, -1);
}

void say(__zarn_cxx::thread_exit_elt* e) { fputs(e->next ? "later;" : "first;", stderr); }

void exit_with_list() {
  static __zarn_cxx::thread_exit_elt a, b;
  a.callback = b.callback = say;
  __zarn_cxx::register_thread_exit_callback(&a);
  __zarn_cxx::register_thread_exit_callback(&b);
  exit(0);
}

}  // namespace

int main() {
  test_thread_start();
  test_once();
  CHECK_DEATH(exit_with_list, 0, 0, "later;first;");
  return check::report();
}
