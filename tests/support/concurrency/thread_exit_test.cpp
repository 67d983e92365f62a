// The per-thread exit list: newest first, each element free to delete
// itself, run at thread end and, for the thread that calls exit(), at exit.
#include <stdio.h>
#include <thread>
#include <unistd.h>

#include "check.h"
#include "support/concurrency/thread_exit.h"

namespace {

using __zarn_cxx::thread_exit_elt;

struct recorded : thread_exit_elt {
  char tag;
  char* log;
};

void record_and_free(thread_exit_elt* e) {
  auto* r = static_cast<recorded*>(e);
  char* end = r->log;
  while (*end) ++end;
  *end = r->tag;
  delete r;  // the list must not touch it again
}

void push(char tag, char* log) {
  recorded* r = new recorded;
  r->callback = record_and_free;
  r->tag = tag;
  r->log = log;
  __zarn_cxx::register_thread_exit_callback(r);
}

void test_thread_end() {
  static char log[8];
  std::thread t([] {
    push('a', log);
    push('b', log);
    push('c', log);
    CHECK_STR(log, "");  // nothing runs before the thread ends
  });
  t.join();
  CHECK_STR(log, "cba");
}

void write_at_exit(thread_exit_elt* e) {
  auto* r = static_cast<recorded*>(e);
  char buf[2] = {r->tag, 0};
  fputs(buf, stderr);
  delete r;
}

// The main thread's list runs when it calls exit().
void exit_with_two() {
  for (char tag : {'1', '2'}) {
    recorded* r = new recorded;
    r->callback = write_at_exit;
    r->tag = tag;
    __zarn_cxx::register_thread_exit_callback(r);
  }
  exit(0);
}

}  // namespace

int main() {
  test_thread_end();
  CHECK_DEATH(exit_with_two, 0, 0, "21");
  return check::report();
}
