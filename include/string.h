/* -*- C++ -*-
   <string.h> as C++ declares it: the C library's header, with <cstring>'s
   const-correct search functions (strchr, strpbrk, strrchr, strstr,
   memchr). */
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-include-next"
#include_next <string.h>
#pragma clang diagnostic pop

#if defined(__cplusplus) && !defined(_TESSEL_STRING_H)
#define _TESSEL_STRING_H
extern "C++" {
#include <cstring>
}
#endif
