// exception_ptr lifetimes and counts, rethrowing across threads, foreign
// exceptions, make_exception_ptr, and nested exceptions.
#include <dlfcn.h>
#include <exception>
#include <pthread.h>
#include <typeinfo>
#include <unwind.h>

#include "check.h"

namespace {

int live;  // Counted objects alive; changed atomically (threads below)

struct Counted {
  int v;
  explicit Counted(int x) : v(x) { __atomic_add_fetch(&live, 1, __ATOMIC_RELAXED); }
  Counted(const Counted& o) : v(o.v) { __atomic_add_fetch(&live, 1, __ATOMIC_RELAXED); }
  ~Counted() { __atomic_sub_fetch(&live, 1, __ATOMIC_RELAXED); }
};

int live_now() { return __atomic_load_n(&live, __ATOMIC_RELAXED); }

int throws_seen;  // calls of __cxa_throw, counted by the interposer below

}  // namespace

// Interposed over the library's own: make_exception_ptr must not throw.
extern "C" void __cxa_throw(void* object, std::type_info* type, void (*dtor)(void*)) {
  typedef void (*throw_fn)(void*, std::type_info*, void (*)(void*));
  static throw_fn real = reinterpret_cast<throw_fn>(dlsym(RTLD_NEXT, "__cxa_throw"));
  __atomic_add_fetch(&throws_seen, 1, __ATOMIC_RELAXED);
  real(object, type, dtor);
  __builtin_unreachable();
}

