// The call wrappers of <functional>: bind (placeholders, reference and
// nested-bind arguments, bind<R>, the wrapper's const-ness), mem_fn,
// not_fn, invoke's noexcept, the member types call wrappers carry until
// C++20, std::function's targets and deduction, and the adaptors of
// C++11 and C++14. Built in every language mode: each part checks what its
// mode has.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "check.h"

namespace {

using namespace std::placeholders;

// The result shows the order of the arguments: sub(10, 1) is 9 and sub(1, 10) is -9.
int sub(int a, int b) { return a - b; }
// Gives each argument its own decimal place, so one number tells which value landed in which
// parameter.
int three(int a, int b, int c) { return a * 100 + b * 10 + c; }
void bump(int& n) { ++n; }

// Which overload a call reached, by the argument's category.
struct Which {
  int operator()(int&) const { return 1; }
  int operator()(const int&) const { return 2; }
  int operator()(int&&) const { return 3; }
};

// Reports the const-ness of the object it is called on.
struct Self {
  int operator()() { return 1; }
  int operator()() const { return 2; }
};

struct Acc {
  int v;
  int add(int x) const { return v + x; }
  // Changes the object, so a later read of v tells whether a call reached the original or a copy.
  int twice() noexcept { return v *= 2; }
};

void bind_arguments() {
  // Placeholders pick, repeat and skip the call's arguments.
  CHECK_EQ(std::bind(sub, _2, _1)(1, 10), 9);
  // _2 is skipped and _3 used twice: three(3, 1, 3) is 300 + 10 + 3.
  CHECK_EQ(std::bind(three, _3, _1, _3)(1, 2, 3), 313);
  // Only _1 is picked, so the surplus arguments may have types that sub could never take.
  CHECK_EQ(std::bind(sub, 7, _1)(2, "ignored", 3.5), 5);
  CHECK_EQ(std::bind(sub, 7, 2)(), 5);

  // A bound value is an lvalue of the wrapper, kept between calls; a const
  // wrapper passes it as const. A placeholder forwards the call's argument
  // with its category.
  int seen = 0;
  // The lambda increments the stored 0 itself, so two calls leave seen at 2; a fresh copy for each
  // call would leave it at 1.
  auto probe = std::bind([&](int& n) { seen = ++n; }, 0);
  probe();
  probe();
  CHECK_EQ(seen, 2);
  const auto fixed = std::bind(Which(), 5);
  CHECK_EQ(fixed(), 2);
  auto loose = std::bind(Which(), 5);
  CHECK_EQ(loose(), 1);
  int x = 4;
  CHECK_EQ(std::bind(Which(), _1)(x), 1);
  // std::move only casts here: the int&& overload is preferred over const int& for an rvalue, and
  // x is not changed.
  CHECK_EQ(std::bind(Which(), _1)(std::move(x)), 3);
  // The stored callable follows the wrapper's const-ness just as bound values do: 1 from the plain
  // wrapper here, 2 from the const one below.
  CHECK_EQ(std::bind(Self())(), 1);
  const auto cs = std::bind(Self());
  CHECK_EQ(cs(), 2);

  // reference_wrapper reaches the referred object.
  int n = 0;
  // std::ref is needed: a plain n would be copied into the wrapper, and bump would count there
  // while n stayed 0.
  auto inc = std::bind(bump, std::ref(n));
  inc();
  inc();
  CHECK_EQ(n, 2);

  // A move-only argument through a placeholder, and a move-only bound value.
  auto take = std::bind([](std::unique_ptr<int> p) { return *p; }, _1);
  // The lambda takes the pointer by value, so this compiles only if _1 passes the temporary on as
  // an rvalue.
  CHECK_EQ(take(std::unique_ptr<int>(new int(6))), 6);
  auto held =
      std::bind([](const std::unique_ptr<int>& p) { return *p; }, std::unique_ptr<int>(new int(8)));
  // Holding a unique_ptr makes the wrapper move-only as well; the move carries the pointer along,
  // so the 8 is read through moved.
  auto moved = std::move(held);
  CHECK_EQ(moved(), 8);
}

int twice(int v) { return 2 * v; }

// A user's bind expression: is_bind_expression makes bind call it with the
// outer call's arguments.
struct Sum {
  int operator()(int a, int b) const { return a + b; }
};

}  // namespace

