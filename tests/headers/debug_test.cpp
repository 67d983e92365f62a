// Every public header under debug mode (_TESSEL_DEBUG, from the command
// line) in each language mode and string ABI, warnings as errors; each
// checked container instantiated whole, and used through the names and
// helpers a program reaches (aliases, deduction, adaptors, hashes).
#include "public_headers.h"

#include "check.h"

template class std::vector<int>;
template class std::vector<bool>;
template class std::deque<int>;
template class std::list<int>;
template class std::forward_list<int>;
template class std::map<int, int>;
template class std::multimap<int, int>;
template class std::set<int>;
template class std::multiset<int>;
template class std::unordered_map<int, int>;
template class std::unordered_multimap<int, int>;
template class std::unordered_set<int>;
template class std::unordered_multiset<int>;

namespace {

void checked_forms() {
  // The standard names are the checked forms.
  std::vector<int> v{3, 1, 2};
  CHECK(v.begin()._M_attached_to(&v));
  std::deque<int> d(v.begin(), v.end());
  std::list<int> l(d.begin(), d.end());
  std::forward_list<int> f(l.begin(), l.end());
  std::stack<int> s(d);
  std::queue<int, std::list<int>> q(l);
  std::priority_queue<int> pq(v.begin(), v.end());
  CHECK(s.top() == 2 && q.front() == 3 && pq.top() == 3 && f.front() == 3);
  std::map<int, int> m{{1, 1}};
  std::multiset<int> ms(v.begin(), v.end());
  std::unordered_map<int, int> um(m.begin(), m.end());
  std::unordered_set<int> us(v.begin(), v.end());
  CHECK(m.at(1) == 1 && ms.count(3) == 1 && um[1] == 1 && us.count(2) == 1);
  std::vector<bool> b(3, true);
  CHECK(std::hash<std::vector<bool>>()(b) ==
        std::hash<std::vector<bool>>()(std::vector<bool>(3, true)));
  std::sort(v.begin(), v.end());
  CHECK(std::is_sorted(v.cbegin(), v.cend()) && *v.rbegin() == 3);
#if __cplusplus >= 201703L
  std::vector deduced(v.begin(), v.end());
  std::list deduced_list{1, 2};
  std::pmr::vector<int> pv{1, 2};
  std::map deduced_map{std::pair<int, int>(1, 2)};
  std::unordered_set deduced_set{1, 2};
  std::pmr::map<int, int> pm{{1, 2}};
  CHECK(deduced.size() == 3 && deduced_list.size() == 2 && pv.size() == 2);
  CHECK(deduced_map.size() == 1 && deduced_set.size() == 2 && pm.size() == 1);
#endif
}

}  // namespace

int main() {
  checked_forms();
  return check::report();
}
