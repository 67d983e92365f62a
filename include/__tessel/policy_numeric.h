// The execution-policy overloads of <numeric> (C++17), run as the
// sequential algorithms in a frame where an escaping exception ends the
// program.
#ifndef _TESSEL_POLICY_NUMERIC_H
#define _TESSEL_POLICY_NUMERIC_H

#include <__tessel/execution_policy.h>
#include <__tessel/iterator_base.h>

namespace std {

template <class _Ep, class _F>
__exec::__enable<_Ep, typename iterator_traits<_F>::value_type> reduce(_Ep&&, _F __first, _F __last) {
  return __exec::__run([&] { return std::reduce(__first, __last); });
}
template <class _Ep, class _F, class _Tp>
__exec::__enable<_Ep, _Tp> reduce(_Ep&&, _F __first, _F __last, _Tp __init) {
  return __exec::__run([&] { return std::reduce(__first, __last, std::move(__init)); });
}
template <class _Ep, class _F, class _Tp, class _BinOp>
__exec::__enable<_Ep, _Tp> reduce(_Ep&&, _F __first, _F __last, _Tp __init, _BinOp __op) {
  return __exec::__run([&] { return std::reduce(__first, __last, std::move(__init), __op); });
}
template <class _Ep, class _F1, class _F2, class _Tp>
__exec::__enable<_Ep, _Tp> transform_reduce(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2, _Tp __init) {
  return __exec::__run([&] { return std::transform_reduce(__first1, __last1, __first2, std::move(__init)); });
}
template <class _Ep, class _F1, class _F2, class _Tp, class _BinOp1, class _BinOp2>
__exec::__enable<_Ep, _Tp> transform_reduce(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2, _Tp __init,
                                            _BinOp1 __reduce, _BinOp2 __transform) {
  return __exec::__run([&] {
    return std::transform_reduce(__first1, __last1, __first2, std::move(__init), __reduce, __transform);
  });
}
template <class _Ep, class _F, class _Tp, class _BinOp, class _UnaryOp>
__exec::__enable<_Ep, _Tp> transform_reduce(_Ep&&, _F __first, _F __last, _Tp __init, _BinOp __reduce,
                                            _UnaryOp __transform) {
  return __exec::__run(
      [&] { return std::transform_reduce(__first, __last, std::move(__init), __reduce, __transform); });
}

template <class _Ep, class _F1, class _F2, class _Tp>
__exec::__enable<_Ep, _F2> exclusive_scan(_Ep&&, _F1 __first, _F1 __last, _F2 __result, _Tp __init) {
  return __exec::__run([&] { return std::exclusive_scan(__first, __last, __result, std::move(__init)); });
}
template <class _Ep, class _F1, class _F2, class _Tp, class _BinOp>
__exec::__enable<_Ep, _F2> exclusive_scan(_Ep&&, _F1 __first, _F1 __last, _F2 __result, _Tp __init,
                                          _BinOp __op) {
  return __exec::__run([&] { return std::exclusive_scan(__first, __last, __result, std::move(__init), __op); });
}
template <class _Ep, class _F1, class _F2>
__exec::__enable<_Ep, _F2> inclusive_scan(_Ep&&, _F1 __first, _F1 __last, _F2 __result) {
  return __exec::__run([&] { return std::inclusive_scan(__first, __last, __result); });
}
template <class _Ep, class _F1, class _F2, class _BinOp>
__exec::__enable<_Ep, _F2> inclusive_scan(_Ep&&, _F1 __first, _F1 __last, _F2 __result, _BinOp __op) {
  return __exec::__run([&] { return std::inclusive_scan(__first, __last, __result, __op); });
}
template <class _Ep, class _F1, class _F2, class _BinOp, class _Tp>
__exec::__enable<_Ep, _F2> inclusive_scan(_Ep&&, _F1 __first, _F1 __last, _F2 __result, _BinOp __op,
                                          _Tp __init) {
  return __exec::__run([&] { return std::inclusive_scan(__first, __last, __result, __op, std::move(__init)); });
}
template <class _Ep, class _F1, class _F2, class _Tp, class _BinOp, class _UnaryOp>
__exec::__enable<_Ep, _F2> transform_exclusive_scan(_Ep&&, _F1 __first, _F1 __last, _F2 __result, _Tp __init,
                                                    _BinOp __op, _UnaryOp __transform) {
  return __exec::__run([&] {
    return std::transform_exclusive_scan(__first, __last, __result, std::move(__init), __op, __transform);
  });
}
template <class _Ep, class _F1, class _F2, class _BinOp, class _UnaryOp>
__exec::__enable<_Ep, _F2> transform_inclusive_scan(_Ep&&, _F1 __first, _F1 __last, _F2 __result, _BinOp __op,
                                                    _UnaryOp __transform) {
  return __exec::__run([&] { return std::transform_inclusive_scan(__first, __last, __result, __op, __transform); });
}
template <class _Ep, class _F1, class _F2, class _BinOp, class _UnaryOp, class _Tp>
__exec::__enable<_Ep, _F2> transform_inclusive_scan(_Ep&&, _F1 __first, _F1 __last, _F2 __result, _BinOp __op,
                                                    _UnaryOp __transform, _Tp __init) {
  return __exec::__run([&] {
    return std::transform_inclusive_scan(__first, __last, __result, __op, __transform, std::move(__init));
  });
}
template <class _Ep, class _F1, class _F2>
__exec::__enable<_Ep, _F2> adjacent_difference(_Ep&&, _F1 __first, _F1 __last, _F2 __result) {
  return __exec::__run([&] { return std::adjacent_difference(__first, __last, __result); });
}
template <class _Ep, class _F1, class _F2, class _BinOp>
__exec::__enable<_Ep, _F2> adjacent_difference(_Ep&&, _F1 __first, _F1 __last, _F2 __result, _BinOp __op) {
  return __exec::__run([&] { return std::adjacent_difference(__first, __last, __result, __op); });
}

}  // namespace std

#endif
