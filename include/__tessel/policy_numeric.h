// The execution-policy overloads of <numeric> (C++17), run as the
// sequential algorithms in a frame where an escaping exception ends the
// program; under a parallel policy the reductions of long random-access
// ranges split the work over threads.
#ifndef _TESSEL_POLICY_NUMERIC_H
#define _TESSEL_POLICY_NUMERIC_H

#include <__tessel/allocator.h>
#include <__tessel/execution_policy.h>
#include <__tessel/fork_join.h>
#include <__tessel/function_objects.h>
#include <__tessel/iterator_base.h>
#include <new>

namespace std {

namespace __exec {
// Reduces __at(0) ... __at(__n - 1) into __init, a piece on each thread,
// then the pieces' sums in order. The sums are kept in storage taken for
// the call: when it cannot be had, bad_alloc. False, having done nothing,
// when __n is not worth splitting.
template <class _Tp, class _BinOp, class _At>
bool __reduce(ptrdiff_t __n, _Tp& __init, _BinOp& __op, _At __at) {
  // Fewer than two pieces hands the work back with __init untouched, so the caller can still move
  // __init into the sequential algorithm.
  const size_t __k = __pieces(__n);
  if (__k < 2) return false;
  allocator<_Tp> __alloc;
  // This is raw storage: no _Tp exists in it until a piece constructs its own slot, so _Tp needs
  // no default constructor.
  _Tp* const __sums = __alloc.allocate(__k);
  // Every piece has at least two elements: the sum starts from them
  // without an identity.
  auto __piece = [&](size_t __i) {
    // The end of piece i is computed by the same call as the start of piece i + 1, so neighbouring
    // pieces meet without a gap or an overlap.
    ptrdiff_t __j = __piece_start(__n, __i, __k);
    const ptrdiff_t __end = __piece_start(__n, __i + 1, __k);
    // A piece holding a, b, c yields op(op(a, b), c). __init takes no part here; it is folded in
    // once, after the pieces are done.
    _Tp __sum = __op(__at(__j), __at(__j + 1));
    for (__j += 2; __j != __end; ++__j) __sum = __op(std::move(__sum), __at(__j));
    ::new (static_cast<void*>(__sums + __i)) _Tp(std::move(__sum));
  };
  // Each piece writes its own slot of __sums, so the slots need no lock. __op and __at are shared
  // by reference, so they must stand being called from several threads at once.
  __for_pieces(__k, __piece);
  // An exception from __op in this fold does not leave the frame, so no path is needed that
  // destroys the sums still alive and frees the storage.
  __run([&] {
    // Folding by index keeps the elements in their original order: with three pieces the result is
    // op(op(op(init, s0), s1), s2). The grouping differs from a plain left fold, so the result
    // depends on how far __op is associative.
    for (size_t __i = 0; __i < __k; ++__i) {
      __init = __op(std::move(__init), std::move(__sums[__i]));
      // The slots were made by placement new, so each is destroyed by hand, moved-from or not;
      // deallocate gives back the memory and runs no destructors.
      __sums[__i].~_Tp();
    }
  });
  __alloc.deallocate(__sums, __k);
  return true;
}
}  // namespace __exec

template <class _Ep, class _F, class _Tp, class _BinOp>
__exec::__enable<_Ep, _Tp> reduce(_Ep&&, _F __first, _F __last, _Tp __init, _BinOp __op) {
  // The discarded branch of the if constexpr is not instantiated, so iterators without subtraction
  // or indexing still compile when __splittable is false.
  if constexpr (__exec::__splittable<_Ep, _F>)
    if (__exec::__reduce(__last - __first, __init, __op,
                         [&](ptrdiff_t __i) -> decltype(auto) { return __first[__i]; }))
      return __init;
  // Reached with __init intact, since __reduce changes it only when it returns true. The call
  // passes no policy and so picks the sequential overload.
  return __exec::__run([&] { return std::reduce(__first, __last, std::move(__init), __op); });
}
// The starting value is a value-initialised element: for int elements 1, 2, 3 the result is 0 + 1
// + 2 + 3 = 6. The named policy is passed on, so the work goes through the overload taking an
// operation.
template <class _Ep, class _F>
__exec::__enable<_Ep, typename iterator_traits<_F>::value_type> reduce(_Ep&& __policy, _F __first,
                                                                       _F __last) {
  return std::reduce(__policy, __first, __last, typename iterator_traits<_F>::value_type{},
                     plus<>());
}
// _Tp comes from __init and is also the type of each piece's sum, so the type of the starting
// value, not that of the elements, decides the precision of the result.
template <class _Ep, class _F, class _Tp>
__exec::__enable<_Ep, _Tp> reduce(_Ep&& __policy, _F __first, _F __last, _Tp __init) {
  return std::reduce(__policy, __first, __last, std::move(__init), plus<>());
}
template <class _Ep, class _F1, class _F2, class _Tp, class _BinOp1, class _BinOp2>
__exec::__enable<_Ep, _Tp> transform_reduce(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2,
                                            _Tp __init, _BinOp1 __reduce, _BinOp2 __transform) {
  // The parameter __reduce hides the helper of the same name, so the helper has to be called as
  // __exec::__reduce. Only the first range is measured; the second must be at least as long.
  if constexpr (__exec::__splittable<_Ep, _F1, _F2>)
    if (__exec::__reduce(__last1 - __first1, __init, __reduce,
                         [&](ptrdiff_t __i) -> decltype(auto) {
                           // Both ranges are indexed by the same offset, so element i of one is
                           // always paired with element i of the other, whichever thread handles
                           // it.
                           return __transform(__first1[__i], __first2[__i]);
                         }))
      return __init;
  return __exec::__run([&] {
    return std::transform_reduce(__first1, __last1, __first2, std::move(__init), __reduce,
                                 __transform);
  });
}
// An inner product: 1, 2, 3 with 4, 5, 6 and a start of 0 gives 4 + 10 + 18 = 32.
template <class _Ep, class _F1, class _F2, class _Tp>
__exec::__enable<_Ep, _Tp> transform_reduce(_Ep&& __policy, _F1 __first1, _F1 __last1, _F2 __first2,
                                            _Tp __init) {
  return std::transform_reduce(__policy, __first1, __last1, __first2, std::move(__init), plus<>(),
                               multiplies<>());
}
// The one-range form. It takes six arguments where the two-range forms take five or seven, which
// keeps the overloads apart.
template <class _Ep, class _F, class _Tp, class _BinOp, class _UnaryOp>
__exec::__enable<_Ep, _Tp> transform_reduce(_Ep&&, _F __first, _F __last, _Tp __init,
                                            _BinOp __reduce, _UnaryOp __transform) {
  if constexpr (__exec::__splittable<_Ep, _F>)
    if (__exec::__reduce(__last - __first, __init, __reduce, [&](ptrdiff_t __i) -> decltype(auto) {
          return __transform(__first[__i]);
        }))
      return __init;
  return __exec::__run([&] {
    return std::transform_reduce(__first, __last, std::move(__init), __reduce, __transform);
  });
}

// The scans leave the policy unnamed and run sequentially, whatever it is. For 1, 2, 3 and a start
// of 10 the output is 10, 11, 13: each element's own value is left out.
template <class _Ep, class _F1, class _F2, class _Tp>
__exec::__enable<_Ep, _F2> exclusive_scan(_Ep&&, _F1 __first, _F1 __last, _F2 __result,
                                          _Tp __init) {
  return __exec::__run(
      [&] { return std::exclusive_scan(__first, __last, __result, std::move(__init)); });
}
template <class _Ep, class _F1, class _F2, class _Tp, class _BinOp>
__exec::__enable<_Ep, _F2> exclusive_scan(_Ep&&, _F1 __first, _F1 __last, _F2 __result, _Tp __init,
                                          _BinOp __op) {
  return __exec::__run(
      [&] { return std::exclusive_scan(__first, __last, __result, std::move(__init), __op); });
}
// Includes each element in its own output: 1, 2, 3 gives 1, 3, 6.
template <class _Ep, class _F1, class _F2>
__exec::__enable<_Ep, _F2> inclusive_scan(_Ep&&, _F1 __first, _F1 __last, _F2 __result) {
  return __exec::__run([&] { return std::inclusive_scan(__first, __last, __result); });
}
template <class _Ep, class _F1, class _F2, class _BinOp>
__exec::__enable<_Ep, _F2> inclusive_scan(_Ep&&, _F1 __first, _F1 __last, _F2 __result,
                                          _BinOp __op) {
  return __exec::__run([&] { return std::inclusive_scan(__first, __last, __result, __op); });
}
// Here the operation comes before the starting value, the reverse of exclusive_scan. With plus and
// a start of 10, the input 1, 2, 3 gives 11, 13, 16.
template <class _Ep, class _F1, class _F2, class _BinOp, class _Tp>
__exec::__enable<_Ep, _F2> inclusive_scan(_Ep&&, _F1 __first, _F1 __last, _F2 __result, _BinOp __op,
                                          _Tp __init) {
  return __exec::__run(
      [&] { return std::inclusive_scan(__first, __last, __result, __op, std::move(__init)); });
}
// The transform is applied to the elements and not to __init: squaring 1, 2, 3 and adding from 0
// gives 0, 1, 5.
template <class _Ep, class _F1, class _F2, class _Tp, class _BinOp, class _UnaryOp>
__exec::__enable<_Ep, _F2> transform_exclusive_scan(_Ep&&, _F1 __first, _F1 __last, _F2 __result,
                                                    _Tp __init, _BinOp __op, _UnaryOp __transform) {
  return __exec::__run([&] {
    return std::transform_exclusive_scan(__first, __last, __result, std::move(__init), __op,
                                         __transform);
  });
}
// Squaring 1, 2, 3 and adding gives 1, 5, 14.
template <class _Ep, class _F1, class _F2, class _BinOp, class _UnaryOp>
__exec::__enable<_Ep, _F2> transform_inclusive_scan(_Ep&&, _F1 __first, _F1 __last, _F2 __result,
                                                    _BinOp __op, _UnaryOp __transform) {
  return __exec::__run(
      [&] { return std::transform_inclusive_scan(__first, __last, __result, __op, __transform); });
}
// As above with a start of 10: 11, 15, 24. The start comes last, after both operations.
template <class _Ep, class _F1, class _F2, class _BinOp, class _UnaryOp, class _Tp>
__exec::__enable<_Ep, _F2> transform_inclusive_scan(_Ep&&, _F1 __first, _F1 __last, _F2 __result,
                                                    _BinOp __op, _UnaryOp __transform, _Tp __init) {
  return __exec::__run([&] {
    return std::transform_inclusive_scan(__first, __last, __result, __op, __transform,
                                         std::move(__init));
  });
}
// The first element is copied and the others become differences from their predecessor: 1, 4, 9
// gives 1, 3, 5.
template <class _Ep, class _F1, class _F2>
__exec::__enable<_Ep, _F2> adjacent_difference(_Ep&&, _F1 __first, _F1 __last, _F2 __result) {
  return __exec::__run([&] { return std::adjacent_difference(__first, __last, __result); });
}
template <class _Ep, class _F1, class _F2, class _BinOp>
__exec::__enable<_Ep, _F2> adjacent_difference(_Ep&&, _F1 __first, _F1 __last, _F2 __result,
                                               _BinOp __op) {
  return __exec::__run([&] { return std::adjacent_difference(__first, __last, __result, __op); });
}

}  // namespace std

#endif
