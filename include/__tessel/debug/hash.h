// What debug mode's four unordered containers share: checked positions,
// ranges, bucket indexes and load factors; erasing makes the erased
// elements' iterators (local ones too) singular, and a rehash every one.
#ifndef _TESSEL_DEBUG_HASH_H
#define _TESSEL_DEBUG_HASH_H

#include <__tessel/debug/node_container.h>
#include <__tessel/hashtable.h>

// _Self is the class, _Insert_result what a single insertion returns.
#define _TESSEL_DEBUG_HASH_COMMON(_Self, _Insert_result)                                           \
 public:                                                                                           \
  _TESSEL_DEBUG_NODE_TYPES(_Self)                                                                  \
  typedef typename _Base::hasher hasher;                                                           \
  typedef typename _Base::key_equal key_equal;                                                     \
  typedef __zarn_debug::_Safe_local_iterator<typename _Base::local_iterator, _Self>                \
      local_iterator;                                                                              \
  typedef __zarn_debug::_Safe_local_iterator<typename _Base::const_local_iterator, _Self>          \
      const_local_iterator;                                                                        \
                                                                                                   \
 private:                                                                                          \
  typedef typename _Base::iterator _Base_iterator;                                                 \
  typedef typename _Base::const_iterator _Base_const_iterator;                                     \
  typedef typename _Base::const_local_iterator _Base_const_local_iterator;                         \
  typedef __zarn_debug::_Safe_unordered_container<_Self> _Safe;                                    \
  iterator _M_wrap(const _Base_iterator& __i) { return iterator(__i, this); }                      \
  pair<iterator, bool> _M_wrap(const pair<_Base_iterator, bool>& __p) {                            \
    return pair<iterator, bool>(iterator(__p.first, this), __p.second);                            \
  }                                                                                                \
  /* Watches an insertion: a rehash makes every iterator singular; the                             \
     result is wrapped after that check, so that it stays valid. */                                \
  struct _Rehash_guard {                                                                           \
    _Self& _M_c;                                                                                   \
    size_type _M_buckets;                                                                          \
    explicit _Rehash_guard(_Self& __c) noexcept : _M_c(__c), _M_buckets(__c.bucket_count()) {}     \
    ~_Rehash_guard() { _M_check(); }                                                               \
    void _M_check() {                                                                              \
      if (_M_c.bucket_count() == _M_buckets) return;                                               \
      _M_c._M_invalidate_all();                                                                    \
      _M_buckets = _M_c.bucket_count();                                                            \
    }                                                                                              \
    iterator operator()(const _Base_iterator& __i) {                                               \
      _M_check();                                                                                  \
      return _M_c._M_wrap(__i);                                                                    \
    }                                                                                              \
    pair<iterator, bool> operator()(const pair<_Base_iterator, bool>& __p) {                       \
      _M_check();                                                                                  \
      return _M_c._M_wrap(__p);                                                                    \
    }                                                                                              \
  };                                                                                               \
  typedef _Rehash_guard _Insert_guard;                                                             \
                                                                                                   \
 public:                                                                                           \
  _Self() = default;                                                                               \
  explicit _Self(size_type __n, const hasher& __h = hasher(), const key_equal& __eq = key_equal(), \
                 const allocator_type& __a = allocator_type())                                     \
      : _Base(__n, __h, __eq, __a) {}                                                              \
  _Self(size_type __n, const allocator_type& __a) : _Base(__n, __a) {}                             \
  _Self(size_type __n, const hasher& __h, const allocator_type& __a) : _Base(__n, __h, __a) {}     \
  explicit _Self(const allocator_type& __a) : _Base(__a) {}                                        \
  template <class _Iter>                                                                           \
  _Self(_Iter __first, _Iter __last, size_type __n = 0, const hasher& __h = hasher(),              \
        const key_equal& __eq = key_equal(), const allocator_type& __a = allocator_type())         \
      : _Base((__zarn_debug::__check_input_range(*this, __first, __last,                           \
                                                 "std::" #_Self "::" #_Self),                      \
               __zarn_debug::__unsafe(__first)),                                                   \
              __zarn_debug::__unsafe(__last), __n, __h, __eq, __a) {}                              \
  template <class _Iter>                                                                           \
  _Self(_Iter __first, _Iter __last, size_type __n, const allocator_type& __a)                     \
      : _Self(__first, __last, __n, hasher(), key_equal(), __a) {}                                 \
  template <class _Iter>                                                                           \
  _Self(_Iter __first, _Iter __last, size_type __n, const hasher& __h, const allocator_type& __a)  \
      : _Self(__first, __last, __n, __h, key_equal(), __a) {}                                      \
  _Self(initializer_list<value_type> __l, size_type __n = 0, const hasher& __h = hasher(),         \
        const key_equal& __eq = key_equal(), const allocator_type& __a = allocator_type())         \
      : _Base(__l, __n, __h, __eq, __a) {}                                                         \
  _Self(initializer_list<value_type> __l, size_type __n, const allocator_type& __a)                \
      : _Base(__l, __n, __a) {}                                                                    \
  template <class _Iter>                                                                           \
  _Self(_Iter __first, _Iter __last, const allocator_type& __a)                                    \
      : _Self(__first, __last, 0, hasher(), key_equal(), __a) {}                                   \
  _Self(initializer_list<value_type> __l, const allocator_type& __a)                               \
      : _Base(__l, 0, hasher(), key_equal(), __a) {}                                               \
  _Self(initializer_list<value_type> __l, size_type __n, const hasher& __h,                        \
        const allocator_type& __a)                                                                 \
      : _Base(__l, __n, __h, __a) {}                                                               \
  _TESSEL_DEBUG_COPY_MOVE(_Self, noexcept(is_nothrow_move_constructible<_Base>::value))            \
  using _Base::bucket;                                                                             \
  using _Base::bucket_count;                                                                       \
  using _Base::count;                                                                              \
  using _Base::empty;                                                                              \
  using _Base::get_allocator;                                                                      \
  using _Base::hash_function;                                                                      \
  using _Base::key_eq;                                                                             \
  using _Base::load_factor;                                                                        \
  using _Base::max_bucket_count;                                                                   \
  using _Base::max_size;                                                                           \
  using _Base::size;                                                                               \
  _TESSEL_DEBUG_HASH_CONTAINS                                                                      \
                                                                                                   \
  _TESSEL_DEBUG_ITERATORS                                                                          \
                                                                                                   \
  local_iterator begin(size_type __b) {                                                            \
    _M_check_bucket(__b);                                                                          \
    return local_iterator(_Base::begin(__b), this);                                                \
  }                                                                                                \
  local_iterator end(size_type __b) {                                                              \
    _M_check_bucket(__b);                                                                          \
    return local_iterator(_Base::end(__b), this);                                                  \
  }                                                                                                \
  const_local_iterator begin(size_type __b) const {                                                \
    _M_check_bucket(__b);                                                                          \
    return const_local_iterator(_Base::begin(__b), this);                                          \
  }                                                                                                \
  const_local_iterator end(size_type __b) const {                                                  \
    _M_check_bucket(__b);                                                                          \
    return const_local_iterator(_Base::end(__b), this);                                            \
  }                                                                                                \
  const_local_iterator cbegin(size_type __b) const { return begin(__b); }                          \
  const_local_iterator cend(size_type __b) const { return end(__b); }                              \
  size_type bucket_size(size_type __b) const {                                                     \
    _M_check_bucket(__b);                                                                          \
    return _Base::bucket_size(__b);                                                                \
  }                                                                                                \
  float max_load_factor() const noexcept { return _Base::max_load_factor(); }                      \
  void max_load_factor(float __z) {                                                                \
    _TESSEL_DEBUG_VERIFY(                                                                          \
        __z > 0, "std::" #_Self "::max_load_factor",                                               \
        _M_message(::__zarn_debug::__msg_valid_load_factor)._M_sequence_of(*this, "this"));        \
    _Rehash_guard __g(*this);                                                                      \
    _Base::max_load_factor(__z);                                                                   \
  }                                                                                                \
  void rehash(size_type __n) {                                                                     \
    _Rehash_guard __g(*this);                                                                      \
    _Base::rehash(__n);                                                                            \
  }                                                                                                \
  void reserve(size_type __n) {                                                                    \
    _Rehash_guard __g(*this);                                                                      \
    _Base::reserve(__n);                                                                           \
  }                                                                                                \
                                                                                                   \
  _TESSEL_DEBUG_NODE_COMMON(_Self, _Insert_result)                                                 \
  _TESSEL_DEBUG_HASH_NODE_MEMBERS(_Self)                                                           \
                                                                                                   \
  pair<iterator, iterator> equal_range(const key_type& __k) {                                      \
    const pair<_Base_iterator, _Base_iterator> __r = _M_base().equal_range(__k);                   \
    return pair<iterator, iterator>(iterator(__r.first, this), iterator(__r.second, this));        \
  }                                                                                                \
  pair<const_iterator, const_iterator> equal_range(const key_type& __k) const {                    \
    const pair<_Base_const_iterator, _Base_const_iterator> __r = _M_base().equal_range(__k);       \
    return pair<const_iterator, const_iterator>(const_iterator(__r.first, this),                   \
                                                const_iterator(__r.second, this));                 \
  }                                                                                                \
                                                                                                   \
  /* Every iterator but the past-the-end ones (local ones too). */                                 \
  void _M_invalidate_elements() const {                                                            \
    this->_M_invalidate_if([](_Base_const_iterator __i) { return __i._M_cur != nullptr; },         \
                           [](_Base_const_local_iterator __i) { return __i._M_cur != nullptr; });  \
  }                                                                                                \
  /* Assignment may change the bucket count: every iterator. */                                    \
  void _M_invalidate_replaced() const { this->_M_invalidate_all(); }                               \
                                                                                                   \
 private:                                                                                          \
  void _M_invalidate_node(_Base_const_iterator __node) const {                                     \
    this->_M_invalidate_if(                                                                        \
        [__node](_Base_const_iterator __i) { return __i == __node; },                              \
        [__node](_Base_const_local_iterator __i) { return __i._M_cur == __node._M_cur; });         \
  }                                                                                                \
  void _M_check_bucket(size_type __b) const {                                                      \
    _TESSEL_DEBUG_VERIFY(__b < bucket_count(), "std::" #_Self "::bucket",                          \
                         _M_message(::__zarn_debug::__msg_bucket_index_oob)                        \
                             ._M_sequence_of(*this, "this")                                        \
                             ._M_integer(static_cast<long>(__b), "__n")                            \
                             ._M_integer(static_cast<long>(bucket_count()), "size"));              \
  }                                                                                                \
                                                                                                   \
 public:

#if __cplusplus > 201703L
#define _TESSEL_DEBUG_HASH_CONTAINS using _Base::contains;
#else
#define _TESSEL_DEBUG_HASH_CONTAINS
#endif

#if __cplusplus >= 201703L
// Merging moves elements out of the source: their iterators and every
// iterator of this container become singular, as the standard has it for
// the unordered containers (unlike the ordered ones, where they follow).
#define _TESSEL_DEBUG_HASH_NODE_MEMBERS(_Self)                                  \
  template <class _Src>                                                         \
  void _M_merge_from(_Src& __src) {                                             \
    typedef typename _Src::_Base::const_iterator _Sc;                           \
    typedef typename _Src::_Base::const_local_iterator _Slc;                    \
    _Base::merge(__src._M_base());                                              \
    const typename _Src::_Base& __s = __src._M_base();                          \
    auto __gone = [&__s](const void* __node) -> bool {                          \
      if (!__node) return false;                                                \
      for (_Sc __j = __s.begin(); __j != __s.end(); ++__j)                      \
        if (static_cast<const void*>(__j._M_cur) == __node) return false;       \
      return true;                                                              \
    };                                                                          \
    __src._M_invalidate_if([&__gone](_Sc __i) { return __gone(__i._M_cur); },   \
                           [&__gone](_Slc __i) { return __gone(__i._M_cur); }); \
    this->_M_invalidate_all();                                                  \
  }
#else
// _TESSEL_DEBUG_HASH_COMMON uses this macro in every language mode, so it needs a definition here
// too; without one, the bare name would end up in the class body and fail to compile. It expands
// to nothing because merging between containers came with C++17. The argument is still accepted so
// that both forms are used alike. _M_merge_from therefore does not exist in older modes, and
// whatever calls it has to be under the same condition on __cplusplus.
#define _TESSEL_DEBUG_HASH_NODE_MEMBERS(_Self)
#endif

#endif
