// exception_ptr: counted handles to thrown objects, and rethrowing one
// object through a fresh dependent header so that it can be in flight in
// several threads at once.
#define _TESSEL_EXCEPTION_PTR_COMPAT 1
#include <cxxabi.h>
#include <exception>

#include "abi/exception_header.h"

using namespace __zarn_cxx;

// Inline code in programs relies on these layouts.
static_assert(sizeof(std::exception_ptr) == 8, "one pointer");
static_assert(sizeof(std::nested_exception) == 16, "vptr, then the handle");

namespace std {

namespace __exception_ptr {

exception_ptr::exception_ptr() noexcept : _M_exception_object(nullptr) {}

// The argument is ignored; the handle is empty whatever is passed.
exception_ptr::exception_ptr(__safe_bool) noexcept : _M_exception_object(nullptr) {}

// Takes the address of the thrown object itself, not of its header, and adds a reference of its
// own.
exception_ptr::exception_ptr(void* object) noexcept : _M_exception_object(object) { add_ref(); }

exception_ptr::exception_ptr(const exception_ptr& other) noexcept
    : _M_exception_object(other._M_exception_object) {
  add_ref();
}

exception_ptr::~exception_ptr() noexcept { drop_ref(); }

exception_ptr& exception_ptr::operator=(const exception_ptr& other) noexcept {
  // The copy takes its reference before the temporary drops the old one, so the count can't reach
  // zero in between.
  exception_ptr(other).swap(*this);  // safe for self-assignment
  return *this;
}

// Ownership moves with the pointers, so neither count changes.
void exception_ptr::swap(exception_ptr& other) noexcept {
  void* t = _M_exception_object;
  _M_exception_object = other._M_exception_object;
  other._M_exception_object = t;
}

void exception_ptr::add_ref() noexcept {
  // The count lives in the 128-byte header directly in front of the object.
  if (_M_exception_object)
    __atomic_add_fetch(&header_of_object(_M_exception_object)->reference_count, 1,
                       __ATOMIC_ACQ_REL);
}

void exception_ptr::drop_ref() noexcept {
  if (!_M_exception_object) return;
  exception_header* h = header_of_object(_M_exception_object);
  // Just one thread sees the count reach zero, and acquire-release ordering shows it the other
  // owners' earlier writes. The destructor must run before the free, which releases header and
  // object together.
  if (__atomic_sub_fetch(&h->reference_count, 1, __ATOMIC_ACQ_REL) == 0) {
    if (h->record.exception_destructor) h->record.exception_destructor(_M_exception_object);
    __cxxabiv1::__cxa_free_exception(_M_exception_object);
    _M_exception_object = nullptr;
  }
}

// Does nothing; its address serves as the non-null value of the conversion below.
void exception_ptr::safe_bool_marker() noexcept {}

bool exception_ptr::operator!() const noexcept { return _M_exception_object == nullptr; }

exception_ptr::operator __safe_bool() const noexcept {
  return _M_exception_object ? &exception_ptr::safe_bool_marker : nullptr;
}

const type_info* exception_ptr::__cxa_exception_type() const noexcept {
  if (!_M_exception_object) return nullptr;
  return header_of_object(_M_exception_object)->record.exception_type;
}

// Compares identity, not content: two separate throws of equal values differ, while two empty
// handles are equal.
bool operator==(const exception_ptr& a, const exception_ptr& b) noexcept {
  return a._M_exception_object == b._M_exception_object;
}

bool operator!=(const exception_ptr& a, const exception_ptr& b) noexcept { return !(a == b); }

}  // namespace __exception_ptr

exception_ptr current_exception() noexcept {
  exception_record* top = globals()->caught_exceptions;
  if (!top || !is_own_exception(top->unwind_header.exception_class)) return exception_ptr();
  // A dependent exception yields its primary object, so a handle captured after rethrow_exception
  // equals the one rethrown.
  return exception_ptr(primary_object(top));
}

void rethrow_exception(exception_ptr p) {
  void* object = p._M_exception_object;
  // Rethrowing nothing has no meaning; end the process rather than read a
  // header in front of a null pointer.
  if (!object) std::terminate();
  // The block comes zero-filled, so handler_count starts at 0. Each rethrow has its own count and
  // stack link, while the object is shared.
  exception_record* d =
      static_cast<exception_record*>(__cxxabiv1::__cxa_allocate_dependent_exception());
  // Not really a type: the field carries the object's address, which primary_object and the
  // cleanup cast back.
  d->exception_type = static_cast<type_info*>(object);
  // This reference belongs to the dependent record, keeps the object alive once p is destroyed,
  // and is dropped by dependent_exception_cleanup.
  __atomic_add_fetch(&header_of_object(object)->reference_count, 1, __ATOMIC_ACQ_REL);
  d->unexpected_handler = get_unexpected();
  d->terminate_handler = get_terminate();
  d->unwind_header.exception_class = dependent_exception_class;
  d->unwind_header.exception_cleanup = dependent_exception_cleanup;
  // Taken back by __cxa_begin_catch, as for an ordinary throw.
  ++globals()->uncaught_exceptions;
  _Unwind_RaiseException(&d->unwind_header);
  // No handler anywhere, or the unwinder failed.
  __cxxabiv1::__cxa_begin_catch(&d->unwind_header);
  std::terminate();
}

nested_exception::~nested_exception() noexcept = default;

}  // namespace std
