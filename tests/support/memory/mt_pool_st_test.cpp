// Without the thread library the threaded pool keeps one list per bin, as
// the single-threaded one does: no thread ids, no counts, no mutexes.
// (The pool is used directly: the inline allocator asks the thread library
// itself, which a program cannot switch off.)
#include <ext/mt_allocator.h>

#include "check.h"

int main() {
  typedef __zarn_cxx::__pool<true> Pool;
  Pool pool(Pool::_Tune(8, 128, 8, 4000, 64, 10, false));
  pool._M_initialize_once();
  CHECK(pool._M_get_thread_id() == 0);
  const Pool::_Bin_record& bin = pool._M_get_bin(1);
  CHECK(bin._M_free == nullptr && bin._M_used == nullptr && bin._M_mutex == nullptr);

  char* a = pool._M_reserve_block(10, 0);
  char* b = pool._M_reserve_block(16, 0);
  CHECK(b - a == 24);
  pool._M_reclaim_block(a, 10);
  CHECK(pool._M_reserve_block(12, 0) == a && bin._M_first[0] != nullptr);
  pool._M_reclaim_block(a, 10);
  pool._M_reclaim_block(b, 16);
  pool._M_destroy();

  // Set up again after being destroyed.
  pool._M_initialize_once();
  a = pool._M_reserve_block(100, 0);
  CHECK(a != nullptr);
  pool._M_reclaim_block(a, 100);
  pool._M_destroy();
  return check::report();
}
