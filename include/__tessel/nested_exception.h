// -*- C++ -*-
// std::nested_exception, throw_with_nested, rethrow_if_nested; included by
// <exception>. Self-contained: uses compiler builtins, not <type_traits>.
#ifndef _TESSEL_NESTED_EXCEPTION_H
#define _TESSEL_NESTED_EXCEPTION_H

#include <__tessel/config.h>
#include <__tessel/exception_ptr.h>

namespace std {

class nested_exception {
  exception_ptr _M_ptr;

 public:
  nested_exception() noexcept : _M_ptr(current_exception()) {}
  nested_exception(const nested_exception&) noexcept = default;
  nested_exception& operator=(const nested_exception&) noexcept = default;
  virtual ~nested_exception() noexcept;

  [[noreturn]] void rethrow_nested() const {
    if (!_M_ptr) terminate();
    rethrow_exception(_M_ptr);
  }

  exception_ptr nested_ptr() const noexcept { return _M_ptr; }
};

namespace __nested_detail {

template <class _Tp>
struct __strip {
  typedef _Tp type;
};
template <class _Tp>
struct __strip<_Tp&> : __strip<_Tp> {};
template <class _Tp>
struct __strip<_Tp&&> : __strip<_Tp> {};
template <class _Tp>
struct __strip<const _Tp> : __strip<_Tp> {};
template <class _Tp>
struct __strip<volatile _Tp> : __strip<_Tp> {};
template <class _Tp>
struct __strip<const volatile _Tp> : __strip<_Tp> {};

template <bool>
struct __tag {};

// Whether a const _Ex* converts to a const nested_exception*: false when
// the base is inaccessible or ambiguous.
template <class _Ex>
struct __reaches_nested {
  template <class _Up, class = decltype(static_cast<const nested_exception*>(
                           static_cast<const _Up*>(nullptr)))>
  static char __test(int);
  template <class>
  static long __test(...);
  static const bool value = sizeof(__test<_Ex>(0)) == 1;
};

}  // namespace __nested_detail

// What throw_with_nested throws for a class that can be derived from: the
// caller's exception together with the one being handled.
template <class _Up>
struct _Nested_exception : public _Up, public nested_exception {
  explicit _Nested_exception(const _Up& __u) : _Up(__u) {}
  explicit _Nested_exception(_Up&& __u) : _Up(static_cast<_Up&&>(__u)) {}
};

namespace __nested_detail {

#if __cpp_exceptions
template <class _Tp>
[[noreturn]] inline void __throw_nested(_Tp&& __t, __tag<true>) {
  throw _Nested_exception<typename __strip<_Tp>::type>(static_cast<_Tp&&>(__t));
}

template <class _Tp>
[[noreturn]] inline void __throw_nested(_Tp&& __t, __tag<false>) {
  throw static_cast<_Tp&&>(__t);
}
#else
// The runtime throws it for code built without exceptions.
template <class _Tp>
[[noreturn]] inline void __throw_nested(_Tp&& __t, __tag<true>) {
  std::__throw_object(_Nested_exception<typename __strip<_Tp>::type>(static_cast<_Tp&&>(__t)));
}

template <class _Tp>
[[noreturn]] inline void __throw_nested(_Tp&& __t, __tag<false>) {
  std::__throw_object(typename __strip<_Tp>::type(static_cast<_Tp&&>(__t)));
}
#endif

#if !__cpp_rtti
template <class _Ex>
inline void __rethrow_nested_base(const _Ex*, __tag<false>) {}
template <class _Ex>
inline void __rethrow_nested_base(const _Ex* __e, __tag<true>) {
  static_cast<const nested_exception*>(__e)->rethrow_nested();
}
#endif

template <class _Ex>
inline void __rethrow_nested(const _Ex*, __tag<false>) {}

template <class _Ex>
inline void __rethrow_nested(const _Ex* __e, __tag<true>) {
#if __cpp_rtti
  if (const nested_exception* __n = dynamic_cast<const nested_exception*>(__e))
    __n->rethrow_nested();
#else
  // Without RTTI only a known base can be reached.
  __rethrow_nested_base(__e, __tag<__is_base_of(nested_exception, _Ex)>());
#endif
}

}  // namespace __nested_detail

template <class _Tp>
[[noreturn]] inline void throw_with_nested(_Tp&& __t) {
  typedef typename __nested_detail::__strip<_Tp>::type _Up;
  __nested_detail::__throw_nested(static_cast<_Tp&&>(__t),
                                  __nested_detail::__tag < __is_class(_Up) && !__is_final(_Up) &&
                                      !__is_base_of(nested_exception, _Up) > ());
}

// Rethrows the nested exception when e is polymorphic and nested_exception
// is an accessible, unambiguous base of its dynamic type.
template <class _Ex>
inline void rethrow_if_nested(const _Ex& __e) {
  __nested_detail::__rethrow_nested(__builtin_addressof(__e),
                                    __nested_detail::__tag < __is_polymorphic(_Ex) &&
                                        (!__is_base_of(nested_exception, _Ex) ||
                                         __nested_detail::__reaches_nested<_Ex>::value) > ());
}

}  // namespace std

#endif
