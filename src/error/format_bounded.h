// The bounded formatter behind std::__throw_out_of_range_fmt: %s, %zu and
// %% into a caller's buffer, never past its end.
#ifndef TESSEL_SRC_ERROR_FORMAT_BOUNDED_H
#define TESSEL_SRC_ERROR_FORMAT_BOUNDED_H

#include <stdarg.h>
#include <stddef.h>

namespace __zarn_cxx {

// Formats into buf (size bytes, the terminator included) and returns the
// number of characters written before the terminator. A conversion other
// than %s, %zu or %% is copied as it stands. Text that does not fit throws
// std::logic_error (see __throw_format_overflow).
size_t __vformat_bounded(char* buf, size_t size, const char* fmt, va_list ap);

// Writes the decimal digits of value (no terminator) and returns their
// count, or -1 (writing nothing) when more than room would be needed.
int __append_size_decimal(char* dst, size_t room, size_t value) noexcept;

// Throws std::logic_error with a fixed prefix followed by the text
// formatted so far, [buf, end).
[[noreturn]] void __throw_format_overflow(const char* buf, const char* end);

}  // namespace __zarn_cxx

#endif
