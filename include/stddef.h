/* -*- C++ -*-
   <stddef.h> as C++ declares it: the compiler's header, and ::nullptr_t.
   A C library header asking for single types (__need_size_t, ...) gets
   the compiler's header alone. */
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-include-next"
#include_next <stddef.h>
#pragma clang diagnostic pop

#if defined(__cplusplus) && !defined(_TESSEL_STDDEF_H) && !defined(__need_ptrdiff_t) && \
    !defined(__need_size_t) && !defined(__need_wchar_t) && !defined(__need_NULL) &&     \
    !defined(__need_wint_t) && !defined(__need_STDDEF_H_misc)
#define _TESSEL_STDDEF_H
extern "C++" {
#include <cstddef>
using std::nullptr_t;
}
#endif
