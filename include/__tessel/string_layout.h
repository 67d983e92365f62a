// The byte layouts of the two string families. Programs' inline code reads
// them at fixed offsets, and library code that must not see a family's
// class (the cross-ABI handle, the transaction clones, the error category's
// message slot) reads them through these: stated here once, and checked
// against each family's class where it is defined.
#ifndef _TESSEL_STRING_LAYOUT_H
#define _TESSEL_STRING_LAYOUT_H

#include <cstddef>

namespace __zarn_cxx {

// Copy-on-write: the string is one pointer to the characters of a
// representation whose header lies right before them, and a NUL after
// them. Count -1: leaked (someone holds a mutable reference, so the next
// copy must be deep); 0: one owner; n > 0: n + 1 owners. The count is the
// reference-count word of <__tessel/atomicity.h>.
template <class _Size>
struct __cow_rep_header {
  _Size _M_length;
  _Size _M_capacity;
  int _M_refcount;
};

typedef __cow_rep_header<std::size_t> __cow_header;

static_assert(sizeof(__cow_header) == 24 && __builtin_offsetof(__cow_header, _M_capacity) == 8 &&
                  __builtin_offsetof(__cow_header, _M_refcount) == 16 && sizeof(int) == 4,
              "length, capacity, 32-bit count: 24 bytes");

// The header of the representation whose characters start at __p.
template <class _CharT>
inline const __cow_header* __cow_header_of(const _CharT* __p) noexcept {
  return reinterpret_cast<const __cow_header*>(__p) - 1;
}

// Small-buffer: the data pointer, the length, then 16 bytes holding either
// the local characters (with their NUL) or, for a heap string, the
// capacity. A string is local exactly when its pointer points at its own
// buffer.
enum { __sso_buffer_bytes = 16 };

template <class _CharT>
struct __sso_string_layout {
  _CharT* _M_p;
  std::size_t _M_length;
  union {
    _CharT _M_local_buf[__sso_buffer_bytes / sizeof(_CharT)];
    std::size_t _M_allocated_capacity;
  };
};

static_assert(sizeof(__sso_string_layout<char>) == 32 && alignof(__sso_string_layout<char>) == 8 &&
                  __builtin_offsetof(__sso_string_layout<char>, _M_length) == 8 &&
                  __builtin_offsetof(__sso_string_layout<char>, _M_local_buf) == 16,
              "pointer, length, 16-byte union");

}  // namespace __zarn_cxx

#endif
