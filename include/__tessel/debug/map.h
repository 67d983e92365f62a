// Debug mode's std::map and std::multimap.
#ifndef _TESSEL_DEBUG_MAP_H
#define _TESSEL_DEBUG_MAP_H

#include <__tessel/debug/tree.h>

namespace std {
// Layers checks over the plain ordered maps. A hinted call first verifies that its hint suits this
// container, then passes the hint's base position to _Base; calls without a hint go straight
// through. Either way _M_wrap turns the base result, an iterator or an iterator and bool pair,
// into its checked form. Insertion in a tree relocates no nodes, so these calls invalidate no
// iterators.
inline namespace __debug {

// Declared early because the merge members of map name it. The default arguments belong to this
// declaration and may not be repeated at the definition below.
template <class _Key, class _Tp, class _Compare = less<_Key>,
          class _Alloc = allocator<pair<const _Key, _Tp>>>
class multimap;

// Keys are unique, so the unhinted insertions return a pair whose bool tells whether a new element
// was made.
template <class _Key, class _Tp, class _Compare = less<_Key>,
          class _Alloc = allocator<pair<const _Key, _Tp>>>
class map : public __zarn_debug::_Safe_sequence<map<_Key, _Tp, _Compare, _Alloc>>,
            public __cxx1998::map<_Key, _Tp, _Compare, _Alloc> {
 public:
  typedef __cxx1998::map<_Key, _Tp, _Compare, _Alloc> _Base;
  typedef typename _Base::mapped_type mapped_type;
  // _TESSEL_DEBUG_COMMA stands in for the comma inside pair<...>, which the preprocessor would
  // otherwise take as an argument separator.
  _TESSEL_DEBUG_TREE_COMMON(map, pair<iterator _TESSEL_DEBUG_COMMA bool>)

  using _Base::at;
  using _Base::operator[];
  // Takes part only if a value_type can be built from the argument, such as a pair<int, const
  // char*> for a map<int, string>. If the key is present, the old value stays and the bool is
  // false.
  template <class _Pair, class = enable_if_t<is_constructible<value_type, _Pair&&>::value>>
  pair<iterator, bool> insert(_Pair&& __p) {
    return _M_wrap(_Base::insert(std::forward<_Pair>(__p)));
  }
  // The hinted form returns just the position, so a caller cannot tell a new element from an
  // existing one.
  template <class _Pair, class = enable_if_t<is_constructible<value_type, _Pair&&>::value>>
  iterator insert(const_iterator __hint, _Pair&& __p) {
    __zarn_debug::__check_insert(__hint, *this, "std::map::insert");
    return _M_wrap(_Base::insert(__hint.base(), std::forward<_Pair>(__p)));
  }
  // Not ambiguous with the const_iterator form when given an iterator.
  iterator erase(iterator __pos) { return erase(const_iterator(__pos)); }

  // When the key exists, __args are left untouched, so a moved-in unique_ptr still belongs to the
  // caller; insert gives no such promise.
  template <class... _Args>
  pair<iterator, bool> try_emplace(const key_type& __k, _Args&&... __args) {
    return _M_wrap(_Base::try_emplace(__k, std::forward<_Args>(__args)...));
  }
  template <class... _Args>
  pair<iterator, bool> try_emplace(key_type&& __k, _Args&&... __args) {
    return _M_wrap(_Base::try_emplace(std::move(__k), std::forward<_Args>(__args)...));
  }
  template <class... _Args>
  iterator try_emplace(const_iterator __hint, const key_type& __k, _Args&&... __args) {
    __zarn_debug::__check_insert(__hint, *this, "std::map::try_emplace");
    return _M_wrap(_Base::try_emplace(__hint.base(), __k, std::forward<_Args>(__args)...));
  }
  template <class... _Args>
  iterator try_emplace(const_iterator __hint, key_type&& __k, _Args&&... __args) {
    __zarn_debug::__check_insert(__hint, *this, "std::map::try_emplace");
    return _M_wrap(
        _Base::try_emplace(__hint.base(), std::move(__k), std::forward<_Args>(__args)...));
  }
  // An existing key has its value assigned in place: with 1 mapped to 5, insert_or_assign(1, 7)
  // leaves 7 and returns false. The node stays, so iterators to it remain valid.
  template <class _Mp>
  pair<iterator, bool> insert_or_assign(const key_type& __k, _Mp&& __m) {
    return _M_wrap(_Base::insert_or_assign(__k, std::forward<_Mp>(__m)));
  }
  template <class _Mp>
  pair<iterator, bool> insert_or_assign(key_type&& __k, _Mp&& __m) {
    return _M_wrap(_Base::insert_or_assign(std::move(__k), std::forward<_Mp>(__m)));
  }
  template <class _Mp>
  iterator insert_or_assign(const_iterator __hint, const key_type& __k, _Mp&& __m) {
    // The hint must pass before its base position is used, as the plain map would take it
    // unchecked.
    __zarn_debug::__check_insert(__hint, *this, "std::map::insert_or_assign");
    return _M_wrap(_Base::insert_or_assign(__hint.base(), __k, std::forward<_Mp>(__m)));
  }
  template <class _Mp>
  iterator insert_or_assign(const_iterator __hint, key_type&& __k, _Mp&& __m) {
    __zarn_debug::__check_insert(__hint, *this, "std::map::insert_or_assign");
    return _M_wrap(_Base::insert_or_assign(__hint.base(), std::move(__k), std::forward<_Mp>(__m)));
  }
#if __cplusplus >= 201703L
  // A merge source may order its keys by another comparator, _C2, but must share key, value and
  // allocator types, because nodes are handed over without copying.
  _TESSEL_DEBUG_NODE_INSERT_UNIQUE
  _TESSEL_DEBUG_MERGE((class _C2), map<_Key, _Tp, _C2, _Alloc>)
  _TESSEL_DEBUG_MERGE((class _C2), multimap<_Key, _Tp, _C2, _Alloc>)
#endif
};

// Equal keys may coexist, so an insertion adds an element whatever is present and returns a plain
// iterator with no bool.
template <class _Key, class _Tp, class _Compare, class _Alloc>
class multimap : public __zarn_debug::_Safe_sequence<multimap<_Key, _Tp, _Compare, _Alloc>>,
                 public __cxx1998::multimap<_Key, _Tp, _Compare, _Alloc> {
 public:
  typedef __cxx1998::multimap<_Key, _Tp, _Compare, _Alloc> _Base;
  typedef typename _Base::mapped_type mapped_type;

  _TESSEL_DEBUG_TREE_COMMON(multimap, iterator)

  template <class _Pair, class = enable_if_t<is_constructible<value_type, _Pair&&>::value>>
  iterator insert(_Pair&& __p) {
    return _M_wrap(_Base::insert(std::forward<_Pair>(__p)));
  }
  template <class _Pair, class = enable_if_t<is_constructible<value_type, _Pair&&>::value>>
  iterator insert(const_iterator __hint, _Pair&& __p) {
    __zarn_debug::__check_insert(__hint, *this, "std::multimap::insert");
    return _M_wrap(_Base::insert(__hint.base(), std::forward<_Pair>(__p)));
  }
  // The explicit conversion selects the const_iterator overload; passing __pos as it is would call
  // this function again.
  iterator erase(iterator __pos) { return erase(const_iterator(__pos)); }
#if __cplusplus >= 201703L
  _TESSEL_DEBUG_NODE_INSERT_MULTI
  _TESSEL_DEBUG_MERGE((class _C2), multimap<_Key, _Tp, _C2, _Alloc>)
  _TESSEL_DEBUG_MERGE((class _C2), map<_Key, _Tp, _C2, _Alloc>)
#endif
};

// The parentheses keep the parameter list together as one macro argument.
_TESSEL_DEBUG_SWAP((class _Key, class _Tp, class _Compare, class _Alloc),
                   map<_Key, _Tp, _Compare, _Alloc>)
_TESSEL_DEBUG_SWAP((class _Key, class _Tp, class _Compare, class _Alloc),
                   multimap<_Key, _Tp, _Compare, _Alloc>)

#if __cplusplus > 201703L
template <class _Key, class _Tp, class _Compare, class _Alloc, class _Pred>
typename map<_Key, _Tp, _Compare, _Alloc>::size_type erase_if(map<_Key, _Tp, _Compare, _Alloc>& __c,
                                                              _Pred __pred) {
  // Keys are const inside the elements, so the remove_if and erase idiom of sequences cannot work
  // here; nodes have to be erased one by one.
  return __node::__erase_if(__c, __pred);
}
template <class _Key, class _Tp, class _Compare, class _Alloc, class _Pred>
typename multimap<_Key, _Tp, _Compare, _Alloc>::size_type erase_if(
    multimap<_Key, _Tp, _Compare, _Alloc>& __c, _Pred __pred) {
  return __node::__erase_if(__c, __pred);
}
#endif

#if __cplusplus >= 201703L
// Deduction guides serve only the template they name, so those of the plain maps would not help
// these classes.
_TESSEL_MAP_GUIDES(map)
_TESSEL_MAP_GUIDES(multimap)
#endif

}  // namespace __debug

#if __cplusplus >= 201703L
namespace pmr {
// std::map is found through the inline namespace, so the alias names the checked map. The
// allocator's value type must match the map's, const key included.
template <class _Key, class _Tp, class _Compare = less<_Key>>
using map = std::map<_Key, _Tp, _Compare, polymorphic_allocator<pair<const _Key, _Tp>>>;
template <class _Key, class _Tp, class _Compare = less<_Key>>
using multimap = std::multimap<_Key, _Tp, _Compare, polymorphic_allocator<pair<const _Key, _Tp>>>;
}  // namespace pmr
#endif

}  // namespace std

#undef _TESSEL_MAP_GUIDES

#endif
