// mem_fn and not_fn, and the older adaptors that C++11 and C++14 still
// have (ptr_fun, mem_fun, mem_fun_ref, bind1st, bind2nd and their classes)
// or that stay until C++20 (not1, not2, unary_negate, binary_negate).
#ifndef _TESSEL_FUNCTION_ADAPTORS_H
#define _TESSEL_FUNCTION_ADAPTORS_H

#include <__tessel/config.h>
#include <__tessel/function_objects.h>
#include <__tessel/invoke.h>
#include <__tessel/move.h>
#include <type_traits>

namespace std {

// Wraps callables in small objects that hold the target by value and forward calls to it. mem_fn
// and not_fn go through std::__invoke and take their argument types from the call; the older
// adaptors fix theirs in nested typedefs, and those typedefs are what lets one adaptor wrap
// another. A plain function has none, so it passes through ptr_fun before not1 or bind2nd can read
// them. Factory functions deduce the class template arguments, and tests on the language version
// decide which families exist.
template <class _Mp>
class __mem_fn_t _TESSEL_WEAK_TYPES(_Mp) {
  _Mp _M_pm;

 public:
  constexpr explicit __mem_fn_t(_Mp __pm) noexcept : _M_pm(__pm) {}

  // The first argument is the object, given as a reference or a pointer; the rest go to the member
  // function. For a pointer to a data member the object is the sole argument.
  template <class... _Args>
  _TESSEL_CONSTEXPR20 auto operator()(_Args&&... __args) const
      _TESSEL_RETURNS(std::__invoke(_M_pm, static_cast<_Args&&>(__args)...))
};

template <class _Rp, class _Tp>
_TESSEL_CONSTEXPR20 __mem_fn_t<_Rp _Tp::*> mem_fn(_Rp _Tp::*__pm) noexcept {
  return __mem_fn_t<_Rp _Tp::*>(__pm);
}

#if __cplusplus >= 201703L
// The target is used with the wrapper's const-ness and value category.
template <class _Fd>
class __not_fn_t {
  _Fd _M_f;

 public:
  // The tag makes the constructor take two arguments, so its forwarding parameter cannot outrank
  // the copy or move constructor when a wrapper is itself copied.
  struct __make {};
  template <class _Fp>
  constexpr __not_fn_t(__make, _Fp&& __f) : _M_f(static_cast<_Fp&&>(__f)) {}

  // Four overloads, one for each mix of const and reference qualifier. An rvalue wrapper casts
  // _M_f to an rvalue and an lvalue wrapper leaves it an lvalue, so a target whose call operator
  // is qualified gets the form that matches.
  template <class... _Args>
          _TESSEL_CONSTEXPR20 auto operator()(_Args&&... __args) &
          _TESSEL_RETURNS(!std::__invoke(_M_f,
                                         static_cast<_Args&&>(__args)...)) template <class... _Args>
          _TESSEL_CONSTEXPR20 auto operator()(_Args&&... __args) const& _TESSEL_RETURNS(
              !std::__invoke(_M_f, static_cast<_Args&&>(__args)...)) template <class... _Args>
          _TESSEL_CONSTEXPR20 auto operator()(_Args&&... __args) &&
      _TESSEL_RETURNS(!std::__invoke(static_cast<_Fd&&>(_M_f),
                                     static_cast<_Args&&>(__args)...)) template <class... _Args>
      _TESSEL_CONSTEXPR20 auto operator()(_Args&&... __args) const&& _TESSEL_RETURNS(
          !std::__invoke(static_cast<const _Fd&&>(_M_f), static_cast<_Args&&>(__args)...))
};

// decay_t drops references and const and turns a function into a function pointer, so the wrapper
// holds its own target and does not refer to a temporary passed in.
template <class _Fp>
_TESSEL_CONSTEXPR20 __not_fn_t<decay_t<_Fp>> not_fn(_Fp&& __f) {
  return __not_fn_t<decay_t<_Fp>>(typename __not_fn_t<decay_t<_Fp>>::__make(),
                                  static_cast<_Fp&&>(__f));
}
#endif

#if __cplusplus <= 201703L
// The predicate must name an argument_type, which a lambda does not, and its call operator must be
// const because it is reached from a const member.
template <class _Pred>
class unary_negate {
 protected:
  _Pred _M_pred;

