// Function-local statics in a process without the thread library: the
// byte-1 protocol, no futex calls, and recursive_init_error on recursion.
#include <cxxabi.h>
#include <exception>
#include <stdarg.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "abi/recursive_init_error.h"
#include "check.h"

namespace {
int system_calls;
}

// Interposed: no guard operation may reach the kernel here.
extern "C" long syscall(long number, ...) {
  ++system_calls;
  (void)number;
  return -1;
}

namespace {

// Called through a pointer: the compiler assumes its own guard calls cannot
// throw and would drop the handlers around a direct call in this file.
int (*volatile const guard_acquire)(long long*) = abi::__cxa_guard_acquire;

unsigned char byte(long long* g, int i) { return reinterpret_cast<unsigned char*>(g)[i]; }

void byte_protocol() {
  long long g = 0;
  CHECK_EQ(guard_acquire(&g), 1);
  CHECK_EQ(byte(&g, 0), 0);
  CHECK_EQ(byte(&g, 1), 1);

  bool threw = false;
  try {
    guard_acquire(&g);  // the initialiser came back to its own static
  } catch (const __zarn_cxx::recursive_init_error& e) {
    threw = true;
    CHECK_STR(e.what(), "std::exception");
  }
  CHECK(threw);
  CHECK_EQ(byte(&g, 1), 1);  // still pending: the outer initialiser decides

  abi::__cxa_guard_abort(&g);
  CHECK_EQ(g, 0);
  CHECK_EQ(guard_acquire(&g), 1);  // a retry initialises again
  abi::__cxa_guard_release(&g);
  CHECK_EQ(byte(&g, 0), 1);
  CHECK_EQ(byte(&g, 1), 0);
  CHECK_EQ(guard_acquire(&g), 0);
}

// Compiled code treats the guard entry as unable to throw, so the error
// ends the process with a report.
int value();
__attribute__((noinline)) int init() { return value() + 1; }
__attribute__((noinline)) int value() {
  static int v = init();
  return v;
}
void recurse_in_static() { value(); }

}  // namespace

int main() {
  byte_protocol();
  CHECK_DEATH(recurse_in_static, SIGABRT, 0,
              "terminate called after throwing an instance of "
              "'__zarn_cxx::recursive_init_error'\n  what():  std::exception\n");
  CHECK_EQ(system_calls, 0);
  return check::report();
}
