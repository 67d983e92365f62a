// The hash table behind the unordered containers. Every node is on one
// singly linked list that starts after _M_before_begin; the nodes of a
// bucket are consecutive, and a bucket holds the node before its first
// (the list head for the first bucket of the list), so that a node can be
// unlinked knowing only its bucket. Each node keeps its hash code: rehashing
// and erasing never call the hasher. Bucket counts come from the library's
// rehash policy.
#ifndef _TESSEL_HASHTABLE_H
#define _TESSEL_HASHTABLE_H

#include <__tessel/allocator.h>
#include <__tessel/config.h>
#include <__tessel/hashtable_policy.h>
#include <__tessel/iterator_base.h>
#include <__tessel/move.h>
#include <__tessel/node_handle.h>
#include <__tessel/pair.h>
#include <__tessel/pointer_traits.h>
#include <__tessel/rb_tree.h>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <type_traits>

namespace std {
namespace __detail {

// Stores the elements of the unordered containers, with _Unique choosing between one element per
// key and runs of equal keys. A lookup hashes the key, reduces the code modulo the bucket count
// and walks that bucket, comparing codes before keys. Insertion lets the policy grow the bucket
// array, then links the node in a step that cannot throw; removal finds the predecessor, unlinks
// and frees. The list head and the single bucket live inside the table object and are pointed at
// from within, so both need repair when contents change owner. The macros at the end write the
// containers' members, which forward to the table.
struct _Hash_node_base {
  _Hash_node_base* _M_nxt;
};

// The value sits in raw aligned bytes, so its construction and destruction are separate from the
// node's own. The full hash code is kept rather than a bucket number, because the bucket changes
// with the bucket count.
template <class _Val>
struct _Hash_node : _Hash_node_base {
  alignas(_Val) unsigned char _M_storage[sizeof(_Val)];
  size_t _M_hash_code;

  _Val* _M_valptr() noexcept { return reinterpret_cast<_Val*>(_M_storage); }
  const _Val* _M_valptr() const noexcept { return reinterpret_cast<const _Val*>(_M_storage); }
  // The downcast holds because the one bare _Node_base in a table is the list head, and no link
  // leads back to it.
  _Hash_node* _M_next() const noexcept { return static_cast<_Hash_node*>(_M_nxt); }
};

// Follows the list and needs no bucket, so end() is simply a null pointer. A rehash relinks nodes
// without moving them: the iterator still names its element, but the elements that follow may come
// in another order.
template <class _Val, bool _Const>
struct _Hash_iterator {
  typedef _Val value_type;
  typedef conditional_t<_Const, const _Val&, _Val&> reference;
  typedef conditional_t<_Const, const _Val*, _Val*> pointer;
  typedef forward_iterator_tag iterator_category;
  typedef ptrdiff_t difference_type;

  _Hash_iterator() noexcept : _M_cur(nullptr) {}
  explicit _Hash_iterator(_Hash_node<_Val>* __n) noexcept : _M_cur(__n) {}
  // Converts iterator to const_iterator and not the reverse. As the constraint fails for two
  // iterators of the same kind, it does not compete with the copy constructor.
  template <bool _C2, class = enable_if_t<_Const && !_C2>>
  _Hash_iterator(const _Hash_iterator<_Val, _C2>& __it) noexcept : _M_cur(__it._M_cur) {}

  reference operator*() const noexcept { return *_M_cur->_M_valptr(); }
  pointer operator->() const noexcept { return _M_cur->_M_valptr(); }
  _Hash_iterator& operator++() noexcept {
    _M_cur = _M_cur->_M_next();
    return *this;
  }
  _Hash_iterator operator++(int) noexcept {
    _Hash_iterator __t = *this;
    _M_cur = _M_cur->_M_next();
    return __t;
  }
  friend bool operator==(const _Hash_iterator& __x, const _Hash_iterator& __y) noexcept {
    return __x._M_cur == __y._M_cur;
  }
  friend bool operator!=(const _Hash_iterator& __x, const _Hash_iterator& __y) noexcept {
    return __x._M_cur != __y._M_cur;
  }

  _Hash_node<_Val>* _M_cur;
};

// Walks one bucket: stops at the first node of another bucket.
template <class _Val, bool _Const>
struct _Local_iterator {
  typedef _Val value_type;
  typedef conditional_t<_Const, const _Val&, _Val&> reference;
  typedef conditional_t<_Const, const _Val*, _Val*> pointer;
  typedef forward_iterator_tag iterator_category;
  typedef ptrdiff_t difference_type;

  _Local_iterator() noexcept : _M_cur(nullptr), _M_bkt(0), _M_bkt_count(0) {}
  _Local_iterator(_Hash_node<_Val>* __n, size_t __b, size_t __count) noexcept
      : _M_cur(__n), _M_bkt(__b), _M_bkt_count(__count) {}
  template <bool _C2, class = enable_if_t<_Const && !_C2>>
  _Local_iterator(const _Local_iterator<_Val, _C2>& __it) noexcept
      : _M_cur(__it._M_cur), _M_bkt(__it._M_bkt), _M_bkt_count(__it._M_bkt_count) {}

  reference operator*() const noexcept { return *_M_cur->_M_valptr(); }
  pointer operator->() const noexcept { return _M_cur->_M_valptr(); }
  _Local_iterator& operator++() noexcept {
    _M_cur = _M_cur->_M_next();
    // A bucket's nodes are consecutive, so a different remainder means that the bucket has ended.
    // With 5 buckets, codes 7 and 12 both give 2 and the walk goes on; a following 8 gives 3 and
    // turns the iterator into the null end.
    if (_M_cur && _M_cur->_M_hash_code % _M_bkt_count != _M_bkt) _M_cur = nullptr;
    return *this;
  }
  _Local_iterator operator++(int) noexcept {
    _Local_iterator __t = *this;
    ++*this;
    return __t;
  }
  // Compares the node alone, so end(b) needs no knowledge of where the bucket stops.
  friend bool operator==(const _Local_iterator& __x, const _Local_iterator& __y) noexcept {
    return __x._M_cur == __y._M_cur;
  }
  friend bool operator!=(const _Local_iterator& __x, const _Local_iterator& __y) noexcept {
    return __x._M_cur != __y._M_cur;
  }

  _Hash_node<_Val>* _M_cur;
  // Bucket and count are copied when the iterator is made. After a rehash the remainder test would
  // still divide by the old count, so a local iterator must not be used past one.
  size_t _M_bkt;
  size_t _M_bkt_count;
};

// A hasher or equality held apart by _Which: the two may be one type, and
// each is still a base of its own (no room when empty).
template <class _Tp, int _Which>
struct _Fn_holder : __tree::_Holder<_Tp> {
  explicit _Fn_holder(const _Tp& __t) : __tree::_Holder<_Tp>(__t) {}
};

}  // namespace __detail

// A bucket entry is null when the bucket is empty; _M_element_count is the length of the list;
// nodes with equal keys are adjacent. For a list head, A, B, C with A and B in bucket 2 and C in
// bucket 0, bucket 2 holds the head and bucket 0 holds B. _KeyOfValue gets the key out of a _Val,
// which lets one table serve sets and maps.
template <class _Key, class _Val, class _KeyOfValue, class _Hash, class _Equal, class _Alloc,
          bool _Unique>
class _Hashtable {
  typedef allocator_traits<_Alloc> _Val_traits;
  typedef __detail::_Hash_node_base _Node_base;

