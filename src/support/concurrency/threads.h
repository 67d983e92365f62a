// Whether the platform thread library is in the process.
#ifndef TESSEL_SRC_SUPPORT_CONCURRENCY_THREADS_H
#define TESSEL_SRC_SUPPORT_CONCURRENCY_THREADS_H

namespace __zarn_cxx {
// True when the weak reference to the thread library resolved at load; the
// answer cannot change afterwards. Out of line so a test build can force it.
bool threads_active() noexcept;
}  // namespace __zarn_cxx

#endif
