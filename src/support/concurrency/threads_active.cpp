/*
 * Detects the thread library by whether a weak reference to one function resolved.
 */
#include <pthread.h>

#include "support/concurrency/threads.h"

extern "C" int __pthread_key_create(pthread_key_t*, void (*)(void*)) __attribute__((__weak__));

namespace __zarn_cxx {
bool threads_active() noexcept { return &__pthread_key_create != nullptr; }
}  // namespace __zarn_cxx
