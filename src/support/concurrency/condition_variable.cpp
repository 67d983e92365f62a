// The condition variable over the platform's, and its notification at
// thread exit.
#include <condition_variable>
#include <string.h>

#include "support/concurrency/threads.h"
#include "support/concurrency/thread_exit.h"

#pragma weak pthread_cond_destroy
#pragma weak pthread_cond_wait
#pragma weak pthread_cond_signal
#pragma weak pthread_cond_broadcast
#pragma weak pthread_mutex_unlock

namespace std {

static_assert(sizeof(condition_variable) == sizeof(pthread_cond_t),
              "exactly one platform condition variable");

// Zero-filled is the platform's default initial state.
condition_variable::condition_variable() noexcept { memset(&_M_cond, 0, sizeof(_M_cond)); }

condition_variable::~condition_variable() noexcept { pthread_cond_destroy(&_M_cond); }

void condition_variable::wait(unique_lock<mutex>& lock) noexcept {
  if (pthread_cond_wait(&_M_cond, lock.mutex()->native_handle()) != 0) std::terminate();
}

// Declared noexcept, as the standard has them: a platform failure ends the
// process through the throw.
void condition_variable::notify_one() noexcept {
  int e = pthread_cond_signal(&_M_cond);
  if (e) __throw_system_error(e);
}

void condition_variable::notify_all() noexcept {
  int e = pthread_cond_broadcast(&_M_cond);
  if (e) __throw_system_error(e);
}

namespace {

struct notifier : __zarn_cxx::thread_exit_elt {
  condition_variable* cv;
  mutex* mx;
};
static_assert(sizeof(notifier) == 32, "notifier layout");

void notify_at_thread_exit_callback(__zarn_cxx::thread_exit_elt* e) {
  notifier* n = static_cast<notifier*>(e);
  if (__zarn_cxx::threads_active()) pthread_mutex_unlock(n->mx->native_handle());
  n->cv->notify_all();
  delete n;
}

}  // namespace

void notify_all_at_thread_exit(condition_variable& cv, unique_lock<mutex> lock) {
  notifier* n = new notifier;
  n->callback = notify_at_thread_exit_callback;
  n->cv = &cv;
  n->mx = lock.mutex();
  try {
    __zarn_cxx::register_thread_exit_callback(n);
  } catch (...) {
    delete n;  // the lock still owns the mutex and unlocks it
    throw;
  }
  // Only once registered does the mutex pass to the exit callback.
  lock.release();
}

}  // namespace std
