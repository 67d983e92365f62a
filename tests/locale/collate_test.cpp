// Collation facets of both string ABIs.
#include "check.h"
#include "collate_half.h"

int main() {
  cow_unit::collate_checks();
  sso_unit::collate_checks();
  return check::report();
}
