// What C++20 adds to the node containers: erase and erase_if for each of
// them (with the count erased), contains for the associative ones, and the
// counts of list's and forward_list's remove family.
#include <forward_list>
#include <list>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "check.h"

namespace {

bool even_key(const std::pair<const int, int>& p) { return p.first % 2 == 0; }
bool is_one(int x) { return x == 1; }

template <class M>
void maps(const char* name) {
  M m{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {4, 5}};
  const size_t four = m.count(4);
  CHECK_AT(std::erase_if(m, even_key) == 1 + four, name);
  CHECK_AT(m.size() == 2 && m.contains(3) && !m.contains(2) && !m.contains(4), name);
}

template <class S>
void sets(const char* name) {
  S s{1, 1, 2, 3};
  const size_t ones = s.count(1);
  CHECK_AT(std::erase_if(s, is_one) == ones && s.size() == 2 && s.contains(2) && !s.contains(1),
           name);
}

template <class L>
void lists(const char* name) {
  L l{1, 2, 1, 3, 3, 3};
  CHECK_AT(l.remove(1) == 2, name);
  CHECK_AT(l.unique() == 2, name);
  CHECK_AT(
      std::erase(l, 2) == 1 && std::erase_if(l, [](int x) { return x == 3; }) == 1 && l.empty(),
      name);
}

}  // namespace

int main() {
  maps<std::map<int, int>>("map");
  maps<std::multimap<int, int>>("multimap");
  maps<std::unordered_map<int, int>>("unordered_map");
  maps<std::unordered_multimap<int, int>>("unordered_multimap");
  sets<std::set<int>>("set");
  sets<std::multiset<int>>("multiset");
  sets<std::unordered_set<int>>("unordered_set");
  sets<std::unordered_multiset<int>>("unordered_multiset");
  lists<std::list<int>>("list");
  lists<std::forward_list<int>>("forward_list");
  return check::report();
}
