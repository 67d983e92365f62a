// The red-black tree behind map, multimap, set and multiset. Values live in
// nodes that extend _Rb_tree_node_base. Stepping is inline; rebalancing
// after insert and erase is the library's out-of-line node code, so that
// all trees share one copy of it.
#ifndef _TESSEL_RB_TREE_H
#define _TESSEL_RB_TREE_H

#include <__tessel/algobase.h>
#include <__tessel/allocator.h>
#include <__tessel/config.h>
#include <__tessel/iterator_base.h>
#include <__tessel/move.h>
#include <__tessel/node_handle.h>
#include <__tessel/pair.h>
#include <__tessel/pointer_traits.h>
#include <__tessel/rb_tree_node.h>
#include <__tessel/function_objects.h>
#include <cstddef>
#include <initializer_list>
#include <type_traits>

namespace std {

template <class _Val>
struct _Rb_tree_node : _Rb_tree_node_base {
  alignas(_Val) unsigned char _M_storage[sizeof(_Val)];

  _Val* _M_valptr() noexcept { return reinterpret_cast<_Val*>(_M_storage); }
  const _Val* _M_valptr() const noexcept { return reinterpret_cast<const _Val*>(_M_storage); }
};

static_assert(sizeof(_Rb_tree_node_base) == 32 || sizeof(void*) != 8, "tree node base is 32 bytes");

template <class _Tp>
struct _Rb_tree_iterator {
  typedef _Tp value_type;
  typedef _Tp& reference;
  typedef _Tp* pointer;
  typedef bidirectional_iterator_tag iterator_category;
  typedef ptrdiff_t difference_type;
  typedef _Rb_tree_node_base::_Base_ptr _Base_ptr;
  typedef _Rb_tree_node<_Tp>* _Link_type;

  _Rb_tree_iterator() noexcept : _M_node() {}
  explicit _Rb_tree_iterator(_Base_ptr __x) noexcept : _M_node(__x) {}

  reference operator*() const noexcept { return *static_cast<_Link_type>(_M_node)->_M_valptr(); }
  pointer operator->() const noexcept { return static_cast<_Link_type>(_M_node)->_M_valptr(); }
  _Rb_tree_iterator& operator++() noexcept {
    _M_node = __tree::__increment(_M_node);
    return *this;
  }
  _Rb_tree_iterator operator++(int) noexcept {
    _Rb_tree_iterator __t = *this;
    _M_node = __tree::__increment(_M_node);
    return __t;
  }
  _Rb_tree_iterator& operator--() noexcept {
    _M_node = __tree::__decrement(_M_node);
    return *this;
  }
  _Rb_tree_iterator operator--(int) noexcept {
    _Rb_tree_iterator __t = *this;
    _M_node = __tree::__decrement(_M_node);
    return __t;
  }
  friend bool operator==(const _Rb_tree_iterator& __x, const _Rb_tree_iterator& __y) noexcept {
    return __x._M_node == __y._M_node;
  }
  friend bool operator!=(const _Rb_tree_iterator& __x, const _Rb_tree_iterator& __y) noexcept {
    return __x._M_node != __y._M_node;
  }

  _Base_ptr _M_node;
};

template <class _Tp>
struct _Rb_tree_const_iterator {
  typedef _Tp value_type;
  typedef const _Tp& reference;
  typedef const _Tp* pointer;
  typedef _Rb_tree_iterator<_Tp> iterator;
  typedef bidirectional_iterator_tag iterator_category;
  typedef ptrdiff_t difference_type;
  typedef _Rb_tree_node_base::_Const_Base_ptr _Base_ptr;
  typedef const _Rb_tree_node<_Tp>* _Link_type;

  _Rb_tree_const_iterator() noexcept : _M_node() {}
  explicit _Rb_tree_const_iterator(_Base_ptr __x) noexcept : _M_node(__x) {}
  _Rb_tree_const_iterator(const iterator& __it) noexcept : _M_node(__it._M_node) {}

  iterator _M_const_cast() const noexcept {
    return iterator(const_cast<_Rb_tree_node_base*>(_M_node));
  }

