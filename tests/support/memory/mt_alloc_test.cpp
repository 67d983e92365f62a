// The multi-threaded pool: bin geometry, threads past the limit sharing
// the global list, frees of other threads' blocks, reuse of thread ids,
// surplus handed back to the global list, failures of operator new, and
// tunings that leave no room. Checks run on the main thread only.
#include <atomic>
#include <cstdint>
#include <ext/mt_allocator.h>
#include <new>
#include <stdio.h>
#include <thread>

#include "alloc_log.h"
#include "check.h"

namespace {

using __zarn_cxx::__mt_alloc;
using __zarn_cxx::__per_type_pool_policy;
using __zarn_cxx::__pool;
typedef __zarn_cxx::__pool_base::_Tune Tune;
typedef __pool<true> Pool;

// A type per test, so that each has a pool of its own.
template <int Id>
struct Byte {
  char c;
};
template <int Id>
using Alloc = __mt_alloc<Byte<Id>, __per_type_pool_policy<Byte<Id>, __pool, true> >;

template <int Id>
Pool& pool_of() {
  return __per_type_pool_policy<Byte<Id>, __pool, true>::_S_get_pool();
}

// align 8, bins of 8 to 128 bytes, 4000-byte chunks.
Tune tune(std::size_t max_threads, std::size_t headroom = 10) {
  return Tune(8, 128, 8, 4000, max_threads, headroom, false);
}

char* take(Alloc<0>& a, std::size_t n) { return reinterpret_cast<char*>(a.allocate(n)); }

// Blocks come in bin order from a fresh chunk: the distance between two
// is the bin's size plus the alignment.
void bins() {
  Alloc<0> a;
  a._M_set_options(tune(64));
  struct Row {
    std::size_t bytes, block;
  } rows[] = {{0, 16},  {1, 16},  {8, 16},   {9, 24},   {16, 24},
              {17, 40}, {64, 72}, {65, 136}, {128, 136}};
  char label[32];
  for (const Row& row : rows) {
    snprintf(label, sizeof label, "%zu bytes", row.bytes);
    const std::size_t n = row.bytes;
    char* first = take(a, n);
    char* second = take(a, n);
    CHECK_AT(static_cast<std::size_t>(second - first) == row.block, label);
    // Aligned as configured, and handed back first in, first out.
    CHECK_AT(reinterpret_cast<std::uintptr_t>(first) % 8 == 0, label);
    a.deallocate(reinterpret_cast<Byte<0>*>(second), n);
    CHECK_AT(take(a, n) == second, label);
    a.deallocate(reinterpret_cast<Byte<0>*>(second), n);
    a.deallocate(reinterpret_cast<Byte<0>*>(first), n);
  }
  // Five bins: 128 bytes is the last one, anything larger is not pooled.
  CHECK(pool_of<0>()._M_get_binmap(128) == 4 && pool_of<0>()._M_check_threshold(129));
}

// Every thread allocates blocks, stamps them, passes half to a neighbour
// to free, and checks its stamps survived. A block handed out twice, or a
// list broken by an unlocked update, shows as a wrong stamp or a crash.
template <int Id>
int stamp_race(int threads, int rounds) {
  const int kBatch = 24;
  std::atomic<int> bad(0);
  std::atomic<char*> mailbox[8];
  for (auto& m : mailbox) m.store(nullptr);
  std::thread ts[8];
  for (int t = 0; t < threads; ++t)
    ts[t] = std::thread([&, t] {
      Alloc<Id> a;
      for (int r = 0; r < rounds; ++r) {
        char* mine[kBatch];
        for (int i = 0; i < kBatch; ++i) {
          const std::size_t n = 16 + ((r + i) % 3) * 16;  // three bins
          mine[i] = reinterpret_cast<char*>(a.allocate(n));
          for (std::size_t k = 0; k < n; ++k) mine[i][k] = static_cast<char>(t * 31 + i);
        }
        for (int i = 0; i < kBatch; ++i) {
          const std::size_t n = 16 + ((r + i) % 3) * 16;
          for (std::size_t k = 0; k < n; ++k)
            if (mine[i][k] != static_cast<char>(t * 31 + i)) {
              bad.fetch_add(1);
              break;
            }
          // Every other block goes to the next thread to free.
          if (i % 2 == 0 && n == 16) {
            char* prev = mailbox[(t + 1) % threads].exchange(mine[i]);
            if (prev) a.deallocate(reinterpret_cast<Byte<Id>*>(prev), 16);
          } else {
            a.deallocate(reinterpret_cast<Byte<Id>*>(mine[i]), n);
          }
        }
      }
    });
  for (int t = 0; t < threads; ++t) ts[t].join();
  Alloc<Id> a;
  for (auto& m : mailbox)
    if (char* p = m.load()) a.deallocate(reinterpret_cast<Byte<Id>*>(p), 16);
  return bad.load();
}

void past_the_limit() {
  // Only id 1 has a list of its own; seven threads share the global one.
  Alloc<1>()._M_set_options(tune(2));
  CHECK_EQ(stamp_race<1>(8, 3000), 0);
  // And with a list for every thread.
  Alloc<2>()._M_set_options(tune(64));
  CHECK_EQ(stamp_race<2>(8, 3000), 0);
}

std::size_t list_length(const Pool::_Bin_record& bin, std::size_t id) {
  std::size_t n = 0;
  for (Pool::_Block_record* b = bin._M_first[id]; b; b = b->_M_next) ++n;
  return n;
}

int reclaimed(const Pool::_Bin_record& bin, std::size_t max_threads, std::size_t id) {
  return reinterpret_cast<const int*>(bin._M_used + max_threads + 1)[id];
}

// Blocks freed by another thread are counted against their owner, and
// folded into its use count at its next reservation.
void cross_thread_frees() {
  Alloc<3> a;
  a._M_set_options(tune(64));
  Byte<3>* blocks[10];
  for (auto& b : blocks) b = a.allocate(8);
  Pool& pool = pool_of<3>();
  const std::size_t me = pool._M_get_thread_id();
  const Pool::_Bin_record& bin = pool._M_get_bin(0);
  CHECK(me != 0 && bin._M_used[me] == 10 && reclaimed(bin, 64, me) == 0);
  std::size_t other = 0;
  std::thread([&] {
    Alloc<3> b;
    for (auto p : blocks) b.deallocate(p, 8);
    other = pool._M_get_thread_id();
  }).join();
  CHECK(other != 0 && other != me);
  CHECK(reclaimed(bin, 64, me) == 10 && bin._M_used[me] == 10);
  CHECK(bin._M_used[other] == 0 && bin._M_free[other] == 10 && list_length(bin, other) == 10);
  // The next reservation (the list is empty: it moves blocks from the
  // global list or carves a chunk) folds the count in.
  const std::size_t own = bin._M_free[me];
  for (std::size_t i = 0; i <= own; ++i) (void)a.allocate(8);
  CHECK(reclaimed(bin, 64, me) == 0 && bin._M_used[me] == own + 1);
}

// A thread's id goes back when it exits; the next thread takes it, with
// the list the first one left.
void thread_ids() {
  Alloc<4>()._M_set_options(tune(64));
  Pool& pool = pool_of<4>();
  std::size_t first_id = 0, second_id = 0;
  Byte<4>* freed = nullptr;
  Byte<4>* taken = nullptr;
  std::thread([&] {
    Alloc<4> a;
    freed = a.allocate(8);
    a.deallocate(freed, 8);
    first_id = pool._M_get_thread_id();
  }).join();
  alloc_log::start();
  std::thread([&] {
    second_id = pool._M_get_thread_id();
    taken = Alloc<4>().allocate(8);
  }).join();
  alloc_log::stop();
  CHECK(first_id != 0 && second_id == first_id && taken == freed);
  const Pool::_Bin_record& bin = pool._M_get_bin(0);
  CHECK(bin._M_used[first_id] == 1);
  Alloc<4>().deallocate(taken, 8);
}

// A thread that frees far more than it keeps hands the surplus to the
// global list; the counts match the lists throughout.
void surplus() {
  Alloc<5>()._M_set_options(tune(64));
  Pool& pool = pool_of<5>();
  std::size_t id = 0, own_free = 0, own_length = 0;
  std::thread([&] {
    Alloc<5> a;
    static Byte<5>* blocks[3000];
    for (auto& b : blocks) b = a.allocate(8);
    for (auto b : blocks) a.deallocate(b, 8);
    id = pool._M_get_thread_id();
    const Pool::_Bin_record& bin = pool._M_get_bin(0);
    own_free = bin._M_free[id];
    own_length = list_length(bin, id);
  }).join();
  CHECK(id != 0 && own_free == own_length && own_free < 3000);
  const Pool::_Bin_record& bin = pool._M_get_bin(0);
  CHECK(bin._M_free[0] > 0 && bin._M_free[0] == list_length(bin, 0));
  CHECK(bin._M_free[0] + own_free >= 3000 && bin._M_used[id] == 0);
}

template <int Id>
bool allocation_fails(std::size_t n) {
  try {
    (void)Alloc<Id>().allocate(n);
  } catch (const std::bad_alloc&) {
    return true;
  }
  return false;
}

// operator new failing while a thread reserves a chunk: std::bad_alloc,
// the bin's mutex released and its lists intact, for a thread with its own
// list (the main thread, id 1) and for one on the global list. Each uses
// a bin not stocked yet.
int fail_then_succeed(std::size_t n) {
  int result = 0;
  alloc_log::fail_at(1);
  if (allocation_fails<6>(n)) result |= 1;
  alloc_log::fail_at(0);
  Byte<6>* p = Alloc<6>().allocate(n);
  Byte<6>* q = Alloc<6>().allocate(n);
  if (p && q && p != q) result |= 2;
  Alloc<6>().deallocate(p, n);
  Alloc<6>().deallocate(q, n);
  return result;
}

void failing_chunk() {
  Alloc<6>()._M_set_options(tune(2));
  Alloc<6>().deallocate(Alloc<6>().allocate(1), 1);  // set up
  CHECK_EQ(pool_of<6>()._M_get_thread_id(), 1u);
  CHECK_EQ(fail_then_succeed(100), 3);
  int outcome = -1;
  std::size_t id = 99;
  std::thread([&] {
    id = pool_of<6>()._M_get_thread_id();
    outcome = fail_then_succeed(50);
  }).join();
  CHECK_EQ(id, 0u);
  CHECK_EQ(outcome, 3);
}

// Tunings a program can set: a chunk too small for one block, a zero
// smallest bin, no alignment, no thread lists, no headroom. Each serves
// requests; sizes that cannot be represented are refused with bad_alloc.
void odd_tunings() {
  struct Row {
    const char* name;
    Tune tune;
    bool refused;
  } rows[] = {
      {"chunk smaller than a block", Tune(8, 128, 8, 16, 64, 10, false), false},
      {"no chunk at all", Tune(8, 128, 8, 0, 64, 10, false), false},
      {"zero smallest bin", Tune(8, 128, 0, 4000, 64, 10, false), false},
      {"no alignment", Tune(0, 128, 8, 4000, 64, 10, false), false},
      {"no thread lists", Tune(8, 128, 8, 4000, 0, 10, false), false},
      {"no headroom", Tune(8, 128, 8, 4000, 64, 0, false), false},
      {"largest size unrepresentable", Tune(8, ~std::size_t(0), 8, 4000, 64, 10, false), true},
      {"thread limit unrepresentable", Tune(8, 128, 8, 4000, ~std::size_t(0), 10, false), true},
      {"thread limit too large", Tune(8, 128, 8, 4000, ~std::size_t(0) / 4, 10, false), true},
  };
  for (const Row& row : rows) {
    Pool pool(row.tune);
    bool refused = false;
    try {
      pool._M_initialize_once();
    } catch (const std::bad_alloc&) {
      refused = true;
    }
    CHECK_AT(refused == row.refused, row.name);
    if (refused) continue;
    const std::size_t id = pool._M_get_thread_id();
    char* blocks[300];
    bool distinct = true;
    for (int i = 0; i < 300; ++i) {
      blocks[i] = pool._M_reserve_block(static_cast<std::size_t>(i % 129), id);
      *blocks[i] = static_cast<char>(i);
    }
    for (int i = 0; i < 300; ++i) distinct = distinct && *blocks[i] == static_cast<char>(i);
    for (int i = 0; i < 300; ++i)
      pool._M_reclaim_block(blocks[i], static_cast<std::size_t>(i % 129));
    CHECK_AT(distinct, row.name);
    pool._M_destroy();
  }
}

// After an explicit _M_destroy the pool sets itself up again.
void destroy_and_again() {
  Alloc<7> a;
  Byte<7>* p = a.allocate(4);
  a.deallocate(p, 4);
  pool_of<7>()._M_destroy();
  p = a.allocate(4);
  CHECK(p != nullptr);
  a.deallocate(p, 4);
}

}  // namespace

int main() {
  bins();
  past_the_limit();
  cross_thread_frees();
  thread_ids();
  surplus();
  failing_chunk();
  odd_tunings();
  destroy_and_again();
  return check::report();
}
