// The C++17 feature-test macros: each header of feature_macros.txt, alone
// in a unit of its own (generated), defines its macros with C++17's values
// or fails to compile, and each row's facility works; no header defines a
// macro of a facility the library lacks.
#include "public_headers.h"

#include "check.h"
#include "feature_fixture.h"
#include "feature_units.h"  // the absent macros' checks, FEATURE_UNITS

namespace {
void check_row(const char* row, bool ok) { CHECK_AT(ok, row); }
}  // namespace

#define FEATURE_DECLARE(unit) void feature_##unit(feature_check*);
FEATURE_UNITS(FEATURE_DECLARE)
#define FEATURE_CALL(unit) feature_##unit(check_row);

int main() {
  FEATURE_UNITS(FEATURE_CALL)
  return check::report();
}
