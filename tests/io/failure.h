// The halves of the failure test: each catches what the library throws as
// its own string ABI's ios_base::failure.
#ifndef TESSEL_TEST_IO_FAILURE_H
#define TESSEL_TEST_IO_FAILURE_H

namespace cow_unit {
// Runs thrower; true when it threw an ios_base::failure whose what() is
// want.
bool catches_failure(void (*thrower)(), const char* want);
}  // namespace cow_unit

namespace sso_unit {
bool catches_failure(void (*thrower)(), const char* want);
}  // namespace sso_unit

#endif
