// Constraints and defaults of the general utilities that a program sees
// at compile time: aligned_storage's default alignment, common_type with
// a program's specialisation, decay of qualified function types,
// optional's move constructor, unique_ptr's reference deleters, and
// chrono's abs and duration conversions (overflow leaves overload
// resolution).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <ratio>
#include <type_traits>
#include <utility>
#if __cplusplus >= 201703L
#include <optional>
#include <variant>
#endif

#include "check.h"

namespace {

// aligned_storage<Len>: the strictest alignment an object of Len bytes can
// need, neither more nor less.
template <std::size_t Len>
constexpr std::size_t storage_align() {
  return alignof(typename std::aligned_storage<Len>::type);
}
static_assert(storage_align<1>() == 1 && storage_align<2>() == 2 && storage_align<3>() == 2 &&
                  storage_align<4>() == 4 && storage_align<7>() == 4 && storage_align<8>() == 8 &&
                  storage_align<15>() == 8,
              "below the fundamental alignment: the largest power of two that fits");
static_assert(storage_align<16>() == alignof(std::max_align_t) &&
                  storage_align<100>() == alignof(std::max_align_t),
              "the fundamental alignment at most");
template <class T>
constexpr bool holds() {
  return storage_align<sizeof(T)>() >= alignof(T) &&
         sizeof(typename std::aligned_storage<sizeof(T)>::type) >= sizeof(T);
}
static_assert(holds<char>() && holds<short>() && holds<int>() && holds<long>() &&
                  holds<long long>() && holds<float>() && holds<double>() && holds<long double>() &&
                  holds<void*>() && holds<std::max_align_t>(),
              "enough for every fundamental type of that size");
static_assert(alignof(std::aligned_storage<3, 8>::type) == 8, "an explicit alignment is kept");

}  // namespace

// A program's common_type for its own types.
struct X {};
struct Y {};
struct Z {
  Z() = default;
  Z(X) {}
  Z(Y) {}
};
namespace std {
template <>
struct common_type<X, Y> {
  typedef Z type;
};
template <>
struct common_type<Y, X> {
  typedef Z type;
};
}  // namespace std

