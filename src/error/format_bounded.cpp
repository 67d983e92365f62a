/*
 * Expands a few printf conversions into a fixed buffer and turns lack of room into an exception
 * instead of cutting the text short. __vformat_bounded walks the format with one write pointer, d,
 * and hands sizes to __append_size_decimal, whose -1 it converts into a throw.
 * __throw_format_overflow leaves through std::__throw_logic_error, carrying what was written up to
 * d.
 */
#include "error/format_bounded.h"

#include <__tessel/functexcept.h>
#include <string.h>

namespace __zarn_cxx {

int __append_size_decimal(char* dst, size_t room, size_t value) noexcept {
  static const char digits[] = "0123456789";
  // Digits come out last first, so they fill tmp from its end: 305 stores 5, 0, 3 and p stops on
  // the 3. A 64-bit size needs at most 20 digits.
  char tmp[24];
  char* p = tmp + sizeof(tmp);
  do {
    *--p = digits[value % 10];
    value /= 10;
  } while (value != 0);
  const size_t len = static_cast<size_t>(tmp + sizeof(tmp) - p);
  if (len > room) return -1;
  memcpy(dst, p, len);
  return static_cast<int>(len);
}

void __throw_format_overflow(const char* buf, const char* end) {
  static const char prefix[] =
      "not enough space for format expansion (Please submit full bug report at "
      "the libtessel issue tracker):\n    ";
  const size_t prefix_len = sizeof(prefix) - 1;
  // The text has no terminator yet at this point, so its length comes from the pointers.
  const size_t len = static_cast<size_t>(end - buf);
  // Sized from the text itself: it can be as long as the caller's buffer.
  char* text = static_cast<char*>(__builtin_alloca(prefix_len + len + 1));
  memcpy(text, prefix, prefix_len);
  memcpy(text + prefix_len, buf, len);
  text[prefix_len + len] = '\0';
  std::__throw_logic_error(text);
}

size_t __vformat_bounded(char* buf, size_t size, const char* fmt, va_list ap) {
  // With size 0, limit would lie before buf.
  if (size == 0) __throw_format_overflow(buf, buf);
  char* d = buf;
  // One place always stays free for the terminator.
  char* const limit = buf + size - 1;
  while (*fmt != '\0') {
    if (d == limit) __throw_format_overflow(buf, d);
    if (fmt[0] == '%') {
      if (fmt[1] == 's') {
        for (const char* s = va_arg(ap, const char*); *s != '\0'; ++s) {
          if (d == limit) __throw_format_overflow(buf, d);
          *d++ = *s;
        }
        fmt += 2;
        continue;
      }
      // fmt[2] is read only once fmt[1] is known to be 'z', so a '%' that ends the format never
      // leads past its terminator.
      if (fmt[1] == 'z' && fmt[2] == 'u') {
        const int len =
            __append_size_decimal(d, static_cast<size_t>(limit - d), va_arg(ap, size_t));
        if (len <= 0) __throw_format_overflow(buf, d);
        d += len;
        fmt += 3;
        continue;
      }
      if (fmt[1] == '%') {
        *d++ = '%';
        fmt += 2;
        continue;
      }
      // Any other '%' is an ordinary character; what follows it is read
      // afresh.
    }
    *d++ = *fmt++;
  }
  *d = '\0';
  return static_cast<size_t>(d - buf);
}

}  // namespace __zarn_cxx
