// Type descriptors as objects: equality between copies of one descriptor
// (as two modules each carry their own), the address-only equality of
// names marked local with '*', and the sizes their deleting destructors
// hand to operator delete.
#include <cstddef>
#include <cstdlib>
#include <cxxabi.h>
#include <new>
#include <typeinfo>

#include "check.h"

namespace {

std::size_t deleted_size;

}  // namespace

void operator delete(void* p, std::size_t size) noexcept {
  deleted_size = size;
  std::free(p);
}

struct Base {
  virtual ~Base() {}
};
struct Derived : Base {};

namespace {

using namespace __cxxabiv1;

// Copies of names and descriptors at addresses of their own.
const char int_name[] = "i";
const char derived_name[] = "7Derived";
const char local_name[] = "*N12_GLOBAL__N_15LocalE";
const char local_name2[] = "*N12_GLOBAL__N_15LocalE";

const __fundamental_type_info other_int(int_name);
const __si_class_type_info other_derived(derived_name,
                                         static_cast<const __class_type_info*>(&typeid(Base)));
const __class_type_info local(local_name);
const __class_type_info local_copy(local_name2);
const __class_type_info unmarked(local_name2 + 1);

void equality() {
  CHECK(other_int == typeid(int) && typeid(int) == other_int);
  CHECK(other_derived == typeid(Derived));
  CHECK(!(other_int == typeid(unsigned)));
  CHECK(local == local);
  CHECK(!(local == local_copy));  // same text, but local to each module
  CHECK(!(local == unmarked) && !(unmarked == local));
  CHECK_STR(local.name(), "N12_GLOBAL__N_15LocalE");
}

// An object thrown with a copy of a descriptor is caught by handlers for
// the type, including through the copy's base list.
template <class Catch>
bool caught_as(const std::type_info* type, void* object, void* expected) {
  try {
    __cxa_throw(object, const_cast<std::type_info*>(type), nullptr);
  } catch (Catch& c) {
    return static_cast<void*>(&c) == expected;
  } catch (...) {
  }
  return false;
}

void catching_through_copies() {
  void* i = __cxa_allocate_exception(sizeof(int));
  *static_cast<int*>(i) = 5;
  CHECK(caught_as<int>(&other_int, i, i));

  void* d = __cxa_allocate_exception(sizeof(Derived));
  Derived* obj = ::new (d) Derived;
  CHECK(caught_as<Base>(&other_derived, d, static_cast<Base*>(obj)));

  void* l = __cxa_allocate_exception(sizeof(int));
  CHECK(!caught_as<int>(&local_copy, l, l));
}

void deleting_destructors_pass_the_size() {
  const struct {
    const char* label;
    std::type_info* (*make)();
    std::size_t size;
  } rows[] = {
      {"fundamental", []() -> std::type_info* { return new __fundamental_type_info("i"); }, 16},
      {"array", []() -> std::type_info* { return new __array_type_info("A1_i"); }, 16},
      {"function", []() -> std::type_info* { return new __function_type_info("FvvE"); }, 16},
      {"enum", []() -> std::type_info* { return new __enum_type_info("1E"); }, 16},
      {"class", []() -> std::type_info* { return new __class_type_info("1C"); }, 16},
      {"single base", []() -> std::type_info* { return new __si_class_type_info("1S", nullptr); },
       24},
      {"multiple bases", []() -> std::type_info* { return new __vmi_class_type_info("1M", 0); },
       40},
      {"pointer",
       []() -> std::type_info* { return new __pointer_type_info("Pi", 0, &typeid(int)); }, 32},
      {"member pointer",
       []() -> std::type_info* {
         return new __pointer_to_member_type_info("M1Ci", 0, &typeid(int), nullptr);
       },
       40},
  };
  for (const auto& r : rows) {
    std::type_info* t = r.make();
    deleted_size = 0;
    delete t;
    CHECK_AT(deleted_size == r.size, r.label);
  }
}

}  // namespace

int main() {
  equality();
  catching_through_copies();
  deleting_destructors_pass_the_size();
  return check::report();
}
