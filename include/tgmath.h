/* -*- C++ -*-
   In C++ <tgmath.h> is <ctgmath>: the type-generic calls are <cmath>'s
   overloads, here also in the global namespace as <math.h> declares them,
   and <complex>. */
#ifdef __cplusplus
#include <ctgmath>
#include <math.h>
#else
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-include-next"
#include_next <tgmath.h>
#pragma clang diagnostic pop
#endif
