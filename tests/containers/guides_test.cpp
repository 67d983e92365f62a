// The associative containers' class template argument deduction: each of
// the standard's guides, per container, with the cases where an argument
// could be taken for a comparator, a hash, an equality or an allocator
// (an allocator is never deduced as a comparator, a comparator never as
// an allocator), lists of the value type itself (pair<const Key, T>), and
// a container (sequences too) copied or moved with an allocator that only
// converts to its own.
#include <deque>
#include <forward_list>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "check.h"

namespace {

// A minimal allocator, converting from its other specialisations.
template <class T>
struct A {
  typedef T value_type;
  A() = default;
  // Any A<U> converts to A<T>: this is what lets a container over A<P> be copied below with an
  // A<int>, which is not its allocator type.
  template <class U>
  A(const A<U>&) {}
  // Memory comes from std::allocator, so deallocate must get back the same pointer and the same n.
  T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
  void deallocate(T* p, std::size_t n) { std::allocator<T>().deallocate(p, n); }
  // All specialisations compare equal, so memory obtained through one may be freed through
  // another, and a move given a converted allocator can take over the nodes.
  template <class U>
  bool operator==(const A<U>&) const {
    return true;
  }
  template <class U>
  bool operator!=(const A<U>&) const {
    return false;
  }
};

// Orders descending, so a container that really uses it has its largest key at begin(); under
// less<int> the smallest would be there.
struct Greater {
  bool operator()(int a, int b) const { return a > b; }
};
struct Hash {
  std::size_t operator()(int k) const { return std::size_t(k) * 7; }
};
struct Eq {
  bool operator()(int a, int b) const { return a == b; }
};

// The key is const in P and plain in Q; both must deduce the same map<int, long>, so a guide has
// to strip the const.
typedef std::pair<const int, long> P;  // a map's value type
typedef std::pair<int, long> Q;

// Variadic because the commas in a type such as map<int, long> would otherwise split it into
// several macro arguments. The test is made at compile time; #e puts the variable's name in the
// message.
#define SAME(e, ...) static_assert(std::is_same<decltype(e), __VA_ARGS__>::value, #e)

void ordered_maps() {
  using std::less;
  using std::map;
  using std::multimap;
  const P arr[] = {{1, 1L}, {2, 2L}, {3, 3L}};
  map a(arr, arr + 3);
  SAME(a, map<int, long>);
  // The third argument is the comparator, and the keys 1, 2, 3 are then held as 3, 2, 1.
  map b(arr, arr + 3, Greater());
  SAME(b, map<int, long, Greater>);
  CHECK(b.begin()->first == 3);
  map c(arr, arr + 3, Greater(), A<P>());
  SAME(c, map<int, long, Greater, A<P>>);
  // An allocator stands where the comparator could: the type must fall back to less<int>, and key
  // 1 at the front confirms the ascending order.
  map d(arr, arr + 3, A<P>());
  SAME(d, map<int, long, less<int>, A<P>>);
  CHECK(d.size() == 3 && d.begin()->first == 1);
  map e({Q{1, 1L}, Q{2, 2L}});
  SAME(e, map<int, long>);
  map f({Q{1, 1L}, Q{2, 2L}}, Greater());
  SAME(f, map<int, long, Greater>);
  map g({Q{1, 1L}, Q{2, 2L}}, Greater(), A<P>());
  SAME(g, map<int, long, Greater, A<P>>);
  map h({Q{1, 1L}, Q{2, 2L}}, A<P>());
  SAME(h, map<int, long, less<int>, A<P>>);
  // Lists of the value type: the key is not const.
  map i({P{1, 1L}, P{2, 2L}});
  SAME(i, map<int, long>);
  map j({P{1, 1L}, P{2, 2L}}, Greater());
  SAME(j, map<int, long, Greater>);
  CHECK(j.begin()->first == 2);
  map k({P{1, 1L}, P{2, 2L}}, A<P>());
  SAME(k, map<int, long, less<int>, A<P>>);
  map l({P{1, 1L}, P{2, 2L}}, Greater(), A<P>());
  SAME(l, map<int, long, Greater, A<P>>);
  // Here the outer braces are the list itself: the two pair<int, long> objects become its
  // elements, not a pair of iterators.
  map m{std::pair{1, 2L}, std::pair{3, 4L}};
  SAME(m, map<int, long>);
  // Copies and moves with an allocator converting to the container's.
  map<int, long, Greater, A<P>> src(arr, arr + 3);
  // A lone map argument is copied, and the new object takes its whole type, comparator and
  // allocator included.
  map n(src);
  SAME(n, decltype(src));
  // A<int> differs from src's A<P>, so the type has to come from src alone and the allocator
  // argument is then converted.
  map o(src, A<int>());
  SAME(o, decltype(src));
  // This moves the contents out of src, so it must follow both copies. decltype(src) stays usable
  // afterwards since it never evaluates src.
  map p(std::move(src), A<int>());
  SAME(p, decltype(src));
  CHECK(o.size() == 3 && p.size() == 3 && o.begin()->first == 3);

  multimap q(arr, arr + 3, A<P>());
  SAME(q, multimap<int, long, less<int>, A<P>>);
  multimap r({P{1, 1L}, P{1, 2L}}, Greater());
  SAME(r, multimap<int, long, Greater>);
  CHECK(r.size() == 2);
  multimap s({Q{1, 1L}}, A<P>());
  SAME(s, multimap<int, long, less<int>, A<P>>);
  multimap<int, long, less<int>, A<P>> msrc;
  multimap t(msrc, A<char>());
  SAME(t, decltype(msrc));
}

void ordered_sets() {
  using std::less;
  using std::multiset;
  using std::set;
  const int arr[] = {1, 2, 3};
  set a(arr, arr + 3);
  SAME(a, set<int>);
  set b(arr, arr + 3, Greater());
  SAME(b, set<int, Greater>);
  // For sets the allocator is over the key type itself, and again must not be taken as the
  // comparator.
  set c(arr, arr + 3, A<int>());
  SAME(c, set<int, less<int>, A<int>>);
  set d(arr, arr + 3, Greater(), A<int>());
  SAME(d, set<int, Greater, A<int>>);
  set e({1, 2});
  SAME(e, set<int>);
  set f({1, 2}, Greater());
  SAME(f, set<int, Greater>);
  CHECK(*f.begin() == 2);
  set g({1, 2}, A<int>());
  SAME(g, set<int, less<int>, A<int>>);
  set h({1, 2}, Greater(), A<int>());
  SAME(h, set<int, Greater, A<int>>);
  set i{1, 2};
  SAME(i, set<int>);
  set<int, Greater, A<int>> src(arr, arr + 3);
  set j(src, A<long>());
  SAME(j, decltype(src));
  set k(std::move(src), A<long>());
  SAME(k, decltype(src));
  CHECK(*j.begin() == 3 && k.size() == 3);
  multiset l({1, 1}, A<int>());
  SAME(l, multiset<int, less<int>, A<int>>);
  multiset m(arr, arr + 3, Greater());
  SAME(m, multiset<int, Greater>);
  CHECK(l.size() == 2);
}

void unordered_maps() {
  using std::equal_to;
  using std::hash;
  using std::unordered_map;
  using std::unordered_multimap;
  const P arr[] = {{1, 1L}, {2, 2L}, {3, 3L}};
  unordered_map a(arr, arr + 3);
  SAME(a, unordered_map<int, long>);
  // The 4 is a minimum bucket count and adds nothing to the type; hash, equality and allocator
  // keep their defaults.
  unordered_map b(arr, arr + 3, 4);
  SAME(b, unordered_map<int, long>);
  unordered_map c(arr, arr + 3, 4, Hash());
  SAME(c, unordered_map<int, long, Hash>);
  unordered_map d(arr, arr + 3, 4, Hash(), Eq());
  SAME(d, unordered_map<int, long, Hash, Eq>);
  unordered_map e(arr, arr + 3, 4, Hash(), Eq(), A<P>());
  SAME(e, unordered_map<int, long, Hash, Eq, A<P>>);
  // The allocator comes where a hash could, so both hash and equality must stay the defaults.
  unordered_map f(arr, arr + 3, 4, A<P>());
  SAME(f, unordered_map<int, long, hash<int>, equal_to<int>, A<P>>);
  // With the bucket count left out as well, the allocator is the third argument.
  unordered_map g(arr, arr + 3, A<P>());
  SAME(g, unordered_map<int, long, hash<int>, equal_to<int>, A<P>>);
  CHECK(g.size() == 3 && g.at(2) == 2);
  // A hash is given but the allocator stands where the equality could, so only equal_to<int> is
  // filled in.
  unordered_map h(arr, arr + 3, 4, Hash(), A<P>());
  SAME(h, unordered_map<int, long, Hash, equal_to<int>, A<P>>);
  unordered_map i({Q{1, 1L}, Q{2, 2L}});
  SAME(i, unordered_map<int, long>);
  unordered_map j({Q{1, 1L}}, 4, Hash(), Eq());
  SAME(j, unordered_map<int, long, Hash, Eq>);
  unordered_map k({Q{1, 1L}}, 4, A<P>());
  SAME(k, unordered_map<int, long, hash<int>, equal_to<int>, A<P>>);
  unordered_map l({Q{1, 1L}}, A<P>());
  SAME(l, unordered_map<int, long, hash<int>, equal_to<int>, A<P>>);
  CHECK(l.size() == 1 && l.at(1) == 1);
  unordered_map m({Q{1, 1L}}, 4, Hash(), A<P>());
  SAME(m, unordered_map<int, long, Hash, equal_to<int>, A<P>>);
  // Lists of the value type.
  unordered_map n({P{1, 1L}, P{2, 2L}});
  SAME(n, unordered_map<int, long>);
  unordered_map o({P{1, 1L}}, 4, Hash());
  SAME(o, unordered_map<int, long, Hash>);
  unordered_map p({P{1, 1L}}, A<P>());
  SAME(p, unordered_map<int, long, hash<int>, equal_to<int>, A<P>>);
  unordered_map<int, long, Hash, Eq, A<P>> src(arr, arr + 3);
  // Hash and Eq must be carried over from src, although only an allocator is named.
  unordered_map q(src, A<int>());
  SAME(q, decltype(src));
  CHECK(q.size() == 3);
  unordered_multimap r(arr, arr + 3, A<P>());
  SAME(r, unordered_multimap<int, long, hash<int>, equal_to<int>, A<P>>);
  unordered_multimap s({P{1, 1L}, P{1, 2L}}, A<P>());
  SAME(s, unordered_multimap<int, long, hash<int>, equal_to<int>, A<P>>);
  CHECK(s.size() == 2);
}

void unordered_sets() {
  using std::equal_to;
  using std::hash;
  using std::unordered_multiset;
  using std::unordered_set;
  const int arr[] = {1, 2, 3};
  unordered_set a(arr, arr + 3);
  SAME(a, unordered_set<int>);
  unordered_set b(arr, arr + 3, 4, Hash(), Eq(), A<int>());
  SAME(b, unordered_set<int, Hash, Eq, A<int>>);
  unordered_set c(arr, arr + 3, 4, A<int>());
  SAME(c, unordered_set<int, hash<int>, equal_to<int>, A<int>>);
  unordered_set d(arr, arr + 3, 4, Hash(), A<int>());
  SAME(d, unordered_set<int, Hash, equal_to<int>, A<int>>);
  unordered_set e({1, 2}, 4, A<int>());
  SAME(e, unordered_set<int, hash<int>, equal_to<int>, A<int>>);
  unordered_set f({1, 2}, 4, Hash(), A<int>());
  SAME(f, unordered_set<int, Hash, equal_to<int>, A<int>>);
  unordered_set g{1, 2};
  SAME(g, unordered_set<int>);
  unordered_set<int, Hash, Eq, A<int>> src(arr, arr + 3);
  unordered_set h(src, A<long>());
  SAME(h, decltype(src));
  unordered_multiset i({1, 1}, 4, Hash());
  SAME(i, unordered_multiset<int, Hash>);
  CHECK(h.size() == 3 && i.size() == 2);
  // The allocator-only forms construct when named.
  unordered_set<int, hash<int>, equal_to<int>, A<int>> j(arr, arr + 3, A<int>()),
      k({4, 5}, A<int>());
  CHECK(j.size() == 3 && k.count(5) == 1);
}

void sequences() {
  const int arr[] = {1, 2, 3};
  std::deque<int, A<int>> d(arr, arr + 3);
  std::deque e(d, A<long>());
  SAME(e, decltype(d));
  // d is moved from only after e has copied it, so both can be checked for 3 elements.
  std::deque f(std::move(d), A<long>());
  SAME(f, decltype(d));
  std::deque g(arr, arr + 3, A<int>());
  SAME(g, std::deque<int, A<int>>);
  std::list<int, A<int>> l(arr, arr + 3);
  std::list m(l, A<char>());
  SAME(m, decltype(l));
  std::forward_list<int, A<int>> fl(arr, arr + 3);
  // forward_list has no size(), so its front element stands in for the check that the contents
  // arrived.
  std::forward_list n(std::move(fl), A<char>());
  SAME(n, decltype(fl));
  CHECK(e.size() == 3 && f.size() == 3 && m.size() == 3 && n.front() == 1);
}

}  // namespace

// The type checks have passed once this compiles; running the functions adds the checks of
// contents.
int main() {
  ordered_maps();
  ordered_sets();
  unordered_maps();
  unordered_sets();
  sequences();
  return check::report();
}
