// Red-black tree node base: the type-independent half of the ordered
// associative containers. A tree's header node is red; its parent is the
// root, its left the leftmost node and its right the rightmost node, and the
// root's parent is the header.
#ifndef _TESSEL_RB_TREE_NODE_H
#define _TESSEL_RB_TREE_NODE_H

namespace std {

enum _Rb_tree_color { _S_red = false, _S_black = true };

struct _Rb_tree_node_base {
  typedef _Rb_tree_node_base* _Base_ptr;
  typedef const _Rb_tree_node_base* _Const_Base_ptr;

  _Rb_tree_color _M_color;
  _Base_ptr _M_parent;
  _Base_ptr _M_left;
  _Base_ptr _M_right;

  static _Base_ptr _S_minimum(_Base_ptr __x) noexcept {
    while (__x->_M_left != nullptr) __x = __x->_M_left;
    return __x;
  }
  static _Const_Base_ptr _S_minimum(_Const_Base_ptr __x) noexcept {
    while (__x->_M_left != nullptr) __x = __x->_M_left;
    return __x;
  }
  static _Base_ptr _S_maximum(_Base_ptr __x) noexcept {
    while (__x->_M_right != nullptr) __x = __x->_M_right;
    return __x;
  }
  static _Const_Base_ptr _S_maximum(_Const_Base_ptr __x) noexcept {
    while (__x->_M_right != nullptr) __x = __x->_M_right;
    return __x;
  }
};

// In-order successor and predecessor; the header is the end position.
// Exported, and inline here as __tree::__increment and __decrement, which
// the exported ones run: iterators step inline.
_Rb_tree_node_base* _Rb_tree_increment(_Rb_tree_node_base* __x) noexcept;
const _Rb_tree_node_base* _Rb_tree_increment(const _Rb_tree_node_base* __x) noexcept;
_Rb_tree_node_base* _Rb_tree_decrement(_Rb_tree_node_base* __x) noexcept;
const _Rb_tree_node_base* _Rb_tree_decrement(const _Rb_tree_node_base* __x) noexcept;

namespace __tree {

// The first step of each descent and climb is a test of its own, apart
// from the loop: in a balanced tree most steps end there, and a branch
// predictor learns that branch apart from the loop's exit.
template <class _Np>
_Np* __increment(_Np* __x) noexcept {
  if (__x->_M_right != nullptr) {
    __x = __x->_M_right;
    if (__x->_M_left == nullptr) return __x;
    do __x = __x->_M_left;
    while (__x->_M_left != nullptr);
    return __x;
  }
  _Np* __y = __x->_M_parent;
  if (__x != __y->_M_right) return __y;
  do {
    __x = __y;
    __y = __y->_M_parent;
  } while (__x == __y->_M_right);
  // Climbing from the rightmost node of a tree whose root has no right
  // child ends with __x at the header and __y at the root: __x is the
  // answer. A branch, not a conditional move: the answer then waits on no
  // load.
  if (__builtin_expect(__x->_M_right == __y, 0)) return __x;
  return __y;
}

template <class _Np>
_Np* __decrement(_Np* __x) noexcept {
  if (__x->_M_color == _S_red && __x->_M_parent->_M_parent == __x)
    return __x->_M_right;  // the header: step back to the rightmost node
  if (__x->_M_left != nullptr) {
    _Np* __y = __x->_M_left;
    if (__y->_M_right == nullptr) return __y;
    do __y = __y->_M_right;
    while (__y->_M_right != nullptr);
    return __y;
  }
  _Np* __y = __x->_M_parent;
  if (__x != __y->_M_left) return __y;
  do {
    __x = __y;
    __y = __y->_M_parent;
  } while (__x == __y->_M_left);
  return __y;
}

}  // namespace __tree

void _Rb_tree_rotate_left(_Rb_tree_node_base* const __x, _Rb_tree_node_base*& __root) noexcept;
void _Rb_tree_rotate_right(_Rb_tree_node_base* const __x, _Rb_tree_node_base*& __root) noexcept;

// Links __x as the left (__insert_left) or right child of __p, keeps the
// header's root, leftmost and rightmost, and restores the colour rules.
void _Rb_tree_insert_and_rebalance(const bool __insert_left, _Rb_tree_node_base* __x,
                                   _Rb_tree_node_base* __p, _Rb_tree_node_base& __header) noexcept;

// Unlinks __z and restores the colour rules; returns the node to free.
_Rb_tree_node_base* _Rb_tree_rebalance_for_erase(_Rb_tree_node_base* const __z,
                                                 _Rb_tree_node_base& __header) noexcept;

// Black nodes on the path from __node up to __root, both included.
unsigned int _Rb_tree_black_count(const _Rb_tree_node_base* __node,
                                  const _Rb_tree_node_base* __root) noexcept;

}  // namespace std

#endif
