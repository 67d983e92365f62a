// Containers whose element type is incomplete where they are named: a
// class holding containers of itself, and a function taking a container
// of a type declared only, whose call looks up the allocator's associated
// namespaces. Only the allocator's allocation members may need the
// complete type.
#include <cstdint>
#include <forward_list>
#include <list>
#include <memory>
#include <vector>

#include "check.h"

namespace {

struct Node {
  int value = 0;
  std::vector<Node> kids;
  std::list<Node> siblings;
  std::forward_list<Node> chain;
};

struct Declared;
void take(const std::vector<Declared>&);
std::size_t pass(const std::vector<Declared>& v) {
  take(v);  // argument-dependent lookup completes std::allocator<Declared>
  return v.size();
}
struct Declared {
  long x;
};
std::size_t seen = 0;
void take(const std::vector<Declared>& v) { seen = v.size(); }

// Over-aligned elements still take the aligned allocation once complete.
struct alignas(64) Wide;
struct Holder {
  std::vector<Wide> items;
};
struct alignas(64) Wide {
  char c;
};

int sum(const Node& n) {
  int s = n.value;
  for (const Node& k : n.kids) s += sum(k);
  for (const Node& k : n.siblings) s += sum(k);
  for (const Node& k : n.chain) s += sum(k);
  return s;
}

}  // namespace

int main() {
  Node root;
  root.value = 1;
  root.kids.resize(3);
  root.kids[1].value = 2;
  root.kids[1].siblings.emplace_back();
  root.kids[1].siblings.back().value = 4;
  root.chain.emplace_front();
  root.chain.front().value = 8;
  root.chain.front().kids.emplace_back();
  root.chain.front().kids.back().value = 16;
  CHECK_EQ(sum(root), 31);
  Node copy = root;
  CHECK_EQ(sum(copy), 31);

  std::vector<Declared> d(5);
  CHECK_EQ(pass(d), 5u);
  CHECK_EQ(seen, 5u);

  Holder h;
  h.items.resize(4);
  for (const Wide& w : h.items) CHECK(reinterpret_cast<std::uintptr_t>(&w) % 64 == 0);
  std::allocator<Wide> a;
  Wide* p = a.allocate(3);
  CHECK(reinterpret_cast<std::uintptr_t>(p) % 64 == 0);
  a.deallocate(p, 3);
  return check::report();
}
