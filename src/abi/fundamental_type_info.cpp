// Defining the key function here makes the compiler emit the descriptors
// of the fundamental types (T, T*, T const*). It has no decimal floating
// types, so those are written out by hand; the version script hides the
// extras it emits beyond the exported set.
#include <cxxabi.h>

namespace __cxxabiv1 {
__fundamental_type_info::~__fundamental_type_info() {}
}  // namespace __cxxabiv1

#define TESSEL_DECIMAL_TYPE(code)                                                                  \
  extern "C" const char ts_##code[] __asm__("_ZTS" #code) = #code;                                 \
  extern "C" const char tsp_##code[] __asm__("_ZTSP" #code) = "P" #code;                           \
  extern "C" const char tspk_##code[] __asm__("_ZTSPK" #code) = "PK" #code;                        \
  extern "C" const __cxxabiv1::__fundamental_type_info ti_##code __asm__("_ZTI" #code){ts_##code}; \
  extern "C" const __cxxabiv1::__pointer_type_info tip_##code __asm__("_ZTIP" #code){              \
      tsp_##code, 0, &ti_##code};                                                                  \
  extern "C" const __cxxabiv1::__pointer_type_info tipk_##code __asm__("_ZTIPK" #code){            \
      tspk_##code, __cxxabiv1::__pbase_type_info::__const_mask, &ti_##code};

TESSEL_DECIMAL_TYPE(Df)
TESSEL_DECIMAL_TYPE(Dd)
TESSEL_DECIMAL_TYPE(De)
