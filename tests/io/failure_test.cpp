// The stream failure classes of both string ABIs, the one object the
// library throws, and the iostream error category.
#include <errno.h>
#include <string.h>

#include <ios>
#include <stdexcept>
#include <string>
#include <system_error>

#include "check.h"
#include "failure.h"

namespace {

// Plain functions rather than lambdas with captures, because catches_failure takes a bare function
// pointer.
void throw_plain() { std::__throw_ios_failure("basic_ios::clear"); }
void throw_errno() { std::__throw_ios_failure("file", ENOSPC); }
void throw_zero() { std::__throw_ios_failure("zero", 0); }

void category() {
  const std::error_category& c = std::iostream_category();
  // Error categories compare by address, so each call has to return the same object or equal codes
  // would stop matching.
  CHECK(&c == &std::iostream_category());
  CHECK_STR(c.name(), "iostream");
  CHECK(c.message(1) == "iostream error");
  // Only value 1 has its own text; 0 and the values on either side share the fallback.
  CHECK(c.message(0) == "Unknown error");
  CHECK(c.message(2) == "Unknown error");
  CHECK(c.message(-1) == "Unknown error");
  const std::error_code ec = std::io_errc::stream;
  CHECK(ec.value() == 1 && &ec.category() == &c);
  CHECK(std::make_error_condition(std::io_errc::stream).category() == c);
  CHECK(std::is_error_code_enum<std::io_errc>::value);
}

// Every handler that may catch it does, with the same text.
void handlers() {
  const char* const want = "basic_ios::clear: iostream error";
  // One thrown object has to match the handler in both halves, each compiled against its own
  // failure class.
  CHECK(cow_unit::catches_failure(throw_plain, want));
  CHECK(sso_unit::catches_failure(throw_plain, want));
  // Counts the handlers reached: three base classes plus the final catch-all make 4, so a throw
  // that misses its handler leaves the total short.
  int caught = 0;
  try {
    throw_plain();
  } catch (const std::system_error& e) {
    ++caught;
    CHECK_STR(e.what(), want);
    CHECK(e.code() == std::io_errc::stream);
  }
  try {
    throw_plain();
  } catch (const std::runtime_error& e) {
    ++caught;
    CHECK_STR(e.what(), want);
  }
  try {
    throw_plain();
  } catch (const std::exception& e) {
    ++caught;
    CHECK_STR(e.what(), want);
  }
  try {
    throw_plain();
  } catch (const std::logic_error&) {
  } catch (...) {
    ++caught;  // not a logic_error
  }
  CHECK_EQ(caught, 4);
}

// An errno value gives that value of the system category; 0 the
// iostream code.
void codes() {
  // Built at run time because the wording after the prefix comes from the C library.
  const std::string want_errno = std::string("file: ") + strerror(ENOSPC);
  CHECK(cow_unit::catches_failure(throw_errno, want_errno.c_str()));
  CHECK(sso_unit::catches_failure(throw_errno, want_errno.c_str()));
  try {
    throw_errno();
  } catch (const std::ios_base::failure& f) {
    // Equality needs both value and category to match, so ENOSPC in the generic category would not
    // pass.
    CHECK(f.code() == std::error_code(ENOSPC, std::system_category()));
  }
  try {
    throw_zero();
  } catch (const std::ios_base::failure& f) {
    CHECK(f.code() == std::io_errc::stream);
    CHECK_STR(f.what(), "zero: iostream error");
  }
}

// The small-buffer class's constructors.
void constructors() {
  const std::ios_base::failure a(std::string("text"));
  CHECK_STR(a.what(), "text: iostream error");
  CHECK(a.code() == std::io_errc::stream);
  // An explicit code replaces the stream default, and its message follows the caller's text after
  // a colon and a space.
  const std::ios_base::failure b("chars", std::error_code(EIO, std::generic_category()));
  CHECK(std::string(b.what()) == std::string("chars: ") + strerror(EIO));
  const std::ios_base::failure c(std::string("str"), std::make_error_code(std::io_errc::stream));
  CHECK_STR(c.what(), "str: iostream error");
  const std::ios_base::failure d("default");
  CHECK(d.code() == std::io_errc::stream);
}

}  // namespace

int main() {
  category();
  handlers();
  codes();
  constructors();
  // The value from report becomes the exit status, so it has to come after all four groups.
  return check::report();
}