  reference operator*() const noexcept { return *static_cast<_Link_type>(_M_node)->_M_valptr(); }
  pointer operator->() const noexcept { return static_cast<_Link_type>(_M_node)->_M_valptr(); }
  _Rb_tree_const_iterator& operator++() noexcept {
    _M_node = __tree::__increment(_M_node);
    return *this;
  }
  _Rb_tree_const_iterator operator++(int) noexcept {
    _Rb_tree_const_iterator __t = *this;
    _M_node = __tree::__increment(_M_node);
    return __t;
  }
  _Rb_tree_const_iterator& operator--() noexcept {
    _M_node = __tree::__decrement(_M_node);
    return *this;
  }
  _Rb_tree_const_iterator operator--(int) noexcept {
    _Rb_tree_const_iterator __t = *this;
    _M_node = __tree::__decrement(_M_node);
    return __t;
  }
  friend bool operator==(const _Rb_tree_const_iterator& __x,
                         const _Rb_tree_const_iterator& __y) noexcept {
    return __x._M_node == __y._M_node;
  }
  friend bool operator!=(const _Rb_tree_const_iterator& __x,
                         const _Rb_tree_const_iterator& __y) noexcept {
    return __x._M_node != __y._M_node;
  }

  _Base_ptr _M_node;
};

namespace __tree {

// Holds a function object as a base where it is empty and not final, so
// that it takes no room; otherwise as a member.
template <class _Tp, bool = is_empty<_Tp>::value && !is_final<_Tp>::value>
struct _Holder : _Tp {
  _Holder() : _Tp() {}
  explicit _Holder(const _Tp& __t) : _Tp(__t) {}
  explicit _Holder(_Tp&& __t) : _Tp(std::move(__t)) {}
  _Tp& _M_get() noexcept { return *this; }
  const _Tp& _M_get() const noexcept { return *this; }
};
template <class _Tp>
struct _Holder<_Tp, false> {
  _Holder() : _M_v() {}
  explicit _Holder(const _Tp& __t) : _M_v(__t) {}
  explicit _Holder(_Tp&& __t) : _M_v(std::move(__t)) {}
  _Tp& _M_get() noexcept { return _M_v; }
  const _Tp& _M_get() const noexcept { return _M_v; }
  _Tp _M_v;
};
// A comparator given as a reference type refers to the caller's object.
template <class _Tp>
struct _Holder<_Tp&, false> {
  explicit _Holder(_Tp& __t) noexcept : _M_v(__t) {}
  _Tp& _M_get() const noexcept { return _M_v; }
  _Tp& _M_v;
};

// Whether a comparator or hasher takes keys of other types (C++14 lookup).
template <class _Fn, class _Kt, class = void>
struct __transparent : false_type {};
template <class _Fn, class _Kt>
struct __transparent<_Fn, _Kt, void_t<typename _Fn::is_transparent>> : true_type {};
template <class _Fn, class _Kt>
using __if_transparent = enable_if_t<__transparent<_Fn, _Kt>::value>;

// The key of a value: a set's value is its key, a map's is its first.
struct _Identity {
  template <class _Tp>
  const _Tp& operator()(const _Tp& __v) const noexcept {
    return __v;
  }
};
struct _Select1st {
  template <class _Pair>
  const typename _Pair::first_type& operator()(const _Pair& __v) const noexcept {
    return __v.first;
  }
};

// The header, the count, and the moves between headers: a root's parent
// must always be the header that owns it.
struct _Header {
  _Rb_tree_node_base _M_header;
  size_t _M_node_count;

  _Header() noexcept { _M_reset(); }
  _Header(_Header&& __h) noexcept {
    if (__h._M_header._M_parent)
      _M_take(__h);
    else
      _M_reset();
  }
  void _M_reset() noexcept {
    _M_header._M_color = _S_red;
    _M_header._M_parent = nullptr;
    _M_header._M_left = &_M_header;
    _M_header._M_right = &_M_header;
    _M_node_count = 0;
  }
  void _M_take(_Header& __h) noexcept {
    _M_header._M_color = __h._M_header._M_color;
    _M_header._M_parent = __h._M_header._M_parent;
    _M_header._M_left = __h._M_header._M_left;
    _M_header._M_right = __h._M_header._M_right;
    _M_header._M_parent->_M_parent = &_M_header;
    _M_node_count = __h._M_node_count;
    __h._M_reset();
  }
  void _M_move(_Header& __h) noexcept {
    if (__h._M_header._M_parent)
      _M_take(__h);
    else
      _M_reset();
  }
  void _M_swap(_Header& __h) noexcept {
    _Header __t;
    __t._M_move(*this);
    _M_move(__h);
    __h._M_move(__t);
  }
};

}  // namespace __tree

template <class _Key, class _Val, class _KeyOfValue, class _Compare, class _Alloc>
class _Rb_tree {
  typedef allocator_traits<_Alloc> _Val_traits;

