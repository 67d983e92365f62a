// The parts of the messages test built once per string ABI.
#ifndef TESSEL_TEST_LOCALE_MESSAGES_HALF_H
#define TESSEL_TEST_LOCALE_MESSAGES_HALF_H

#include <locale>

namespace cow_unit {
void messages_checks(const char* dir);
// Through the half's own facet types:
int locale_open(const std::locale& l, const char* name, const char* dir);
bool locale_get_is(const std::locale& l, int c, const char* dfault, const char* want);
bool locale_get_wide_is(const std::locale& l, int c, const wchar_t* dfault, const wchar_t* want);
void locale_close(const std::locale& l, int c);
// l with a messages<char> of the half's ABI whose catalog "own" is 7 and
// whose translations bracket the default; the last catalog it closed.
std::locale with_own_messages(const std::locale& l);
int own_closed();
}  // namespace cow_unit
namespace sso_unit {
void messages_checks(const char* dir);
// Through the half's own facet types:
int locale_open(const std::locale& l, const char* name, const char* dir);
bool locale_get_is(const std::locale& l, int c, const char* dfault, const char* want);
bool locale_get_wide_is(const std::locale& l, int c, const wchar_t* dfault, const wchar_t* want);
void locale_close(const std::locale& l, int c);
// l with a messages<char> of the half's ABI whose catalog "own" is 7 and
// whose translations bracket the default; the last catalog it closed.
std::locale with_own_messages(const std::locale& l);
int own_closed();
}  // namespace sso_unit

#endif
