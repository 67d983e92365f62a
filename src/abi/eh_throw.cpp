// Throwing, catching and the per-thread record of exceptions being handled.
// Nothing here takes a lock: the state is thread-local and the thrown
// object's count is atomic. Built as C++14 so that __cxa_tm_cleanup keeps
// its empty dynamic exception specification.
#include <cxxabi.h>
#include <exception>

#include "abi/exception_header.h"
#include "support/concurrency/once.h"

namespace __zarn_cxx {

// The exception globals are the first 16 bytes of the per-thread block.
static_assert(sizeof(exception_globals) == sizeof(thread_block::exception_globals) &&
                  alignof(exception_globals) <= alignof(thread_block),
              "exception globals fit the per-thread block");

// The pointer refers to the calling thread's own block, so the fields behind it are read and
// written without atomics.
exception_globals* globals() noexcept {
  return reinterpret_cast<exception_globals*>(per_thread.exception_globals);
}

}  // namespace __zarn_cxx

using namespace __zarn_cxx;

namespace {

// For a foreign exception only unwind_header may be used: the bytes before it aren't one of our
// records.
inline bool own(exception_record* r) { return is_own_exception(r->unwind_header.exception_class); }

// Drops one reference without running the destructor (transaction abort).
void tm_release_exception(_Unwind_Exception* u) {
  exception_record* r = record_of(u);
  // Must come before the dependent record is freed, since the primary's address is stored in that
  // record.
  void* primary = primary_object(r);
  if (is_dependent_exception(u->exception_class)) __cxxabiv1::__cxa_free_dependent_exception(r);
  exception_header* h = header_of_object(primary);
  if (__atomic_sub_fetch(&h->reference_count, 1, __ATOMIC_ACQ_REL) == 0)
    __cxxabiv1::__cxa_free_exception(primary);
}

}  // namespace

