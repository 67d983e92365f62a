// The execution-policy overloads of the specialized memory algorithms
// (C++17), run as the sequential algorithms in a frame where an escaping
// exception ends the program.
#ifndef _TESSEL_POLICY_MEMORY_H
#define _TESSEL_POLICY_MEMORY_H

#include <__tessel/execution_policy.h>
#include <__tessel/pair.h>
#include <__tessel/uninitialized.h>

namespace std {

// Default construction leaves objects of trivial types such as int with indeterminate values, so
// they must be assigned before being read.
template <class _Ep, class _F>
__exec::__enable<_Ep> uninitialized_default_construct(_Ep&&, _F __first, _F __last) {
  __exec::__run([&] { std::uninitialized_default_construct(__first, __last); });
}
template <class _Ep, class _F, class _Size>
__exec::__enable<_Ep, _F> uninitialized_default_construct_n(_Ep&&, _F __first, _Size __n) {
  return __exec::__run([&] { return std::uninitialized_default_construct_n(__first, __n); });
}
// Value construction sets scalars to zero, which is the difference from
// uninitialized_default_construct.
template <class _Ep, class _F>
__exec::__enable<_Ep> uninitialized_value_construct(_Ep&&, _F __first, _F __last) {
  __exec::__run([&] { std::uninitialized_value_construct(__first, __last); });
}
template <class _Ep, class _F, class _Size>
__exec::__enable<_Ep, _F> uninitialized_value_construct_n(_Ep&&, _F __first, _Size __n) {
  return __exec::__run([&] { return std::uninitialized_value_construct_n(__first, __n); });
}
// The target must be raw storage, since old objects there would be overwritten without being
// destroyed. A throwing constructor does not reach the caller as an exception, so no caller can
// recover from a partial copy.
template <class _Ep, class _In, class _F>
__exec::__enable<_Ep, _F> uninitialized_copy(_Ep&&, _In __first, _In __last, _F __result) {
  return __exec::__run([&] { return std::uninitialized_copy(__first, __last, __result); });
}
template <class _Ep, class _In, class _Size, class _F>
__exec::__enable<_Ep, _F> uninitialized_copy_n(_Ep&&, _In __first, _Size __n, _F __result) {
  return __exec::__run([&] { return std::uninitialized_copy_n(__first, __n, __result); });
}
// The source objects remain alive in their moved-from state, and their owner still has to destroy
// them.
template <class _Ep, class _In, class _F>
__exec::__enable<_Ep, _F> uninitialized_move(_Ep&&, _In __first, _In __last, _F __result) {
  return __exec::__run([&] { return std::uninitialized_move(__first, __last, __result); });
}
// Returns both ends, as a caller who gave only a count may not know where the source stopped:
// first the input position, then the output position.
template <class _Ep, class _In, class _Size, class _F>
__exec::__enable<_Ep, pair<_In, _F>> uninitialized_move_n(_Ep&&, _In __first, _Size __n,
                                                          _F __result) {
  return __exec::__run([&] { return std::uninitialized_move_n(__first, __n, __result); });
}
// Each element is built as a copy of __x, which must not live in the storage being filled.
template <class _Ep, class _F, class _Tp>
__exec::__enable<_Ep> uninitialized_fill(_Ep&&, _F __first, _F __last, const _Tp& __x) {
  __exec::__run([&] { std::uninitialized_fill(__first, __last, __x); });
}
template <class _Ep, class _F, class _Size, class _Tp>
__exec::__enable<_Ep, _F> uninitialized_fill_n(_Ep&&, _F __first, _Size __n, const _Tp& __x) {
  return __exec::__run([&] { return std::uninitialized_fill_n(__first, __n, __x); });
}
// Ends the lifetime of the objects but does not free their storage; that remains with its owner.
template <class _Ep, class _F>
__exec::__enable<_Ep> destroy(_Ep&&, _F __first, _F __last) {
  __exec::__run([&] { std::destroy(__first, __last); });
}
// Gives the position after the last object destroyed, so that a caller can carry on from there.
template <class _Ep, class _F, class _Size>
__exec::__enable<_Ep, _F> destroy_n(_Ep&&, _F __first, _Size __n) {
  return __exec::__run([&] { return std::destroy_n(__first, __n); });
}

}  // namespace std

#endif
