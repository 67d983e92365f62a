// The global locale: what default-constructed locales copy, and what the
// C library's locale follows when it has a name.
#include <locale.h>
#include <locale>
#include <string>

#include "check.h"

namespace {
struct F : std::locale::facet {
  static std::locale::id id;
};
std::locale::id F::id;
}  // namespace

int main() {
  const char* const de = "de_DE.UTF-8";
  CHECK(std::locale() == std::locale::classic());

  const std::locale d(de);
  const std::locale old = std::locale::global(d);
  CHECK(old == std::locale::classic());
  CHECK_STR(setlocale(LC_ALL, nullptr), de);
  CHECK(std::locale() == d);

  // An unnamed global locale leaves the C library's as it was.
  const std::locale unnamed(std::locale::classic(), new F);
  const std::locale prev = std::locale::global(unnamed);
  CHECK(prev == d);
  CHECK_STR(setlocale(LC_ALL, nullptr), de);
  CHECK(std::locale() == unnamed);
  CHECK(std::has_facet<F>(std::locale()));

  // A mixed name reaches the C library whole.
  const std::locale mixed(std::locale::classic(), d, std::locale::numeric);
  std::locale::global(mixed);
  const std::string want = mixed.name();
  CHECK_STR(setlocale(LC_ALL, nullptr), want.c_str());
  CHECK_STR(setlocale(LC_NUMERIC, nullptr), de);
  CHECK_STR(setlocale(LC_CTYPE, nullptr), "C");

  const std::locale last = std::locale::global(std::locale::classic());
  CHECK(last == mixed);
  CHECK_STR(setlocale(LC_ALL, nullptr), "C");
  CHECK(std::locale() == std::locale::classic());
  return check::report();
}