 public:
  typedef __detail::_Hash_node<_Val> _Node;
  typedef typename _Val_traits::template rebind_alloc<_Node> _Node_alloc;
  typedef allocator_traits<_Node_alloc> _Node_traits;
  typedef typename _Val_traits::template rebind_alloc<_Node_base*> _Bucket_alloc;
  typedef allocator_traits<_Bucket_alloc> _Bucket_traits;

  typedef _Key key_type;
  typedef _Val value_type;
  typedef _Hash hasher;
  typedef _Equal key_equal;
  typedef _Alloc allocator_type;
  typedef size_t size_type;
  typedef ptrdiff_t difference_type;
  typedef __detail::_Hash_iterator<_Val, false> iterator;
  typedef __detail::_Hash_iterator<_Val, true> const_iterator;
  typedef __detail::_Local_iterator<_Val, false> local_iterator;
  typedef __detail::_Local_iterator<_Val, true> const_local_iterator;

 private:
  typedef __detail::_Fn_holder<_Hash, 0> _Hash_holder;
  typedef __detail::_Fn_holder<_Equal, 1> _Equal_holder;
  // The allocator, hasher and equality take no room when empty: bases of
  // _Impl, whose one member keeps it from being an empty member itself.
  struct _Impl : _Node_alloc, _Hash_holder, _Equal_holder {
    _Impl(const _Hash& __h, const _Equal& __eq, const _Node_alloc& __a)
        : _Node_alloc(__a), _Hash_holder(__h), _Equal_holder(__eq) {}
    _Node_base** _M_buckets;
  };
  _Impl _M_impl;
  size_type _M_bucket_count;
  _Node_base _M_before_begin;
  size_type _M_element_count;
  __detail::_Prime_rehash_policy _M_rehash_policy;
  // The one bucket of a table that has allocated none, so that a default
  // constructed or moved-from table holds no memory.
  _Node_base* _M_single_bucket;

 public:
  _Node_alloc& _M_node_alloc() noexcept { return _M_impl; }
  const _Node_alloc& _M_node_alloc() const noexcept { return _M_impl; }
  const _Hash& _M_hash() const noexcept {
    return static_cast<const _Hash_holder&>(_M_impl)._M_get();
  }
  _Hash& _M_hash() noexcept { return static_cast<_Hash_holder&>(_M_impl)._M_get(); }
  const _Equal& _M_eq() const noexcept {
    return static_cast<const _Equal_holder&>(_M_impl)._M_get();
  }
  _Equal& _M_eq() noexcept { return static_cast<_Equal_holder&>(_M_impl)._M_get(); }

  static const _Key& _S_key(const _Node* __n) noexcept { return _KeyOfValue()(*__n->_M_valptr()); }
  _Node* _M_begin() const noexcept { return static_cast<_Node*>(_M_before_begin._M_nxt); }
  size_type _M_bucket_index(size_t __code) const noexcept { return __code % _M_bucket_count; }
  size_type _M_bucket_index(const _Node* __n) const noexcept {
    return __n->_M_hash_code % _M_bucket_count;
  }
  template <class _Kt>
  size_t _M_hash_code(const _Kt& __k) const {
    return _M_hash()(__k);
  }
  template <class _Kt>
  bool _M_equals(const _Kt& __k, size_t __code, const _Node* __n) const {
    // Comparing the codes first spares the equality call when they differ. It relies on the hasher
    // giving equal keys equal codes.
    return __n->_M_hash_code == __code && _M_eq()(__k, _S_key(__n));
  }

  // Buckets.
  _Node_base** _M_allocate_buckets(size_type __n) {
    // One bucket uses the member inside the object and allocates nothing. It is cleared here, so a
    // caller must not ask for one bucket while the live table still uses that member.
    if (__n == 1) {
      _M_single_bucket = nullptr;
      return &_M_single_bucket;
    }
    _Bucket_alloc __a(_M_node_alloc());
    // to_address reduces an allocator's own pointer type to a raw pointer; _M_deallocate_buckets
    // rebuilds it with pointer_to. The fill that follows marks the buckets empty, which lookup
    // depends on.
    _Node_base** __p = std::to_address(_Bucket_traits::allocate(__a, __n));
    memset(static_cast<void*>(__p), 0, __n * sizeof(_Node_base*));
    return __p;
  }
  void _M_deallocate_buckets(_Node_base** __p, size_type __n) noexcept {
    // The single bucket is part of the table object and must not reach the allocator. Otherwise
    // __n has to be the count the array was allocated with.
    if (__p == &_M_single_bucket) return;
    _Bucket_alloc __a(_M_node_alloc());
    _Bucket_traits::deallocate(
        __a, pointer_traits<typename _Bucket_traits::pointer>::pointer_to(*__p), __n);
  }

  // Nodes.
  template <class... _Args>
  _Node* _M_create_node(_Args&&... __args) {
    // The hash code is left for the caller: _M_assign_nodes copies it from the source node and
    // _M_splice stores the one it is given.
    _Node* __n = __node::__create<_Node>(_M_node_alloc(), std::forward<_Args>(__args)...);
    __n->_M_nxt = nullptr;
    return __n;
  }
  void _M_drop_node(_Node* __n) noexcept { __node::__drop(_M_node_alloc(), __n); }
  // Frees the nodes but leaves buckets, head and count as they were, so the caller resets them, as
  // clear() does, or is finished with the table, as the destructor is. The next link is read
  // before its node is freed.
  void _M_drop_all() noexcept {
    _Node* __n = _M_begin();
    while (__n) {
      _Node* __next = __n->_M_next();
      _M_drop_node(__n);
      __n = __next;
    }
  }

  // Sets up one empty bucket inside the object, so that lookups need no special case: a code % 1
  // is 0 and that entry is null. Pointers are overwritten without freeing, so nodes and buckets
  // must already have been released or handed over.
  void _M_init_empty() noexcept {
    _M_impl._M_buckets = &_M_single_bucket;
    _M_bucket_count = 1;
    _M_single_bucket = nullptr;
    _M_before_begin._M_nxt = nullptr;
    _M_element_count = 0;
  }

  // Makes this table hold what __t held (same allocator), leaving __t
  // empty. The first bucket of the list points at the list head, which
  // moves with the table.
  void _M_steal(_Hashtable& __t) noexcept {
    // Whatever this table held is overwritten and not freed, so callers empty it or save its state
    // first.
    _M_rehash_policy = __t._M_rehash_policy;
    // An allocated array changes hands as a pointer. The single bucket lives inside __t, so its
    // content is copied to this object's own member instead.
    if (__t._M_impl._M_buckets == &__t._M_single_bucket) {
      _M_impl._M_buckets = &_M_single_bucket;
      _M_single_bucket = __t._M_single_bucket;
    } else {
      _M_impl._M_buckets = __t._M_impl._M_buckets;
    }
    _M_bucket_count = __t._M_bucket_count;
    _M_before_begin._M_nxt = __t._M_before_begin._M_nxt;
    _M_element_count = __t._M_element_count;
    // The first node's bucket still names the list head inside __t and has to name the one here.
    // Other entries name nodes, whose addresses did not change.
    if (_M_begin()) _M_impl._M_buckets[_M_bucket_index(_M_begin())] = &_M_before_begin;
    __t._M_rehash_policy._M_reset();
    // Leaves __t with no nodes and its own bucket, so that its destructor frees nothing that now
    // belongs here.
    __t._M_init_empty();
  }

