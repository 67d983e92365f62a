// Built with -fno-exceptions: every public header compiles without a
// warning, what such programs use works, and an error the library must
// throw still ends the program with its type and message, whether the
// library or the header throws it.
#include "public_headers.h"

#include <signal.h>
#include <string.h>

#include "check.h"
#include "reduced_modes.h"

#if __cpp_exceptions
#error "built with exceptions"
#endif

namespace {

void vector_at() { (void)std::vector<int>(2).at(5); }
void string_substr() { (void)std::string("abc").substr(9); }
void optional_value() { (void)std::optional<int>().value(); }
void variant_get() { (void)std::get<int>(std::variant<int, long>(1L)); }
void any_cast() { (void)std::any_cast<int>(std::any()); }
void weak_lock() { std::shared_ptr<int> p{std::weak_ptr<int>()}; }
void function_empty() { std::function<void()>()(); }
void bitset_text() { std::bitset<4>(std::string("12")); }
void nested() { std::throw_with_nested(std::logic_error("inner")); }

}  // namespace

int main() {
  reduced::exercise();

  // The terminate handler names the exception's type and its message.
  const struct {
    void (*fn)();
    const char* type;
    const char* what;
  } deaths[] = {
      {vector_at, "std::out_of_range", "vector"},
      {string_substr, "std::out_of_range", "substr"},
      {optional_value, "std::bad_optional_access", "bad optional access"},
      {variant_get, "std::bad_variant_access", "bad variant access"},
      {any_cast, "std::bad_any_cast", ""},
      {weak_lock, "std::bad_weak_ptr", "bad_weak_ptr"},
      {function_empty, "std::bad_function_call", "bad_function_call"},
      {bitset_text, "std::invalid_argument", "bitset"},
      {nested, "std::_Nested_exception<std::logic_error>", "inner"},
  };
  for (const auto& d : deaths) {
    CHECK_AT(CHECK_DEATH(d.fn, SIGABRT, 0, nullptr), d.type);
    const char* out = check::death_output();
    CHECK_AT(strstr(out, "terminate called after throwing an instance of '") != nullptr, d.type);
    CHECK_AT(strstr(out, d.type) != nullptr, d.type);
    CHECK_AT(strstr(out, d.what) != nullptr, d.type);
  }
  return check::report();
}
