// std::invoke and std::reference_wrapper: calling anything callable the way
// the standard's INVOKE does (member pointers on objects, references,
// reference_wrapper and pointers alike).
#ifndef _TESSEL_INVOKE_H
#define _TESSEL_INVOKE_H

#include <__tessel/config.h>
#include <__tessel/move.h>
#include <type_traits>

namespace std {

template <class _Tp>
class reference_wrapper;

namespace __inv {

template <class _Tp> struct __is_refwrap : false_type {};
template <class _Tp> struct __is_refwrap<reference_wrapper<_Tp>> : true_type {};

// How a member pointer reaches its object: directly, through
// reference_wrapper::get, or by dereferencing.
struct __direct {};
struct __refwrap {};
struct __deref {};
template <class _Cp, class _Obj>
using __access = conditional_t<is_base_of<_Cp, remove_cvref_t<_Obj>>::value, __direct,
                               conditional_t<__is_refwrap<remove_cvref_t<_Obj>>::value, __refwrap, __deref>>;

template <class _Obj>
constexpr _Obj&& __object(__direct, _Obj&& __o) noexcept {
  return static_cast<_Obj&&>(__o);
}
template <class _Obj>
constexpr auto __object(__refwrap, _Obj&& __o) noexcept -> decltype(__o.get()) {
  return __o.get();
}
template <class _Obj>
constexpr auto __object(__deref, _Obj&& __o) -> decltype(*static_cast<_Obj&&>(__o)) {
  return *static_cast<_Obj&&>(__o);
}

template <class _Mp, class _Cp, class _Obj, class... _Args>
constexpr auto __memcall(true_type, _Mp _Cp::*__f, _Obj&& __o, _Args&&... __args)
    -> decltype((__inv::__object(__access<_Cp, _Obj>(), static_cast<_Obj&&>(__o)).*__f)(static_cast<_Args&&>(__args)...)) {
  return (__inv::__object(__access<_Cp, _Obj>(), static_cast<_Obj&&>(__o)).*__f)(static_cast<_Args&&>(__args)...);
}
template <class _Mp, class _Cp, class _Obj>
constexpr auto __memcall(false_type, _Mp _Cp::*__f, _Obj&& __o)
    -> decltype(__inv::__object(__access<_Cp, _Obj>(), static_cast<_Obj&&>(__o)).*__f) {
  return __inv::__object(__access<_Cp, _Obj>(), static_cast<_Obj&&>(__o)).*__f;
}
template <class _Tp> struct __mp_traits { typedef false_type __is_mp; };
template <class _Mp, class _Cp> struct __mp_traits<_Mp _Cp::*> {
  typedef true_type __is_mp;
  typedef integral_constant<bool, is_function<_Mp>::value> __is_fn;
};

template <class _Fp, class... _Args>
constexpr auto __invoke_mp(true_type, _Fp __f, _Args&&... __args)
    -> decltype(__inv::__memcall(typename __mp_traits<_Fp>::__is_fn(), __f, static_cast<_Args&&>(__args)...)) {
  return __inv::__memcall(typename __mp_traits<_Fp>::__is_fn(), __f, static_cast<_Args&&>(__args)...);
}
template <class _Fp, class... _Args>
constexpr auto __invoke_mp(false_type, _Fp&& __f, _Args&&... __args)
    -> decltype(static_cast<_Fp&&>(__f)(static_cast<_Args&&>(__args)...)) {
  return static_cast<_Fp&&>(__f)(static_cast<_Args&&>(__args)...);
}

}  // namespace __inv

// INVOKE(f, args...).
template <class _Fp, class... _Args>
constexpr auto __invoke(_Fp&& __f, _Args&&... __args)
    -> decltype(__inv::__invoke_mp(typename __inv::__mp_traits<remove_cvref_t<_Fp>>::__is_mp(),
                                   static_cast<_Fp&&>(__f), static_cast<_Args&&>(__args)...)) {
  return __inv::__invoke_mp(typename __inv::__mp_traits<remove_cvref_t<_Fp>>::__is_mp(), static_cast<_Fp&&>(__f),
                            static_cast<_Args&&>(__args)...);
}

namespace __inv {
template <class _Void, class _Fp, class... _Args> struct __result {};
template <class _Fp, class... _Args>
struct __result<void_t<decltype(std::__invoke(declval<_Fp>(), declval<_Args>()...))>, _Fp, _Args...> {
  typedef decltype(std::__invoke(declval<_Fp>(), declval<_Args>()...)) type;
};
}  // namespace __inv

// The result of INVOKE, including calls through reference_wrapper objects.
template <class _Fp, class... _Args>
using __invoke_result_t = typename __inv::__result<void, _Fp, _Args...>::type;

// INVOKE<R>: the result converted to R, or discarded for void.
template <class _Rp, class _Fp, class... _Args>
enable_if_t<is_void<_Rp>::value> __invoke_r(_Fp&& __f, _Args&&... __args) {
  std::__invoke(static_cast<_Fp&&>(__f), static_cast<_Args&&>(__args)...);
}
template <class _Rp, class _Fp, class... _Args>
enable_if_t<!is_void<_Rp>::value, _Rp> __invoke_r(_Fp&& __f, _Args&&... __args) {
  return std::__invoke(static_cast<_Fp&&>(__f), static_cast<_Args&&>(__args)...);
}

#if __cplusplus >= 201703L
template <class _Fp, class... _Args>
__invoke_result_t<_Fp, _Args...> invoke(_Fp&& __f, _Args&&... __args) noexcept(
    noexcept(std::__invoke(static_cast<_Fp&&>(__f), static_cast<_Args&&>(__args)...))) {
  return std::__invoke(static_cast<_Fp&&>(__f), static_cast<_Args&&>(__args)...);
}
#endif

template <class _Tp>
class reference_wrapper {
  _Tp* _M_p;