namespace {

// Catches whatever f throws and returns a handle to it.
template <class F>
std::exception_ptr capture(F f) {
  try {
    f();
  } catch (...) {
    return std::current_exception();
  }
  return std::exception_ptr();
}

// The address of the object a handle refers to, as a handler sees it.
const void* caught_address(const std::exception_ptr& p) {
  try {
    std::rethrow_exception(p);
  } catch (const Counted& c) {
    return &c;
  } catch (...) {
  }
  return nullptr;
}

void handles_and_lifetimes() {
  std::exception_ptr none;
  CHECK(!none);
  CHECK(none == nullptr);
  CHECK(std::current_exception() == nullptr);
  CHECK(none.__cxa_exception_type() == nullptr);

  const void* thrown_at = nullptr;
  std::exception_ptr p;
  try {
    throw Counted(7);
  } catch (Counted& c) {
    thrown_at = &c;
    p = std::current_exception();
    CHECK(p.__cxa_exception_type() == &typeid(Counted));
    CHECK(std::current_exception() == p);
  }
  CHECK(p != nullptr);
  CHECK_EQ(live_now(), 1);  // outlives its handler

  std::exception_ptr q = p;
  CHECK(q == p);
  p = nullptr;  // the copy keeps the object
  CHECK_EQ(live_now(), 1);
  q = q;  // self-assignment keeps it too
  CHECK_EQ(live_now(), 1);

  try {
    std::rethrow_exception(q);
  } catch (Counted& c) {
    CHECK(&c == thrown_at);  // the same object, not a copy
    CHECK_EQ(c.v, 7);
    CHECK_EQ(std::uncaught_exceptions(), 0);
    CHECK(std::current_exception() == q);  // primary object, not the dependent
  }
  CHECK_EQ(live_now(), 1);

  std::exception_ptr r;
  r.swap(q);
  CHECK(!q);
  CHECK(r);
  r = std::exception_ptr();
  CHECK_EQ(live_now(), 0);  // last handle gone after the handler: destroyed once

  // Released while the handler still runs: the handler's count keeps it.
  try {
    throw Counted(8);
  } catch (Counted& c) {
    { std::exception_ptr tmp = std::current_exception(); }
    CHECK_EQ(live_now(), 1);
    CHECK_EQ(c.v, 8);
  }
  CHECK_EQ(live_now(), 0);

  // A handle taken in an outer handler after `throw;` is the first object.
  std::exception_ptr outer = capture([&] {
    try {
      throw Counted(9);
    } catch (Counted& c) {
      thrown_at = &c;
      throw;
    }
  });
  CHECK(caught_address(outer) == thrown_at);
  outer = nullptr;
  CHECK_EQ(live_now(), 0);
}

// ---- one handle rethrown in two threads at once ----

struct RethrowJob {
  std::exception_ptr p;
  const void* want;
  int rounds;
  int mismatches;
  int* gate;
};

void* rethrow_loop(void* arg) {
  RethrowJob* job = static_cast<RethrowJob*>(arg);
  __atomic_sub_fetch(job->gate, 1, __ATOMIC_ACQ_REL);
  while (__atomic_load_n(job->gate, __ATOMIC_ACQUIRE) != 0) {
  }
  for (int i = 0; i < job->rounds; ++i) {
    std::exception_ptr copy = job->p;  // copies made and dropped in both threads
    if (caught_address(copy) != job->want) ++job->mismatches;
  }
  return nullptr;
}

void rethrow_in_two_threads() {
  std::exception_ptr p = capture([] { throw Counted(11); });
  const void* want = caught_address(p);
  CHECK(want != nullptr);
  int gate = 2;
  RethrowJob jobs[2] = {{p, want, 2000, 0, &gate}, {p, want, 2000, 0, &gate}};
  pthread_t t[2];
  for (int i = 0; i < 2; ++i) CHECK(pthread_create(&t[i], nullptr, rethrow_loop, &jobs[i]) == 0);
  for (int i = 0; i < 2; ++i) pthread_join(t[i], nullptr);
  CHECK_EQ(jobs[0].mismatches, 0);
  CHECK_EQ(jobs[1].mismatches, 0);
  CHECK_EQ(live_now(), 1);
  jobs[0].p = nullptr;
  jobs[1].p = nullptr;
  p = nullptr;
  CHECK_EQ(live_now(), 0);
}

// ---- an exception of another language ----

int foreign_cleanups;

void foreign_cleanup(_Unwind_Reason_Code, _Unwind_Exception*) { ++foreign_cleanups; }

void raise_foreign() {
  static _Unwind_Exception u;
  u.exception_class = 0x4f544845522d2d00ULL;  // "OTHER--"
  u.exception_cleanup = foreign_cleanup;
  _Unwind_RaiseException(&u);
}

void foreign_exception() {
  bool caught = false;
  try {
    raise_foreign();
  } catch (...) {
    caught = true;
    CHECK(std::current_exception() == nullptr);
  }
  CHECK(caught);
  CHECK_EQ(foreign_cleanups, 1);
}

// ---- make_exception_ptr ----

bool copy_throws;

struct Touchy {
  int v;
  explicit Touchy(int x) : v(x) {}
  Touchy(Touchy&& o) noexcept : v(o.v) {}
  Touchy(const Touchy& o) : v(o.v) {
    if (copy_throws) throw 42;
  }
};

void make_ptr() {
  int throws_before = throws_seen;
  {
    std::exception_ptr p = std::make_exception_ptr(Counted(5));
    CHECK_EQ(throws_seen, throws_before);  // built in place, never thrown
    CHECK_EQ(live_now(), 1);
    CHECK(p.__cxa_exception_type() == &typeid(Counted));
    try {
      std::rethrow_exception(p);
    } catch (const Counted& c) {
      CHECK_EQ(c.v, 5);
    }
  }
  CHECK_EQ(live_now(), 0);

  // A copy constructor that throws: the handle holds what it threw.
  copy_throws = true;
  std::exception_ptr p = std::make_exception_ptr(Touchy(3));
  copy_throws = false;
  CHECK(p.__cxa_exception_type() == &typeid(int));
  int got = 0;
  try {
    std::rethrow_exception(p);
  } catch (int v) {
    got = v;
  }
  CHECK_EQ(got, 42);
}

// ---- nested exceptions ----

struct Level {  // polymorphic, so rethrow_if_nested can look into it
  int n;
  explicit Level(int x) : n(x) {}
  virtual ~Level() {}
};
struct Sealed final : std::exception {};
struct OwnNested : std::nested_exception {
  int n = 77;
};

void dive(int n) {
  if (n == 0) throw Counted(0);
  try {
    dive(n - 1);
  } catch (...) {
    std::throw_with_nested(Level(n));
  }
}

void nested_at_depth() {
  std::exception_ptr cur = capture([] { dive(5); });
  int order[8];
  int k = 0;
  while (cur && k < 8) {
    std::exception_ptr next;
    try {
      std::rethrow_exception(cur);
    } catch (const Level& l) {
      order[k++] = l.n;
      CHECK(dynamic_cast<const std::nested_exception*>(&l) != nullptr);
      next = capture([&] { std::rethrow_if_nested(l); });
      CHECK(next != nullptr);
    } catch (const Counted& c) {
      order[k++] = 100 + c.v;
    }
    cur = next;
  }
  const int want[] = {5, 4, 3, 2, 1, 100};
  CHECK_EQ(k, 6);
  for (int i = 0; i < 6 && i < k; ++i) CHECK_EQ(order[i], want[i]);
  CHECK_EQ(live_now(), 0);  // every level released

  // What throw_with_nested throws for each kind of argument.
  struct Case {
    const char* label;
    std::exception_ptr p;
    bool nested;
  };
  Case cases[] = {
      {"int", capture([] { std::throw_with_nested(5); }), false},
      {"final class", capture([] { std::throw_with_nested(Sealed()); }), false},
      {"already nested", capture([] { std::throw_with_nested(OwnNested()); }), true},
      {"class", capture([] { std::throw_with_nested(Level(1)); }), true},
  };
  for (Case& c : cases) {
    bool nested = false;
    try {
      std::rethrow_exception(c.p);
    } catch (const std::nested_exception&) {
      nested = true;
    } catch (...) {
    }
    CHECK_AT(nested == c.nested, c.label);
  }
  // Not nested in anything: the wrapper's own pointer is empty, but an
  // exception thrown inside a handler carries the handled one.
  try {
    std::throw_with_nested(OwnNested());
  } catch (const OwnNested& o) {
    CHECK(o.nested_ptr() == nullptr);
    CHECK_EQ(o.n, 77);
  }

  // rethrow_if_nested does nothing for the types it cannot look into.
  struct Plain {
    int x;
  };
  struct Poly {
    virtual ~Poly() {}
  };
  std::rethrow_if_nested(Plain{1});
  std::rethrow_if_nested(Poly());
  std::rethrow_if_nested(5);
}

void rethrow_null() { std::rethrow_exception(std::exception_ptr()); }

void rethrow_empty_nested() {
  std::nested_exception n;  // nothing being handled
  n.rethrow_nested();
}

}  // namespace

int main() {
  handles_and_lifetimes();
  rethrow_in_two_threads();
  foreign_exception();
  make_ptr();
  nested_at_depth();
  CHECK_DEATH(rethrow_null, SIGABRT, 0, "terminate called without an active exception\n");
  CHECK_DEATH(rethrow_empty_nested, SIGABRT, 0, "terminate called without an active exception\n");
  CHECK_EQ(live_now(), 0);
  return check::report();
}
