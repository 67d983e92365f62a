// The C library's locale object as the facets hold it.
#ifndef _TESSEL_C_LOCALE_H
#define _TESSEL_C_LOCALE_H

struct __locale_struct;

#include <__tessel/ios_flags.h>

namespace std {
typedef __locale_struct* __c_locale;

// Converts a numeral already in the "C" locale's form; an unparsable or
// partly parsed numeral, or one out of range, sets failbit.
template <class _Tp>
void __convert_to_v(const char* __s, _Tp& __v, _Ios_Iostate& __err,
                    const __c_locale& __cloc) noexcept;
template <>
void __convert_to_v(const char*, float&, _Ios_Iostate&, const __c_locale&) noexcept;
template <>
void __convert_to_v(const char*, double&, _Ios_Iostate&, const __c_locale&) noexcept;
template <>
void __convert_to_v(const char*, long double&, _Ios_Iostate&, const __c_locale&) noexcept;
}  // namespace std

#endif
