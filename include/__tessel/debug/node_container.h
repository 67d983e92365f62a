// What debug mode's tree and hash containers share, as members of _Self:
// insertion through the class's _Insert_guard (which wraps the plain
// result once any invalidation is done), erasure and extraction (which
// make the elements' iterators singular through the class's
// _M_invalidate_node), swap, clear, find and the range check.
#ifndef _TESSEL_DEBUG_NODE_CONTAINER_H
#define _TESSEL_DEBUG_NODE_CONTAINER_H

#include <__tessel/debug/container.h>
#include <__tessel/node_handle.h>

// The member types both kinds share.
#define _TESSEL_DEBUG_NODE_TYPES(_Self)      \
  typedef typename _Base::key_type key_type; \
  _TESSEL_DEBUG_TYPES(_Self)                 \
  _TESSEL_DEBUG_NODE_TYPE

// What a single insertion returns comes last (it may hold a comma).
#define _TESSEL_DEBUG_NODE_COMMON(_Self, ...)                                                     \
  template <class... _Args>                                                                       \
  __VA_ARGS__ emplace(_Args&&... __args) {                                                        \
    _Insert_guard __g(*this);                                                                     \
    return __g(_Base::emplace(std::forward<_Args>(__args)...));                                   \
  }                                                                                               \
  template <class... _Args>                                                                       \
  iterator emplace_hint(const_iterator __hint, _Args&&... __args) {                               \
    __zarn_debug::__check_insert(__hint, *this, "std::" #_Self "::emplace_hint");                 \
    _Insert_guard __g(*this);                                                                     \
    return __g(_Base::emplace_hint(__hint.base(), std::forward<_Args>(__args)...));               \
  }                                                                                               \
  __VA_ARGS__ insert(const value_type& __v) {                                                     \
    _Insert_guard __g(*this);                                                                     \
    return __g(_Base::insert(__v));                                                               \
  }                                                                                               \
  __VA_ARGS__ insert(value_type&& __v) {                                                          \
    _Insert_guard __g(*this);                                                                     \
    return __g(_Base::insert(std::move(__v)));                                                    \
  }                                                                                               \
  iterator insert(const_iterator __hint, const value_type& __v) {                                 \
    __zarn_debug::__check_insert(__hint, *this, "std::" #_Self "::insert");                       \
    _Insert_guard __g(*this);                                                                     \
    return __g(_Base::insert(__hint.base(), __v));                                                \
  }                                                                                               \
  iterator insert(const_iterator __hint, value_type&& __v) {                                      \
    __zarn_debug::__check_insert(__hint, *this, "std::" #_Self "::insert");                       \
    _Insert_guard __g(*this);                                                                     \
    return __g(_Base::insert(__hint.base(), std::move(__v)));                                     \
  }                                                                                               \
  template <class _Iter>                                                                          \
  void insert(_Iter __first, _Iter __last) {                                                      \
    __zarn_debug::__check_input_range(*this, __first, __last, "std::" #_Self "::insert");         \
    _Insert_guard __g(*this);                                                                     \
    _Base::insert(__zarn_debug::__unsafe(__first), __zarn_debug::__unsafe(__last));               \
  }                                                                                               \
  void insert(initializer_list<value_type> __l) {                                                 \
    _Insert_guard __g(*this);                                                                     \
    _Base::insert(__l);                                                                           \
  }                                                                                               \
  _TESSEL_DEBUG_NODE_HANDLES(_Self)                                                               \
                                                                                                  \
  iterator erase(const_iterator __pos) {                                                          \
    __zarn_debug::__check_erase(__pos, *this, "std::" #_Self "::erase");                          \
    _M_invalidate_node(__pos.base());                                                             \
    return _M_wrap(_Base::erase(__pos.base()));                                                   \
  }                                                                                               \
  iterator erase(const_iterator __first, const_iterator __last) {                                 \
    __zarn_debug::__check_erase_range(__first, __last, *this, "std::" #_Self "::erase");          \
    for (_Base_const_iterator __i = __first.base(); __i != __last.base(); ++__i)                  \
      _M_invalidate_node(__i);                                                                    \
    return _M_wrap(_Base::erase(__first.base(), __last.base()));                                  \
  }                                                                                               \
  size_type erase(const key_type& __k) {                                                          \
    const pair<_Base_const_iterator, _Base_const_iterator> __r = _M_base().equal_range(__k);      \
    for (_Base_const_iterator __i = __r.first; __i != __r.second; ++__i) _M_invalidate_node(__i); \
    return _Base::erase(__k);                                                                     \
  }                                                                                               \
  _TESSEL_DEBUG_MEMBER_SWAP(_Self, noexcept(noexcept(declval<_Base&>().swap(declval<_Base&>())))) \
  void clear() noexcept {                                                                         \
    _Base::clear();                                                                               \
    _M_invalidate_elements();                                                                     \
  }                                                                                               \
                                                                                                  \
  iterator find(const key_type& __k) { return _M_wrap(_M_base().find(__k)); }                     \
  const_iterator find(const key_type& __k) const {                                                \
    return const_iterator(_M_base().find(__k), this);                                             \
  }                                                                                               \
  static bool _S_is_before_begin(const _Self&, const _Base_const_iterator&) noexcept {            \
    return false;                                                                                 \
  }                                                                                               \
  _TESSEL_DEBUG_WALK_RANGE

#if __cplusplus >= 201703L
// Both extract forms invalidate before they call the plain extract, because _M_invalidate_node
// picks iterators by a plain position that must still name an element here. The key form looks the
// element up once and extracts by that position, not by key: with equivalent keys, this makes the
// node that leaves the same one whose iterators became singular. If the key is absent, find gives
// the end, so an empty node_type is returned and no iterator is touched. The hinted insert checks
// the safe hint first and only then unwraps it, as the plain insert takes a plain position.
#define _TESSEL_DEBUG_NODE_HANDLES(_Self)                                   \
  node_type extract(const_iterator __pos) {                                 \
    __zarn_debug::__check_erase(__pos, *this, "std::" #_Self "::extract");  \
    _M_invalidate_node(__pos.base());                                       \
    return _Base::extract(__pos.base());                                    \
  }                                                                         \
  node_type extract(const key_type& __k) {                                  \
    const _Base_const_iterator __i = _M_base().find(__k);                   \
    if (__i == _Base_const_iterator(_M_base().end())) return node_type();   \
    _M_invalidate_node(__i);                                                \
    return _Base::extract(__i);                                             \
  }                                                                         \
  iterator insert(const_iterator __hint, node_type&& __nh) {                \
    __zarn_debug::__check_insert(__hint, *this, "std::" #_Self "::insert"); \
    _Insert_guard __g(*this);                                               \
    return __g(_Base::insert(__hint.base(), std::move(__nh)));              \
  }

// A merge member for a source of type __VA_ARGS__ (lvalue and rvalue),
// whose own template parameters are in parentheses in _Params.
#define _TESSEL_DEBUG_MERGE(_Params, ...)  \
  template <_TESSEL_DEBUG_UNPAREN _Params> \
  void merge(__VA_ARGS__& __src) {         \
    this->_M_merge_from(__src);            \
  }                                        \
  template <_TESSEL_DEBUG_UNPAREN _Params> \
  void merge(__VA_ARGS__&& __src) {        \
    this->_M_merge_from(__src);            \
  }

// Node insertion into a container of unique or of equivalent keys.
#define _TESSEL_DEBUG_NODE_INSERT_UNIQUE                                             \
  typedef __node::_Insert_return<iterator, node_type> insert_return_type;            \
  insert_return_type insert(node_type&& __nh) {                                      \
    _Insert_guard __g(*this);                                                        \
    auto __r = _Base::insert(std::move(__nh));                                       \
    return insert_return_type{__g(__r.position), __r.inserted, std::move(__r.node)}; \
  }
// With equivalent keys allowed, a key that is already present does not block the insertion, so the
// wrapped position is the whole result. The unique form above also has to hand back the inserted
// flag and the node that was refused. The guard is built before the plain insert runs and is
// applied to its result afterwards; keep that order, since a guard built later could no longer see
// the container as it was before the insertion.
#define _TESSEL_DEBUG_NODE_INSERT_MULTI         \
  iterator insert(node_type&& __nh) {           \
    _Insert_guard __g(*this);                   \
    return __g(_Base::insert(std::move(__nh))); \
  }
// The handle type is the plain container's own, with no wrapper, so extract can return what
// _Base::extract gives and insert can pass the handle straight on. The typedef carries its own
// semicolon because _TESSEL_DEBUG_NODE_TYPES ends with this macro and adds none. It has to be
// expanded in the class before the node members, whose signatures name node_type.
#define _TESSEL_DEBUG_NODE_TYPE typedef typename _Base::node_type node_type;
#else
// Before C++17 there are no node handles, yet _TESSEL_DEBUG_NODE_COMMON and
// _TESSEL_DEBUG_NODE_TYPES still name these macros, since a macro body cannot hold an #if of its
// own. Defining them as empty lets the same container code expand in both modes.
// _TESSEL_DEBUG_MERGE gets no empty form here, so a class that uses it must do so under the same
// __cplusplus condition. A new macro used inside the common ones needs a definition in both
// branches.
#define _TESSEL_DEBUG_NODE_HANDLES(_Self)
#define _TESSEL_DEBUG_NODE_INSERT_UNIQUE
#define _TESSEL_DEBUG_NODE_INSERT_MULTI
#define _TESSEL_DEBUG_NODE_TYPE
#endif

#endif