  // Copies (or moves, _Move) every node of __t in list order into this
  // empty table, giving it __t's bucket count; frees all on a throw.
  template <bool _Move>
  void _M_assign_nodes(const _Hashtable& __t) {
    // Should this allocation throw, no member of the empty table has been replaced yet, so nothing
    // needs undoing.
    _Node_base** __buckets = _M_allocate_buckets(__t._M_bucket_count);
    _M_impl._M_buckets = __buckets;
    _M_bucket_count = __t._M_bucket_count;
    _M_rehash_policy._M_reset(__t._M_rehash_policy._M_state());
    _TESSEL_TRY {
      _Node_base* __prev = &_M_before_begin;
      for (_Node* __s = __t._M_begin(); __s; __s = __s->_M_next()) {
        // The cast serves the moving form, whose callers hold __t as an rvalue. The copying form
        // gets the value back as const from _M_value_arg.
        _Val& __v = *const_cast<_Node*>(__s)->_M_valptr();
        _Node* __n = _M_create_node(_M_value_arg(__v, integral_constant<bool, _Move>()));
        __n->_M_hash_code = __s->_M_hash_code;
        __prev->_M_nxt = __n;
        size_type __b = _M_bucket_index(__n);
        // Nodes are appended at the tail, so for the first node met in a bucket __prev is the
        // predecessor the entry needs; later nodes find the entry set. List order, and with it the
        // adjacency of equal keys, carries over.
        if (!_M_impl._M_buckets[__b]) _M_impl._M_buckets[__b] = __prev;
        __prev = __n;
        ++_M_element_count;
      }
    }
    _TESSEL_CATCH(...) {
      // A constructor that throws gets no destructor call, so the cleaning up happens here.
      // clear() frees the nodes linked so far; the one whose construction failed was not linked.
      // Going back to the empty state also leaves an assigned-to table fit for its destructor.
      clear();
      _M_deallocate_buckets(_M_impl._M_buckets, _M_bucket_count);
      _M_init_empty();
      _TESSEL_RETHROW;
    }
  }
  static const _Val& _M_value_arg(_Val& __v, false_type) noexcept { return __v; }
  static _Val&& _M_value_arg(_Val& __v, true_type) noexcept { return std::move(__v); }

 public:
  explicit _Hashtable(size_type __n = 0, const _Hash& __h = _Hash(), const _Equal& __eq = _Equal(),
                      const allocator_type& __a = allocator_type())
      : _M_impl(__h, __eq, _Node_alloc(__a)) {
    _M_init_empty();
    // __n is a request, not the final count: 0 and 1 stay with the bucket inside the object, and
    // larger numbers go to the policy, which picks the count.
    if (__n > 1) {
      size_type __b = _M_rehash_policy._M_next_bkt(__n);
      _M_impl._M_buckets = _M_allocate_buckets(__b);
      _M_bucket_count = __b;
    }
  }
  _Hashtable(const _Hashtable& __t)
      : _M_impl(__t._M_hash(), __t._M_eq(),
                _Node_traits::select_on_container_copy_construction(__t._M_node_alloc())),
        _M_rehash_policy(__t._M_rehash_policy) {
    _M_init_empty();
    _M_assign_nodes<false>(__t);
  }
  _Hashtable(const _Hashtable& __t, const allocator_type& __a)
      : _M_impl(__t._M_hash(), __t._M_eq(), _Node_alloc(__a)),
        _M_rehash_policy(__t._M_rehash_policy) {
    _M_init_empty();
    _M_assign_nodes<false>(__t);
  }
  // The hasher and equality are copied, not moved, so the emptied __t keeps working ones; the
  // noexcept condition therefore asks about their copy constructors. _M_steal fills in the
  // remaining members.
  _Hashtable(_Hashtable&& __t) noexcept(
      is_nothrow_copy_constructible<_Hash>::value&& is_nothrow_copy_constructible<_Equal>::value)
      : _M_impl(__t._M_hash(), __t._M_eq(), _Node_alloc(std::move(__t._M_node_alloc()))) {
    _M_steal(__t);
  }
  _Hashtable(_Hashtable&& __t, const allocator_type& __a)
      : _M_impl(__t._M_hash(), __t._M_eq(), _Node_alloc(__a)),
        _M_rehash_policy(__t._M_rehash_policy) {
    _M_init_empty();
    // Nodes may be freed only through an allocator equal to the one that provided them, so they
    // are taken over only when the two agree.
    if (_Node_traits::is_always_equal::value || _M_node_alloc() == __t._M_node_alloc()) {
      _M_steal(__t);
    } else {
      // Another allocator's nodes cannot be kept: move the values.
      _M_assign_nodes<true>(__t);
      __t.clear();
    }
  }
  ~_Hashtable() {
    _M_drop_all();
    _M_deallocate_buckets(_M_impl._M_buckets, _M_bucket_count);
  }

  _Hashtable& operator=(const _Hashtable& __t) {
    if (this == std::addressof(__t)) return *this;
    // The old contents go first, while the allocator that provided them is still in place. If
    // something later throws, such as copying a value, this table is left empty and not restored.
    clear();
    _M_deallocate_buckets(_M_impl._M_buckets, _M_bucket_count);
    _M_init_empty();
    __alloc::__on_copy_assign(_M_node_alloc(), __t._M_node_alloc(),
                              typename _Node_traits::propagate_on_container_copy_assignment());
    _M_hash() = __t._M_hash();
    _M_eq() = __t._M_eq();
    _M_rehash_policy = __t._M_rehash_policy;
    _M_assign_nodes<false>(__t);
    return *this;
  }
  _Hashtable& operator=(_Hashtable&& __t) noexcept(
      (_Node_traits::propagate_on_container_move_assignment::value ||
       _Node_traits::is_always_equal::value) &&
      is_nothrow_move_assignable<_Hash>::value && is_nothrow_move_assignable<_Equal>::value) {
    if (this == std::addressof(__t)) return *this;
    clear();
    _M_deallocate_buckets(_M_impl._M_buckets, _M_bucket_count);
    _M_init_empty();
    _M_hash() = std::move(__t._M_hash());
    _M_eq() = std::move(__t._M_eq());
    // Stealing needs an allocator here that can free the nodes: either it comes along with them or
    // it equals the present one. Otherwise new nodes are allocated and the values moved over one
    // by one, which can throw; the noexcept condition leaves that case out.
    if (_Node_traits::propagate_on_container_move_assignment::value ||
        _Node_traits::is_always_equal::value || _M_node_alloc() == __t._M_node_alloc()) {
      __alloc::__on_move_assign(_M_node_alloc(), __t._M_node_alloc(),
                                typename _Node_traits::propagate_on_container_move_assignment());
      _M_steal(__t);
    } else {
      _M_rehash_policy = __t._M_rehash_policy;
      _M_assign_nodes<true>(__t);
      __t.clear();
    }
    return *this;
  }

