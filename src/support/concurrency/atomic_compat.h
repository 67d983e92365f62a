// The entry points older compiled code calls, declared once for their
// definitions and their test.
#ifndef TESSEL_SRC_SUPPORT_CONCURRENCY_ATOMIC_COMPAT_H
#define TESSEL_SRC_SUPPORT_CONCURRENCY_ATOMIC_COMPAT_H

#include <atomic>

namespace std {
namespace __atomic0 {
// The first interface's flag, serialised by one mutex.
struct atomic_flag {
  bool _M_i;
  bool test_and_set(memory_order);
  void clear(memory_order);
};
}  // namespace __atomic0
}  // namespace std

namespace __zarn_cxx {
int __exchange_and_add(volatile int* mem, int val);
void __atomic_add(volatile int* mem, int val);
}  // namespace __zarn_cxx

struct __atomic_flag_base {
  bool _M_i;
};

extern "C" {
bool atomic_flag_test_and_set_explicit(__atomic_flag_base* f, std::memory_order);
void atomic_flag_clear_explicit(__atomic_flag_base* f, std::memory_order);
void __atomic_flag_wait_explicit(__atomic_flag_base* f, std::memory_order m);
__atomic_flag_base* __atomic_flag_for_address(const volatile void* p);
}

#endif
