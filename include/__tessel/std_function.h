// std::function: a callable held in place when it is small and nothrow
// movable, else on the heap; one manager function per stored type copies,
// moves, destroys and describes it.
#ifndef _TESSEL_STD_FUNCTION_H
#define _TESSEL_STD_FUNCTION_H

#include <__tessel/bad_function_call.h>
#include <__tessel/config.h>
#include <__tessel/functexcept.h>
#include <__tessel/invoke.h>
#include <__tessel/move.h>
#include <cstddef>
#include <new>
#include <type_traits>
#include <typeinfo>
#if __cplusplus < 201703L
#include <tuple>
#endif

namespace std {

// Stores any callable that fits a signature behind two function pointers: a manager that copies,
// moves, destroys and describes the stored object, and an invoker that calls it. Both are picked
// for the stored type in the converting constructor, where that type is still known, and they have
// to match what the storage holds. A null manager marks the empty state, so both pointers are set
// after the storage is filled and cleared once it has been moved out. Assignments build a
// temporary and swap it in, so a throwing copy leaves the target as it was. From C++17 on,
// deduction guides work out the signature.
template <class _Sig>
class function;

namespace __fn {

// With 8-byte pointers this is 16 bytes aligned to 16. A heap-held callable uses only _M_ptr.
union _Storage {
  void* _M_ptr;
  alignas(alignof(void*) * 2) unsigned char _M_buf[2 * sizeof(void*)];
};

enum _Op { _Op_clone, _Op_move, _Op_destroy, _Op_type, _Op_target };

// The nothrow move is required because moving and swapping a function are noexcept and run the
// move constructor of a callable held in place. With 8-byte pointers, a lambda capturing two
// pointers (16 bytes) stays in place and one capturing three (24 bytes) goes to the heap.
template <class _Fp>
struct _Local : integral_constant<bool, sizeof(_Fp) <= sizeof(_Storage) &&
                                            alignof(_Storage) % alignof(_Fp) == 0 &&
                                            is_nothrow_move_constructible<_Fp>::value> {};

// Copies, moves (the source is left empty), destroys or describes a stored
// callable. Returns the target for _Op_target, the type for _Op_type.
template <class _Fp, bool = _Local<_Fp>::value>
struct _Manager {
  static _Fp* _S_get(_Storage& __s) noexcept { return reinterpret_cast<_Fp*>(__s._M_buf); }
  template <class _Arg>
  static void _S_create(_Storage& __s, _Arg&& __f) {
    ::new (static_cast<void*>(__s._M_buf)) _Fp(std::forward<_Arg>(__f));
  }
  // Destroy and target act on __dst; __src is read only by clone and move. The type query touches
  // neither, so both may be null for it.
  static const void* _S_manage(_Op __op, _Storage* __dst, _Storage* __src) {
    switch (__op) {
      case _Op_clone:
        ::new (static_cast<void*>(__dst->_M_buf)) _Fp(*_S_get(*__src));
        break;
      case _Op_move:
        ::new (static_cast<void*>(__dst->_M_buf)) _Fp(std::move(*_S_get(*__src)));
        _S_get(*__src)->~_Fp();
        break;
      case _Op_destroy:
        _S_get(*__dst)->~_Fp();
        break;
      case _Op_type:
#if __cpp_rtti
        return &typeid(_Fp);
#else
        return nullptr;
#endif
      case _Op_target:
        return _S_get(*__dst);
    }
    return nullptr;
  }
};
// The heap form: the storage holds an owning pointer, so a move hands the pointer over and cannot
// throw, whatever _Fp's own move does.
template <class _Fp>
struct _Manager<_Fp, false> {
  static _Fp* _S_get(_Storage& __s) noexcept { return static_cast<_Fp*>(__s._M_ptr); }
  template <class _Arg>
  static void _S_create(_Storage& __s, _Arg&& __f) {
    __s._M_ptr = new _Fp(std::forward<_Arg>(__f));
  }
  static const void* _S_manage(_Op __op, _Storage* __dst, _Storage* __src) {
    switch (__op) {
      case _Op_clone:
        __dst->_M_ptr = new _Fp(*_S_get(*__src));
        break;
      case _Op_move:
        __dst->_M_ptr = __src->_M_ptr;
        __src->_M_ptr = nullptr;
        break;
      case _Op_destroy:
        delete _S_get(*__dst);
        break;
      case _Op_type:
#if __cpp_rtti
        return &typeid(_Fp);
#else
        return nullptr;
#endif
      case _Op_target:
        return _S_get(*__dst);
    }
    return nullptr;
  }
};

// Lambdas and other class objects have no null state and count as non-null.
template <class _Fp>
bool __is_null(const _Fp&) noexcept {
  return false;
}
template <class _Rp, class... _Args>
bool __is_null(_Rp (*__p)(_Args...)) noexcept {
  return __p == nullptr;
}
template <class _Mp, class _Cp>
bool __is_null(_Mp _Cp::*__p) noexcept {
  return __p == nullptr;
}
// An empty function of another signature converts to an empty function, not to a wrapper whose
// target throws when called.
template <class _Sig>
bool __is_null(const function<_Sig>& __f) noexcept {
  return !__f;
}

}  // namespace __fn

template <class _Rp, class... _Args>
class function<_Rp(_Args...)>
#if __cplusplus <= 201703L
    : public __wr::__params<_Args...>
#endif
{
  typedef const void* (*_Manage)(__fn::_Op, __fn::_Storage*, __fn::_Storage*);
  // Arguments travel as references to the declared parameter types, so a by-value parameter is
  // moved onward instead of copied again.
  typedef _Rp (*_Invoke)(__fn::_Storage&, _Args&&...);

  // Leaves out function itself, so that copies and moves go to their own constructors. The call is
  // tested on an lvalue of the decayed type, which is how _S_invoke makes it.
  template <class _Fp>
  using _Callable =
      integral_constant<bool, !is_same<remove_cvref_t<_Fp>, function>::value &&
                                  __traits::__result_converts<
                                      __invoke_result_t<decay_t<_Fp>&, _Args...>, _Rp>::value>;
  // Gives false instead of an error when the call is ill-formed, which takes the converting
  // constructor out of overload resolution.
  template <class _Fp, class = void>
  struct _Invocable : false_type {};
  template <class _Fp>
  struct _Invocable<_Fp, void_t<__invoke_result_t<decay_t<_Fp>&, _Args...>>> : _Callable<_Fp> {};

  // Finds the object through the same _Manager that placed it, so the caller need not know whether
  // it is in place or on the heap.
  template <class _Fp>
  static _Rp _S_invoke(__fn::_Storage& __s, _Args&&... __args) {
    return std::__invoke_r<_Rp>(*__fn::_Manager<_Fp>::_S_get(__s), std::forward<_Args>(__args)...);
  }

  __fn::_Storage _M_storage;
  _Manage _M_manager;
  _Invoke _M_invoker;

 public:
  typedef _Rp result_type;

  function() noexcept : _M_storage(), _M_manager(nullptr), _M_invoker(nullptr) {}
  function(nullptr_t) noexcept : function() {}
  function(const function& __f) : function() {
    if (__f._M_manager) {
      // The delegated constructor has already completed, so if the clone throws the destructor
      // runs; it finds a null manager and leaves the unfilled storage alone.
      __f._M_manager(__fn::_Op_clone, &_M_storage, const_cast<__fn::_Storage*>(&__f._M_storage));
      _M_manager = __f._M_manager;
      _M_invoker = __f._M_invoker;
    }
  }
  function(function&& __f) noexcept : function() { _M_take(__f); }
  template <class _Fp, class = enable_if_t<_Invocable<_Fp>::value>>
  function(_Fp __f) : function() {
    typedef decay_t<_Fp> _Fd;
    // A null function pointer must give an empty function, so that operator() catches it by its
    // manager check.
    if (__fn::__is_null(__f)) return;
    __fn::_Manager<_Fd>::_S_create(_M_storage, std::move(__f));
    _M_manager = &__fn::_Manager<_Fd>::_S_manage;
    _M_invoker = &_S_invoke<_Fd>;
  }
#if __cplusplus < 201703L
  // The allocator forms C++17 removed: the allocator is not used.
  template <class _Alloc>
  function(allocator_arg_t, const _Alloc&) noexcept : function() {}
  template <class _Alloc>
  function(allocator_arg_t, const _Alloc&, nullptr_t) noexcept : function() {}
  template <class _Alloc>
  function(allocator_arg_t, const _Alloc&, const function& __f) : function(__f) {}
  template <class _Alloc>
  function(allocator_arg_t, const _Alloc&, function&& __f) : function(std::move(__f)) {}
  template <class _Fp, class _Alloc, class = enable_if_t<_Invocable<_Fp>::value>>
  function(allocator_arg_t, const _Alloc&, _Fp __f) : function(std::move(__f)) {}
  template <class _Fp, class _Alloc>
  void assign(_Fp&& __f, const _Alloc&) {
    function(std::forward<_Fp>(__f)).swap(*this);
  }
#endif
  ~function() {
    if (_M_manager) _M_manager(__fn::_Op_destroy, &_M_storage, nullptr);
  }

  function& operator=(const function& __f) {
    function(__f).swap(*this);
    return *this;
  }
  function& operator=(function&& __f) noexcept {
    // The old callable ends up in the temporary and dies with it. On self-assignment the value
    // moves out to the temporary and the swap brings it back.
    function(std::move(__f)).swap(*this);
    return *this;
  }
  function& operator=(nullptr_t) noexcept {
    function().swap(*this);
    return *this;
  }
  template <class _Fp>
  enable_if_t<_Invocable<_Fp>::value, function&> operator=(_Fp&& __f) {
    function(std::forward<_Fp>(__f)).swap(*this);
    return *this;
  }
  template <class _Fp>
  function& operator=(reference_wrapper<_Fp> __f) noexcept {
    // Only the reference is stored: the callable it refers to must outlive this function.
    function(__f).swap(*this);
    return *this;
  }

  // _M_take needs an empty destination, and this order provides one each time: __tmp starts empty,
  // __f has just been emptied into it, and *this into __f. Swapping with itself works too, since
  // the middle step finds nothing to move.
  void swap(function& __f) noexcept {
    function __tmp;
    __tmp._M_take(__f);
    __f._M_take(*this);
    _M_take(__tmp);
  }

  explicit operator bool() const noexcept { return _M_manager != nullptr; }

  _Rp operator()(_Args... __args) const {
    if (!_M_manager) __throw_bad_function_call();
    // The const covers only the wrapper: the stored callable is called as a non-const lvalue, so a
    // mutable lambda can change its state through a const function.
    return _M_invoker(const_cast<__fn::_Storage&>(_M_storage), std::forward<_Args>(__args)...);
  }

#if __cpp_rtti
  const type_info& target_type() const noexcept {
    if (!_M_manager) return typeid(void);
    return *static_cast<const type_info*>(_M_manager(__fn::_Op_type, nullptr, nullptr));
  }
  template <class _Tp>
  _Tp* target() noexcept {
    return const_cast<_Tp*>(static_cast<const function*>(this)->target<_Tp>());
  }
  template <class _Tp>
  const _Tp* target() const noexcept {
    // The match is on the exact type: asking for a base class of the stored type gives null.
    if (!_M_manager || target_type() != typeid(_Tp)) return nullptr;
    return static_cast<const _Tp*>(
        _M_manager(__fn::_Op_target, const_cast<__fn::_Storage*>(&_M_storage), nullptr));
  }
#endif

 private:
  // Moves __f's callable here (this one is empty); __f ends empty.
  void _M_take(function& __f) noexcept {
    // The destination is not checked: a callable already held here would be overwritten without
    // being destroyed.
    if (__f._M_manager) {
      __f._M_manager(__fn::_Op_move, &_M_storage, &__f._M_storage);
      _M_manager = __f._M_manager;
      _M_invoker = __f._M_invoker;
      // The move has already ended or handed over the source's object, so its manager must be
      // cleared to keep its destructor from acting on it again.
      __f._M_manager = nullptr;
      __f._M_invoker = nullptr;
    }
  }
};

#if __cplusplus >= 201703L
namespace __fn {
// Strips the class and the qualifiers from a call operator's type: bool (C::*)(int) const gives
// bool(int). The primary has no type member, so a form not listed below, such as an
// rvalue-qualified operator, disables the deduction guide.
template <class _Fp>
struct __guide {};
template <class _Rp, class _Cp, class... _Args>
struct __guide<_Rp (_Cp::*)(_Args...)> {
  typedef _Rp type(_Args...);
};
template <class _Rp, class _Cp, class... _Args>
struct __guide<_Rp (_Cp::*)(_Args...) const> {
  typedef _Rp type(_Args...);
};
template <class _Rp, class _Cp, class... _Args>
struct __guide<_Rp (_Cp::*)(_Args...)&> {
  typedef _Rp type(_Args...);
};
template <class _Rp, class _Cp, class... _Args>
struct __guide<_Rp (_Cp::*)(_Args...) const&> {
  typedef _Rp type(_Args...);
};
// Since C++17 noexcept is part of the function type, so the noexcept forms need specializations of
// their own.
template <class _Rp, class _Cp, class... _Args>
struct __guide<_Rp (_Cp::*)(_Args...) noexcept> {
  typedef _Rp type(_Args...);
};
template <class _Rp, class _Cp, class... _Args>
struct __guide<_Rp (_Cp::*)(_Args...) const noexcept> {
  typedef _Rp type(_Args...);
};
template <class _Rp, class _Cp, class... _Args>
struct __guide<_Rp (_Cp::*)(_Args...)& noexcept> {
  typedef _Rp type(_Args...);
};
template <class _Rp, class _Cp, class... _Args>
struct __guide<_Rp (_Cp::*)(_Args...) const& noexcept> {
  typedef _Rp type(_Args...);
};
}  // namespace __fn

template <class _Rp, class... _Args>
function(_Rp (*)(_Args...)) -> function<_Rp(_Args...)>;
// An overloaded or templated operator(), as in a generic lambda, has no single address; this guide
// then drops out and the signature has to be written out.
template <class _Fp, class _Sig = typename __fn::__guide<decltype(&_Fp::operator())>::type>
function(_Fp) -> function<_Sig>;
#endif

template <class _Rp, class... _Args>
bool operator==(const function<_Rp(_Args...)>& __f, nullptr_t) noexcept {
  return !__f;
}
template <class _Rp, class... _Args>
bool operator==(nullptr_t, const function<_Rp(_Args...)>& __f) noexcept {
  return !__f;
}
template <class _Rp, class... _Args>
bool operator!=(const function<_Rp(_Args...)>& __f, nullptr_t) noexcept {
  return static_cast<bool>(__f);
}
template <class _Rp, class... _Args>
bool operator!=(nullptr_t, const function<_Rp(_Args...)>& __f) noexcept {
  return static_cast<bool>(__f);
}
template <class _Rp, class... _Args>
void swap(function<_Rp(_Args...)>& __a, function<_Rp(_Args...)>& __b) noexcept {
  __a.swap(__b);
}

#if __cplusplus < 201703L
// Tells uses-allocator construction, as done by std::tuple, that the allocator_arg constructors
// above can be called.
template <class _Rp, class... _Args, class _Alloc>
struct uses_allocator<function<_Rp(_Args...)>, _Alloc> : true_type {};
#endif

}  // namespace std

#endif
