// std::bind and its placeholders. A bind result holds the decayed target
// and bound arguments; each call substitutes the call's arguments for the
// placeholders, calls nested bind expressions with all of them and unwraps
// reference_wrapper, then invokes the target.
#ifndef _TESSEL_BIND_H
#define _TESSEL_BIND_H

#include <__tessel/config.h>
#include <__tessel/invoke.h>
#include <__tessel/move.h>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace std {

template <class _Tp>
struct is_bind_expression : false_type {};
template <class _Tp>
struct is_bind_expression<const _Tp> : is_bind_expression<_Tp> {};
template <class _Tp>
struct is_bind_expression<volatile _Tp> : is_bind_expression<_Tp> {};
template <class _Tp>
struct is_bind_expression<const volatile _Tp> : is_bind_expression<_Tp> {};

template <class _Tp>
struct is_placeholder : integral_constant<int, 0> {};
template <class _Tp>
struct is_placeholder<const _Tp> : is_placeholder<_Tp> {};
template <class _Tp>
struct is_placeholder<volatile _Tp> : is_placeholder<_Tp> {};
template <class _Tp>
struct is_placeholder<const volatile _Tp> : is_placeholder<_Tp> {};

#if __cplusplus >= 201703L
template <class _Tp>
inline constexpr bool is_bind_expression_v = is_bind_expression<_Tp>::value;
template <class _Tp>
inline constexpr int is_placeholder_v = is_placeholder<_Tp>::value;
#endif

namespace placeholders {
template <int _Np>
struct __ph {};
_TESSEL_INLINE_VAR constexpr __ph<1> _1{};
_TESSEL_INLINE_VAR constexpr __ph<2> _2{};
_TESSEL_INLINE_VAR constexpr __ph<3> _3{};
_TESSEL_INLINE_VAR constexpr __ph<4> _4{};
_TESSEL_INLINE_VAR constexpr __ph<5> _5{};
_TESSEL_INLINE_VAR constexpr __ph<6> _6{};
_TESSEL_INLINE_VAR constexpr __ph<7> _7{};
_TESSEL_INLINE_VAR constexpr __ph<8> _8{};
_TESSEL_INLINE_VAR constexpr __ph<9> _9{};
_TESSEL_INLINE_VAR constexpr __ph<10> _10{};
_TESSEL_INLINE_VAR constexpr __ph<11> _11{};
_TESSEL_INLINE_VAR constexpr __ph<12> _12{};
_TESSEL_INLINE_VAR constexpr __ph<13> _13{};
_TESSEL_INLINE_VAR constexpr __ph<14> _14{};
_TESSEL_INLINE_VAR constexpr __ph<15> _15{};
_TESSEL_INLINE_VAR constexpr __ph<16> _16{};
_TESSEL_INLINE_VAR constexpr __ph<17> _17{};
_TESSEL_INLINE_VAR constexpr __ph<18> _18{};
_TESSEL_INLINE_VAR constexpr __ph<19> _19{};
_TESSEL_INLINE_VAR constexpr __ph<20> _20{};
}  // namespace placeholders

template <int _Np>
struct is_placeholder<placeholders::__ph<_Np>> : integral_constant<int, _Np> {};

