// What the stream tests share besides the buffers: row labels, ASCII text
// of either character type, and what an operation let out.
#ifndef TESSEL_TEST_IO_STREAM_CHECKS_H
#define TESSEL_TEST_IO_STREAM_CHECKS_H

#include <stdio.h>

#include <ios>
#include <streambuf>
#include <string>
#include <system_error>

#include "stream_fixtures.h"

namespace stream_checks {

// "what/area N/type" or "what/how/type".
struct label {
  char text[128];
  label(const char* what, size_t area, const char* type) {
    snprintf(text, sizeof text, "%s/area %zu/%s", what, area, type);
  }
  label(const char* what, const char* how, const char* type) {
    snprintf(text, sizeof text, "%s/%s/%s", what, how, type);
  }
  operator const char*() const { return text; }
};

template <class C>
const char* type_name() {
  return sizeof(C) == 1 ? "char" : "wchar_t";
}

template <class C>
std::basic_string<C> W(const char* s) {
  return fixtures::widen_ascii<C>(s);
}

// nothing; the buffer's own fixture_error; the stream's failure with the
// text and code of basic_ios::clear; anything else.
enum outcome { nothing, original, clear_failure, other };

template <class F>
outcome run(F f) {
  try {
    f();
  } catch (const fixtures::fixture_error&) {
    return original;
  } catch (const std::ios_base::failure& e) {
    const bool ok = std::string(e.what()) == "basic_ios::clear: iostream error" &&
                    e.code() == std::io_errc::stream;
    return ok ? clear_failure : other;
  } catch (...) {
    return other;
  }
  return nothing;
}

// A stream type S with its protected move, swap and set_rdbuf opened.
template <class S>
struct movable : S {
  typedef std::basic_streambuf<typename S::char_type, typename S::traits_type> buf_type;
  explicit movable(buf_type* sb) : S(sb) {}
  movable(movable&& o) : S(static_cast<S&&>(o)) {}
  void swap_with(movable& o) { S::swap(o); }
  using S::set_rdbuf;
};

}  // namespace stream_checks

#endif
