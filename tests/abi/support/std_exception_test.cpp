// The root exception classes: how compiled code and the runtime throw them,
// their what() texts, their hierarchy, and their deleting destructors.
#include <cstddef>
#include <cstdlib>
#include <cxxabi.h>
#include <new>
#include <typeinfo>

#include "check.h"

// Raises each exception in a table and checks the dynamic type and what() text that a handler
// sees. Each row is raised a second time to learn whether a std::bad_alloc handler would take it.
// After that, one heap object of each root class is deleted through a base pointer, and the
// replaced operator delete leaves the size it was given in this variable for the loop to read.
static std::size_t sized_delete_size;

// Replaced: the library's deleting destructors must come through here.
void operator delete(void* p, std::size_t n) noexcept {
  sized_delete_size = n;
  std::free(p);
}

namespace {

struct Base {
  virtual ~Base() {}
};
struct Derived : Base {};
struct Other : Base {};

// The empty asm claims to read and rewrite v in a register, so the optimiser must forget what it
// knew about the value. Casts, typeid and virtual deletes on the result therefore happen at run
// time. T has to fit a general register; the calls here pass pointers.
template <class T>
T opaque(T v) {
  __asm__ volatile("" : "+r"(v));
  return v;
}

struct Row {
  const char* label;
  void (*raise)();
  const std::type_info& type;
  const char* what;
  bool is_bad_alloc;
};

const Row rows[] = {
    {"__cxa_bad_cast", [] { abi::__cxa_bad_cast(); }, typeid(std::bad_cast), "std::bad_cast",
     false},
    {"__cxa_bad_typeid", [] { abi::__cxa_bad_typeid(); }, typeid(std::bad_typeid),
     "std::bad_typeid", false},
    {"__cxa_throw_bad_array_new_length", [] { abi::__cxa_throw_bad_array_new_length(); },
     typeid(std::bad_array_new_length), "std::bad_array_new_length", true},
    {"__cxa_throw_bad_array_length", [] { abi::__cxa_throw_bad_array_length(); },
     typeid(std::bad_array_length), "std::bad_array_length", true},
    {"dynamic_cast to a reference",
     [] {
       // Other and Derived are siblings under Base, so the cast fails, and a reference has no null
       // result to return.
       Other o;
       (void)dynamic_cast<Derived&>(*opaque<Base*>(&o));
     },
     typeid(std::bad_cast), "std::bad_cast", false},
    {"typeid of a null pointer",
     [] {
       // Base is polymorphic, so typeid evaluates its operand and must throw on null.
       Base* null = opaque<Base*>(nullptr);
       (void)typeid(*null);
     },
     typeid(std::bad_typeid), "std::bad_typeid", false},
    {"std::exception", [] { throw std::exception(); }, typeid(std::exception), "std::exception",
     false},
    {"std::bad_exception", [] { throw std::bad_exception(); }, typeid(std::bad_exception),
     "std::bad_exception", false},
    {"std::bad_alloc", [] { throw std::bad_alloc(); }, typeid(std::bad_alloc), "std::bad_alloc",
     true},
};

}  // namespace

static_assert(sizeof(std::exception) == 8 && sizeof(std::bad_exception) == 8 &&
                  sizeof(std::bad_alloc) == 8 && sizeof(std::bad_array_new_length) == 8 &&
                  sizeof(std::bad_array_length) == 8 && sizeof(std::bad_cast) == 8 &&
                  sizeof(std::bad_typeid) == 8,
              "one virtual-table pointer each");

int main() {
  for (const Row& r : rows) {
    bool caught = false;
    try {
      r.raise();
    } catch (const std::exception& e) {
      caught = true;
      CHECK_AT(typeid(e) == r.type, r.label);
      CHECK_STR(e.what(), r.what);
    }
    CHECK_AT(caught, r.label);
    // The array-length classes are allocation failures too.
    caught = false;
    try {
      // Needs its own try, because the std::exception handler above would take every row first.
      r.raise();
    } catch (const std::bad_alloc&) {
      caught = true;
    } catch (...) {
    }
    CHECK_AT(caught == r.is_bad_alloc, r.label);
  }

  // Deleting destructors free the 8 bytes through the sized operator delete.
  std::exception* const objects[] = {new std::exception,        new std::bad_exception,
                                     new std::bad_alloc,        new std::bad_array_new_length,
                                     new std::bad_array_length, new std::bad_cast,
                                     new std::bad_typeid};
  for (std::exception* e : objects) {
    // Cleared each round, so a delete that bypasses the sized operator leaves 0 instead of the
    // previous 8.
    sized_delete_size = 0;
    // Fetched now because e is destroyed before the check uses the label.
    const char* label = e->what();
    delete opaque(e);
    CHECK_AT(sized_delete_size == 8, label);
  }

  // The descriptors of the two marker types exist, without bases.
  CHECK_STR(typeid(abi::__forced_unwind).name(), "N10__cxxabiv115__forced_unwindE");
  CHECK_STR(typeid(abi::__foreign_exception).name(), "N10__cxxabiv119__foreign_exceptionE");
  return check::report();
}
