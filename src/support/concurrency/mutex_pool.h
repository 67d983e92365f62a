// The pool of 16 library mutexes shared by the atomic shared_ptr operations
// and the debug-mode sequences. Whoever takes two locks the lower index
// first, so the two users never deadlock against each other.
#ifndef TESSEL_SRC_SUPPORT_CONCURRENCY_MUTEX_POOL_H
#define TESSEL_SRC_SUPPORT_CONCURRENCY_MUTEX_POOL_H

#include "support/concurrency/concurrence.h"

namespace __zarn_cxx {

constexpr unsigned char mutex_pool_size = 16;

// Mutex i of the pool, 0 <= i < 16.
__concurrence_mutex& get_pool_mutex(unsigned char i) noexcept;

}  // namespace __zarn_cxx

#endif