  static _Tp* __addr(_Tp& __r) noexcept { return std::addressof(__r); }
  static void __addr(_Tp&&) = delete;

 public:
  typedef _Tp type;

  template <class _Up, class = enable_if_t<!is_same<remove_cvref_t<_Up>, reference_wrapper>::value>,
            class = decltype(reference_wrapper::__addr(declval<_Up>()))>
  reference_wrapper(_Up&& __u) noexcept(noexcept(reference_wrapper::__addr(declval<_Up>())))
      : _M_p(reference_wrapper::__addr(static_cast<_Up&&>(__u))) {}
  reference_wrapper(const reference_wrapper&) noexcept = default;
  reference_wrapper& operator=(const reference_wrapper&) noexcept = default;

  operator _Tp&() const noexcept { return *_M_p; }
  _Tp& get() const noexcept { return *_M_p; }

  template <class... _Args>
  __invoke_result_t<_Tp&, _Args...> operator()(_Args&&... __args) const {
    return std::__invoke(get(), static_cast<_Args&&>(__args)...);
  }
};

#if __cplusplus >= 201703L
template <class _Tp>
reference_wrapper(_Tp&) -> reference_wrapper<_Tp>;
#endif

template <class _Tp>
inline reference_wrapper<_Tp> ref(_Tp& __t) noexcept {
  return reference_wrapper<_Tp>(__t);
}
template <class _Tp>
inline reference_wrapper<const _Tp> cref(const _Tp& __t) noexcept {
  return reference_wrapper<const _Tp>(__t);
}
template <class _Tp>
void ref(const _Tp&&) = delete;
template <class _Tp>
void cref(const _Tp&&) = delete;
template <class _Tp>
inline reference_wrapper<_Tp> ref(reference_wrapper<_Tp> __t) noexcept {
  return __t;
}
template <class _Tp>
inline reference_wrapper<const _Tp> cref(reference_wrapper<_Tp> __t) noexcept {
  return reference_wrapper<const _Tp>(__t.get());
}

// Decay, with reference_wrapper<T> becoming T& (make_tuple, make_pair).
template <class _Tp> struct __unwrap_ref { typedef _Tp type; };
template <class _Tp> struct __unwrap_ref<reference_wrapper<_Tp>> { typedef _Tp& type; };
template <class _Tp> using __decay_unwrap_t = typename __unwrap_ref<decay_t<_Tp>>::type;

}  // namespace std

#endif
