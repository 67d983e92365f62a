// Collation facets of both string ABIs, alone and in locales.
#include <locale>
#include <string>

#include "check.h"
#include "collate_half.h"

namespace {

// Both ABIs' facets give the same answer.
#define BOTH_COMPARE(l, a, b, want) \
  CHECK(cow_unit::locale_compare(l, a, b) == (want) && sso_unit::locale_compare(l, a, b) == (want))

// The classic and named locales hold the facets of both ABIs; combining
// the collate category takes both, and a program's facet of either ABI
// answers through the other.
void in_locales() {
  const std::locale& c = std::locale::classic();
  const std::locale de("de_DE.UTF-8");
  const char* const apfel = "\xc3\x84pfel";
  // "C" orders bytes; German puts the umlaut with its letter.
  BOTH_COMPARE(c, apfel, "Zebra", 1);
  BOTH_COMPARE(de, apfel, "Zebra", -1);
  CHECK(cow_unit::locale_compare_wide(de, L"\u00c4pfel", L"Zebra") == -1 &&
        sso_unit::locale_compare_wide(de, L"\u00c4pfel", L"Zebra") == -1);
  CHECK(cow_unit::locale_compare_wide(c, L"\u00c4pfel", L"Zebra") == 1 &&
        sso_unit::locale_compare_wide(c, L"\u00c4pfel", L"Zebra") == 1);
  CHECK(de(std::string(apfel), std::string("Zebra")) &&
        !c(std::string(apfel), std::string("Zebra")));

  BOTH_COMPARE(std::locale(c, de, std::locale::collate), apfel, "Zebra", -1);
  BOTH_COMPARE(std::locale(de, c, std::locale::collate), apfel, "Zebra", 1);
  BOTH_COMPARE(std::locale(de, c, std::locale::ctype), apfel, "Zebra", -1);

  const std::locale reversed[] = {cow_unit::with_reverse_collate(c),
                                  sso_unit::with_reverse_collate(c)};
  for (const std::locale& l : reversed) {
    BOTH_COMPARE(l, "a", "b", 1);
    CHECK(cow_unit::locale_transform_is(l, "abc", "cba") &&
          sso_unit::locale_transform_is(l, "abc", "cba"));
  }
  // A shim of a shim is the facet it wraps.
  const std::locale back = cow_unit::combine_collate(c, reversed[1]);
  CHECK(sso_unit::collate_address(back) == sso_unit::collate_address(reversed[1]));
  BOTH_COMPARE(back, "a", "b", 1);
}

}  // namespace

int main() {
  cow_unit::collate_checks();
  sso_unit::collate_checks();
  in_locales();
  return check::report();
}
