// The parts of the messages test built once per string ABI.
#ifndef TESSEL_TEST_LOCALE_MESSAGES_HALF_H
#define TESSEL_TEST_LOCALE_MESSAGES_HALF_H

namespace cow_unit {
void messages_checks(const char* dir);
}
namespace sso_unit {
void messages_checks(const char* dir);
}

#endif
