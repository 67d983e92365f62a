// std::invoke and std::reference_wrapper: calling anything callable the way
// the standard's INVOKE does (member pointers on objects, references,
// reference_wrapper and pointers alike).
#ifndef _TESSEL_INVOKE_H
#define _TESSEL_INVOKE_H

#include <__tessel/config.h>
#include <__tessel/move.h>
#include <type_traits>

namespace std {

// The result of INVOKE, including calls through reference_wrapper objects.
template <class _Fp, class... _Args>
using __invoke_result_t = invoke_result_t<_Fp, _Args...>;

// INVOKE<R>: the result converted to R, or discarded for void.
template <class _Rp, class _Fp, class... _Args>
_TESSEL_CONSTEXPR20 enable_if_t<is_void<_Rp>::value> __invoke_r(_Fp&& __f, _Args&&... __args) {
  std::__invoke(static_cast<_Fp&&>(__f), static_cast<_Args&&>(__args)...);
}
template <class _Rp, class _Fp, class... _Args>
_TESSEL_CONSTEXPR20 enable_if_t<!is_void<_Rp>::value, _Rp> __invoke_r(_Fp&& __f,
                                                                      _Args&&... __args) {
  return std::__invoke(static_cast<_Fp&&>(__f), static_cast<_Args&&>(__args)...);
}

#if __cplusplus >= 201703L
template <class _Fp, class... _Args>
_TESSEL_CONSTEXPR20 invoke_result_t<_Fp, _Args...> invoke(_Fp&& __f, _Args&&... __args) noexcept(
    is_nothrow_invocable_v<_Fp, _Args...>) {
  return std::__invoke(static_cast<_Fp&&>(__f), static_cast<_Args&&>(__args)...);
}
#endif

#if __cplusplus <= 201703L
// The member types that call wrappers take from their target until C++20:
// result_type from a function, function pointer, member function pointer
// or a class that names one; argument_type, first_argument_type and
// second_argument_type from the parameters (a member function's object
// counts as a pointer to it) or from the class.
namespace __wr {
template <class... _Args>
struct __params {};
template <class _A1>
struct __params<_A1> {
  typedef _A1 argument_type;
};
template <class _A1, class _A2>
struct __params<_A1, _A2> {
  typedef _A1 first_argument_type;
  typedef _A2 second_argument_type;
};

template <class _Tp, class = void>
struct __class_result {};
template <class _Tp>
struct __class_result<_Tp, void_t<typename _Tp::result_type>> {
  typedef typename _Tp::result_type result_type;
};
template <class _Tp, class = void>
struct __class_arg {};
template <class _Tp>
struct __class_arg<_Tp, void_t<typename _Tp::argument_type>> {
  typedef typename _Tp::argument_type argument_type;
};
template <class _Tp, class = void>
struct __class_args {};
template <class _Tp>
struct __class_args<_Tp,
                    void_t<typename _Tp::first_argument_type, typename _Tp::second_argument_type>> {
  typedef typename _Tp::first_argument_type first_argument_type;
  typedef typename _Tp::second_argument_type second_argument_type;
};

// _Tp's result type (__result) and parameter types (__args); empty for
// anything else, such as a pointer to a data member.
template <class _Tp, bool = is_class<_Tp>::value>
struct __types {
  typedef __class_result<_Tp> __result;
  struct __args : __class_arg<_Tp>, __class_args<_Tp> {};
};
template <class _Tp>
struct __types<_Tp, false> {
  struct __result {};
  struct __args {};
};
template <class _Rp>
struct __fn_result {
  typedef _Rp result_type;
};

#if __cpp_noexcept_function_type
#define _TESSEL_WR_NOEXCEPT(_M) _M(, ) _M(noexcept, )
#else
#define _TESSEL_WR_NOEXCEPT(_M) _M(, )
#endif
#define _TESSEL_WR_FUNCTION(_NX, _U)                                               \
  template <class _Rp, class... _Args>                                             \
  struct __types<_Rp(_Args...) _NX, false> {                                       \
    typedef __fn_result<_Rp> __result;                                             \
    typedef __params<_Args...> __args;                                             \
  };                                                                               \
  template <class _Rp, class... _Args>                                             \
  struct __types<_Rp (*)(_Args...) _NX, false> : __types<_Rp(_Args...), false> {}; \
  template <class _Rp, class... _Args>                                             \
  struct __types<_Rp(_Args..., ...) _NX, false> {                                  \
    typedef __fn_result<_Rp> __result;                                             \
    struct __args {};                                                              \
  };                                                                               \
  template <class _Rp, class... _Args>                                             \
  struct __types<_Rp (*)(_Args..., ...) _NX, false> : __types<_Rp(_Args..., ...), false> {};
_TESSEL_WR_NOEXCEPT(_TESSEL_WR_FUNCTION)
#undef _TESSEL_WR_FUNCTION

#define _TESSEL_WR_MEMBER(_CV, _REF, _NX)                      \
  template <class _Rp, class _Cp, class... _Args>              \
  struct __types<_Rp (_Cp::*)(_Args...) _CV _REF _NX, false> { \
    typedef __fn_result<_Rp> __result;                         \
    typedef __params<_CV _Cp*, _Args...> __args;               \
  };
// One form a line: laid out freely, the list moves on every formatting pass.
// clang-format off
#define _TESSEL_WR_MEMBER_REF(_NX, _U)      \
  _TESSEL_WR_MEMBER(, , _NX)                \
  _TESSEL_WR_MEMBER(const, , _NX)           \
  _TESSEL_WR_MEMBER(volatile, , _NX)        \
  _TESSEL_WR_MEMBER(const volatile, , _NX)  \
  _TESSEL_WR_MEMBER(, &, _NX)               \
  _TESSEL_WR_MEMBER(const, &, _NX)          \
  _TESSEL_WR_MEMBER(volatile, &, _NX)       \
  _TESSEL_WR_MEMBER(const volatile, &, _NX) \
  _TESSEL_WR_MEMBER(, &&, _NX)              \
  _TESSEL_WR_MEMBER(const, &&, _NX)         \
  _TESSEL_WR_MEMBER(volatile, &&, _NX)      \
  _TESSEL_WR_MEMBER(const volatile, &&, _NX)
// clang-format on
_TESSEL_WR_NOEXCEPT(_TESSEL_WR_MEMBER_REF)
#undef _TESSEL_WR_MEMBER_REF
#undef _TESSEL_WR_MEMBER
#undef _TESSEL_WR_NOEXCEPT
}  // namespace __wr

// A weak result type: result_type where the target has one.
template <class _Tp>
struct __weak_result : __wr::__types<remove_cv_t<_Tp>>::__result {};
// The result type and the parameter types.
template <class _Tp>
struct __weak_types : __weak_result<_Tp>, __wr::__types<remove_cv_t<_Tp>>::__args {};
#define _TESSEL_WEAK_TYPES(_Tp) : public __weak_types<_Tp>
#else
#define _TESSEL_WEAK_TYPES(_Tp)
#endif

template <class _Tp>
class reference_wrapper _TESSEL_WEAK_TYPES(_Tp) {
  _Tp* _M_p;

