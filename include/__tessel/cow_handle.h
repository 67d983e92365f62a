// A one-pointer handle on a copy-on-write string representation, usable
// from units of either string ABI. Classes that must look the same under
// both ABIs keep their text in one (the exception classes' messages), and
// units of the small-buffer ABI use it to hand copy-on-write strings across
// (error-category messages, facet shims, stream and filesystem failures).
// The members are the library's own, defined in a copy-on-write unit; the
// handle shares one representation among its copies and never leaks it, so
// copying never allocates and never throws.
#ifndef _TESSEL_COW_HANDLE_H
#define _TESSEL_COW_HANDLE_H

#include <__tessel/abi_mode.h>
#include <__tessel/string_fwd.h>
#include <__tessel/string_layout.h>
#include <cstddef>

namespace __zarn_cxx {

template <class _CharT>
struct __cow_handle {
  // The characters (NUL-terminated) of a copy-on-write representation,
  // whose header lies right before them.
  const _CharT* _M_p;

  // The shared empty representation: allocates nothing.
  __cow_handle() noexcept;
  // A new representation of __n characters from __s; a null __s with a
  // non-zero __n throws std::logic_error, failed allocation propagates.
  __cow_handle(const _CharT* __s, std::size_t __n);
  // From a NUL-terminated text; null throws std::logic_error.
  explicit __cow_handle(const _CharT* __s);
  __cow_handle(const __cow_handle&) noexcept;
  __cow_handle(__cow_handle&&) noexcept;
  __cow_handle& operator=(const __cow_handle&) noexcept;
  __cow_handle& operator=(__cow_handle&&) noexcept;
  ~__cow_handle();

#if !_TESSEL_USE_CXX11_ABI
  // Shares the string's representation (a leaked one is copied first).
  explicit __cow_handle(const std::basic_string<_CharT>& __s);
  std::basic_string<_CharT> _M_str() const;
#endif

  const _CharT* c_str() const noexcept { return _M_p; }
  std::size_t size() const noexcept { return __cow_header_of(_M_p)->_M_length; }
};

typedef __cow_handle<char> __cow_string;

}  // namespace __zarn_cxx

#endif
