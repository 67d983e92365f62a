// Which handler catches what: every row throws in one function and tries a
// single catch clause two frames up, then checks whether it was caught and
// the value the handler sees (for classes, the subobject address that a
// static_cast of the thrown object gives).
#include <cstddef>
#include <exception>

#include "check.h"

namespace {

// Written by both the default and the copy constructors of M, D, Dia, P and Amb, so after a throw
// it holds the address of whichever object was built last. It points to const, so the rows need a
// const_cast before they can cast down to the thrown class.
const void* made;  // address of the last thrown class object

struct A {
  int a = 1;
  virtual ~A() {}
};
struct B : A {
  int b = 2;
};
struct C {
  int c = 3;
};
// Multiple: B sits at a non-zero offset.
struct M : C, B {
  int m = 4;
  M() { made = this; }
  // std::make_exception_ptr(M()) builds a temporary and then a second object from it, the one the
  // handler sees. Declaring this copy constructor suppresses the implicit move constructor, so
  // that step comes through here and made ends at the final object. Without the assignment the
  // dependent rows would compare against a dead temporary.
  M(const M& o) : C(o), B(o) { made = this; }
};
struct D : B {
  D() { made = this; }
  D(const D& o) : B(o) { made = this; }
};
// Virtual diamond: one V, reached through the virtual-base offset.
struct V {
  int v = 5;
  virtual ~V() {}
};
struct L : virtual V {
  int l = 6;
};
struct R : virtual V {
  int r = 7;
};
struct Dia : L, R {
  int d = 8;
  Dia() { made = this; }
  // The most derived class initialises a virtual base itself, and the V initialisers of L and R
  // are skipped here. Without V(o) the copy would get a default-constructed V.
  Dia(const Dia& o) : V(o), L(o), R(o) { made = this; }
};
// Private base.
struct P : private C {
  P() { made = this; }
  P(const P& o) : C(o) { made = this; }
};
// Ambiguous: C twice, non-virtually.
struct L2 : C {};
// With L2 this gives Amb two separate C subobjects. A conversion to C has no unique target, so a
// C& or C* handler must not match, while L2 and R2 each remain reachable.
struct R2 : C {};
struct Amb : L2, R2 {
  Amb() { made = this; }
  Amb(const Amb& o) : L2(o), R2(o) { made = this; }
};

// Objects with static lifetime for the rows that throw pointers. Those rows compare with these
// addresses and never read made, which these constructors also overwrite during start-up.
M g_m;
Dia g_dia;
P g_p;
Amb g_amb;
D g_d;
int g_int = 9;
const int g_cint = 10;
volatile int g_vint = 11;
// Being variables, g_intp and g_mp have addresses of their own: &g_intp is the int** and &g_mp the
// M** that the two-level rows throw.
int* g_intp = &g_int;
M* g_mp = &g_m;

void plain_fn() {}
void noexcept_fn() noexcept {}

struct Frame {
  // Runs once for each row, while the exception passes through middle(), and main compares the
  // total with the number of rows.
  ~Frame() { ++unwound; }
  static int unwound;
};
int Frame::unwound;

// The frame between the thrower and the handler, with a clean-up of its own.
__attribute__((noinline)) void middle(void (*thrower)()) {
  Frame f;
  thrower();
  // An empty statement that the compiler must assume touches memory. It is reached only if thrower
  // returns, which then shows up as result 3 in the row.
  __asm__ volatile("" ::: "memory");
}

// 0 not caught, 1 caught with the expected value, 2 caught with a wrong one.
typedef int (*row_fn)();

struct Row {
  const char* label;
  // The expected outcome: true if the typed clause must take the exception, false if it must fall
  // to the catch-all behind it.
  bool caught;
  row_fn run;
};

// Builds one Row whose captureless lambda converts to row_fn. THROW sits in a second captureless
// lambda, so it can name only globals and temporaries. OK is evaluated inside the typed handler,
// where the variable of DECL is visible. Rows that must not be caught pass true for OK: if the
// clause matched after all, the result would be 1 and disagree with caught. A comma in an argument
// must stay inside parentheses, or the preprocessor splits it.
#define ROW(label, caught, THROW, DECL, OK) \
  {                                         \
    label, caught, []() -> int {            \
      try {                                 \
        middle([] { THROW; });              \
      } catch (DECL) {                      \
        return (OK) ? 1 : 2;                \
      } catch (...) {                       \
        return 0;                           \
      }                                     \
      return 3;                             \
    }                                       \
  }

// A catch-all has to be the last clause of its try, so ROW cannot be used with "..." as DECL.
// There is no value to look at either, hence no result 2.
#define ROW_ANY(label, THROW)  \
  {                            \
    label, true, []() -> int { \
      try {                    \
        middle([] { THROW; }); \
      } catch (...) {          \
        return 1;              \
      }                        \
      return 3;                \
    }                          \
  }

// Compares plain addresses, whatever the types and qualifiers. The left side is what the runtime
// bound to the handler, the right side what the compiler computed with static_cast. If M were
// caught as B& without adding the offset of B, the two would differ and the row would give 2.
template <class T, class U>
bool at(const T* got, const U* original) {
  return static_cast<const volatile void*>(got) == static_cast<const volatile void*>(original);
}

typedef void (*fn_t)();
// Since C++17 noexcept is part of the function type. A pointer to a noexcept function converts to
// fn_t but not the other way round, and the function pointer rows expect handlers to follow the
// same rule.
typedef void (*nfn_t)() noexcept;

// The casts go from made to the complete class first and only then to the base. A direct cast from
// void* to B* would keep the address unchanged and miss the offset of B inside M. Each row that
// reads made throws its own object first, so rows can be added or reordered freely; the count in
// main follows the array.
const Row rows[] = {
    // Class objects by reference.
    ROW("D as D&", true, throw D(), D& x, at(&x, static_cast<D*>(const_cast<void*>(made)))),
    ROW("D as B&", true, throw D(), B& x,
        at(&x, static_cast<B*>(static_cast<D*>(const_cast<void*>(made))))),
    ROW("D as const A&", true, throw D(), const A& x,
        at(&x, static_cast<A*>(static_cast<D*>(const_cast<void*>(made))))),
    ROW("D as C&", false, throw D(), C& x, true),
    ROW("M as B&", true, throw M(), B& x,
        at(&x, static_cast<B*>(static_cast<M*>(const_cast<void*>(made))))),
    ROW("M as C&", true, throw M(), C& x,
        at(&x, static_cast<C*>(static_cast<M*>(const_cast<void*>(made))))),
    ROW("M as A&", true, throw M(), A& x,
        at(&x, static_cast<A*>(static_cast<M*>(const_cast<void*>(made))))),
    ROW("M by value as B", true, throw M(), B x, x.b == 2 && x.a == 1),
    ROW("Dia as V&", true, throw Dia(), V& x,
        at(&x, static_cast<V*>(static_cast<Dia*>(const_cast<void*>(made))))),
    ROW("Dia as R&", true, throw Dia(), R& x,
        at(&x, static_cast<R*>(static_cast<Dia*>(const_cast<void*>(made))))),
    ROW("Dia as L&", true, throw Dia(), L& x,
        at(&x, static_cast<L*>(static_cast<Dia*>(const_cast<void*>(made))))),
    ROW("P as C& (private)", false, throw P(), C& x, true),
    ROW("P as P&", true, throw P(), P& x, at(&x, made)),
    ROW("Amb as C& (ambiguous)", false, throw Amb(), C& x, true),
    ROW("Amb as R2&", true, throw Amb(), R2& x,
        at(&x, static_cast<R2*>(static_cast<Amb*>(const_cast<void*>(made))))),

    // Class pointers: converted at the first level only.
    ROW("M* as B*", true, throw g_mp, B* x, at(x, static_cast<B*>(&g_m))),
    ROW("M* as const C*", true, throw g_mp, const C* x, at(x, static_cast<C*>(&g_m))),
    ROW("M* as const volatile A*", true, throw g_mp, const volatile A* x,
        at(x, static_cast<A*>(&g_m))),
    ROW("Dia* as V*", true, throw &g_dia, V* x, at(x, static_cast<V*>(&g_dia))),
    ROW("Dia* as R*", true, throw &g_dia, R* x, at(x, static_cast<R*>(&g_dia))),
    ROW("P* as C* (private)", false, throw &g_p, C* x, true),
    ROW("Amb* as C* (ambiguous)", false, throw &g_amb, C* x, true),
    ROW("Amb* as L2*", true, throw &g_amb, L2* x, at(x, static_cast<L2*>(&g_amb))),
    ROW("const M* as B*", false, throw static_cast<const M*>(&g_m), B* x, true),
    ROW("M* as B& (pointer is no object)", false, throw g_mp, B& x, true),
    ROW("M* as void*", true, throw g_mp, void* x, x == &g_m),
    ROW("M* as const void*", true, throw g_mp, const void* x, x == &g_m),
    ROW("M** as B**", false, throw &g_mp, B** x, true),
    ROW("M** as B* const*", false, throw &g_mp, B* const* x, true),
    ROW("M** as M* const*", true, throw &g_mp, M* const* x, x == &g_mp),
    ROW("M** as void*", true, throw &g_mp, void* x, x == &g_mp),

    // Qualification at one and two levels.
    ROW("int* as int*", true, throw &g_int, int* x, x == &g_int),
    ROW("int* as const int*", true, throw &g_int, const int* x, x == &g_int),
    ROW("int* as const volatile int*", true, throw &g_int, const volatile int* x, x == &g_int),
    ROW("const int* as int*", false, throw &g_cint, int* x, true),
    ROW("volatile int* as const int*", false, throw &g_vint, const int* x, true),
    ROW("int* as long*", false, throw &g_int, long* x, true),
    ROW("int** as const int* const*", true, throw &g_intp, const int* const* x, x == &g_intp),
    ROW("int** as const int**", false, throw &g_intp, const int** x, true),
    ROW("int** as int* const*", true, throw &g_intp, int* const* x, x == &g_intp),
    ROW("int** as void**", false, throw &g_intp, void** x, true),
    ROW("int** as const void* const*", false, throw &g_intp, const void* const* x, true),
    ROW("int* as void*", true, throw &g_int, void* x, x == &g_int),
    ROW("const int* as void*", false, throw &g_cint, void* x, true),
    ROW("const int* as const void*", true, throw &g_cint, const void* x, x == &g_cint),

    // Function pointers.
    ROW("fn as fn", true, throw &plain_fn, fn_t x, x == &plain_fn),
    ROW("fn as void*", false, throw &plain_fn, void* x, true),
    ROW("fn as const void*", false, throw &plain_fn, const void* x, true),
    ROW("noexcept fn as fn", true, throw &noexcept_fn, fn_t x, x == &noexcept_fn),
    ROW("noexcept fn as noexcept fn", true, throw &noexcept_fn, nfn_t x, x == &noexcept_fn),
    ROW("fn as noexcept fn", false, throw &plain_fn, nfn_t x, true),

    // Member pointers.
    ROW("int B::* as int B::*", true, throw &B::b, int B::*x, x == &B::b),
    ROW("int B::* as const int B::*", true, throw &B::b, const int B::*x, x == &B::b),
    ROW("const int B::* as int B::*", false, throw static_cast<const int B::*>(&B::b), int B::*x,
        true),
    ROW("int A::* as int B::*", false, throw &A::a, int B::*x, true),
    ROW("int B::* as int C::*", false, throw &B::b, int C::*x, true),
    ROW("int B::* as long B::*", false, throw &B::b, long B::*x, true),
    ROW("int B::* as void*", false, throw &B::b, void* x, true),

    // nullptr.
    ROW("nullptr as nullptr_t", true, throw nullptr, std::nullptr_t x, x == nullptr),
    ROW("nullptr as int*", true, throw nullptr, int* x, x == nullptr),
    ROW("nullptr as const B*", true, throw nullptr, const B* x, x == nullptr),
    ROW("nullptr as void*", true, throw nullptr, void* x, x == nullptr),
    ROW("nullptr as int**", true, throw nullptr, int** x, x == nullptr),
    ROW("nullptr as fn", true, throw nullptr, fn_t x, x == nullptr),
    ROW("nullptr as int C::*", true, throw nullptr, int C::*x, x == nullptr),
    ROW("nullptr as void (B::*)()", true, throw nullptr, void (B::*x)(), x == nullptr),
    ROW("nullptr as int", false, throw nullptr, int x, true),
    ROW("int* as nullptr_t", false, throw &g_int, std::nullptr_t x, true),

    // Fundamental types: no conversions.
    ROW("int as int", true, throw 42, int x, x == 42),
    ROW("int as const int&", true, throw 42, const int& x, x == 42),
    ROW("int as long", false, throw 42, long x, true),
    ROW("int as unsigned", false, throw 42, unsigned x, true),
    ROW("char as signed char", false, throw 'c', signed char x, true),
    ROW("double as double", true, throw 2.5, double x, x == 2.5),

    // Rethrown from an exception_ptr: a dependent exception refers to the
    // primary object.
    ROW("dependent M as B&", true, std::rethrow_exception(std::make_exception_ptr(M())), B& x,
        at(&x, static_cast<B*>(static_cast<M*>(const_cast<void*>(made))))),
    ROW("dependent M as C&", true, std::rethrow_exception(std::make_exception_ptr(M())), C& x,
        at(&x, static_cast<C*>(static_cast<M*>(const_cast<void*>(made))))),
    ROW("dependent M* as B*", true, std::rethrow_exception(std::make_exception_ptr(g_mp)), B* x,
        at(x, static_cast<B*>(&g_m))),
    ROW("dependent P as C&", false, std::rethrow_exception(std::make_exception_ptr(P())), C& x,
        true),

    // Catch-all.
    ROW_ANY("int as ...", throw 42),
    ROW_ANY("D as ...", throw D()),
    ROW_ANY("fn as ...", throw &plain_fn),
    ROW_ANY("nullptr as ...", throw nullptr),
};

#undef ROW
#undef ROW_ANY

}  // namespace

int main() {
  // Taken from the array itself, so it stays right when rows are added. It is also the expected
  // number of unwound frames, since each row calls middle() once.
  const int n = sizeof rows / sizeof rows[0];
  for (const Row& r : rows) {
    int got = r.run();
    CHECK_AT(got != 2, r.label);
    // Needed besides the comparison below: a row with caught false whose thrower simply returned
    // gives 3, and (3 == 1) == false would pass there.
    CHECK_AT(got != 3, r.label);
    CHECK_AT((got == 1) == r.caught, r.label);
    // Checked after each row, so a count left behind is reported with the label of the row that
    // caused it.
    CHECK_AT(std::uncaught_exceptions() == 0, r.label);
  }
  // Holds for rows with either outcome, because an exception refused by the typed clause still
  // unwinds middle() on its way to the catch-all.
  CHECK_EQ(Frame::unwound, n);
  return check::report();
}