 public:
  typedef typename _Pred::argument_type argument_type;
  typedef bool result_type;
  _TESSEL_CONSTEXPR14 explicit unary_negate(const _Pred& __x) : _M_pred(__x) {}
  _TESSEL_CONSTEXPR14 bool operator()(const argument_type& __x) const { return !_M_pred(__x); }
};

// The two argument types may differ and both come from the predicate. not2(less<int>()) called
// with 3 and 3 gives !(3 < 3), which is true.
template <class _Pred>
class binary_negate {
 protected:
  _Pred _M_pred;

 public:
  typedef typename _Pred::first_argument_type first_argument_type;
  typedef typename _Pred::second_argument_type second_argument_type;
  typedef bool result_type;
  _TESSEL_CONSTEXPR14 explicit binary_negate(const _Pred& __x) : _M_pred(__x) {}
  _TESSEL_CONSTEXPR14 bool operator()(const first_argument_type& __x,
                                      const second_argument_type& __y) const {
    return !_M_pred(__x, __y);
  }
};

template <class _Pred>
_TESSEL_CONSTEXPR14 unary_negate<_Pred> not1(const _Pred& __pred) {
  return unary_negate<_Pred>(__pred);
}
template <class _Pred>
_TESSEL_CONSTEXPR14 binary_negate<_Pred> not2(const _Pred& __pred) {
  return binary_negate<_Pred>(__pred);
}
#endif

#if __cplusplus < 201703L
// Fixes the left operand and leaves the right one open, so the remaining argument_type is the
// target's second. bind1st(minus<int>(), 10) called with 3 computes 10 - 3 = 7.
template <class _Fn>
class binder1st
    : public unary_function<typename _Fn::second_argument_type, typename _Fn::result_type> {
 protected:
  _Fn op;
  typename _Fn::first_argument_type value;

 public:
  binder1st(const _Fn& __x, const typename _Fn::first_argument_type& __y) : op(__x), value(__y) {}
  typename _Fn::result_type operator()(const typename _Fn::second_argument_type& __x) const {
    return op(value, __x);
  }
  // Chosen for a modifiable lvalue, which it passes on without adding const, so that op can write
  // to it.
  typename _Fn::result_type operator()(typename _Fn::second_argument_type& __x) const {
    return op(value, __x);
  }
};
template <class _Fn, class _Tp>
binder1st<_Fn> bind1st(const _Fn& __op, const _Tp& __x) {
  return binder1st<_Fn>(__op, typename _Fn::first_argument_type(__x));
}

// Fixes the right operand instead: bind2nd(minus<int>(), 10) called with 3 computes 3 - 10 = -7.
template <class _Fn>
class binder2nd
    : public unary_function<typename _Fn::first_argument_type, typename _Fn::result_type> {
 protected:
  _Fn op;
  typename _Fn::second_argument_type value;

 public:
  binder2nd(const _Fn& __x, const typename _Fn::second_argument_type& __y) : op(__x), value(__y) {}
  typename _Fn::result_type operator()(const typename _Fn::first_argument_type& __x) const {
    return op(__x, value);
  }
  typename _Fn::result_type operator()(typename _Fn::first_argument_type& __x) const {
    return op(__x, value);
  }
};
template <class _Fn, class _Tp>
binder2nd<_Fn> bind2nd(const _Fn& __op, const _Tp& __x) {
  // The bound value is converted once, here, to the target's own type. bind2nd(less<int>(), 2.9)
  // stores 2, so calling it with 2 tests 2 < 2 and gives false.
  return binder2nd<_Fn>(__op, typename _Fn::second_argument_type(__x));
}

// Gives a function pointer the typedefs the other adaptors read. The pointer is called without a
// null test, so it must name a function by then.
template <class _Arg, class _Result>
class pointer_to_unary_function : public unary_function<_Arg, _Result> {
  _Result (*_M_f)(_Arg);

