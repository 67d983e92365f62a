// The parts of the collate test built once per string ABI.
#ifndef TESSEL_TEST_LOCALE_COLLATE_HALF_H
#define TESSEL_TEST_LOCALE_COLLATE_HALF_H

namespace cow_unit {
void collate_checks();
}
namespace sso_unit {
void collate_checks();
}

#endif
