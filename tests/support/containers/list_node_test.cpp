// List node relinking in all five exported families (and both member-name
// sets where a family has them) and in the header's inline algorithms,
// each driven by the same random operations and compared after every step
// with a model of id arrays.
#include <__tessel/list_node.h>

#include <stdint.h>
#include <string.h>

#include "check.h"

namespace {

struct Rng {
  uint64_t s;
  uint64_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
};

// Adapters naming one family's operations uniformly.
#define M_NAMES(NAME, NODE)                                                       \
  struct NAME {                                                                   \
    typedef NODE Node;                                                            \
    static const char* name() { return #NAME; }                                   \
    static void swap(Node& x, Node& y) { Node::swap(x, y); }                      \
    static void transfer(Node* pos, Node* f, Node* l) { pos->_M_transfer(f, l); } \
    static void reverse(Node* h) { h->_M_reverse(); }                             \
    static void hook(Node* n, Node* pos) { n->_M_hook(pos); }                     \
    static void unhook(Node* n) { n->_M_unhook(); }                               \
  };
#define PLAIN_NAMES(NAME, NODE)                                                \
  struct NAME {                                                                \
    typedef NODE Node;                                                         \
    static const char* name() { return #NAME; }                                \
    static void swap(Node& x, Node& y) { Node::swap(x, y); }                   \
    static void transfer(Node* pos, Node* f, Node* l) { pos->transfer(f, l); } \
    static void reverse(Node* h) { h->reverse(); }                             \
    static void hook(Node* n, Node* pos) { n->hook(pos); }                     \
    static void unhook(Node* n) { n->unhook(); }                               \
  };

M_NAMES(detail_m, std::__detail::_List_node_base)
M_NAMES(std_m, std::_List_node_base)
PLAIN_NAMES(std_plain, std::_List_node_base)
M_NAMES(norm_m, std::__norm::_List_node_base)
PLAIN_NAMES(norm_plain, std::__norm::_List_node_base)
M_NAMES(cxx1998_m, std::__cxx1998::_List_node_base)
PLAIN_NAMES(cxx1998_plain, std::__cxx1998::_List_node_base)
PLAIN_NAMES(zarn_plain, __zarn_norm::_List_node_base)

// The header's inline algorithms, which std::list runs in place of the
// exported ones: lists relinked by either must end the same.
struct inline_ops {
  typedef std::__detail::_List_node_base Node;
  typedef std::__detail::_List_ops<Node> Ops;
  static const char* name() { return "inline_ops"; }
  static void swap(Node& x, Node& y) { Ops::_S_swap(x, y); }
  static void transfer(Node* pos, Node* f, Node* l) { Ops::_S_transfer(pos, f, l); }
  static void reverse(Node* h) { Ops::_S_reverse(h); }
  static void hook(Node* n, Node* pos) { Ops::_S_hook(n, pos); }
  static void unhook(Node* n) { Ops::_S_unhook(n); }
};

constexpr int kLists = 3;
constexpr int kNodes = 24;

// The model: each list as an array of node ids; where[id] is the list
// holding the node or -1.
struct Model {
  int ids[kLists][kNodes];
  int len[kLists];
  int where[kNodes];
};

template <class F>
struct Lists {
  typedef typename F::Node Node;
  Node head[kLists];
  Node node[kNodes];
  Model m;

  void reset() {
    for (int l = 0; l < kLists; ++l) {
      head[l]._M_next = head[l]._M_prev = &head[l];
      m.len[l] = 0;
    }
    for (int i = 0; i < kNodes; ++i) m.where[i] = -1;
  }

  // Position p in list l: the p-th node, or the header at p == len.
  Node* at(int l, int p) { return p == m.len[l] ? &head[l] : &node[m.ids[l][p]]; }

