// The entry points older compiled code calls: reference-count helpers, the
// first-interface atomic_flag and the C atomic-flag functions.
#include <pthread.h>

#include "check.h"
#include "support/concurrency/atomic_compat.h"

namespace {

volatile int counter;

// Each pass adds 1 through both helpers, so one thread contributes 200000 and the four in
// test_counters 800000; an update lost in either helper leaves the total short.
void* add_many(void*) {
  for (int i = 0; i < 100000; ++i) {
    __zarn_cxx::__atomic_add(&counter, 1);
    __zarn_cxx::__exchange_and_add(&counter, 1);
  }
  return nullptr;
}

void test_counters() {
  counter = 10;
  // The helper returns the value from before the addition: 10 comes back and 10 - 3 = 7 stays.
  CHECK_EQ(__zarn_cxx::__exchange_and_add(&counter, -3), 10);
  CHECK_EQ(counter, 7);
  counter = 0;
  pthread_t t[4];
  for (auto& th : t) pthread_create(&th, nullptr, add_many, nullptr);
  // The joins must finish before counter is read, since that read is a plain volatile access.
  for (auto& th : t) pthread_join(th, nullptr);
  CHECK_EQ(counter, 800000);
}

void test_flags() {
  std::__atomic0::atomic_flag old{false};
  CHECK(!old.test_and_set(std::memory_order_seq_cst));
  CHECK(old.test_and_set(std::memory_order_relaxed));
  old.clear(std::memory_order_seq_cst);
  CHECK(!old._M_i);

  // One of 16 flags per address, the same one every time.
  static char area[4096];
  __atomic_flag_base* seen[16] = {};
  int distinct = 0;
  for (char& c : area) {
    __atomic_flag_base* f = __atomic_flag_for_address(&c);
    CHECK(f == __atomic_flag_for_address(&c));
    bool known = false;
    for (int i = 0; i < distinct; ++i) known = known || seen[i] == f;
    if (!known) {
      CHECK(distinct < 16);
      // Testing the bound again keeps a seventeenth flag from being written past the end of seen.
      if (distinct < 16) seen[distinct++] = f;
    }
  }
  CHECK_EQ(distinct, 16);
  __atomic_flag_base* lo = seen[0];
  __atomic_flag_base* hi = seen[0];
  for (int i = 1; i < distinct; ++i) {
    if (seen[i] < lo) lo = seen[i];
    if (seen[i] > hi) hi = seen[i];
  }
  // Sixteen distinct pointers whose extremes lie 15 elements apart leave no gap between them.
  CHECK(hi - lo == 15);  // a table of 16 one-byte flags

  __atomic_flag_base* f = __atomic_flag_for_address(&counter);
  CHECK(!atomic_flag_test_and_set_explicit(f, std::memory_order_seq_cst));
  CHECK(atomic_flag_test_and_set_explicit(f, std::memory_order_seq_cst));
  atomic_flag_clear_explicit(f, std::memory_order_seq_cst);
  // The wait sets the flag itself, so the flag must be clear here: no other thread is left to
  // release it.
  __atomic_flag_wait_explicit(f, std::memory_order_seq_cst);  // free: takes it at once
  CHECK(f->_M_i);
  atomic_flag_clear_explicit(f, std::memory_order_seq_cst);
}

}  // namespace

int main() {
  test_counters();
  test_flags();
  return check::report();
}
