// Monetary formatting and parsing through the facets of both string ABIs,
// and a program's facets of either ABI answering through the other.
#include <string.h>

#include <locale>

#include "check.h"
#include "money_half.h"

namespace {

typedef std::locale (*maker)(const std::locale&);
typedef bool (*put_check)(const std::locale&, const char*, long double, const char*);
typedef int (*digits_reader)(const std::locale&, const char*, char*, size_t);
typedef int (*units_reader)(const std::locale&, const char*, long double*);

struct half {
  const char* name;
  maker with_program_money;
  put_check put_is;
  digits_reader get_digits;
  units_reader get_units;
};
const half halves[] = {
    {"cow", cow_unit::with_program_money, cow_unit::put_is, cow_unit::get_digits,
     cow_unit::get_units},
    {"sso", sso_unit::with_program_money, sso_unit::put_is, sso_unit::get_digits,
     sso_unit::get_units},
};

const int fail = std::ios_base::failbit;
const int eof = std::ios_base::eofbit;

// Installed in one ABI, the facets answer through both: the other side's
// slot forwards each call. A failed read through a forwarding facet
// reports the state and leaves the caller's value alone.
void program_facets() {
  for (const half& by : halves)
    for (const half& via : halves) {
      const std::locale l = by.with_program_money(std::locale::classic());
      const bool shim = &by != &via;
      char row[32];
      snprintf(row, sizeof row, "%s via %s", by.name, via.name);
      CHECK_AT(via.put_is(l, "-12", 0, "[-12]") && via.put_is(l, nullptr, 5, "L"), row);
      char digits[16];
      CHECK_AT(via.get_digits(l, "5", digits, sizeof digits) == eof && strcmp(digits, "42") == 0,
               row);
      CHECK_AT(via.get_digits(l, "x", digits, sizeof digits) == fail &&
                   strcmp(digits, shim ? "#" : "-1") == 0,
               row);
      long double units = 7;
      CHECK_AT(via.get_units(l, "5", &units) == eof && units == 42, row);
      units = 7;
      CHECK_AT(via.get_units(l, "x", &units) == fail && units == (shim ? 7 : -1), row);
    }
}

// Combining the monetary category takes both ABIs' facets along.
void combined() {
  const std::locale de("de_DE.UTF-8");
  const std::locale mixed(std::locale::classic(), de, std::locale::monetary);
  for (const half& h : halves) {
    CHECK(h.put_is(mixed, "-123456", 0, "-1.234,56 "));
    char digits[16];
    CHECK(h.get_digits(mixed, "-1.234,56 ", digits, sizeof digits) == eof &&
          strcmp(digits, "-123456") == 0);
  }
}

}  // namespace

int main() {
  cow_unit::money_checks();
  sso_unit::money_checks();
  program_facets();
  combined();
  return check::report();
}
