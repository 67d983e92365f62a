// One-time initialisation of function-local statics.
//
// Threads active: the guard's first 32-bit word is the state (0 not
// started, 0x100 in progress, 0x10100 in progress with waiters, 1 done;
// byte 0 is what compiled code tests). Waiters sleep on the word with a
// futex; release and abort wake them only when the waiter bit says someone
// sleeps, so the common case makes no system call. The second word, unused
// by the protocol, holds the initialising thread's id so that a thread
// coming back to a static it is itself initialising gets
// recursive_init_error instead of sleeping forever.
//
// Threads not active: byte 1 marks an initialisation in progress.
#include <cxxabi.h>

#include "abi/recursive_init_error.h"
#include "support/concurrency/threads.h"
#include "support/concurrency/futex.h"

namespace __zarn_cxx {
recursive_init_error::~recursive_init_error() noexcept {}
}  // namespace __zarn_cxx

namespace {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "byte 0 is the state's low byte");
static_assert(sizeof(long long) == 8, "64-bit guard");
static_assert(sizeof(__zarn_cxx::recursive_init_error) == 8, "vptr only");

constexpr unsigned guard_done = 1;
constexpr unsigned guard_pending = 0x100;
constexpr unsigned guard_waiting = 0x10000;

inline unsigned char* guard_bytes(long long* g) { return reinterpret_cast<unsigned char*>(g); }
inline unsigned* state_word(long long* g) { return reinterpret_cast<unsigned*>(g); }
inline unsigned* owner_word(long long* g) { return reinterpret_cast<unsigned*>(g) + 1; }

// A process-unique, non-zero id per thread, handed out on first use. Only
// the owning thread writes a guard's owner word (after winning the state,
// cleared before giving it up), so reading its own id there means that
// this very thread is initialising the object.
unsigned next_thread_id;
thread_local unsigned this_thread_id;

unsigned thread_id() noexcept {
  unsigned id = this_thread_id;
  if (!id) {
    do id = __atomic_add_fetch(&next_thread_id, 1, __ATOMIC_RELAXED);
    while (!id);
    this_thread_id = id;
  }
  return id;
}

[[noreturn]] void recursive_init() { throw __zarn_cxx::recursive_init_error(); }

int acquire_single_threaded(long long* g) {
  unsigned char* b = guard_bytes(g);
  if (b[1]) recursive_init();
  b[1] = 1;
  return 1;
}

}  // namespace

namespace __cxxabiv1 {

extern "C" int __cxa_guard_acquire(long long* g) {
  if (__atomic_load_n(guard_bytes(g), __ATOMIC_ACQUIRE)) return 0;
  if (!__zarn_cxx::threads_active()) return acquire_single_threaded(g);

  unsigned* state = state_word(g);
  unsigned me = thread_id();
  for (;;) {
    unsigned seen = 0;
    if (__atomic_compare_exchange_n(state, &seen, guard_pending, false, __ATOMIC_ACQ_REL,
                                    __ATOMIC_ACQUIRE)) {
      __atomic_store_n(owner_word(g), me, __ATOMIC_RELAXED);
      return 1;
    }
    if (seen == guard_done) return 0;
    if (__atomic_load_n(owner_word(g), __ATOMIC_RELAXED) == me) recursive_init();
    if (seen == guard_pending &&
        !__atomic_compare_exchange_n(state, &seen, guard_pending | guard_waiting, false,
                                     __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
      if (seen == guard_done) return 0;
      if (seen == 0) continue;
    }
    // Any return (woken, interrupted, the word already changed) retries.
    __zarn_cxx::futex_wait(state, guard_pending | guard_waiting);
  }
}

extern "C" void __cxa_guard_release(long long* g) noexcept {
  if (!__zarn_cxx::threads_active()) {
    unsigned char* b = guard_bytes(g);
    b[1] = 0;
    __atomic_store_n(&b[0], 1, __ATOMIC_RELEASE);
    return;
  }
  __atomic_store_n(owner_word(g), 0, __ATOMIC_RELAXED);
  unsigned old = __atomic_exchange_n(state_word(g), guard_done, __ATOMIC_ACQ_REL);
  if (old & guard_waiting) __zarn_cxx::futex_wake_all(state_word(g));
}

extern "C" void __cxa_guard_abort(long long* g) noexcept {
  if (!__zarn_cxx::threads_active()) {
    guard_bytes(g)[1] = 0;
    return;
  }
  __atomic_store_n(owner_word(g), 0, __ATOMIC_RELAXED);
  unsigned old = __atomic_exchange_n(state_word(g), 0, __ATOMIC_ACQ_REL);
  if (old & guard_waiting) __zarn_cxx::futex_wake_all(state_word(g));
}

}  // namespace __cxxabiv1
