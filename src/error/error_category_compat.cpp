// The older category base, std::error_category, and its two singletons,
// kept for programs built against them. Their codes and conditions still
// hold the revised categories: an error_code can only point at a
// std::_V2::error_category, so the answers below name those.
#define _TESSEL_USE_CXX11_ABI 0
#define _TESSEL_ERROR_CATEGORY_COMPAT
#include <string.h>
#include <system_error>

#include "error/error_category_compat.h"

namespace std {

error_category::error_category() noexcept {}
error_category::~error_category() {}

namespace {

string strerror_message(int __e) { return string(strerror(__e)); }

struct generic_error_category final : error_category {
  const char* name() const noexcept override { return "generic"; }
  string message(int __e) const override { return strerror_message(__e); }
};

struct system_error_category final : error_category {
  const char* name() const noexcept override { return "system"; }
  string message(int __e) const override { return strerror_message(__e); }
};

// The base constructor is out of line, so these are built at start-up,
// before any other initialiser of the library; never destroyed, so they
// stay usable while static destructors run.
[[clang::no_destroy]] __attribute__((__init_priority__(101)))
generic_error_category generic_instance;
[[clang::no_destroy]] __attribute__((__init_priority__(101))) system_error_category system_instance;

}  // namespace

error_condition error_category::default_error_condition(int __i) const noexcept {
  if (this == &system_instance) return error_condition(__i, _V2::system_category());
  return error_condition(__i, _V2::generic_category());
}

bool error_category::equivalent(int __i, const error_condition& __cond) const noexcept {
  return default_error_condition(__i) == __cond;
}

bool error_category::equivalent(const error_code& __code, int __i) const noexcept {
  if (this == &system_instance)
    return __code.category() == _V2::system_category() && __code.value() == __i;
  if (this == &generic_instance)
    return __code.category() == _V2::generic_category() && __code.value() == __i;
  return false;
}

const error_category& generic_category() noexcept { return generic_instance; }
const error_category& system_category() noexcept { return system_instance; }

}  // namespace std
