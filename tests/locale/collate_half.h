// The parts of the collate test built once per string ABI.
#ifndef TESSEL_TEST_LOCALE_COLLATE_HALF_H
#define TESSEL_TEST_LOCALE_COLLATE_HALF_H

#include <locale>

namespace cow_unit {
void collate_checks();
// Through the half's own facet types:
int locale_compare(const std::locale& l, const char* a, const char* b);
int locale_compare_wide(const std::locale& l, const wchar_t* a, const wchar_t* b);
bool locale_transform_is(const std::locale& l, const char* s, const char* want);
const void* collate_address(const std::locale& l);
// l with a collate<char> of the half's ABI that orders backwards.
std::locale with_reverse_collate(const std::locale& l);
// base with from's collate<char> of the half's ABI.
std::locale combine_collate(const std::locale& base, const std::locale& from);
}  // namespace cow_unit
namespace sso_unit {
void collate_checks();
// Through the half's own facet types:
int locale_compare(const std::locale& l, const char* a, const char* b);
int locale_compare_wide(const std::locale& l, const wchar_t* a, const wchar_t* b);
bool locale_transform_is(const std::locale& l, const char* s, const char* want);
const void* collate_address(const std::locale& l);
// l with a collate<char> of the half's ABI that orders backwards.
std::locale with_reverse_collate(const std::locale& l);
// base with from's collate<char> of the half's ABI.
std::locale combine_collate(const std::locale& base, const std::locale& from);
}  // namespace sso_unit

#endif
