// Range access: std::begin, end, cbegin, cend, rbegin, rend, crbegin,
// crend, size, empty, data (and ssize from C++20) for containers, arrays
// and initializer lists. <iterator>, <string> and <string_view> all offer
// them.
#ifndef _TESSEL_RANGE_ACCESS_H
#define _TESSEL_RANGE_ACCESS_H

#include <__tessel/config.h>
#include <__tessel/iterator_base.h>
#include <cstddef>
#include <initializer_list>
#include <type_traits>

namespace std {

// Gives containers, built-in arrays and initializer lists one calling syntax. Container overloads
// forward to the member of the same name and name that call in their return type, so a type
// lacking the member drops out of overload resolution instead of failing inside the body. Array
// overloads work from the bound deduced from the type. The constant forms call the plain ones
// qualified, on a const reference; such a call finds only overloads already declared, so they must
// stay below them.
template <class _Cont>
constexpr auto begin(_Cont& __c) -> decltype(__c.begin()) {
  return __c.begin();
}
template <class _Cont>
constexpr auto begin(const _Cont& __c) -> decltype(__c.begin()) {
  return __c.begin();
}
template <class _Cont>
constexpr auto end(_Cont& __c) -> decltype(__c.end()) {
  return __c.end();
}
template <class _Cont>
constexpr auto end(const _Cont& __c) -> decltype(__c.end()) {
  return __c.end();
}
template <class _Tp, size_t _Nm>
constexpr _Tp* begin(_Tp (&__a)[_Nm]) noexcept {
  return __a;
}
template <class _Tp, size_t _Nm>
constexpr _Tp* end(_Tp (&__a)[_Nm]) noexcept {
  return __a + _Nm;
}
// For an array this is noexcept, as the array begin is; the container begin above promises
// nothing, so there it is false even if the member cannot throw.
template <class _Cont>
constexpr auto cbegin(const _Cont& __c) noexcept(noexcept(std::begin(__c)))
    -> decltype(std::begin(__c)) {
  return std::begin(__c);
}
template <class _Cont>
constexpr auto cend(const _Cont& __c) noexcept(noexcept(std::end(__c))) -> decltype(std::end(__c)) {
  return std::end(__c);
}
template <class _Cont>
_TESSEL_CONSTEXPR17_ITER auto rbegin(_Cont& __c) -> decltype(__c.rbegin()) {
  return __c.rbegin();
}
template <class _Cont>
_TESSEL_CONSTEXPR17_ITER auto rbegin(const _Cont& __c) -> decltype(__c.rbegin()) {
  return __c.rbegin();
}
template <class _Cont>
_TESSEL_CONSTEXPR17_ITER auto rend(_Cont& __c) -> decltype(__c.rend()) {
  return __c.rend();
}
template <class _Cont>
_TESSEL_CONSTEXPR17_ITER auto rend(const _Cont& __c) -> decltype(__c.rend()) {
  return __c.rend();
}
// A reverse iterator reads the element before its base, so for int[3] base __a + 3 yields __a[2]
// first, and base __a marks the end.
template <class _Tp, size_t _Nm>
_TESSEL_CONSTEXPR17_ITER reverse_iterator<_Tp*> rbegin(_Tp (&__a)[_Nm]) {
  return reverse_iterator<_Tp*>(__a + _Nm);
}
template <class _Tp, size_t _Nm>
_TESSEL_CONSTEXPR17_ITER reverse_iterator<_Tp*> rend(_Tp (&__a)[_Nm]) {
  return reverse_iterator<_Tp*>(__a);
}
// A braced list can deduce this parameter but not a plain _Cont. Taking it by value is fine: the
// pointers refer to the backing array, not to the parameter.
template <class _Tp>
_TESSEL_CONSTEXPR17_ITER reverse_iterator<const _Tp*> rbegin(initializer_list<_Tp> __il) {
  return reverse_iterator<const _Tp*>(__il.end());
}
template <class _Tp>
_TESSEL_CONSTEXPR17_ITER reverse_iterator<const _Tp*> rend(initializer_list<_Tp> __il) {
  return reverse_iterator<const _Tp*>(__il.begin());
}
template <class _Cont>
_TESSEL_CONSTEXPR17_ITER auto crbegin(const _Cont& __c) -> decltype(std::rbegin(__c)) {
  return std::rbegin(__c);
}
template <class _Cont>
_TESSEL_CONSTEXPR17_ITER auto crend(const _Cont& __c) -> decltype(std::rend(__c)) {
  return std::rend(__c);
}

#if __cplusplus >= 201703L
template <class _Cont>
constexpr auto size(const _Cont& __c) -> decltype(__c.size()) {
  return __c.size();
}
// Counts elements, so the literal "abc" gives 4 with its terminator.
template <class _Tp, size_t _Nm>
constexpr size_t size(const _Tp (&)[_Nm]) noexcept {
  return _Nm;
}
template <class _Cont>
_TESSEL_NODISCARD constexpr auto empty(const _Cont& __c) -> decltype(__c.empty()) {
  return __c.empty();
}
// Standard C++ has no zero-length arrays, so the answer is constant.
template <class _Tp, size_t _Nm>
_TESSEL_NODISCARD constexpr bool empty(const _Tp (&)[_Nm]) noexcept {
  return false;
}
template <class _Tp>
_TESSEL_NODISCARD constexpr bool empty(initializer_list<_Tp> __il) noexcept {
  return __il.size() == 0;
}
template <class _Cont>
constexpr auto data(_Cont& __c) -> decltype(__c.data()) {
  return __c.data();
}
template <class _Cont>
constexpr auto data(const _Cont& __c) -> decltype(__c.data()) {
  return __c.data();
}
template <class _Tp, size_t _Nm>
constexpr _Tp* data(_Tp (&__a)[_Nm]) noexcept {
  return __a;
}
template <class _Tp>
constexpr const _Tp* data(initializer_list<_Tp> __il) noexcept {
  return __il.begin();
}
#endif

#if __cplusplus >= 202002L
// Widens before the sign can matter: a 16-bit unsigned size of 40000 stays 40000, where a bare
// make_signed_t would give -25536.
template <class _Cont>
constexpr auto ssize(const _Cont& __c)
    -> common_type_t<ptrdiff_t, make_signed_t<decltype(__c.size())>> {
  return static_cast<common_type_t<ptrdiff_t, make_signed_t<decltype(__c.size())>>>(__c.size());
}
template <class _Tp, ptrdiff_t _Nm>
constexpr ptrdiff_t ssize(const _Tp (&)[_Nm]) noexcept {
  return _Nm;
}
#endif

}  // namespace std

// Feature-test macros: what this header provides, at C++17's values.
#if __cplusplus >= 201703L
#define __cpp_lib_nonmember_container_access 201411L
#endif

#endif
