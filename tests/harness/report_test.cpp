// check::report() in a forked child, counts reset: a program passes only
// if it ran a check, none failed and no part was skipped.
#include <unistd.h>

#include "check.h"

namespace {

void start_clean() {
  check::ran() = 0;
  check::failures() = 0;
  check::skipped() = 0;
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

void one_skipped_one_passed() {
  start_clean();
  CHECK(true);
  check::skip("no room");
  _exit(check::report());
}

void one_skipped_one_failed() {
  start_clean();
  check::skip("no room");
  check::fail("f.cpp", 7, "x");
  _exit(check::report());
}

void only_skipped() {
  start_clean();
  check::skip("no room");
  _exit(check::report());
}

void death_counts() {
  start_clean();
  CHECK_DEATH(
      +[] { _exit(3); }, 0, 3, nullptr);
  _exit(check::report());
}

}  // namespace

int main() {
  CHECK_DEATH(nothing_ran, 0, 1, "no check ran\n");
  CHECK_DEATH(one_passed, 0, 0, "");
  CHECK_DEATH(one_failed_one_passed, 0, 1, "f.cpp:7: FAILED: x\n1 check(s) failed\n");
  CHECK_DEATH(death_counts, 0, 0, "");
  // A part that could not run makes the program skipped, never passed; a
  // failure still fails it.
  CHECK_DEATH(one_skipped_one_passed, 0, check::skip_code, "SKIPPED: no room\n");
  CHECK_DEATH(one_skipped_one_failed, 0, 1,
              "SKIPPED: no room\nf.cpp:7: FAILED: x\n1 check(s) failed\n");
  CHECK_DEATH(only_skipped, 0, check::skip_code, "SKIPPED: no room\n");
  return check::report();
}
