// The library's instances of the copy-on-write string for char and
// wchar_t, and their double-versioned primitives. The static data (unique
// objects) is generated from symbols/.
#define _TESSEL_USE_CXX11_ABI 0
#define _TESSEL_COW_STRING_DATA_EXTERNAL
// Before <string>: its inline literal operators already instantiate the
// other character types' strings, whose static data lives elsewhere.
#pragma clang diagnostic ignored "-Wundefined-var-template"
#include <string>

#include "tessel_exports.h"

namespace std {

template class allocator<char>;
template class allocator<wchar_t>;

#define TESSEL_COW_INSTANCES(C)                                                                   \
  template class basic_string<C>;                                                                 \
  template C* basic_string<C>::_S_construct(C*, C*, const allocator<C>&, forward_iterator_tag);   \
  template C* basic_string<C>::_S_construct(const C*, const C*, const allocator<C>&,              \
                                            forward_iterator_tag);                                \
  template C* basic_string<C>::_S_construct(basic_string<C>::iterator, basic_string<C>::iterator, \
                                            const allocator<C>&, forward_iterator_tag);           \
  template basic_string<C>::basic_string(C*, C*, const allocator<C>&);                            \
  template basic_string<C>::basic_string(const C*, const C*, const allocator<C>&);                \
  template basic_string<C>::basic_string(basic_string<C>::iterator, basic_string<C>::iterator,    \
                                         const allocator<C>&);                                    \
  template basic_string<C> operator+(const C*, const basic_string<C>&);                           \
  template basic_string<C> operator+(C, const basic_string<C>&);                                  \
  template basic_string<C> operator+(const basic_string<C>&, const basic_string<C>&);

TESSEL_COW_INSTANCES(char)
TESSEL_COW_INSTANCES(wchar_t)

// The figures the generated unique objects (symbols/common/string.syms)
// spell out.
static_assert(sizeof(basic_string<char>) == sizeof(void*), "one pointer");
static_assert(basic_string<char>::npos == TESSEL_UNIQUE__ZNSs4nposE, "npos");
static_assert(basic_string<wchar_t>::npos == TESSEL_UNIQUE__ZNSbIwSt11char_traitsIwESaIwEE4nposE,
              "npos");
static_assert((((~0UL - sizeof(__zarn_cxx::__cow_header)) / sizeof(char)) - 1) / 4 ==
                  TESSEL_UNIQUE__ZNSs4_Rep11_S_max_sizeE,
              "char max_size");
static_assert((((~0UL - sizeof(__zarn_cxx::__cow_header)) / sizeof(wchar_t)) - 1) / 4 ==
                  TESSEL_UNIQUE__ZNSbIwSt11char_traitsIwESaIwEE4_Rep11_S_max_sizeE,
              "wchar_t max_size");
static_assert(sizeof(__zarn_cxx::__cow_header) + sizeof(wchar_t) <= 32,
              "empty representation storage");
static_assert(sizeof(wchar_t) == 4, "wchar_t terminal");

}  // namespace std

// char_traits<>::eq is inline everywhere; these out-of-line copies carry
// its exported symbols.
namespace __zarn_cxx {
bool __char_traits_eq_char(const char& __a, const char& __b) noexcept
    __asm__("__tessel_char_traits_eq_char");
bool __char_traits_eq_char(const char& __a, const char& __b) noexcept {
  return std::char_traits<char>::eq(__a, __b);
}
bool __char_traits_eq_wchar(const wchar_t& __a, const wchar_t& __b) noexcept
    __asm__("__tessel_char_traits_eq_wchar");
bool __char_traits_eq_wchar(const wchar_t& __a, const wchar_t& __b) noexcept {
  return std::char_traits<wchar_t>::eq(__a, __b);
}
}  // namespace __zarn_cxx

// The primitives and char_traits<>::eq first exported at TESSEL_3.4 and
// given their present node in TESSEL_3.4.5 (programs linked against either
// find them): the .symver pairs marked unit=cow_string_inst in symbols/.
TESSEL_EXPORTS(cow_string_inst);