 public:
  typedef _Rb_tree_node<_Val> _Node;
  typedef typename _Val_traits::template rebind_alloc<_Node> _Node_alloc;
  typedef allocator_traits<_Node_alloc> _Node_traits;
  typedef _Rb_tree_node_base* _Base_ptr;
  typedef const _Rb_tree_node_base* _Const_Base_ptr;

  typedef _Key key_type;
  typedef _Val value_type;
  typedef size_t size_type;
  typedef ptrdiff_t difference_type;
  typedef _Alloc allocator_type;
  typedef _Rb_tree_iterator<_Val> iterator;
  typedef _Rb_tree_const_iterator<_Val> const_iterator;

 private:
  struct _Impl : _Node_alloc, __tree::_Holder<_Compare>, __tree::_Header {
    _Impl() = default;
    _Impl(const _Compare& __c, const _Node_alloc& __a)
        : _Node_alloc(__a), __tree::_Holder<_Compare>(__c) {}
    _Impl(_Impl&& __i, const _Node_alloc& __a)
        : _Node_alloc(__a),
          __tree::_Holder<_Compare>(static_cast<_Compare&&>(__i._M_get())),
          __tree::_Header(std::move(__i)) {}
    _Impl(_Impl&&) = default;
  };
  _Impl _M_impl;

 public:
  _Node_alloc& _M_node_alloc() noexcept { return _M_impl; }
  const _Node_alloc& _M_node_alloc() const noexcept { return _M_impl; }
  const _Compare& _M_comp() const noexcept { return _M_impl._M_get(); }
  _Compare& _M_comp() noexcept { return _M_impl._M_get(); }
  allocator_type get_allocator() const noexcept { return allocator_type(_M_node_alloc()); }

  _Base_ptr _M_end() noexcept { return &_M_impl._M_header; }
  _Const_Base_ptr _M_end() const noexcept { return &_M_impl._M_header; }
  _Base_ptr& _M_root() noexcept { return _M_impl._M_header._M_parent; }
  _Const_Base_ptr _M_root() const noexcept { return _M_impl._M_header._M_parent; }
  _Base_ptr& _M_leftmost() noexcept { return _M_impl._M_header._M_left; }
  _Base_ptr& _M_rightmost() noexcept { return _M_impl._M_header._M_right; }
  _Const_Base_ptr _M_rightmost() const noexcept { return _M_impl._M_header._M_right; }

  static const _Key& _S_key(_Const_Base_ptr __x) {
    return _KeyOfValue()(*static_cast<const _Node*>(__x)->_M_valptr());
  }
  static _Node* _S_node(_Base_ptr __x) noexcept { return static_cast<_Node*>(__x); }
  // One step down, chosen by the comparison's result rather than guessed:
  // a search key's path is as good as random, and in a tree larger than
  // the cache a wrong guess starts a miss down the other child, which the
  // right path then waits behind. Both links are loaded with the key (the
  // empty asm keeps them loaded, so the choice is a conditional move, not
  // a load from a computed address after the comparison).
  template <class _Ptr>
  static _Ptr _S_child(_Ptr __x, bool __left) noexcept {
    _Ptr __l = __x->_M_left, __r = __x->_M_right;
    __asm__("" : "+r"(__l), "+r"(__r));
    return __left ? __l : __r;
  }
  // Nodes. A value whose construction throws takes its node back with it.
  template <class... _Args>
  _Node* _M_create_node(_Args&&... __args) {
    return __node::__create<_Node>(_M_node_alloc(), std::forward<_Args>(__args)...);
  }
  void _M_drop_node(_Node* __n) noexcept { __node::__drop(_M_node_alloc(), __n); }

  template <class _Arg>
  _Node* _M_clone_node(_Const_Base_ptr __x, _Arg&& __v) {
    _Node* __n = _M_create_node(std::forward<_Arg>(__v));
    __n->_M_color = __x->_M_color;
    __n->_M_left = nullptr;
    __n->_M_right = nullptr;
    return __n;
  }

  // Frees a subtree: recursion on the right only, so the depth stays the
  // tree's height.
  void _M_erase(_Base_ptr __x) noexcept {
    while (__x != nullptr) {
      _M_erase(__x->_M_right);
      _Base_ptr __y = __x->_M_left;
      _M_drop_node(_S_node(__x));
      __x = __y;
    }
  }

