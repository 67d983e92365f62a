// What each failing operation throws: the exception type and the exact
// what() text, and that the failed operation changed nothing.
#define _TESSEL_USE_CXX11_ABI 0
#include <__tessel/bad_function_call.h>
#include <__tessel/functexcept.h>
#include <__tessel/lock_error.h>
#include <__tessel/regex_error.h>
#include <new>
#include <stdexcept>
#include <string.h>
#include <string>
#include <string_view>
#include <typeinfo>

#include "check.h"

namespace {

// Returns a copy of a function-local static, so the caller's string shares its characters with s
// instead of being their sole owner. The at() rows therefore also run on a shared string.
std::string shared_abc() {
  static std::string s("abc");
  return s;
}
// Typed as const char* so that the rows using it select the character-pointer constructors;
// std::string rejects a bare nullptr from C++23 on.
const char* const kNull = nullptr;

struct Row {
  const char* name;
  // A plain function pointer, so a row's lambda can't capture; each one builds what it needs
  // inside its own body.
  void (*op)();
  // Held by reference because type_info can't be copied. The objects typeid names last for the
  // whole program.
  const std::type_info& type;
  const char* what;
};

const Row rows[] = {
    {"string from null text", [] { std::string s(kNull); }, typeid(std::logic_error),
     "basic_string::_S_construct null not valid"},
    {"string from null and a length", [] { std::string s(kNull, 3); }, typeid(std::logic_error),
     "basic_string::_S_construct null not valid"},
    {"wstring from null text", [] { std::wstring s(static_cast<const wchar_t*>(nullptr)); },
     typeid(std::logic_error), "basic_string::_S_construct null not valid"},
    {"reserve beyond max_size",
     [] {
       std::string s;
       // One past the limit is the smallest request that has to be refused.
       s.reserve(s.max_size() + 1);
     },
     typeid(std::length_error), "basic_string::_S_create"},
    {"wide reserve beyond max_size",
     [] {
       std::wstring s;
       // max_size() counts characters, not bytes, so the wide limit is taken from the wstring
       // itself.
       s.reserve(s.max_size() + 1);
     },
     typeid(std::length_error), "basic_string::_S_create"},
    {"at(size())", [] { (void)shared_abc().at(3); }, typeid(std::out_of_range),
     "basic_string::at: __n (which is 3) >= this->size() (which is 3)"},
    {"const at(npos)",
     [] {
       // The const object selects the const overload of at(), where the row above calls the
       // non-const one. The expected text spells npos as 2^64 - 1, so it holds only where size_t
       // has 64 bits.
       const std::string s = shared_abc();
       (void)s.at(std::string::npos);
     },
     typeid(std::out_of_range),
     "basic_string::at: __n (which is 18446744073709551615) >= this->size() (which is 3)"},
    {"string_view at", [] { (void)std::string_view("ab").at(2); }, typeid(std::out_of_range),
     "basic_string_view::at: __pos (which is 2) >= this->size() (which is 2)"},
    {"string_view substr", [] { (void)std::string_view("ab").substr(3); },
     typeid(std::out_of_range),
     "basic_string_view::substr: __pos (which is 3) > __size (which is 2)"},
    {"throw_out_of_range_fmt",
     [] {
       // Variadic arguments aren't converted to match the format, so 7 and 3 are made size_t
       // explicitly for the two %zu.
       std::__throw_out_of_range_fmt("%s: __pos (which is %zu) > this->size() (which is %zu)",
                                     "basic_string::erase", size_t(7), size_t(3));
     },
     typeid(std::out_of_range),
     "basic_string::erase: __pos (which is 7) > this->size() (which is 3)"},
    {"throw_logic_error", [] { std::__throw_logic_error("l"); }, typeid(std::logic_error), "l"},
    {"throw_domain_error", [] { std::__throw_domain_error("d"); }, typeid(std::domain_error), "d"},
    {"throw_invalid_argument", [] { std::__throw_invalid_argument("i"); },
     typeid(std::invalid_argument), "i"},
    {"throw_length_error", [] { std::__throw_length_error("len"); }, typeid(std::length_error),
     "len"},
    {"throw_out_of_range", [] { std::__throw_out_of_range("o"); }, typeid(std::out_of_range), "o"},
    {"throw_runtime_error", [] { std::__throw_runtime_error("r"); }, typeid(std::runtime_error),
     "r"},
    {"throw_range_error", [] { std::__throw_range_error("ra"); }, typeid(std::range_error), "ra"},
    {"throw_overflow_error", [] { std::__throw_overflow_error("ov"); }, typeid(std::overflow_error),
     "ov"},
    {"throw_underflow_error", [] { std::__throw_underflow_error("un"); },
     typeid(std::underflow_error), "un"},
    {"throw_bad_alloc", [] { std::__throw_bad_alloc(); }, typeid(std::bad_alloc), "std::bad_alloc"},
    {"throw_bad_cast", [] { std::__throw_bad_cast(); }, typeid(std::bad_cast), "std::bad_cast"},
    {"throw_bad_typeid", [] { std::__throw_bad_typeid(); }, typeid(std::bad_typeid),
     "std::bad_typeid"},
    {"throw_bad_exception", [] { std::__throw_bad_exception(); }, typeid(std::bad_exception),
     "std::bad_exception"},
    {"throw_bad_function_call", [] { std::__throw_bad_function_call(); },
     typeid(std::bad_function_call), "bad_function_call"},
    {"throw_regex_error", [] { std::__throw_regex_error(std::regex_constants::error_paren); },
     typeid(std::regex_error), "regex_error"},
    {"logic_error from null", [] { std::logic_error e(kNull); }, typeid(std::logic_error),
     "basic_string::_S_construct null not valid"},
};

// An op must throw something derived from std::exception; anything else escapes the loop and ends
// the test.
void texts() {
  for (const Row& row : rows) {
    bool thrown = false;
    try {
      row.op();
    } catch (const std::exception& e) {
      thrown = true;
      // typeid on the reference gives the dynamic type, so the match is exact: an out_of_range
      // would fail a logic_error row even though it derives from it.
      CHECK_AT(typeid(e) == row.type, row.name);
      CHECK_AT(strcmp(e.what(), row.what) == 0, row.name);
      if (strcmp(e.what(), row.what) != 0) fprintf(stderr, "  what(): \"%s\"\n", e.what());
    }
    // Checked outside the handler, since an op that returns normally skips both comparisons above.
    CHECK_AT(thrown, row.name);
  }
}

// A failed range check hands out nothing: the string is not unshared.
void failed_at_leaves_string() {
  // Non-const on purpose: this is the overload that returns a writable reference, so a successful
  // call would have to separate a from b first. Index 5 is past size 3, so it throws instead.
  std::string a("xyz");
  std::string b(a);
  try {
    (void)a.at(5);
  } catch (const std::out_of_range&) {
  }
  // The strings are read through const references because non-const access may itself unshare them
  // and spoil the result.
  const std::string& ca = a;
  const std::string& cb = b;
  CHECK(ca.data() == cb.data());
  // The count is the int 8 bytes before the characters and holds the owners beyond the first: a
  // and b give 1, while a separated string would show 0.
  CHECK_EQ(reinterpret_cast<const int*>(ca.data())[-2], 1);
}

void regex_codes() {
  std::regex_error e(std::regex_constants::error_stack);
  CHECK(e.code() == std::regex_constants::error_stack);
  CHECK_STR(e.what(), "regex_error");
  // what() is virtual, so the same text must come back through the base class.
  std::runtime_error& base = e;
  CHECK_STR(base.what(), "regex_error");
  CHECK_STR(std::lock_error().what(), "std::lock_error");
}

}  // namespace

int main() {
  texts();
  failed_at_leaves_string();
  regex_codes();
  return check::report();
}
