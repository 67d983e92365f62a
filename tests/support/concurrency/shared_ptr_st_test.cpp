// Without the thread library the pool locks are skipped altogether.
#include <errno.h>
#include <memory>
#include <pthread.h>
#include <string.h>

#include "check.h"

static int calls;

// Defined in the program, these two take the place of the library's versions, so a lock attempt
// from any pool path would raise calls.
extern "C" int pthread_mutex_lock(pthread_mutex_t*) {
  ++calls;
  return EINVAL;
}
extern "C" int pthread_mutex_unlock(pthread_mutex_t*) {
  ++calls;
  return EPERM;
}

int main() {
  int a, b;
  unsigned char k[2];
  {
    std::_Sp_locker one(&a);
    memcpy(k, &one, 2);
    // Pool indices run from 0 to 15, so 16 in both bytes marks a locker that holds no mutex.
    CHECK(k[0] == 16 && k[1] == 16);
  }
  {
    std::_Sp_locker two(&a, &b);
    memcpy(k, &two, 2);
    CHECK(k[0] == 16 && k[1] == 16);
  }
  auto p = std::make_shared<int>(1);
  std::atomic_store(&p, std::make_shared<int>(2));
  CHECK_EQ(*std::atomic_load(&p), 2);
  CHECK_EQ(calls, 0);
  return check::report();
}
