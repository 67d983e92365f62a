// Overloads that take part exactly as their constraints say: optional's
// assignment from a value that is itself an optional of another type,
// unique_ptr's converting move assignment (it asks of the deleter only that
// it assigns), and duration's operators with a scalar, which step aside
// when the scalar has no common type with the representation.
#include <chrono>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "check.h"

namespace {

template <class A, class B, class = void>
struct can_divide : std::false_type {};
template <class A, class B>
struct can_divide<A, B, std::void_t<decltype(std::declval<A>() / std::declval<B>())>>
    : std::true_type {};
template <class A, class B, class = void>
struct can_modulo : std::false_type {};
template <class A, class B>
struct can_modulo<A, B, std::void_t<decltype(std::declval<A>() % std::declval<B>())>>
    : std::true_type {};
template <class A, class B, class = void>
struct can_multiply : std::false_type {};
template <class A, class B>
struct can_multiply<A, B, std::void_t<decltype(std::declval<A>() * std::declval<B>())>>
    : std::true_type {};

// Built from and assigned from optional<int> (explicitly: no conversion of
// the argument to optional<Wrapped> helps); counts which was used.
struct Wrapped {
  explicit Wrapped(std::optional<int> o) : value(o ? *o : -1) {}
  Wrapped& operator=(std::optional<int> o) {
    value = o ? *o : -1;
    ++assigned;
    return *this;
  }
  int value;
  int assigned = 0;
};

void optional_from_other_optional() {
  static_assert(std::is_assignable<std::optional<Wrapped>&, std::optional<int>>::value, "");
  static_assert(std::is_assignable<std::optional<Wrapped>&, const std::optional<int>&>::value, "");
  std::optional<Wrapped> w;
  w = std::optional<int>(4);  // empty: constructs a Wrapped from the optional
  CHECK(w && w->value == 4 && w->assigned == 0);
  const std::optional<int> none;
  w = none;  // engaged: assigns, and an empty argument is still a value
  CHECK(w && w->value == -1 && w->assigned == 1);
  // optional<T> itself still goes to the copy and move assignments.
  std::optional<int> a(1), b;
  a = b;
  CHECK(!a);
}

struct Base {
  virtual ~Base() {}
};
struct Derived : Base {};
struct DerivedDeleter {
  void operator()(Derived* p) const { delete p; }
};
// Assignable from DerivedDeleter, not convertible from it.
struct BaseDeleter {
  BaseDeleter() = default;
  explicit BaseDeleter(const DerivedDeleter&) {}
  BaseDeleter& operator=(const DerivedDeleter&) {
    ++assigned;
    return *this;
  }
  void operator()(Base* p) const { delete p; }
  int assigned = 0;
};

void unique_ptr_converting_assignment() {
  static_assert(!std::is_convertible<DerivedDeleter, BaseDeleter>::value, "");
  static_assert(std::is_assignable<std::unique_ptr<Base, BaseDeleter>&,
                                   std::unique_ptr<Derived, DerivedDeleter>&&>::value,
                "assignment asks only is_assignable of the deleter");
  static_assert(!std::is_constructible<std::unique_ptr<Base, BaseDeleter>,
                                       std::unique_ptr<Derived, DerivedDeleter>&&>::value,
                "construction asks convertibility");
  static_assert(!std::is_assignable<std::unique_ptr<Derived, DerivedDeleter>&,
                                    std::unique_ptr<Base, BaseDeleter>&&>::value,
                "");
  static_assert(!std::is_assignable<std::unique_ptr<Base>&, std::unique_ptr<Derived[]>&&>::value,
                "no array");
  std::unique_ptr<Base, BaseDeleter> b;
  std::unique_ptr<Derived, DerivedDeleter> d(new Derived);
  Derived* raw = d.get();
  b = std::move(d);
  CHECK(b.get() == raw && !d && b.get_deleter().assigned == 1);

  // The array form likewise.
  struct ArrayDeleter {
    ArrayDeleter() = default;
    ArrayDeleter& operator=(const std::default_delete<int[]>&) { return *this; }
    void operator()(int* p) const { delete[] p; }
  };
  static_assert(
      std::is_assignable<std::unique_ptr<int[], ArrayDeleter>&, std::unique_ptr<int[]>&&>::value,
      "");
  std::unique_ptr<int[], ArrayDeleter> arr;
  arr = std::unique_ptr<int[]>(new int[2]{5, 6});
  CHECK(arr && arr[1] == 6);
}

struct NoCommon {};
void duration_scalars() {
  using std::chrono::duration;
  using std::chrono::seconds;
  static_assert(!can_divide<seconds, NoCommon>::value && !can_modulo<seconds, NoCommon>::value, "");
  static_assert(!can_multiply<seconds, NoCommon>::value && !can_multiply<NoCommon, seconds>::value,
                "");
  static_assert(!can_divide<duration<double>, int*>::value && !can_modulo<seconds, int*>::value,
                "");
  static_assert(!can_divide<NoCommon, seconds>::value, "");
  static_assert(can_divide<seconds, int>::value && can_modulo<seconds, int>::value, "");
  static_assert(can_divide<seconds, seconds>::value && can_modulo<seconds, seconds>::value, "");
  CHECK((seconds(7) / 2).count() == 3 && (seconds(7) % 4).count() == 3 &&
        seconds(7) / seconds(2) == 3);
  CHECK((duration<double>(3) / 2).count() == 1.5);
}

}  // namespace

int main() {
  optional_from_other_optional();
  unique_ptr_converting_assignment();
  duration_scalars();
  return check::report();
}