  bool matches() {
    for (int l = 0; l < kLists; ++l) {
      Node* prev = &head[l];
      for (int p = 0; p <= m.len[l]; ++p) {
        Node* want = at(l, p);
        if (prev->_M_next != want || want->_M_prev != prev) return false;
        prev = want;
      }
    }
    return true;
  }
};

void model_insert(Model& m, int l, int p, const int* ids, int n) {
  memmove(&m.ids[l][p + n], &m.ids[l][p], sizeof(int) * static_cast<size_t>(m.len[l] - p));
  memcpy(&m.ids[l][p], ids, sizeof(int) * static_cast<size_t>(n));
  m.len[l] += n;
  for (int i = 0; i < n; ++i) m.where[ids[i]] = l;
}

void model_remove(Model& m, int l, int p, int n) {
  memmove(&m.ids[l][p], &m.ids[l][p + n], sizeof(int) * static_cast<size_t>(m.len[l] - p - n));
  m.len[l] -= n;
}

// One random operation, applied to the lists and to the model.
template <class F>
void step(Lists<F>& s, Rng& rng) {
  typedef typename F::Node Node;
  Model& m = s.m;
  const int op = rng.below(5);
  const int l = rng.below(kLists);
  switch (op) {
    case 0: {  // hook a free node before a random position
      int id = rng.below(kNodes);
      if (m.where[id] >= 0) return;
      const int p = rng.below(m.len[l] + 1);
      F::hook(&s.node[id], s.at(l, p));
      model_insert(m, l, p, &id, 1);
      break;
    }
    case 1: {  // unhook; the node's own links stay as they were
      if (m.len[l] == 0) return;
      const int p = rng.below(m.len[l]);
      const int id = m.ids[l][p];
      Node* const next = s.node[id]._M_next;
      Node* const prev = s.node[id]._M_prev;
      F::unhook(&s.node[id]);
      CHECK(s.node[id]._M_next == next && s.node[id]._M_prev == prev);
      model_remove(m, l, p, 1);
      m.where[id] = -1;
      break;
    }
    case 2: {  // transfer [a, b) of list src before position p of list l
      const int src = rng.below(kLists);
      const int a = rng.below(m.len[src] + 1);
      const int b = a + rng.below(m.len[src] - a + 1);
      int p = rng.below(m.len[l] + 1);
      // Inside the range is outside the contract; its ends (an empty move)
      // are not.
      if (src == l && p > a && p < b) p = rng.below(2) ? a : b;
      Node* const pos = s.at(l, p);
      Node* const first = s.at(src, a);
      Node* const last = s.at(src, b);
      F::transfer(pos, first, last);
      if (src == l && (p == a || p == b)) break;  // nothing moves
      int moved[kNodes];
      const int n = b - a;
      memcpy(moved, &m.ids[src][a], sizeof(int) * static_cast<size_t>(n));
      model_remove(m, src, a, n);
      if (src == l && p > a) p -= n;
      model_insert(m, l, p, moved, n);
      break;
    }
    case 3: {  // reverse
      F::reverse(&s.head[l]);
      for (int i = 0, j = m.len[l] - 1; i < j; ++i, --j) {
        const int t = m.ids[l][i];
        m.ids[l][i] = m.ids[l][j];
        m.ids[l][j] = t;
      }
      break;
    }
    case 4: {  // swap with another list or with itself
      const int r = rng.below(kLists);
      F::swap(s.head[l], s.head[r]);
      if (r == l) break;
      int tmp[kNodes];
      const int n = m.len[l];
      memcpy(tmp, m.ids[l], sizeof(int) * static_cast<size_t>(n));
      memcpy(m.ids[l], m.ids[r], sizeof(int) * static_cast<size_t>(m.len[r]));
      memcpy(m.ids[r], tmp, sizeof(int) * static_cast<size_t>(n));
      m.len[l] = m.len[r];
      m.len[r] = n;
      for (int i = 0; i < m.len[l]; ++i) m.where[m.ids[l][i]] = l;
      for (int i = 0; i < m.len[r]; ++i) m.where[m.ids[r][i]] = r;
      break;
    }
  }
}

// Every family runs the same seeded sequence, so the final models agree
// too: compared against the first family's.
Model reference;

template <class F>
void random_ops(bool first) {
  static Lists<F> s;
  static const uint64_t seeds[] = {1, 0x9e3779b97f4a7c15u, 424242};
  for (uint64_t seed : seeds) {
    Rng rng{seed};
    s.reset();
    bool ok = true;
    for (int i = 0; i < 4000 && ok; ++i) {
      step(s, rng);
      ok = s.matches();
    }
    CHECK_AT(ok, F::name());
    if (seed == 1) {
      if (first)
        reference = s.m;
      else
        CHECK_AT(memcmp(&reference.len, &s.m.len, sizeof s.m.len) == 0 &&
                     memcmp(&reference.ids, &s.m.ids, sizeof s.m.ids) == 0,
                 F::name());
    }
  }
}

// Hand-picked edge cases: empty and one-element lists, self-swaps, empty
// ranges and ranges that end (or start) at the destination.
template <class F>
void edges() {
  typedef typename F::Node Node;
  static Lists<F> s;
  auto fill = [&](int l, int n, int first_id) {
    for (int i = 0; i < n; ++i) {
      int id = first_id + i;
      F::hook(&s.node[id], &s.head[l]);
      model_insert(s.m, l, s.m.len[l], &id, 1);
    }
  };

  struct Case {
    const char* what;
    int len0, len1;
  };
  static const Case swaps[] = {{"swap both empty", 0, 0},   {"swap empty, one", 0, 1},
                               {"swap one, empty", 1, 0},   {"swap one, one", 1, 1},
                               {"swap three, empty", 3, 0}, {"swap two, five", 2, 5}};
  for (const Case& c : swaps) {
    s.reset();
    fill(0, c.len0, 0);
    fill(1, c.len1, 10);
    F::swap(s.head[0], s.head[1]);
    CHECK_AT(s.head[0]._M_next == (c.len1 ? &s.node[10] : &s.head[0]), c.what);
    CHECK_AT(s.head[1]._M_next == (c.len0 ? &s.node[0] : &s.head[1]), c.what);
    CHECK_AT(s.head[0]._M_prev == (c.len1 ? &s.node[10 + c.len1 - 1] : &s.head[0]), c.what);
    CHECK_AT(s.head[1]._M_prev == (c.len0 ? &s.node[c.len0 - 1] : &s.head[1]), c.what);
    F::swap(s.head[0], s.head[1]);
    F::swap(s.head[0], s.head[0]);
    CHECK_AT(s.matches(), c.what);
  }

  for (int n = 0; n <= 2; ++n) {
    s.reset();
    fill(0, n, 0);
    F::reverse(&s.head[0]);
    F::reverse(&s.head[0]);
    CHECK_AT(s.matches(), "reverse twice");
    F::reverse(&s.head[0]);
    if (n == 2) {
      const int t = s.m.ids[0][0];
      s.m.ids[0][0] = s.m.ids[0][1];
      s.m.ids[0][1] = t;
    }
    CHECK_AT(s.matches(), n == 0 ? "reverse empty" : n == 1 ? "reverse one" : "reverse two");
  }

  // Transfers that must leave everything as it is.
  s.reset();
  fill(0, 4, 0);
  fill(1, 2, 10);
  Node* const h0 = &s.head[0];
  const struct {
    const char* what;
    Node *pos, *first, *last;
  } still[] = {
      {"empty range from other list", &s.node[10], &s.node[2], &s.node[2]},
      {"empty range at header", h0, h0, h0},
      {"range ending at destination", &s.node[3], &s.node[1], &s.node[3]},
      {"whole list before its header", h0, &s.node[0], h0},
      {"range starting at destination", &s.node[1], &s.node[1], &s.node[3]},
  };
  for (const auto& c : still) {
    F::transfer(c.pos, c.first, c.last);
    CHECK_AT(s.matches(), c.what);
  }
}

template <class F>
void run(bool first) {
  random_ops<F>(first);
  edges<F>();
}

}  // namespace

int main() {
  run<detail_m>(true);
  run<std_m>(false);
  run<std_plain>(false);
  run<norm_m>(false);
  run<norm_plain>(false);
  run<cxx1998_m>(false);
  run<cxx1998_plain>(false);
  run<zarn_plain>(false);
  run<inline_ops>(false);
  return check::report();
}
