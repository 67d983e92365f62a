// Starting, joining and detaching threads, and sleeping. A new thread owns
// its state and deletes it when the run ends, however it ends.
#include <errno.h>
#include <sys/sysinfo.h>
#include <system_error>
#include <thread>
#include <time.h>

#include "support/concurrency/threads.h"

#pragma weak pthread_create
#pragma weak pthread_join
#pragma weak pthread_detach

namespace std {

thread::_State::~_State() = default;

namespace {

struct state_owner {
  thread::_State* s;
  ~state_owner() { delete s; }
};

void* thread_entry_routine(void* p) {
  state_owner owner{static_cast<thread::_State*>(p)};
  owner.s->_M_run();
  return nullptr;
}

}  // namespace

void thread::_M_start_thread(_State_ptr state, void (*)()) {
  if (!__zarn_cxx::threads_active())
    throw system_error(make_error_code(errc::operation_not_permitted),
                       "Enable multithreading to use std::thread");
  int e = pthread_create(&_M_id._M_thread, nullptr, thread_entry_routine, state.get());
  if (e) __throw_system_error(e);
  state.release();
}

void thread::join() {
  int e = EINVAL;
  if (joinable()) e = pthread_join(_M_id._M_thread, nullptr);
  if (e) __throw_system_error(e);
  _M_id = id();
}

void thread::detach() {
  int e = EINVAL;
  if (joinable()) e = pthread_detach(_M_id._M_thread);
  if (e) __throw_system_error(e);
  _M_id = id();
}

unsigned int thread::hardware_concurrency() noexcept {
  int n = get_nprocs();
  return n < 0 ? 0 : static_cast<unsigned>(n);
}

namespace this_thread {

void __sleep_for(chrono::seconds s, chrono::nanoseconds ns) {
  struct timespec ts;
  ts.tv_sec = static_cast<time_t>(s.count());
  ts.tv_nsec = static_cast<long>(ns.count());
  // Interrupted: sleep on for what is left. Other errors end the sleep.
  while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
  }
}

}  // namespace this_thread

}  // namespace std
