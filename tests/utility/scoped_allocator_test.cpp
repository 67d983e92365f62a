// scoped_allocator_adaptor: the inner allocator reaches every element that
// uses one (strings in a vector, vectors in a map, both members of a pair
// in each of its construction forms), in the right form; the containers
// allocate through the outer one; the propagation traits combine the
// levels.
#include <map>
#include <memory>
#include <scoped_allocator>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "check.h"
#include "tracked_alloc.h"

namespace {

// Each arena's blocks are recorded by its id; a copy for a new container
// (select_on_container_copy_construction) is arena id+100.
template <class T, bool Pocca = false, bool Pocma = false, bool Pocs = false>
using Arena = tracked::Alloc<T, Pocca, Pocma, Pocs, 100>;

typedef std::basic_string<char, std::char_traits<char>, Arena<char>> String;
typedef std::vector<int, Arena<int>> Ints;

// Its 51 characters must exceed what String stores in place, so that each copy takes a block from
// an arena.
const char long_text[] = "a text too long to be kept inside the string object";

void test_vector_of_strings() {
  // With one level the adaptor is its own inner allocator, so the vector's buffer and the strings'
  // text both come from arena 1.
  typedef std::scoped_allocator_adaptor<Arena<String>> Alloc;
  std::vector<String, Alloc> v(Alloc(Arena<String>(1)));
  // The temporary string was made with a default allocator; the adaptor passes its own to the
  // move, so the element lands in arena 1.
  v.push_back(String(long_text));
  v.emplace_back(long_text);
  v.emplace_back(3, 'x');
  v.resize(5);
  for (const String& s : v) CHECK(s.get_allocator().id == 1);
  CHECK(v[0] == long_text && v[1] == long_text && v[2] == "xxx" && v[4].empty());
  CHECK(tracked::live_bytes(1) >= v.capacity() * sizeof(String) + 2 * (sizeof long_text - 1));

  // A copied vector takes the selected allocator, and so do its strings.
  std::vector<String, Alloc> copy(v);
  CHECK(copy.get_allocator().outer_allocator().id == 101);
  for (const String& s : copy) CHECK(s.get_allocator().id == 101);
  CHECK(tracked::live_blocks(101) > 0);
  // clear() destroys the strings but keeps the buffer; shrink_to_fit() gives that back, which the
  // count of zero below relies on while both vectors still exist.
  copy.clear();
  copy.shrink_to_fit();
  v.clear();
  v.shrink_to_fit();
  CHECK(tracked::live_blocks(1) == 0 && tracked::live_blocks(101) == 0);
}

void test_map_of_vectors() {
  // Two levels: nodes come from the outer arena 2, the vectors' elements from the inner arena 3.
  typedef std::scoped_allocator_adaptor<Arena<std::pair<const int, Ints>>, Arena<int>> Alloc;
  typedef std::map<int, Ints, std::less<int>, Alloc> Map;
  {
    Map m(Alloc(Arena<std::pair<const int, Ints>>(2), Arena<int>(3)));
    m[1].push_back(10);
    m.emplace(2, Ints(4, 7));
    m.emplace(std::piecewise_construct, std::forward_as_tuple(3), std::forward_as_tuple(2, 5));
    // The key here is int, not const int, so this is not the map's value_type and insert has to
    // convert it while still handing arena 3 to the vector.
    std::pair<int, Ints> source(4, Ints(1, 9));
    m.insert(source);
    m.emplace(std::make_pair(5, Ints(2, 1)));
    for (auto& kv : m) CHECK(kv.second.get_allocator().id == 3);
    CHECK(m[2].size() == 4 && m[3].size() == 2 && m[3][1] == 5 && m[4][0] == 9 && m[5].size() == 2);
    CHECK(tracked::live_blocks(2) == 5);  // one node each
    // One int for key 1, then 4, 2, 1 and 2 make ten. The equality also needs every vector to have
    // allocated exactly its size, with no spare capacity.
    CHECK(tracked::live_bytes(3) == (1 + 4 + 2 + 1 + 2) * sizeof(int));
    CHECK(m.get_allocator().inner_allocator().id == 3);
  }
  CHECK(tracked::live_blocks(2) == 0 && tracked::live_blocks(3) == 0);
}

// How an element takes an allocator: first after allocator_arg, last, or
// not at all.
struct First {
  typedef Arena<int> allocator_type;
  int arena, value;
  // allocator_type makes uses_allocator true; since this constructor takes allocator_arg first,
  // the adaptor puts the tag and the inner allocator ahead of the arguments.
  First(std::allocator_arg_t, const allocator_type& a, int v = 0) : arena(a.id), value(v) {}
};
struct Last {
  typedef Arena<int> allocator_type;
  int arena, value;
  explicit Last(int v, const allocator_type& a = allocator_type()) : arena(a.id), value(v) {}
  // Serves construction without a value, where the allocator is the sole argument; a pair built
  // from no arguments needs it.
  explicit Last(const allocator_type& a) : arena(a.id), value(0) {}
};
struct Neither {
  int value;
  explicit Neither(int v = 0) : value(v) {}
};

// Raw aligned storage. It neither builds nor destroys a T; that is left to the adaptor's construct
// and destroy.
template <class T>
struct Slot {
  alignas(T) unsigned char bytes[sizeof(T)];
  T* get() { return reinterpret_cast<T*>(bytes); }
};

void test_construction_forms() {
  // Different ids for the levels: an element that reports 5 was given the inner allocator, not the
  // outer.
  std::scoped_allocator_adaptor<Arena<int>, Arena<int>> a(Arena<int>(4), Arena<int>(5));
  Slot<First> f;
  a.construct(f.get(), 7);
  CHECK(f.get()->arena == 5 && f.get()->value == 7);
  a.destroy(f.get());
  Slot<Last> l;
  a.construct(l.get(), 8);
  CHECK(l.get()->arena == 5 && l.get()->value == 8);
  a.destroy(l.get());
  Slot<Neither> n;
  a.construct(n.get(), 9);
  CHECK(n.get()->value == 9);

  // Every pair form passes the inner allocator to both members.
  typedef std::pair<First, Last> P;
  std::pair<int, int> lvalue(1, 2);
  const std::pair<int, int> const_lvalue(3, 4);
  struct Case {
    const char* form;
    int first, second;
  };
  Slot<P> s;
  // The numbers are the values expected in first and second. For none both are 0: First's default
  // argument and Last's allocator-only constructor supply them.
  const Case cases[] = {{"piecewise", 11, 12}, {"none", 0, 0},        {"two values", 5, 6},
                        {"pair&", 1, 2},       {"const pair&", 3, 4}, {"pair&&", 7, 8}};
  for (const Case& c : cases) {
    const std::string form = c.form;
    if (form == "piecewise")
      a.construct(s.get(), std::piecewise_construct, std::make_tuple(11), std::make_tuple(12));
    else if (form == "none")
      a.construct(s.get());
    else if (form == "two values")
      a.construct(s.get(), 5, 6);
    else if (form == "pair&")
      a.construct(s.get(), lvalue);
    else if (form == "const pair&")
      a.construct(s.get(), const_lvalue);
    else
      a.construct(s.get(), std::make_pair(7, 8));
    P& p = *s.get();
    CHECK_AT(p.first.arena == 5 && p.second.arena == 5, c.form);
    CHECK_AT(p.first.value == c.first && p.second.value == c.second, c.form);
    a.destroy(s.get());
  }
}

void test_levels() {
  typedef std::scoped_allocator_adaptor<Arena<int>> One;
  One one(Arena<int>(6));
  CHECK(&one.inner_allocator() == &one && one.outer_allocator().id == 6);

  typedef std::scoped_allocator_adaptor<Arena<int>, Arena<char>, Arena<long>> Three;
  Three three(Arena<int>(7), Arena<char>(8), Arena<long>(9));
  CHECK(three.inner_allocator().outer_allocator().id == 8);
  CHECK(three.inner_allocator().inner_allocator().outer_allocator().id == 9);
  static_assert(std::is_same<Three::inner_allocator_type,
                             std::scoped_allocator_adaptor<Arena<char>, Arena<long>>>::value,
                "");
  static_assert(
      std::is_same<std::allocator_traits<Three>::rebind_alloc<double>,
                   std::scoped_allocator_adaptor<Arena<double>, Arena<char>, Arena<long>>>::value,
      "");

  // The selection runs through all levels, adding 100 at each: 7, 8, 9 become 107, 108, 109.
  Three selected = three.select_on_container_copy_construction();
  CHECK(selected.outer_allocator().id == 107 &&
        selected.inner_allocator().outer_allocator().id == 108);
  CHECK(selected.inner_allocator().inner_allocator().outer_allocator().id == 109);

  // Rebound copies keep every level; equality looks at all of them.
  std::scoped_allocator_adaptor<Arena<double>, Arena<char>, Arena<long>> rebound(three);
  CHECK(rebound.outer_allocator().id == 7 && rebound.inner_allocator().outer_allocator().id == 8);
  CHECK(rebound == three && !(rebound != three));
  // Differs from three at the innermost level alone, 10 against 9, so a comparison that stopped
  // earlier would miss it.
  Three other_inner(Arena<int>(7), Arena<char>(8), Arena<long>(10));
  CHECK(three != other_inner && !(three == other_inner));
  CHECK(One(Arena<int>(6)) == one && One(Arena<int>(5)) != one);

  int* p = three.allocate(3);
  // The hint p must reach the outer allocator, which records it in last_hint. Both blocks belong
  // to arena 7: 3 + 2 = 5 ints.
  int* q = three.allocate(2, p);
  CHECK(tracked::live_bytes(7) == 5 * sizeof(int) && three.outer_allocator().last_hint == p);
  three.deallocate(q, 2);
  three.deallocate(p, 3);
  CHECK(tracked::live_blocks(7) == 0);
  CHECK(three.max_size() == std::allocator_traits<Arena<int>>::max_size(Arena<int>()));

#if __cplusplus >= 201703L
  std::scoped_allocator_adaptor deduced(Arena<int>(1), Arena<char>(2));
  static_assert(std::is_same<decltype(deduced),
                             std::scoped_allocator_adaptor<Arena<int>, Arena<char>>>::value,
                "");
#endif
}

// Propagation: any level that propagates; always equal: every level is.
typedef std::scoped_allocator_adaptor<
    Arena<int, false, false, false>, Arena<int, true, false, false>, Arena<int, false, false, true>>
    Mixed;
// The second level sets copy propagation and the third swap propagation; none sets it for moves,
// so the move trait stays false.
static_assert(Mixed::propagate_on_container_copy_assignment::value, "");
static_assert(!Mixed::propagate_on_container_move_assignment::value, "");
static_assert(Mixed::propagate_on_container_swap::value, "");
static_assert(!Mixed::is_always_equal::value, "");
typedef std::scoped_allocator_adaptor<std::allocator<int>, std::allocator<char>> Stateless;
static_assert(Stateless::is_always_equal::value, "");
static_assert(Stateless::propagate_on_container_move_assignment::value, "");
static_assert(!Stateless::propagate_on_container_copy_assignment::value, "");
static_assert(
    !std::scoped_allocator_adaptor<std::allocator<int>, Arena<int>>::is_always_equal::value, "");
static_assert(std::is_nothrow_copy_constructible<Stateless>::value, "");
// Two stateless levels need no storage of their own; where they are not folded into an empty
// class, one byte each is the limit.
static_assert(std::is_empty<Stateless>::value || sizeof(Stateless) <= 2, "");

}  // namespace

// The ledger is read after all tests have returned, since blocks held by their local containers go
// back only when those are destroyed.
int main() {
  test_vector_of_strings();
  test_map_of_vectors();
  test_construction_forms();
  test_levels();
  // Every block went back once, to an allocator equal to its maker.
  CHECK(tracked::ledger().count == 0 && tracked::ledger().strays == 0);
  return check::report();
}