namespace __cxxabiv1 {

extern "C" __cxa_eh_globals* __cxa_get_globals() noexcept {
  return reinterpret_cast<__cxa_eh_globals*>(globals());
}

extern "C" __cxa_eh_globals* __cxa_get_globals_fast() noexcept {
  return reinterpret_cast<__cxa_eh_globals*>(globals());
}

extern "C" __cxa_refcounted_exception* __cxa_init_primary_exception(void* object,
                                                                    std::type_info* type,
                                                                    void (*dtor)(void*)) noexcept {
  exception_header* h = header_of_object(object);
  // Starts with no owner; __cxa_throw then sets the count to 1 for the throw itself.
  h->reference_count = 0;
  h->record.exception_type = type;
  h->record.exception_destructor = dtor;
  // Both handlers are captured now, so changing the global ones later does not affect this
  // exception.
  h->record.unexpected_handler = std::get_unexpected();
  h->record.terminate_handler = std::get_terminate();
  h->record.unwind_header.exception_class = primary_exception_class;
  h->record.unwind_header.exception_cleanup = primary_exception_cleanup;
  return reinterpret_cast<__cxa_refcounted_exception*>(h);
}

extern "C" void __cxa_throw(void* object, std::type_info* type, void (*dtor)(void*)) {
  exception_globals* g = globals();
  // Balanced by the decrement in __cxa_begin_catch, which also runs on the failure path below.
  ++g->uncaught_exceptions;
  exception_header* h =
      reinterpret_cast<exception_header*>(__cxa_init_primary_exception(object, type, dtor));
  h->reference_count = 1;
  _Unwind_RaiseException(&h->record.unwind_header);
  // No handler anywhere, or the unwinder failed.
  __cxa_begin_catch(&h->record.unwind_header);
  std::terminate();
}

// An own exception stays on the caught stack with its handler count negated, which tells
// __cxa_end_catch not to destroy it. With count 1 it becomes -1; leaving the handler brings it to
// 0 and unlinks it, and the next catch links it again with count 1. A foreign one is unlinked at
// once, because __cxa_begin_catch accepts it only on an empty stack.
extern "C" void __cxa_rethrow() {
  exception_globals* g = globals();
  exception_record* top = g->caught_exceptions;
  // A foreign exception is never counted: catching it does not take the
  // count back down.
  if (!top || own(top)) ++g->uncaught_exceptions;
  if (!top) std::terminate();
  if (own(top))
    top->handler_count = -top->handler_count;
  else
    g->caught_exceptions = nullptr;
  _Unwind_Resume_or_Rethrow(&top->unwind_header);
  __cxa_begin_catch(&top->unwind_header);
  std::terminate();
}

extern "C" void* __cxa_begin_catch(void* unwind) noexcept {
  _Unwind_Exception* u = static_cast<_Unwind_Exception*>(unwind);
  exception_record* r = record_of(u);
  exception_globals* g = globals();
  if (!is_own_exception(u->exception_class)) {
    // A foreign record has no next_exception to link through, so it can only sit at the bottom of
    // the stack.
    if (g->caught_exceptions) std::terminate();
    g->caught_exceptions = r;
    return nullptr;
  }
  int count = r->handler_count;
  // A negative count means rethrown while a handler is still open: -1 becomes 2, the old handler
  // plus this one. Otherwise 0 becomes 1 and 1 becomes 2.
  r->handler_count = count < 0 ? 1 - count : count + 1;
  --g->uncaught_exceptions;
  // A rethrown exception may still be on top; pushing it again would link it to itself.
  if (g->caught_exceptions != r) {
    r->next_exception = g->caught_exceptions;
    g->caught_exceptions = r;
  }
  return r->adjusted_ptr;
}

extern "C" void __cxa_end_catch() {
  exception_globals* g = globals();
  exception_record* top = g->caught_exceptions;
  // Reached, for example, when the handler that rethrew a foreign exception is left, as the
  // rethrow emptied the stack.
  if (!top) return;
  if (!own(top)) {
    g->caught_exceptions = nullptr;
    _Unwind_DeleteException(&top->unwind_header);
    return;
  }
  int count = top->handler_count;
  if (count < 0) {
    // The exception is in flight again, so the last handler to leave unlinks it without deleting
    // it.
    if (++count == 0) g->caught_exceptions = top->next_exception;
    top->handler_count = count;
  } else if (count > 0) {
    if (--count == 0) {
      // Unlink before deleting: the cleanup may free the record, and the object's destructor may
      // use the caught stack itself. The object outlives this if an exception_ptr still holds a
      // reference.
      g->caught_exceptions = top->next_exception;
      top->handler_count = 0;
      _Unwind_DeleteException(&top->unwind_header);
      return;
    }
    top->handler_count = count;
  } else {
    std::terminate();
  }
}

extern "C" void* __cxa_get_exception_ptr(void* unwind) noexcept {
  // Changes neither the handler count nor the caught stack.
  return record_of(static_cast<_Unwind_Exception*>(unwind))->adjusted_ptr;
}

extern "C" std::type_info* __cxa_current_exception_type() noexcept {
  exception_record* top = globals()->caught_exceptions;
  if (!top || !own(top)) return nullptr;
  // A dependent record keeps the primary object's address in exception_type, so the real type is
  // read from the primary's header.
  return header_of_object(primary_object(top))->record.exception_type;
}

// Discards up to three kinds of exception, running no destructor on own objects: one allocated but
// not thrown, one in flight, and the top entries of the caught stack.
extern "C" void __cxa_tm_cleanup(void* unthrown, void* thrown, unsigned int caught) throw() {
  exception_globals* g = globals();
  if (unthrown) {
    --g->uncaught_exceptions;
    __cxa_free_exception(unthrown);
  }
  if (thrown) {
    _Unwind_Exception* u = static_cast<_Unwind_Exception*>(thrown);
    if (is_own_exception(u->exception_class))
      tm_release_exception(u);
    else
      _Unwind_DeleteException(u);
  }
  exception_record* r = g->caught_exceptions;
  // Stops after the given number of entries or at the end of the stack. With three own entries and
  // caught equal to 2, the third becomes the new top.
  for (unsigned i = 0; i < caught && r; ++i) {
    exception_record* next = nullptr;  // a foreign entry ends the chain
    if (own(r)) {
      // Read before the release, which may free the record.
      next = r->next_exception;
      tm_release_exception(&r->unwind_header);
    } else {
      _Unwind_DeleteException(&r->unwind_header);
    }
    r = next;
  }
  g->caught_exceptions = r;
}

}  // namespace __cxxabiv1

namespace std {

// True from the throw until a handler begins, and also while an outer exception is still
// unwinding.
bool uncaught_exception() noexcept { return __zarn_cxx::globals()->uncaught_exceptions != 0; }

int uncaught_exceptions() noexcept {
  return static_cast<int>(__zarn_cxx::globals()->uncaught_exceptions);
}

}  // namespace std
