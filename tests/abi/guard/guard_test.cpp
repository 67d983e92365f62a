// Function-local statics with threads: one initialiser among many threads,
// a throwing initialiser handing over to a waiter, futex calls only when
// someone waits, recursion by the initialising thread, and thread_local
// destructors.
#include <cxxabi.h>
#include <dlfcn.h>
#include <exception>
#include <linux/futex.h>
#include <pthread.h>
#include <sched.h>
#include <stdarg.h>
#include <sys/syscall.h>

#include "check.h"

extern "C" void* __dso_handle;

namespace {

int futex_waits;
int futex_wakes;
int futex_odd_calls;  // not the shared-word wait on 0x10100 / wake-all

}  // namespace

// Interposed: counts the library's futex calls and passes every call on.
extern "C" long syscall(long number, ...) {
  va_list ap;
  va_start(ap, number);
  long a[6] = {};
  // Read only the arguments the caller passed: a wake passes three, a wait
  // four; reading further runs past the caller's frame.
  int count = 6;
  if (number == SYS_futex) {
    a[0] = va_arg(ap, long);
    a[1] = va_arg(ap, long);
    count = (static_cast<int>(a[1]) & FUTEX_CMD_MASK) == FUTEX_WAIT ? 4 : 3;
  }
  for (int i = number == SYS_futex ? 2 : 0; i < count; ++i) a[i] = va_arg(ap, long);
  va_end(ap);
  if (number == SYS_futex) {
    int op = static_cast<int>(a[1]) & FUTEX_CMD_MASK;
    if (op == FUTEX_WAIT) __atomic_add_fetch(&futex_waits, 1, __ATOMIC_RELAXED);
    if (op == FUTEX_WAKE) __atomic_add_fetch(&futex_wakes, 1, __ATOMIC_RELAXED);
    bool as_fixed = (a[1] & FUTEX_PRIVATE_FLAG) == 0 &&
                    ((op == FUTEX_WAIT && static_cast<unsigned>(a[2]) == 0x10100u && !a[3]) ||
                     (op == FUTEX_WAKE && static_cast<int>(a[2]) == 2147483647));
    if (!as_fixed) __atomic_add_fetch(&futex_odd_calls, 1, __ATOMIC_RELAXED);
  }
  typedef long (*syscall_fn)(long, ...);
  static syscall_fn real = reinterpret_cast<syscall_fn>(dlsym(RTLD_NEXT, "syscall"));
  return real(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}

namespace {

// Called through a pointer: the compiler assumes its own guard calls cannot
// throw and would drop the handlers around a direct call in this file.
int (*volatile const guard_acquire)(long long*) = abi::__cxa_guard_acquire;

int wakes() { return __atomic_load_n(&futex_wakes, __ATOMIC_RELAXED); }

unsigned state_of(long long* g) {
  return __atomic_load_n(reinterpret_cast<unsigned*>(g), __ATOMIC_ACQUIRE);
}

int waits() { return __atomic_load_n(&futex_waits, __ATOMIC_RELAXED); }

// Spins until some thread has gone to sleep on a futex since `before`.
void wait_for_sleeper(int before) {
  while (waits() == before) sched_yield();
}

// ---- the state word, driven directly ----

void state_word() {
  long long g = 0;
  int before = wakes();
  CHECK_EQ(guard_acquire(&g), 1);
  CHECK_EQ(state_of(&g), 0x100u);
  CHECK_EQ(reinterpret_cast<unsigned char*>(&g)[0], 0);  // not yet initialised
  abi::__cxa_guard_abort(&g);
  CHECK_EQ(state_of(&g), 0u);
  CHECK_EQ(guard_acquire(&g), 1);
  abi::__cxa_guard_release(&g);
  CHECK_EQ(state_of(&g), 1u);
  CHECK_EQ(reinterpret_cast<unsigned char*>(&g)[0], 1);
  CHECK_EQ(guard_acquire(&g), 0);
  CHECK_EQ(wakes(), before);  // nobody waited: no system call
}

// ---- N threads on one slow initialiser ----

constexpr int kThreads = 8;
int arrived;
int init_runs;
int waits_before_slow;

int slow_init() {
  __atomic_add_fetch(&init_runs, 1, __ATOMIC_RELAXED);
  // Hold the initialisation until every thread has reached the static and
  // one of them sleeps on it.
  while (__atomic_load_n(&arrived, __ATOMIC_ACQUIRE) < kThreads) sched_yield();
  wait_for_sleeper(waits_before_slow);
  return 42;
}

void* slow_thread(void* out) {
  __atomic_add_fetch(&arrived, 1, __ATOMIC_ACQ_REL);
  static int value = slow_init();
  *static_cast<int*>(out) = value;
  return nullptr;
}

// ---- a throwing first initialiser ----

struct Failed {};
int attempts;
int waits_before_throwing;
bool first_inside;

int throwing_init() {
  if (__atomic_add_fetch(&attempts, 1, __ATOMIC_ACQ_REL) == 1) {
    __atomic_store_n(&first_inside, true, __ATOMIC_RELEASE);
    wait_for_sleeper(waits_before_throwing);
    throw Failed();
  }
  return 7;
}

int get_throwing() {
  static int value = throwing_init();
  return value;
}

void* throwing_first(void* out) {
  try {
    get_throwing();
  } catch (Failed&) {
    *static_cast<int*>(out) = -1;
  }
  return nullptr;
}

void* throwing_second(void* out) {
  while (!__atomic_load_n(&first_inside, __ATOMIC_ACQUIRE)) sched_yield();
  *static_cast<int*>(out) = get_throwing();
  return nullptr;
}

// ---- recursion by the initialising thread ----

void recursion_direct() {
  long long g = 0;
  CHECK_EQ(guard_acquire(&g), 1);
  bool threw = false;
  try {
    guard_acquire(&g);  // this thread is the one initialising g
  } catch (const std::exception& e) {
    threw = true;
    CHECK_STR(e.what(), "std::exception");
  }
  CHECK(threw);
  CHECK_EQ(state_of(&g), 0x100u);  // the initialiser still owns it
  abi::__cxa_guard_abort(&g);
  CHECK_EQ(guard_acquire(&g), 1);  // another attempt is a fresh owner
  abi::__cxa_guard_release(&g);
  CHECK_EQ(guard_acquire(&g), 0);
}

// The compiler treats the guard entry as unable to throw, so the error
// ends the process with a report instead of leaving it hung.
int recursive_value();
__attribute__((noinline)) int recursive_init() { return recursive_value() + 1; }
__attribute__((noinline)) int recursive_value() {
  static int v = recursive_init();
  return v;
}
void recurse_in_static() { recursive_value(); }

// ---- thread_local destructors ----

int tl_destroyed;
struct TL {
  int n = 0;
  ~TL() { tl_destroyed += 1 + n; }
};
thread_local TL tl;

void* use_tl(void*) {
  tl.n = 10;
  return nullptr;
}

void atexit_direct(void* p) { *static_cast<int*>(p) += 100; }
int direct_count;
void* register_direct(void*) {
  abi::__cxa_thread_atexit(atexit_direct, &direct_count, &__dso_handle);
  return nullptr;
}

}  // namespace

int main() {
  state_word();

  {  // exactly one of many threads runs a slow initialiser
    waits_before_slow = waits();
    int wakes_before = wakes();
    pthread_t t[kThreads];
    int out[kThreads] = {};
    for (int i = 0; i < kThreads; ++i) pthread_create(&t[i], nullptr, slow_thread, &out[i]);
    for (int i = 0; i < kThreads; ++i) pthread_join(t[i], nullptr);
    CHECK_EQ(init_runs, 1);
    for (int i = 0; i < kThreads; ++i) CHECK_EQ(out[i], 42);
    CHECK(wakes() > wakes_before);  // the sleepers were woken
  }

  {  // the first initialiser throws; the waiter initialises instead
    waits_before_throwing = waits();
    pthread_t a, b;
    int out_a = 0, out_b = 0;
    pthread_create(&a, nullptr, throwing_first, &out_a);
    pthread_create(&b, nullptr, throwing_second, &out_b);
    pthread_join(a, nullptr);
    pthread_join(b, nullptr);
    CHECK_EQ(out_a, -1);
    CHECK_EQ(out_b, 7);
    CHECK_EQ(attempts, 2);
  }

  recursion_direct();
  CHECK_DEATH(recurse_in_static, SIGABRT, 0,
              "terminate called after throwing an instance of "
              "'__zarn_cxx::recursive_init_error'\n  what():  std::exception\n");

  {  // thread_local destructors run at thread exit
    pthread_t t;
    pthread_create(&t, nullptr, use_tl, nullptr);
    pthread_join(t, nullptr);
    CHECK_EQ(tl_destroyed, 11);
    pthread_create(&t, nullptr, register_direct, nullptr);
    pthread_join(t, nullptr);
    CHECK_EQ(direct_count, 100);
  }

  CHECK_EQ(futex_odd_calls, 0);

  return check::report();
}
