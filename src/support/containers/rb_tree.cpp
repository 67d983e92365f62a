// Red-black tree navigation and rebalancing on header-based trees: the
// header's parent is the root, its left the leftmost node, its right the
// rightmost node, and the header is the only red node whose grandparent is
// itself (in a non-empty tree).
#include <__tessel/rb_tree_node.h>

namespace std {

// Compiled code reads the colour and links inline.
static_assert(sizeof(_Rb_tree_color) == 4, "colour is a 32-bit word");
static_assert(sizeof(_Rb_tree_node_base) == 32, "tree node layout");
static_assert(__builtin_offsetof(_Rb_tree_node_base, _M_parent) == 8, "tree node layout");

namespace {

typedef _Rb_tree_node_base node;

inline bool is_black(const node* x) noexcept { return x == nullptr || x->_M_color == _S_black; }

// Puts y where x was under x's parent (or as the root).
inline void replace_child(node* x, node* y, node*& root) noexcept {
  if (x == root)
    root = y;
  else if (x == x->_M_parent->_M_left)
    x->_M_parent->_M_left = y;
  else
    x->_M_parent->_M_right = y;
}

}  // namespace

_Rb_tree_node_base* _Rb_tree_increment(_Rb_tree_node_base* x) noexcept {
  return __tree::__increment(x);
}

const _Rb_tree_node_base* _Rb_tree_increment(const _Rb_tree_node_base* x) noexcept {
  return __tree::__increment(x);
}

_Rb_tree_node_base* _Rb_tree_decrement(_Rb_tree_node_base* x) noexcept {
  return __tree::__decrement(x);
}

const _Rb_tree_node_base* _Rb_tree_decrement(const _Rb_tree_node_base* x) noexcept {
  return __tree::__decrement(x);
}

void _Rb_tree_rotate_left(_Rb_tree_node_base* const x, _Rb_tree_node_base*& root) noexcept {
  node* const y = x->_M_right;
  x->_M_right = y->_M_left;
  if (y->_M_left != nullptr) y->_M_left->_M_parent = x;
  y->_M_parent = x->_M_parent;
  replace_child(x, y, root);
  y->_M_left = x;
  x->_M_parent = y;
}

void _Rb_tree_rotate_right(_Rb_tree_node_base* const x, _Rb_tree_node_base*& root) noexcept {
  node* const y = x->_M_left;
  x->_M_left = y->_M_right;
  if (y->_M_right != nullptr) y->_M_right->_M_parent = x;
  y->_M_parent = x->_M_parent;
  replace_child(x, y, root);
  y->_M_right = x;
  x->_M_parent = y;
}

void _Rb_tree_insert_and_rebalance(const bool insert_left, _Rb_tree_node_base* x,
                                   _Rb_tree_node_base* p, _Rb_tree_node_base& header) noexcept {
  x->_M_parent = p;
  x->_M_left = nullptr;
  x->_M_right = nullptr;
  x->_M_color = _S_red;

  if (p == &header) {  // the first node, on either side
    header._M_parent = x;
    header._M_left = x;
    header._M_right = x;
    x->_M_color = _S_black;
    return;
  }
  // The header's left and right are the same members as a node's: one
  // member pointer, chosen without a branch (the side is as good as
  // random), links the leaf and keeps the leftmost or rightmost.
  node* node::*const side = insert_left ? &node::_M_left : &node::_M_right;
  p->*side = x;
  if (header.*side == p) header.*side = x;

  // A red leaf under a black parent breaks no rule: the common case ends
  // here, before the root is loaded.
  if (p->_M_color == _S_black) return;

  // x and its parent are red, so the parent is not the root and the
  // grandparent is a node. Each pass either recolours and moves x two
  // levels up, or rotates and ends; the root only turns red when x
  // reaches it, the one red parent that is the (red) header.
  node*& root = header._M_parent;
  for (;;) {
    node* const xpp = x->_M_parent->_M_parent;
    if (x->_M_parent == xpp->_M_left) {
      node* const uncle = xpp->_M_right;
      if (uncle != nullptr && uncle->_M_color == _S_red) {
        x->_M_parent->_M_color = _S_black;
        uncle->_M_color = _S_black;
        xpp->_M_color = _S_red;
        x = xpp;
      } else {
        if (x == x->_M_parent->_M_right) {
          x = x->_M_parent;
          _Rb_tree_rotate_left(x, root);
        }
        x->_M_parent->_M_color = _S_black;
        xpp->_M_color = _S_red;
        _Rb_tree_rotate_right(xpp, root);
        return;
      }
    } else {
      node* const uncle = xpp->_M_left;
      if (uncle != nullptr && uncle->_M_color == _S_red) {
        x->_M_parent->_M_color = _S_black;
        uncle->_M_color = _S_black;
        xpp->_M_color = _S_red;
        x = xpp;
      } else {
        if (x == x->_M_parent->_M_left) {
          x = x->_M_parent;
          _Rb_tree_rotate_right(x, root);
        }
        x->_M_parent->_M_color = _S_black;
        xpp->_M_color = _S_red;
        _Rb_tree_rotate_left(xpp, root);
        return;
      }
    }
    if (x->_M_parent->_M_color == _S_black) return;
    if (x == root) {
      x->_M_color = _S_black;
      return;
    }
  }
}

_Rb_tree_node_base* _Rb_tree_rebalance_for_erase(_Rb_tree_node_base* const z,
                                                 _Rb_tree_node_base& header) noexcept {
  node*& root = header._M_parent;
  node*& leftmost = header._M_left;
  node*& rightmost = header._M_right;

  node* y = z;  // the node that leaves its position
  node* x;      // the node that takes y's position (may be null)
  node* x_parent;

  if (y->_M_left == nullptr) {
    x = y->_M_right;
  } else if (y->_M_right == nullptr) {
    x = y->_M_left;
  } else {
    y = y->_M_right;  // z has two children: y is its in-order successor
    while (y->_M_left != nullptr) y = y->_M_left;
    x = y->_M_right;
  }

  if (y != z) {
    // y takes z's place, links and colour; z's two children mean it was
    // neither the leftmost nor the rightmost node.
    z->_M_left->_M_parent = y;
    y->_M_left = z->_M_left;
    if (y != z->_M_right) {
      x_parent = y->_M_parent;
      if (x != nullptr) x->_M_parent = y->_M_parent;
      y->_M_parent->_M_left = x;
      y->_M_right = z->_M_right;
      z->_M_right->_M_parent = y;
    } else {
      x_parent = y;
    }
    replace_child(z, y, root);
    y->_M_parent = z->_M_parent;
    const _Rb_tree_color c = y->_M_color;
    y->_M_color = z->_M_color;
    z->_M_color = c;
    y = z;  // the colour that left the tree is now z's
  } else {
    x_parent = y->_M_parent;
    if (x != nullptr) x->_M_parent = y->_M_parent;
    replace_child(z, x, root);
    if (leftmost == z)
      leftmost = z->_M_right == nullptr ? z->_M_parent  // the header when z was the root
                                        : _Rb_tree_node_base::_S_minimum(x);
    if (rightmost == z)
      rightmost = z->_M_left == nullptr ? z->_M_parent : _Rb_tree_node_base::_S_maximum(x);
  }

  if (y->_M_color != _S_red) {
    // A black node left: x carries an extra black until it can be dropped.
    while (x != root && is_black(x)) {
      if (x == x_parent->_M_left) {
        node* w = x_parent->_M_right;
        if (w->_M_color == _S_red) {
          w->_M_color = _S_black;
          x_parent->_M_color = _S_red;
          _Rb_tree_rotate_left(x_parent, root);
          w = x_parent->_M_right;
        }
        if (is_black(w->_M_left) && is_black(w->_M_right)) {
          w->_M_color = _S_red;
          x = x_parent;
          x_parent = x_parent->_M_parent;
        } else {
          if (is_black(w->_M_right)) {
            w->_M_left->_M_color = _S_black;
            w->_M_color = _S_red;
            _Rb_tree_rotate_right(w, root);
            w = x_parent->_M_right;
          }
          w->_M_color = x_parent->_M_color;
          x_parent->_M_color = _S_black;
          if (w->_M_right != nullptr) w->_M_right->_M_color = _S_black;
          _Rb_tree_rotate_left(x_parent, root);
          break;
        }
      } else {
        node* w = x_parent->_M_left;
        if (w->_M_color == _S_red) {
          w->_M_color = _S_black;
          x_parent->_M_color = _S_red;
          _Rb_tree_rotate_right(x_parent, root);
          w = x_parent->_M_left;
        }
        if (is_black(w->_M_right) && is_black(w->_M_left)) {
          w->_M_color = _S_red;
          x = x_parent;
          x_parent = x_parent->_M_parent;
        } else {
          if (is_black(w->_M_left)) {
            w->_M_right->_M_color = _S_black;
            w->_M_color = _S_red;
            _Rb_tree_rotate_left(w, root);
            w = x_parent->_M_left;
          }
          w->_M_color = x_parent->_M_color;
          x_parent->_M_color = _S_black;
          if (w->_M_left != nullptr) w->_M_left->_M_color = _S_black;
          _Rb_tree_rotate_right(x_parent, root);
          break;
        }
      }
    }
    if (x != nullptr) x->_M_color = _S_black;
  }
  return y;
}

unsigned int _Rb_tree_black_count(const _Rb_tree_node_base* node,
                                  const _Rb_tree_node_base* root) noexcept {
  if (node == nullptr) return 0;
  unsigned int sum = 0;
  for (;;) {
    if (node->_M_color == _S_black) ++sum;
    if (node == root) break;
    node = node->_M_parent;
  }
  return sum;
}

}  // namespace std
