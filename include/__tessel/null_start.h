// Whether a range's start is a null pointer: only pointer ranges can be.
// Both string families refuse such a range before forming its end.
#ifndef _TESSEL_NULL_START_H
#define _TESSEL_NULL_START_H

namespace __zarn_cxx {
template <class _Tp>
constexpr bool __is_null_pointer(_Tp* __p) noexcept {
  return !__p;
}
template <class _Tp>
constexpr bool __is_null_pointer(const _Tp&) noexcept {
  return false;
}
}  // namespace __zarn_cxx

#endif
