// Waiting on a future's status word. The deadline arrives as an absolute
// system-clock time and becomes the relative time-out the futex takes.
#include <__tessel/atomic_futex.h>
#include <errno.h>
#include <sys/time.h>

#include "support/concurrency/futex.h"

namespace std {

bool __atomic_futex_unsigned_base::_M_futex_wait_until(unsigned* addr, unsigned val,
                                                       bool has_timeout, chrono::seconds s,
                                                       chrono::nanoseconds ns) {
  if (!has_timeout) {
    // A wake-up, a changed word and an interruption look alike: the caller
    // reads the word again.
    __zarn_cxx::futex_wait(addr, val);
    return true;
  }
  struct timeval now;
  gettimeofday(&now, nullptr);
  struct timespec rel;
  rel.tv_sec = s.count() - now.tv_sec;
  rel.tv_nsec = ns.count() - now.tv_usec * 1000;
  if (rel.tv_nsec < 0) {
    rel.tv_nsec += 1000000000;
    --rel.tv_sec;
  }
  if (rel.tv_sec < 0) return false;
  return __zarn_cxx::futex_wait(addr, val, &rel) != ETIMEDOUT;
}

void __atomic_futex_unsigned_base::_M_futex_notify_all(unsigned* addr) {
  __zarn_cxx::futex_wake_all(addr);
}

}  // namespace std