namespace std {
// Must come before bind is used with Sum in bind_nested. Without it Sum() would be an ordinary
// bound value, handed to sub as an argument that does not convert to int.
template <>
struct is_bind_expression<Sum> : true_type {};
}  // namespace std

namespace {

void bind_nested() {
  // Nested binds see all the outer arguments; a bind passed through
  // reference_wrapper or a copy is not evaluated.
  CHECK_EQ(std::bind(sub, std::bind(twice, _2), _1)(1, 5), 9);
  // Each inner bind sees both 5 and 3: three(2, -2, 0) is 200 - 20 + 0.
  CHECK_EQ(std::bind(three, std::bind(sub, _1, _2), std::bind(sub, _2, _1), 0)(5, 3), 2 * 100 - 20);
  // Sum receives both outer arguments though the bind names only _1: 7 + 2 is 9, then sub(9, 7) is
  // 2.
  CHECK_EQ(std::bind(sub, Sum(), _1)(7, 2), 2);
  auto inner = std::bind(twice, _1);
  // Without std::ref, inner would be evaluated as a nested bind and the lambda would be given its
  // int result, which cannot bind to a reference to the wrapper type.
  auto outer = std::bind([](decltype(inner)& f) { return f(21); }, std::ref(inner));
  CHECK_EQ(outer(0), 42);
  static_assert(std::is_bind_expression<decltype(inner)>::value, "bind result");
  static_assert(std::is_bind_expression<const decltype(inner)>::value, "const bind result");
  static_assert(!std::is_bind_expression<int (*)(int)>::value, "function pointer");
  static_assert(std::is_placeholder<decltype(_1)>::value == 1 &&
                    std::is_placeholder<decltype(_10)>::value == 10,
                "placeholder numbers");
  static_assert(std::is_placeholder<std::remove_cv<decltype(_2)>::type>::value == 2,
                "cv-unqualified");
  static_assert(std::is_placeholder<int>::value == 0, "not a placeholder");
}

void bind_members_and_results() {
  Acc a{5};
  Acc* pa = &a;
  // A member pointer accepts the object itself, a pointer to it or a reference_wrapper as its
  // first argument; this line and the next two try each in turn.
  CHECK_EQ(std::bind(&Acc::add, _1, 2)(a), 7);
  CHECK_EQ(std::bind(&Acc::add, _1, 2)(pa), 7);
  CHECK_EQ(std::bind(&Acc::add, std::cref(a), _1)(3), 8);
  CHECK_EQ(std::bind(&Acc::v, _1)(pa), 5);
  // Doubles a itself from 5 to 10 through the reference; the two checks that follow rely on the
  // new value.
  std::bind(&Acc::twice, std::ref(a))();
  CHECK_EQ(a.v, 10);
  CHECK_EQ(std::bind(&Acc::v, a)(), 10);  // the wrapper's own copy

  // bind<R> converts the result, or drops it for void.
  auto half = std::bind<int>([](double d) { return d / 2; }, _1);
  static_assert(std::is_same<decltype(half(5.0)), int>::value, "bind<int> returns int");
  // The lambda returns 2.5, which the conversion to int truncates to 2.
  CHECK_EQ(half(5.0), 2);
  std::bind<void>(twice, 1)();
  static_assert(std::is_same<decltype(std::bind<void>(twice, 1)()), void>::value, "bind<void>");

  // Calls that do not fit are not candidates: too few arguments for a
  // placeholder, or arguments the target does not take.
  typedef decltype(std::bind(sub, _1, _2)) Pair;
  // std::function accepts only a target callable with its signature, so is_constructible can ask
  // whether the bind call fits without a compile error. With a single int there is nothing for _2
  // to pick.
  static_assert(!std::is_constructible<std::function<int(int)>, Pair>::value,
                "one argument for _2");
  static_assert(std::is_constructible<std::function<int(int, int)>, Pair>::value, "two arguments");
  // The string would go to sub's first int parameter, and no such conversion exists.
  static_assert(!std::is_constructible<std::function<int(std::string, int)>, Pair>::value,
                "not an int");

#if __cplusplus <= 201703L
  // Without an explicit R, result_type comes from the return type of the bound function;
  // bind<long> below reports long although sub returns int.
  static_assert(std::is_same<decltype(std::bind(sub, 1, 2))::result_type, int>::value,
                "weak result type");
  static_assert(std::is_same<decltype(std::bind<long>(sub, 1, 2))::result_type, long>::value,
                "bind<R>");
#endif
#if __cplusplus >= 202002L
  static_assert(std::bind(std::plus<>(), _1, 2)(3) == 5, "constexpr bind");
#endif
}

struct Obj {
  int v = 3;
  int get() const& { return v; }
  // The sign tells the overloads apart: an rvalue call gives -v, an lvalue call v.
  int get() && { return -v; }
  int twice() noexcept { return 2 * v; }
};

void mem_fn_calls() {
  Obj o;
  const Obj& co = o;
  auto v = std::mem_fn(&Obj::v);
  // Calling the wrapper on an lvalue yields a reference to the member, so the assignment writes
  // into o; the later checks on o expect this 4.
  v(o) = 4;
  CHECK_EQ(v(&o), 4);
  CHECK_EQ(v(std::ref(o)), 4);
  static_assert(std::is_same<decltype(v(co)), const int&>::value, "const object, const member");
  static_assert(std::is_same<decltype(v(Obj())), int&&>::value, "rvalue object, rvalue member");
  std::unique_ptr<Obj> up(new Obj);
  // A smart pointer is dereferenced like a raw one. This is a fresh Obj, so v still has its
  // initial 3.
  CHECK_EQ(v(up), 3);

  // Reference-qualified members follow the object's category.
  auto get = std::mem_fn(static_cast<int (Obj::*)() const&>(&Obj::get));
  // The cast chooses one of the two overloads; a bare &Obj::get would leave mem_fn unable to
  // deduce the member's type.
  auto take = std::mem_fn(static_cast<int (Obj::*)() &&>(&Obj::get));
  CHECK_EQ(get(o), 4);
  CHECK_EQ(take(std::move(o)), -4);
#if __cplusplus >= 201703L
  // Since C++17 noexcept is part of the function type, so the wrapper can see it in the pointer it
  // was given.
  static_assert(noexcept(std::mem_fn(&Obj::twice)(o)), "noexcept member");
#endif
  static_assert(!noexcept(get(o)), "member not noexcept");
  static_assert(noexcept(std::mem_fn(&Obj::v)), "mem_fn itself");

#if __cplusplus <= 201703L
  typedef decltype(std::mem_fn(&Acc::add)) Add;
  // The object counts as the first argument, as a pointer, and is const here because add is a
  // const member. A member without parameters has the single argument_type instead, as Twice shows
  // below.
  static_assert(std::is_same<Add::result_type, int>::value &&
                    std::is_same<Add::first_argument_type, const Acc*>::value &&
                    std::is_same<Add::second_argument_type, int>::value,
                "one-argument member");
  typedef decltype(std::mem_fn(&Obj::twice)) Twice;
  static_assert(std::is_same<Twice::argument_type, Obj*>::value, "no-argument member");
#endif
}

#if __cplusplus >= 201703L
// Reports the category it is called as; the negation keeps it.
struct Cat {
  // Non-const calls return true and const ones false, for lvalues and rvalues alike, so after
  // negation n gives false and cn gives true.
  bool operator()(int) & { return true; }
  bool operator()(int) const& { return false; }
  bool operator()(int) && { return true; }
  bool operator()(int) const&& { return false; }
};

void not_fn_calls() {
  auto odd = [](int i) { return i % 2 != 0; };
  auto even = std::not_fn(odd);
  CHECK(even(4) && !even(3));
  auto n = std::not_fn(Cat());
  const auto cn = std::not_fn(Cat());
  CHECK(!n(0) && cn(0) && !std::move(n)(0) && std::move(cn)(0));
  // The member is read as a condition: v is 3, thus true, and not_fn turns it into false.
  CHECK(!std::not_fn(&Obj::v)(Obj()));  // member pointer target
  // The mismatch has to show up as "not invocable" and not as an error inside the wrapper's body,
  // or this question could not be asked.
  static_assert(!std::is_invocable_v<decltype(even), std::string>, "call not taken");
  static_assert(std::is_invocable_v<decltype(even), long>, "call taken");
  auto yes = [](int) noexcept { return true; };
  auto no = std::not_fn(yes);
  static_assert(noexcept(no(1)) && !noexcept(even(1)), "noexcept passes through");
  CHECK(!no(1));
#if __cplusplus >= 202002L
  static_assert(std::not_fn(std::logical_not<>())(true), "constexpr not_fn");
#endif
}

void invoke_noexcept() {
  Obj o;
  static_assert(noexcept(std::invoke(&Obj::twice, o)), "noexcept member function");
  // add never actually throws; what counts is that it is not declared noexcept.
  static_assert(!noexcept(std::invoke(&Acc::add, Acc{1}, 1)), "throwing member function");
  static_assert(noexcept(std::invoke(&Obj::v, &o)), "data member");
  static_assert(std::is_nothrow_invocable_v<int (Obj::*)() noexcept, std::reference_wrapper<Obj>>,
                "through ref");
  static_assert(std::is_same_v<std::invoke_result_t<int Obj::*, std::reference_wrapper<Obj>>, int&>,
                "ref member");
  // The _r form also includes the conversion of the result: int to long cannot throw.
  static_assert(std::is_nothrow_invocable_r_v<long, int (*)() noexcept>, "convertible result");
  // The call itself is noexcept, but building a std::string from the pointer may allocate and so
  // may throw.
  static_assert(!std::is_nothrow_invocable_r_v<std::string, const char* (*)() noexcept>,
                "converting throws");
  static_assert(std::is_nothrow_invocable_r_v<void, int (*)() noexcept>, "void result");
  CHECK_EQ(std::invoke(&Obj::twice, std::ref(o)), 6);
}
#endif

void quiet() noexcept {}

void wrapper_types() {
  int n = 1;
  std::reference_wrapper<int> r(n);
#if __cplusplus >= 201703L
  static_assert(noexcept(std::ref(quiet)()) && !noexcept(std::ref(twice)(1)), "call through ref");
#endif
#if __cplusplus <= 201703L
  // The member types depend on what is wrapped: a function, a pointer to function, or a class that
  // declares them itself, like std::plus<int> below.
  typedef std::reference_wrapper<int(int)> Fn;
  static_assert(
      std::is_same<Fn::result_type, int>::value && std::is_same<Fn::argument_type, int>::value,
      "function");
  typedef std::reference_wrapper<int (*)(int, int)> Two;
  static_assert(std::is_same<Two::first_argument_type, int>::value &&
                    std::is_same<Two::result_type, int>::value,
                "pointer to function");
  typedef std::reference_wrapper<std::plus<int>> Plus;
  static_assert(std::is_same<Plus::second_argument_type, int>::value, "class with member types");
  typedef std::function<int(const char*)> F1;
  typedef std::function<int(int, long)> F2;
  static_assert(std::is_same<F1::argument_type, const char*>::value, "function, one argument");
  static_assert(std::is_same<F2::first_argument_type, int>::value &&
                    std::is_same<F2::second_argument_type, long>::value,
                "function, two arguments");
#endif
  CHECK_EQ(r.get(), 1);
}

void function_targets() {
  std::function<int(int)> f(twice);
  // The function decays on its way in, so the stored target is a pointer to function, not the
  // function type.
  CHECK(f.target_type() == typeid(int (*)(int)));
  CHECK(f.target<int (*)(int)>() && *f.target<int (*)(int)>() == &twice);
  // target() requires the exact stored type and returns null for any other.
  CHECK(f.target<int (*)(int, int)>() == nullptr);
  std::function<int(int)> e;
  CHECK(e.target_type() == typeid(void) && e.target<int (*)(int)>() == nullptr);
  auto b = std::bind(sub, _1, 1);
  // Assignment replaces the old target, so twice is gone and f(5) is now sub(5, 1).
  f = b;
  CHECK(f.target<decltype(b)>() != nullptr && f(5) == 4);
  bool threw = false;
  try {
    e(1);
  } catch (const std::bad_function_call&) {
    threw = true;
  }
  CHECK(threw);
#if __cplusplus < 201703L
  // The allocator forms of C++11 and C++14.
  std::allocator<int> al;
  std::function<int(int)> fa(std::allocator_arg, al, twice);
  std::function<int(int)> fc(std::allocator_arg, al, fa);
  // Built from nullptr, fn is empty until the assign below gives it b.
  std::function<int(int)> fn(std::allocator_arg, al, nullptr);
  fn.assign(b, al);
  CHECK(fa(2) == 4 && fc(3) == 6 && fn(5) == 4);
  static_assert(std::uses_allocator<std::function<int(int)>, std::allocator<int>>::value,
                "uses an allocator");
#endif
#if __cplusplus >= 201703L
  std::function g = sub;
  std::function h = [](const std::string& s) { return s.size(); };
  // The signature is read from operator(), which works because Sum has just one; its const is
  // dropped from the deduced type.
  std::function m = Sum();
  static_assert(std::is_same_v<decltype(g), std::function<int(int, int)>>, "from a function");
  static_assert(std::is_same_v<decltype(h), std::function<std::size_t(const std::string&)>>,
                "from a lambda");
  static_assert(std::is_same_v<decltype(m), std::function<int(int, int)>>, "from a class");
  // sub(3, 1) is 2, the length of "abc" is 3 and Sum gives 2.
  CHECK_EQ(g(3, 1) + int(h("abc")) + m(1, 1), 7);
#endif
}

#if __cplusplus <= 201703L
bool is_small(int v) { return v < 10; }
struct Num {
  int v;
  int get() { return v; }
  int cget() const { return v; }
  int plus(int x) { return v + x; }
  int cplus(int x) const { return v + x; }
};

void old_adaptors() {
  // not1 and not2 last until C++20.
  std::less<int> lt;
  // Negates the whole comparison: 2 < 1 is false, so the first call gives true.
  CHECK(std::not2(lt)(2, 1) && !std::not2(lt)(1, 2));
  // not1 reads argument_type from the predicate to declare its own parameter, so the typedef is
  // required even though nothing here names it.
  struct Positive {
    typedef int argument_type;
    bool operator()(int v) const { return v > 0; }
  };
  CHECK(std::not1(Positive())(-1) && !std::not1(Positive())(1));
  static_assert(std::is_same<std::binary_negate<std::less<int>>::first_argument_type, int>::value,
                "types");
#if __cplusplus < 201703L
  // bind1st fixes the left operand, 10 - 3, and bind2nd below the right one, 3 - 10.
  CHECK_EQ(std::bind1st(std::minus<int>(), 10)(3), 7);
  CHECK_EQ(std::bind2nd(std::minus<int>(), 10)(3), -7);
  // A plain function pointer has no argument_type; ptr_fun wraps it in a class that does, as not1
  // needs.
  CHECK(std::not1(std::ptr_fun(is_small))(12));
  CHECK_EQ(std::ptr_fun(sub)(5, 2), 3);
  Num num{4};
  const Num& cnum = num;
  // mem_fun takes the object by pointer, mem_fun_ref by reference. Num's four members cover const
  // and non-const, each with and without an argument.
  CHECK_EQ(std::mem_fun(&Num::get)(&num) + std::mem_fun(&Num::cget)(&cnum), 8);
  CHECK_EQ(std::mem_fun(&Num::plus)(&num, 1) + std::mem_fun(&Num::cplus)(&cnum, 1), 10);
  CHECK_EQ(std::mem_fun_ref(&Num::get)(num) + std::mem_fun_ref(&Num::cget)(cnum), 8);
  CHECK_EQ(std::mem_fun_ref(&Num::plus)(num, 2) + std::mem_fun_ref(&Num::cplus)(cnum, 2), 12);
  // The object is the first argument and 3 the fixed second one: 4 + 3.
  CHECK_EQ(std::bind2nd(std::mem_fun_ref(&Num::plus), 3)(num), 7);
  static_assert(
      std::is_same<std::const_mem_fun1_t<int, Num, int>::first_argument_type, const Num*>::value,
      "const member through pointer");
#endif
}
#endif

}  // namespace

int main() {
  bind_arguments();
  bind_nested();
  bind_members_and_results();
  mem_fn_calls();
#if __cplusplus >= 201703L
  not_fn_calls();
  invoke_noexcept();
#endif
  wrapper_types();
  function_targets();
#if __cplusplus <= 201703L
  old_adaptors();
#endif
  return check::report();
}
