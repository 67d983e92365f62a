// pointer_traits and to_address: what allocator_traits and the containers
// need to know about an allocator's pointer type, plain or a class.
#ifndef _TESSEL_POINTER_TRAITS_H
#define _TESSEL_POINTER_TRAITS_H

#include <__tessel/config.h>
#include <__tessel/move.h>
#include <cstddef>
#include <type_traits>

namespace std {

namespace __ptr {
template <class _Ptr>
struct __first_arg {};
template <template <class, class...> class _Tmpl, class _Tp, class... _Rest>
struct __first_arg<_Tmpl<_Tp, _Rest...>> {
  typedef _Tp type;
};
template <class _Ptr, class = void>
struct __element : __first_arg<_Ptr> {};
template <class _Ptr>
struct __element<_Ptr, void_t<typename _Ptr::element_type>> {
  typedef typename _Ptr::element_type type;
};
template <class _Ptr, class = void>
struct __difference {
  typedef ptrdiff_t type;
};
template <class _Ptr>
struct __difference<_Ptr, void_t<typename _Ptr::difference_type>> {
  typedef typename _Ptr::difference_type type;
};
template <class _Tp, class _Up>
struct __replace_first {};
template <template <class, class...> class _Tmpl, class _Up, class _Tp, class... _Rest>
struct __replace_first<_Tmpl<_Tp, _Rest...>, _Up> {
  typedef _Tmpl<_Up, _Rest...> type;
};
template <class _Ptr, class _Up, class = void>
struct __rebind : __replace_first<_Ptr, _Up> {};
template <class _Ptr, class _Up>
struct __rebind<_Ptr, _Up, void_t<typename _Ptr::template rebind<_Up>>> {
  typedef typename _Ptr::template rebind<_Up> type;
};
// What pointer_to takes for a pointer to void: nothing anyone can name, so
// the member exists but cannot be called.
struct __no_referent {};
template <class _Tp>
using __referent = conditional_t<is_void<_Tp>::value, __no_referent, _Tp>;
}  // namespace __ptr

template <class _Ptr>
struct pointer_traits {
  typedef _Ptr pointer;
  typedef typename __ptr::__element<_Ptr>::type element_type;
  typedef typename __ptr::__difference<_Ptr>::type difference_type;
  template <class _Up>
  using rebind = typename __ptr::__rebind<_Ptr, _Up>::type;
  static pointer pointer_to(__ptr::__referent<element_type>& __r) {
    return pointer::pointer_to(__r);
  }
};

template <class _Tp>
struct pointer_traits<_Tp*> {
  typedef _Tp* pointer;
  typedef _Tp element_type;
  typedef ptrdiff_t difference_type;
  template <class _Up>
  using rebind = _Up*;
  static _TESSEL_CONSTEXPR20 pointer pointer_to(__ptr::__referent<_Tp>& __r) noexcept {
    return std::addressof(__r);
  }
};

template <class _Tp>
constexpr _Tp* to_address(_Tp* __p) noexcept {
  static_assert(!is_function<_Tp>::value, "not a pointer to an object");
  return __p;
}
// C++11 has no deduced return type: spell it out there, for a fancy pointer
// whose operator-> gives a plain pointer.
template <class _Ptr>
constexpr auto to_address(const _Ptr& __p) noexcept
#if __cplusplus < 201402L
    -> decltype(std::to_address(__p.operator->()))
#endif
{
  return std::to_address(__p.operator->());
}

}  // namespace std

namespace __zarn_cxx {
// The plain pointer a fancy one holds, and back: containers keep their
// allocator's pointer type but work on plain pointers. Going back needs
// an object at the address (pointer_to takes a reference).
// Always inlined: strings call these on every access, also at -O0.
template <class _Tp>
__attribute__((__always_inline__)) constexpr _Tp* __to_raw(_Tp* __p) noexcept {
  return __p;
}
template <class _Ptr>
__attribute__((__always_inline__)) constexpr auto __to_raw(const _Ptr& __p) noexcept
    -> decltype(std::to_address(__p)) {
  return std::to_address(__p);
}
template <class _Ptr, class _Tp>
__attribute__((__always_inline__)) inline std::enable_if_t<!std::is_pointer<_Ptr>::value, _Ptr>
__from_raw(_Tp* __p) noexcept {
  return std::pointer_traits<_Ptr>::pointer_to(*__p);
}
template <class _Ptr, class _Tp>
__attribute__((__always_inline__)) constexpr std::enable_if_t<std::is_pointer<_Ptr>::value, _Ptr>
__from_raw(_Tp* __p) noexcept {
  return __p;
}
}  // namespace __zarn_cxx

#endif
