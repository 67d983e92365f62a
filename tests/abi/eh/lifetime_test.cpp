// Lifetime of thrown objects and the per-thread counts: every object is
// destroyed exactly once, at the end of the last handler that holds it, and
// std::uncaught_exceptions() follows throw, catch and rethrow.
#include <cxxabi.h>
#include <exception>
#include <pthread.h>
#include <typeinfo>

#include "check.h"

namespace {

thread_local int live, made, destroyed;

struct Obj {
  int id;
  explicit Obj(int i) : id(i) { ++live, ++made; }
  Obj(const Obj& o) : id(o.id) { ++live, ++made; }
  ~Obj() { --live, ++destroyed; }
};

void reset() { live = made = destroyed = 0; }

int uncaught() { return std::uncaught_exceptions(); }

// Records the uncaught count seen by its destructor during unwinding.
struct Probe {
  int* seen;
  ~Probe() { *seen = uncaught(); }
};

__attribute__((noinline)) void throw_obj(int id, int* seen) {
  Probe p{seen};
  throw Obj(id);
}

__attribute__((noinline)) void rethrow_here() { throw; }

// A destructor that throws and catches its own exception while another is
// unwinding through it.
struct Juggler {
  int* inner_seen;
  int* handler_seen;
  ~Juggler() {
    try {
      Probe p{inner_seen};
      throw Obj(99);
    } catch (Obj& o) {
      *handler_seen = uncaught();
      CHECK_EQ(o.id, 99);
      CHECK(__cxxabiv1::__cxa_current_exception_type() == &typeid(Obj));
    }
  }
};

void nested_catch_of_one_object() {
  reset();
  int seen = -1;
  try {
    throw_obj(1, &seen);
  } catch (Obj& a) {
    CHECK_EQ(seen, 1);
    CHECK_EQ(uncaught(), 0);
    CHECK(std::uncaught_exception() == false);
    CHECK_EQ(live, 1);
    try {
      throw;
    } catch (Obj& b) {
      CHECK(&a == &b);
      CHECK_EQ(uncaught(), 0);
      CHECK_EQ(live, 1);
    }
    CHECK_EQ(live, 1);  // still held by the outer handler
    CHECK(__cxxabiv1::__cxa_current_exception_type() == &typeid(Obj));
  }
  CHECK_EQ(live, 0);
  CHECK_EQ(made, 1);
  CHECK(__cxxabiv1::__cxa_current_exception_type() == nullptr);
}

void rethrow_to_outer_handler() {
  reset();
  int seen = -1, seen_rethrow = -1;
  const Obj* inner = nullptr;
  try {
    try {
      throw_obj(2, &seen);
    } catch (Obj& o) {
      inner = &o;
      Probe p{&seen_rethrow};
      CHECK_EQ(uncaught(), 0);
      rethrow_here();  // from a callee, not lexically in the handler
    }
  } catch (const Obj& o) {
    CHECK(&o == inner);
    CHECK_EQ(seen_rethrow, 1);
    CHECK_EQ(uncaught(), 0);
    CHECK_EQ(live, 1);
  }
  CHECK_EQ(live, 0);
  CHECK_EQ(made, 1);
}

void catch_by_value_copies_once() {
  reset();
  int seen;
  try {
    throw_obj(3, &seen);
  } catch (Obj o) {
    CHECK_EQ(o.id, 3);
    CHECK_EQ(live, 2);
  }
  CHECK_EQ(live, 0);
  CHECK_EQ(made, 2);
}

void throw_in_destructor_during_unwinding() {
  reset();
  int inner_seen = -1, handler_seen = -1, outer_seen = -1;
  try {
    Juggler j{&inner_seen, &handler_seen};
    throw_obj(4, &outer_seen);
  } catch (Obj& o) {
    CHECK_EQ(o.id, 4);
    CHECK_EQ(uncaught(), 0);
    CHECK_EQ(live, 1);
  }
  CHECK_EQ(outer_seen, 1);
  CHECK_EQ(inner_seen, 2);    // both in flight
  CHECK_EQ(handler_seen, 1);  // the outer one still is
  CHECK_EQ(live, 0);
  CHECK_EQ(made, 2);
}

void new_exception_inside_handler() {
  reset();
  try {
    throw Obj(5);
  } catch (Obj& outer) {
    try {
      throw Obj(6);
    } catch (Obj& inner) {
      CHECK_EQ(inner.id, 6);
      CHECK_EQ(live, 2);
    }
    CHECK_EQ(live, 1);  // the inner one ended first
    CHECK_EQ(outer.id, 5);
    try {
      throw 7;
    } catch (int) {
      CHECK(__cxxabiv1::__cxa_current_exception_type() == &typeid(int));
    }
    CHECK(__cxxabiv1::__cxa_current_exception_type() == &typeid(Obj));
  }
  CHECK_EQ(live, 0);
}

void replaced_while_rethrowing() {
  // The handler of a rethrown exception throws a new one: the first object
  // is released as both of its handlers unwind, not leaked.
  reset();
  try {
    try {
      throw Obj(8);
    } catch (Obj&) {
      try {
        throw;
      } catch (Obj&) {
        throw Obj(9);
      }
    }
  } catch (Obj& o) {
    CHECK_EQ(o.id, 9);
    CHECK_EQ(live, 1);
  }
  CHECK_EQ(live, 0);
  CHECK_EQ(made, 2);
}

void uncaught_in_destructors_of_nested_throws() {
  // Two exceptions in flight at once: a destructor that throws from inside
  // a try during unwinding, seen from a destructor of the inner one.
  reset();
  struct Deep {
    int* seen;
    ~Deep() {
      try {
        int s = -1;
        try {
          throw_obj(10, &s);
        } catch (...) {
          *seen = s;
        }
      } catch (...) {
      }
    }
  };
  int deep = -1, outer = -1;
  try {
    Deep d{&deep};
    throw_obj(11, &outer);
  } catch (Obj& o) {
    CHECK_EQ(o.id, 11);
  }
  CHECK_EQ(deep, 2);
  CHECK_EQ(outer, 1);
  CHECK_EQ(live, 0);
}

// Per-thread state: threads throwing at once never see each other's counts.
void* thrash(void* arg) {
  long ok = 1;
  for (int i = 0; i < 2000; ++i) {
    int seen = -1;
    try {
      throw_obj(i, &seen);
    } catch (Obj& o) {
      if (o.id != i || seen != 1 || uncaught() != 0) ok = 0;
    }
    if (uncaught() != 0) ok = 0;
  }
  return reinterpret_cast<void*>(ok);
}

void threads_keep_their_own_state() {
  pthread_t t[4];
  for (pthread_t& x : t) CHECK(pthread_create(&x, nullptr, thrash, nullptr) == 0);
  for (pthread_t& x : t) {
    void* r = nullptr;
    pthread_join(x, &r);
    CHECK(r == reinterpret_cast<void*>(1));
  }
}

}  // namespace

int main() {
  CHECK_EQ(uncaught(), 0);
  nested_catch_of_one_object();
  rethrow_to_outer_handler();
  catch_by_value_copies_once();
  throw_in_destructor_during_unwinding();
  new_exception_inside_handler();
  replaced_while_rethrowing();
  uncaught_in_destructors_of_nested_throws();
  threads_keep_their_own_state();
  CHECK_EQ(uncaught(), 0);
  CHECK(__cxxabiv1::__cxa_current_exception_type() == nullptr);
  return check::report();
}
