// The parts of the money test built once per string ABI. Strings handed
// across are plain text: each half has its own string type.
#ifndef TESSEL_TEST_LOCALE_MONEY_HALF_H
#define TESSEL_TEST_LOCALE_MONEY_HALF_H

#include <stddef.h>

#include <locale>

namespace cow_unit {
void money_checks();
// l with a money_get<char> and a money_put<char> of the half's ABI: the
// reader takes the whole input as 42 units, or fails on an 'x' after
// storing -1; the writer brackets the digits and writes 'L' for a long
// double.
std::locale with_program_money(const std::locale& l);
// Through the half's own facets: whether the text written for digits
// (units when digits is null) is want, and the state and result of a read.
bool put_is(const std::locale& l, const char* digits, long double units, const char* want);
int get_digits(const std::locale& l, const char* input, char* digits, size_t n);
int get_units(const std::locale& l, const char* input, long double* units);
}  // namespace cow_unit
namespace sso_unit {
void money_checks();
// l with a money_get<char> and a money_put<char> of the half's ABI: the
// reader takes the whole input as 42 units, or fails on an 'x' after
// storing -1; the writer brackets the digits and writes 'L' for a long
// double.
std::locale with_program_money(const std::locale& l);
// Through the half's own facets: whether the text written for digits
// (units when digits is null) is want, and the state and result of a read.
bool put_is(const std::locale& l, const char* digits, long double units, const char* want);
int get_digits(const std::locale& l, const char* input, char* digits, size_t n);
int get_units(const std::locale& l, const char* input, long double* units);
}  // namespace sso_unit

#endif