 public:
  explicit pointer_to_unary_function(_Result (*__f)(_Arg)) : _M_f(__f) {}
  _Result operator()(_Arg __x) const { return _M_f(__x); }
};
template <class _Arg1, class _Arg2, class _Result>
class pointer_to_binary_function : public binary_function<_Arg1, _Arg2, _Result> {
  _Result (*_M_f)(_Arg1, _Arg2);

 public:
  explicit pointer_to_binary_function(_Result (*__f)(_Arg1, _Arg2)) : _M_f(__f) {}
  _Result operator()(_Arg1 __x, _Arg2 __y) const { return _M_f(__x, __y); }
};
template <class _Arg, class _Result>
pointer_to_unary_function<_Arg, _Result> ptr_fun(_Result (*__f)(_Arg)) {
  return pointer_to_unary_function<_Arg, _Result>(__f);
}
template <class _Arg1, class _Arg2, class _Result>
pointer_to_binary_function<_Arg1, _Arg2, _Result> ptr_fun(_Result (*__f)(_Arg1, _Arg2)) {
  return pointer_to_binary_function<_Arg1, _Arg2, _Result>(__f);
}

// The member function adaptors: through a pointer (mem_fun) or a reference
// (mem_fun_ref), without or with one argument, const or not.
template <class _Sp, class _Tp>
class mem_fun_t : public unary_function<_Tp*, _Sp> {
  _Sp (_Tp::*_M_pm)();

 public:
  explicit mem_fun_t(_Sp (_Tp::*__pm)()) : _M_pm(__pm) {}
  // The object pointer must not be null. The adaptor's call operator can be const although the
  // member is not, because the adaptor stores the member pointer and not the object.
  _Sp operator()(_Tp* __p) const { return (__p->*_M_pm)(); }
};
template <class _Sp, class _Tp, class _Ap>
class mem_fun1_t : public binary_function<_Tp*, _Ap, _Sp> {
  _Sp (_Tp::*_M_pm)(_Ap);

 public:
  explicit mem_fun1_t(_Sp (_Tp::*__pm)(_Ap)) : _M_pm(__pm) {}
  _Sp operator()(_Tp* __p, _Ap __x) const { return (__p->*_M_pm)(__x); }
};
// argument_type is const _Tp* here, so pointers to const objects are accepted, which mem_fun_t
// cannot take.
template <class _Sp, class _Tp>
class const_mem_fun_t : public unary_function<const _Tp*, _Sp> {
  _Sp (_Tp::*_M_pm)() const;

 public:
  explicit const_mem_fun_t(_Sp (_Tp::*__pm)() const) : _M_pm(__pm) {}
  _Sp operator()(const _Tp* __p) const { return (__p->*_M_pm)(); }
};
template <class _Sp, class _Tp, class _Ap>
class const_mem_fun1_t : public binary_function<const _Tp*, _Ap, _Sp> {
  _Sp (_Tp::*_M_pm)(_Ap) const;

 public:
  explicit const_mem_fun1_t(_Sp (_Tp::*__pm)(_Ap) const) : _M_pm(__pm) {}
  _Sp operator()(const _Tp* __p, _Ap __x) const { return (__p->*_M_pm)(__x); }
};
// argument_type is plain _Tp while the call takes _Tp&: the member acts on the caller's object,
// which must be a modifiable lvalue.
template <class _Sp, class _Tp>
class mem_fun_ref_t : public unary_function<_Tp, _Sp> {
  _Sp (_Tp::*_M_pm)();

