// any: small values that move without throwing live inside the object,
// others on the heap; copies are made before anything changes; any_cast
// in all its forms, and bad_any_cast.
#include <any>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "check.h"
#include "fixtures.h"

namespace {

using namespace fixtures;

struct Small {
  void* p[3];
};
struct Large {
  void* p[4];
};
// Small enough, but a move may throw: it must not go in the buffer, where
// moving the any could throw.
struct ThrowingMove {
  int v = 1;
  ThrowingMove() = default;
  ThrowingMove(const ThrowingMove&) = default;
  ThrowingMove(ThrowingMove&&) noexcept(false) {}
};
struct alignas(64) OverAligned {
  int v = 2;
};

static_assert(std::is_nothrow_move_constructible<std::any>::value &&
                  std::is_nothrow_swappable<std::any>::value,
              "moving and swapping never throw");
static_assert(!std::is_constructible<std::any, MoveOnly>::value &&
                  !std::is_constructible<std::any, std::in_place_type_t<MoveOnly>>::value &&
                  !std::is_assignable<std::any&, MoveOnly>::value,
              "only copyable values");

// Whether a value is stored inside the any, and that moving the any
// keeps it there (small) or hands over the same heap object (large).
template <class T>
bool stored_inside() {
  std::any a{T()};
  const T* p = std::any_cast<T>(&a);
  const bool inside = static_cast<const void*>(p) >= static_cast<const void*>(&a) &&
                      static_cast<const void*>(p + 1) <= static_cast<const void*>(&a + 1);
  std::any b(std::move(a));
  std::any c;
  c = std::move(b);
  const T* q = std::any_cast<T>(&c);
  CHECK(!a.has_value() && !b.has_value() && q != nullptr);
  CHECK(inside ? static_cast<const void*>(q) == static_cast<const void*>(&c) : q == p);
  return inside;
}

void test_storage_choice() {
  CHECK(stored_inside<int>());
  CHECK(stored_inside<Small>());
  CHECK(!stored_inside<Large>());
  CHECK(!stored_inside<ThrowingMove>());
  CHECK(!stored_inside<OverAligned>());
  std::any a{OverAligned()};
  OverAligned* p = std::any_cast<OverAligned>(&a);
  CHECK(p && reinterpret_cast<std::uintptr_t>(p) % 64 == 0 && p->v == 2);
}

// Values of both kinds are destroyed exactly once, through copies,
// moves, swaps, emplace and reset.
void test_lifetimes() {
  {
    std::any small = Tracked(1);
    std::any big = std::vector<Tracked>(3, Tracked(2));
    CHECK_EQ(Tracked::live, 4);
    std::any copy = small;
    std::any bigcopy = big;
    CHECK_EQ(Tracked::live, 8);
    small.swap(big);
    CHECK(std::any_cast<std::vector<Tracked>&>(small).size() == 3 &&
          std::any_cast<Tracked&>(big).v == 1);
    swap(copy, small);
    CHECK(std::any_cast<Tracked>(&copy) == nullptr && std::any_cast<Tracked>(small).v == 1);
    copy.emplace<Tracked>(7);
    bigcopy.reset();
    CHECK(!bigcopy.has_value() && bigcopy.type() == typeid(void));
    CHECK_EQ(Tracked::live, 3);
    std::any& self = copy;
    copy = self;
    copy = std::move(self);
    CHECK(std::any_cast<const Tracked&>(copy).v == 7);
  }
  CHECK_EQ(Tracked::live, 0);
}

// Keeps a pointer to itself, which its copy and move set anew: a swap
// that moved its bytes would leave each pointing into the other any.
struct SelfRef {
  SelfRef* self;
  int v;
  explicit SelfRef(int x) : self(this), v(x) {}
  SelfRef(const SelfRef& o) : self(this), v(o.v) {}
  SelfRef& operator=(const SelfRef&) = delete;
  bool sound() const { return self == this; }
};

struct Heavy {
  std::vector<Tracked> v;
  Large pad;
};

// Swaps of two values of one type (exchanged in place by one call to the
// type's manager): small values stay in their own buffers and are moved
// as objects, large ones hand over their heap objects; nothing is leaked
// or destroyed twice.
void test_same_type_swap() {
  {
    std::any a = Tracked(1), b = Tracked(2);
    a.swap(b);
    CHECK(std::any_cast<Tracked&>(a).v == 2 && std::any_cast<Tracked&>(b).v == 1);
    CHECK_EQ(Tracked::live, 2);
    CHECK(static_cast<const void*>(std::any_cast<Tracked>(&a)) == static_cast<const void*>(&a));

    std::any x = SelfRef(3), y = SelfRef(4);
    swap(x, y);
    const SelfRef* px = std::any_cast<SelfRef>(&x);
    const SelfRef* py = std::any_cast<SelfRef>(&y);
    CHECK(px && py && px->v == 4 && py->v == 3 && px->sound() && py->sound());

    std::any big1 = Heavy{std::vector<Tracked>(2, Tracked(5)), {}};
    std::any big2 = Heavy{std::vector<Tracked>(3, Tracked(6)), {}};
    const Heavy* heap1 = std::any_cast<Heavy>(&big1);
    const Heavy* heap2 = std::any_cast<Heavy>(&big2);
    CHECK(!stored_inside<Heavy>());
    big1.swap(big2);
    CHECK(std::any_cast<Heavy>(&big1) == heap2 && std::any_cast<Heavy>(&big2) == heap1);
    CHECK(heap2->v.size() == 3 && heap1->v[1].v == 5);
    CHECK_EQ(Tracked::live, 7);
  }
  CHECK_EQ(Tracked::live, 0);
}

// A copy that throws leaves the target as it was, small or large.
void test_throwing_copy() {
  std::any src = Tracked(5);
  std::any bigsrc = std::vector<Tracked>(2, Tracked(6));
  std::any dst = std::string(40, 'd');
  Tracked::throw_on_copy = true;
  int threw = 0;
  for (const std::any* from : {&src, &bigsrc}) {
    try {
      dst = *from;
    } catch (const Boom&) {
      ++threw;
    }
    try {
      std::any copy(*from);
    } catch (const Boom&) {
      ++threw;
    }
  }
  Tracked::throw_on_copy = false;
  CHECK_EQ(threw, 4);
  CHECK(std::any_cast<std::string&>(dst) == std::string(40, 'd'));
  CHECK_EQ(Tracked::live, 3);
}

void test_casts() {
  std::any a = std::string("text");
  const std::any& ca = a;
  CHECK(a.type() == typeid(std::string));
  CHECK(std::any_cast<std::string>(&a) && std::any_cast<const std::string>(&ca));
  CHECK(std::any_cast<int>(&a) == nullptr &&
        std::any_cast<int>(static_cast<std::any*>(nullptr)) == nullptr);
  CHECK(std::any_cast<MoveOnly>(&a) == nullptr && std::any_cast<char[5]>(&a) == nullptr);
  std::any_cast<std::string&>(a) += "!";
  CHECK(std::any_cast<const std::string&>(ca) == "text!");
  std::string moved = std::any_cast<std::string>(std::move(a));
  CHECK(moved == "text!");

  const char* what = nullptr;
  int caught = 0;
  try {
    std::any_cast<int>(ca);
  } catch (const std::bad_cast& e) {
    what = e.what();
    ++caught;
  }
  CHECK(caught == 1 && what && std::string(what) == "bad any_cast");
  try {
    std::any empty;
    std::any_cast<std::string&&>(std::move(empty));
  } catch (const std::bad_any_cast&) {
    ++caught;
  }
  CHECK_EQ(caught, 2);

  std::any il = std::make_any<std::vector<int>>({1, 2, 3}, std::allocator<int>());
  std::any ip(std::in_place_type<std::string>, 3, 'z');
  std::any dec = "decays";
  CHECK(std::any_cast<std::vector<int>&>(il).size() == 3 &&
        std::any_cast<std::string&>(ip) == "zzz");
  CHECK(dec.type() == typeid(const char*));
  CHECK(std::any_cast<std::vector<int>>(&il)->at(2) == 3);
}

}  // namespace

int main() {
  test_storage_choice();
  test_lifetimes();
  test_same_type_swap();
  test_throwing_copy();
  test_casts();
  return check::report();
}