  static _TESSEL_CONSTEXPR20 _Tp* __addr(_Tp& __r) noexcept { return std::addressof(__r); }
  static void __addr(_Tp&&) = delete;

 public:
  typedef _Tp type;

  template <class _Up, class = enable_if_t<!is_same<remove_cvref_t<_Up>, reference_wrapper>::value>,
            class = decltype(reference_wrapper::__addr(declval<_Up>()))>
  _TESSEL_CONSTEXPR20 reference_wrapper(_Up&& __u) noexcept(
      noexcept(reference_wrapper::__addr(declval<_Up>())))
      : _M_p(reference_wrapper::__addr(static_cast<_Up&&>(__u))) {}
  reference_wrapper(const reference_wrapper&) noexcept = default;
  reference_wrapper& operator=(const reference_wrapper&) noexcept = default;

  _TESSEL_CONSTEXPR20 operator _Tp&() const noexcept { return *_M_p; }
  _TESSEL_CONSTEXPR20 _Tp& get() const noexcept { return *_M_p; }

  template <class... _Args>
  _TESSEL_CONSTEXPR20 __invoke_result_t<_Tp&, _Args...> operator()(_Args&&... __args) const
      noexcept(__inv::__result<void, _Tp&, _Args...>::__nothrow) {
    return std::__invoke(get(), static_cast<_Args&&>(__args)...);
  }
};

#if __cplusplus >= 201703L
template <class _Tp>
reference_wrapper(_Tp&) -> reference_wrapper<_Tp>;
#endif

template <class _Tp>
inline _TESSEL_CONSTEXPR20 reference_wrapper<_Tp> ref(_Tp& __t) noexcept {
  return reference_wrapper<_Tp>(__t);
}
template <class _Tp>
inline _TESSEL_CONSTEXPR20 reference_wrapper<const _Tp> cref(const _Tp& __t) noexcept {
  return reference_wrapper<const _Tp>(__t);
}
template <class _Tp>
void ref(const _Tp&&) = delete;
template <class _Tp>
void cref(const _Tp&&) = delete;
template <class _Tp>
inline _TESSEL_CONSTEXPR20 reference_wrapper<_Tp> ref(reference_wrapper<_Tp> __t) noexcept {
  return __t;
}
template <class _Tp>
inline _TESSEL_CONSTEXPR20 reference_wrapper<const _Tp> cref(reference_wrapper<_Tp> __t) noexcept {
  return reference_wrapper<const _Tp>(__t.get());
}

// Decay, with reference_wrapper<T> becoming T& (make_tuple, make_pair).
template <class _Tp>
struct __unwrap_ref {
  typedef _Tp type;
};
template <class _Tp>
struct __unwrap_ref<reference_wrapper<_Tp>> {
  typedef _Tp& type;
};
template <class _Tp>
using __decay_unwrap_t = typename __unwrap_ref<decay_t<_Tp>>::type;

}  // namespace std

#endif
