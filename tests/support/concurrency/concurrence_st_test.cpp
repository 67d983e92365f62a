// Without the thread library the library mutex calls nothing and never
// throws, even where the platform calls would fail.
#include <errno.h>
#include <pthread.h>

#include "support/concurrency/concurrence.h"
#include "check.h"

static int calls;

extern "C" int pthread_mutex_lock(pthread_mutex_t*) {
  ++calls;
  return EINVAL;
}
extern "C" int pthread_mutex_unlock(pthread_mutex_t*) {
  ++calls;
  return EPERM;
}

int main() {
  static __zarn_cxx::__concurrence_mutex m;
  {
    __zarn_cxx::__concurrence_scoped_lock guard(m);
    __zarn_cxx::__concurrence_scoped_lock nested(m);  // not recursive: no lock at all
  }
  m.lock();
  m.unlock();
  CHECK_EQ(calls, 0);
  return check::report();
}
