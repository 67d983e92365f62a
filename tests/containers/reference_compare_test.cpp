// Ordered containers whose comparator type is a reference (a lambda held
// by the caller), and unordered ones whose hasher and equality are: the
// container refers to the caller's object through every constructor that
// takes or copies one.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "check.h"

namespace {

struct Counting {
  int calls = 0;
  bool operator()(int a, int b) {
    ++calls;
    return a > b;
  }
};

struct CountingHash {
  int calls = 0;
  std::size_t operator()(int v) {
    ++calls;
    return static_cast<std::size_t>(v);
  }
};

}  // namespace

int main() {
  auto greater = [](int a, int b) { return a > b; };
  using Set = std::set<int, decltype(greater)&>;
  Set s(greater);
  for (int v : {2, 5, 1}) s.insert(v);
  CHECK_EQ(*s.begin(), 5);
  CHECK(&s.key_comp() == &greater);
  Set copy(s);
  Set moved(std::move(copy));
  Set with_alloc(std::move(moved), std::allocator<int>());
  CHECK_EQ(*with_alloc.begin(), 5);
  CHECK(&with_alloc.key_comp() == &greater);

  Counting c;
  std::multiset<int, Counting&> ms(c);
  ms.insert(3);
  ms.insert(3);
  CHECK(c.calls > 0);
  CHECK_EQ(ms.count(3), 2u);

  std::map<int, int, Counting&> m(c);
  const int before = c.calls;
  m[1] = 10;
  m[2] = 20;
  CHECK(c.calls > before);
  CHECK_EQ(m.begin()->first, 2);
  CHECK(m.value_comp()(*m.find(2), *m.find(1)));
  std::multimap<int, int, Counting&> mm(c);
  mm.emplace(1, 1);
  mm.emplace(1, 2);
  CHECK_EQ(mm.count(1), 2u);

  CountingHash h;
  std::equal_to<int> eq;
  std::unordered_set<int, CountingHash&, std::equal_to<int>&> us(8, h, eq);
  us.insert(4);
  us.insert(4);
  CHECK_EQ(us.size(), 1u);
  CHECK(h.calls >= 2);
  CHECK(&us.hash_function() == &h);
  auto us2 = us;
  CHECK(&us2.hash_function() == &h);
  std::unordered_map<int, int, CountingHash&, std::equal_to<int>&> um(8, h, eq);
  um[7] = 1;
  CHECK_EQ(um.at(7), 1);
  return check::report();
}
