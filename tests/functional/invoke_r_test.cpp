// std::function<R(Args...)> holds a callable whose prvalue result
// initialises R without a move (a type that cannot move at all), and
// returns it to its caller the same way.
#include <functional>
#include <utility>

#include "check.h"

namespace {

struct Pinned {
  explicit Pinned(int v) : value(v) {}
  Pinned(Pinned&&) = delete;
  int value;
};

Pinned make() { return Pinned(7); }

}  // namespace

int main() {
  std::function<Pinned()> f = make;
  CHECK_EQ(f().value, 7);
  std::function<Pinned(int)> g = [](int v) { return Pinned(v * 2); };
  CHECK_EQ(g(21).value, 42);
  std::function<const Pinned()> h = make;
  CHECK_EQ(h().value, 7);
  // A result that must be moved from does not make a Pinned.
  static_assert(!std::is_constructible<std::function<Pinned()>, Pinned& (*)()>::value, "");
  static_assert(!std::is_constructible<std::function<Pinned()>, int (*)()>::value, "");
  static_assert(std::is_constructible<std::function<void()>, Pinned (*)()>::value, "");
  return check::report();
}