  void swap(_Hashtable& __t) noexcept(
      _Node_traits::is_always_equal::value&& is_nothrow_swappable<_Hash>::value&&
          is_nothrow_swappable<_Equal>::value) {
    if (this == std::addressof(__t)) return;
    using std::swap;
    swap(_M_hash(), __t._M_hash());
    swap(_M_eq(), __t._M_eq());
    __alloc::__on_swap(_M_node_alloc(), __t._M_node_alloc(),
                       typename _Node_traits::propagate_on_container_swap());
    // Three steals through a temporary table state, none of which allocates.
    _Node_base** __b = _M_impl._M_buckets == &_M_single_bucket ? nullptr : _M_impl._M_buckets;
    // Together with __b, these locals save this table's whole state, because _M_steal overwrites
    // it without freeing. A null __b records that the bucket inside the object was in use.
    _Node_base* __single = _M_single_bucket;
    size_type __bc = _M_bucket_count;
    _Node_base* __first = _M_before_begin._M_nxt;
    size_type __count = _M_element_count;
    __detail::_Prime_rehash_policy __pol = _M_rehash_policy;
    // Takes over the contents of __t and resets it to empty; the lines after it fill __t from the
    // saved locals.
    _M_steal(__t);
    __t._M_rehash_policy = __pol;
    if (__b) {
      __t._M_impl._M_buckets = __b;
    } else {
      __t._M_impl._M_buckets = &__t._M_single_bucket;
      // The single bucket cannot change hands as a pointer, so its content goes into the member of
      // __t.
      __t._M_single_bucket = __single;
    }
    __t._M_bucket_count = __bc;
    __t._M_before_begin._M_nxt = __first;
    __t._M_element_count = __count;
    // As in _M_steal, the entry of the first node's bucket must name the list head of the new
    // owner.
    if (__first) __t._M_impl._M_buckets[__t._M_bucket_index(__t._M_begin())] = &__t._M_before_begin;
  }

  allocator_type get_allocator() const noexcept { return allocator_type(_M_node_alloc()); }
  iterator begin() noexcept { return iterator(_M_begin()); }
  const_iterator begin() const noexcept { return const_iterator(_M_begin()); }
  iterator end() noexcept { return iterator(); }
  const_iterator end() const noexcept { return const_iterator(); }
  bool empty() const noexcept { return _M_element_count == 0; }
  size_type size() const noexcept { return _M_element_count; }
  size_type max_size() const noexcept { return __node::__max_size<_Node>(_M_node_alloc()); }

  // The bucket array and its count are kept; just the entries are set to null, so no memory of the
  // array is returned.
  void clear() noexcept {
    _M_drop_all();
    memset(static_cast<void*>(_M_impl._M_buckets), 0, _M_bucket_count * sizeof(_Node_base*));
    _M_before_begin._M_nxt = nullptr;
    _M_element_count = 0;
  }

  // Buckets and load.
  size_type bucket_count() const noexcept { return _M_bucket_count; }
  size_type max_bucket_count() const noexcept { return max_size(); }
  // Counts by walking the bucket, so the cost grows with its length. __b must be below
  // bucket_count(), as it is used as an index unchecked.
  size_type bucket_size(size_type __b) const {
    size_type __n = 0;
    for (const_local_iterator __i = begin(__b); __i != end(__b); ++__i) ++__n;
    return __n;
  }
  template <class _Kt>
  size_type _M_bucket(const _Kt& __k) const {
    return _M_bucket_index(_M_hash_code(__k));
  }
  // The entry is the node before the bucket, so the first element is one step further on. An empty
  // bucket gives a null node, which equals end(__b).
  local_iterator begin(size_type __b) noexcept {
    return local_iterator(
        _M_impl._M_buckets[__b] ? static_cast<_Node*>(_M_impl._M_buckets[__b]->_M_nxt) : nullptr,
        __b, _M_bucket_count);
  }
  const_local_iterator begin(size_type __b) const noexcept {
    return const_local_iterator(
        _M_impl._M_buckets[__b] ? static_cast<_Node*>(_M_impl._M_buckets[__b]->_M_nxt) : nullptr,
        __b, _M_bucket_count);
  }
  local_iterator end(size_type __b) noexcept {
    return local_iterator(nullptr, __b, _M_bucket_count);
  }
  const_local_iterator end(size_type __b) const noexcept {
    return const_local_iterator(nullptr, __b, _M_bucket_count);
  }
  float load_factor() const noexcept {
    return static_cast<float>(size()) / static_cast<float>(bucket_count());
  }
  float max_load_factor() const noexcept { return _M_rehash_policy.max_load_factor(); }
  // A new factor takes effect from the next insertion.
  void max_load_factor(float __z) { _M_rehash_policy = __detail::_Prime_rehash_policy(__z); }

  // At least __n buckets, and enough for the elements at the maximum load
  // factor.
  void rehash(size_type __n) {
    // _M_next_bkt can change the policy's state, so it is saved beforehand. It is put back if the
    // count turns out the same, and by _M_rehash if the allocation throws.
    const __detail::_Prime_rehash_policy::_State __saved = _M_rehash_policy._M_state();
    const double __need =
        static_cast<double>(_M_element_count) / static_cast<double>(max_load_factor());
    // One more than the whole part of the quotient: 10 elements at a factor of 0.75 give 13.33 and
    // so 14, and at 1.0 they give 11. The literal is 2^64 as a double; converting a value that
    // large to a 64-bit integer is undefined, so the maximum is used instead.
    size_type __min =
        __need >= 18446744073709551615.0 ? size_type(-1) : static_cast<size_type>(__need) + 1;
    if (__n < __min) __n = __min;
    const size_type __b = _M_rehash_policy._M_next_bkt(__n);
    if (__b != _M_bucket_count) {
      _M_rehash(__b, __saved);
    } else {
      _M_rehash_policy._M_reset(__saved);
    }
  }
  void reserve(size_type __n) {
    const double __b = static_cast<double>(__n) / static_cast<double>(max_load_factor());
    // Adding just under 1 before truncating rounds up: 10 elements at 0.75 need 13.33 buckets, and
    // 14.33 is cut to 14, while 8 at 1.0 stays 8. rehash() may still raise the number for the
    // elements already present.
    rehash(__b >= 18446744073709551615.0 ? size_type(-1)
                                         : static_cast<size_type>(__b + 0.999999999));
  }

  // Relinks every node into __n new buckets. Only the bucket allocation can
  // throw, and then the table and its policy are as they were.
  void _M_rehash(size_type __n, __detail::_Prime_rehash_policy::_State __saved) {
    _Node_base** __new;
    _TESSEL_TRY { __new = _M_allocate_buckets(__n); }
    _TESSEL_CATCH(...) {
      _M_rehash_policy._M_reset(__saved);
      _TESSEL_RETHROW;
    }
    _Node* __p = _M_begin();
    // The old list is taken apart from its front and rebuilt behind the same head. The stored
    // codes give the new buckets, so the old bucket array is not consulted.
    _M_before_begin._M_nxt = nullptr;
    size_type __bbegin_bkt = 0;
    _Node* __prev = nullptr;
    while (__p) {
      _Node* __next = __p->_M_next();
      const size_type __b = __p->_M_hash_code % __n;
      // Neighbours with the same code are equal keys or keys that collide, and both belong in one
      // new bucket. Putting them at the start of the bucket instead would reverse a run.
      if (!_Unique && __prev && __prev->_M_hash_code == __p->_M_hash_code) {
        // Equal keys stay together and in their order: after the previous one.
        __p->_M_nxt = __prev->_M_nxt;
        __prev->_M_nxt = __p;
        if (__p->_M_nxt) {
          const size_type __nb = __p->_M_next()->_M_hash_code % __n;
          // The node after __p starts another bucket, whose entry named __prev until now; __p has
          // come between them.
          if (__nb != __b) __new[__nb] = __p;
        }
      } else if (!__new[__b]) {
        __p->_M_nxt = _M_before_begin._M_nxt;
        _M_before_begin._M_nxt = __p;
        __new[__b] = &_M_before_begin;
        // __p becomes the first node, so the bucket that was at the front, remembered in
        // __bbegin_bkt, now has __p before it instead of the head. If A goes to bucket 3 and then
        // B to bucket 1, the entry of bucket 3 changes from the head to B and bucket 1 gets the
        // head.
        if (__p->_M_nxt) __new[__bbegin_bkt] = __p;
        __bbegin_bkt = __b;
      } else {
        // The bucket already has nodes: __p goes straight behind their predecessor, so no entry
        // has to change.
        __p->_M_nxt = __new[__b]->_M_nxt;
        __new[__b]->_M_nxt = __p;
      }
      __prev = __p;
      __p = __next;
    }
    // Released after the relinking and with the old count, which the allocator needs back, before
    // the members take the new values.
    _M_deallocate_buckets(_M_impl._M_buckets, _M_bucket_count);
    _M_impl._M_buckets = __new;
    _M_bucket_count = __n;
  }

