// Debug mode's std::set and std::multiset.
#ifndef _TESSEL_DEBUG_SET_H
#define _TESSEL_DEBUG_SET_H

#include <__tessel/debug/tree.h>

namespace std {
// The namespace is inline, so users still write std::set, while symbols carry __debug in their
// mangled names and stay distinct from those of the plain containers.
inline namespace __debug {

// Declared ahead because the merge overloads of set name multiset. The default arguments stand
// here, and may not be repeated at the definition below.
template <class _Key, class _Compare = less<_Key>, class _Alloc = allocator<_Key>>
class multiset;

// _Safe_sequence comes first among the bases, so it is already constructed when the range
// constructor hands *this to its check while initializing _Base.
template <class _Key, class _Compare = less<_Key>, class _Alloc = allocator<_Key>>
class set : public __zarn_debug::_Safe_sequence<set<_Key, _Compare, _Alloc>>,
            public __cxx1998::set<_Key, _Compare, _Alloc> {
 public:
  typedef __cxx1998::set<_Key, _Compare, _Alloc> _Base;
  // Needs _Base declared above. _TESSEL_DEBUG_COMMA stands in for a plain comma, which would split
  // the pair type into two macro arguments.
  _TESSEL_DEBUG_TREE_COMMON(set, pair<iterator _TESSEL_DEBUG_COMMA bool>)

#if __cplusplus >= 201703L
  _TESSEL_DEBUG_NODE_INSERT_UNIQUE
  _TESSEL_DEBUG_MERGE((class _C2), set<_Key, _C2, _Alloc>)
  _TESSEL_DEBUG_MERGE((class _C2), multiset<_Key, _C2, _Alloc>)
#endif
};

template <class _Key, class _Compare, class _Alloc>
class multiset : public __zarn_debug::_Safe_sequence<multiset<_Key, _Compare, _Alloc>>,
                 public __cxx1998::multiset<_Key, _Compare, _Alloc> {
 public:
  typedef __cxx1998::multiset<_Key, _Compare, _Alloc> _Base;

  // Equal keys are accepted, so an insertion has no failure to report and returns a bare iterator,
  // wrapped by the first _M_wrap overload.
  _TESSEL_DEBUG_TREE_COMMON(multiset, iterator)

#if __cplusplus >= 201703L
  _TESSEL_DEBUG_NODE_INSERT_MULTI
  _TESSEL_DEBUG_MERGE((class _C2), multiset<_Key, _C2, _Alloc>)
  _TESSEL_DEBUG_MERGE((class _C2), set<_Key, _C2, _Alloc>)
#endif
};

// The parentheses keep the commas of the template parameter list inside one macro argument.
_TESSEL_DEBUG_SWAP((class _Key, class _Compare, class _Alloc), set<_Key, _Compare, _Alloc>)
_TESSEL_DEBUG_SWAP((class _Key, class _Compare, class _Alloc), multiset<_Key, _Compare, _Alloc>)

#if __cplusplus > 201703L
template <class _Key, class _Compare, class _Alloc, class _Pred>
typename set<_Key, _Compare, _Alloc>::size_type erase_if(set<_Key, _Compare, _Alloc>& __c,
                                                         _Pred __pred) {
  // Passes the debug container itself, not _M_base(), and returns how many elements went: 2 for
  // {1, 2, 3, 4} with a predicate that accepts even keys.
  return __node::__erase_if(__c, __pred);
}
template <class _Key, class _Compare, class _Alloc, class _Pred>
typename multiset<_Key, _Compare, _Alloc>::size_type erase_if(multiset<_Key, _Compare, _Alloc>& __c,
                                                              _Pred __pred) {
  return __node::__erase_if(__c, __pred);
}
#endif

#if __cplusplus >= 201703L
// Deduction guides belong to one class template and are not inherited from the __cxx1998 base, so
// the debug classes need their own.
_TESSEL_SET_GUIDES(set)
_TESSEL_SET_GUIDES(multiset)
#endif

}  // namespace __debug

#if __cplusplus >= 201703L
namespace pmr {
// std::set resolves through the inline namespace, so the pmr alias names the debug class too.
template <class _Key, class _Compare = less<_Key>>
using set = std::set<_Key, _Compare, polymorphic_allocator<_Key>>;
template <class _Key, class _Compare = less<_Key>>
using multiset = std::multiset<_Key, _Compare, polymorphic_allocator<_Key>>;
}  // namespace pmr
#endif

}  // namespace std

#undef _TESSEL_SET_GUIDES

#endif
