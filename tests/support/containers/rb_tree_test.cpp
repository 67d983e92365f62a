// Red-black tree node algorithms over bare node bases with integer keys,
// checked against a multiset model (counts per key) with fixed seeds.
#include <__tessel/rb_tree_node.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "check.h"

namespace {

using std::_Rb_tree_node_base;
using Base = _Rb_tree_node_base;

struct Node : Base {
  int key;
};

int key_of(const Base* n) { return static_cast<const Node*>(n)->key; }

struct Rng {
  uint64_t s;
  uint64_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  unsigned below(unsigned n) { return static_cast<unsigned>(next() % n); }
};

constexpr int kMaxNodes = 40000;
constexpr int kMaxKey = 60000;

struct Tree {
  Base header;
  Node pool[kMaxNodes];
  Node* free_list[kMaxNodes];
  int n_free;
  int count[kMaxKey];  // the model: how many nodes hold each key
  int size;
  int key_limit;  // above every key inserted since reset()

  void reset() {
    header._M_color = std::_S_red;
    header._M_parent = nullptr;
    header._M_left = header._M_right = &header;
    n_free = 0;
    for (int i = kMaxNodes - 1; i >= 0; --i) free_list[n_free++] = &pool[i];
    memset(count, 0, sizeof count);
    size = 0;
    key_limit = 0;
  }

  Base* root() { return header._M_parent; }

  // Equal keys go right of their equals, as a multiset inserts them.
  void insert(int key) {
    Node* z = free_list[--n_free];
    z->key = key;
    Base* p = &header;
    Base* x = root();
    while (x != nullptr) {
      p = x;
      x = key < key_of(x) ? x->_M_left : x->_M_right;
    }
    const bool left = p == &header || key < key_of(p);
    std::_Rb_tree_insert_and_rebalance(left, z, p, header);
    ++count[key];
    ++size;
    if (key >= key_limit) key_limit = key + 1;
  }

  Base* find(int key) {
    Base* x = root();
    while (x != nullptr && key_of(x) != key) x = key < key_of(x) ? x->_M_left : x->_M_right;
    return x;
  }

  void erase(Base* z) {
    const int key = key_of(z);
    Base* freed = std::_Rb_tree_rebalance_for_erase(z, header);
    CHECK(freed == z);
    free_list[n_free++] = static_cast<Node*>(freed);
    --count[key];
    --size;
  }