  // Copies the subtree at __x under __p, colours included; a copy that
  // throws frees what it made. _Move chooses copying or moving the values.
  template <bool _Move>
  _Base_ptr _M_copy(_Const_Base_ptr __x, _Base_ptr __p) {
    _Base_ptr __top = _M_clone_value<_Move>(__x);
    __top->_M_parent = __p;
    _TESSEL_TRY {
      if (__x->_M_right) __top->_M_right = _M_copy<_Move>(__x->_M_right, __top);
      __p = __top;
      __x = __x->_M_left;
      while (__x != nullptr) {
        _Base_ptr __y = _M_clone_value<_Move>(__x);
        __p->_M_left = __y;
        __y->_M_parent = __p;
        if (__x->_M_right) __y->_M_right = _M_copy<_Move>(__x->_M_right, __y);
        __p = __y;
        __x = __x->_M_left;
      }
    }
    _TESSEL_CATCH(...) {
      _M_erase(__top);
      _TESSEL_RETHROW;
    }
    return __top;
  }
  template <bool _Move>
  _Base_ptr _M_clone_value(_Const_Base_ptr __x) {
    _Val& __v = *const_cast<_Node*>(static_cast<const _Node*>(__x))->_M_valptr();
    return _M_clone_node(__x, _M_value_arg(__v, integral_constant<bool, _Move>()));
  }
  static const _Val& _M_value_arg(_Val& __v, false_type) noexcept { return __v; }
  static _Val&& _M_value_arg(_Val& __v, true_type) noexcept { return std::move(__v); }

  template <bool _Move>
  void _M_copy_from(const _Rb_tree& __t) {
    if (__t._M_root() == nullptr) return;
    _M_root() = _M_copy<_Move>(__t._M_root(), _M_end());
    _M_leftmost() = _Rb_tree_node_base::_S_minimum(_M_root());
    _M_rightmost() = _Rb_tree_node_base::_S_maximum(_M_root());
    _M_impl._M_node_count = __t._M_impl._M_node_count;
  }

 public:
  _Rb_tree() = default;
  _Rb_tree(const _Compare& __c, const allocator_type& __a) : _M_impl(__c, _Node_alloc(__a)) {}
  _Rb_tree(const _Rb_tree& __t)
      : _M_impl(__t._M_comp(),
                _Node_traits::select_on_container_copy_construction(__t._M_node_alloc())) {
    _M_copy_from<false>(__t);
  }
  _Rb_tree(const _Rb_tree& __t, const allocator_type& __a)
      : _M_impl(__t._M_comp(), _Node_alloc(__a)) {
    _M_copy_from<false>(__t);
  }
  _Rb_tree(_Rb_tree&&) = default;
  _Rb_tree(_Rb_tree&& __t, const allocator_type& __a)
      : _Rb_tree(std::move(__t), _Node_alloc(__a), 0) {}
  ~_Rb_tree() { _M_erase(_M_root()); }

 private:
  _Rb_tree(_Rb_tree&& __t, const _Node_alloc& __a, int) : _M_impl(__t._M_comp(), __a) {
    if (_Node_traits::is_always_equal::value || __t._M_node_alloc() == __a) {
      _M_impl._M_move(__t._M_impl);
    } else {
      // Another allocator's nodes cannot be kept: move the values one by one.
      _M_copy_from<true>(__t);
    }
  }

 public:
  _Rb_tree& operator=(const _Rb_tree& __t) {
    if (this == std::addressof(__t)) return *this;
    clear();
    if (_Node_traits::propagate_on_container_copy_assignment::value) {
      __alloc::__on_copy_assign(_M_node_alloc(), __t._M_node_alloc(),
                                typename _Node_traits::propagate_on_container_copy_assignment());
    }
    _M_comp() = __t._M_comp();
    _M_copy_from<false>(__t);
    return *this;
  }
  _Rb_tree& operator=(_Rb_tree&& __t) noexcept(
      (_Node_traits::propagate_on_container_move_assignment::value ||
       _Node_traits::is_always_equal::value) &&
      is_nothrow_move_assignable<_Compare>::value) {
    if (this == std::addressof(__t)) return *this;
    _M_comp() = std::move(__t._M_comp());
    clear();
    if (_Node_traits::propagate_on_container_move_assignment::value ||
        _Node_traits::is_always_equal::value || _M_node_alloc() == __t._M_node_alloc()) {
      __alloc::__on_move_assign(_M_node_alloc(), __t._M_node_alloc(),
                                typename _Node_traits::propagate_on_container_move_assignment());
      _M_impl._M_move(__t._M_impl);
    } else {
      _M_copy_from<true>(__t);
      __t.clear();
    }
    return *this;
  }
  template <class _Iter>
  void _M_assign_unique(_Iter __first, _Iter __last) {
    clear();
    _M_insert_range_unique(__first, __last);
  }
  template <class _Iter>
  void _M_assign_equal(_Iter __first, _Iter __last) {
    clear();
    _M_insert_range_equal(__first, __last);
  }

