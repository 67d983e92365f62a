// variant: special members as trivial as the alternatives', the
// converting constructor's choice of alternative, what is left after a
// throw (valueless, or the old value where a copy is made first), visit
// over several variants, comparisons, hash and swap.
#include <exception>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "check.h"
#include "fixtures.h"

namespace {

using namespace fixtures;

struct NoDefault {
  explicit NoDefault(int) {}
};

using IF = std::variant<int, float>;
static_assert(std::is_trivially_copyable<IF>::value && std::is_trivially_destructible<IF>::value,
              "trivial for trivial alternatives");
// With a 4-byte int and float, the union takes 4 bytes and the index 1, and alignment pads the
// total to 8.
static_assert(sizeof(IF) == 2 * sizeof(int), "the union and a one-byte index");
static_assert(!std::is_trivially_copy_constructible<std::variant<int, std::string>>::value &&
                  std::is_nothrow_move_constructible<std::variant<int, std::string>>::value &&
                  !std::is_nothrow_copy_constructible<std::variant<int, std::string>>::value,
              "not trivial for a string; noexcept follows the alternatives");
static_assert(!std::is_copy_constructible<std::variant<int, MoveOnly>>::value &&
                  !std::is_copy_assignable<std::variant<int, MoveOnly>>::value &&
                  std::is_move_constructible<std::variant<int, MoveOnly>>::value &&
                  std::is_move_assignable<std::variant<int, MoveOnly>>::value,
              "copying deleted with an alternative's");
static_assert(std::is_default_constructible<std::variant<int, NoDefault>>::value &&
                  !std::is_default_constructible<std::variant<NoDefault, int>>::value,
              "default construction is the first alternative's");
static_assert(std::variant_size<const IF>::value == 2 && std::variant_size_v<IF> == 2,
              "variant_size");
static_assert(std::is_same<std::variant_alternative_t<1, const IF>, const float>::value,
              "variant_alternative");
static_assert(std::variant_npos == static_cast<std::size_t>(-1), "npos");

// Usable in constant expressions, visit included.
constexpr IF kInt(3);
constexpr IF kFloat(2.5f);
static_assert(kInt.index() == 0 && std::get<0>(kInt) == 3 && std::holds_alternative<float>(kFloat),
              "constant access");
static_assert(std::get_if<1>(&kInt) == nullptr && *std::get_if<float>(&kFloat) == 2.5f,
              "constant get_if");
// The index is compared before the value: kInt is less because 0 < 1, although 3 is greater than
// 2.5.
static_assert(kInt < kFloat && kInt != kFloat && kInt == IF(3), "constant comparisons");
// 3 * 10 + 2.5 is 32.5, which int() truncates to 32; swapped arguments would give 28, so the order
// is checked too.
static_assert(std::visit([](auto a, auto b) { return int(a * 10 + b); }, kInt, kFloat) == 32,
              "constant visit");

// Which alternative the converting constructor and assignment pick:
// overload resolution among the alternatives, with narrowing conversions
// left out.
static_assert(!std::is_constructible<std::variant<float, double>, int>::value &&
                  !std::is_assignable<std::variant<float, double>&, int>::value,
              "both narrow");
// Neither conversion narrows and both rank the same, so overload resolution has no best
// alternative.
static_assert(!std::is_constructible<std::variant<long, long long>, int>::value, "ambiguous");
static_assert(!std::is_constructible<std::variant<int, int>, int>::value, "twice the same type");
static_assert(!std::is_constructible<std::variant<std::string, std::vector<int>>, IF>::value,
              "no match");

// Returns the index that construction and assignment agree on, or 99, which no row wants, when
// they differ. An rvalue t may already be moved from at the assignment; that is harmless because
// only the indices are read. V must be default constructible.
template <class V, class T>
std::size_t picked(T&& t) {
  V by_ctor(std::forward<T>(t));
  V by_assign;
  by_assign = std::forward<T>(t);
  return by_ctor.index() == by_assign.index() ? by_ctor.index() : 99;
}

void test_converting_choice() {
  static const char text[] = "ab";
  const char* ptr = text;
  // Each row wants index 1, with a tempting wrong choice at index 0. As by_assign starts out at
  // index 0, a 1 also proves that the assignment switched alternatives.
  struct Row {
    const char* label;
    std::size_t got, want;
  } rows[] = {
      {"a pointer is no bool", picked<std::variant<bool, std::string>>(ptr), 1},
      {"an array is no bool", picked<std::variant<bool, std::string>>(text), 1},
      {"exact over conversion", picked<std::variant<std::string, const char*>>(text), 1},
      {"int widens to long only", picked<std::variant<float, long>>(3), 1},
      {"bool from bool", picked<std::variant<int, bool>>(true), 1},
      {"char promotes to int", picked<std::variant<bool, int>>('c'), 1},
      {"double, not float", picked<std::variant<float, double, std::string>>(1.0), 1},
      {"string from string", picked<std::variant<int, std::string>>(std::string("x")), 1},
  };
  for (const Row& r : rows) CHECK_AT(r.got == r.want, r.label);
}

// The constraints form references to a missing alternative (void): those
// stay void rather than failing.
static_assert(std::is_same<std::add_lvalue_reference_t<void>, void>::value &&
                  std::is_same<std::add_rvalue_reference_t<const void>, const void>::value &&
                  std::is_same<std::add_lvalue_reference_t<void() const>, void() const>::value &&
                  std::is_same<std::add_rvalue_reference_t<int[2]>, int (&&)[2]>::value,
              "references to void stay void");

// hash<variant<...>> exists exactly when every alternative's hash does.
static_assert(hashable<std::variant<int, std::string, std::monostate>>::value &&
                  hashable<std::variant<const int>>::value,
              "enabled with every alternative's hash");
static_assert(!hashable<std::variant<int, NoHash>>::value &&
                  !std::is_default_constructible<std::hash<std::variant<int, NoHash>>>::value,
              "disabled without one");

using Var = std::variant<int, Tracked, std::string>;

// Makes v valueless: an emplace whose construction throws.
template <class V>
bool make_valueless(V& v) {
  try {
    // The old value is destroyed before the new one is constructed, so a throw here leaves nothing
    // to fall back on. The converting assignment from -1 in test_assignment_keeps_value_on_throw
    // behaves differently.
    v.template emplace<Picky>(-1);
  } catch (const Boom&) {
    return true;
  }
  return false;
}

void test_valueless() {
  using PV = std::variant<int, Picky, Tracked>;
  PV v(std::in_place_type<Tracked>, 1);
  CHECK(make_valueless(v));
  // The zero live count shows that the Tracked held before the failed emplace was destroyed, and
  // exactly once.
  CHECK(v.valueless_by_exception() && v.index() == std::variant_npos && Tracked::live == 0);

  // Counts three ways of reading a valueless variant, by index, by visit and by type from an
  // rvalue; each must throw and add one.
  int caught = 0;
  try {
    std::get<0>(v);
  } catch (const std::bad_variant_access& e) {
    CHECK_STR(e.what(), "bad variant access");
    ++caught;
  }
  try {
    std::visit([](auto&&) {}, v);
  } catch (const std::exception&) {
    ++caught;
  }
  // Keeps the exception alive past its handler, so that it can be rethrown and caught again by its
  // exact type.
  std::exception_ptr p;
  try {
    std::get<Tracked>(std::move(v));
  } catch (...) {
    p = std::current_exception();
  }
  try {
    std::rethrow_exception(p);
  } catch (const std::bad_variant_access&) {
    ++caught;
  }
  CHECK_EQ(caught, 3);
  fixtures::OtherModule other(typeid(std::bad_variant_access));
  CHECK(other == typeid(std::bad_variant_access));

  // Valueless orders before every value and equals only itself.
  PV w(2), u = v;
  CHECK(u.valueless_by_exception() && u == v && !(u != v) && !(u < v) && u <= v && u >= v);
  CHECK(v < w && v <= w && w > v && w >= v && v != w && !(v == w) && !(w < v));
  CHECK(std::get_if<0>(&v) == nullptr && !std::holds_alternative<int>(v));
  // A valueless variant hashes, and its copies hash alike.
  using HV = std::variant<int, std::string>;
  HV hv(1);
  try {
    // A length above max_size() is refused with length_error before any allocation, which makes a
    // throwing construction without a fixture type.
    hv.emplace<1>(std::string().max_size() + 1, 'x');
  } catch (const std::length_error&) {
  }
  CHECK(hv.valueless_by_exception() && std::hash<HV>()(hv) == std::hash<HV>()(HV(hv)));
  // Swapping with a valueless variant hands the value over: u receives the 2 and w becomes
  // valueless. The assignment below then shows that a valueless v can take a value again.
  u.swap(w);
  CHECK(w.valueless_by_exception() && std::get<int>(u) == 2);
  v = u;
  CHECK(v.index() == 0 && std::get<0>(v) == 2);
}

// Assignments that build the new alternative from a copy or a
// conversion that may throw, where its move cannot: the copy is made
// aside, so a throw leaves the old value.
void test_assignment_keeps_value_on_throw() {
  Var v(std::string("old"));
  const Var src(std::in_place_type<Tracked>, 4);
  // Set only after v and src are built, so that the throw comes from the assignments under test.
  Tracked::throw_on_copy = true;
  bool threw = false;
  try {
    v = src;
  } catch (const Boom&) {
    threw = true;
  }
  try {
    // src holds index 1, so the conditional copies its Tracked, and the throw comes while the
    // right-hand side is evaluated, before v is touched.
    v = Tracked(src.index() == 1 ? std::get<1>(src) : Tracked());
  } catch (const Boom&) {
    threw = threw && true;
  }
  // The flag is static and shared by all Tracked objects; test_transitions copies them next and
  // needs it off.
  Tracked::throw_on_copy = false;
  // Index 2 covers both attempts: if either assignment had gone through, v would hold a Tracked at
  // index 1.
  CHECK(threw && v.index() == 2 && std::get<2>(v) == "old");

  std::variant<std::string, Picky> pv("keep");
  threw = false;
  try {
    // The -1 selects Picky, which is built as a temporary first; its constructor throws while the
    // string is still in place.
    pv = -1;
  } catch (const Boom&) {
    threw = true;
  }
  CHECK(threw && std::get<0>(pv) == "keep");
}

// Copy, move and swap between every pair of alternatives: the values,
// and the Tracked objects alive.
void test_transitions() {
  // One sample for each alternative gives 9 ordered pairs, including those where the alternative
  // stays the same.
  const Var samples[] = {Var(1), Var(Tracked(2)), Var(std::string("three"))};
  for (const Var& a : samples) {
    for (const Var& b : samples) {
      const std::string label = std::to_string(a.index()) + "<-" + std::to_string(b.index());
      // The samples themselves keep a Tracked alive, so the count is compared with this base and
      // not with zero. The inner scope destroys x, y, s and t before the check.
      const int base = Tracked::live;
      {
        Var x = a, y = b;
        x = y;
        CHECK_AT(x == b && y == b, label.c_str());
        // Puts x back on a's alternative, so that the move assignment makes the same transition as
        // the copy did. y is not read after the move.
        x = a;
        x = std::move(y);
        CHECK_AT(x == b && x.index() == b.index(), label.c_str());
        Var s = a, t = b;
        s.swap(t);
        CHECK_AT(s == b && t == a, label.c_str());
        // The second swap undoes the first, so s and t must be back at their starting values.
        std::swap(s, t);
        CHECK_AT(s == a && t == b, label.c_str());
      }
      CHECK_AT(Tracked::live == base, label.c_str());
    }
  }
}

// visit over one, two and three variants reaches every combination, in
// the variants' value categories, and returns references as they are.
void test_visit() {
  using A = std::variant<int, std::string>;
  using B = std::variant<char, double, std::monostate>;
  const A as[] = {A(7), A("s")};
  const B bs[] = {B('c'), B(0.5), B(std::monostate())};
  auto name = [](const auto& x) -> std::string {
    using T = std::decay_t<decltype(x)>;
    if constexpr (std::is_same<T, int>::value)
      return "i";
    else if constexpr (std::is_same<T, std::string>::value)
      return "s";
    else if constexpr (std::is_same<T, char>::value)
      return "c";
    else if constexpr (std::is_same<T, double>::value)
      return "d";
    else
      return "m";
  };
  // Each a adds one letter, then for each of 3 b's a pair and two triples: 1 + 3 * (2 + 6) = 25
  // letters, 50 for both. The string's order follows the loops, so a wrong dispatch shows by its
  // position.
  std::string seen;
  for (const A& a : as) {
    seen += std::visit(name, a);
    for (const B& b : bs) {
      seen += std::visit([&](const auto& x, const auto& y) { return name(x) + name(y); }, a, b);
      for (const A& c : as)
        seen += std::visit([&](const auto& x, const auto& y,
                               const auto& z) { return name(x) + name(y) + name(z); },
                           a, b, c);
    }
  }
  CHECK_STR(seen.c_str(), "iiciciicsididiidsimimiimssscsciscssdsdisdssmsmisms");

  A a("abc");
  std::visit([](auto& x) { x = std::decay_t<decltype(x)>(); }, a);
  CHECK(std::get<std::string>(a).empty());
  std::string& ref = std::visit(
      [](auto& x) -> std::string& {
        // All instantiations must return the same type, so the int case needs a string that
        // outlives the call to refer to.
        static std::string other;
        if constexpr (std::is_same<std::decay_t<decltype(x)>, std::string>::value)
          return x;
        else
          return other;
      },
      a);
  CHECK(&ref == std::get_if<std::string>(&a));
  a = "moved";
  std::string out = std::visit(
      [](auto&& x) -> std::string {
        // decltype(x) is an rvalue reference only if visit passes on the category of std::move(a);
        // otherwise the result would be "lvalue".
        if constexpr (std::is_same<decltype(x), std::string&&>::value)
          return std::move(x);
        else
          return "lvalue";
      },
      std::move(a));
  // Moving the string out leaves the variant on alternative 1, holding an emptied string.
  CHECK(out == "moved" && std::get<1>(a).empty());
  // With no variants, visit simply calls the visitor without arguments.
  CHECK(std::visit([] { return 5; }) == 5);
#if __cplusplus > 201703L
  // Plain visit would reject this lambda, which returns int for one alternative and float for the
  // other; the explicit long converts both.
  CHECK(std::visit<long>([](auto x) { return x; }, IF(3)) == 3L);
#endif
}

void test_relations_and_hash() {
  using V = std::variant<int, std::string>;
  struct Row {
    V x, y;
    // eq and lt are the expected x == y and x < y. Index decides first, so V(5) is below V("a");
    // values count only within one alternative.
    bool eq, lt;
  } rows[] = {{V(1), V(1), true, false},
              {V(1), V(2), false, true},
              {V(5), V("a"), false, true},
              {V("a"), V(5), false, false},
              {V("b"), V("a"), false, false}};
  for (const Row& r : rows) {
    // The order is total here, so exactly one of eq, lt and gt holds, and the other operators
    // follow from them.
    const bool gt = !r.eq && !r.lt;
    CHECK((r.x == r.y) == r.eq && (r.x != r.y) == !r.eq && (r.x < r.y) == r.lt &&
          (r.x > r.y) == gt);
    CHECK((r.x <= r.y) == !gt && (r.x >= r.y) == !r.lt);
  }
  std::hash<V> h;
  std::hash<std::variant<int, int>> hii;
  CHECK(h(V(5)) == h(V(5)) && h(V("x")) == h(V("x")));
  // Same value and type at different indices: the hashes differ only if the index goes into them.
  CHECK(hii(std::variant<int, int>(std::in_place_index<0>, 5)) !=
        hii(std::variant<int, int>(std::in_place_index<1>, 5)));
  CHECK(std::hash<std::monostate>()(std::monostate()) ==
        std::hash<std::monostate>()(std::monostate()));
  CHECK(std::monostate() == std::monostate() && std::monostate() <= std::monostate() &&
        !(std::monostate() < std::monostate()));
}

void test_emplace_and_access() {
  std::variant<std::vector<int>, std::string, MoveOnly> v;
  CHECK(v.emplace<0>({1, 2, 3}).size() == 3);
  CHECK(v.emplace<std::string>(2, 'q') == "qq" && std::get<std::string>(v) == "qq");
  v.emplace<2>(9);
  CHECK(std::get<MoveOnly>(v).v == 9 && std::get_if<1>(&v) == nullptr);
  std::variant<std::vector<int>, std::string, MoveOnly> w(std::move(v));
  // std::get on an rvalue only casts to an rvalue reference. Nothing is moved out by reading the
  // member, so w still holds its MoveOnly.
  CHECK(std::get<2>(std::move(w)).v == 9 && std::holds_alternative<MoveOnly>(w));
  std::variant<std::vector<int>, std::string> il(std::in_place_index<0>, {4, 5});
  CHECK(std::get<0>(il).size() == 2);
  const auto& cil = il;
  // Moving a const lvalue gives a const rvalue, which picks the const&& overload of get and leaves
  // il unchanged.
  CHECK(std::get<0>(std::move(cil)).size() == 2 && std::get_if<std::vector<int>>(&cil) != nullptr);
}

}  // namespace

int main() {
  test_converting_choice();
  test_valueless();
  test_assignment_keeps_value_on_throw();
  test_transitions();
  test_visit();
  test_relations_and_hash();
  test_emplace_and_access();
  // Runs after all tests, when their locals are gone, so a missed or doubled Tracked destructor in
  // any of them shows up here.
  CHECK_EQ(Tracked::live, 0);
  return check::report();
}
