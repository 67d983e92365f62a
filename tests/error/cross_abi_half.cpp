// What each half does, written once and built under each string ABI, in
// namespace ABI_HALF.
#include "abi_half.h"

#include <stdexcept>
#include <string.h>
#include <string>
#include <utility>

#include "alloc_log.h"
#include "check.h"
#include "cross_abi.h"

namespace ABI_HALF {

// Catches what the other half threw, copies and reads it: the message is
// the exact characters, and neither copying nor assigning allocates.
void catch_and_read(void (*thrower)(), const char* want, size_t want_size) {
  bool caught = false;
  try {
    thrower();
  } catch (const std::logic_error& e) {
    caught = true;
    alloc_log::start();
    std::logic_error copy(e);
    std::logic_error assigned("x");
    const int before = alloc_log::news();
    assigned = copy;
    alloc_log::stop();
    CHECK_EQ(alloc_log::news() - before, 0);
    CHECK_EQ(alloc_log::news(), 1);  // only "x"
    CHECK(copy.what() == e.what() && assigned.what() == e.what());
    CHECK_EQ(rep_length(copy.what()), want_size);
    CHECK(memcmp(copy.what(), want, want_size + 1) == 0);
  } catch (const std::runtime_error& e) {
    caught = true;
    alloc_log::start();
    std::runtime_error copy(e);
    alloc_log::stop();
    CHECK_EQ(alloc_log::news(), 0);
    CHECK(copy.what() == e.what());
    CHECK_EQ(rep_length(copy.what()), want_size);
    CHECK(memcmp(copy.what(), want, want_size + 1) == 0);
  }
  CHECK(caught);
}

// Owners of one message: a string argument (copy-on-write half only), the
// exception, its copies; moving leaves "" behind.
void owners() {
#if !_TESSEL_USE_CXX11_ABI
  const std::string arg("three owners");
  std::runtime_error first(arg);
  std::runtime_error second(first);
  CHECK(first.what() == arg.data() && second.what() == arg.data());
  CHECK_EQ(rep_count(arg.data()), 2);
  // A leaked argument may still be written through: the message is a copy.
  std::string leaked("leaked");
  (void)&leaked[0];
  std::runtime_error from_leaked(leaked);
  leaked[0] = 'L';
  CHECK_STR(from_leaked.what(), "leaked");
  CHECK_EQ(rep_count(from_leaked.what()), 0);
#else
  // A small-buffer argument is copied: embedded NULs and all.
  const std::string arg("two\0owners", 10);
  std::runtime_error first(arg);
  std::runtime_error second(first);
  CHECK(first.what() != arg.data() && second.what() == first.what());
  CHECK_EQ(rep_length(first.what()), 10);
  CHECK_EQ(rep_count(first.what()), 1);
#endif
  std::logic_error moved("moving");
  std::logic_error to(std::move(moved));
  CHECK_STR(moved.what(), "");
  CHECK_STR(to.what(), "moving");
  std::logic_error swapped("other");
  swapped = std::move(to);
  CHECK_STR(swapped.what(), "moving");
  CHECK_STR(to.what(), "other");

  bool null_refused = false;
  try {
    std::runtime_error e(static_cast<const char*>(nullptr));
  } catch (const std::logic_error& e) {
    null_refused = strcmp(e.what(), "basic_string::_S_construct null not valid") == 0;
  }
  CHECK(null_refused);
}

}  // namespace ABI_HALF
