// The first interface's shared states: a result, a mutex and condition
// variable, and for std::async a thread joined exactly once.
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "support/concurrency/once.h"

namespace std {

class __future_base::_State_base {
 public:
  virtual ~_State_base();
  // Awaiting a deferred or asynchronous result runs this first.
  virtual void _M_run_deferred() {}

 protected:
  _Ptr_type _M_result;
  mutex _M_mutex;
  condition_variable _M_cond;
  atomic_flag _M_retrieved;
  once_flag _M_once;
};

class __future_base::_Async_state_common : public __future_base::_State_base {
 public:
  virtual ~_Async_state_common();

 protected:
  virtual void _M_run_deferred() { _M_join(); }
  void _M_join();

  thread _M_thread;
  once_flag _M_once;
};

static_assert(sizeof(mutex) == sizeof(pthread_mutex_t), "one platform mutex");

// Members go in reverse: the condition variable, then the held result
// through its own destroy operation.
__future_base::_State_base::~_State_base() = default;

namespace {
void join_thunk() {
  thread* t = static_cast<thread*>(__once_callable);
  t->join();
}
}  // namespace

void __future_base::_Async_state_common::_M_join() {
  __zarn_cxx::call_once_with_proxy(reinterpret_cast<pthread_once_t*>(&_M_once), join_thunk,
                                   &_M_thread);
}

// Joined before the thread object goes, which would otherwise terminate.
__future_base::_Async_state_common::~_Async_state_common() { _M_join(); }

}  // namespace std
