// The interface between the units of the category test. Each unit sets
// its string ABI before including this; only categories, codes and C
// buffers cross between them.
#ifndef TESSEL_TEST_CATEGORY_H
#define TESSEL_TEST_CATEGORY_H

#include <stddef.h>
#include <system_error>

struct Text {
  char chars[256];
  size_t size;
};

// Categories are named std::_V2::error_category (what programs see as
// std::error_category), so that the unit seeing the older base can include
// this too.

// Built under the copy-on-write ABI.
namespace cow_unit {
// "cow user <n>"; for 0 "nul\0inside" (10 characters).
const std::_V2::error_category& user_category();
// Asked through this ABI's message slot.
Text message(const std::_V2::error_category& cat, int value);
Text system_error_what(int value, const std::_V2::error_category& cat, const char* what);
}  // namespace cow_unit

// Built under the small-buffer ABI.
namespace sso_unit {
// "sso user <n>"; for 0 "nul\0inside".
const std::_V2::error_category& user_category();
Text message(const std::_V2::error_category& cat, int value);
Text system_error_what(int value, const std::_V2::error_category& cat, const char* what);
}  // namespace sso_unit

// Built seeing the older std::error_category.
namespace compat_unit {
void run();
}

#endif
