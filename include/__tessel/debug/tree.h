// What debug mode's map, multimap, set and multiset share: checked
// positions and ranges, iterators of erased (or extracted) elements made
// singular and none other, merged elements' iterators following them.
#ifndef _TESSEL_DEBUG_TREE_H
#define _TESSEL_DEBUG_TREE_H

#include <__tessel/debug/node_container.h>
#include <__tessel/rb_tree.h>

namespace __zarn_debug {

// Merging: the elements that moved from __src to __dst keep their
// iterators, which now belong to __dst; with containers of two types the
// moved ones become singular instead.
template <class _Dst, class _Src>
inline void __after_merge(_Dst& __dst, _Src& __src) {
  // The test below works on plain base iterators, as do the predicates given to _M_invalidate_if
  // in the common macro. The const form is enough, since positions are only compared and never
  // written through, and it is what begin() and end() return on the const reference __s.
  typedef typename _Src::_Base::const_iterator _Bc;
  // Binds to the source's underlying container without copying it, so the lambda sees the source
  // as the merge left it. That is why _M_merge_from runs _Base::merge first and calls this
  // function second: in the other order every element would still be in the source, no position
  // would count as moved, and iterators to merged elements would stay with the wrong container.
  const typename _Src::_Base& __s = __src._M_base();
  // Tells whether a position that belonged to the source before the merge has left it. The merge
  // reports nothing about which elements it took, so this is worked out by absence: what is
  // neither the source's end nor one of its remaining elements must have moved. For sets with
  // __dst {2} and __src {1, 2, 3}, the merge leaves {2} in the source; positions at 1 and 3 give
  // true, while the position at the source's 2 and the source's end give false. The answer is
  // meaningful only for positions taken from this source.
  auto __moved = [&__s](_Bc __i) -> bool {
    // The end position needs its own test because the loop stops before reaching it. Without this
    // line an end iterator of the source would fall through to the final return and be treated as
    // moved, though a merge transfers elements only and the source keeps its own end. When the
    // merge has emptied the source, this is the one position that still gives false.
    if (__i == __s.end()) return false;
    // Compares positions, not keys. This matters when the key exists on both sides: a set refuses
    // a duplicate, so the source's 2 stays behind and must be told apart from the equal 2 in the
    // destination. In a multiset it likewise separates several elements with equal keys. A lookup
    // by key would not do that. The price is a linear walk, so one call can visit every element
    // left in the source; a position that did move always costs the full walk.
    for (_Bc __j = __s.begin(); __j != __s.end(); ++__j)
      if (__j == __i) return false;
    // Reached only after the whole source has been walked without a match, so the element is now
    // in the destination. With an emptied source the loop body never runs, and each position other
    // than end arrives here directly, which is right, since all the elements were taken.
    return true;
  };
  // The destination does the taking over, with the source passed along because the iterators
  // concerned are still attached to it at this point. Positions for which __moved is false are
  // those of elements the destination refused and of the source's end; they have to stay with the
  // source. The lambda refers to the source's base by reference, so it must not be used after the
  // source is gone.
  __dst._M_take_moved(__src, __moved);
}

}  // namespace __zarn_debug

