/*
 * Replaces the global operator new and delete with versions built on malloc and free that report
 * to record, which logs only between start and stop. Forced failures and the watched pointer work
 * regardless of that switch.
 */
#include "alloc_log.h"

#include <new>
#include <stdlib.h>

namespace alloc_log {
namespace {
const int kMax = 256;
Event events[kMax];
int n_events;
int n_new, n_delete;
bool on;
int fail_countdown;
void* watched;
int n_watched_frees;
}  // namespace

void watch(void* p) {
  // Cleared before the new pointer is published, so a free of p by another thread right afterwards
  // is not lost.
  __atomic_store_n(&n_watched_frees, 0, __ATOMIC_SEQ_CST);
  __atomic_store_n(&watched, p, __ATOMIC_SEQ_CST);
}
int watched_frees() { return __atomic_load_n(&n_watched_frees, __ATOMIC_SEQ_CST); }

void start() {
  n_events = n_new = n_delete = 0;
  on = true;
}
void stop() { on = false; }
int count() { return n_events; }
const Event& at(int i) { return events[i]; }
int news() { return n_new; }
int deletes() { return n_delete; }
void fail_at(int n) { fail_countdown = n; }
bool failure_pending() { return fail_countdown > 0; }

static void record(bool is_new, void* p, size_t size) {
  if (!on) return;
  is_new ? ++n_new : ++n_delete;
  // Once the array is full, count() stays at 256 while news() and deletes() go on rising.
  if (n_events < kMax) events[n_events++] = Event{is_new, p, size};
}

}  // namespace alloc_log

void* operator new(size_t size) {
  using namespace alloc_log;
  // With fail_at(2) the first call lowers the count to 1 and succeeds, the second reaches 0 and
  // throws; later calls are then unaffected.
  if (fail_countdown > 0 && --fail_countdown == 0) {
    record(true, nullptr, size);
    throw std::bad_alloc();
  }
  // Sizes beyond any real heap are refused without asking malloc.
  void* p = size < (size_t(1) << 40) ? malloc(size ? size : 1) : nullptr;
  record(true, p, size);
  if (!p) throw std::bad_alloc();
  return p;
}

void operator delete(void* p) noexcept {
  if (!p) return;
  using namespace alloc_log;
  if (p == __atomic_load_n(&watched, __ATOMIC_SEQ_CST))
    __atomic_fetch_add(&n_watched_frees, 1, __ATOMIC_SEQ_CST);
  record(false, p, 0);
  free(p);
}