  // Lookup.
  template <class _Kt>
  _Node_base* _M_find_before(size_type __b, const _Kt& __k, size_t __code) const {
    // Returns the node before the match, so that callers can unlink or insert without a second
    // walk; null means that the key is absent.
    _Node_base* __prev = _M_impl._M_buckets[__b];
    if (!__prev) return nullptr;
    // No null test on __p is needed at the start, since an entry that is not null has at least one
    // node behind it.
    for (_Node* __p = static_cast<_Node*>(__prev->_M_nxt);; __p = __p->_M_next()) {
      if (_M_equals(__k, __code, __p)) return __prev;
      // The bucket ends with the list or where the next node's code falls in another bucket.
      // Without this test the walk would run on through unrelated buckets.
      if (!__p->_M_nxt || _M_bucket_index(__p->_M_next()) != __b) return nullptr;
      __prev = __p;
    }
  }
  template <class _Kt>
  _Node* _M_find_node(const _Kt& __k) const {
    const size_t __code = _M_hash_code(__k);
    _Node_base* __prev = _M_find_before(_M_bucket_index(__code), __k, __code);
    return __prev ? static_cast<_Node*>(__prev->_M_nxt) : nullptr;
  }
  template <class _Kt>
  iterator _M_find(const _Kt& __k) {
    return iterator(_M_find_node(__k));
  }
  template <class _Kt>
  const_iterator _M_find(const _Kt& __k) const {
    return const_iterator(_M_find_node(__k));
  }
  // The end of the run of nodes equal to __n (equal keys are adjacent).
  _Node* _M_run_end(_Node* __n) const {
    _Node* __p = __n->_M_next();
    while (__p && _M_equals(_S_key(__n), __n->_M_hash_code, __p)) __p = __p->_M_next();
    return __p;
  }
  template <class _Kt>
  size_type _M_count(const _Kt& __k) const {
    _Node* __n = _M_find_node(__k);
    if (!__n) return 0;
    if (_Unique) return 1;
    size_type __c = 1;
    // Equal keys are adjacent, so counting stops at the first node that differs.
    for (_Node* __p = __n->_M_next(); __p && _M_equals(__k, __n->_M_hash_code, __p);
         __p = __p->_M_next())
      ++__c;
    return __c;
  }
  template <class _Kt>
  pair<iterator, iterator> _M_equal_range(const _Kt& __k) {
    _Node* __n = _M_find_node(__k);
    if (!__n) return pair<iterator, iterator>(end(), end());
    // With unique keys the range is the one node, ending at its successor, and no further
    // comparison is made. An absent key has already returned an empty range at end().
    _Node* __last = __n->_M_next();
    if (!_Unique)
      while (__last && _M_equals(__k, __n->_M_hash_code, __last)) __last = __last->_M_next();
    return pair<iterator, iterator>(iterator(__n), iterator(__last));
  }
  template <class _Kt>
  pair<const_iterator, const_iterator> _M_equal_range(const _Kt& __k) const {
    // The cast avoids a second copy of the search; the overload it calls changes nothing in the
    // table.
    pair<iterator, iterator> __r = const_cast<_Hashtable*>(this)->_M_equal_range(__k);
    return pair<const_iterator, const_iterator>(__r.first, __r.second);
  }

  // Insertion.
  void _M_insert_bucket_begin(size_type __b, _Node* __n) noexcept {
    // A bucket in use takes the node right behind its predecessor, so its entry stays as it is and
    // __n becomes its first node.
    if (_M_impl._M_buckets[__b]) {
      __n->_M_nxt = _M_impl._M_buckets[__b]->_M_nxt;
      _M_impl._M_buckets[__b]->_M_nxt = __n;
    } else {
      // An empty bucket goes to the front of the whole list. The node that was first now has __n
      // before it, so its bucket's entry moves from the head to __n, and this bucket takes the
      // head.
      __n->_M_nxt = _M_before_begin._M_nxt;
      _M_before_begin._M_nxt = __n;
      if (__n->_M_nxt) _M_impl._M_buckets[_M_bucket_index(__n->_M_next())] = __n;
      _M_impl._M_buckets[__b] = &_M_before_begin;
    }
  }
  // Grows the table for one more element if the policy says so.
  void _M_grow_for(size_type __n_ins) {
    // Saved before the policy is asked, so that _M_rehash can restore it when allocation fails.
    // For a range __n_ins is its full length, with duplicates counted, so the table may grow more
    // than unique keys need.
    const __detail::_Prime_rehash_policy::_State __saved = _M_rehash_policy._M_state();
    pair<bool, size_t> __r =
        _M_rehash_policy._M_need_rehash(_M_bucket_count, _M_element_count, __n_ins);
    if (__r.first) _M_rehash(__r.second, __saved);
  }
  // Links __n after __prev (an equal node's predecessor) or at the start
  // of its bucket; nothing here can throw.
  iterator _M_splice(_Node* __n, size_t __code, _Node_base* __prev) noexcept {
    // Erasing and rehashing find the node's bucket from this code, so it must come from this
    // table's hasher. __prev has to be found after the last growth.
    __n->_M_hash_code = __code;
    if (__prev) {
      // Before the first equal node: the bucket's links stay right.
      __n->_M_nxt = __prev->_M_nxt;
      __prev->_M_nxt = __n;
    } else {
      _M_insert_bucket_begin(_M_bucket_index(__code), __n);
    }
    ++_M_element_count;
    return iterator(__n);
  }
  // Grows the table if needed and finds where a key goes: for unique keys
  // (known absent) the start of its bucket, else before its equals.
  template <class _Kt>
  _Node_base* _M_prepare(const _Kt& __k, size_t __code) {
    // Growing comes first because a rehash changes buckets and predecessors: one found earlier
    // could no longer be used.
    _M_grow_for(1);
    return _Unique ? nullptr : _M_find_before(_M_bucket_index(__code), __k, __code);
  }
  // Links a new node; if growing or comparing throws, the node goes and
  // the table is as it was.
  iterator _M_link(_Node* __n, size_t __code) {
    _Node_base* __prev;
    _TESSEL_TRY { __prev = _M_prepare(_S_key(__n), __code); }
    _TESSEL_CATCH(...) {
      // The node is not on the list yet, so freeing it is all that has to be undone.
      _M_drop_node(__n);
      _TESSEL_RETHROW;
    }
    return _M_splice(__n, __code, __prev);
  }

