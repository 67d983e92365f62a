// How the process ends: the default handler's exact report on stderr, user
// handlers that return or throw, and which handler a thrown exception uses.
#include <cxxabi.h>
#include <exception>
#include <signal.h>
#include <stdio.h>

#include "check.h"

struct Boom : std::exception {
  const char* what() const noexcept override { return "boom"; }
};

// Its what() re-enters the default handler.
struct Recursive : std::exception {
  const char* what() const noexcept override { std::terminate(); }
};

namespace {

void say(const char* s) { fputs(s, stderr); }

[[noreturn]] __attribute__((noinline)) void throw_int() { throw 1; }

void noexcept_thrower() noexcept { throw_int(); }

void first_handler() {
  say("first\n");
  abort();
}
void second_handler() {
  say("second\n");
  abort();
}

struct SwapHandler {
  ~SwapHandler() { std::set_terminate(second_handler); }
};

__attribute__((noinline)) void throw_after_swap() {
  SwapHandler s;
  throw 2;
}

struct Frame {
  ~Frame() { __asm__ volatile("" ::: "memory"); }
};

// Declared here as unable to throw, though it calls `fn`, which does.
extern "C" void eh_test_call(void (*fn)()) noexcept;

volatile bool yes = true;
__attribute__((noinline)) void maybe_throw() {
  if (!yes) throw 0;
}

// The frame has exception tables (for the clean-up of f), but the call to
// eh_test_call comes before the first call-site record: the search ends in
// terminate here.
__attribute__((noinline)) void call_claimed_nothrow(void (*fn)()) {
  eh_test_call(fn);
  Frame f;
  maybe_throw();
}

template <class T>
T* opaque(T* p) {
  __asm__ volatile("" : "+r"(p)::"memory");
  return p;
}

// The call during construction goes through the virtual table, which still
// holds the pure slot.
struct Abstract {
  Abstract() { opaque(this)->f(); }
  virtual void f() = 0;
};
struct Concrete : Abstract {
  void f() override {}
};

struct Row {
  const char* label;
  void (*fn)();
  const char* err;
};

const Row rows[] = {
    {"uncaught std::exception subclass", [] { throw Boom(); },
     "terminate called after throwing an instance of 'Boom'\n  what():  boom\n"},
    {"uncaught int", [] { throw_int(); }, "terminate called after throwing an instance of 'int'\n"},
    {"terminate without an exception", [] { std::terminate(); },
     "terminate called without an active exception\n"},
    {"recursive termination", [] { throw Recursive(); },
     "terminate called after throwing an instance of 'Recursive'\n"
     "  what():  terminate called recursively\n"},
    {"throw out of noexcept",
     [] {
       try {
         noexcept_thrower();
       } catch (int) {
         say("caught\n");
       }
     },
     "terminate called after throwing an instance of 'int'\n"},
    {"no call-site record, handler outside",
     [] {
       try {
         call_claimed_nothrow(throw_int);
       } catch (...) {
         say("caught\n");
       }
     },
     "terminate called after throwing an instance of 'int'\n"},
    {"handler returns",
     [] {
       std::set_terminate([] { say("returning\n"); });
       std::terminate();
     },
     "returning\n"},
    {"handler throws",
     [] {
       std::set_terminate([] {
         say("throwing\n");
         throw 3;
       });
       throw_int();
     },
     "throwing\n"},
    {"handler installed after the throw",
     [] {
       std::set_terminate(first_handler);
       try {
         call_claimed_nothrow(throw_after_swap);
       } catch (...) {
         say("caught\n");
       }
     },
     "first\n"},
    {"null handler acts as the default",
     [] {
       std::set_terminate(nullptr);
       std::terminate();
     },
     "terminate called without an active exception\n"},
    {"rethrow with nothing caught",
     [] {
       std::set_terminate([] {
         fprintf(stderr, "uncaught %d\n", std::uncaught_exceptions());
         abort();
       });
       throw;
     },
     "uncaught 1\n"},
    {"throw out of a destructor during unwinding",
     [] {
       struct Bad {
         ~Bad() noexcept(false) {
           if (yes) throw 4;  // not provably throwing: the handler stays
         }
       };
       try {
         Bad b;
         throw Boom();
       } catch (...) {
         say("caught\n");
       }
     },
     "terminate called after throwing an instance of 'int'\n"},
    {"pure virtual call", [] { Concrete c; },
     "pure virtual method called\nterminate called without an active exception\n"},
    {"deleted virtual slot", [] { __cxxabiv1::__cxa_deleted_virtual(); },
     "deleted virtual method called\nterminate called without an active exception\n"},
};

}  // namespace

int main() {
  for (const Row& r : rows) {
    bool ok = CHECK_DEATH(r.fn, SIGABRT, 0, r.err);
    if (!ok) fprintf(stderr, "  [row: %s]\n", r.label);
  }
  return check::report();
}
