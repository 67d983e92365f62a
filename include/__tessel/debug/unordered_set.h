// Debug mode's std::unordered_set and std::unordered_multiset.
#ifndef _TESSEL_DEBUG_UNORDERED_SET_H
#define _TESSEL_DEBUG_UNORDERED_SET_H

#include <__tessel/debug/hash.h>

namespace std {
// Gives the plain hash sets of __cxx1998 the same checked layer as the hash maps, but with no
// member function written out here. Shared macros generate the interface from the class name and
// the result type of a single insertion, and the tracking base is parametrised on the finished
// class. The two sets name each other as merge sources, which fixes the order of the declarations.
inline namespace __debug {

// Needed before unordered_set, whose merge overloads name it. The defaults belong to this first
// declaration and may not be given again at the definition.
template <class _Value, class _Hash = hash<_Value>, class _Pred = equal_to<_Value>,
          class _Alloc = allocator<_Value>>
class unordered_multiset;

template <class _Value, class _Hash = hash<_Value>, class _Pred = equal_to<_Value>,
          class _Alloc = allocator<_Value>>
class unordered_set
    : public __zarn_debug::_Safe_unordered_container<unordered_set<_Value, _Hash, _Pred, _Alloc>>,
      public __cxx1998::unordered_set<_Value, _Hash, _Pred, _Alloc> {
 public:
  typedef __cxx1998::unordered_set<_Value, _Hash, _Pred, _Alloc> _Base;
  // A set can refuse a duplicate, so a single insertion reports an iterator and whether it
  // inserted; the multiset passes a plain iterator type instead.
  _TESSEL_DEBUG_HASH_COMMON(unordered_set, pair<iterator _TESSEL_DEBUG_COMMA bool>)

#if __cplusplus >= 201703L
  _TESSEL_DEBUG_NODE_INSERT_UNIQUE
  _TESSEL_DEBUG_MERGE((class _H2, class _P2), unordered_set<_Value, _H2, _P2, _Alloc>)
  _TESSEL_DEBUG_MERGE((class _H2, class _P2), unordered_multiset<_Value, _H2, _P2, _Alloc>)
#endif
};

// The tracking base comes first, so it is constructed before the plain container and destroyed
// after it.
template <class _Value, class _Hash, class _Pred, class _Alloc>
class unordered_multiset : public __zarn_debug::_Safe_unordered_container<
                               unordered_multiset<_Value, _Hash, _Pred, _Alloc>>,
                           public __cxx1998::unordered_multiset<_Value, _Hash, _Pred, _Alloc> {
 public:
  typedef __cxx1998::unordered_multiset<_Value, _Hash, _Pred, _Alloc> _Base;

  _TESSEL_DEBUG_HASH_COMMON(unordered_multiset, iterator)

#if __cplusplus >= 201703L
  _TESSEL_DEBUG_NODE_INSERT_MULTI
  _TESSEL_DEBUG_MERGE((class _H2, class _P2), unordered_multiset<_Value, _H2, _P2, _Alloc>)
  _TESSEL_DEBUG_MERGE((class _H2, class _P2), unordered_set<_Value, _H2, _P2, _Alloc>)
#endif
};

_TESSEL_DEBUG_SWAP((class _Value, class _Hash, class _Pred, class _Alloc),
                   unordered_set<_Value, _Hash, _Pred, _Alloc>)
_TESSEL_DEBUG_SWAP((class _Value, class _Hash, class _Pred, class _Alloc),
                   unordered_multiset<_Value, _Hash, _Pred, _Alloc>)

#if __cplusplus > 201703L
template <class _Value, class _Hash, class _Pred, class _Alloc, class _Predicate>
typename unordered_set<_Value, _Hash, _Pred, _Alloc>::size_type erase_if(
    unordered_set<_Value, _Hash, _Pred, _Alloc>& __c, _Predicate __pred) {
  // Receives the debug container itself, not its plain base; the result is the number of elements
  // removed.
  return __node::__erase_if(__c, __pred);
}
template <class _Value, class _Hash, class _Pred, class _Alloc, class _Predicate>
typename unordered_multiset<_Value, _Hash, _Pred, _Alloc>::size_type erase_if(
    unordered_multiset<_Value, _Hash, _Pred, _Alloc>& __c, _Predicate __pred) {
  return __node::__erase_if(__c, __pred);
}
#endif

#if __cplusplus >= 201703L
_TESSEL_UNORDERED_SET_GUIDES(unordered_set)
_TESSEL_UNORDERED_SET_GUIDES(unordered_multiset)
#endif

}  // namespace __debug

#if __cplusplus >= 201703L
namespace pmr {
// Swaps in the allocator alone; the class named is still the debug one, found through the inline
// namespace.
template <class _Value, class _Hash = hash<_Value>, class _Pred = equal_to<_Value>>
using unordered_set = std::unordered_set<_Value, _Hash, _Pred, polymorphic_allocator<_Value>>;
template <class _Value, class _Hash = hash<_Value>, class _Pred = equal_to<_Value>>
using unordered_multiset =
    std::unordered_multiset<_Value, _Hash, _Pred, polymorphic_allocator<_Value>>;
}  // namespace pmr
#endif

}  // namespace std

#undef _TESSEL_UNORDERED_SET_GUIDES

#endif
