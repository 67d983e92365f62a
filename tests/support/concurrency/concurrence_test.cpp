// The library mutex with threads active: failures of the platform calls
// become the two error classes, and an unlock failure in the scope guard
// ends in the terminate handler by way of the unexpected handler.
#include <errno.h>
#include <pthread.h>

#include "support/concurrency/concurrence.h"
#include "check.h"

static int fail_lock, fail_unlock;

// Interposed: the runtime is linked statically into this program.
extern "C" int pthread_mutex_lock(pthread_mutex_t*) { return fail_lock ? EINVAL : 0; }
extern "C" int pthread_mutex_unlock(pthread_mutex_t*) { return fail_unlock ? EPERM : 0; }

using __zarn_cxx::__concurrence_mutex;
using __zarn_cxx::__concurrence_scoped_lock;

// Zero-filled static storage is a ready mutex, even before initialisers run.
static __concurrence_mutex early;
static bool early_ok;
__attribute__((constructor(101))) static void lock_early() {
  early.lock();
  early.unlock();
  early_ok = true;
}

static void unlock_fails_in_guard() {
  static __concurrence_mutex m;
  __concurrence_scoped_lock guard(m);
  fail_unlock = 1;
}

int main() {
  CHECK(early_ok);

  __concurrence_mutex m;
  const char* what = nullptr;
  fail_lock = 1;
  try {
    m.lock();
  } catch (const std::exception& e) {
    what = e.what();
  }
  fail_lock = 0;
  CHECK_STR(what, "__zarn_cxx::__concurrence_lock_error");

  what = nullptr;
  fail_unlock = 1;
  try {
    m.unlock();
  } catch (const __zarn_cxx::__concurrence_unlock_error& e) {
    what = e.what();
  }
  fail_unlock = 0;
  CHECK_STR(what, "__zarn_cxx::__concurrence_unlock_error");

  CHECK_DEATH(unlock_fails_in_guard, SIGABRT, 0,
              "terminate called after throwing an instance of "
              "'__zarn_cxx::__concurrence_unlock_error'\n"
              "  what():  __zarn_cxx::__concurrence_unlock_error\n");
  return check::report();
}