  // A key already present allocates nothing.
  template <class _Kt, class... _Args>
  pair<iterator, bool> _M_try_emplace(const _Kt& __k, _Args&&... __args) {
    // Hashing and searching come before __args are forwarded, because __k may refer into them, as
    // it does in _M_insert_unique. Once the node is built, _M_link reads the key from the node
    // itself.
    const size_t __code = _M_hash_code(__k);
    _Node_base* __prev = _M_find_before(_M_bucket_index(__code), __k, __code);
    if (__prev) return pair<iterator, bool>(iterator(static_cast<_Node*>(__prev->_M_nxt)), false);
    return pair<iterator, bool>(_M_link(_M_create_node(std::forward<_Args>(__args)...), __code),
                                true);
  }
  template <class _Arg>
  pair<iterator, bool> _M_insert_unique(_Arg&& __v) {
    return _M_try_emplace(_KeyOfValue()(__v), std::forward<_Arg>(__v));
  }
  template <class... _Args>
  pair<iterator, bool> _M_emplace_unique(_Args&&... __args) {
    // The key is known only once the value has been built from the arguments, so the node comes
    // first and is dropped if its key turns out to be present.
    _Node* __n = _M_create_node(std::forward<_Args>(__args)...);
    size_t __code;
    _Node_base* __prev;
    _TESSEL_TRY {
      __code = _M_hash_code(_S_key(__n));
      __prev = _M_find_before(_M_bucket_index(__code), _S_key(__n), __code);
    }
    _TESSEL_CATCH(...) {
      _M_drop_node(__n);
      _TESSEL_RETHROW;
    }
    if (__prev) {
      _M_drop_node(__n);
      // The element already there is left unchanged and returned with false.
      return pair<iterator, bool>(iterator(static_cast<_Node*>(__prev->_M_nxt)), false);
    }
    return pair<iterator, bool>(_M_link(__n, __code), true);
  }
  template <class... _Args>
  iterator _M_emplace_equal(_Args&&... __args) {
    // Makes no test for an existing key: _M_link puts the node in front of its equals. Inserting
    // 1a and then 1b gives the order 1b, 1a.
    _Node* __n = _M_create_node(std::forward<_Args>(__args)...);
    size_t __code;
    _TESSEL_TRY { __code = _M_hash_code(_S_key(__n)); }
    _TESSEL_CATCH(...) {
      _M_drop_node(__n);
      _TESSEL_RETHROW;
    }
    return _M_link(__n, __code);
  }
  template <class _Arg>
  iterator _M_insert_equal(_Arg&& __v) {
    return _M_emplace_equal(std::forward<_Arg>(__v));
  }
  template <class _Iter>
  void _M_insert_range(_Iter __first, _Iter __last) {
    // The iterator category picks the overload. A single-pass range cannot be measured without
    // using it up, so there the table grows as elements arrive.
    _M_reserve_for(__first, __last, typename iterator_traits<_Iter>::iterator_category());
    for (; __first != __last; ++__first)
      _M_insert_one(*__first, integral_constant<bool, _Unique>());
  }
  template <class _Arg>
  void _M_insert_one(_Arg&& __v, true_type) {
    _M_emplace_unique(std::forward<_Arg>(__v));
  }
  template <class _Arg>
  void _M_insert_one(_Arg&& __v, false_type) {
    _M_emplace_equal(std::forward<_Arg>(__v));
  }
  // A range whose length is known grows the table once.
  template <class _Iter>
  void _M_reserve_for(_Iter, _Iter, input_iterator_tag) {}
  template <class _Iter>
  void _M_reserve_for(_Iter __first, _Iter __last, forward_iterator_tag) {
    const size_type __n = static_cast<size_type>(std::distance(__first, __last));
    if (__n) _M_grow_for(__n);
  }

  // Removal.
  _Node_base* _M_prev_of(_Node* __n) const noexcept {
    // The search covers one bucket, starting from the node before it. __n must be in this table,
    // for the loop has no other end.
    _Node_base* __prev = _M_impl._M_buckets[_M_bucket_index(__n)];
    while (__prev->_M_nxt != __n) __prev = __prev->_M_nxt;
    return __prev;
  }
  // Unlinks __n, whose predecessor is __prev, keeping the buckets right.
  void _M_unlink(_Node_base* __prev, _Node* __n) noexcept {
    const size_type __b = _M_bucket_index(__n);
    _Node* __next = __n->_M_next();
    // The successor matters when it lies in another bucket: that bucket's entry names __n, which
    // is about to leave. For head, A in bucket 2, C in bucket 0, removing A moves the entry of
    // bucket 0 from A to the head and sets bucket 2 to null.
    if (__prev == _M_impl._M_buckets[__b]) {
      // __n starts its bucket: the bucket empties unless __next is in it.
      if (!__next || _M_bucket_index(__next) != __b) {
        if (__next) _M_impl._M_buckets[_M_bucket_index(__next)] = _M_impl._M_buckets[__b];
        _M_impl._M_buckets[__b] = nullptr;
      }
    } else if (__next) {
      const size_type __nb = _M_bucket_index(__next);
      // __n was last in its bucket but not alone there, so its own entry stays and the next
      // bucket's predecessor becomes __prev.
      if (__nb != __b) _M_impl._M_buckets[__nb] = __prev;
    }
    __prev->_M_nxt = __next;
    --_M_element_count;
  }
  iterator erase(const_iterator __pos) {
    _Node* __n = __pos._M_cur;
    // Read before the node is freed, as it is the position to return.
    _Node* __next = __n->_M_next();
    _M_unlink(_M_prev_of(__n), __n);
    _M_drop_node(__n);
    return iterator(__next);
  }
  iterator erase(const_iterator __first, const_iterator __last) {
    while (__first != __last) __first = erase(__first);
    // __last itself is not erased, so it still names the element after the range.
    return iterator(__last._M_cur);
  }
  template <class _Kt>
  size_type _M_erase_key(const _Kt& __k) {
    const size_t __code = _M_hash_code(__k);
    const size_type __b = _M_bucket_index(__code);
    // The search happens before anything changes, so a throwing hasher or equality leaves the
    // table as it was.
    _Node_base* __prev = _M_find_before(__b, __k, __code);
    if (!__prev) return 0;
    _Node* __n = static_cast<_Node*>(__prev->_M_nxt);
    if (_Unique) {
      _M_unlink(__prev, __n);
      _M_drop_node(__n);
      return 1;
    }
    // The key may live in one of the nodes: compare with the first equal
    // node's key only until the run is unlinked.
    _Node* __last = _M_run_end(__n);
    size_type __count = 0;
    while (__n != __last) {
      _Node* __next = __n->_M_next();
      // __prev serves the whole run: after a removal the run's next node stands directly behind
      // it.
      _M_unlink(__prev, __n);
      _M_drop_node(__n);
      __n = __next;
      ++__count;
    }
    return __count;
  }

