// Red-black tree node algorithms on 1,000,000 nodes: insert + rebalance and
// erase + rebalance in random and in sorted order, and increment over the
// whole tree. Nodes come from one preallocated array, so no allocator is
// timed. Insert includes the descent to the insertion point (one key
// comparison per level), as a container's insert does; erase is given the
// node, so it times the unlinking and rebalancing alone.
#include <__tessel/rb_tree_node.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "../bench_timer.h"

namespace {

using Base = std::_Rb_tree_node_base;

struct Node : Base {
  uint32_t key;
};

inline uint32_t key_of(const Base* n) { return static_cast<const Node*>(n)->key; }

uint64_t rng_state = 0x9e3779b97f4a7c15u;
uint64_t next_random() {
  rng_state ^= rng_state << 13;
  rng_state ^= rng_state >> 7;
  rng_state ^= rng_state << 17;
  return rng_state;
}

void shuffle(uint32_t* a, uint32_t n) {
  for (uint32_t i = n - 1; i > 0; --i) {
    const uint32_t j = static_cast<uint32_t>(next_random() % (i + 1));
    const uint32_t t = a[i];
    a[i] = a[j];
    a[j] = t;
  }
}

struct Tree {
  Base header;
  void clear() {
    header._M_color = std::_S_red;
    header._M_parent = nullptr;
    header._M_left = header._M_right = &header;
  }
  void insert(Node* z) {
    Base* p = &header;
    Base* x = header._M_parent;
    bool left = true;
    while (x != nullptr) {
      p = x;
      left = z->key < key_of(x);
      x = left ? x->_M_left : x->_M_right;
    }
    std::_Rb_tree_insert_and_rebalance(left, z, p, header);
  }
};

// Keeps the optimiser from dropping the walk.
volatile uintptr_t sink;

struct Result {
  double insert, walk, erase;
};

// One round: insert nodes in order[] (their keys are 0 .. n-1), walk the
// tree (best of several passes), erase in erase_order[].
Result round_trip(Tree& t, Node* nodes, const uint32_t* order, const uint32_t* erase_order,
                  uint32_t n) {
  Result r;
  t.clear();
  double t0 = bench::now_ns();
  for (uint32_t i = 0; i < n; ++i) t.insert(&nodes[order[i]]);
  r.insert = (bench::now_ns() - t0) / n;

  r.walk = 1e30;
  for (int pass = 0; pass < 5; ++pass) {
    t0 = bench::now_ns();
    uintptr_t acc = 0;
    for (Base* x = t.header._M_left; x != &t.header; x = std::_Rb_tree_increment(x))
      acc += reinterpret_cast<uintptr_t>(x);
    const double ns = (bench::now_ns() - t0) / n;
    sink = acc;
    if (ns < r.walk) r.walk = ns;
  }

  t0 = bench::now_ns();
  for (uint32_t i = 0; i < n; ++i)
    std::_Rb_tree_rebalance_for_erase(&nodes[erase_order[i]], t.header);
  r.erase = (bench::now_ns() - t0) / n;
  if (t.header._M_parent != nullptr) {
    fprintf(stderr, "tree not empty after erasing every node\n");
    exit(1);
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const uint32_t n = argc > 1 ? static_cast<uint32_t>(strtoul(argv[1], nullptr, 10)) : 1000000;
  const int rounds = argc > 2 ? atoi(argv[2]) : 3;
  if (n == 0 || rounds < 1) {
    fprintf(stderr, "usage: %s [nodes > 0] [rounds > 0]\n", argv[0]);
    return 2;
  }
  Node* nodes = static_cast<Node*>(malloc(sizeof(Node) * n));
  uint32_t* sorted = static_cast<uint32_t*>(malloc(sizeof(uint32_t) * n));
  uint32_t* random_in = static_cast<uint32_t*>(malloc(sizeof(uint32_t) * n));
  uint32_t* random_out = static_cast<uint32_t*>(malloc(sizeof(uint32_t) * n));
  if (!nodes || !sorted || !random_in || !random_out) return 1;
  for (uint32_t i = 0; i < n; ++i) {
    nodes[i].key = i;
    sorted[i] = random_in[i] = random_out[i] = i;
  }
  shuffle(random_in, n);
  shuffle(random_out, n);

  Tree t;
  Result best_r = {1e30, 1e30, 1e30}, best_s = {1e30, 1e30, 1e30};
  for (int i = 0; i < rounds; ++i) {
    const Result r = round_trip(t, nodes, random_in, random_out, n);
    const Result s = round_trip(t, nodes, sorted, sorted, n);
    if (r.insert < best_r.insert) best_r.insert = r.insert;
    if (r.walk < best_r.walk) best_r.walk = r.walk;
    if (r.erase < best_r.erase) best_r.erase = r.erase;
    if (s.insert < best_s.insert) best_s.insert = s.insert;
    if (s.walk < best_s.walk) best_s.walk = s.walk;
    if (s.erase < best_s.erase) best_s.erase = s.erase;
  }
  // "<case> <value> <unit>" lines, as the side-by-side script reads them.
  printf("%s %.1f ns\n", "insert + rebalance, random order", best_r.insert);
  printf("%s %.1f ns\n", "insert + rebalance, sorted order", best_s.insert);
  printf("%s %.1f ns\n", "erase + rebalance, random order", best_r.erase);
  printf("%s %.1f ns\n", "erase + rebalance, sorted order", best_s.erase);
  printf("%s %.1f ns\n", "increment, tree built randomly", best_r.walk);
  printf("%s %.1f ns\n", "increment, tree built in order", best_s.walk);
  return 0;
}
