// First uses racing on many threads: a new facet id gets one index, and a
// cache offered for one slot of a fresh named locale is kept once.
#include <locale>
#include <pthread.h>

#include "check.h"
#include "locale/locale_core.h"

using core = __zarn_cxx::__locale_core;

namespace {

constexpr int threads = 8;
constexpr int rounds = 50;

// Set up again by each run for exactly `threads` waiters; a different number of threads would hang
// or split the race.
pthread_barrier_t start;
int destroyed;

struct Cache : std::locale::facet {
  ~Cache() { __atomic_add_fetch(&destroyed, 1, __ATOMIC_RELAXED); }
};

// A fresh id per round.
std::locale::id ids[rounds];
// Each thread writes only its own column, and main reads after the joins, so no lock is needed.
std::size_t seen[rounds][threads];

core::_Impl* fresh;
const std::locale::facet* offered[threads];

void* take_ids(void* arg) {
  const long t = reinterpret_cast<long>(arg);
  for (int r = 0; r < rounds; ++r) {
    // Lines the threads up again every round, so they all ask the same unused id at once.
    pthread_barrier_wait(&start);
    seen[r][t] = ids[r]._M_id();
  }
  return nullptr;
}

void* offer_cache(void* arg) {
  const long t = reinterpret_cast<long>(arg);
  // Built before the barrier, so all eight are alive together and have distinct addresses.
  offered[t] = new Cache;
  pthread_barrier_wait(&start);
  core::install_cache(fresh, offered[t], 0);
  return nullptr;
}

void run(void* (*fn)(void*)) {
  pthread_t th[threads];
  pthread_barrier_init(&start, nullptr, threads);
  for (long t = 0; t < threads; ++t)
    pthread_create(&th[t], nullptr, fn, reinterpret_cast<void*>(t));
  for (pthread_t& x : th) pthread_join(x, nullptr);
  pthread_barrier_destroy(&start);
}

}  // namespace

int main() {
  std::locale::classic();
  run(take_ids);
  for (int r = 0; r < rounds; ++r) {
    for (int t = 1; t < threads; ++t) CHECK_AT(seen[r][t] == seen[r][0], "one index per id");
    for (int q = 0; q < r; ++q) CHECK_AT(seen[r][0] != seen[q][0], "indices differ");
  }

  for (int r = 0; r < 20; ++r) {
    destroyed = 0;
    {
      std::locale named("de_DE.UTF-8");
      // Borrowed from named, so it is valid only inside this block.
      fresh = core::impl(named);
      run(offer_cache);
      const std::locale::facet* kept = core::cache_at(fresh, 0);
      int found = 0;
      // Losers are already destroyed here; their pointers are compared, never followed.
      for (const std::locale::facet* o : offered) found += o == kept;
      CHECK_EQ(found, 1);
      // Seven of eight are gone; the kept one goes with named, making eight below.
      CHECK_EQ(destroyed, threads - 1);
      CHECK_EQ(core::count(kept), 1);
    }
    CHECK_EQ(destroyed, threads);
  }
  return check::report();
}
