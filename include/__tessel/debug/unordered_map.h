// Debug mode's std::unordered_map and std::unordered_multimap.
#ifndef _TESSEL_DEBUG_UNORDERED_MAP_H
#define _TESSEL_DEBUG_UNORDERED_MAP_H

#include <__tessel/debug/hash.h>

namespace std {
// Puts a checked layer over the plain hash maps of __cxx1998. An insertion written here checks its
// hint if it has one, builds a _Rehash_guard, runs the base operation and passes the result
// through the guard, which gives back the checked iterator type; that order must be kept. Hinted
// try_emplace and insert_or_assign drop the hint once it is checked and go on through the unhinted
// overloads, which hold the guard. Much of the remaining interface comes from macros shared with
// the hash sets.
inline namespace __debug {

// Declared ahead because unordered_map names this type as a merge source. The default template
// arguments stand here, so the definition further down must not repeat them.
template <class _Key, class _Tp, class _Hash = hash<_Key>, class _Pred = equal_to<_Key>,
          class _Alloc = allocator<pair<const _Key, _Tp>>>
class unordered_multimap;

template <class _Key, class _Tp, class _Hash = hash<_Key>, class _Pred = equal_to<_Key>,
          class _Alloc = allocator<pair<const _Key, _Tp>>>
class unordered_map : public __zarn_debug::_Safe_unordered_container<
                          unordered_map<_Key, _Tp, _Hash, _Pred, _Alloc>>,
                      public __cxx1998::unordered_map<_Key, _Tp, _Hash, _Pred, _Alloc> {
 public:
  typedef __cxx1998::unordered_map<_Key, _Tp, _Hash, _Pred, _Alloc> _Base;
  typedef typename _Base::mapped_type mapped_type;
  // The pair is what a single insertion returns when keys are unique. Its comma is spelled as a
  // macro because angle brackets do not keep a bare comma from splitting a macro argument.
  _TESSEL_DEBUG_HASH_COMMON(unordered_map, pair<iterator _TESSEL_DEBUG_COMMA bool>)

  using _Base::at;
  template <class _Pair, class = enable_if_t<is_constructible<value_type, _Pair&&>::value>>
  pair<iterator, bool> insert(_Pair&& __p) {
    // A rehash invalidates iterators, though not references to elements, so the guard must exist
    // before the base call can grow the table.
    _Rehash_guard __g(*this);
    return __g(_Base::insert(std::forward<_Pair>(__p)));
  }
  template <class _Pair, class = enable_if_t<is_constructible<value_type, _Pair&&>::value>>
  iterator insert(const_iterator __hint, _Pair&& __p) {
    __zarn_debug::__check_insert(__hint, *this, "std::unordered_map::insert");
    _Rehash_guard __g(*this);
    return __g(_Base::insert(__hint.base(), std::forward<_Pair>(__p)));
  }
  // An exact match for iterator, so a key type that converts from iterators cannot make the call
  // ambiguous. The cast selects the const_iterator overload and so avoids recursion.
  iterator erase(iterator __pos) { return erase(const_iterator(__pos)); }

  template <class... _Args>
  pair<iterator, bool> try_emplace(const key_type& __k, _Args&&... __args) {
    _Rehash_guard __g(*this);
    return __g(_Base::try_emplace(__k, std::forward<_Args>(__args)...));
  }
  // The key is moved from only if it is inserted; when an equal key exists, key and arguments stay
  // untouched.
  template <class... _Args>
  pair<iterator, bool> try_emplace(key_type&& __k, _Args&&... __args) {
    _Rehash_guard __g(*this);
    return __g(_Base::try_emplace(std::move(__k), std::forward<_Args>(__args)...));
  }
  template <class... _Args>
  iterator try_emplace(const_iterator __hint, const key_type& __k, _Args&&... __args) {
    __zarn_debug::__check_insert(__hint, *this, "std::unordered_map::try_emplace");
    // No guard is needed here: the unhinted overload has its own and already returns a checked
    // iterator, and .first drops the inserted flag.
    return try_emplace(__k, std::forward<_Args>(__args)...).first;
  }
  template <class... _Args>
  iterator try_emplace(const_iterator __hint, key_type&& __k, _Args&&... __args) {
    __zarn_debug::__check_insert(__hint, *this, "std::unordered_map::try_emplace");
    return try_emplace(std::move(__k), std::forward<_Args>(__args)...).first;
  }
  template <class _Mp>
  pair<iterator, bool> insert_or_assign(const key_type& __k, _Mp&& __m) {
    _Rehash_guard __g(*this);
    return __g(_Base::insert_or_assign(__k, std::forward<_Mp>(__m)));
  }
  template <class _Mp>
  pair<iterator, bool> insert_or_assign(key_type&& __k, _Mp&& __m) {
    _Rehash_guard __g(*this);
    return __g(_Base::insert_or_assign(std::move(__k), std::forward<_Mp>(__m)));
  }
  template <class _Mp>
  iterator insert_or_assign(const_iterator __hint, const key_type& __k, _Mp&& __m) {
    __zarn_debug::__check_insert(__hint, *this, "std::unordered_map::insert_or_assign");
    return insert_or_assign(__k, std::forward<_Mp>(__m)).first;
  }
  template <class _Mp>
  iterator insert_or_assign(const_iterator __hint, key_type&& __k, _Mp&& __m) {
    __zarn_debug::__check_insert(__hint, *this, "std::unordered_map::insert_or_assign");
    return insert_or_assign(std::move(__k), std::forward<_Mp>(__m)).first;
  }
  // operator[] may insert: a rehash there invalidates too.
  mapped_type& operator[](const key_type& __k) { return try_emplace(__k).first->second; }
  // With no arguments after the key, an absent element gets a value-initialised value, so a map to
  // int yields 0.
  mapped_type& operator[](key_type&& __k) { return try_emplace(std::move(__k)).first->second; }
#if __cplusplus >= 201703L
  // Merging takes either kind of map, even with another hash or predicate, but the key, mapped and
  // allocator types must be the same. The parentheses keep the parameter list in one macro
  // argument.
  _TESSEL_DEBUG_NODE_INSERT_UNIQUE
  _TESSEL_DEBUG_MERGE((class _H2, class _P2), unordered_map<_Key, _Tp, _H2, _P2, _Alloc>)
  _TESSEL_DEBUG_MERGE((class _H2, class _P2), unordered_multimap<_Key, _Tp, _H2, _P2, _Alloc>)
#endif
};

// Equal keys may repeat, so a duplicate does not stop an insertion, and the result is a bare
// iterator with no flag.
template <class _Key, class _Tp, class _Hash, class _Pred, class _Alloc>
class unordered_multimap : public __zarn_debug::_Safe_unordered_container<
                               unordered_multimap<_Key, _Tp, _Hash, _Pred, _Alloc>>,
                           public __cxx1998::unordered_multimap<_Key, _Tp, _Hash, _Pred, _Alloc> {
 public:
  typedef __cxx1998::unordered_multimap<_Key, _Tp, _Hash, _Pred, _Alloc> _Base;
  typedef typename _Base::mapped_type mapped_type;

  _TESSEL_DEBUG_HASH_COMMON(unordered_multimap, iterator)

  template <class _Pair, class = enable_if_t<is_constructible<value_type, _Pair&&>::value>>
  iterator insert(_Pair&& __p) {
    _Rehash_guard __g(*this);
    return __g(_Base::insert(std::forward<_Pair>(__p)));
  }
  template <class _Pair, class = enable_if_t<is_constructible<value_type, _Pair&&>::value>>
  iterator insert(const_iterator __hint, _Pair&& __p) {
    __zarn_debug::__check_insert(__hint, *this, "std::unordered_multimap::insert");
    _Rehash_guard __g(*this);
    return __g(_Base::insert(__hint.base(), std::forward<_Pair>(__p)));
  }
  iterator erase(iterator __pos) { return erase(const_iterator(__pos)); }
#if __cplusplus >= 201703L
  _TESSEL_DEBUG_NODE_INSERT_MULTI
  _TESSEL_DEBUG_MERGE((class _H2, class _P2), unordered_multimap<_Key, _Tp, _H2, _P2, _Alloc>)
  _TESSEL_DEBUG_MERGE((class _H2, class _P2), unordered_map<_Key, _Tp, _H2, _P2, _Alloc>)
#endif
};

_TESSEL_DEBUG_SWAP((class _Key, class _Tp, class _Hash, class _Pred, class _Alloc),
                   unordered_map<_Key, _Tp, _Hash, _Pred, _Alloc>)
_TESSEL_DEBUG_SWAP((class _Key, class _Tp, class _Hash, class _Pred, class _Alloc),
                   unordered_multimap<_Key, _Tp, _Hash, _Pred, _Alloc>)

#if __cplusplus > 201703L
template <class _Key, class _Tp, class _Hash, class _Pred, class _Alloc, class _Predicate>
typename unordered_map<_Key, _Tp, _Hash, _Pred, _Alloc>::size_type erase_if(
    unordered_map<_Key, _Tp, _Hash, _Pred, _Alloc>& __c, _Predicate __pred) {
  return __node::__erase_if(__c, __pred);
}
template <class _Key, class _Tp, class _Hash, class _Pred, class _Alloc, class _Predicate>
typename unordered_multimap<_Key, _Tp, _Hash, _Pred, _Alloc>::size_type erase_if(
    unordered_multimap<_Key, _Tp, _Hash, _Pred, _Alloc>& __c, _Predicate __pred) {
  return __node::__erase_if(__c, __pred);
}
#endif

#if __cplusplus >= 201703L
// A deduction guide must be declared in the same scope as its class template, so these stand
// inside __debug.
_TESSEL_UNORDERED_MAP_GUIDES(unordered_map)
_TESSEL_UNORDERED_MAP_GUIDES(unordered_multimap)
#endif

}  // namespace __debug

#if __cplusplus >= 201703L
namespace pmr {
// The qualified std:: name reaches the debug class through the inline namespace, so the pmr form
// is checked as well.
template <class _Key, class _Tp, class _Hash = hash<_Key>, class _Pred = equal_to<_Key>>
using unordered_map =
    std::unordered_map<_Key, _Tp, _Hash, _Pred, polymorphic_allocator<pair<const _Key, _Tp>>>;
template <class _Key, class _Tp, class _Hash = hash<_Key>, class _Pred = equal_to<_Key>>
using unordered_multimap =
    std::unordered_multimap<_Key, _Tp, _Hash, _Pred, polymorphic_allocator<pair<const _Key, _Tp>>>;
}  // namespace pmr
#endif

}  // namespace std

#undef _TESSEL_UNORDERED_MAP_GUIDES

#endif
