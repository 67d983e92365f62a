/* -*- C++ -*-
   <wchar.h> as C++ declares it: the C library's header with the search
   functions' const-correct pairs (wcschr, wcspbrk, wcsrchr, wcsstr,
   wmemchr) where the C library leaves them out. */
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-include-next"
#include_next <wchar.h>
#pragma clang diagnostic pop

#if defined(__cplusplus) && !defined(_TESSEL_WCHAR_H)
#define _TESSEL_WCHAR_H
extern "C++" {
#include <cwchar>
}
#endif