  iterator begin() noexcept { return iterator(_M_impl._M_header._M_left); }
  const_iterator begin() const noexcept { return const_iterator(_M_impl._M_header._M_left); }
  iterator end() noexcept { return iterator(_M_end()); }
  const_iterator end() const noexcept { return const_iterator(_M_end()); }
  bool empty() const noexcept { return _M_impl._M_node_count == 0; }
  size_type size() const noexcept { return _M_impl._M_node_count; }
  size_type max_size() const noexcept { return __node::__max_size<_Node>(_M_node_alloc()); }

  void clear() noexcept {
    _M_erase(_M_root());
    _M_impl._M_reset();
  }

  void swap(_Rb_tree& __t) noexcept(
      _Node_traits::is_always_equal::value&& is_nothrow_swappable<_Compare>::value) {
    _M_impl._M_swap(__t._M_impl);
    using std::swap;
    swap(_M_comp(), __t._M_comp());
    __alloc::__on_swap(_M_node_alloc(), __t._M_node_alloc(),
                       typename _Node_traits::propagate_on_container_swap());
  }

  // Search. Each takes the key type or, with a transparent comparator,
  // anything the comparator takes.
  template <class _Kt>
  _Base_ptr _M_lower_bound(const _Kt& __k) const {
    _Const_Base_ptr __x = _M_root(), __y = _M_end();
    while (__x != nullptr) {
      const bool __left = !_M_comp()(_S_key(__x), __k);
      if (__left) __y = __x;
      __x = _S_child(__x, __left);
    }
    return const_cast<_Base_ptr>(__y);
  }
  template <class _Kt>
  _Base_ptr _M_upper_bound(const _Kt& __k) const {
    _Const_Base_ptr __x = _M_root(), __y = _M_end();
    while (__x != nullptr) {
      const bool __left = _M_comp()(__k, _S_key(__x));
      if (__left) __y = __x;
      __x = _S_child(__x, __left);
    }
    return const_cast<_Base_ptr>(__y);
  }
  template <class _Kt>
  _Base_ptr _M_find(const _Kt& __k) const {
    _Base_ptr __j = _M_lower_bound(__k);
    return (__j == _M_end() || _M_comp()(__k, _S_key(__j))) ? const_cast<_Base_ptr>(_M_end()) : __j;
  }
  template <class _Kt>
  pair<_Base_ptr, _Base_ptr> _M_equal_range(const _Kt& __k) const {
    return pair<_Base_ptr, _Base_ptr>(_M_lower_bound(__k), _M_upper_bound(__k));
  }
  template <class _Kt>
  size_type _M_count(const _Kt& __k) const {
    pair<_Base_ptr, _Base_ptr> __r = _M_equal_range(__k);
    size_type __n = 0;
    for (_Base_ptr __p = __r.first; __p != __r.second; __p = __tree::__increment(__p)) ++__n;
    return __n;
  }

