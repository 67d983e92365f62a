// The library's throw helpers. Inline code never writes a throw expression
// for a standard exception: it calls one of these, which build the object in
// the runtime's exception storage and throw it.
#ifndef _TESSEL_FUNCTEXCEPT_H
#define _TESSEL_FUNCTEXCEPT_H

#include <__tessel/config.h>

namespace std {

namespace regex_constants {
enum error_type : int;
}

[[noreturn]] void __throw_bad_exception();
[[noreturn]] void __throw_bad_alloc();
[[noreturn]] void __throw_bad_cast();
[[noreturn]] void __throw_bad_typeid();
[[noreturn]] void __throw_logic_error(const char*);
[[noreturn]] void __throw_domain_error(const char*);
[[noreturn]] void __throw_invalid_argument(const char*);
[[noreturn]] void __throw_length_error(const char*);
[[noreturn]] void __throw_out_of_range(const char*);
// Formats with %s, %zu and %% only; anything else is copied as it stands.
[[noreturn]] void __throw_out_of_range_fmt(const char*, ...)
    __attribute__((__format__(__printf__, 1, 2)));
[[noreturn]] void __throw_runtime_error(const char*);
[[noreturn]] void __throw_range_error(const char*);
[[noreturn]] void __throw_overflow_error(const char*);
[[noreturn]] void __throw_underflow_error(const char*);
[[noreturn]] void __throw_bad_function_call();
[[noreturn]] void __throw_regex_error(regex_constants::error_type);
[[noreturn]] void __throw_system_error(int);

}  // namespace std

#endif
