// A test-replaced global operator new/delete that logs every call and can
// be told to fail on its Nth call. The library reaches these through its
// exported symbols, so the log sees the library's own allocations.
#ifndef TESSEL_TEST_ALLOC_LOG_H
#define TESSEL_TEST_ALLOC_LOG_H

#include <stddef.h>

namespace alloc_log {

struct Event {
  bool is_new;
  void* ptr;
  size_t size;  // for new
};

// Logging is on between start() and stop(); events beyond the capacity
// are counted but not kept.
void start();
void stop();
int count();
const Event& at(int i);
int news();     // operator new calls since start()
int deletes();  // operator delete calls since start()

// Counts, thread-safely and whether or not logging is on, the calls of
// operator delete on p.
void watch(void* p);
int watched_frees();

// The Nth operator new call from now on (1-based) throws std::bad_alloc;
// 0 disarms. failure_pending(): armed and not reached yet.
void fail_at(int n);
bool failure_pending();

}  // namespace alloc_log

#endif
