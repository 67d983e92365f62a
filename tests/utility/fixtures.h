// What the optional, any and variant tests share: a value that counts the
// live objects of its kind and can be told to throw when copied or built
// from an int, a move-only and an unhashable type with a test for an
// enabled hash, and a type_info that stands for another module's
// descriptor.
#ifndef TESSEL_TEST_UTILITY_FIXTURES_H
#define TESSEL_TEST_UTILITY_FIXTURES_H

#include <functional>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>

namespace fixtures {

struct Boom : std::runtime_error {
  Boom() : std::runtime_error("boom") {}
};

// Compared by their `v`, with all six operators.
template <class D>
struct Ordered {
  friend bool operator==(const D& a, const D& b) { return a.v == b.v; }
  friend bool operator!=(const D& a, const D& b) { return a.v != b.v; }
  friend bool operator<(const D& a, const D& b) { return a.v < b.v; }
  friend bool operator>(const D& a, const D& b) { return a.v > b.v; }
  friend bool operator<=(const D& a, const D& b) { return a.v <= b.v; }
  friend bool operator>=(const D& a, const D& b) { return a.v >= b.v; }
};

// Copies throw while `throw_on_copy` is set; moves never throw.
struct Tracked : Ordered<Tracked> {
  static int live;
  static bool throw_on_copy;
  int v;

  explicit Tracked(int x = 0) : v(x) { ++live; }
  Tracked(const Tracked& o) : v(o.v) {
    if (throw_on_copy) throw Boom();
    ++live;
  }
  Tracked(Tracked&& o) noexcept : v(o.v) {
    o.v = -1;
    ++live;
  }
  Tracked& operator=(const Tracked& o) {
    if (throw_on_copy) throw Boom();
    v = o.v;
    return *this;
  }
  Tracked& operator=(Tracked&& o) noexcept {
    v = o.v;
    o.v = -1;
    return *this;
  }
  ~Tracked() { --live; }
};
inline int Tracked::live = 0;
inline bool Tracked::throw_on_copy = false;

// Construction from an int throws when the int is negative.
struct Picky : Ordered<Picky> {
  int v;
  Picky(int x) : v(x) {
    if (x < 0) throw Boom();
  }
};

// Movable, not copyable.
struct MoveOnly {
  int v;
  explicit MoveOnly(int x = 0) : v(x) {}
  MoveOnly(MoveOnly&&) = default;
  MoveOnly& operator=(MoveOnly&&) = default;
};

// No std::hash for it.
struct NoHash {};

// Whether std::hash<T> is enabled: callable on a T.
template <class T, class = void>
struct hashable : std::false_type {};
template <class T>
struct hashable<T, decltype(void(std::hash<T>()(std::declval<const T&>())))> : std::true_type {};

// A second descriptor with the same name, at another address: what a
// shared object that emitted its own copy of a header-only class's
// descriptor would hold.
struct OtherModule : std::type_info {
  explicit OtherModule(const std::type_info& t) : std::type_info(t.name()) {}
};

}  // namespace fixtures

#endif
