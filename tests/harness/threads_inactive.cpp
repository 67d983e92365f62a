// Test seam: the runtime as if the thread library were absent.
#include "support/concurrency/threads.h"

namespace __zarn_cxx {
bool threads_active() noexcept { return false; }
}  // namespace __zarn_cxx
