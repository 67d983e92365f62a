// Debug mode's std::list: the plain list with checked positions, ranges
// and splices. Only the iterators of erased elements become singular;
// those of spliced or merged elements follow them to their new list.
#ifndef _TESSEL_DEBUG_LIST_H
#define _TESSEL_DEBUG_LIST_H

#include <__tessel/debug/container.h>

namespace std {
// Puts a checking layer over the plain list: a checked call verifies its arguments, updates the
// tracked iterators where needed, then hands the work to _Base. The _Safe_sequence base does the
// tracking and is told through predicates on base positions which iterators to invalidate or take
// over. For nodes about to be freed or moved, that update comes before the _Base call, while they
// are still linked in their old place; clear differs because it needs just the end position.
// Insertion moves no existing node, so it invalidates nothing. Positions returned by _Base are
// wrapped with this to become checked iterators.
inline namespace __debug {

// _Safe_sequence is the first base, so it is constructed before the plain list and destroyed after
// it.
template <class _Tp, class _Alloc = allocator<_Tp>>
class list : public __zarn_debug::_Safe_sequence<list<_Tp, _Alloc>>,
             public __cxx1998::list<_Tp, _Alloc> {
 public:
  // Calls qualified with _Base:: reach the unchecked members; without the qualifier they would
  // come back to the checked ones here.
  typedef __cxx1998::list<_Tp, _Alloc> _Base;

  _TESSEL_DEBUG_SEQUENCE_COMMON(list)
  _TESSEL_DEBUG_REVERSE_ITERATORS

  using _Base::empty;
  using _Base::max_size;
  using _Base::size;
  void resize(size_type __n) {
    // Must run before the shrink frees the nodes whose iterators it looks for.
    _M_trim(__n);
    _Base::resize(__n);
  }
  void resize(size_type __n, const _Tp& __v) {
    _M_trim(__n);
    _Base::resize(__n, __v);
  }

  _TESSEL_DEBUG_END_ACCESS(list, front, )
  _TESSEL_DEBUG_END_ACCESS(list, back, )

  using _Base::emplace_back;
  using _Base::emplace_front;
  using _Base::push_back;
  using _Base::push_front;
  void pop_front() noexcept {
    // The check comes first because begin() of an empty list is the end position, not a node.
    __zarn_debug::__check_nonempty(*this, "std::list::pop_front");
    _M_invalidate_node(_Base::begin());
    _Base::pop_front();
  }
  void pop_back() noexcept {
    __zarn_debug::__check_nonempty(*this, "std::list::pop_back");
    // Stepping back from the end is valid only once the list is known to be non-empty.
    _M_invalidate_node(std::prev(_Base::end()));
    _Base::pop_back();
  }

  template <class... _Args>
  iterator emplace(const_iterator __pos, _Args&&... __args) {
    __zarn_debug::__check_insert(__pos, *this, "std::list::emplace");
    return iterator(_Base::emplace(__pos.base(), std::forward<_Args>(__args)...), this);
  }
  // Both single-element forms go through emplace, which checks the position and wraps the result.
  iterator insert(const_iterator __pos, const _Tp& __x) { return emplace(__pos, __x); }
  iterator insert(const_iterator __pos, _Tp&& __x) { return emplace(__pos, std::move(__x)); }
  iterator insert(const_iterator __pos, size_type __n, const _Tp& __x) {
    __zarn_debug::__check_insert(__pos, *this, "std::list::insert");
    return iterator(_Base::insert(__pos.base(), __n, __x), this);
  }
  // The constraint keeps integers out: on a list<int>, insert(pos, 3, 7) would otherwise match
  // this template exactly and treat 3 and 7 as iterators instead of a count and a value.
  template <class _InIter, class = enable_if_t<__has_category<_InIter, input_iterator_tag>::value>>
  iterator insert(const_iterator __pos, _InIter __first, _InIter __last) {
    __zarn_debug::__check_insert(__pos, *this, "std::list::insert");
    __zarn_debug::__check_input_range(*this, __first, __last, "std::list::insert");
    return iterator(_Base::insert(__pos.base(), __zarn_debug::__unsafe(__first),
                                  __zarn_debug::__unsafe(__last)),
                    this);
  }
  iterator insert(const_iterator __pos, initializer_list<_Tp> __l) {
    return insert(__pos, __l.begin(), __l.end());
  }

  iterator erase(const_iterator __pos) noexcept {
    __zarn_debug::__check_erase(__pos, *this, "std::list::erase");
    // __pos.base() is read again after this, so invalidation has to leave the stored base position
    // usable.
    _M_invalidate_node(__pos.base());
    return iterator(_Base::erase(__pos.base()), this);
  }
  iterator erase(const_iterator __first, const_iterator __last) noexcept {
    __zarn_debug::__check_erase_range(__first, __last, *this, "std::list::erase");
    // Walks the nodes while they are still linked; __last is excluded, so its iterators stay
    // valid.
    for (_Base_const_iterator __i = __first.base(); __i != __last.base(); ++__i)
      _M_invalidate_node(__i);
    return iterator(_Base::erase(__first.base(), __last.base()), this);
  }
  _TESSEL_DEBUG_MEMBER_SWAP(list, noexcept)
  void clear() noexcept {
    // Clearing first is fine here: what follows compares positions with the end, which outlives
    // the elements, and walks no nodes.
    _Base::clear();
    _M_invalidate_elements();
  }

  void splice(const_iterator __pos, list& __x) noexcept {
    __zarn_debug::__check_insert(__pos, *this, "std::list::splice");
    _TESSEL_DEBUG_VERIFY(
        &__x != this, "std::list::splice",
        _M_message(::__zarn_debug::__msg_self_splice)._M_sequence_of(*this, "this"));
    _M_check_allocators(__x);
    // The end position of __x is left out of the transfer, since that position stays with __x when
    // its elements leave.
    const _Base_const_iterator __xend = __x._Base::end();
    this->_M_transfer_from_if(__x, [__xend](_Base_const_iterator __i) { return __i != __xend; });
    _Base::splice(__pos.base(), __x._M_base());
  }
  // A named rvalue reference is an lvalue, so this calls the list& overload rather than itself.
  void splice(const_iterator __pos, list&& __x) noexcept { splice(__pos, __x); }
  void splice(const_iterator __pos, list& __x, const_iterator __i) noexcept {
    __zarn_debug::__check_insert(__pos, *this, "std::list::splice");
    _TESSEL_DEBUG_VERIFY(__i._M_attached_to(&__x), "std::list::splice",
                         _M_message(::__zarn_debug::__msg_splice_other)
                             ._M_sequence_of(__x, "__x")
                             ._M_iterator_of(__i, "__i"));
    // Rules out the end of __x, which is attached to it but has no node to move.
    _TESSEL_DEBUG_VERIFY(__i._M_dereferenceable(), "std::list::splice",
                         _M_message(::__zarn_debug::__msg_splice_bad)._M_iterator_of(__i, "__i"));
    _M_check_allocators(__x);
    const _Base_const_iterator __node = __i.base();
    // Matches by node, so other iterators to the same element change owner too, not just __i.
    this->_M_transfer_from_if(__x, [__node](_Base_const_iterator __j) { return __j == __node; });
    _Base::splice(__pos.base(), __x._M_base(), __i.base());
  }
  void splice(const_iterator __pos, list&& __x, const_iterator __i) noexcept {
    splice(__pos, __x, __i);
  }
  void splice(const_iterator __pos, list& __x, const_iterator __first,
              const_iterator __last) noexcept {
    __zarn_debug::__check_insert(__pos, *this, "std::list::splice");
    _TESSEL_DEBUG_VERIFY(__first._M_attached_to(&__x) && __last._M_attached_to(&__x),
                         "std::list::splice",
                         _M_message(::__zarn_debug::__msg_splice_other)
                             ._M_sequence_of(__x, "__x")
                             ._M_iterator_of(__first, "__first"));
    _TESSEL_DEBUG_VERIFY(__x._M_valid_range(__first.base(), __last.base()), "std::list::splice",
                         _M_message(::__zarn_debug::__msg_valid_range)
                             ._M_iterator_of(__first, "__first")
                             ._M_iterator_of(__last, "__last"));
    // Within one list the iterators already have the right owner, so only __pos needs checking: it
    // may not lie in [__first, __last). With 1 2 3 4 and the range 2 3, __pos at 3 fails, while
    // __pos at 4 equals __last and passes.
    if (&__x == this) {
      for (_Base_const_iterator __j = __first.base(); __j != __last.base(); ++__j)
        _TESSEL_DEBUG_VERIFY(__j != __pos.base(), "std::list::splice",
                             _M_message(::__zarn_debug::__msg_splice_overlap)
                                 ._M_iterator_of(__pos, "__pos")
                                 ._M_iterator_of(__first, "__first")
                                 ._M_iterator_of(__last, "__last"));
    } else {
      _M_check_allocators(__x);
      // Has to precede the splice: afterwards the nodes sit in this list, and a walk from __first
      // would no longer lead to __last.
      this->_M_transfer_range_from(__x, _Base_const_iterator(__first.base()),
                                   _Base_const_iterator(__last.base()));
    }
    _Base::splice(__pos.base(), __x._M_base(), __first.base(), __last.base());
  }
  void splice(const_iterator __pos, list&& __x, const_iterator __first,
              const_iterator __last) noexcept {
    splice(__pos, __x, __first, __last);
  }

  _TESSEL_DEBUG_REMOVED remove(const _Tp& __v) {
    return remove_if([&__v](const _Tp& __x) { return __x == __v; });
  }
  // The removed elements wait in a side list until the end: __v may be
  // one of them.
  template <class _Pred>
  _TESSEL_DEBUG_REMOVED remove_if(_Pred __pred) {
    // Built with this list's allocator, because nodes may be spliced only between lists with equal
    // allocators. If __pred throws, its destructor still frees what was collected.
    _Base __dead(get_allocator());
    size_type __n = 0;
    for (_Base_iterator __i = _Base::begin(); __i != _Base::end();) {
      // Taken before the splice, after which __i belongs to __dead and stepping from it would walk
      // that list.
      _Base_iterator __next = std::next(__i);
      if (__pred(*__i)) {
        _M_invalidate_node(__i);
        __dead.splice(__dead.end(), _M_base(), __i);
        ++__n;
      }
      __i = __next;
    }
    _TESSEL_DEBUG_RETURN_REMOVED(__n);
  }
  _TESSEL_DEBUG_REMOVED unique() { return unique(equal_to<_Tp>()); }
  template <class _Pred>
  _TESSEL_DEBUG_REMOVED unique(_Pred __pred) {
    _Base __dead(get_allocator());
    size_type __n = 0;
    // Guards std::next below, which may not step past the end of an empty list.
    if (!empty()) {
      _Base_iterator __prev = _Base::begin();
      for (_Base_iterator __i = std::next(__prev); __i != _Base::end();) {
        _Base_iterator __next = std::next(__i);
        if (__pred(*__prev, *__i)) {
          _M_invalidate_node(__i);
          __dead.splice(__dead.end(), _M_base(), __i);
          ++__n;
        } else {
          // __prev advances only past a kept element, so a run is compared with its first member:
          // 1 1 1 2 tests the first 1 against both others, drops them, keeps 2 and ends with __n
          // at 2.
          __prev = __i;
        }
        __i = __next;
      }
    }
    _TESSEL_DEBUG_RETURN_REMOVED(__n);
  }

  void merge(list& __x) { merge(__x, less<_Tp>()); }
  void merge(list&& __x) { merge(__x, less<_Tp>()); }
  template <class _Compare>
  void merge(list& __x, _Compare __comp) {
    // Merging a list with itself leaves it unchanged, so nothing is transferred.
    if (&__x == this) return;
    _M_check_allocators(__x);
    const _Base_const_iterator __xend = __x._Base::end();
    this->_M_transfer_from_if(__x, [__xend](_Base_const_iterator __i) { return __i != __xend; });
    _Base::merge(__x._M_base(), __comp);
  }
  template <class _Compare>
  void merge(list&& __x, _Compare __comp) {
    merge(__x, __comp);
  }
  using _Base::reverse;
  using _Base::sort;

  static bool _S_is_before_begin(const list&, const _Base_const_iterator&) noexcept {
    return false;
  }
  _TESSEL_DEBUG_WALK_RANGE
  // An assignment or a move from another allocator keeps the end.
  void _M_invalidate_replaced() const { _M_invalidate_elements(); }
  // The counterpart of _M_invalidate_elements: past-the-end iterators become singular and element
  // iterators stay valid.
  void _M_invalidate_end() const {
    const _Base_const_iterator __end = _Base::end();
    this->_M_invalidate_if([__end](_Base_const_iterator __i) { return __i == __end; });
  }

 private:
  void _M_invalidate_node(_Base_const_iterator __node) const {
    this->_M_invalidate_if([__node](_Base_const_iterator __i) { return __i == __node; });
  }
  // Every iterator but the past-the-end ones.
  void _M_invalidate_elements() const {
    const _Base_const_iterator __end = _Base::end();
    this->_M_invalidate_if([__end](_Base_const_iterator __i) { return __i != __end; });
  }
  // Invalidates what a resize to __n will cut off. With five elements and __n of 3, __i steps to
  // the fourth, and the fourth and fifth are invalidated. Growing or keeping the size returns at
  // once.
  void _M_trim(size_type __n) const {
    if (__n >= size()) return;
    _Base_const_iterator __i = _Base::begin();
    for (size_type __k = 0; __k < __n; ++__k) ++__i;
    for (; __i != _Base_const_iterator(_Base::end()); ++__i) _M_invalidate_node(__i);
  }
  // Nodes change lists without being copied, so the receiving list must be able to free them with
  // its own allocator.
  void _M_check_allocators(const list& __x) const {
    _TESSEL_DEBUG_VERIFY(get_allocator() == __x.get_allocator(), "std::list::splice",
                         _M_message(::__zarn_debug::__msg_splice_alloc)
                             ._M_sequence_of(*this, "this")
                             ._M_sequence_of(__x, "__x"));
  }
};

// The template parameters are parenthesised so that their comma does not split the macro argument.
_TESSEL_DEBUG_SWAP((class _Tp, class _Alloc), list<_Tp, _Alloc>)

_TESSEL_DEBUG_LIST_ERASE(list)

_TESSEL_DEBUG_SEQUENCE_GUIDE(list)

}  // namespace __debug

// Expanded after __debug closes, so the alias is declared from std itself.
_TESSEL_DEBUG_PMR_ALIAS(list)

}  // namespace std

#endif
