// The library's one door to the futex system call: wait and wake on a
// 32-bit word shared between threads. The operations are not marked
// process-private: the word (a static's guard, a future's state) may live
// in memory that several processes map, and their waiters must meet.
#ifndef TESSEL_SRC_SUPPORT_CONCURRENCY_FUTEX_H
#define TESSEL_SRC_SUPPORT_CONCURRENCY_FUTEX_H

#include <time.h>

namespace __zarn_cxx {

// Sleeps while *word holds `expected`, until woken, interrupted, or the
// relative timeout (null: none) expires. Returns 0 on a wake-up or a
// spurious return, otherwise the error number (EAGAIN when the word no
// longer held `expected`, EINTR, ETIMEDOUT, ...).
int futex_wait(unsigned* word, unsigned expected,
               const struct timespec* timeout = nullptr) noexcept;

// Wakes up to `count` threads sleeping on word; returns how many woke, or
// -1 when the call failed.
int futex_wake(unsigned* word, int count) noexcept;

// Wakes every thread sleeping on word.
int futex_wake_all(unsigned* word) noexcept;

}  // namespace __zarn_cxx

#endif
