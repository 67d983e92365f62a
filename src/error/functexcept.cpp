// The throw helpers: every standard exception the library raises leaves
// through one of these. A throw expression allocates the object with
// __cxa_allocate_exception, constructs it in place (freeing it again if
// the constructor throws) and passes it to __cxa_throw.
#define _TESSEL_USE_CXX11_ABI 0
#include <__tessel/bad_function_call.h>
#include <__tessel/functexcept.h>
#include <__tessel/regex_error.h>
#include <new>
#include <stdarg.h>
#include <stdexcept>
#include <string.h>
#include <typeinfo>

#include "error/format_bounded.h"

namespace std {

void __throw_bad_exception() { throw bad_exception(); }
void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_cast() { throw bad_cast(); }
void __throw_bad_typeid() { throw bad_typeid(); }
void __throw_logic_error(const char* __s) { throw logic_error(__s); }
void __throw_domain_error(const char* __s) { throw domain_error(__s); }
void __throw_invalid_argument(const char* __s) { throw invalid_argument(__s); }
void __throw_length_error(const char* __s) { throw length_error(__s); }
void __throw_out_of_range(const char* __s) { throw out_of_range(__s); }
void __throw_runtime_error(const char* __s) { throw runtime_error(__s); }
void __throw_range_error(const char* __s) { throw range_error(__s); }
void __throw_overflow_error(const char* __s) { throw overflow_error(__s); }
void __throw_underflow_error(const char* __s) { throw underflow_error(__s); }
void __throw_bad_function_call() { throw bad_function_call(); }
void __throw_regex_error(regex_constants::error_type __ecode) { throw regex_error(__ecode); }

// The text is formatted on the stack, before anything is allocated. The
// callers' formats are fixed texts: 512 bytes leave room for any number of
// sizes and the names they pass.
void __throw_out_of_range_fmt(const char* __fmt, ...) {
  const size_t __size = strlen(__fmt) + 512;
  char* const __buf = static_cast<char*>(__builtin_alloca(__size));
  va_list __ap;
  va_start(__ap, __fmt);
  __zarn_cxx::__vformat_bounded(__buf, __size, __fmt, __ap);
  va_end(__ap);
  throw out_of_range(__buf);
}

}  // namespace std
