// optional: special members as trivial as the value's, the engaged and
// empty transitions of every assignment, conversions, comparisons with
// optionals, nullopt and values, hash, and what is left after a throw.
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "check.h"
#include "fixtures.h"

namespace {

using namespace fixtures;

// Its constructor is explicit, so an int or an optional<int> may build an optional<Explicit>
// directly but must not turn into one implicitly.
struct Explicit {
  int v;
  explicit Explicit(int x) : v(x) {}
};

// Triviality follows the value, so optional<int> copies as bytes and is a
// literal type; a string's optional does the work itself.
static_assert(std::is_trivially_copyable<std::optional<int>>::value, "trivial for int");
static_assert(std::is_trivially_destructible<std::optional<int>>::value,
              "trivial destructor for int");
// The flag needs one byte, but the whole is padded to int's alignment: with a four-byte int, 4 + 1
// rounds up to 8.
static_assert(sizeof(std::optional<int>) == 2 * sizeof(int), "the value and a flag");
static_assert(!std::is_trivially_copy_constructible<std::optional<std::string>>::value &&
                  !std::is_trivially_destructible<std::optional<std::string>>::value,
              "not trivial for string");
static_assert(std::is_nothrow_move_constructible<std::optional<std::string>>::value &&
                  !std::is_nothrow_copy_constructible<std::optional<std::string>>::value,
              "noexcept follows the value");
static_assert(!std::is_copy_constructible<std::optional<MoveOnly>>::value &&
                  !std::is_copy_assignable<std::optional<MoveOnly>>::value &&
                  std::is_move_constructible<std::optional<MoveOnly>>::value &&
                  std::is_move_assignable<std::optional<MoveOnly>>::value,
              "copying deleted with the value's");
static_assert(std::is_nothrow_swappable<std::optional<int>>::value, "swap noexcept");

// Usable in constant expressions.
constexpr std::optional<int> kThree(3);
constexpr std::optional<int> kEmpty;
constexpr std::optional<int> kCopy = kThree;
static_assert(*kCopy == 3 && kThree.value() == 3 && kThree.has_value() && !kEmpty,
              "constant access");
static_assert(kEmpty.value_or(7) == 7 && kThree.value_or(7) == 3, "constant value_or");
static_assert(kEmpty < kThree && kThree == 3 && kEmpty == std::nullopt && std::nullopt < kThree,
              "constant order");

// Deduction and conversions.
static_assert(std::is_same<decltype(std::optional(3L)), std::optional<long>>::value,
              "deduced from a value");
static_assert(std::is_same<decltype(std::optional(kThree)), std::optional<int>>::value,
              "a copy, not nested");
static_assert(std::is_convertible<std::optional<int>, std::optional<long>>::value,
              "implicit widening");
static_assert(std::is_constructible<std::optional<Explicit>, int>::value &&
                  !std::is_convertible<int, std::optional<Explicit>>::value &&
                  !std::is_convertible<std::optional<int>, std::optional<Explicit>>::value,
              "explicit where the value's conversion is");
// Were nullopt_t constructible from {}, an assignment such as s = {} could mean nullopt as well as
// an empty optional and would be ambiguous.
static_assert(!std::is_constructible<std::nullopt_t>::value &&
                  !std::is_convertible<int, std::nullopt_t>::value,
              "nullopt_t is not made from braces");

// hash<optional<T>> exists exactly when hash<T> does.
static_assert(hashable<std::optional<int>>::value &&
                  hashable<std::optional<const std::string>>::value,
              "enabled with the value's hash");
static_assert(!hashable<std::optional<NoHash>>::value &&
                  !std::is_default_constructible<std::hash<std::optional<NoHash>>>::value,
              "disabled without it");

// Every assignment between engaged and empty, both ways: values, and how
// many objects are alive afterwards.
void test_assignment_transitions() {
  struct Row {
    const char* label;
    bool lhs, rhs;
  } rows[] = {{"empty = empty", false, false},
              {"empty = engaged", false, true},
              {"engaged = empty", true, false},
              {"engaged = engaged", true, true}};
  // Four rows times three kinds make twelve cases: kind 0 copies, 1 moves, 2 swaps. After any of
  // them, a must hold what b held.
  for (const Row& r : rows) {
    for (int kind = 0; kind < 3; ++kind) {
      {
        // Both optionals live in this inner block so that they are gone before the count is
        // compared with zero.
        std::optional<Tracked> a, b;
        if (r.lhs) a.emplace(1);
        if (r.rhs) b.emplace(2);
        if (kind == 0) a = b;
        if (kind == 1) a = std::move(b);
        if (kind == 2) a.swap(b);
        CHECK_AT(a.has_value() == r.rhs, r.label);
        CHECK_AT(!r.rhs || a->v == 2, r.label);
        // b's value is checked after a swap alone, since a move from an engaged b leaves its v at
        // -1.
        if (kind == 2) CHECK_AT(b.has_value() == r.lhs && (!r.lhs || b->v == 1), r.label);
        // A moved-from optional stays engaged: in the row empty = engaged, copy and move both
        // leave two objects alive, while swap leaves one.
        CHECK_AT(Tracked::live == int(a.has_value()) + int(b.has_value()), r.label);
      }
      CHECK_AT(Tracked::live == 0, r.label);
    }
  }
}

void test_value_assignment_and_emplace() {
  std::optional<std::string> s;
  s = "abc";
  CHECK(s && *s == "abc");
  s = {};  // the empty optional, not an empty string
  CHECK(!s);
  s.emplace(3, 'x');
  CHECK(*s == "xxx" && s->size() == 3);
  s = std::nullopt;
  CHECK(!s.has_value());

  std::optional<std::vector<int>> v(std::in_place, {1, 2, 3});
  CHECK(v->size() == 3);
  // emplace destroys the three-element vector first, builds the new one from the list and returns
  // a reference to it, which is why size() can be called on the result.
  CHECK(v.emplace({4, 5}).size() == 2 && (*v)[1] == 5);

  std::optional<long> wide = 4;
  std::optional<int> narrow = 9;
  // The source is another optional type, so an engaged one passes its int on as a long, and an
  // empty one, as below, empties the target rather than storing a value.
  wide = narrow;
  CHECK(*wide == 9);
  narrow.reset();
  wide = narrow;
  CHECK(!wide);
  // The assignment yields optional<int>&, so e is built through the converting constructor from an
  // optional. That constructor is explicit here, which direct initialization permits.
  std::optional<Explicit> e(narrow = 5);
  CHECK(e && e->v == 5);

  auto m = std::make_optional<std::string>(2, 'y');
  auto d = std::make_optional(2.5);
  static_assert(std::is_same<decltype(d), std::optional<double>>::value, "make_optional decays");
  CHECK(*m == "yy" && *d == 2.5);
  std::optional<MoveOnly> mo(std::in_place, 4);
  std::optional<MoveOnly> mo2 = std::move(mo);
  CHECK(mo2->v == 4 && std::move(mo2).value().v == 4);
  CHECK(std::move(m).value_or("z") == "yy");
}

// A throwing construction leaves the optional empty; a throwing copy into
// an engaged optional leaves its value.
void test_exceptions() {
  std::optional<Picky> p(std::in_place, 1);
  bool threw = false;
  try {
    // emplace destroys the old value before it runs the constructor, so when Picky(-1) throws
    // there is no 1 left to return to.
    p.emplace(-1);
  } catch (const Boom&) {
    threw = true;
  }
  CHECK(threw && !p);

  std::optional<Tracked> src(std::in_place, 5), dst(std::in_place, 6), empty;
  Tracked::throw_on_copy = true;
  threw = false;
  try {
    // Both sides are engaged, so this runs Tracked's copy assignment, which throws before it
    // writes v.
    dst = src;
  } catch (const Boom&) {
    threw = true;
  }
  CHECK(threw && dst && dst->v == 6);
  threw = false;
  try {
    // Here the target is empty, so the copy constructor runs instead. It throws before it adds to
    // live, and the optional must not count as engaged ahead of it.
    empty = src;
  } catch (const Boom&) {
    threw = true;
  }
  Tracked::throw_on_copy = false;
  CHECK(threw && !empty && Tracked::live == 2);
}

// value() on an empty optional throws bad_optional_access, which catch
// clauses of its bases and a trip through the library's exception_ptr
// both see; another module's descriptor of it is the same type.
void test_bad_access() {
  std::optional<int> e;
  int caught = 0;
  try {
    e.value();
  } catch (const std::exception& x) {
    CHECK_STR(x.what(), "bad optional access");
    ++caught;
  }
  std::exception_ptr p;
  try {
    std::move(e).value();
  } catch (...) {
    // The exception_ptr keeps the exception alive after this handler ends, so it can be thrown
    // again below.
    p = std::current_exception();
  }
  try {
    std::rethrow_exception(p);
  } catch (const std::bad_optional_access&) {
    ++caught;
  }
  CHECK(caught == 2);
  // Same name, different address: a comparison by address alone would call the two types
  // different, and equal types must hash alike.
  fixtures::OtherModule other(typeid(std::bad_optional_access));
  CHECK(other == typeid(std::bad_optional_access) &&
        other.hash_code() == typeid(std::bad_optional_access).hash_code());
}

// One table of (x, y) pairs against the expected relations; an empty
// optional is below every value and equal to nullopt.
void test_comparisons() {
  const std::optional<int> E, one(1), two(2);
  struct Row {
    const char* label;
    const std::optional<int>& x;
    const std::optional<int>& y;
    bool eq, lt;
  } rows[] = {{"E,E", E, E, true, false},     {"E,1", E, one, false, true},
              {"1,E", one, E, false, false},  {"1,1", one, one, true, false},
              {"1,2", one, two, false, true}, {"2,1", two, one, false, false}};
  for (const Row& r : rows) {
    const std::optional<long> yl = r.y ? std::optional<long>(*r.y) : std::nullopt;
    // For any pair one of equal, less and greater holds, so the third follows from the two in the
    // table.
    const bool gt = !r.eq && !r.lt;
    CHECK_AT((r.x == r.y) == r.eq && (r.x != r.y) == !r.eq, r.label);
    CHECK_AT(
        (r.x < r.y) == r.lt && (r.x > r.y) == gt && (r.x <= r.y) == !gt && (r.x >= r.y) == !r.lt,
        r.label);
    CHECK_AT((r.x == yl) == r.eq && (r.x < yl) == r.lt && (r.x >= yl) == !r.lt, r.label);
    if (r.y) {
      const int v = *r.y;
      CHECK_AT((r.x == v) == r.eq && (r.x != v) == !r.eq && (r.x < v) == r.lt && (r.x > v) == gt,
               r.label);
      // With the value on the left the relations turn round: v > x means x < y, so it is checked
      // against lt. For E,1 that gives 1 > empty, true.
      CHECK_AT((v == r.x) == r.eq && (v > r.x) == r.lt && (v <= r.x) == !r.lt && (v >= r.x) == !gt,
               r.label);
    } else {
      CHECK_AT((r.x == std::nullopt) == r.eq && (std::nullopt == r.x) == r.eq, r.label);
      // Nothing is below nullopt, so x >= nullopt holds for empty and engaged x alike, while x >
      // nullopt needs a value.
      CHECK_AT((r.x > std::nullopt) == gt && (std::nullopt < r.x) == gt && (r.x >= std::nullopt),
               r.label);
      CHECK_AT(!(r.x < std::nullopt) && (std::nullopt <= r.x) && (r.x <= std::nullopt) == r.eq,
               r.label);
    }
  }
  std::optional<std::string> s("b");
  CHECK(s > "a" && s < std::string("c") && s == "b" && "b" == s);
}

void test_hash() {
  std::optional<std::string> s("key"), e;
  CHECK(std::hash<std::optional<std::string>>()(s) == std::hash<std::string>()("key"));
  CHECK(std::hash<std::optional<const int>>()(std::optional<const int>(7)) == std::hash<int>()(7));
  // The hash of an empty optional has no prescribed value, so the test asks merely that it
  // repeats.
  CHECK(std::hash<std::optional<std::string>>()(e) == std::hash<std::optional<std::string>>()(e));
}

}  // namespace

int main() {
  test_assignment_transitions();
  test_value_assignment_and_emplace();
  test_exceptions();
  test_bad_access();
  test_comparisons();
  test_hash();
  return check::report();
}