 public:
  explicit mem_fun_ref_t(_Sp (_Tp::*__pm)()) : _M_pm(__pm) {}
  _Sp operator()(_Tp& __p) const { return (__p.*_M_pm)(); }
};
template <class _Sp, class _Tp, class _Ap>
class mem_fun1_ref_t : public binary_function<_Tp, _Ap, _Sp> {
  _Sp (_Tp::*_M_pm)(_Ap);

 public:
  explicit mem_fun1_ref_t(_Sp (_Tp::*__pm)(_Ap)) : _M_pm(__pm) {}
  _Sp operator()(_Tp& __p, _Ap __x) const { return (__p.*_M_pm)(__x); }
};
// Takes const _Tp&, so const elements and temporaries bind as well.
template <class _Sp, class _Tp>
class const_mem_fun_ref_t : public unary_function<_Tp, _Sp> {
  _Sp (_Tp::*_M_pm)() const;

 public:
  explicit const_mem_fun_ref_t(_Sp (_Tp::*__pm)() const) : _M_pm(__pm) {}
  _Sp operator()(const _Tp& __p) const { return (__p.*_M_pm)(); }
};
template <class _Sp, class _Tp, class _Ap>
class const_mem_fun1_ref_t : public binary_function<_Tp, _Ap, _Sp> {
  _Sp (_Tp::*_M_pm)(_Ap) const;

 public:
  explicit const_mem_fun1_ref_t(_Sp (_Tp::*__pm)(_Ap) const) : _M_pm(__pm) {}
  _Sp operator()(const _Tp& __p, _Ap __x) const { return (__p.*_M_pm)(__x); }
};

// The pointer's type selects the class: const or not, without or with one argument. An overloaded
// member function must be cast to one exact type first, and default arguments do not lower the
// parameter count.
template <class _Sp, class _Tp>
mem_fun_t<_Sp, _Tp> mem_fun(_Sp (_Tp::*__f)()) {
  return mem_fun_t<_Sp, _Tp>(__f);
}
template <class _Sp, class _Tp, class _Ap>
mem_fun1_t<_Sp, _Tp, _Ap> mem_fun(_Sp (_Tp::*__f)(_Ap)) {
  return mem_fun1_t<_Sp, _Tp, _Ap>(__f);
}
template <class _Sp, class _Tp>
const_mem_fun_t<_Sp, _Tp> mem_fun(_Sp (_Tp::*__f)() const) {
  return const_mem_fun_t<_Sp, _Tp>(__f);
}
template <class _Sp, class _Tp, class _Ap>
const_mem_fun1_t<_Sp, _Tp, _Ap> mem_fun(_Sp (_Tp::*__f)(_Ap) const) {
  return const_mem_fun1_t<_Sp, _Tp, _Ap>(__f);
}
// The same four-way choice as mem_fun, for sequences that hold objects rather than pointers to
// them.
template <class _Sp, class _Tp>
mem_fun_ref_t<_Sp, _Tp> mem_fun_ref(_Sp (_Tp::*__f)()) {
  return mem_fun_ref_t<_Sp, _Tp>(__f);
}
template <class _Sp, class _Tp, class _Ap>
mem_fun1_ref_t<_Sp, _Tp, _Ap> mem_fun_ref(_Sp (_Tp::*__f)(_Ap)) {
  return mem_fun1_ref_t<_Sp, _Tp, _Ap>(__f);
}
template <class _Sp, class _Tp>
const_mem_fun_ref_t<_Sp, _Tp> mem_fun_ref(_Sp (_Tp::*__f)() const) {
  return const_mem_fun_ref_t<_Sp, _Tp>(__f);
}
template <class _Sp, class _Tp, class _Ap>
const_mem_fun1_ref_t<_Sp, _Tp, _Ap> mem_fun_ref(_Sp (_Tp::*__f)(_Ap) const) {
  return const_mem_fun1_ref_t<_Sp, _Tp, _Ap>(__f);
}
#endif

}  // namespace std

#endif