namespace {

template <class A, class B, class Want>
constexpr bool common_is() {
  return std::is_same<typename std::common_type<A, B>::type, Want>::value;
}
static_assert(common_is<X, Y, Z>() && common_is<Y, X, Z>(), "");
static_assert(common_is<const X&, Y&&, Z>() && common_is<volatile Y, const X&, Z>() &&
                  common_is<X&, const Y, Z>(),
              "types that decay to the specialised pair take its type");
static_assert(std::is_same<std::common_type<X, const Y&, Z>::type, Z>::value,
              "and so do longer lists");
static_assert(common_is<const int&, long, long>() && common_is<int[2], const int*, const int*>(),
              "");

// decay of a qualified function type, which no pointer can point to.
typedef void ConstFn() const;
typedef int RefFn(int) &;
static_assert(std::is_same<std::decay<ConstFn>::type, ConstFn>::value &&
                  std::is_same<std::decay<RefFn>::type, RefFn>::value,
              "a qualified function type decays to itself");
static_assert(std::is_same<std::add_pointer<ConstFn>::type, ConstFn>::value, "");
static_assert(std::is_same<std::decay<void(int)>::type, void (*)(int)>::value &&
                  std::is_same<std::decay<const int (&)[3]>::type, const int*>::value &&
                  std::is_same<std::decay<const volatile int&>::type, int>::value,
              "");

// unique_ptr with a reference deleter never binds it to a temporary.
struct Del {
  void operator()(int* p) const { delete p; }
};
struct ArrayDel {
  void operator()(int* p) const { delete[] p; }
};
static_assert(!std::is_constructible<std::unique_ptr<int, const Del&>, int*, Del&&>::value &&
                  !std::is_constructible<std::unique_ptr<int, Del&>, int*, Del&&>::value,
              "single object: no temporary deleter for a reference");
static_assert(
    !std::is_constructible<std::unique_ptr<int[], const ArrayDel&>, int*, ArrayDel&&>::value &&
        !std::is_constructible<std::unique_ptr<int[], ArrayDel&>, int*, ArrayDel&&>::value &&
        !std::is_constructible<std::unique_ptr<int[], const ArrayDel&>, std::nullptr_t,
                               ArrayDel&&>::value,
    "array: no temporary deleter for a reference");
static_assert(
    std::is_constructible<std::unique_ptr<int[], const ArrayDel&>, int*, ArrayDel&>::value &&
        std::is_constructible<std::unique_ptr<int[], const ArrayDel&>, int*,
                              const ArrayDel&>::value &&
        std::is_constructible<std::unique_ptr<int[], ArrayDel>, int*, ArrayDel&&>::value,
    "lvalue deleters bind, value deleters take temporaries");

// Durations: abs keeps a period given in other than lowest terms;
// conversions whose period ratio overflows leave overload resolution.
typedef std::chrono::duration<int, std::ratio<2, 4>> Halves;
typedef std::chrono::duration<long long, std::ratio<1, INTMAX_MAX>> Tiny;
typedef std::chrono::duration<long long, std::ratio<INTMAX_MAX>> Huge;
typedef std::chrono::duration<double, std::ratio<INTMAX_MAX>> HugeFloat;
static_assert(std::chrono::abs(Halves(-3)).count() == 3 && std::chrono::abs(Halves(4)).count() == 4,
              "");
static_assert(std::is_same<decltype(std::chrono::abs(Halves(1))), Halves>::value, "");
static_assert(!std::is_constructible<Tiny, Huge>::value &&
                  !std::is_convertible<Huge, Tiny>::value &&
                  !std::is_constructible<HugeFloat, Tiny>::value &&
                  !std::is_convertible<Tiny, HugeFloat>::value,
              "a period ratio that overflows: no conversion");
static_assert(
    std::is_convertible<std::chrono::seconds, std::chrono::milliseconds>::value &&
        !std::is_convertible<std::chrono::milliseconds, std::chrono::seconds>::value &&
        std::is_convertible<std::chrono::milliseconds, std::chrono::duration<double>>::value &&
        std::is_convertible<Huge, std::chrono::duration<double, std::ratio<1>>>::value,
    "the other conversions as before");

#if __cplusplus >= 201703L
// optional's (and variant's) move members take part only where T's do:
// otherwise an rvalue is copied, or nothing constructs at all.
struct CopyOnly {
  int v = 1;
  CopyOnly() = default;
  CopyOnly(const CopyOnly&) = default;
  CopyOnly(CopyOnly&&) = delete;
};
struct Pinned {
  Pinned() = default;
  Pinned(const Pinned&) = delete;
  Pinned(Pinned&&) = delete;
};
struct MoveOnly {
  MoveOnly() = default;
  MoveOnly(MoveOnly&&) = default;
};
struct CopyAssignOnly {
  int v = 2;
  CopyAssignOnly() = default;
  CopyAssignOnly(const CopyAssignOnly&) = default;
  CopyAssignOnly& operator=(const CopyAssignOnly&) = default;
  CopyAssignOnly& operator=(CopyAssignOnly&&) = delete;
};
static_assert(std::is_move_constructible<std::optional<CopyOnly>>::value &&
                  std::is_copy_constructible<std::optional<CopyOnly>>::value,
              "an rvalue of optional<CopyOnly> is copied");
static_assert(!std::is_move_constructible<std::optional<Pinned>>::value &&
                  !std::is_copy_constructible<std::optional<Pinned>>::value,
              "");
static_assert(std::is_move_constructible<std::optional<MoveOnly>>::value &&
                  !std::is_copy_constructible<std::optional<MoveOnly>>::value,
              "");
#endif

}  // namespace

int main() {
  // The storage holds what it is sized for.
  std::aligned_storage<sizeof(double)>::type buf;
  double* d = ::new (static_cast<void*>(&buf)) double(2.5);
  CHECK(*d == 2.5);
  // A reference deleter from an lvalue is the one called.
  ArrayDel del;
  std::unique_ptr<int[], const ArrayDel&> p(new int[3], del);
  CHECK(&p.get_deleter() == &del);
  CHECK(std::chrono::abs(Halves(-7)) == Halves(7));
#if __cplusplus >= 201703L
  std::optional<CopyOnly> a{std::in_place};
  std::optional<CopyOnly> b(std::move(a));
  CHECK(b && b->v == 1 && a);
  std::optional<CopyAssignOnly> c{std::in_place}, e;
  e = std::move(c);
  CHECK(e && e->v == 2 && c);
  std::variant<CopyOnly, int> f{std::in_place_index<0>};
  std::variant<CopyOnly, int> g(std::move(f));
  std::variant<CopyAssignOnly, int> h, i;
  h = std::move(i);
  CHECK(g.index() == 0 && h.index() == 0);
#endif
  return check::report();
}