// The members the four share; _Self is the class, _Insert_result what a
// single insertion returns (pair<iterator, bool> or iterator).
#define _TESSEL_DEBUG_TREE_COMMON(_Self, _Insert_result)                                    \
 public:                                                                                    \
  _TESSEL_DEBUG_NODE_TYPES(_Self)                                                           \
  typedef typename _Base::key_compare key_compare;                                          \
  typedef typename _Base::value_compare value_compare;                                      \
  _TESSEL_DEBUG_ITERATORS                                                                   \
  _TESSEL_DEBUG_REVERSE_ITERATORS                                                           \
                                                                                            \
 private:                                                                                   \
  typedef typename _Base::iterator _Base_iterator;                                          \
  typedef typename _Base::const_iterator _Base_const_iterator;                              \
  typedef __zarn_debug::_Safe_sequence<_Self> _Safe;                                        \
  template <class _Kt>                                                                      \
  using __if_tr = __tree::__if_transparent<key_compare, _Kt>;                               \
  iterator _M_wrap(const _Base_iterator& __i) { return iterator(__i, this); }               \
  pair<iterator, bool> _M_wrap(const pair<_Base_iterator, bool>& __p) {                     \
    return pair<iterator, bool>(iterator(__p.first, this), __p.second);                     \
  }                                                                                         \
  /* Insertion invalidates nothing: the guard only wraps the result. */                     \
  struct _Insert_guard {                                                                    \
    _Self& _M_c;                                                                            \
    explicit _Insert_guard(_Self& __c) noexcept : _M_c(__c) {}                              \
    template <class _Result>                                                                \
    auto operator()(const _Result& __r) -> decltype(_M_c._M_wrap(__r)) {                    \
      return _M_c._M_wrap(__r);                                                             \
    }                                                                                       \
  };                                                                                        \
                                                                                            \
 public:                                                                                    \
  _Self() = default;                                                                        \
  explicit _Self(const key_compare& __c, const allocator_type& __a = allocator_type())      \
      : _Base(__c, __a) {}                                                                  \
  explicit _Self(const allocator_type& __a) : _Base(__a) {}                                 \
  template <class _Iter>                                                                    \
  _Self(_Iter __first, _Iter __last, const key_compare& __c = key_compare(),                \
        const allocator_type& __a = allocator_type())                                       \
      : _Base((__zarn_debug::__check_input_range(*this, __first, __last,                    \
                                                 "std::" #_Self "::" #_Self),               \
               __zarn_debug::__unsafe(__first)),                                            \
              __zarn_debug::__unsafe(__last), __c, __a) {}                                  \
  template <class _Iter>                                                                    \
  _Self(_Iter __first, _Iter __last, const allocator_type& __a)                             \
      : _Self(__first, __last, key_compare(), __a) {}                                       \
  _Self(initializer_list<value_type> __l, const key_compare& __c = key_compare(),           \
        const allocator_type& __a = allocator_type())                                       \
      : _Base(__l, __c, __a) {}                                                             \
  _Self(initializer_list<value_type> __l, const allocator_type& __a) : _Base(__l, __a) {}   \
  _TESSEL_DEBUG_COPY_MOVE(_Self, noexcept(is_nothrow_move_constructible<_Base>::value))     \
  using _Base::empty;                                                                       \
  using _Base::get_allocator;                                                               \
  using _Base::key_comp;                                                                    \
  using _Base::max_size;                                                                    \
  using _Base::size;                                                                        \
  using _Base::value_comp;                                                                  \
                                                                                            \
  _TESSEL_DEBUG_NODE_COMMON(_Self, _Insert_result)                                          \
  _TESSEL_DEBUG_TREE_NODE_MEMBERS(_Self)                                                    \
                                                                                            \
  using _Base::count;                                                                       \
  iterator lower_bound(const key_type& __k) { return _M_wrap(_M_base().lower_bound(__k)); } \
  const_iterator lower_bound(const key_type& __k) const {                                   \
    return const_iterator(_M_base().lower_bound(__k), this);                                \
  }                                                                                         \
  iterator upper_bound(const key_type& __k) { return _M_wrap(_M_base().upper_bound(__k)); } \
  const_iterator upper_bound(const key_type& __k) const {                                   \
    return const_iterator(_M_base().upper_bound(__k), this);                                \
  }                                                                                         \
  pair<iterator, iterator> equal_range(const key_type& __k) {                               \
    return pair<iterator, iterator>(lower_bound(__k), upper_bound(__k));                    \
  }                                                                                         \
  pair<const_iterator, const_iterator> equal_range(const key_type& __k) const {             \
    return pair<const_iterator, const_iterator>(lower_bound(__k), upper_bound(__k));        \
  }                                                                                         \
  _TESSEL_DEBUG_TREE_TRANSPARENT                                                            \
  _TESSEL_DEBUG_TREE_CONTAINS                                                               \
                                                                                            \
  void _M_invalidate_end() const {                                                          \
    const _Base_const_iterator __end = _M_base().end();                                     \
    this->_M_invalidate_if([__end](_Base_const_iterator __i) { return __i == __end; });     \
  }                                                                                         \
  void _M_invalidate_elements() const {                                                     \
    const _Base_const_iterator __end = _M_base().end();                                     \
    this->_M_invalidate_if([__end](_Base_const_iterator __i) { return __i != __end; });     \
  }                                                                                         \
  void _M_invalidate_replaced() const { _M_invalidate_elements(); }                         \
                                                                                            \
 private:                                                                                   \
  void _M_invalidate_node(_Base_const_iterator __node) const {                              \
    this->_M_invalidate_if([__node](_Base_const_iterator __i) { return __i == __node; });   \
  }                                                                                         \
                                                                                            \
 public:

#if __cplusplus >= 201402L
// Overloads for keys of other types, present only when __if_tr accepts the comparator with _Kt.
// They expand inside the common macro and rely on its _M_wrap and __if_tr. Each looks up in the
// base and attaches the result to this container. equal_range makes two lookups, so both ends are
// wrapped. In {11, 12, 25}, a key matching "tens digit 1" gives 11 and 25, so even a set can yield
// several elements; without a match both ends are the same position. Comments inside the body must
// be of the block form: a line comment would swallow the continued lines.
#define _TESSEL_DEBUG_TREE_TRANSPARENT                                               \
  template <class _Kt, class = __if_tr<_Kt>>                                         \
  iterator find(const _Kt& __k) {                                                    \
    return _M_wrap(_M_base().find(__k));                                             \
  }                                                                                  \
  template <class _Kt, class = __if_tr<_Kt>>                                         \
  const_iterator find(const _Kt& __k) const {                                        \
    return const_iterator(_M_base().find(__k), this);                                \
  }                                                                                  \
  template <class _Kt, class = __if_tr<_Kt>>                                         \
  iterator lower_bound(const _Kt& __k) {                                             \
    return _M_wrap(_M_base().lower_bound(__k));                                      \
  }                                                                                  \
  template <class _Kt, class = __if_tr<_Kt>>                                         \
  const_iterator lower_bound(const _Kt& __k) const {                                 \
    return const_iterator(_M_base().lower_bound(__k), this);                         \
  }                                                                                  \
  template <class _Kt, class = __if_tr<_Kt>>                                         \
  iterator upper_bound(const _Kt& __k) {                                             \
    return _M_wrap(_M_base().upper_bound(__k));                                      \
  }                                                                                  \
  template <class _Kt, class = __if_tr<_Kt>>                                         \
  const_iterator upper_bound(const _Kt& __k) const {                                 \
    return const_iterator(_M_base().upper_bound(__k), this);                         \
  }                                                                                  \
  template <class _Kt, class = __if_tr<_Kt>>                                         \
  pair<iterator, iterator> equal_range(const _Kt& __k) {                             \
    return pair<iterator, iterator>(lower_bound(__k), upper_bound(__k));             \
  }                                                                                  \
  template <class _Kt, class = __if_tr<_Kt>>                                         \
  pair<const_iterator, const_iterator> equal_range(const _Kt& __k) const {           \
    return pair<const_iterator, const_iterator>(lower_bound(__k), upper_bound(__k)); \
  }
#else
#define _TESSEL_DEBUG_TREE_TRANSPARENT
#endif

#if __cplusplus > 201703L
// Yields a bool, so there is no iterator to wrap and the base's members can be exposed as they
// are, just as count is. A using-declaration brings in all overloads of the name, those for
// transparent comparators included. It is guarded because naming a member that the base lacks
// would not compile; in earlier modes the macro is defined empty so that the common macro can
// still mention it.
#define _TESSEL_DEBUG_TREE_CONTAINS using _Base::contains;
#else
#define _TESSEL_DEBUG_TREE_CONTAINS
#endif

#if __cplusplus >= 201703L
// Merging moves the merged elements' iterators.
#define _TESSEL_DEBUG_TREE_NODE_MEMBERS(_Self) \
  template <class _Src>                        \
  void _M_merge_from(_Src& __src) {            \
    _Base::merge(__src._M_base());             \
    __zarn_debug::__after_merge(*this, __src); \
  }
#else
// Empty before C++17, which has no merge. The definition must exist all the same, since the common
// macro uses the name in every mode and an undefined macro would be left in the class body as
// stray text. In later modes its place is taken by _M_merge_from, which lands in the public part
// of the class.
#define _TESSEL_DEBUG_TREE_NODE_MEMBERS(_Self)
#endif

#endif
