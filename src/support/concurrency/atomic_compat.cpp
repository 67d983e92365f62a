// Entry points that older compiled code still calls: the reference-count
// helpers, the first-interface atomic_flag (serialised by one mutex) and
// the C atomic-flag functions over a table of 16 flags. Built with semantic
// interposition so that the wait calls the exported test-and-set.
#include <pthread.h>

#include "support/concurrency/atomic_compat.h"
#include "support/concurrency/concurrence.h"
#include "support/concurrency/threads.h"

#pragma weak pthread_mutex_lock
#pragma weak pthread_mutex_unlock

namespace std {

// The memory-order arguments are accepted and ignored: every operation
// here is fully ordered.
[[noreturn]] void __throw_system_error(int);

}  // namespace std

namespace __zarn_cxx {

int __exchange_and_add(volatile int* mem, int val) {
  return __atomic_fetch_add(mem, val, __ATOMIC_ACQ_REL);
}

void __atomic_add(volatile int* mem, int val) { __atomic_fetch_add(mem, val, __ATOMIC_ACQ_REL); }

}  // namespace __zarn_cxx

namespace {

pthread_mutex_t flag_mutex = PTHREAD_MUTEX_INITIALIZER;

// Swaps the flag's byte under the compatibility mutex.
bool flag_swap(std::__atomic0::atomic_flag* f, bool v) {
  if (__zarn_cxx::threads_active()) {
    int e = pthread_mutex_lock(&flag_mutex);
    if (e != 0) std::__throw_system_error(e);
  }
  bool old = f->_M_i;
  f->_M_i = v;
  if (__zarn_cxx::threads_active()) pthread_mutex_unlock(&flag_mutex);
  return old;
}

}  // namespace

bool std::__atomic0::atomic_flag::test_and_set(memory_order) { return flag_swap(this, true); }
void std::__atomic0::atomic_flag::clear(memory_order) { flag_swap(this, false); }

namespace {
__atomic_flag_base flag_table[16];
}

extern "C" {

bool atomic_flag_test_and_set_explicit(__atomic_flag_base* f, std::memory_order) {
  return __atomic_exchange_n(&f->_M_i, true, __ATOMIC_ACQ_REL);
}

void atomic_flag_clear_explicit(__atomic_flag_base* f, std::memory_order) {
  __atomic_store_n(&f->_M_i, false, __ATOMIC_RELEASE);
}

void __atomic_flag_wait_explicit(__atomic_flag_base* f, std::memory_order m) {
  while (atomic_flag_test_and_set_explicit(f, m)) {
  }
}

__atomic_flag_base* __atomic_flag_for_address(const volatile void* p) {
  unsigned long u = reinterpret_cast<unsigned long>(p);
  u += (u >> 2) + (u << 4);
  u += (u >> 7) + (u << 5);
  u += (u >> 17) + (u << 13);
  u += u >> 31;
  return &flag_table[u & 15];
}

}  // extern "C"