  // Where a key would go: _M_pos is the parent and _M_left the side, or
  // _M_pos is null and _M_at the node holding an equal key. The search
  // knows the side, so linking compares nothing.
  struct _Pos {
    _Base_ptr _M_at;
    _Base_ptr _M_pos;
    bool _M_left;
  };
  // The insertion descents keep a guessed branch: keys inserted in order
  // (or in a repeated order) are guessed right at every level, and a wrong
  // guess's wasted miss overlaps the allocation and relinking around it.
  // Each side tests its own child, so the compiler keeps two loads on two
  // paths rather than one load from an address that waits for the
  // comparison. The new leaf's predecessor is the last node the descent
  // left to the right: one comparison with it tells whether the key is
  // present, with no walk back through the tree; and the leaf goes left
  // exactly when its parent is not that node.
  _Pos _M_insert_unique_pos(const _Key& __k) {
    _Base_ptr __x = _M_root(), __pred = nullptr;
    if (__x == nullptr) return _Pos{nullptr, _M_end(), true};
    for (;;) {
      if (_M_comp()(__k, _S_key(__x))) {
        if (__x->_M_left == nullptr) break;
        __x = __x->_M_left;
      } else {
        __pred = __x;
        if (__x->_M_right == nullptr) break;
        __x = __x->_M_right;
      }
    }
    if (__pred != nullptr && !_M_comp()(_S_key(__pred), __k)) return _Pos{__pred, nullptr, false};
    return _Pos{nullptr, __x, __x != __pred};
  }
  _Pos _M_insert_equal_pos(const _Key& __k) {
    _Base_ptr __x = _M_root();
    if (__x == nullptr) return _Pos{nullptr, _M_end(), true};
    for (;;) {
      if (_M_comp()(__k, _S_key(__x))) {
        if (__x->_M_left == nullptr) return _Pos{nullptr, __x, true};
        __x = __x->_M_left;
      } else {
        if (__x->_M_right == nullptr) return _Pos{nullptr, __x, false};
        __x = __x->_M_right;
      }
    }
  }
  _Pos _M_insert_hint_unique_pos(const_iterator __hint, const _Key& __k) {
    _Base_ptr __h = const_cast<_Base_ptr>(__hint._M_node);
    if (__h == _M_end()) {
      if (size() > 0 && _M_comp()(_S_key(_M_rightmost()), __k))
        return _Pos{nullptr, _M_rightmost(), false};
      return _M_insert_unique_pos(__k);
    }
    if (_M_comp()(__k, _S_key(__h))) {
      if (__h == _M_leftmost()) return _Pos{nullptr, __h, true};
      _Base_ptr __before = __tree::__decrement(__h);
      if (_M_comp()(_S_key(__before), __k))
        return __before->_M_right == nullptr ? _Pos{nullptr, __before, false}
                                             : _Pos{nullptr, __h, true};
      return _M_insert_unique_pos(__k);
    }
    if (_M_comp()(_S_key(__h), __k)) {
      if (__h == _M_rightmost()) return _Pos{nullptr, __h, false};
      _Base_ptr __after = __tree::__increment(__h);
      if (_M_comp()(__k, _S_key(__after)))
        return __h->_M_right == nullptr ? _Pos{nullptr, __h, false} : _Pos{nullptr, __after, true};
      return _M_insert_unique_pos(__k);
    }
    return _Pos{__h, nullptr, false};
  }
  // With equal keys, a value goes as close before the hint as order allows.
  _Pos _M_insert_hint_equal_pos(const_iterator __hint, const _Key& __k) {
    _Base_ptr __h = const_cast<_Base_ptr>(__hint._M_node);
    if (__h == _M_end()) {
      if (size() > 0 && !_M_comp()(__k, _S_key(_M_rightmost())))
        return _Pos{nullptr, _M_rightmost(), false};
      return _M_insert_equal_pos(__k);
    }
    if (!_M_comp()(_S_key(__h), __k)) {
      if (__h == _M_leftmost()) return _Pos{nullptr, __h, true};
      _Base_ptr __before = __tree::__decrement(__h);
      if (!_M_comp()(__k, _S_key(__before)))
        return __before->_M_right == nullptr ? _Pos{nullptr, __before, false}
                                             : _Pos{nullptr, __h, true};
      return _M_insert_equal_pos(__k);
    }
    if (__h == _M_rightmost()) return _Pos{nullptr, __h, false};
    _Base_ptr __after = __tree::__increment(__h);
    if (!_M_comp()(_S_key(__after), __k))
      return __h->_M_right == nullptr ? _Pos{nullptr, __h, false} : _Pos{nullptr, __after, true};
    return _M_insert_equal_pos(__k);
  }

  iterator _M_link(_Pos __p, _Node* __z) noexcept {
    _Rb_tree_insert_and_rebalance(__p._M_left, __z, __p._M_pos, _M_impl._M_header);
    ++_M_impl._M_node_count;
    return iterator(__z);
  }

