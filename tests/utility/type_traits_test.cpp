// <type_traits> at the edges the synopsis fixes: the destruction traits of
// types with no destructor to call (false, never an error), the literal
// type trait until C++20, and INVOKE<R> for a prvalue result of R's own
// type, which initialises R without a move.
#include <type_traits>

#include "check.h"

namespace {

struct Plain {};
struct Throws {
  ~Throws() noexcept(false) {}
};
struct Gone {
  ~Gone() = delete;
};
struct Private {
 private:
  ~Private() = default;
};
struct NonLiteral {
  NonLiteral() {}
  ~NonLiteral() {}
};
struct Pinned {
  explicit Pinned(int) {}
  Pinned(Pinned&&) = delete;
};
struct Base {};
struct Derived : Base {};
#if __cplusplus >= 201703L
Pinned make_pinned() { return Pinned(1); }
#endif

// Each row: is_destructible, is_nothrow_destructible,
// is_trivially_destructible.
template <class T, bool D, bool N, bool Tr>
constexpr bool row() {
  static_assert(std::is_destructible<T>::value == D, "is_destructible");
  static_assert(std::is_nothrow_destructible<T>::value == N, "is_nothrow_destructible");
  static_assert(std::is_trivially_destructible<T>::value == Tr, "is_trivially_destructible");
  return true;
}
static_assert(row<void, false, false, false>(), "");
static_assert(row<const volatile void, false, false, false>(), "");
static_assert(row<int[], false, false, false>(), "");
static_assert(row<Plain[], false, false, false>(), "");
static_assert(row<int[][2], false, false, false>(), "");
static_assert(row<void(), false, false, false>(), "");
static_assert(row<int() const, false, false, false>(), "");
static_assert(row<int, true, true, true>(), "");
static_assert(row<int[3][2], true, true, true>(), "");
static_assert(row<int&, true, true, true>(), "");
static_assert(row<Gone&&, true, true, true>(), "");
static_assert(row<void (&)(), true, true, true>(), "");
static_assert(row<Plain, true, true, true>(), "");
static_assert(row<Throws, true, false, false>(), "");
static_assert(row<Throws[4], true, false, false>(), "");
static_assert(row<NonLiteral, true, true, false>(), "");
static_assert(row<Gone, false, false, false>(), "");
static_assert(row<Gone[2], false, false, false>(), "");
static_assert(row<Private, false, false, false>(), "");

#if __cplusplus < 202002L
static_assert(std::is_literal_type<int>::value, "");
static_assert(std::is_literal_type<Plain>::value, "");
static_assert(std::is_literal_type<int&>::value, "");
static_assert(!std::is_literal_type<NonLiteral>::value, "");
#if __cplusplus >= 201703L
static_assert(std::is_literal_type_v<double[3]>, "");
#endif
#endif

static_assert(std::is_invocable_r<long, int (*)()>::value, "");
static_assert(std::is_invocable_r<Base, Derived (*)()>::value, "");
static_assert(std::is_invocable_r<void, Pinned (*)()>::value, "");
static_assert(!std::is_invocable_r<int*, int (*)()>::value, "");
static_assert(!std::is_invocable_r<Pinned, int (*)()>::value, "explicit");
// An lvalue or xvalue result must be moved from: not with a deleted move.
static_assert(!std::is_invocable_r<Pinned, Pinned& (*)()>::value, "");
static_assert(!std::is_invocable_r < Pinned, Pinned && (*)() > ::value, "");
#if __cplusplus >= 201703L
static_assert(std::is_invocable_r<Pinned, Pinned (*)()>::value, "");
static_assert(std::is_invocable_r<const Pinned, Pinned (*)()>::value, "");
static_assert(std::is_nothrow_invocable_r<Pinned, Pinned (*)() noexcept>::value, "");
static_assert(!std::is_nothrow_invocable_r<Pinned, Pinned (*)()>::value, "");
static_assert(std::is_invocable_r_v<Pinned, decltype(make_pinned)&>, "");
#else
static_assert(!std::is_invocable_r<Pinned, Pinned (*)()>::value, "C++14 moves the result");
#endif

}  // namespace

int main() {
  // Everything above is checked at compile time; the run only reports.
  CHECK(std::is_destructible<Plain>::value);
  return check::report();
}