  // Node handles.
  _Node* _M_extract(const_iterator __pos) noexcept {
    _Node* __n = __pos._M_cur;
    // Ownership passes to the caller, with the value still in place. The stored code is replaced
    // by _M_splice on insertion, because another table may hash differently.
    _M_unlink(_M_prev_of(__n), __n);
    __n->_M_nxt = nullptr;
    return __n;
  }
  // A node from a handle or another table is moved only once nothing
  // that can throw (hashing, comparing, growing) is left: a throw loses no
  // node.
  template <class _Iter, class _Handle>
  __node::_Insert_return<_Iter, _Handle> _M_reinsert_unique(_Handle&& __nh) {
    __node::_Insert_return<_Iter, _Handle> __r{end(), false, _Handle()};
    // An empty handle yields end(), false and an empty node.
    if (__nh.empty()) return __r;
    const _Key& __k = _S_key(__nh._M_node());
    const size_t __code = _M_hash_code(__k);
    _Node_base* __prev = _M_find_before(_M_bucket_index(__code), __k, __code);
    if (__prev) {
      __r.position = iterator(static_cast<_Node*>(__prev->_M_nxt));
      // The key is taken, so the node goes back to the caller in the result and is not freed.
      __r.node = std::move(__nh);
      return __r;
    }
    _M_grow_for(1);
    // Takes the node out of the handle last. A null predecessor sends it to the start of its
    // bucket, which is right for a key just found absent.
    __r.position = _M_splice(__nh._M_take(), __code, nullptr);
    __r.inserted = true;
    return __r;
  }
  template <class _Handle>
  iterator _M_reinsert_equal(_Handle&& __nh) {
    if (__nh.empty()) return end();
    const _Key& __k = _S_key(__nh._M_node());
    const size_t __code = _M_hash_code(__k);
    // Growing and comparing both happen in here, while the handle still owns the node.
    _Node_base* __prev = _M_prepare(__k, __code);
    return _M_splice(__nh._M_take(), __code, __prev);
  }
  // Moves the nodes of another table with the same node type here; with
  // unique keys, those already present stay behind.
  template <class _Table>
  void _M_merge_unique(_Table& __src) {
    // Merging a table with itself would relink nodes during the walk over them. The addresses are
    // compared as void* because the two table types may differ.
    if (static_cast<void*>(std::addressof(__src)) == static_cast<void*>(this)) return;
    for (iterator __i = __src.begin(); __i != __src.end();) {
      // Advanced before the node is moved, since _M_extract clears the node's link.
      iterator __cur = __i++;
      const _Key& __k = _S_key(__cur._M_cur);
      // Hashed again with this table's hasher; the code stored in the node came from the source's,
      // which may be another one.
      const size_t __code = _M_hash_code(__k);
      if (_M_find_before(_M_bucket_index(__code), __k, __code)) continue;
      // Growth comes before extraction, so if it throws the node is still in __src. Nodes moved in
      // earlier rounds stay here.
      _M_grow_for(1);
      _M_splice(__src._M_extract(__cur), __code, nullptr);
    }
  }
  template <class _Table>
  void _M_merge_equal(_Table& __src) {
    if (static_cast<void*>(std::addressof(__src)) == static_cast<void*>(this)) return;
    for (iterator __i = __src.begin(); __i != __src.end();) {
      iterator __cur = __i++;
      const _Key& __k = _S_key(__cur._M_cur);
      const size_t __code = _M_hash_code(__k);
      // Hashing, growing and comparing are finished before the node leaves __src. It then goes in
      // front of any equal keys already here.
      _Node_base* __prev = _M_prepare(__k, __code);
      _M_splice(__src._M_extract(__cur), __code, __prev);
    }
  }