  int any_key(Rng& rng) {
    // A present key, found by walking the model from a random start.
    int k = static_cast<int>(rng.below(static_cast<unsigned>(key_limit)));
    while (count[k] == 0) k = (k + 1) % key_limit;
    return k;
  }
};

// Checks the subtree at x; returns its black height (nulls count as 0) or -1
// after a reported fault. Counts nodes into *nodes.
int check_subtree(const Base* x, const Base* root, int* nodes, int* black_count) {
  if (x == nullptr) return 0;
  ++*nodes;
  bool ok = true;
  if (x->_M_color == std::_S_red) {
    const bool red_child = (x->_M_left && x->_M_left->_M_color == std::_S_red) ||
                           (x->_M_right && x->_M_right->_M_color == std::_S_red);
    CHECK(!red_child);
    ok = ok && !red_child;
  }
  if (x->_M_left) {
    CHECK(x->_M_left->_M_parent == x);
    CHECK(key_of(x->_M_left) <= key_of(x));
  }
  if (x->_M_right) {
    CHECK(x->_M_right->_M_parent == x);
    CHECK(key_of(x->_M_right) >= key_of(x));
  }
  // Every path ends at a node missing a child: all must see the same count.
  if (!x->_M_left || !x->_M_right) {
    const int bc = static_cast<int>(std::_Rb_tree_black_count(x, root));
    if (*black_count < 0) *black_count = bc;
    if (bc != *black_count) {
      CHECK_EQ(bc, *black_count);
      ok = false;
    }
  }
  const int l = check_subtree(x->_M_left, root, nodes, black_count);
  const int r = check_subtree(x->_M_right, root, nodes, black_count);
  if (l < 0 || r < 0 || l != r || !ok) {
    CHECK(l == r);
    return -1;
  }
  return l + (x->_M_color == std::_S_black);
}

// Full verification against the model. Returns false after a fault so a
// broken tree stops the run instead of flooding the log.
bool verify(Tree& t) {
  const int before = check::failures();
  Base& h = t.header;
  CHECK(h._M_color == std::_S_red);
  if (t.size == 0) {
    CHECK(h._M_parent == nullptr);
    CHECK(h._M_left == &h);
    CHECK(h._M_right == &h);
    return check::failures() == before;
  }
  Base* root = h._M_parent;
  CHECK(root != nullptr);
  if (!root) return false;
  CHECK(root->_M_parent == &h);
  CHECK(root->_M_color == std::_S_black);
  CHECK(h._M_left == Base::_S_minimum(root));
  CHECK(h._M_right == Base::_S_maximum(root));
  int nodes = 0, black_count = -1;
  CHECK(check_subtree(root, root, &nodes, &black_count) >= 0);
  CHECK_EQ(nodes, t.size);
  if (check::failures() != before) return false;

  // The model's keys in order.
  static int expect[kMaxNodes];
  int n = 0;
  for (int k = 0; k < t.key_limit; ++k)
    for (int c = t.count[k]; c > 0; --c) expect[n++] = k;

  // Forward: plain, const and the header's inline increment (which the
  // iterators use) agree and visit the keys in order, ending at the header.
  Base* x = h._M_left;
  for (int i = 0; i < n; ++i) {
    if (x == &h || key_of(x) != expect[i]) {
      CHECK_AT(false, "forward walk");
      return false;
    }
    Base* next = std::_Rb_tree_increment(x);
    CHECK(std::_Rb_tree_increment(static_cast<const Base*>(x)) == next);
    CHECK(std::__tree::__increment(x) == next);
    x = next;
  }
  CHECK(x == &h);

  // Backward from the header to the leftmost node, the same three ways.
  x = &h;
  for (int i = n - 1; i >= 0; --i) {
    Base* prev = std::_Rb_tree_decrement(x);
    CHECK(std::_Rb_tree_decrement(static_cast<const Base*>(x)) == prev);
    CHECK(std::__tree::__decrement(static_cast<const Base*>(x)) == prev);
    x = prev;
    if (x == &h || key_of(x) != expect[i]) {
      CHECK_AT(false, "backward walk");
      return false;
    }
  }
  CHECK(x == h._M_left);
  return check::failures() == before;
}

Tree tree;

// Random inserts and erases over a small key range (many equal keys),
// verifying after every step; a share of the erases hit the root and the
// extremes, and every run ends by draining the tree.
void random_ops() {
  static const uint64_t seeds[] = {0x9e3779b97f4a7c15u, 12345, 0xdeadbeefcafef00du, 7};
  for (uint64_t seed : seeds) {
    Rng rng{seed};
    tree.reset();
    bool ok = true;
    for (int step = 0; step < 25000 && ok; ++step) {
      const unsigned r = rng.below(100);
      // Drift up to a few hundred nodes, then hover there.
      const unsigned insert_share = tree.size < 150 ? 60 : 45;
      if (tree.size == 0 || r < insert_share) {
        tree.insert(static_cast<int>(rng.below(512)));
      } else {
        const unsigned which = rng.below(10);
        Base* z = which == 0   ? tree.root()
                  : which == 1 ? tree.header._M_left
                  : which == 2 ? tree.header._M_right
                               : tree.find(tree.any_key(rng));
        tree.erase(z);
      }
      ok = verify(tree);
    }
    while (ok && tree.size > 0) {
      tree.erase(tree.find(tree.any_key(rng)));
      ok = verify(tree);
    }
    CHECK(ok);
  }
}

// Ascending, descending and random insertion of larger trees, checked
// every few hundred steps, then erased from the front, back or at random.
void large_orders() {
  static const char* const orders[] = {"ascending", "descending", "random"};
  for (int order = 0; order < 3; ++order) {
    Rng rng{1000u + static_cast<uint64_t>(order)};
    tree.reset();
    const int n = 30000;
    bool ok = true;
    for (int i = 0; i < n && ok; ++i) {
      const int key = order == 0   ? i
                      : order == 1 ? n - 1 - i
                                   : static_cast<int>(rng.below(kMaxKey));
      tree.insert(key);
      if (i % 997 == 0 || i == n - 1) ok = verify(tree);
    }
    CHECK_AT(ok, orders[order]);
    for (int i = 0; ok && tree.size > 0; ++i) {
      Base* z = i % 3 == 0   ? tree.header._M_left
                : i % 3 == 1 ? tree.header._M_right
                             : tree.find(tree.any_key(rng));
      tree.erase(z);
      if (i % 997 == 0 || tree.size < 4) ok = verify(tree);
    }
    CHECK_AT(ok, orders[order]);
  }
}

// The only node, and the root of two- and three-node trees.
void small_trees() {
  tree.reset();
  tree.insert(5);
  CHECK(tree.root()->_M_parent == &tree.header);
  CHECK(tree.header._M_left == tree.root());
  CHECK(tree.header._M_right == tree.root());
  CHECK(std::_Rb_tree_increment(tree.root()) == &tree.header);
  CHECK(std::_Rb_tree_decrement(&tree.header) == tree.root());
  tree.erase(tree.root());
  CHECK(verify(tree));  // null root, leftmost and rightmost at the header

  for (int n = 2; n <= 3; ++n) {
    for (int side = 0; side < 2; ++side) {
      tree.reset();
      for (int i = 0; i < n; ++i) tree.insert(side ? i : n - i);
      tree.erase(tree.root());
      CHECK(verify(tree));
      tree.erase(tree.root());
      CHECK(verify(tree));
    }
  }
}

// The exported rotations on a hand-built tree, at the root (the root
// reference follows) and below it (the parent's link follows).
void rotations() {
  //        d              b
  //      /   \          /   \       rotate_right(d) / rotate_left(b)
  //     b     e   <->  a     d
  //    / \                  / \       (left child c of ... moves across)
  //   a   c                c   e
  Node n[5];
  Base header;
  for (int i = 0; i < 5; ++i) {
    n[i].key = i;
    n[i]._M_color = std::_S_black;
    n[i]._M_left = n[i]._M_right = nullptr;
  }
  Node &a = n[0], &b = n[1], &c = n[2], &d = n[3], &e = n[4];
  auto link = [](Base& p, Base* l, Base* r) {
    p._M_left = l;
    p._M_right = r;
    if (l) l->_M_parent = &p;
    if (r) r->_M_parent = &p;
  };
  link(d, &b, &e);
  link(b, &a, &c);
  header._M_parent = &d;
  d._M_parent = &header;
  Base* root = &d;

  std::_Rb_tree_rotate_right(&d, root);
  CHECK(root == &b);
  CHECK(b._M_parent == &header);
  CHECK(b._M_left == &a && b._M_right == &d);
  CHECK(d._M_parent == &b && d._M_left == &c && d._M_right == &e);
  CHECK(c._M_parent == &d);

  std::_Rb_tree_rotate_left(&b, root);
  CHECK(root == &d);
  CHECK(d._M_parent == &header && d._M_left == &b && d._M_right == &e);
  CHECK(b._M_parent == &d && b._M_left == &a && b._M_right == &c);
  CHECK(c._M_parent == &b);

  // Below the root, as a left child: the parent's left link is updated.
  link(b, &a, &c);
  std::_Rb_tree_rotate_left(&b, root);
  CHECK(root == &d);
  CHECK(d._M_left == &c && c._M_parent == &d);
  CHECK(c._M_left == &b && b._M_parent == &c && b._M_right == nullptr);
  // As a right child.
  link(e, &a, nullptr);
  std::_Rb_tree_rotate_right(&e, root);
  CHECK(d._M_right == &a && a._M_parent == &d);
  CHECK(a._M_right == &e && e._M_parent == &a && e._M_left == nullptr);
}

void black_count() {
  CHECK_EQ(std::_Rb_tree_black_count(nullptr, nullptr), 0u);
  tree.reset();
  for (int i = 0; i < 100; ++i) tree.insert(i);
  const Base* root = tree.root();
  CHECK_EQ(std::_Rb_tree_black_count(root, root), 1u);
  // The leftmost path of a tree built in order is all black but its end.
  unsigned expect = 0;
  for (const Base* x = root; x; x = x->_M_left) expect += x->_M_color == std::_S_black;
  CHECK_EQ(std::_Rb_tree_black_count(tree.header._M_left, root), expect);
}

}  // namespace

int main() {
  rotations();
  black_count();
  small_trees();
  random_ops();
  large_orders();
  return check::report();
}