  // Insertion. A value whose key is present allocates nothing; an emplaced
  // one is built first (its key is inside) and dropped when not wanted.
  template <class _Arg>
  pair<iterator, bool> _M_insert_unique(_Arg&& __v) {
    _Pos __p = _M_insert_unique_pos(_KeyOfValue()(__v));
    if (__p._M_pos == nullptr) return pair<iterator, bool>(iterator(__p._M_at), false);
    return pair<iterator, bool>(_M_link(__p, _M_create_node(std::forward<_Arg>(__v))), true);
  }
  template <class _Arg>
  iterator _M_insert_equal(_Arg&& __v) {
    _Pos __p = _M_insert_equal_pos(_KeyOfValue()(__v));
    return _M_link(__p, _M_create_node(std::forward<_Arg>(__v)));
  }
  template <class _Arg>
  iterator _M_insert_hint_unique(const_iterator __hint, _Arg&& __v) {
    _Pos __p = _M_insert_hint_unique_pos(__hint, _KeyOfValue()(__v));
    if (__p._M_pos == nullptr) return iterator(__p._M_at);
    return _M_link(__p, _M_create_node(std::forward<_Arg>(__v)));
  }
  template <class _Arg>
  iterator _M_insert_hint_equal(const_iterator __hint, _Arg&& __v) {
    _Pos __p = _M_insert_hint_equal_pos(__hint, _KeyOfValue()(__v));
    return _M_link(__p, _M_create_node(std::forward<_Arg>(__v)));
  }
  template <class... _Args>
  pair<iterator, bool> _M_emplace_unique(_Args&&... __args) {
    _Node* __z = _M_create_node(std::forward<_Args>(__args)...);
    _Pos __p;
    _TESSEL_TRY { __p = _M_insert_unique_pos(_S_key(__z)); }
    _TESSEL_CATCH(...) {
      _M_drop_node(__z);
      _TESSEL_RETHROW;
    }
    if (__p._M_pos == nullptr) {
      _M_drop_node(__z);
      return pair<iterator, bool>(iterator(__p._M_at), false);
    }
    return pair<iterator, bool>(_M_link(__p, __z), true);
  }
  template <class... _Args>
  iterator _M_emplace_equal(_Args&&... __args) {
    _Node* __z = _M_create_node(std::forward<_Args>(__args)...);
    _Pos __p;
    _TESSEL_TRY { __p = _M_insert_equal_pos(_S_key(__z)); }
    _TESSEL_CATCH(...) {
      _M_drop_node(__z);
      _TESSEL_RETHROW;
    }
    return _M_link(__p, __z);
  }
  template <class... _Args>
  iterator _M_emplace_hint_unique(const_iterator __hint, _Args&&... __args) {
    _Node* __z = _M_create_node(std::forward<_Args>(__args)...);
    _Pos __p;
    _TESSEL_TRY { __p = _M_insert_hint_unique_pos(__hint, _S_key(__z)); }
    _TESSEL_CATCH(...) {
      _M_drop_node(__z);
      _TESSEL_RETHROW;
    }
    if (__p._M_pos == nullptr) {
      _M_drop_node(__z);
      return iterator(__p._M_at);
    }
    return _M_link(__p, __z);
  }
  template <class... _Args>
  iterator _M_emplace_hint_equal(const_iterator __hint, _Args&&... __args) {
    _Node* __z = _M_create_node(std::forward<_Args>(__args)...);
    _Pos __p;
    _TESSEL_TRY { __p = _M_insert_hint_equal_pos(__hint, _S_key(__z)); }
    _TESSEL_CATCH(...) {
      _M_drop_node(__z);
      _TESSEL_RETHROW;
    }
    return _M_link(__p, __z);
  }
  // Sorted input lands at the end, each insert in constant time.
  template <class _Iter>
  void _M_insert_range_unique(_Iter __first, _Iter __last) {
    for (; __first != __last; ++__first) _M_emplace_hint_unique(end(), *__first);
  }
  template <class _Iter>
  void _M_insert_range_equal(_Iter __first, _Iter __last) {
    for (; __first != __last; ++__first) _M_emplace_hint_equal(end(), *__first);
  }

  // Removal.
  void _M_erase_node(_Base_ptr __x) noexcept {
    _Base_ptr __y = _Rb_tree_rebalance_for_erase(__x, _M_impl._M_header);
    _M_drop_node(_S_node(__y));
    --_M_impl._M_node_count;
  }
  iterator erase(const_iterator __pos) {
    iterator __next(__tree::__increment(const_cast<_Base_ptr>(__pos._M_node)));
    _M_erase_node(const_cast<_Base_ptr>(__pos._M_node));
    return __next;
  }
  iterator erase(const_iterator __first, const_iterator __last) {
    if (__first == begin() && __last == end()) {
      clear();
      return end();
    }
    while (__first != __last) __first = erase(__first);
    return __last._M_const_cast();
  }
  // A key of a unique-key tree is in one node at most: one descent, and
  // no successor to look up.
  size_type _M_erase_unique_key(const _Key& __k) {
    _Base_ptr __x = _M_find(__k);
    if (__x == _M_end()) return 0;
    _M_erase_node(__x);
    return 1;
  }
  template <class _Kt>
  size_type _M_erase_key(const _Kt& __k) {
    pair<_Base_ptr, _Base_ptr> __r = _M_equal_range(__k);
    const size_type __old = size();
    erase(const_iterator(__r.first), const_iterator(__r.second));
    return __old - size();
  }

