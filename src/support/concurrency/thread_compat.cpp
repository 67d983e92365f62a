// Threads of the first interface: the state holds a shared_ptr to itself,
// which the new thread takes over, so the state lives exactly as long as
// the thread runs.
#include <system_error>
#include <thread>

#include "support/concurrency/threads.h"

#pragma weak pthread_create

namespace std {

struct thread::_Impl_base {
  shared_ptr<_Impl_base> _M_this_ptr;
  virtual ~_Impl_base();
  virtual void _M_run() = 0;
};

thread::_Impl_base::~_Impl_base() = default;

namespace {

void* compat_thread_entry_routine(void* p) {
  auto* base = static_cast<thread::_Impl_base*>(p);
  shared_ptr<thread::_Impl_base> self;
  self.swap(base->_M_this_ptr);  // released when the run ends, however it ends
  base->_M_run();
  return nullptr;
}

}  // namespace

void thread::_M_start_thread(shared_ptr<_Impl_base> b) {
  if (!__zarn_cxx::threads_active())
    throw system_error(make_error_code(errc::operation_not_permitted),
                       "Enable multithreading to use std::thread");
  _M_start_thread(std::move(b), nullptr);
}

void thread::_M_start_thread(shared_ptr<_Impl_base> b, void (*)()) {
  _Impl_base* raw = b.get();
  raw->_M_this_ptr = std::move(b);
  int e = pthread_create(&_M_id._M_thread, nullptr, compat_thread_entry_routine, raw);
  if (e) {
    raw->_M_this_ptr.reset();
    __throw_system_error(e);
  }
}

}  // namespace std
