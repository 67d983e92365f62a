// tuple_size of a cv-qualified type: the unqualified type's size where it
// has one, and otherwise a complete trait with no value, so that a
// structured binding of a const aggregate binds its members.
#include <array>
#include <tuple>
#include <utility>
#include <vector>

#include "check.h"

namespace {

struct P {
  int x, y;
};

template <class T, class = void>
struct has_value : std::false_type {};
template <class T>
struct has_value<T, std::void_t<decltype(std::tuple_size<T>::value)>> : std::true_type {};

static_assert(!has_value<const P>::value, "");
static_assert(!has_value<volatile P>::value, "");
static_assert(!has_value<const volatile P>::value, "");
static_assert(sizeof(std::tuple_size<const P>) > 0, "complete");
static_assert(std::tuple_size<const std::pair<int, long>>::value == 2, "");
static_assert(std::tuple_size<volatile std::tuple<int, int, int>>::value == 3, "");
static_assert(std::tuple_size<const volatile std::array<int, 4>>::value == 4, "");
static_assert(std::is_base_of<std::integral_constant<std::size_t, 2>,
                              std::tuple_size<const std::pair<int, int>>>::value,
              "");

}  // namespace

int main() {
  int sum = 0;
  for (const auto& [x, y] : std::vector<P>{{1, 2}, {3, 4}}) sum += x * y;
  CHECK_EQ(sum, 14);
  const P p{5, 6};
  auto& [a, b] = p;
  CHECK_EQ(a + b, 11);
  const std::pair<int, char> q{1, 'c'};
  const auto& [f, s] = q;
  CHECK_EQ(f, 1);
  CHECK_EQ(s, 'c');
  return check::report();
}
