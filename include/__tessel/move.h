// move, forward, swap and addressof: the few utilities nearly every header
// needs, kept apart so that headers need not pull in all of <utility>.
#ifndef _TESSEL_MOVE_H
#define _TESSEL_MOVE_H

#include <type_traits>

namespace std {

// _Tp can't be deduced through remove_reference_t, so callers must name it, and reference
// collapsing does the rest: forward<int&> returns int&, forward<int> returns int&&.
template <class _Tp>
_TESSEL_NODISCARD constexpr _Tp&& forward(remove_reference_t<_Tp>& __t) noexcept {
  return static_cast<_Tp&&>(__t);
}
template <class _Tp>
_TESSEL_NODISCARD constexpr _Tp&& forward(remove_reference_t<_Tp>&& __t) noexcept {
  // Rejects calls such as forward<int&>(5), where the cast would bind an lvalue reference to a
  // temporary.
  static_assert(!is_lvalue_reference<_Tp>::value, "forwarding an rvalue as an lvalue");
  return static_cast<_Tp&&>(__t);
}

template <class _Tp>
_TESSEL_NODISCARD constexpr remove_reference_t<_Tp>&& move(_Tp&& __t) noexcept {
  return static_cast<remove_reference_t<_Tp>&&>(__t);
}

// Yields a const lvalue, hence a copy, when moving might throw and a copy is possible, so a
// failure partway leaves the source intact. Move-only types are still moved, without that
// guarantee.
template <class _Tp>
_TESSEL_NODISCARD constexpr conditional_t<!is_nothrow_move_constructible<_Tp>::value &&
                                              is_copy_constructible<_Tp>::value,
                                          const _Tp&, _Tp&&>
move_if_noexcept(_Tp& __x) noexcept {
  return std::move(__x);
}

template <class _Tp>
_TESSEL_NODISCARD constexpr _Tp* addressof(_Tp& __r) noexcept {
  // The builtin ignores any overloaded operator&.
  return __builtin_addressof(__r);
}
// Without this, a temporary would bind to the overload above with a const _Tp, giving a pointer
// that soon dangles.
template <class _Tp>
const _Tp* addressof(const _Tp&&) = delete;

template <class _Tp>
_TESSEL_CONSTEXPR20 enable_if_t<is_move_constructible<_Tp>::value && is_move_assignable<_Tp>::value>
swap(_Tp& __a, _Tp& __b) noexcept(
    is_nothrow_move_constructible<_Tp>::value&& is_nothrow_move_assignable<_Tp>::value) {
  _Tp __tmp = std::move(__a);
  __a = std::move(__b);
  __b = std::move(__tmp);
}

template <class _Tp, size_t _Nm>
_TESSEL_CONSTEXPR20 enable_if_t<__is_swappable_array<_Tp>::value> swap(
    _Tp (&__a)[_Nm], _Tp (&__b)[_Nm]) noexcept(__is_nothrow_swappable_array<_Tp>::value) {
  // The unqualified call lets argument-dependent lookup find an element type's own swap. If one
  // throws, earlier elements stay swapped.
  for (size_t __i = 0; __i < _Nm; ++__i) swap(__a[__i], __b[__i]);
}

}  // namespace std

#endif
