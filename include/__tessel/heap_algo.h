// The heap algorithms (make_heap, push_heap, pop_heap, sort_heap,
// is_heap, is_heap_until), apart from <algorithm> for priority_queue.
// A value held outside the range while a hole moves is written back into
// the hole if a comparison throws, so the range keeps every element.
#ifndef _TESSEL_HEAP_ALGO_H
#define _TESSEL_HEAP_ALGO_H

#include <__tessel/algo_ops.h>
#include <__tessel/config.h>
#include <__tessel/iterator_base.h>
#include <__tessel/move.h>

namespace std {

// A value taken out of a range, and the hole it goes back into unless
// released.
template <class _RaIter>
struct __hole {
  typedef typename iterator_traits<_RaIter>::value_type _Value;
  _Value _M_value;
  _RaIter _M_pos;
  bool _M_armed;
  // The value is moved out first, so the slot at __pos holds a moved-from object until the hole is
  // filled.
  _TESSEL_CONSTEXPR20 __hole(_Value&& __v, _RaIter __pos)
      : _M_value(std::move(__v)), _M_pos(__pos), _M_armed(true) {}
  _TESSEL_CONSTEXPR20 ~__hole() {
    // Runs when an exception leaves the caller before _M_fill; _M_pos must name the current
    // moved-from slot, otherwise a live element is overwritten.
    if (_M_armed) *_M_pos = std::move(_M_value);
  }
  // Fills the hole for good.
  _TESSEL_CONSTEXPR20 void _M_fill() {
    // Disarmed before the assignment, so that if the assignment throws, the destructor does not
    // try it a second time during unwinding.
    _M_armed = false;
    *_M_pos = std::move(_M_value);
  }
  // A copy would be a second armed hole writing into the same slot.
  __hole(const __hole&) = delete;
  __hole& operator=(const __hole&) = delete;
};

namespace __heap {
// Moves the hole at __h up towards __top while the parent is less than the
// value, then fills it.
template <class _RaIter, class _Dist, class _Compare>
_TESSEL_CONSTEXPR20 void __sift_up(_RaIter __first, __hole<_RaIter>& __h, _Dist __index,
                                   _Dist __top, _Compare& __comp) {
  _Dist __parent = (__index - 1) / 2;
  // The index test comes first, so a hole at __top stops without a comparison. An equal parent
  // also stops the climb.
  while (__index > __top && __comp(*(__first + __parent), __h._M_value)) {
    *(__first + __index) = std::move(*(__first + __parent));
    __index = __parent;
    // Updated only after the parent has moved down, so at each comparison _M_pos is the slot just
    // emptied.
    __h._M_pos = __first + __index;
    __parent = (__index - 1) / 2;
  }
  __h._M_fill();
}
// With a hole at __index, moves the larger child up until the bottom, then
// sifts the value up from there (fewer comparisons than stopping early).
template <class _RaIter, class _Dist, class _Compare>
_TESSEL_CONSTEXPR20 void __adjust(_RaIter __first, __hole<_RaIter>& __h, _Dist __index, _Dist __len,
                                  _Compare& __comp) {
  // The final climb stops here: in __make the nodes above the starting index are not yet in heap
  // order.
  const _Dist __top = __index;
  _Dist __child = __index;
  // Runs while the node has two children. With __len 6 the bound is 2, so nodes 0 and 1 qualify,
  // while node 2 has just the left child 5.
  while (__child < (__len - 1) / 2) {
    __child = 2 * (__child + 1);
    // __child is the right child here; step back to the left one if the right is less. On a tie
    // the right child moves up.
    if (__comp(*(__first + __child), *(__first + (__child - 1)))) --__child;
    *(__first + __index) = std::move(*(__first + __child));
    __index = __child;
    __h._M_pos = __first + __index;
  }
  // An even length leaves the last parent with a left child alone. For __len 6 and __child 2,
  // __child becomes 6 and element 5 moves up.
  if ((__len & 1) == 0 && __child == (__len - 2) / 2) {
    __child = 2 * (__child + 1);
    *(__first + __index) = std::move(*(__first + (__child - 1)));
    __index = __child - 1;
    __h._M_pos = __first + __index;
  }
  __sift_up(__first, __h, __index, __top, __comp);
}
// Moves the root to __result and sifts the value that was there into the heap [__first, __last).
// The callers pass __result equal to __last, the slot just past the shrunken heap.
template <class _RaIter, class _Compare>
_TESSEL_CONSTEXPR20 void __pop(_RaIter __first, _RaIter __last, _RaIter __result,
                               _Compare& __comp) {
  typedef typename iterator_traits<_RaIter>::difference_type _Dist;
  __hole<_RaIter> __h(std::move(*__result), __result);
  *__result = std::move(*__first);
  // The old value's slot now holds the former root, so the hole moves to the emptied root.
  __h._M_pos = __first;
  __adjust(__first, __h, _Dist(0), _Dist(__last - __first), __comp);
}
template <class _RaIter, class _Compare>
_TESSEL_CONSTEXPR20 void __make(_RaIter __first, _RaIter __last, _Compare& __comp) {
  typedef typename iterator_traits<_RaIter>::difference_type _Dist;
  const _Dist __len = __last - __first;
  // An empty range would otherwise start at parent -1.
  if (__len < 2) return;
  // Starts at the last node with a child (2 for 6 elements, 1 for 5) and works back to the root,
  // so both subtrees of a node are heaps before it is sifted.
  for (_Dist __parent = (__len - 2) / 2;; --__parent) {
    __hole<_RaIter> __h(std::move(*(__first + __parent)), __first + __parent);
    __adjust(__first, __h, __parent, __len, __comp);
    if (__parent == 0) return;
  }
}
// Needs a heap on entry. Each pass puts the largest remaining element just behind the shrinking
// heap, which leaves the range ascending under __comp.
template <class _RaIter, class _Compare>
_TESSEL_CONSTEXPR20 void __sort(_RaIter __first, _RaIter __last, _Compare& __comp) {
  while (__last - __first > 1) {
    --__last;
    __pop(__first, __last, __last, __comp);
  }
}
template <class _RaIter, class _Compare>
_TESSEL_CONSTEXPR20 _RaIter __until(_RaIter __first, _RaIter __last, _Compare& __comp) {
  typedef typename iterator_traits<_RaIter>::difference_type _Dist;
  const _Dist __len = __last - __first;
  // Checks each child against its parent: in 9, 5, 8, 6 the child at 3 exceeds its parent at 1, so
  // position 3 is returned. Ranges of zero or one element give __last.
  for (_Dist __child = 1; __child < __len; ++__child)
    if (__comp(*(__first + (__child - 1) / 2), *(__first + __child))) return __first + __child;
  return __last;
}
}  // namespace __heap

// Expects [__first, __last - 1) to be a heap already, with the new element in the last position.
template <class _RaIter, class _Compare>
_TESSEL_CONSTEXPR20 void push_heap(_RaIter __first, _RaIter __last, _Compare __comp) {
  typedef typename iterator_traits<_RaIter>::difference_type _Dist;
  if (__last - __first < 2) return;
  __hole<_RaIter> __h(std::move(*(__last - 1)), __last - 1);
  __heap::__sift_up(__first, __h, _Dist((__last - __first) - 1), _Dist(0), __comp);
}
template <class _RaIter>
_TESSEL_CONSTEXPR20 void push_heap(_RaIter __first, _RaIter __last) {
  std::push_heap(__first, __last, __less_op());
}
// The largest element ends up at the old __last - 1 and the rest stay a heap; the range itself
// does not shrink, so the caller removes the element.
template <class _RaIter, class _Compare>
_TESSEL_CONSTEXPR20 void pop_heap(_RaIter __first, _RaIter __last, _Compare __comp) {
  if (__last - __first < 2) return;
  --__last;
  __heap::__pop(__first, __last, __last, __comp);
}
template <class _RaIter>
_TESSEL_CONSTEXPR20 void pop_heap(_RaIter __first, _RaIter __last) {
  std::pop_heap(__first, __last, __less_op());
}
template <class _RaIter, class _Compare>
_TESSEL_CONSTEXPR20 void make_heap(_RaIter __first, _RaIter __last, _Compare __comp) {
  __heap::__make(__first, __last, __comp);
}
template <class _RaIter>
_TESSEL_CONSTEXPR20 void make_heap(_RaIter __first, _RaIter __last) {
  std::make_heap(__first, __last, __less_op());
}
template <class _RaIter, class _Compare>
_TESSEL_CONSTEXPR20 void sort_heap(_RaIter __first, _RaIter __last, _Compare __comp) {
  __heap::__sort(__first, __last, __comp);
}
template <class _RaIter>
_TESSEL_CONSTEXPR20 void sort_heap(_RaIter __first, _RaIter __last) {
  std::sort_heap(__first, __last, __less_op());
}
template <class _RaIter, class _Compare>
_TESSEL_CONSTEXPR20 _RaIter is_heap_until(_RaIter __first, _RaIter __last, _Compare __comp) {
  return __heap::__until(__first, __last, __comp);
}
template <class _RaIter>
_TESSEL_CONSTEXPR20 _RaIter is_heap_until(_RaIter __first, _RaIter __last) {
  return std::is_heap_until(__first, __last, __less_op());
}
template <class _RaIter, class _Compare>
_TESSEL_CONSTEXPR20 bool is_heap(_RaIter __first, _RaIter __last, _Compare __comp) {
  return std::is_heap_until(__first, __last, __comp) == __last;
}
template <class _RaIter>
_TESSEL_CONSTEXPR20 bool is_heap(_RaIter __first, _RaIter __last) {
  return std::is_heap_until(__first, __last) == __last;
}

}  // namespace std

#endif
