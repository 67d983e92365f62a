// Checks the filesystem tests share: codes as the library reports them, the
// text of a thrown filesystem_error, and a run without privileges.
#ifndef TESSEL_TEST_FILESYSTEM_FS_CHECKS_H
#define TESSEL_TEST_FILESYSTEM_FS_CHECKS_H

#include <stdio.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "check.h"
#include "tree_fixture.h"

namespace fs_checks {

// A failure: errno value err in the generic category.
inline std::error_code code(int err) { return std::error_code(err, std::generic_category()); }
inline bool is_err(const std::error_code& ec, int err) { return ec == code(err); }
// Success as the library reports it: 0 in the system category.
inline bool is_ok(const std::error_code& ec) {
  return ec.value() == 0 && ec.category() == std::system_category();
}

// What a throwing form's exception says: the message, the code's text and
// each path given in brackets.
inline std::string what_of(const char* msg, int err) {
  return std::string("filesystem error: ") + msg + ": " + std::generic_category().message(err);
}
inline std::string what_of(const char* msg, int err, const std::filesystem::path& p1) {
  return what_of(msg, err) + " [" + p1.native() + "]";
}
inline std::string what_of(const char* msg, int err, const std::filesystem::path& p1,
                           const std::filesystem::path& p2) {
  return what_of(msg, err, p1) + " [" + p2.native() + "]";
}

// Runs f, which must throw filesystem_error with the text and code given.
template <class F>
void check_throws(F f, const std::string& what, int err, const char* label) {
  bool thrown = false;
  try {
    f();
  } catch (const std::filesystem::filesystem_error& e) {
    thrown = true;
    CHECK_AT(what == e.what(), label);
    CHECK_AT(is_err(e.code(), err), label);
    if (what != e.what()) fprintf(stderr, "  got \"%s\"\n  want \"%s\"\n", e.what(), what.c_str());
  }
  CHECK_AT(thrown, label);
}

// fn(arg), run without privileges, must exit with 0; skipped where
// privileges cannot be given up.
inline void check_unprivileged(int (*fn)(void*), void* arg, const char* label) {
  int rc = tree::as_unprivileged(fn, arg);
  if (rc == tree::cannot_drop) {
    std::string what = std::string("cannot give up privileges: ") + label;
    check::skip(what.c_str());
  } else
    CHECK_AT(rc == 0, label);
}

}  // namespace fs_checks

#endif
