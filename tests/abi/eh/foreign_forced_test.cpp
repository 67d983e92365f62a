// Exceptions that are not ours: one raised by hand with another exception
// class, and the forced unwinding of pthread_exit and pthread_cancel.
#include <cxxabi.h>
#include <exception>
#include <pthread.h>
#include <semaphore.h>
#include <stdint.h>
#include <unwind.h>

#include "check.h"

namespace {

int cleanups;
_Unwind_Reason_Code cleanup_reason;

// Called through exception_cleanup once the runtime is done with the exception. The object is
// static, so there is nothing to free and only the call and its reason are recorded.
void foreign_cleanup(_Unwind_Reason_Code reason, _Unwind_Exception*) {
  ++cleanups;
  cleanup_reason = reason;
}

// Static because the frame of raise_foreign() is gone by the time a handler runs. One object
// serves all the tests, so only one raise may be active at a time.
_Unwind_Exception foreign;

int frames_unwound;
struct Frame {
  ~Frame() { ++frames_unwound; }
};

__attribute__((noinline)) void raise_foreign() {
  Frame f;
  // Clears the whole header, including the fields the unwinder keeps for itself, which still hold
  // values from the previous raise.
  foreign = _Unwind_Exception();
  foreign.exception_class = 0x4f54484552000000ULL;  // "OTHER"
  foreign.exception_cleanup = foreign_cleanup;
  // Returns only on failure, for instance when the search phase finds no handler.
  _Unwind_RaiseException(&foreign);
  CHECK(!"_Unwind_RaiseException returned");
}

__attribute__((noinline)) void middle() {
  Frame f;
  raise_foreign();
}

// Which clause takes it: typed clauses of our own types never do.
int catch_foreign() {
  try {
    middle();
  } catch (int) {
    return 1;
  } catch (std::exception&) {
    return 2;
  } catch (void*) {
    return 3;
  } catch (...) {
    // A foreign exception carries no std::type_info that the runtime could report, hence null.
    CHECK(__cxxabiv1::__cxa_current_exception_type() == nullptr);
    CHECK_EQ(std::uncaught_exceptions(), 0);
    CHECK_EQ(cleanups, 0);
    // Leaving the handler ends the catch and runs the clean-up, so cleanups is still 0 above but 1
    // in the caller.
    return 4;
  }
  return 0;
}

void foreign_caught_by_catch_all_only() {
  cleanups = 0;
  frames_unwound = 0;
  CHECK_EQ(catch_foreign(), 4);
  // One Frame in raise_foreign() and one in middle().
  CHECK_EQ(frames_unwound, 2);
  CHECK_EQ(cleanups, 1);
  CHECK_EQ(cleanup_reason, _URC_FOREIGN_EXCEPTION_CAUGHT);
}

void foreign_rethrown_to_outer_handler() {
  cleanups = 0;
  try {
    try {
      middle();
    } catch (...) {
      // Passes the same exception on, so leaving this handler must not run the clean-up; that
      // waits for the end of the outer one.
      throw;
    }
  } catch (int) {
    CHECK(!"typed clause took a foreign exception");
  } catch (...) {
    CHECK_EQ(cleanups, 0);
  }
  CHECK_EQ(cleanups, 1);
}

void foreign_exception_descriptor() {
  cleanups = 0;
  bool caught = false;
  try {
    middle();
  } catch (__cxxabiv1::__foreign_exception&) {
    caught = true;
  }
  CHECK(caught);
  CHECK_EQ(cleanups, 1);
}

// Forced unwinding.

int thread_frames;
// Plain variables suffice: the main thread reads them only after pthread_join.
bool saw_forced, saw_catch_all;

struct ThreadFrame {
  ~ThreadFrame() { ++thread_frames; }
};

__attribute__((noinline)) void exit_deep() {
  ThreadFrame f;
  pthread_exit(reinterpret_cast<void*>(7));
}

void* exiting(void*) {
  ThreadFrame outer;
  try {
    try {
      ThreadFrame inner;
      exit_deep();
    } catch (int) {
      CHECK(!"typed clause took a forced unwind");
    } catch (__cxxabiv1::__forced_unwind&) {
      saw_forced = true;
      // Forced unwinding must go on to the end of the thread; glibc aborts the process if a
      // handler swallows it.
      throw;
    }
  } catch (...) {
    saw_catch_all = true;
    throw;
  }
  return nullptr;
}

void pthread_exit_runs_destructors() {
  thread_frames = 0;
  saw_forced = saw_catch_all = false;
  pthread_t t;
  CHECK(pthread_create(&t, nullptr, exiting, nullptr) == 0);
  void* r = nullptr;
  pthread_join(t, &r);
  CHECK(r == reinterpret_cast<void*>(7));
  // f in exit_deep(), then inner, then outer.
  CHECK_EQ(thread_frames, 3);
  CHECK(saw_forced);
  CHECK(saw_catch_all);
}

sem_t never;

__attribute__((noinline)) void wait_forever() {
  ThreadFrame f;
  // The semaphore starts at 0 and is never posted, so only cancellation ends the wait.
  // Cancellation is deferred by default: a request that arrives before this call stays pending
  // until here, so both ThreadFrames exist whatever the timing.
  sem_wait(&never);  // a cancellation point
}

void* cancelled(void*) {
  ThreadFrame outer;
  try {
    wait_forever();
  } catch (__cxxabiv1::__forced_unwind&) {
    saw_forced = true;
    throw;
  }
  return nullptr;
}

void pthread_cancel_runs_destructors() {
  thread_frames = 0;
  saw_forced = false;
  sem_init(&never, 0, 0);
  pthread_t t;
  CHECK(pthread_create(&t, nullptr, cancelled, nullptr) == 0);
  CHECK(pthread_cancel(t) == 0);
  void* r = nullptr;
  pthread_join(t, &r);
  CHECK(r == PTHREAD_CANCELED);
  CHECK_EQ(thread_frames, 2);
  CHECK(saw_forced);
  // Only after the join, when no thread can still be waiting on it.
  sem_destroy(&never);
}

}  // namespace

int main() {
  foreign_caught_by_catch_all_only();
  foreign_rethrown_to_outer_handler();
  foreign_exception_descriptor();
  pthread_exit_runs_destructors();
  pthread_cancel_runs_destructors();
  CHECK_EQ(std::uncaught_exceptions(), 0);
  return check::report();
}
