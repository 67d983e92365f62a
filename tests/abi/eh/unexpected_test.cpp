// Dynamic exception specifications (C++14): the unexpected handler may
// replace a violating exception by an allowed one or by std::bad_exception;
// otherwise the process ends. Every object involved is released once.
#include <cxxabi.h>
#include <exception>
#include <signal.h>
#include <stdio.h>
#include <unwind.h>

#include "check.h"

namespace {

// Counts the Counted objects now alive, copies and exception objects included, so zero after a
// catch means that each was destroyed exactly once.
int live;

struct Counted {
  Counted() { ++live; }
  Counted(const Counted&) { ++live; }
  ~Counted() { --live; }
};
// X, Y and Z share only the base Counted, which no specification lists, so none of them can pass
// in place of another.
struct X : Counted {};
struct Y : Counted {};
struct Z : Counted {};

int unexpected_calls;

void to_x() {
  ++unexpected_calls;
  throw X();
}
void to_z() {
  ++unexpected_calls;
  throw Z();
}
// The bare throw raises the violating Y again. It still breaks the list, so the runtime puts
// std::bad_exception in its place where the list allows that.
void rethrow_it() {
  ++unexpected_calls;
  throw;
}
void to_int() {
  ++unexpected_calls;
  throw 5;
}

__attribute__((noinline)) void throw_y() { throw Y(); }

void allows_x() throw(X) { throw_y(); }
void allows_x_bad() throw(X, std::bad_exception) { throw_y(); }
void allows_base() throw(std::exception) { throw_y(); }
void allows_int() throw(int) { throw_y(); }

// Codes 0 (nothing thrown) and 5 (some other type) from run() match no row, so either outcome
// fails the check.
struct Case {
  const char* label;
  void (*handler)();
  void (*fn)();
  int caught;  // 1 X, 2 bad_exception, 4 int
};

// In the second row Y breaks the list and to_z throws Z, which is not listed either;
// std::bad_exception is, so it arrives instead and run() returns 2.
const Case cases[] = {
    {"replaced by an allowed type", to_x, [] { allows_x(); }, 1},
    {"replaced by another type, bad_exception listed", to_z, [] { allows_x_bad(); }, 2},
    {"rethrown, bad_exception listed", rethrow_it, [] { allows_x_bad(); }, 2},
    {"replaced by X, listed with bad_exception", to_x, [] { allows_x_bad(); }, 1},
    {"bad_exception allowed through its base", to_z, [] { allows_base(); }, 2},
    {"replaced by a fundamental type", to_int, [] { allows_int(); }, 4},
};

// The catch clause has ended by the time this returns, so the caller can check that the exception
// objects are gone. The handler stays installed.
int run(const Case& c) {
  std::set_unexpected(c.handler);
  try {
    c.fn();
  } catch (X&) {
    return 1;
  } catch (std::bad_exception&) {
    return 2;
  } catch (int) {
    return 4;
  } catch (...) {
    return 5;
  }
  return 0;
}

// The handler recorded at the throw is the one that runs.
struct SwapUnexpected {
  // Runs while Y unwinds, after the throw but before the specification is reached. Were to_z used,
  // Z would not be allowed and the process would end.
  ~SwapUnexpected() { std::set_unexpected(to_z); }
};
__attribute__((noinline)) void throw_y_and_swap() {
  SwapUnexpected s;
  throw Y();
}
void allows_x_swapping() throw(X) { throw_y_and_swap(); }

// An exception of another language passes a non-empty list untouched.
_Unwind_Exception foreign;
int foreign_cleanups;
__attribute__((noinline)) void raise_foreign() {
  // The object has static storage because it must outlive this frame, and it is reset because the
  // unwinder writes to its private fields.
  foreign = _Unwind_Exception();
  foreign.exception_class = 0x4f54484552000000ULL;
  foreign.exception_cleanup = [](_Unwind_Reason_Code, _Unwind_Exception*) { ++foreign_cleanups; };
  // Returns only if the raise fails; then no handler is entered and the cleanup count stays 0.
  _Unwind_RaiseException(&foreign);
}
void foreign_through_x() throw(X) { raise_foreign(); }

void terminating_handler() {
  fputs("terminate\n", stderr);
  abort();
}
void recorded_terminate() {
  fputs("recorded\n", stderr);
  abort();
}

// The swap precedes the handler's throw of Z, so Z records terminating_handler. Output of
// "recorded" shows that the handler saved with Y decides.
struct SwapTerminate {
  ~SwapTerminate() { std::set_terminate(terminating_handler); }
};
__attribute__((noinline)) void throw_y_swap_terminate() {
  SwapTerminate s;
  throw Y();
}
void allows_x_swap_terminate() throw(X) { throw_y_swap_terminate(); }

struct Death {
  const char* label;
  void (*fn)();
  const char* err;
};

const Death deaths[] = {
    {"handler returns",
     [] {
       std::set_terminate(terminating_handler);
       std::set_unexpected([] { fputs("returning\n", stderr); });
       allows_x();
     },
     "returning\nterminate\n"},
    {"replacement not allowed, no bad_exception: recorded terminate handler",
     [] {
       std::set_terminate(recorded_terminate);
       std::set_unexpected(to_z);
       allows_x_swap_terminate();
     },
     "recorded\n"},
    {"empty list",
     [] {
       std::set_terminate(terminating_handler);
       // X cannot satisfy an empty list either, so replacing Y still ends in terminate.
       std::set_unexpected(to_x);
       []() throw() { throw_y(); }
       ();
     },
     "terminate\n"},
    {"empty list, foreign exception",
     [] {
       std::set_terminate(terminating_handler);
       // Unlike a non-empty list, an empty one stops the foreign exception too: this handler
       // prints, returns, and terminate follows.
       std::set_unexpected([] { fputs("unexpected\n", stderr); });
       []() throw() { raise_foreign(); }
       ();
     },
     "unexpected\nterminate\n"},
    {"null unexpected handler acts as std::terminate",
     [] {
       std::set_terminate(terminating_handler);
       std::set_unexpected(nullptr);
       allows_x();
     },
     "terminate\n"},
};

}  // namespace

int main() {
  for (const Case& c : cases) {
    live = 0;
    unexpected_calls = 0;
    CHECK_AT(run(c) == c.caught, c.label);
    CHECK_AT(unexpected_calls == 1, c.label);
    CHECK_AT(live == 0, c.label);
    // This and the next check show that the runtime's uncaught count and caught stack are balanced
    // again, though the handler threw while Y was being handled.
    CHECK_AT(std::uncaught_exceptions() == 0, c.label);
    CHECK_AT(__cxxabiv1::__cxa_current_exception_type() == nullptr, c.label);
  }

  live = 0;
  unexpected_calls = 0;
  std::set_unexpected(to_x);
  bool caught = false;
  try {
    allows_x_swapping();
  } catch (X&) {
    caught = true;
  }
  CHECK(caught);
  CHECK_EQ(live, 0);

  foreign_cleanups = 0;
  std::set_unexpected(to_x);
  unexpected_calls = 0;
  try {
    foreign_through_x();
  } catch (X&) {
    CHECK(!"foreign exception replaced");
  } catch (...) {
  }
  CHECK_EQ(unexpected_calls, 0);
  // Leaving the catch (...) block deletes the foreign exception, which calls its cleanup once.
  CHECK_EQ(foreign_cleanups, 1);

  for (const Death& d : deaths)
    if (!CHECK_DEATH(d.fn, SIGABRT, 0, d.err)) fprintf(stderr, "  [row: %s]\n", d.label);
  return check::report();
}
