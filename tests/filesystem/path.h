// The path test's halves, one per string ABI.
#ifndef TESSEL_TEST_FILESYSTEM_PATH_H
#define TESSEL_TEST_FILESYSTEM_PATH_H

namespace cow_unit {
void run();
}
namespace sso_unit {
void run();
}

#endif
