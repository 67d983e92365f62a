// check::report() in a forked child, counts reset: a program passes only
// if it ran a check and none failed.
#include <unistd.h>

#include "check.h"

namespace {

void start_clean() {
  check::ran() = 0;
  check::failures() = 0;
}

void nothing_ran() {
  start_clean();
  _exit(check::report());
}

void one_passed() {
  start_clean();
  CHECK(1 + 1 == 2);
  _exit(check::report());
}

void one_failed_one_passed() {
  start_clean();
  CHECK_EQ(2, 2);
  check::fail("f.cpp", 7, "x");
  _exit(check::report());
}

void death_counts() {
  start_clean();
  CHECK_DEATH(+[] { _exit(3); }, 0, 3, nullptr);
  _exit(check::report());
}

}  // namespace

int main() {
  CHECK_DEATH(nothing_ran, 0, 1, "no check ran\n");
  CHECK_DEATH(one_passed, 0, 0, "");
  CHECK_DEATH(one_failed_one_passed, 0, 1, "f.cpp:7: FAILED: x\n1 check(s) failed\n");
  CHECK_DEATH(death_counts, 0, 0, "");
  return check::report();
}
