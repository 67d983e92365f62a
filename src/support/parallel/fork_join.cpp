// The fork-join under the parallel forms of the algorithms. Workers are
// started for one call and take pieces as they come free, the calling
// thread with them; the call returns once every piece has run, without
// waiting for a worker that was slow to start (on a busy machine, one may
// get a processor only after the others have done the work): the job is
// shared, and whoever lets go of it last frees it.
#include <pthread.h>
#include <sched.h>

#include <__tessel/fork_join.h>
#include <new>
#include <thread>

#include "support/concurrency/futex.h"
#include "support/concurrency/threads.h"

#pragma weak pthread_create
#pragma weak pthread_detach

namespace std {
namespace __exec {

namespace {

struct job {
  void (*fn)(void*, size_t);
  void* ctx;
  size_t pieces;
  size_t next;  // the next piece to take
  size_t unfinished;
  unsigned done;     // futex word: 1 once every piece has run
  unsigned holders;  // the calling thread and each started worker
};

void run(job* j) noexcept {
  size_t finished = 0;
  for (size_t i; (i = __atomic_fetch_add(&j->next, 1, __ATOMIC_RELAXED)) < j->pieces; ++finished)
    j->fn(j->ctx, i);
  if (finished && __atomic_sub_fetch(&j->unfinished, finished, __ATOMIC_ACQ_REL) == 0) {
    __atomic_store_n(&j->done, 1u, __ATOMIC_RELEASE);
    __zarn_cxx::futex_wake_all(&j->done);
  }
}

void let_go(job* j) noexcept {
  if (__atomic_sub_fetch(&j->holders, 1u, __ATOMIC_ACQ_REL) == 0) delete j;
}

void* worker(void* p) {
  job* j = static_cast<job*>(p);
  run(j);
  let_go(j);
  return nullptr;
}

// More workers than this only queue for the same processors.
constexpr unsigned max_workers = 63;

}  // namespace

unsigned __parallelism() noexcept {
  if (!__zarn_cxx::threads_active()) return 1;
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    int n = CPU_COUNT(&set);
    if (n > 0) return unsigned(n);
  }
  unsigned n = thread::hardware_concurrency();
  return n ? n : 1;
}

void __fork_join(size_t pieces, void (*fn)(void*, size_t), void* ctx) noexcept {
  if (pieces == 0) return;
  unsigned want = __parallelism() - 1;
  if (want > max_workers) want = max_workers;
  if (want > pieces - 1) want = unsigned(pieces - 1);
  job* j = want ? new (nothrow) job{fn, ctx, pieces, 0, pieces, 0, 1} : nullptr;
  if (!j) {
    for (size_t i = 0; i < pieces; ++i) fn(ctx, i);
    return;
  }
  for (unsigned started = 0; started < want; ++started) {
    __atomic_add_fetch(&j->holders, 1u, __ATOMIC_RELAXED);
    pthread_t t;
    if (pthread_create(&t, nullptr, worker, j) != 0) {
      __atomic_sub_fetch(&j->holders, 1u, __ATOMIC_RELAXED);
      break;
    }
    pthread_detach(t);
  }
  run(j);
  while (__atomic_load_n(&j->done, __ATOMIC_ACQUIRE) == 0) __zarn_cxx::futex_wait(&j->done, 0);
  let_go(j);
}

}  // namespace __exec
}  // namespace std
