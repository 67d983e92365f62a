// The execution-policy overloads of <algorithm> (C++17). Each runs the
// sequential algorithm on the calling thread, which every standard policy
// permits, in a frame where an escaping exception ends the program; under
// a parallel policy, for_each, for_each_n, transform and sort over long
// random-access ranges split the work over threads.
#ifndef _TESSEL_POLICY_ALGORITHM_H
#define _TESSEL_POLICY_ALGORITHM_H

#include <__tessel/execution_policy.h>
#include <__tessel/fork_join.h>
#include <__tessel/iterator_base.h>
#include <__tessel/pair.h>

namespace std {

// Non-modifying sequence operations.

template <class _Ep, class _F, class _Pred>
__exec::__enable<_Ep, bool> all_of(_Ep&&, _F __first, _F __last, _Pred __pred) {
  // The lambda captures by reference, which holds because __run calls it and returns its result
  // before this frame ends. The same shape serves the other forwarding overloads here. The scan
  // stops at the first element that fails, and an empty range gives true.
  return __exec::__run([&] { return std::all_of(__first, __last, __pred); });
}
// Stops at the first element that satisfies the predicate. An empty range gives false, the
// opposite of all_of and none_of.
template <class _Ep, class _F, class _Pred>
__exec::__enable<_Ep, bool> any_of(_Ep&&, _F __first, _F __last, _Pred __pred) {
  return __exec::__run([&] { return std::any_of(__first, __last, __pred); });
}
// True for an empty range, and false as soon as one element satisfies the predicate.
template <class _Ep, class _F, class _Pred>
__exec::__enable<_Ep, bool> none_of(_Ep&&, _F __first, _F __last, _Pred __pred) {
  return __exec::__run([&] { return std::none_of(__first, __last, __pred); });
}
// Returns nothing, unlike the sequential for_each, which hands back its function object. State
// gathered inside __f by value is therefore lost to the caller, so results have to go through a
// reference or pointer.
template <class _Ep, class _F, class _Fn>
__exec::__enable<_Ep> for_each(_Ep&&, _F __first, _F __last, _Fn __f) {
  // The test is made at compile time because the body below subtracts and offsets iterators, which
  // a forward iterator could not compile. __split takes the length and a body that works on
  // offsets [__b, __e). A true result means the whole range has been done; false falls through to
  // the sequential call. The pieces reach the same __f by reference, so what it points to or
  // refers to must stand being used from several threads.
  if constexpr (__exec::__splittable<_Ep, _F>)
    if (__exec::__split(__last - __first, [&](ptrdiff_t __b, ptrdiff_t __e) {
          std::for_each(__first + __b, __first + __e, __f);
        }))
      return;
  __exec::__run([&] { std::for_each(__first, __last, __f); });
}
// Turns a long counted range into an iterator pair and lets for_each do the splitting, so that the
// division into pieces is written in one place.
template <class _Ep, class _F, class _Size, class _Fn>
__exec::__enable<_Ep, _F> for_each_n(_Ep&& __policy, _F __first, _Size __count, _Fn __f) {
  // The count may be of any type that converts to an integer, so it is converted once here, and
  // the tests and calls below work on the converted value.
  const auto __n = std::__to_count(__count);
  if constexpr (__exec::__splittable<_Ep, _F>) {
    // The sign is tested first, so a zero or negative count does not reach the addition below.
    // Counts under the cutoff also go to the sequential call, where __f is still intact because
    // the move lies inside this branch.
    if (__n > 0 && static_cast<ptrdiff_t>(__n) >= __exec::__cutoff) {
      // The cast to the iterator's own difference type avoids mixing a wider or unsigned count
      // into the iterator arithmetic.
      const _F __last = __first + typename iterator_traits<_F>::difference_type(__n);
      // __policy is passed as a named lvalue, so the policy overload of for_each is chosen again,
      // with _Ep deduced as a reference. That overload may still decline to split and run in
      // order; __last is the right result either way, since it was computed beforehand.
      std::for_each(__policy, __first, __last, std::move(__f));
      return __last;
    }
  }
  return __exec::__run([&] { return std::for_each_n(__first, __n, __f); });
}
// Gives the first match in range order, or __last when there is none. Were this ever split, the
// earliest match over all the pieces would have to win, not the first one a thread happened to
// find.
template <class _Ep, class _F, class _Tp>
__exec::__enable<_Ep, _F> find(_Ep&&, _F __first, _F __last, const _Tp& __value) {
  return __exec::__run([&] { return std::find(__first, __last, __value); });
}
template <class _Ep, class _F, class _Pred>
__exec::__enable<_Ep, _F> find_if(_Ep&&, _F __first, _F __last, _Pred __pred) {
  return __exec::__run([&] { return std::find_if(__first, __last, __pred); });
}
// The mirror of find_if: it stops at the first element for which the predicate is false, and gives
// __last if the predicate holds throughout.
template <class _Ep, class _F, class _Pred>
__exec::__enable<_Ep, _F> find_if_not(_Ep&&, _F __first, _F __last, _Pred __pred) {
  return __exec::__run([&] { return std::find_if_not(__first, __last, __pred); });
}
// Finds the last occurrence of the second range in the first. In 1 2 1 2 3, looking for 1 2 gives
// offset 2. With no match, or an empty second range, the result is __last1.
template <class _Ep, class _F1, class _F2>
__exec::__enable<_Ep, _F1> find_end(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2, _F2 __last2) {
  return __exec::__run([&] { return std::find_end(__first1, __last1, __first2, __last2); });
}
template <class _Ep, class _F1, class _F2, class _Pred>
__exec::__enable<_Ep, _F1> find_end(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2, _F2 __last2,
                                    _Pred __pred) {
  return __exec::__run([&] { return std::find_end(__first1, __last1, __first2, __last2, __pred); });
}
// The second range is a set of candidates, not a sequence to match. In 5 3 8, looking for any of 8
// 3 gives offset 1, the earliest position in the first range, whatever the order of the
// candidates. An empty candidate range gives __last1.
template <class _Ep, class _F1, class _F2>
__exec::__enable<_Ep, _F1> find_first_of(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2,
                                         _F2 __last2) {
  return __exec::__run([&] { return std::find_first_of(__first1, __last1, __first2, __last2); });
}
template <class _Ep, class _F1, class _F2, class _Pred>
__exec::__enable<_Ep, _F1> find_first_of(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2,
                                         _F2 __last2, _Pred __pred) {
  return __exec::__run(
      [&] { return std::find_first_of(__first1, __last1, __first2, __last2, __pred); });
}
// The result is the first element of the matching pair. In 1 2 2 3 that is offset 1. Ranges of
// zero or one element hold no pair and give __last.
template <class _Ep, class _F>
__exec::__enable<_Ep, _F> adjacent_find(_Ep&&, _F __first, _F __last) {
  return __exec::__run([&] { return std::adjacent_find(__first, __last); });
}
template <class _Ep, class _F, class _Pred>
__exec::__enable<_Ep, _F> adjacent_find(_Ep&&, _F __first, _F __last, _Pred __pred) {
  return __exec::__run([&] { return std::adjacent_find(__first, __last, __pred); });
}
// The result has the iterator's signed difference type, not size_t, so it compares with iterator
// distances without a change of sign. The value stays a reference all the way into the sequential
// call.
template <class _Ep, class _F, class _Tp>
__exec::__enable<_Ep, typename iterator_traits<_F>::difference_type> count(_Ep&&, _F __first,
                                                                           _F __last,
                                                                           const _Tp& __value) {
  return __exec::__run([&] { return std::count(__first, __last, __value); });
}
template <class _Ep, class _F, class _Pred>
__exec::__enable<_Ep, typename iterator_traits<_F>::difference_type> count_if(_Ep&&, _F __first,
                                                                              _F __last,
                                                                              _Pred __pred) {
  return __exec::__run([&] { return std::count_if(__first, __last, __pred); });
}
// The second range has no end here, so it must hold at least as many elements as the first. If no
// difference is found, the pair is __last1 and the matching position in the second range.
template <class _Ep, class _F1, class _F2>
__exec::__enable<_Ep, pair<_F1, _F2>> mismatch(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2) {
  return __exec::__run([&] { return std::mismatch(__first1, __last1, __first2); });
}
template <class _Ep, class _F1, class _F2, class _Pred>
__exec::__enable<_Ep, pair<_F1, _F2>> mismatch(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2,
                                               _Pred __pred) {
  return __exec::__run([&] { return std::mismatch(__first1, __last1, __first2, __pred); });
}
// With both ends known the walk stops at the shorter range. For 1 2 3 against 1 2 the pair is
// offset 2 in the first range and __last2. This form and the one with a predicate take the same
// number of arguments; two last arguments of one type make this the more specialized match.
template <class _Ep, class _F1, class _F2>
__exec::__enable<_Ep, pair<_F1, _F2>> mismatch(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2,
                                               _F2 __last2) {
  return __exec::__run([&] { return std::mismatch(__first1, __last1, __first2, __last2); });
}
template <class _Ep, class _F1, class _F2, class _Pred>
__exec::__enable<_Ep, pair<_F1, _F2>> mismatch(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2,
                                               _F2 __last2, _Pred __pred) {
  return __exec::__run([&] { return std::mismatch(__first1, __last1, __first2, __last2, __pred); });
}
// Looks at no length for the second range, so a longer second range still compares equal on the
// common part, and a shorter one would be read past its end.
template <class _Ep, class _F1, class _F2>
__exec::__enable<_Ep, bool> equal(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2) {
  return __exec::__run([&] { return std::equal(__first1, __last1, __first2); });
}
template <class _Ep, class _F1, class _F2, class _Pred>
__exec::__enable<_Ep, bool> equal(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2, _Pred __pred) {
  return __exec::__run([&] { return std::equal(__first1, __last1, __first2, __pred); });
}
// Ranges of different length are unequal here. 1 2 against 1 2 3 gives false, where the form
// without __last2 gives true. Use this form when the lengths are not already known to agree.
template <class _Ep, class _F1, class _F2>
__exec::__enable<_Ep, bool> equal(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2, _F2 __last2) {
  return __exec::__run([&] { return std::equal(__first1, __last1, __first2, __last2); });
}
template <class _Ep, class _F1, class _F2, class _Pred>
__exec::__enable<_Ep, bool> equal(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2, _F2 __last2,
                                  _Pred __pred) {
  return __exec::__run([&] { return std::equal(__first1, __last1, __first2, __last2, __pred); });
}
// Finds the first occurrence of the whole second range. An empty second range matches at once and
// gives __first1, unlike find_end, which gives the end of the first range.
template <class _Ep, class _F1, class _F2>
__exec::__enable<_Ep, _F1> search(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2, _F2 __last2) {
  return __exec::__run([&] { return std::search(__first1, __last1, __first2, __last2); });
}
template <class _Ep, class _F1, class _F2, class _Pred>
__exec::__enable<_Ep, _F1> search(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2, _F2 __last2,
                                  _Pred __pred) {
  return __exec::__run([&] { return std::search(__first1, __last1, __first2, __last2, __pred); });
}
// Looks for __count consecutive elements equal to the value. In 1 2 2 2, a count of 2 gives offset
// 1. A count of zero matches at __first, and a run that is too short gives __last.
template <class _Ep, class _F, class _Size, class _Tp>
__exec::__enable<_Ep, _F> search_n(_Ep&&, _F __first, _F __last, _Size __count,
                                   const _Tp& __value) {
  return __exec::__run([&] { return std::search_n(__first, __last, __count, __value); });
}
// The predicate is called with the element first and __value second, which matters if it is not
// symmetric.
template <class _Ep, class _F, class _Size, class _Tp, class _Pred>
__exec::__enable<_Ep, _F> search_n(_Ep&&, _F __first, _F __last, _Size __count, const _Tp& __value,
                                   _Pred __pred) {
  return __exec::__run([&] { return std::search_n(__first, __last, __count, __value, __pred); });
}

// Mutating sequence operations.

template <class _Ep, class _F1, class _F2>
__exec::__enable<_Ep, _F2> copy(_Ep&&, _F1 __first, _F1 __last, _F2 __result) {
  // The output must have room for the whole input and must not start inside it. The result is the
  // position after the last element written.
  return __exec::__run([&] { return std::copy(__first, __last, __result); });
}
// A count of zero or less copies nothing and gives back __result. The count is handed on
// unconverted, leaving any conversion to the sequential copy_n.
template <class _Ep, class _F1, class _Size, class _F2>
__exec::__enable<_Ep, _F2> copy_n(_Ep&&, _F1 __first, _Size __n, _F2 __result) {
  return __exec::__run([&] { return std::copy_n(__first, __n, __result); });
}
// Kept elements stay in their input order. Where each one lands depends on how many were kept
// before it, so fixed input offsets, as transform uses them, would not give the output positions.
template <class _Ep, class _F1, class _F2, class _Pred>
__exec::__enable<_Ep, _F2> copy_if(_Ep&&, _F1 __first, _F1 __last, _F2 __result, _Pred __pred) {
  return __exec::__run([&] { return std::copy_if(__first, __last, __result, __pred); });
}
// The three arguments in the body select the range algorithm std::move, not the one-argument cast
// of the same name. The source elements still exist afterwards and are left in their moved-from
// state.
template <class _Ep, class _F1, class _F2>
__exec::__enable<_Ep, _F2> move(_Ep&&, _F1 __first, _F1 __last, _F2 __result) {
  return __exec::__run([&] { return std::move(__first, __last, __result); });
}
// The second range must be as long as the first and must not overlap it. The result is the end of
// the swapped part of the second range.
template <class _Ep, class _F1, class _F2>
__exec::__enable<_Ep, _F2> swap_ranges(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2) {
  return __exec::__run([&] { return std::swap_ranges(__first1, __last1, __first2); });
}
// Output i depends on input i alone, which is what makes splitting possible. This takes as many
// arguments as the sequential form with two inputs, so the __enable return type, which depends on
// the first argument, has to keep the two apart.
template <class _Ep, class _F1, class _F2, class _Op>
__exec::__enable<_Ep, _F2> transform(_Ep&&, _F1 __first, _F1 __last, _F2 __result, _Op __op) {
  // Input and output iterators must both qualify, since each piece jumps straight to its own place
  // in both ranges. A piece [4, 7) reads elements 4 to 6 and writes results 4 to 6, so pieces do
  // not share an output slot. Writing over the input in place works for that reason; an output
  // shifted against the input would let one piece overwrite what another has yet to read.
  if constexpr (__exec::__splittable<_Ep, _F1, _F2>)
    if (__exec::__split(__last - __first, [&](ptrdiff_t __b, ptrdiff_t __e) {
          std::transform(__first + __b, __first + __e, __result + __b, __op);
        }))
      return __result + (__last - __first);
  return __exec::__run([&] { return std::transform(__first, __last, __result, __op); });
}
// The length comes from the first range alone; the second input and the output must be at least
// that long.
template <class _Ep, class _F1, class _F2, class _F, class _Op>
__exec::__enable<_Ep, _F> transform(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2, _F __result,
                                    _Op __op) {
  // The same offset is applied to all three iterators, which keeps the inputs paired as they are
  // in order. The end of the output is worked out from the length afterwards, because the ends
  // returned by the separate pieces are dropped. __op is shared by reference and may be called
  // from several threads at once.
  if constexpr (__exec::__splittable<_Ep, _F1, _F2, _F>)
    if (__exec::__split(__last1 - __first1, [&](ptrdiff_t __b, ptrdiff_t __e) {
          std::transform(__first1 + __b, __first1 + __e, __first2 + __b, __result + __b, __op);
        }))
      return __result + (__last1 - __first1);
  return __exec::__run([&] { return std::transform(__first1, __last1, __first2, __result, __op); });
}
// Both values are passed on as references. Neither should refer to an element of the range, since
// that element can be overwritten while later ones are still being compared.
template <class _Ep, class _F, class _Tp>
__exec::__enable<_Ep> replace(_Ep&&, _F __first, _F __last, const _Tp& __old_value,
                              const _Tp& __new_value) {
  __exec::__run([&] { std::replace(__first, __last, __old_value, __new_value); });
}
template <class _Ep, class _F, class _Pred, class _Tp>
__exec::__enable<_Ep> replace_if(_Ep&&, _F __first, _F __last, _Pred __pred,
                                 const _Tp& __new_value) {
  __exec::__run([&] { std::replace_if(__first, __last, __pred, __new_value); });
}
// Every input element produces one output element, either itself or the new value, so the output
// needs room for the full input length. The input is left unchanged.
template <class _Ep, class _F1, class _F2, class _Tp>
__exec::__enable<_Ep, _F2> replace_copy(_Ep&&, _F1 __first, _F1 __last, _F2 __result,
                                        const _Tp& __old_value, const _Tp& __new_value) {
  return __exec::__run(
      [&] { return std::replace_copy(__first, __last, __result, __old_value, __new_value); });
}
template <class _Ep, class _F1, class _F2, class _Pred, class _Tp>
__exec::__enable<_Ep, _F2> replace_copy_if(_Ep&&, _F1 __first, _F1 __last, _F2 __result,
                                           _Pred __pred, const _Tp& __new_value) {
  return __exec::__run(
      [&] { return std::replace_copy_if(__first, __last, __result, __pred, __new_value); });
}
// As with replace, the value is a reference and should not name an element that the fill itself
// assigns to.
template <class _Ep, class _F, class _Tp>
__exec::__enable<_Ep> fill(_Ep&&, _F __first, _F __last, const _Tp& __value) {
  __exec::__run([&] { std::fill(__first, __last, __value); });
}
// The result is the position after the last element filled, or __first when the count is zero or
// less.
template <class _Ep, class _F, class _Size, class _Tp>
__exec::__enable<_Ep, _F> fill_n(_Ep&&, _F __first, _Size __n, const _Tp& __value) {
  return __exec::__run([&] { return std::fill_n(__first, __n, __value); });
}
// The generator is called once for each element, in range order, as there is no splitting path
// here. The sequential algorithm takes it by value, so a counter held inside the caller's object
// does not advance.
template <class _Ep, class _F, class _Gen>
__exec::__enable<_Ep> generate(_Ep&&, _F __first, _F __last, _Gen __gen) {
  __exec::__run([&] { std::generate(__first, __last, __gen); });
}
template <class _Ep, class _F, class _Size, class _Gen>
__exec::__enable<_Ep, _F> generate_n(_Ep&&, _F __first, _Size __n, _Gen __gen) {
  return __exec::__run([&] { return std::generate_n(__first, __n, __gen); });
}
// Shifts the kept elements to the front and gives the new logical end; the container does not
// shrink. Removing 1 from 1 2 1 3 leaves 2 3 in front and gives offset 2. The elements from there
// on hold unspecified values until the caller erases them. The value should not refer into the
// range, since the shifting may overwrite it.
template <class _Ep, class _F, class _Tp>
__exec::__enable<_Ep, _F> remove(_Ep&&, _F __first, _F __last, const _Tp& __value) {
  return __exec::__run([&] { return std::remove(__first, __last, __value); });
}
template <class _Ep, class _F, class _Pred>
__exec::__enable<_Ep, _F> remove_if(_Ep&&, _F __first, _F __last, _Pred __pred) {
  return __exec::__run([&] { return std::remove_if(__first, __last, __pred); });
}
// Copies the elements that do not equal the value and keeps their order. The distance from
// __result to the returned position is the number kept.
template <class _Ep, class _F1, class _F2, class _Tp>
__exec::__enable<_Ep, _F2> remove_copy(_Ep&&, _F1 __first, _F1 __last, _F2 __result,
                                       const _Tp& __value) {
  return __exec::__run([&] { return std::remove_copy(__first, __last, __result, __value); });
}
template <class _Ep, class _F1, class _F2, class _Pred>
__exec::__enable<_Ep, _F2> remove_copy_if(_Ep&&, _F1 __first, _F1 __last, _F2 __result,
                                          _Pred __pred) {
  return __exec::__run([&] { return std::remove_copy_if(__first, __last, __result, __pred); });
}
// Drops repeats only where they are neighbours, so 1 1 2 1 becomes 1 2 1. Sort first to be rid of
// all duplicates. As with remove, the caller has to erase from the returned position on.
template <class _Ep, class _F>
__exec::__enable<_Ep, _F> unique(_Ep&&, _F __first, _F __last) {
  return __exec::__run([&] { return std::unique(__first, __last); });
}
template <class _Ep, class _F, class _Pred>
__exec::__enable<_Ep, _F> unique(_Ep&&, _F __first, _F __last, _Pred __pred) {
  return __exec::__run([&] { return std::unique(__first, __last, __pred); });
}
// Writes the first element of each run of equal neighbours. An empty input writes nothing and
// gives __result.
template <class _Ep, class _F1, class _F2>
__exec::__enable<_Ep, _F2> unique_copy(_Ep&&, _F1 __first, _F1 __last, _F2 __result) {
  return __exec::__run([&] { return std::unique_copy(__first, __last, __result); });
}
template <class _Ep, class _F1, class _F2, class _Pred>
__exec::__enable<_Ep, _F2> unique_copy(_Ep&&, _F1 __first, _F1 __last, _F2 __result, _Pred __pred) {
  return __exec::__run([&] { return std::unique_copy(__first, __last, __result, __pred); });
}
template <class _Ep, class _Bi>
__exec::__enable<_Ep> reverse(_Ep&&, _Bi __first, _Bi __last) {
  __exec::__run([&] { std::reverse(__first, __last); });
}
// The output must not overlap the input, because the last input element is written first. Use
// reverse to turn a range round in place.
template <class _Ep, class _Bi, class _F>
__exec::__enable<_Ep, _F> reverse_copy(_Ep&&, _Bi __first, _Bi __last, _F __result) {
  return __exec::__run([&] { return std::reverse_copy(__first, __last, __result); });
}
// Brings __middle to the front and gives the new place of the element that was first, __first +
// (__last - __middle). Rotating 1 2 3 4 5 about the 3 gives 3 4 5 1 2 and offset 3. __middle may
// equal either end, and then the order does not change.
template <class _Ep, class _F>
__exec::__enable<_Ep, _F> rotate(_Ep&&, _F __first, _F __middle, _F __last) {
  return __exec::__run([&] { return std::rotate(__first, __middle, __last); });
}
template <class _Ep, class _F1, class _F2>
__exec::__enable<_Ep, _F2> rotate_copy(_Ep&&, _F1 __first, _F1 __middle, _F1 __last, _F2 __result) {
  return __exec::__run([&] { return std::rotate_copy(__first, __middle, __last, __result); });
}

// Partitions.

template <class _Ep, class _F, class _Pred>
__exec::__enable<_Ep, bool> is_partitioned(_Ep&&, _F __first, _F __last, _Pred __pred) {
  // True when no element satisfying the predicate comes after one that fails it. An empty range
  // counts as partitioned.
  return __exec::__run([&] { return std::is_partitioned(__first, __last, __pred); });
}
// Gives the start of the second group, the elements that fail the predicate. The order within both
// groups may change; stable_partition keeps it.
template <class _Ep, class _F, class _Pred>
__exec::__enable<_Ep, _F> partition(_Ep&&, _F __first, _F __last, _Pred __pred) {
  return __exec::__run([&] { return std::partition(__first, __last, __pred); });
}
template <class _Ep, class _Bi, class _Pred>
__exec::__enable<_Ep, _Bi> stable_partition(_Ep&&, _Bi __first, _Bi __last, _Pred __pred) {
  return __exec::__run([&] { return std::stable_partition(__first, __last, __pred); });
}
// Each element goes to exactly one of the two outputs, and the pair gives the ends of both. The
// outputs must not overlap the input. Neither length is known beforehand, so each output needs
// room for the worst case, the full input.
template <class _Ep, class _F, class _F1, class _F2, class _Pred>
__exec::__enable<_Ep, pair<_F1, _F2>> partition_copy(_Ep&&, _F __first, _F __last, _F1 __out_true,
                                                     _F2 __out_false, _Pred __pred) {
  return __exec::__run(
      [&] { return std::partition_copy(__first, __last, __out_true, __out_false, __pred); });
}

// Sorting and the operations on sorted ranges.

namespace __exec {
// Cuts the range with the sequential sort's partition, the segments of
// each level cut in parallel, until there are a few segments a thread or
// they are short; then sorts the segments in parallel. False, having done
// nothing, when the range is not worth splitting.
template <class _Ra, class _Compare>
bool __sort(_Ra __first, _Ra __last, _Compare& __comp) {
  // Decided before any element moves, so a false return lets the caller run the sequential sort on
  // the untouched range.
  const size_t __want = __pieces(__last - __first, __sort_cutoff);
  if (__want < 2) return false;
  // The segment bounds live in fixed arrays on the stack, so the split needs no allocation for
  // them. The target is held to 32, half the array size, because a round can double the count: the
  // loop body runs with at most 31 segments, which yield at most 62 and fit in 64.
  enum { __most = 64 };
  const size_t __target = __want < __most / 2 ? __want : __most / 2;
  _Ra __b[__most], __e[__most];
  // The starting state is one segment that covers the whole range. From here on, segments __b[i]
  // to __e[i] are disjoint and in range order, and an element outside them is already in its final
  // place.
  size_t __k = 1;
  __b[0] = __first;
  __e[0] = __last;
  // Each round cuts every long segment once. With a target of 6 and even cuts the count goes 1, 2,
  // 4, 8 and stops, so it may overshoot the target.
  while (__k < __target) {
    // New bounds go to separate arrays because the pieces of this round are still reading the old
    // ones.
    _Ra __nb[__most], __ne[__most];
    auto __cut = [&](size_t __i) {
      // __c starts as the segment's end, which marks a segment too short to cut. Its left half is
      // then the whole segment and its right half is empty.
      _Ra __c = __e[__i];
      if (__e[__i] - __b[__i] >= __sort_cutoff) {
        bool __swapped;
        // Afterwards the pivot sits at __c, with nothing before it that belongs after it and the
        // reverse. The __swapped result is required by the call but not used here.
        __c = __algo::__partition_pivot(__b[__i], __e[__i], __comp, __swapped);
      }
      // Segment __i writes slots 2 * __i and 2 * __i + 1 and no others, so parallel cuts do not
      // collide and the new list stays in range order.
      __nb[2 * __i] = __b[__i];
      __ne[2 * __i] = __c;
      // Leaves the pivot out of both halves, as it is already in its final place: a segment [0,
      // 5000) with its pivot at 2000 becomes [0, 2000) and [2001, 5000). An uncut segment must not
      // be stepped past, as its __c may be the end of the whole range.
      __nb[2 * __i + 1] = __c == __e[__i] ? __c : __c + 1;
      __ne[2 * __i + 1] = __e[__i];
    };
    // All cuts of the round have to be finished before the new bounds are read below.
    __for_pieces(__k, __cut);
    bool __cut_any = false;
    // A left half that ends where its segment ended means that segment was not cut.
    for (size_t __i = 0; __i < __k; ++__i) __cut_any |= __ne[2 * __i] != __e[__i];
    // If every segment was too short, another round would produce the same list for ever. The
    // break comes before the lists are packed, so __b and __e still describe the segments to be
    // sorted.
    if (!__cut_any) break;
    size_t __m = 0;
    // Packs the new list back into __b and __e and drops halves of zero or one element, which need
    // no sorting. This also removes the empty right halves of uncut segments, so they do not use
    // up room in the arrays.
    for (size_t __i = 0; __i < 2 * __k; ++__i)
      if (__ne[__i] - __nb[__i] > 1) {
        __b[__m] = __nb[__i];
        __e[__m++] = __ne[__i];
      }
    __k = __m;
  }
  // No merge is needed afterwards: segments hold disjoint stretches of the final order, with the
  // pivots already between them. The comparator may be in use by several threads at once, so it
  // must not change shared state.
  auto __finish = [&](size_t __i) { std::sort(__b[__i], __e[__i], __comp); };
  __for_pieces(__k, __finish);
  return true;
}
}  // namespace __exec

// The split path is tried first and does the entire sort when it returns true. The order of equal
// elements is unspecified on both paths, and may differ between them.
template <class _Ep, class _Ra, class _Compare>
__exec::__enable<_Ep> sort(_Ep&&, _Ra __first, _Ra __last, _Compare __comp) {
  if constexpr (__exec::__splittable<_Ep, _Ra>)
    if (__exec::__sort(__first, __last, __comp)) return;
  __exec::__run([&] { std::sort(__first, __last, __comp); });
}
// Supplies __less_op and passes the policy on, so that the overload above still sees its type and
// can split. Dropping the policy here would select the sequential sort.
template <class _Ep, class _Ra>
__exec::__enable<_Ep> sort(_Ep&& __policy, _Ra __first, _Ra __last) {
  std::sort(__policy, __first, __last, __less_op());
}
// Equal elements keep their order. __sort cannot be reused for this, because it finishes with
// std::sort, which gives no such promise.
template <class _Ep, class _Ra>
__exec::__enable<_Ep> stable_sort(_Ep&&, _Ra __first, _Ra __last) {
  __exec::__run([&] { std::stable_sort(__first, __last); });
}
template <class _Ep, class _Ra, class _Compare>
__exec::__enable<_Ep> stable_sort(_Ep&&, _Ra __first, _Ra __last, _Compare __comp) {
  __exec::__run([&] { std::stable_sort(__first, __last, __comp); });
}
// Puts the smallest __middle - __first elements in order at the front. The rest end up after
// __middle in no particular order.
template <class _Ep, class _Ra>
__exec::__enable<_Ep> partial_sort(_Ep&&, _Ra __first, _Ra __middle, _Ra __last) {
  __exec::__run([&] { std::partial_sort(__first, __middle, __last); });
}
template <class _Ep, class _Ra, class _Compare>
__exec::__enable<_Ep> partial_sort(_Ep&&, _Ra __first, _Ra __middle, _Ra __last, _Compare __comp) {
  __exec::__run([&] { std::partial_sort(__first, __middle, __last, __comp); });
}
// The output range sets how many elements are wanted. With ten inputs and room for three, the
// three smallest are written in order and the result is __result_first + 3; with two inputs it is
// __result_first + 2.
template <class _Ep, class _F, class _Ra>
__exec::__enable<_Ep, _Ra> partial_sort_copy(_Ep&&, _F __first, _F __last, _Ra __result_first,
                                             _Ra __result_last) {
  return __exec::__run(
      [&] { return std::partial_sort_copy(__first, __last, __result_first, __result_last); });
}
template <class _Ep, class _F, class _Ra, class _Compare>
__exec::__enable<_Ep, _Ra> partial_sort_copy(_Ep&&, _F __first, _F __last, _Ra __result_first,
                                             _Ra __result_last, _Compare __comp) {
  return __exec::__run([&] {
    return std::partial_sort_copy(__first, __last, __result_first, __result_last, __comp);
  });
}
// Ranges of zero or one element are sorted, and equal neighbours do not break the order.
template <class _Ep, class _F>
__exec::__enable<_Ep, bool> is_sorted(_Ep&&, _F __first, _F __last) {
  return __exec::__run([&] { return std::is_sorted(__first, __last); });
}
template <class _Ep, class _F, class _Compare>
__exec::__enable<_Ep, bool> is_sorted(_Ep&&, _F __first, _F __last, _Compare __comp) {
  return __exec::__run([&] { return std::is_sorted(__first, __last, __comp); });
}
// Gives the end of the longest sorted prefix. For 1 3 2 4 that is offset 2, the first element
// smaller than the one before it.
template <class _Ep, class _F>
__exec::__enable<_Ep, _F> is_sorted_until(_Ep&&, _F __first, _F __last) {
  return __exec::__run([&] { return std::is_sorted_until(__first, __last); });
}
template <class _Ep, class _F, class _Compare>
__exec::__enable<_Ep, _F> is_sorted_until(_Ep&&, _F __first, _F __last, _Compare __comp) {
  return __exec::__run([&] { return std::is_sorted_until(__first, __last, __comp); });
}
// Only the element at __nth is sure to be where a full sort would put it; nothing before it is
// greater and nothing after it is smaller. With __nth equal to __last there is nothing to place.
template <class _Ep, class _Ra>
__exec::__enable<_Ep> nth_element(_Ep&&, _Ra __first, _Ra __nth, _Ra __last) {
  __exec::__run([&] { std::nth_element(__first, __nth, __last); });
}
template <class _Ep, class _Ra, class _Compare>
__exec::__enable<_Ep> nth_element(_Ep&&, _Ra __first, _Ra __nth, _Ra __last, _Compare __comp) {
  __exec::__run([&] { std::nth_element(__first, __nth, __last, __comp); });
}
// Both inputs must already be sorted. Among equal elements those of the first range come first.
// The output needs room for both lengths together and must not overlap either input.
template <class _Ep, class _F1, class _F2, class _F>
__exec::__enable<_Ep, _F> merge(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2, _F2 __last2,
                                _F __result) {
  return __exec::__run([&] { return std::merge(__first1, __last1, __first2, __last2, __result); });
}
template <class _Ep, class _F1, class _F2, class _F, class _Compare>
__exec::__enable<_Ep, _F> merge(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2, _F2 __last2,
                                _F __result, _Compare __comp) {
  return __exec::__run(
      [&] { return std::merge(__first1, __last1, __first2, __last2, __result, __comp); });
}
// The two neighbouring parts [__first, __middle) and [__middle, __last) must each be sorted by the
// same order. Equal elements of the left part stay ahead of those of the right.
template <class _Ep, class _Bi>
__exec::__enable<_Ep> inplace_merge(_Ep&&, _Bi __first, _Bi __middle, _Bi __last) {
  __exec::__run([&] { std::inplace_merge(__first, __middle, __last); });
}
template <class _Ep, class _Bi, class _Compare>
__exec::__enable<_Ep> inplace_merge(_Ep&&, _Bi __first, _Bi __middle, _Bi __last, _Compare __comp) {
  __exec::__run([&] { std::inplace_merge(__first, __middle, __last, __comp); });
}
// Repeats count: 1 2 2 3 includes 2 2 but not 2 2 2. Both ranges must be sorted, and an empty
// second range is always included.
template <class _Ep, class _F1, class _F2>
__exec::__enable<_Ep, bool> includes(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2, _F2 __last2) {
  return __exec::__run([&] { return std::includes(__first1, __last1, __first2, __last2); });
}
template <class _Ep, class _F1, class _F2, class _Compare>
__exec::__enable<_Ep, bool> includes(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2, _F2 __last2,
                                     _Compare __comp) {
  return __exec::__run([&] { return std::includes(__first1, __last1, __first2, __last2, __comp); });
}
// Repeats are not added up. A value found three times in the first range and twice in the second
// is written three times, the larger count, which is where this differs from merge.
template <class _Ep, class _F1, class _F2, class _F>
__exec::__enable<_Ep, _F> set_union(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2, _F2 __last2,
                                    _F __result) {
  return __exec::__run(
      [&] { return std::set_union(__first1, __last1, __first2, __last2, __result); });
}
template <class _Ep, class _F1, class _F2, class _F, class _Compare>
__exec::__enable<_Ep, _F> set_union(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2, _F2 __last2,
                                    _F __result, _Compare __comp) {
  return __exec::__run(
      [&] { return std::set_union(__first1, __last1, __first2, __last2, __result, __comp); });
}
// Writes a value as often as the smaller of its two counts, and takes the elements from the first
// range. This matters when equivalent elements are not identical.
template <class _Ep, class _F1, class _F2, class _F>
__exec::__enable<_Ep, _F> set_intersection(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2,
                                           _F2 __last2, _F __result) {
  return __exec::__run(
      [&] { return std::set_intersection(__first1, __last1, __first2, __last2, __result); });
}
template <class _Ep, class _F1, class _F2, class _F, class _Compare>
__exec::__enable<_Ep, _F> set_intersection(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2,
                                           _F2 __last2, _F __result, _Compare __comp) {
  return __exec::__run([&] {
    return std::set_intersection(__first1, __last1, __first2, __last2, __result, __comp);
  });
}
// Counts are subtracted: three copies in the first range and one in the second leave two. Values
// found only in the second range are ignored.
template <class _Ep, class _F1, class _F2, class _F>
__exec::__enable<_Ep, _F> set_difference(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2,
                                         _F2 __last2, _F __result) {
  return __exec::__run(
      [&] { return std::set_difference(__first1, __last1, __first2, __last2, __result); });
}
template <class _Ep, class _F1, class _F2, class _F, class _Compare>
__exec::__enable<_Ep, _F> set_difference(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2,
                                         _F2 __last2, _F __result, _Compare __comp) {
  return __exec::__run(
      [&] { return std::set_difference(__first1, __last1, __first2, __last2, __result, __comp); });
}
// Writes a value as often as its two counts differ, so three copies against one leave two,
// whichever range has more.
template <class _Ep, class _F1, class _F2, class _F>
__exec::__enable<_Ep, _F> set_symmetric_difference(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2,
                                                   _F2 __last2, _F __result) {
  return __exec::__run([&] {
    return std::set_symmetric_difference(__first1, __last1, __first2, __last2, __result);
  });
}
// The comparator must be the one both inputs were sorted by, as in the other set operations; the
// walk relies on it to decide which range to advance.
template <class _Ep, class _F1, class _F2, class _F, class _Compare>
__exec::__enable<_Ep, _F> set_symmetric_difference(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2,
                                                   _F2 __last2, _F __result, _Compare __comp) {
  return __exec::__run([&] {
    return std::set_symmetric_difference(__first1, __last1, __first2, __last2, __result, __comp);
  });
}

// Heaps, minimum and maximum, lexicographical comparison.

template <class _Ep, class _Ra>
__exec::__enable<_Ep, bool> is_heap(_Ep&&, _Ra __first, _Ra __last) {
  // A heap here has its greatest element first, as make_heap leaves it. Ranges of zero or one
  // element are heaps.
  return __exec::__run([&] { return std::is_heap(__first, __last); });
}
template <class _Ep, class _Ra, class _Compare>
__exec::__enable<_Ep, bool> is_heap(_Ep&&, _Ra __first, _Ra __last, _Compare __comp) {
  return __exec::__run([&] { return std::is_heap(__first, __last, __comp); });
}
// Gives the end of the longest prefix that is a heap, which is __last exactly when is_heap is
// true.
template <class _Ep, class _Ra>
__exec::__enable<_Ep, _Ra> is_heap_until(_Ep&&, _Ra __first, _Ra __last) {
  return __exec::__run([&] { return std::is_heap_until(__first, __last); });
}
template <class _Ep, class _Ra, class _Compare>
__exec::__enable<_Ep, _Ra> is_heap_until(_Ep&&, _Ra __first, _Ra __last, _Compare __comp) {
  return __exec::__run([&] { return std::is_heap_until(__first, __last, __comp); });
}
// Gives the first of several equal smallest elements, and __last for an empty range, so test the
// result before reading through it.
template <class _Ep, class _F>
__exec::__enable<_Ep, _F> min_element(_Ep&&, _F __first, _F __last) {
  return __exec::__run([&] { return std::min_element(__first, __last); });
}
template <class _Ep, class _F, class _Compare>
__exec::__enable<_Ep, _F> min_element(_Ep&&, _F __first, _F __last, _Compare __comp) {
  return __exec::__run([&] { return std::min_element(__first, __last, __comp); });
}
// Gives the first of several equal greatest elements. minmax_element differs here and gives the
// last of them.
template <class _Ep, class _F>
__exec::__enable<_Ep, _F> max_element(_Ep&&, _F __first, _F __last) {
  return __exec::__run([&] { return std::max_element(__first, __last); });
}
template <class _Ep, class _F, class _Compare>
__exec::__enable<_Ep, _F> max_element(_Ep&&, _F __first, _F __last, _Compare __comp) {
  return __exec::__run([&] { return std::max_element(__first, __last, __comp); });
}
// For 2 1 1 2 the pair is offsets 1 and 3: the first smallest and the last greatest. An empty
// range gives __first twice.
template <class _Ep, class _F>
__exec::__enable<_Ep, pair<_F, _F>> minmax_element(_Ep&&, _F __first, _F __last) {
  return __exec::__run([&] { return std::minmax_element(__first, __last); });
}
template <class _Ep, class _F, class _Compare>
__exec::__enable<_Ep, pair<_F, _F>> minmax_element(_Ep&&, _F __first, _F __last, _Compare __comp) {
  return __exec::__run([&] { return std::minmax_element(__first, __last, __comp); });
}
// The first differing pair decides. If one range is a prefix of the other, the shorter is less, so
// 1 2 comes before 1 2 0. Equal ranges, two empty ones included, give false.
template <class _Ep, class _F1, class _F2>
__exec::__enable<_Ep, bool> lexicographical_compare(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2,
                                                    _F2 __last2) {
  return __exec::__run(
      [&] { return std::lexicographical_compare(__first1, __last1, __first2, __last2); });
}
// Elements are equivalent when the comparator is false both ways round, so no equality operator is
// needed.
template <class _Ep, class _F1, class _F2, class _Compare>
__exec::__enable<_Ep, bool> lexicographical_compare(_Ep&&, _F1 __first1, _F1 __last1, _F2 __first2,
                                                    _F2 __last2, _Compare __comp) {
  return __exec::__run(
      [&] { return std::lexicographical_compare(__first1, __last1, __first2, __last2, __comp); });
}

}  // namespace std

#endif
