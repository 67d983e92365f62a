// Built with -fno-rtti: every public header compiles without a warning,
// what such programs use works, facets are found through their ids (a
// facet of a derived class replacing a standard one too), and exceptions
// thrown by headers and by the library are caught by type.
#include "public_headers.h"

#include <string.h>

#include "check.h"
#include "reduced_modes.h"

#if __cpp_rtti
#error "built with run-time type information"
#endif

namespace {

// A derived facet installed under its base's id.
struct comma_point : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  std::string do_grouping() const override { return "\3"; }
  char do_thousands_sep() const override { return '.'; }
};

struct counter_facet : std::locale::facet {
  static std::locale::id id;
  int value = 7;
};
std::locale::id counter_facet::id;

}  // namespace

int main() {
  reduced::exercise();

  std::locale loc(std::locale::classic(), new comma_point);
  CHECK(std::has_facet<std::numpunct<char>>(loc));
  CHECK(std::use_facet<std::numpunct<char>>(loc).decimal_point() == ',');
  std::ostringstream o;
  o.imbue(loc);
  o << std::fixed << std::setprecision(1) << 1234567.5;
  CHECK_STR(o.str().c_str(), "1.234.567,5");

  CHECK(!std::has_facet<counter_facet>(std::locale::classic()));
  const std::locale with(std::locale::classic(), new counter_facet);
  CHECK(std::has_facet<counter_facet>(with) && std::use_facet<counter_facet>(with).value == 7);
  bool caught = false;
  try {
    (void)std::use_facet<counter_facet>(std::locale::classic());
  } catch (const std::bad_cast&) {
    caught = true;
  }
  CHECK(caught);

  caught = false;
  try {
    (void)std::optional<int>().value();
  } catch (const std::bad_optional_access& e) {
    caught = strcmp(e.what(), "bad optional access") == 0;
  }
  CHECK(caught);
  caught = false;
  try {
    (void)std::vector<int>().at(0);
  } catch (const std::out_of_range&) {
    caught = true;
  }
  CHECK(caught);
  std::any a = std::string("held");
  CHECK(std::any_cast<std::string>(&a) != nullptr && std::any_cast<int>(&a) == nullptr);
  return check::report();
}
