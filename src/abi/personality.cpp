// The personality routine named by every C++ frame's unwind information,
// and the landing-pad helper for violated dynamic exception specifications.
#include <cstdint>
#include <cxxabi.h>
#include <exception>
#include <typeinfo>
#include <unwind.h>

#include "abi/exception_header.h"
#include "abi/lsda.h"

namespace {

using namespace __zarn_cxx;
using lsda::outcome;

// Text-, data- and function-relative bases, asked of the unwinder only when
// an encoding needs one.
struct unwinder_bases {
  _Unwind_Context* context;
  std::uintptr_t operator()(std::uint8_t application) const {
    switch (application) {
      case lsda::pe_textrel:
        return _Unwind_GetTextRelBase(context);
      case lsda::pe_datarel:
        return _Unwind_GetDataRelBase(context);
      default:
        return _Unwind_GetRegionStart(context);
    }
  }
};

// The type-table base cached for __cxa_call_unexpected, which runs without
// an unwinder context.
struct cached_base {
  std::uintptr_t base;
  std::uintptr_t operator()(std::uint8_t) const { return base; }
};

std::uintptr_t type_table_base(const std::uint8_t* table, _Unwind_Context* context) {
  unwinder_bases bases{context};
  lsda::header h;
  lsda::parse_header(table, _Unwind_GetRegionStart(context), bases, &h);
  return lsda::base_of(h.ttype_encoding, bases);
}

// A foreign exception or forced unwind violating an exception specification:
// there is no header to carry it to __cxa_call_unexpected.
[[noreturn]] void unexpected_then_terminate() noexcept {
  try {
    std::unexpected();
  } catch (...) {
  }
  std::terminate();
}

}  // namespace

extern "C" _Unwind_Reason_Code __pelt_personality_v0(int version, _Unwind_Action actions,
                                                     _Unwind_Exception_Class exception_class,
                                                     _Unwind_Exception* ue,
                                                     _Unwind_Context* context) {
  if (version != 1 || !ue || !context) return _URC_FATAL_PHASE1_ERROR;

  const bool own = is_own_exception(exception_class);
  const bool forced = actions & _UA_FORCE_UNWIND;
  exception_record* rec = own ? record_of(ue) : nullptr;

  outcome what;
  int selector;
  std::uintptr_t landing_pad;
  const std::uint8_t* table;

  if (own && actions == (_UA_CLEANUP_PHASE | _UA_HANDLER_FRAME)) {
    // The search phase stopped here and cached its findings.
    selector = rec->handler_switch_value;
    table = rec->language_specific_data;
    landing_pad = rec->catch_temp;
    what = landing_pad ? outcome::handler : outcome::terminate;
  } else {
    table = static_cast<const std::uint8_t*>(_Unwind_GetLanguageSpecificData(context));
    if (!table) return _URC_CONTINUE_UNWIND;

    const std::type_info* thrown;
    void* thrown_ptr = nullptr;
    if (forced) {
      thrown = &typeid(__cxxabiv1::__forced_unwind);
    } else if (!own) {
      thrown = &typeid(__cxxabiv1::__foreign_exception);
    } else {
      thrown_ptr = primary_object(rec);
      thrown = header_of_object(thrown_ptr)->record.exception_type;
    }

    int before = 0;
    std::uintptr_t ip = _Unwind_GetIPInfo(context, &before);
    if (!before) --ip;

    lsda::frame_result r =
        lsda::scan_frame(table, _Unwind_GetRegionStart(context), ip, unwinder_bases{context},
                         thrown, thrown_ptr, own && !forced);
    if (r.what == outcome::nothing) return _URC_CONTINUE_UNWIND;

    if (actions & _UA_SEARCH_PHASE) {
      if (r.what == outcome::cleanup) return _URC_CONTINUE_UNWIND;
      if (own) {
        rec->handler_switch_value = r.selector;
        rec->action_record = r.action_record;
        rec->language_specific_data = table;
        rec->catch_temp = r.landing_pad;
        rec->adjusted_ptr = r.adjusted;
      }
      return _URC_HANDLER_FOUND;
    }
    what = r.what;
    selector = r.selector;
    landing_pad = r.landing_pad;
  }

  if (what == outcome::terminate) {
    if (forced || !own) std::terminate();
    terminate_for_exception(ue);
  }
  if (selector < 0) {
    if (forced || !own) unexpected_then_terminate();
    rec->catch_temp = type_table_base(table, context);
  }
  _Unwind_SetGR(context, __builtin_eh_return_data_regno(0), reinterpret_cast<std::uintptr_t>(ue));
  _Unwind_SetGR(context, __builtin_eh_return_data_regno(1),
                static_cast<std::uintptr_t>(static_cast<std::intptr_t>(selector)));
  _Unwind_SetIP(context, landing_pad);
  return _URC_INSTALL_CONTEXT;
}

// The name this platform's compilers write into C++ frames: the same code.
// Defined in assembly, because a personality that the compiler sees as an
// alias defined in this unit makes it drop this unit's own exception tables
// (__cxa_call_unexpected below needs them).
__asm__(
    ".globl __gxx_personality_v0\n"
    ".type __gxx_personality_v0, @function\n"
    ".set __gxx_personality_v0, __pelt_personality_v0\n");

namespace {

// Ends the handler that __cxa_call_unexpected begins for the violating
// exception when a replacement exception leaves the routine.
struct end_catch_on_exit {
  ~end_catch_on_exit() { __cxxabiv1::__cxa_end_catch(); }
};

}  // namespace

extern "C" void __cxa_call_unexpected(void* arg) {
  _Unwind_Exception* ue = static_cast<_Unwind_Exception*>(arg);
  __cxxabiv1::__cxa_begin_catch(ue);
  if (!is_own_exception(ue->exception_class)) std::terminate();

  exception_record* rec = record_of(ue);
  const std::uint8_t* table = rec->language_specific_data;
  const cached_base bases{rec->catch_temp};
  const int selector = rec->handler_switch_value;
  const std::unexpected_handler unexpected = rec->unexpected_handler;
  const std::terminate_handler terminate = rec->terminate_handler;

  end_catch_on_exit violating;
  try {
    run_unexpected_handler(unexpected);
  } catch (...) {
    lsda::header h;
    lsda::parse_header_without_context(table, &h);
    exception_record* top = globals()->caught_exceptions;
    const std::type_info* thrown = nullptr;
    void* thrown_ptr = nullptr;
    if (top && is_own_exception(top->unwind_header.exception_class)) {
      thrown_ptr = primary_object(top);
      thrown = header_of_object(thrown_ptr)->record.exception_type;
    }
    if (lsda::type_list_allows(h, selector, thrown, thrown_ptr, bases)) __cxxabiv1::__cxa_rethrow();
    if (lsda::type_list_allows(h, selector, &typeid(std::bad_exception), nullptr, bases))
      throw std::bad_exception();
    run_terminate_handler(terminate);
  }
}
