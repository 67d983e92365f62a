// Debug mode's std::forward_list: the plain list with checked positions
// (an insertion after the end, an erasure after the last element), whose
// erased elements' iterators alone become singular.
#ifndef _TESSEL_DEBUG_FORWARD_LIST_H
#define _TESSEL_DEBUG_FORWARD_LIST_H

#include <__tessel/debug/container.h>

namespace std {
// Adds position checks and iterator tracking to the plain singly linked list. Since nodes do not
// move in memory, insertions leave iterators alone, erasures make singular those at the erased
// nodes, and splicing or merging hands iterators over to the list that receives the nodes.
// Positions name the node before the one affected, so members step once from __pos to find the
// node whose iterators matter. The before-begin position belongs to one list object, while the
// past-the-end one is common to all lists, and both are left out when iterators follow elements.
inline namespace __debug {

// Tracking relies on comparing plain iterators, which are equal when they refer to the same node;
// the element values play no part in it.
template <class _Tp, class _Alloc = allocator<_Tp>>
class forward_list : public __zarn_debug::_Safe_sequence<forward_list<_Tp, _Alloc>>,
                     public __cxx1998::forward_list<_Tp, _Alloc> {
 public:
  // Calls with this prefix reach the plain list. Members brought in unchanged, such as push_front,
  // sort and reverse, neither destroy a node nor take a position, so they need no check.
  typedef __cxx1998::forward_list<_Tp, _Alloc> _Base;

  _TESSEL_DEBUG_SEQUENCE_COMMON(forward_list)

  iterator before_begin() noexcept { return iterator(_Base::before_begin(), this); }
  // Wrapped with this list as owner, so that the position passes the checks of the _after members.
  const_iterator before_begin() const noexcept {
    return const_iterator(_Base::before_begin(), this);
  }
  const_iterator cbefore_begin() const noexcept { return before_begin(); }

  using _Base::empty;
  using _Base::max_size;
  _TESSEL_DEBUG_END_ACCESS(forward_list, front, )
  using _Base::emplace_front;
  using _Base::push_front;
  void pop_front() noexcept {
    __zarn_debug::__check_nonempty(*this, "std::forward_list::pop_front");
    // Runs while the node still exists; once it is popped, begin() already names the next element,
    // and the wrong iterators would become singular.
    _M_invalidate_node(_Base::begin());
    _Base::pop_front();
  }

  // No invalidation follows because linking in a node leaves the others where they are. The
  // returned iterator refers to the new element, not to __pos.
  template <class... _Args>
  iterator emplace_after(const_iterator __pos, _Args&&... __args) {
    _M_check_insert_after(__pos, "std::forward_list::emplace_after");
    return iterator(_Base::emplace_after(__pos.base(), std::forward<_Args>(__args)...), this);
  }
  iterator insert_after(const_iterator __pos, const _Tp& __v) { return emplace_after(__pos, __v); }
  iterator insert_after(const_iterator __pos, _Tp&& __v) {
    return emplace_after(__pos, std::move(__v));
  }
  // With __n of 0 the plain list returns the position it was given, so the caller gets __pos back
  // as a mutable iterator.
  iterator insert_after(const_iterator __pos, size_type __n, const _Tp& __v) {
    _M_check_insert_after(__pos, "std::forward_list::insert_after");
    return iterator(_Base::insert_after(__pos.base(), __n, __v), this);
  }
  // The category condition leaves insert_after(pos, 3, 7) on a list of int to the count overload,
  // which two equal int arguments would otherwise miss.
  template <class _InIter, class = enable_if_t<__has_category<_InIter, input_iterator_tag>::value>>
  iterator insert_after(const_iterator __pos, _InIter __first, _InIter __last) {
    _M_check_insert_after(__pos, "std::forward_list::insert_after");
    __zarn_debug::__check_input_range(*this, __first, __last, "std::forward_list::insert_after");
    return iterator(_Base::insert_after(__pos.base(), __zarn_debug::__unsafe(__first),
                                        __zarn_debug::__unsafe(__last)),
                    this);
  }
  iterator insert_after(const_iterator __pos, initializer_list<_Tp> __l) {
    return insert_after(__pos, __l.begin(), __l.end());
  }

  iterator erase_after(const_iterator __pos) noexcept {
    _M_check_erase_after(__pos);
    // The erased node is the one after __pos, so __pos stays usable. The check above has made sure
    // that this step reaches an element.
    _M_invalidate_node(std::next(__pos.base()));
    return iterator(_Base::erase_after(__pos.base()), this);
  }
  // Erases the elements strictly between the two positions. In a list of 1 2 3 4 with __pos at 1
  // and __last at 4, the iterators at 2 and 3 become singular and the result refers to 4. __last
  // may be the past-the-end position, but __pos may not.
  iterator erase_after(const_iterator __pos, const_iterator __last) noexcept {
    _TESSEL_DEBUG_VERIFY(__pos._M_attached_to(this) && __last._M_attached_to(this),
                         "std::forward_list::erase_after",
                         _M_message(::__zarn_debug::__msg_erase_different)
                             ._M_sequence_of(*this, "this")
                             ._M_iterator_of(__pos, "__pos"));
    // The two ends must differ, because the open range needs __pos to lie before __last. The
    // singular tests stand in front so that the range walk is not started from an iterator without
    // a position.
    _TESSEL_DEBUG_VERIFY(!__pos._M_singular() && !__last._M_singular() && !__pos._M_is_end() &&
                             __pos.base() != __last.base() &&
                             _M_valid_range(__pos.base(), __last.base()),
                         "std::forward_list::erase_after",
                         _M_message(::__zarn_debug::__msg_valid_range2)
                             ._M_sequence_of(*this, "this")
                             ._M_iterator_of(__pos, "__pos")
                             ._M_iterator_of(__last, "__last"));
    // The walk follows the links between the nodes, so it has to finish before they are freed.
    for (_Base_const_iterator __i = std::next(__pos.base()); __i != __last.base(); ++__i)
      _M_invalidate_node(__i);
    return iterator(_Base::erase_after(__pos.base(), __last.base()), this);
  }
  _TESSEL_DEBUG_MEMBER_SWAP(forward_list, noexcept)
  void resize(size_type __n) {
    // The trim walks the nodes that are about to be cut off, so it must come before the plain
    // resize.
    _M_trim(__n);
    _Base::resize(__n);
  }
  void resize(size_type __n, const _Tp& __v) {
    _M_trim(__n);
    _Base::resize(__n, __v);
  }
  // Can come after the plain clear, unlike in pop_front: _M_invalidate_elements only compares
  // against the before-begin and past-the-end positions, which outlive the elements.
  void clear() noexcept {
    _Base::clear();
    _M_invalidate_elements();
  }

  // Takes over every element of __x together with its iterators, which stay valid but now belong
  // to this list.
  void splice_after(const_iterator __pos, forward_list& __x) noexcept {
    _M_check_insert_after(__pos, "std::forward_list::splice_after");
    // A list cannot be spliced into itself as a whole, since __pos would be among the nodes being
    // moved.
    _TESSEL_DEBUG_VERIFY(
        &__x != this, "std::forward_list::splice_after",
        _M_message(::__zarn_debug::__msg_self_splice)._M_sequence_of(*this, "this"));
    // Nodes will later be freed by this list's allocator, so both allocators have to be equal
    // before any node changes hands.
    _M_check_allocators(__x);
    // These two positions stay with __x, which is empty but usable afterwards; the predicate lets
    // every other iterator move.
    const _Base_const_iterator __bb = __x._Base::before_begin(), __xend = __x._Base::end();
    this->_M_transfer_from_if(
        __x, [__bb, __xend](_Base_const_iterator __i) { return __i != __bb && __i != __xend; });
    _Base::splice_after(__pos.base(), __x._M_base());
  }
  void splice_after(const_iterator __pos, forward_list&& __x) noexcept { splice_after(__pos, __x); }
  // Moves the single element after __i, not the one at __i; with 1 2 3 in __x and __i at 1, it is
  // 2 that moves.
  void splice_after(const_iterator __pos, forward_list& __x, const_iterator __i) noexcept {
    _M_check_insert_after(__pos, "std::forward_list::splice_after");
    _TESSEL_DEBUG_VERIFY(__i._M_attached_to(&__x), "std::forward_list::splice_after",
                         _M_message(::__zarn_debug::__msg_splice_other)
                             ._M_sequence_of(__x, "__x")
                             ._M_iterator_of(__i, "__i"));
    // Evaluated from left to right, so the step to the next node is taken only from a position
    // that has one. The last part refuses __i at the final element, after which there is nothing
    // to move.
    _TESSEL_DEBUG_VERIFY(!__i._M_singular() && !__i._M_is_end() &&
                             std::next(__i.base()) != _Base_const_iterator(__x._Base::end()),
                         "std::forward_list::splice_after",
                         _M_message(::__zarn_debug::__msg_splice_bad)._M_iterator_of(__i, "__i"));
    _M_check_allocators(__x);
    const _Base_const_iterator __node = std::next(__i.base());
    // The node would be moved to directly after itself, so the list stays as it is and no iterator
    // changes owner.
    if (__node == __pos.base()) return;
    this->_M_transfer_from_if(__x, [__node](_Base_const_iterator __j) { return __j == __node; });
    _Base::splice_after(__pos.base(), __x._M_base(), __i.base());
  }
  void splice_after(const_iterator __pos, forward_list&& __x, const_iterator __i) noexcept {
    splice_after(__pos, __x, __i);
  }
  // Moves the elements strictly between __before and __last; neither of these two positions moves
  // with them.
  void splice_after(const_iterator __pos, forward_list& __x, const_iterator __before,
                    const_iterator __last) noexcept {
    _M_check_insert_after(__pos, "std::forward_list::splice_after");
    _TESSEL_DEBUG_VERIFY(__before._M_attached_to(&__x) && __last._M_attached_to(&__x),
                         "std::forward_list::splice_after",
                         _M_message(::__zarn_debug::__msg_splice_other)
                             ._M_sequence_of(__x, "__x")
                             ._M_iterator_of(__before, "__before"));
    _TESSEL_DEBUG_VERIFY(!__before._M_singular() && !__before._M_is_end() &&
                             __x._M_valid_range(__before.base(), __last.base()),
                         "std::forward_list::splice_after",
                         _M_message(::__zarn_debug::__msg_valid_range2)
                             ._M_sequence_of(__x, "__x")
                             ._M_iterator_of(__before, "__before")
                             ._M_iterator_of(__last, "__last"));
    // Within one list the iterators already have the right owner and the allocator is the same, so
    // only links change.
    if (&__x != this) {
      _M_check_allocators(__x);
      // Turns the open range into a half-open one by starting one node later: with 1 2 3 4,
      // __before at 1 and __last at 4, the iterators at 2 and 3 are handed over.
      this->_M_transfer_range_from(__x, _Base_const_iterator(std::next(__before.base())),
                                   _Base_const_iterator(__last.base()));
    }
    _Base::splice_after(__pos.base(), __x._M_base(), __before.base(), __last.base());
  }
  void splice_after(const_iterator __pos, forward_list&& __x, const_iterator __before,
                    const_iterator __last) noexcept {
    splice_after(__pos, __x, __before, __last);
  }

  // Holds __v by reference, which works even for an element of this list because remove_if
  // destroys nothing until it returns.
  _TESSEL_DEBUG_REMOVED remove(const _Tp& __v) {
    return remove_if([&__v](const _Tp& __x) { return __x == __v; });
  }
  // Removed elements wait in a side list until the end: __v may be one.
  template <class _Pred>
  _TESSEL_DEBUG_REMOVED remove_if(_Pred __pred) {
    // Built with this list's allocator, since splicing between plain lists requires equal ones.
    // Its destructor frees the removed nodes on return, and also if __pred throws.
    _Base __dead(get_allocator());
    size_type __n = 0;
    // __prev is the last node kept, starting at before-begin so that the first element can be
    // removed like any other. In 1 2 2 3 with 2 removed, __prev stays at 1 while both 2s are
    // unlinked, then goes on to 3, and __n ends at 2.
    for (_Base_iterator __prev = _Base::before_begin(); std::next(__prev) != _Base::end();) {
      _Base_iterator __i = std::next(__prev);
      if (__pred(*__i)) {
        _M_invalidate_node(__i);
        // Unlinks the node after __prev. __prev must not advance here, because its next node is
        // now one that has not been tested yet.
        __dead.splice_after(__dead.before_begin(), _M_base(), __prev);
        ++__n;
      } else {
        __prev = __i;
      }
    }
    _TESSEL_DEBUG_RETURN_REMOVED(__n);
  }
  _TESSEL_DEBUG_REMOVED unique() { return unique(equal_to<_Tp>()); }
  template <class _Pred>
  _TESSEL_DEBUG_REMOVED unique(_Pred __pred) {
    // Holds the duplicates until the end, as in remove_if.
    _Base __dead(get_allocator());
    size_type __n = 0;
    // An empty list has no first element to compare with, and the loop's std::next would step from
    // the past-the-end position.
    if (!empty()) {
      for (_Base_iterator __prev = _Base::begin(); std::next(__prev) != _Base::end();) {
        _Base_iterator __i = std::next(__prev);
        // Compares with the last element kept, not with the neighbour just removed. For 1 2 3 and
        // a predicate that accepts a difference of at most 1, 2 is dropped against 1, then 3 is
        // compared with 1 and stays, giving 1 3.
        if (__pred(*__prev, *__i)) {
          _M_invalidate_node(__i);
          __dead.splice_after(__dead.before_begin(), _M_base(), __prev);
          ++__n;
        } else {
          __prev = __i;
        }
      }
    }
    _TESSEL_DEBUG_RETURN_REMOVED(__n);
  }

  void merge(forward_list& __x) { merge(__x, less<_Tp>()); }
  // Inside the function __x is an lvalue, so the call goes to the overload taking an lvalue
  // reference, and both forms share one implementation.
  void merge(forward_list&& __x) { merge(__x, less<_Tp>()); }
  template <class _Compare>
  void merge(forward_list& __x, _Compare __comp) {
    // Merging a list with itself has nothing to do, and handing its iterators over to itself would
    // make no sense.
    if (&__x == this) return;
    _M_check_allocators(__x);
    const _Base_const_iterator __bb = __x._Base::before_begin(), __xend = __x._Base::end();
    // All of the elements of __x move, so their iterators follow them here and remain valid, as
    // the standard has it for merge.
    this->_M_transfer_from_if(
        __x, [__bb, __xend](_Base_const_iterator __i) { return __i != __bb && __i != __xend; });
    _Base::merge(__x._M_base(), __comp);
  }
  template <class _Compare>
  void merge(forward_list&& __x, _Compare __comp) {
    merge(__x, __comp);
  }
  using _Base::reverse;
  using _Base::sort;

  // Needs the list as well as the position, because every list has a before-begin of its own.
  static bool _S_is_before_begin(const forward_list& __s,
                                 const _Base_const_iterator& __i) noexcept {
    return __i == __s._Base::cbefore_begin();
  }
  _TESSEL_DEBUG_WALK_RANGE
  // An assignment or a move from another allocator keeps the end.
  void _M_invalidate_replaced() const { _M_invalidate_elements(); }
  // Swaps and moves: the before-begin iterators stay with the list object
  // (the past-the-end one is tied to no list).
  void _M_invalidate_end() const {
    // Compares with the before-begin position alone, so iterators at elements are left for the
    // caller to deal with.
    const _Base_const_iterator __bb = _Base::before_begin();
    this->_M_invalidate_if([__bb](_Base_const_iterator __i) { return __i == __bb; });
  }

 private:
  // Makes singular every iterator at one node, however many there are. The position is captured by
  // value, so the loops that call this may go on to advance their own.
  void _M_invalidate_node(_Base_const_iterator __node) const {
    this->_M_invalidate_if([__node](_Base_const_iterator __i) { return __i == __node; });
  }
  // Every iterator but the before-begin and past-the-end ones.
  void _M_invalidate_elements() const {
    // Both positions are read afresh on each call and exist in an empty list too, so this works
    // after clear as well as before an assignment.
    const _Base_const_iterator __bb = _Base::before_begin(), __end = _Base::end();
    this->_M_invalidate_if(
        [__bb, __end](_Base_const_iterator __i) { return __i != __bb && __i != __end; });
  }
  // Makes singular the iterators past the first __n elements. The list keeps no size, so it has to
  // be walked: with 5 elements and __n of 2, the first loop stops at the third, and the second
  // loop handles the third to the fifth. If __n is the length or more, the first loop reaches the
  // end and nothing changes.
  void _M_trim(size_type __n) const {
    _Base_const_iterator __i = _Base::begin();
    const _Base_const_iterator __end = _Base::end();
    for (size_type __k = 0; __k < __n && __i != __end; ++__k) ++__i;
    for (; __i != __end; ++__i) _M_invalidate_node(__i);
  }
  // The before-begin position is allowed, being the way to insert at the front. The past-the-end
  // one is refused because there is no node there to link after. __func is the name of the calling
  // member, used in the report.
  void _M_check_insert_after(const const_iterator& __pos, const char* __func) const {
    __zarn_debug::__check_insert(__pos, *this, __func);
    _TESSEL_DEBUG_VERIFY(!__pos._M_is_end(), __func,
                         _M_message(::__zarn_debug::__msg_insert_after_end)
                             ._M_sequence_of(*this, "this")
                             ._M_iterator_of(__pos, "__pos"));
  }
  void _M_check_erase_after(const const_iterator& __pos) const {
    // A singular iterator is let through here on purpose, so that it fails the next check and is
    // reported as a bad position, not as one from a different list.
    _TESSEL_DEBUG_VERIFY(__pos._M_attached_to(this) || __pos._M_singular(),
                         "std::forward_list::erase_after",
                         _M_message(::__zarn_debug::__msg_erase_different)
                             ._M_sequence_of(*this, "this")
                             ._M_iterator_of(__pos, "__pos"));
    // The order matters: the step to the next node must not be tried from a singular or
    // past-the-end position. The last part refuses __pos at the final element, which has nothing
    // after it to erase.
    _TESSEL_DEBUG_VERIFY(!__pos._M_singular() && !__pos._M_is_end() &&
                             std::next(__pos.base()) != _Base_const_iterator(_Base::end()),
                         "std::forward_list::erase_after",
                         _M_message(::__zarn_debug::__msg_erase_after_bad)
                             ._M_sequence_of(*this, "this")
                             ._M_iterator_of(__pos, "__pos"));
  }
  // Compares the allocators by value, so two separate lists with equal ones may exchange nodes.
  // The report shows both lists.
  void _M_check_allocators(const forward_list& __x) const {
    _TESSEL_DEBUG_VERIFY(get_allocator() == __x.get_allocator(), "std::forward_list::splice_after",
                         _M_message(::__zarn_debug::__msg_splice_alloc)
                             ._M_sequence_of(*this, "this")
                             ._M_sequence_of(__x, "__x"));
  }
};

// The parameter list is in parentheses so that the comma between its two parameters does not split
// it into separate macro arguments.
_TESSEL_DEBUG_SWAP((class _Tp, class _Alloc), forward_list<_Tp, _Alloc>)

_TESSEL_DEBUG_LIST_ERASE(forward_list)

_TESSEL_DEBUG_SEQUENCE_GUIDE(forward_list)

}  // namespace __debug

_TESSEL_DEBUG_PMR_ALIAS(forward_list)

}  // namespace std

#endif
