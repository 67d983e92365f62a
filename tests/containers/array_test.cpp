// array: an aggregate with the container interface, usable in constant
// expressions, and its zero-length form.
#include <array>
#include <stdexcept>
#include <utility>

#include "check.h"

namespace {

// Constant evaluation checks element access, tuple traits and size while compiling, so those
// failures stop the build. The run-time tests then cover order, swapping, range errors and the
// zero-length form, with deduction added from C++17.
constexpr std::array<int, 4> kSquares{{0, 1, 4, 9}};
static_assert(kSquares[2] == 4 && kSquares.at(3) == 9 && std::get<1>(kSquares) == 1,
              "constant access");
static_assert(std::tuple_size<decltype(kSquares)>::value == 4, "tuple_size");
// The const of the array passes on to its element type.
static_assert(std::is_same<std::tuple_element<0, const std::array<int, 4>>::type, const int>::value,
              "tuple_element");
static_assert(sizeof(std::array<char, 3>) == 3, "no padding beyond the elements");

void test_access_and_order() {
  std::array<int, 3> a{{3, 1, 2}};
  a.fill(7);
  CHECK(a[0] == 7 && a.back() == 7 && a.front() == 7 && a.data() == &a[0]);
  std::array<int, 3> b{{7, 7, 8}};
  // The first two elements tie, so 7 against 8 in the last place decides.
  CHECK(a < b && a != b && b > a && a <= b);
  a.swap(b);
  CHECK(a[2] == 8 && b[2] == 7);
  int sum = 0;
  for (auto it = a.rbegin(); it != a.rend(); ++it) sum = sum * 10 + *it;
  // After the swap a is 7 7 8; read backwards as decimal digits that is 877.
  CHECK(sum == 877);
  bool threw = false;
  try {
    // Index 3 equals the size, the first one out of range; the message must report both numbers.
    a.at(3);
  } catch (std::out_of_range& e) {
    threw = true;
    CHECK_STR(e.what(), "array::at: __n (which is 3) >= _Nm (which is 3)");
  }
  CHECK(threw);
}

// Neither movable nor swappable.
struct Pinned {
  Pinned() = default;
  Pinned(const Pinned&) = delete;
  Pinned& operator=(const Pinned&) = delete;
};

void test_zero_length() {
  std::array<int, 0> z{};
  std::array<int, 0> y{};
  CHECK(z.empty() && z.size() == 0 && z.begin() == z.end() && z == y && !(z < y));
  z.swap(y);
  // Swapping no elements needs no swap of the type, and cannot throw.
  std::array<Pinned, 0> p{}, q{};
  p.swap(q);
  swap(p, q);
  static_assert(noexcept(p.swap(q)), "a zero-length swap does not throw");
#if __cplusplus >= 201703L
  static_assert(
      std::is_swappable_v<std::array<Pinned, 0>> && !std::is_swappable_v<std::array<Pinned, 1>>,
      "swap of an array takes part for no elements or swappable ones");
#endif
  // With no elements there is nothing to write, yet the call must compile.
  z.fill(1);
  bool threw = false;
  try {
    // Even index 0 is out of range here.
    z.at(0);
  } catch (std::out_of_range&) {
    threw = true;
  }
  CHECK(threw);
}

#if __cplusplus >= 201703L
void test_deduction() {
  std::array d{1, 2, 3};
  static_assert(std::is_same<decltype(d), std::array<int, 3>>::value, "deduced");
  // Structured bindings use the tuple interface of array, one name per element.
  auto [x, y, z] = d;
  CHECK(x + y + z == 6);
}
#endif

}  // namespace

int main() {
  test_access_and_order();
  test_zero_length();
#if __cplusplus >= 201703L
  test_deduction();
#endif
  return check::report();
}
