#include "support/concurrency/futex.h"

#include <errno.h>
#include <limits.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace __zarn_cxx {

static_assert(sizeof(unsigned) == 4, "futex words are 32 bits");

// No FUTEX_PRIVATE_FLAG (see futex.h). Waiting and waking read no
// argument past the time-out, so none is passed.
int futex_wait(unsigned* word, unsigned expected, const struct timespec* timeout) noexcept {
  if (syscall(SYS_futex, word, FUTEX_WAIT, expected, timeout) == 0) return 0;
  return errno;
}

int futex_wake(unsigned* word, int count) noexcept {
  return static_cast<int>(syscall(SYS_futex, word, FUTEX_WAKE, count));
}

int futex_wake_all(unsigned* word) noexcept { return futex_wake(word, INT_MAX); }

}  // namespace __zarn_cxx
