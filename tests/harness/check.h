// Minimal test harness on C stdio: table-friendly checks that report
// file:line and keep going, plus a fork-based death-test helper.
// A test program is one topic; main() returns check::report(), which
// fails a program in which no check ran.
#ifndef TESSEL_TEST_CHECK_H
#define TESSEL_TEST_CHECK_H

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace check {

inline int& failures() {
  static int n = 0;
  return n;
}

// Checks evaluated so far, passed or failed.
inline int& ran() {
  static int n = 0;
  return n;
}

// Parts of the program that could not run here (no privileges to give up,
// no room for an allocation, a facility the system lacks).
inline int& skipped() {
  static int n = 0;
  return n;
}

// The exit status ctest reads as "skipped" (SKIP_RETURN_CODE of every test).
const int skip_code = 77;

inline void fail(const char* file, int line, const char* what) {
  ++failures();
  fprintf(stderr, "%s:%d: FAILED: %s\n", file, line, what);
}

// Notes a part that cannot run here: the program then reports skipped, not
// passed, unless a check failed.
inline void skip(const char* what) {
  ++skipped();
  fprintf(stderr, "SKIPPED: %s\n", what);
}

// A program that ran no check proves nothing: a table that came out empty
// or a main() that returns early must not pass. One that left a part
// unchecked is skipped.
inline int report() {
  if (failures()) fprintf(stderr, "%d check(s) failed\n", failures());
  if (failures()) return 1;
  if (skipped()) return skip_code;
  if (!ran()) fprintf(stderr, "no check ran\n");
  return ran() ? 0 : 1;
}

inline void str(const char* file, int line, const char* a, const char* b, const char* what) {
  ++ran();
  if (!a || !b || strcmp(a, b) != 0) {
    fprintf(stderr, "  got \"%s\"\n  want \"%s\"\n", a ? a : "(null)", b ? b : "(null)");
    fail(file, line, what);
  }
}

// Death test: run fn in a forked child with stderr captured.
// Expects the child to die by `signal` (when non-zero) or exit with
// `status`, and its stderr (minus emulator lines) to equal `err`
// (nullptr: not compared). Returns true on match, printing a diff if not.
bool death(const char* file, int line, void (*fn)(), int signal, int status, const char* err);

// The stderr of the last death test's child (emulator lines dropped).
const char* death_output();

}  // namespace check

#define CHECK(cond)                                        \
  do {                                                     \
    ++::check::ran();                                      \
    if (!(cond)) ::check::fail(__FILE__, __LINE__, #cond); \
  } while (0)

// Label lets a table-driven loop say which row failed.
#define CHECK_AT(cond, label)                    \
  do {                                           \
    ++::check::ran();                            \
    if (!(cond)) {                               \
      fprintf(stderr, "  [row: %s]\n", (label)); \
      ::check::fail(__FILE__, __LINE__, #cond);  \
    }                                            \
  } while (0)

#define CHECK_EQ(a, b)                                                         \
  do {                                                                         \
    auto check_a_ = (a);                                                       \
    auto check_b_ = (b);                                                       \
    ++::check::ran();                                                          \
    if (!(check_a_ == check_b_)) {                                             \
      fprintf(stderr, "  %s = %lld, %s = %lld\n", #a, (long long)check_a_, #b, \
              (long long)check_b_);                                            \
      ::check::fail(__FILE__, __LINE__, #a " == " #b);                         \
    }                                                                          \
  } while (0)

// A function, not a block with locals: what() of a temporary exception
// must still be alive when it is compared.
#define CHECK_STR(a, b) ::check::str(__FILE__, __LINE__, (a), (b), #a " == " #b)

#define CHECK_DEATH(fn, sig, status, err) \
  ::check::death(__FILE__, __LINE__, (fn), (sig), (status), (err))

#endif
