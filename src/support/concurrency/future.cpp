// The future error category and std::future_error, the result base, and
// making a shared state ready when a thread exits.
#define _TESSEL_USE_CXX11_ABI 1
#include <future>

#include "support/concurrency/thread_exit.h"

namespace std {

namespace {

class future_error_category final : public error_category {
 public:
  constexpr future_error_category() noexcept = default;
  virtual const char* name() const noexcept { return "future"; }
  virtual string message(int ec) const {
    switch (ec) {
      case int(future_errc::future_already_retrieved):
        return "Future already retrieved";
      case int(future_errc::promise_already_satisfied):
        return "Promise already satisfied";
      case int(future_errc::no_state):
        return "No associated state";
      case int(future_errc::broken_promise):
        return "Broken promise";
    }
    return "Unknown error";
  }
};

}  // namespace

const error_category& future_category() noexcept {
  static const future_error_category category;
  return category;
}

// The first interface's exported pointer to the category, set at load.
extern const error_category* const future_category_ptr __asm__("_ZSt15future_category");
const error_category* const future_category_ptr = &future_category();

future_error::~future_error() noexcept {}

const char* future_error::what() const noexcept { return logic_error::what(); }

void __throw_future_error(int value) { throw future_error(error_code(value, future_category())); }

__future_base::_Result_base::_Result_base() {}
// Programs construct complete results too: the complete-object form is the
// same code.
__asm__(
    ".globl _ZNSt13__future_base12_Result_baseC1Ev\n"
    ".set _ZNSt13__future_base12_Result_baseC1Ev, _ZNSt13__future_base12_Result_baseC2Ev\n");

__future_base::_Result_base::~_Result_base() {}

static_assert(sizeof(future_error) == 32, "logic_error and error_code");
static_assert(sizeof(__future_base::_Result_base) == 16, "table pointer and exception_ptr");
static_assert(sizeof(__future_base::_State_baseV2::_Make_ready) == 32,
              "exit element and weak pointer");

namespace {
// The status word sits where inline code of every program expects it. The
// state has virtual functions, so where its members sit is the ABI's
// business, not the language's: the offset is asked of the compiler in
// the assertion only, never computed by code that could run.
struct status_probe : __future_base::_State_baseV2 {
  using _State_baseV2::_M_status;
};
static_assert(__builtin_offsetof(status_probe, _M_status) == 16,
              "status word 16 bytes into the state");
}  // namespace

void __future_base::_State_baseV2::_Make_ready::_M_set() {
  // Runs at the exit of the thread that called _M_set. The state is taken
  // only if it still lives: one being destroyed elsewhere is not revived.
  _M_cb = [](void* p) {
    auto* mr = static_cast<_Make_ready*>(p);
    {
      shared_ptr<_State_baseV2> state = mr->_M_shared_state.lock();
      if (state)
        state->_M_status._M_store_notify_all(_State_baseV2::_S_ready, memory_order_release);
    }
    delete mr;
  };
  static_assert(
      __builtin_offsetof(_Make_ready, _M_next) == 0 && __builtin_offsetof(_Make_ready, _M_cb) == 8,
      "a thread-exit element at the start");
  __zarn_cxx::register_thread_exit_callback(reinterpret_cast<__zarn_cxx::thread_exit_elt*>(this));
}

}  // namespace std