  // Equal when every run of equal keys of one has a run in the other
  // holding the same values, in any order.
  bool _M_equal(const _Hashtable& __t) const {
    // Equal sizes make a check in one direction enough: once each run here has a matching run of
    // the same length there, no element of __t is left over.
    if (size() != __t.size()) return false;
    for (_Node* __n = _M_begin(); __n;) {
      _Node* __last = _Unique ? __n->_M_next() : _M_run_end(__n);
      // Searches with the hasher and equality of __t, so the two tables may have different bucket
      // counts and orders.
      _Node* __o = __t._M_find_node(_S_key(__n));
      if (!__o) return false;
      _Node* __olast = _Unique ? __o->_M_next() : __t._M_run_end(__o);
      if (!_S_same_values(__n, __last, __o, __olast)) return false;
      __n = __last;
    }
    return true;
  }
  // Uses the value's own ==, not the key equality, so for maps the mapped parts count too.
  static size_type _S_occurrences(const _Node* __first, const _Node* __last, const _Val& __v) {
    size_type __c = 0;
    for (; __first != __last; __first = __first->_M_next())
      if (*__first->_M_valptr() == __v) ++__c;
    return __c;
  }
  // Tests for a permutation by counting, at a cost that is quadratic in the run length. For a, a,
  // b against a, b, b both lengths are 3, but a occurs twice on one side and once on the other, so
  // the result is false. With unique keys each side is a single node.
  static bool _S_same_values(const _Node* __a, const _Node* __alast, const _Node* __b,
                             const _Node* __blast) {
    size_type __na = 0, __nb = 0;
    for (const _Node* __p = __a; __p != __alast; __p = __p->_M_next()) ++__na;
    for (const _Node* __p = __b; __p != __blast; __p = __p->_M_next()) ++__nb;
    if (__na != __nb) return false;
    for (const _Node* __p = __a; __p != __alast; __p = __p->_M_next()) {
      const _Val& __v = *__p->_M_valptr();
      if (_S_occurrences(__a, __p, __v) != 0) continue;  // counted already
      // Counting can start at __p, because the line before has shown that the value does not occur
      // earlier in the run.
      if (_S_occurrences(__p, __alast, __v) != _S_occurrences(__b, __blast, __v)) return false;
    }
    return true;
  }
};

// The members every unordered container has, written once for the four
// class templates (each defines _Table, key_type, value_type and the
// iterator types first).
#define _TESSEL_UNORDERED_COMMON(_Self)                                                            \
 public:                                                                                           \
  typedef typename _Table::hasher hasher;                                                          \
  typedef typename _Table::key_equal key_equal;                                                    \
  typedef typename _Table::allocator_type allocator_type;                                          \
  typedef value_type& reference;                                                                   \
  typedef const value_type& const_reference;                                                       \
  typedef typename allocator_traits<allocator_type>::pointer pointer;                              \
  typedef typename allocator_traits<allocator_type>::const_pointer const_pointer;                  \
  typedef size_t size_type;                                                                        \
  typedef ptrdiff_t difference_type;                                                               \
                                                                                                   \
  _Self() : _Self(size_type(0)) {}                                                                 \
  explicit _Self(size_type __n, const hasher& __h = hasher(), const key_equal& __eq = key_equal(), \
                 const allocator_type& __a = allocator_type())                                     \
      : _M_h(__n, __h, __eq, __a) {}                                                               \
  _Self(size_type __n, const allocator_type& __a) : _Self(__n, hasher(), key_equal(), __a) {}      \
  _Self(size_type __n, const hasher& __h, const allocator_type& __a)                               \
      : _Self(__n, __h, key_equal(), __a) {}                                                       \
  explicit _Self(const allocator_type& __a) : _Self(0, hasher(), key_equal(), __a) {}              \
  template <class _Iter>                                                                           \
  _Self(_Iter __first, _Iter __last, size_type __n = 0, const hasher& __h = hasher(),              \
        const key_equal& __eq = key_equal(), const allocator_type& __a = allocator_type())         \
      : _M_h(__n, __h, __eq, __a) {                                                                \
    _M_h._M_insert_range(__first, __last);                                                         \
  }                                                                                                \
  template <class _Iter>                                                                           \
  _Self(_Iter __first, _Iter __last, size_type __n, const allocator_type& __a)                     \
      : _Self(__first, __last, __n, hasher(), key_equal(), __a) {}                                 \
  template <class _Iter>                                                                           \
  _Self(_Iter __first, _Iter __last, size_type __n, const hasher& __h, const allocator_type& __a)  \
      : _Self(__first, __last, __n, __h, key_equal(), __a) {}                                      \
  _Self(initializer_list<value_type> __l, size_type __n = 0, const hasher& __h = hasher(),         \
        const key_equal& __eq = key_equal(), const allocator_type& __a = allocator_type())         \
      : _Self(__l.begin(), __l.end(), __n, __h, __eq, __a) {}                                      \
  template <class _Iter>                                                                           \
  _Self(_Iter __first, _Iter __last, const allocator_type& __a)                                    \
      : _Self(__first, __last, 0, hasher(), key_equal(), __a) {}                                   \
  _Self(initializer_list<value_type> __l, const allocator_type& __a)                               \
      : _Self(__l.begin(), __l.end(), 0, hasher(), key_equal(), __a) {}                            \
  _Self(initializer_list<value_type> __l, size_type __n, const allocator_type& __a)                \
      : _Self(__l.begin(), __l.end(), __n, hasher(), key_equal(), __a) {}                          \
  _Self(initializer_list<value_type> __l, size_type __n, const hasher& __h,                        \
        const allocator_type& __a)                                                                 \
      : _Self(__l.begin(), __l.end(), __n, __h, key_equal(), __a) {}                               \
  _Self(const _Self&) = default;                                                                   \
  _Self(_Self&&) = default;                                                                        \
  _Self(const _Self& __u, const allocator_type& __a) : _M_h(__u._M_h, __a) {}                      \
  _Self(_Self&& __u, const allocator_type& __a) : _M_h(std::move(__u._M_h), __a) {}                \
  ~_Self() = default;                                                                              \
  _Self& operator=(const _Self&) = default;                                                        \
  _Self& operator=(_Self&&) = default;                                                             \
  _Self& operator=(initializer_list<value_type> __l) {                                             \
    _M_h.clear();                                                                                  \
    _M_h._M_insert_range(__l.begin(), __l.end());                                                  \
    return *this;                                                                                  \
  }                                                                                                \
  allocator_type get_allocator() const noexcept { return _M_h.get_allocator(); }                   \
                                                                                                   \
  const_iterator begin() const noexcept { return _M_h.begin(); }                                   \
  const_iterator end() const noexcept { return _M_h.end(); }                                       \
  const_iterator cbegin() const noexcept { return _M_h.begin(); }                                  \
  const_iterator cend() const noexcept { return _M_h.end(); }                                      \
  _TESSEL_NODISCARD bool empty() const noexcept { return _M_h.empty(); }                           \
  size_type size() const noexcept { return _M_h.size(); }                                          \
  size_type max_size() const noexcept { return _M_h.max_size(); }                                  \
                                                                                                   \
  template <class _Iter>                                                                           \
  void insert(_Iter __first, _Iter __last) {                                                       \
    _M_h._M_insert_range(__first, __last);                                                         \
  }                                                                                                \
  void insert(initializer_list<value_type> __l) { _M_h._M_insert_range(__l.begin(), __l.end()); }  \
  iterator erase(const_iterator __pos) { return _M_h.erase(__pos); }                               \
  iterator erase(const_iterator __first, const_iterator __last) {                                  \
    return _M_h.erase(__first, __last);                                                            \
  }                                                                                                \
  size_type erase(const key_type& __k) { return _M_h._M_erase_key(__k); }                          \
  void clear() noexcept { _M_h.clear(); }                                                          \
  void swap(_Self& __u) noexcept(noexcept(declval<_Table&>().swap(declval<_Table&>()))) {          \
    _M_h.swap(__u._M_h);                                                                           \
  }                                                                                                \
  friend void swap(_Self& __x, _Self& __y) noexcept(noexcept(__x.swap(__y))) { __x.swap(__y); }    \
                                                                                                   \
  hasher hash_function() const { return _M_h._M_hash(); }                                          \
  key_equal key_eq() const { return _M_h._M_eq(); }                                                \
                                                                                                   \
  const_iterator find(const key_type& __k) const { return _M_h._M_find(__k); }                     \
  size_type count(const key_type& __k) const { return _M_h._M_count(__k); }                        \
  pair<const_iterator, const_iterator> equal_range(const key_type& __k) const {                    \
    return _M_h._M_equal_range(__k);                                                               \
  }                                                                                                \
  _TESSEL_UNORDERED_CONTAINS                                                                       \
                                                                                                   \
  size_type bucket_count() const noexcept { return _M_h.bucket_count(); }                          \
  size_type max_bucket_count() const noexcept { return _M_h.max_bucket_count(); }                  \
  size_type bucket_size(size_type __b) const { return _M_h.bucket_size(__b); }                     \
  size_type bucket(const key_type& __k) const { return _M_h._M_bucket(__k); }                      \
  const_local_iterator begin(size_type __b) const { return _M_h.begin(__b); }                      \
  const_local_iterator end(size_type __b) const { return _M_h.end(__b); }                          \
  const_local_iterator cbegin(size_type __b) const { return _M_h.begin(__b); }                     \
  const_local_iterator cend(size_type __b) const { return _M_h.end(__b); }                         \
  float load_factor() const noexcept { return _M_h.load_factor(); }                                \
  float max_load_factor() const noexcept { return _M_h.max_load_factor(); }                        \
  void max_load_factor(float __z) { _M_h.max_load_factor(__z); }                                   \
  void rehash(size_type __n) { _M_h.rehash(__n); }                                                 \
  void reserve(size_type __n) { _M_h.reserve(__n); }                                               \
                                                                                                   \
  friend bool operator==(const _Self& __x, const _Self& __y) {                                     \
    return __x._M_h._M_equal(__y._M_h);                                                            \
  }                                                                                                \
  friend bool operator!=(const _Self& __x, const _Self& __y) { return !(__x == __y); }             \
                                                                                                   \
 private:                                                                                          \
  friend struct ::std::__hash_access;                                                              \
  _Table _M_h;                                                                                     \
                                                                                                   \
 public:

// The maps' members that give mutable access; a set has only the const
// ones, its iterators being constant.
#define _TESSEL_UNORDERED_MUTABLE                                                                \
  iterator begin() noexcept { return _M_h.begin(); }                                             \
  iterator end() noexcept { return _M_h.end(); }                                                 \
  iterator erase(iterator __pos) { return _M_h.erase(__pos); }                                   \
  iterator find(const key_type& __k) { return _M_h._M_find(__k); }                               \
  pair<iterator, iterator> equal_range(const key_type& __k) { return _M_h._M_equal_range(__k); } \
  local_iterator begin(size_type __b) { return _M_h.begin(__b); }                                \
  local_iterator end(size_type __b) { return _M_h.end(__b); }

#if __cplusplus > 201703L
// Before C++20 the name expands to nothing, so the common members can use it without a test of
// their own. It may be defined after them, because it is expanded where a container uses that
// macro.
#define _TESSEL_UNORDERED_CONTAINS \
  bool contains(const key_type& __k) const { return _M_h._M_find_node(__k) != nullptr; }
#else
#define _TESSEL_UNORDERED_CONTAINS
#endif

// The unordered containers reach each other's tables for merge and
// erase_if through this.
struct __hash_access {
  // The inner parentheses make decltype yield a reference instead of the member's declared type,
  // so callers work on the table itself, const if the container is. The friend declaration among
  // the common members gives access to the private _M_h.
  template <class _Cont>
  static auto _S_table(_Cont& __c) noexcept -> decltype((__c._M_h)) {
    return __c._M_h;
  }
};

}  // namespace std

#endif
