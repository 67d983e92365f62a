// std::abs for every arithmetic type, declared by both <cstdlib> and
// <cmath>.
#ifndef _TESSEL_STD_ABS_H
#define _TESSEL_STD_ABS_H

// The C library's own header, not the C++ <stdlib.h> that includes this one.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-include-next"
#include_next <stdlib.h>
#pragma clang diagnostic pop

namespace std {
using ::abs;
inline long abs(long __i) { return ::labs(__i); }
inline long long abs(long long __i) { return ::llabs(__i); }
inline float abs(float __x) { return __builtin_fabsf(__x); }
inline double abs(double __x) { return __builtin_fabs(__x); }
inline long double abs(long double __x) { return __builtin_fabsl(__x); }
}  // namespace std

#endif