namespace __bnd {

// The _Ip-th of the call's argument types; none when the call has fewer
// arguments, so that a placeholder past them removes the call operator.
template <size_t _Ip, class... _Tp>
struct __nth {};
template <class _Hp, class... _Tp>
struct __nth<0, _Hp, _Tp...> {
  typedef _Hp type;
};
template <size_t _Ip, class _Hp, class... _Tp>
struct __nth<_Ip, _Hp, _Tp...> : __nth<_Ip - 1, _Tp...> {};

// How a bound argument is passed on: 0 as it is stored, a placeholder's
// number, or one of these.
enum { __as_ref = -1, __as_nested = -2 };
template <class _Td>
using __kind =
    integral_constant<int, __inv::__is_refwrap<remove_cv_t<_Td>>::value ? int(__as_ref)
                           : is_bind_expression<_Td>::value             ? int(__as_nested)
                                                            : is_placeholder<_Td>::value>;

// _Td is the bound argument's type with the wrapper's cv-qualification;
// _Args is the tuple of references to the call's arguments.
template <class _Td, class _Args>
constexpr _Td& __arg(integral_constant<int, 0>, _Td& __td, _Args&) noexcept {
  return __td;
}
template <class _Td, class _Args>
constexpr auto __arg(integral_constant<int, __as_ref>, _Td& __td, _Args&) noexcept
    -> decltype(__td.get()) {
  return __td.get();
}
template <class _Td, class... _Us, size_t... _Ip>
constexpr auto __nested(_Td& __td, tuple<_Us...>& __u, index_sequence<_Ip...>) _TESSEL_RETURNS(
    __td(static_cast<_Us>(std::get<_Ip>(__u))...)) template <class _Td, class... _Us>
constexpr auto __arg(integral_constant<int, __as_nested>, _Td& __td, tuple<_Us...>& __u)
    _TESSEL_RETURNS(__bnd::__nested(
        __td, __u, index_sequence_for<_Us...>())) template <int _Jp, class _Td, class... _Us>
    constexpr enable_if_t<(_Jp > 0), typename __nth<_Jp - 1, _Us...>::type> __arg(
        integral_constant<int, _Jp>, _Td&, tuple<_Us...>& __u) noexcept {
  return static_cast<typename __nth<_Jp - 1, _Us...>::type>(std::get<_Jp - 1>(__u));
}

// Plain bind: the result is INVOKE's; bind<R>: converted to R.
struct __no_result {};
template <class _Rp, class _Tp>
struct __result_as {
  typedef _Rp type;
};
template <class _Tp>
struct __result_as<__no_result, _Tp> {
  typedef _Tp type;
};
template <class _Rp>
struct __call_as {
  template <class _Fp, class... _Args>
  static _TESSEL_CONSTEXPR20 _Rp __call(_Fp& __f, _Args&&... __args) {
    return std::__invoke_r<_Rp>(__f, static_cast<_Args&&>(__args)...);
  }
};
template <>
struct __call_as<__no_result> {
  template <class _Fp, class... _Args>
  static constexpr auto __call(_Fp& __f, _Args&&... __args)
      _TESSEL_RETURNS(std::__invoke(__f, static_cast<_Args&&>(__args)...))
};

template <class _Rp, class _Fd, class _Bt, class _Args, size_t... _Ip>
constexpr auto __call(_Fd& __f, _Bt& __b, _Args& __a, index_sequence<_Ip...>) ->
    typename __result_as<
        _Rp, decltype(std::__invoke(__f, __bnd::__arg(__kind<tuple_element_t<_Ip, _Bt>>(),
                                                      std::get<_Ip>(__b), __a)...))>::type {
  return __call_as<_Rp>::__call(
      __f, __bnd::__arg(__kind<tuple_element_t<_Ip, _Bt>>(), std::get<_Ip>(__b), __a)...);
}

#if __cplusplus <= 201703L
template <class _Rp, class _Fd>
struct __result_type {
  typedef _Rp result_type;
};
template <class _Fd>
struct __result_type<__no_result, _Fd> : __weak_result<_Fd> {};
#define _TESSEL_BIND_RESULT_TYPE : public __bnd::__result_type<_Rp, _Fd>
#else
#define _TESSEL_BIND_RESULT_TYPE
#endif

struct __make {};

}  // namespace __bnd

// A bind result, with _Rp __no_result for bind and R for bind<R>.
template <class _Rp, class _Fd, class... _Bd>
class __binder _TESSEL_BIND_RESULT_TYPE {
  typedef index_sequence_for<_Bd...> _Seq;
  _Fd _M_f;
  tuple<_Bd...> _M_bound;

 public:
  template <class _Fp, class... _Ap>
  constexpr __binder(__bnd::__make, _Fp&& __f, _Ap&&... __a)
      : _M_f(static_cast<_Fp&&>(__f)), _M_bound(static_cast<_Ap&&>(__a)...) {}

  // The target and the bound arguments are lvalues with the wrapper's
  // const-ness, whatever the wrapper's value category.
  template <class... _Us>
  _TESSEL_CONSTEXPR20 auto operator()(_Us&&... __u)
      -> decltype(__bnd::__call<_Rp>(declval<_Fd&>(), declval<tuple<_Bd...>&>(),
                                     declval<tuple<_Us&&...>&>(), _Seq())) {
    tuple<_Us&&...> __args(static_cast<_Us&&>(__u)...);
    return __bnd::__call<_Rp>(_M_f, _M_bound, __args, _Seq());
  }
  template <class... _Us>
  _TESSEL_CONSTEXPR20 auto operator()(_Us&&... __u) const
      -> decltype(__bnd::__call<_Rp>(declval<const _Fd&>(), declval<const tuple<_Bd...>&>(),
                                     declval<tuple<_Us&&...>&>(), _Seq())) {
    tuple<_Us&&...> __args(static_cast<_Us&&>(__u)...);
    return __bnd::__call<_Rp>(_M_f, _M_bound, __args, _Seq());
  }
};
#undef _TESSEL_BIND_RESULT_TYPE

template <class _Rp, class _Fd, class... _Bd>
struct is_bind_expression<__binder<_Rp, _Fd, _Bd...>> : true_type {};

namespace __bnd {
template <class _Fp, class... _Ap>
using __plain = __binder<__no_result, decay_t<_Fp>, decay_t<_Ap>...>;
}  // namespace __bnd

template <class _Fp, class... _Ap>
_TESSEL_CONSTEXPR20 __bnd::__plain<_Fp, _Ap...> bind(_Fp&& __f, _Ap&&... __a) {
  return __bnd::__plain<_Fp, _Ap...>(__bnd::__make(), static_cast<_Fp&&>(__f),
                                     static_cast<_Ap&&>(__a)...);
}
template <class _Rp, class _Fp, class... _Ap>
_TESSEL_CONSTEXPR20 __binder<_Rp, decay_t<_Fp>, decay_t<_Ap>...> bind(_Fp&& __f, _Ap&&... __a) {
  return __binder<_Rp, decay_t<_Fp>, decay_t<_Ap>...>(__bnd::__make(), static_cast<_Fp&&>(__f),
                                                      static_cast<_Ap&&>(__a)...);
}

}  // namespace std

#endif
