// -*- C++ -*-
// std::exception_ptr and make_exception_ptr; included by <exception>.
#ifndef _TESSEL_EXCEPTION_PTR_H
#define _TESSEL_EXCEPTION_PTR_H

#include <__tessel/config.h>
#include <__tessel/functexcept.h>
#include <new>  // placement new for make_exception_ptr

namespace std {
class type_info;
}

namespace __cxxabiv1 {
struct __cxa_refcounted_exception;
extern "C" {
void* __cxa_allocate_exception(__SIZE_TYPE__) noexcept;
void __cxa_free_exception(void*) noexcept;
__cxa_refcounted_exception* __cxa_init_primary_exception(void* object, std::type_info* type,
                                                         void (*dtor)(void*)) noexcept;
[[noreturn]] void __cxa_throw(void*, std::type_info*, void (*)(void*));
}
}  // namespace __cxxabiv1

namespace std {

namespace __exception_ptr {
class exception_ptr;
}
using __exception_ptr::exception_ptr;

exception_ptr current_exception() noexcept;
[[noreturn]] void rethrow_exception(exception_ptr);
template <class _Ex>
exception_ptr make_exception_ptr(_Ex) noexcept;

namespace __exception_ptr {

// So that rethrow_exception(p) is found by argument-dependent lookup.
using std::rethrow_exception;

// A counted handle to a thrown object (the object's address, or null);
// each non-null handle owns one reference in the object's header.
class exception_ptr {
  void* _M_exception_object;

  explicit exception_ptr(void* __object) noexcept;
  void add_ref() noexcept;
  void drop_ref() noexcept;
  void safe_bool_marker() noexcept;

  friend exception_ptr std::current_exception() noexcept;
  friend void std::rethrow_exception(exception_ptr);
  template <class _Ex>
  friend exception_ptr std::make_exception_ptr(_Ex) noexcept;
  friend bool operator==(const exception_ptr&, const exception_ptr&) noexcept;

 public:
  typedef void (exception_ptr::*__safe_bool)();

  exception_ptr() noexcept;
  exception_ptr(__safe_bool) noexcept;
  exception_ptr(decltype(nullptr)) noexcept : _M_exception_object(nullptr) {}
  exception_ptr(const exception_ptr&) noexcept;
  exception_ptr(exception_ptr&& __o) noexcept : _M_exception_object(__o._M_exception_object) {
    __o._M_exception_object = nullptr;
  }
  ~exception_ptr() noexcept;

  exception_ptr& operator=(const exception_ptr&) noexcept;
  exception_ptr& operator=(exception_ptr&& __o) noexcept {
    exception_ptr(static_cast<exception_ptr&&>(__o)).swap(*this);
    return *this;
  }

  void swap(exception_ptr&) noexcept;

  bool operator!() const noexcept;
#ifdef _TESSEL_EXCEPTION_PTR_COMPAT
  // The pre-C++11 test, kept exported for old programs.
  operator __safe_bool() const noexcept;
#else
  explicit operator bool() const noexcept { return _M_exception_object != nullptr; }
#endif

  const type_info* __cxa_exception_type() const noexcept;
};

bool operator==(const exception_ptr&, const exception_ptr&) noexcept;
bool operator!=(const exception_ptr&, const exception_ptr&) noexcept;

inline void swap(exception_ptr& __a, exception_ptr& __b) noexcept { __a.swap(__b); }

// Runs the destructor of a thrown object built by make_exception_ptr.
template <class _Ex>
void __destroy_thrown(void* __p) {
  static_cast<_Ex*>(__p)->~_Ex();
}

}  // namespace __exception_ptr

template <class _Ex>
exception_ptr make_exception_ptr(_Ex __e) noexcept {
#if __cpp_rtti
  // Build the object in place behind a fresh header instead of throwing it:
  // this needs no exceptions in the caller.
  void* __p = __cxxabiv1::__cxa_allocate_exception(sizeof(_Ex));
  __cxxabiv1::__cxa_init_primary_exception(__p, const_cast<type_info*>(&typeid(_Ex)),
                                           &__exception_ptr::__destroy_thrown<_Ex>);
#if __cpp_exceptions
  try {
    ::new (__p) _Ex(__e);
  } catch (...) {
    __cxxabiv1::__cxa_free_exception(__p);
    return current_exception();
  }
#else
  ::new (__p) _Ex(__e);
#endif
  return exception_ptr(__p);
#elif __cpp_exceptions
  try {
    throw __e;
  } catch (...) {
    return current_exception();
  }
#else
  (void)__e;
  return exception_ptr();
#endif
}

// Throws __e as a throw expression does, for a type the library has no
// throw helper for. Without exceptions the runtime throws it, as it does
// for the throw helpers, so that an uncaught error ends the program with
// its type and message and a caller built with exceptions can catch it.
// Without type information either, the message goes with a runtime_error.
template <class _Ex>
[[noreturn]] void __throw_object(_Ex __e) {
#if __cpp_exceptions
  throw static_cast<_Ex&&>(__e);
#elif __cpp_rtti
  void* __p = __cxxabiv1::__cxa_allocate_exception(sizeof(_Ex));
  ::new (__p) _Ex(static_cast<_Ex&&>(__e));
  __cxxabiv1::__cxa_throw(__p, const_cast<type_info*>(&typeid(_Ex)),
                          &__exception_ptr::__destroy_thrown<_Ex>);
#else
  __throw_runtime_error(__e.what());
#endif
}

}  // namespace std

#endif