  // Node handles.
  _Node* _M_extract(const_iterator __pos) noexcept {
    _Base_ptr __y =
        _Rb_tree_rebalance_for_erase(const_cast<_Base_ptr>(__pos._M_node), _M_impl._M_header);
    --_M_impl._M_node_count;
    return _S_node(__y);
  }
  // _Iter: the container's iterator (a set's is constant).
  template <class _Iter, class _Handle>
  __node::_Insert_return<_Iter, _Handle> _M_reinsert_unique(_Handle&& __nh) {
    __node::_Insert_return<_Iter, _Handle> __r{end(), false, _Handle()};
    if (__nh.empty()) return __r;
    _Pos __p = _M_insert_unique_pos(_S_key(__nh._M_node()));
    if (__p._M_pos == nullptr) {
      __r.position = iterator(__p._M_at);
      __r.node = std::move(__nh);
    } else {
      __r.position = _M_link(__p, __nh._M_take());
      __r.inserted = true;
    }
    return __r;
  }
  template <class _Handle>
  iterator _M_reinsert_equal(_Handle&& __nh) {
    if (__nh.empty()) return end();
    _Pos __p = _M_insert_equal_pos(_S_key(__nh._M_node()));
    return _M_link(__p, __nh._M_take());
  }
  template <class _Handle>
  iterator _M_reinsert_hint_unique(const_iterator __hint, _Handle&& __nh) {
    if (__nh.empty()) return end();
    _Pos __p = _M_insert_hint_unique_pos(__hint, _S_key(__nh._M_node()));
    if (__p._M_pos == nullptr) return iterator(__p._M_at);
    return _M_link(__p, __nh._M_take());
  }
  template <class _Handle>
  iterator _M_reinsert_hint_equal(const_iterator __hint, _Handle&& __nh) {
    if (__nh.empty()) return end();
    _Pos __p = _M_insert_hint_equal_pos(__hint, _S_key(__nh._M_node()));
    return _M_link(__p, __nh._M_take());
  }
  // Moves the nodes of another tree (any comparator) here; with unique
  // keys, those already present stay behind.
  template <class _Tree>
  void _M_merge_unique(_Tree& __src) {
    if (static_cast<void*>(std::addressof(__src)) == static_cast<void*>(this)) return;
    for (iterator __i = __src.begin(); __i != __src.end();) {
      iterator __cur = __i++;
      _Pos __p = _M_insert_unique_pos(_S_key(__cur._M_node));
      if (__p._M_pos != nullptr) _M_link(__p, __src._M_extract(__cur));
    }
  }
  template <class _Tree>
  void _M_merge_equal(_Tree& __src) {
    if (static_cast<void*>(std::addressof(__src)) == static_cast<void*>(this)) return;
    for (iterator __i = __src.begin(); __i != __src.end();) {
      iterator __cur = __i++;
      _Pos __p = _M_insert_equal_pos(_S_key(__cur._M_node));
      _M_link(__p, __src._M_extract(__cur));
    }
  }

  bool _M_equal(const _Rb_tree& __t) const {
    return size() == __t.size() && std::equal(begin(), end(), __t.begin());
  }
  bool _M_less(const _Rb_tree& __t) const {
    return std::lexicographical_compare(begin(), end(), __t.begin(), __t.end());
  }
};

// The container templates of one family (map and multimap, set and
// multiset) reach each other's trees for merge through this.
struct __tree_access {
  template <class _Cont>
  static auto _S_tree(_Cont& __c) noexcept -> decltype((__c._M_t)) {
    return __c._M_t;
  }
};

#if __cplusplus >= 201703L
// What the deduction guides of the node containers deduce from.
namespace __tree {
template <class _Iter>
using __iter_key_t = remove_const_t<typename iterator_traits<_Iter>::value_type::first_type>;
template <class _Iter>
using __iter_val_t = typename iterator_traits<_Iter>::value_type::second_type;
template <class _Iter>
using __iter_to_alloc_t = pair<add_const_t<__iter_key_t<_Iter>>, __iter_val_t<_Iter>>;
template <class _Alloc>
using __if_alloc = enable_if_t<__is_allocator<_Alloc>::value>;
template <class _Alloc>
using __if_not_alloc = enable_if_t<!__is_allocator<_Alloc>::value>;
template <class _Iter>
using __if_iter =
    enable_if_t<!is_integral<_Iter>::value, typename iterator_traits<_Iter>::iterator_category>;
template <class _Iter>
using __iter_value_t = typename iterator_traits<_Iter>::value_type;
template <class _Fn>
using __if_hash = enable_if_t<!is_integral<_Fn>::value && !__is_allocator<_Fn>::value>;
}  // namespace __tree
#endif

}  // namespace std

#endif
