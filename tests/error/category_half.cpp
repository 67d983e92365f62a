// The half of the category test that exists once per string ABI, in
// namespace ABI_HALF.
#include "abi_half.h"

#include <stdio.h>
#include <string.h>

#include <string>

#include "category.h"

namespace ABI_HALF {

namespace {

// Copies at most 255 characters and cuts longer text, leaving room for the terminator. The size
// excludes the terminator and memcpy keeps embedded NULs.
Text text_of(const std::string& s) {
  Text t;
  t.size = s.size() < sizeof t.chars ? s.size() : sizeof t.chars - 1;
  memcpy(t.chars, s.data(), t.size);
  t.chars[t.size] = '\0';
  return t;
}

struct UserCategory : std::error_category {
  const char* name() const noexcept override { return ABI_HALF_NAME " user"; }
  std::string message(int value) const override {
    if (value == 0) return std::string("nul\0inside", 10);
    char buf[32];
    snprintf(buf, sizeof buf, ABI_HALF_NAME " user %d", value);
    return buf;
  }
};

// Categories are compared by address, so user_category() must hand out this one object each time.
const UserCategory user;

}  // namespace

const std::error_category& user_category() { return user; }

Text message(const std::error_category& cat, int value) { return text_of(cat.message(value)); }

Text system_error_what(int value, const std::error_category& cat, const char* what) {
  // what() returns a C string, so text_of() receives it only up to its first NUL, unlike the text
  // in message().
  const std::system_error e(std::error_code(value, cat), what);
  return text_of(e.what());
}

}  // namespace ABI_HALF
