/* -*- C++ -*-
   <stdlib.h> as C++ declares it: the C library's header with the overloads
   <cstdlib> adds, abs of long, long long and the floating types, and div of
   long and long long. */
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-include-next"
#include_next <stdlib.h>
#pragma clang diagnostic pop

#if defined(__cplusplus) && !defined(_TESSEL_STDLIB_H) && !defined(__need_malloc_and_calloc)
#define _TESSEL_STDLIB_H
extern "C++" {
#include <cstdlib>
using std::abs;
using std::div;
}
#endif
