/* -*- C++ -*-
   In C++ <complex.h> is <ccomplex>, that is <complex>: the C header's
   macros (complex, I) would break C++ code. */
#ifdef __cplusplus
#include <ccomplex>
#else
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-include-next"
#include_next <complex.h>
#pragma clang diagnostic pop
#endif
