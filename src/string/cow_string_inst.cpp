// The library's instances of the copy-on-write string for char and
// wchar_t, with their unique static data and double-versioned primitives.
#define _TESSEL_USE_CXX11_ABI 0
#define _TESSEL_COW_STRING_DATA_EXTERNAL
#include <string>

#include "__tessel_asm.h"

#pragma clang diagnostic ignored "-Wundefined-var-template"

namespace std {

template class allocator<char>;
template class allocator<wchar_t>;

#define TESSEL_COW_INSTANCES(C)                                                              \
  template class basic_string<C>;                                                           \
  template C* basic_string<C>::_S_construct(C*, C*, const allocator<C>&, forward_iterator_tag); \
  template C* basic_string<C>::_S_construct(const C*, const C*, const allocator<C>&,         \
                                            forward_iterator_tag);                           \
  template C* basic_string<C>::_S_construct(basic_string<C>::iterator, basic_string<C>::iterator, \
                                            const allocator<C>&, forward_iterator_tag);      \
  template basic_string<C>::basic_string(C*, C*, const allocator<C>&);                       \
  template basic_string<C>::basic_string(const C*, const C*, const allocator<C>&);           \
  template basic_string<C>::basic_string(basic_string<C>::iterator, basic_string<C>::iterator, \
                                         const allocator<C>&);                               \
  template basic_string<C> operator+(const C*, const basic_string<C>&);                     \
  template basic_string<C> operator+(C, const basic_string<C>&);                            \
  template basic_string<C> operator+(const basic_string<C>&, const basic_string<C>&);

TESSEL_COW_INSTANCES(char)
TESSEL_COW_INSTANCES(wchar_t)

// The figures the assembler definitions below spell out.
static_assert(sizeof(basic_string<char>) == sizeof(void*), "one pointer");
static_assert(basic_string<char>::npos == ~0UL, "npos");
static_assert((((~0UL - sizeof(__zarn_cxx::__cow_header)) / sizeof(char)) - 1) / 4 == 0x3FFFFFFFFFFFFFF9UL,
              "char max_size");
static_assert((((~0UL - sizeof(__zarn_cxx::__cow_header)) / sizeof(wchar_t)) - 1) / 4 == 0x0FFFFFFFFFFFFFFEUL,
              "wchar_t max_size");
static_assert(sizeof(__zarn_cxx::__cow_header) + sizeof(wchar_t) <= 32, "empty representation storage");
static_assert(sizeof(wchar_t) == 4, "wchar_t terminal");

}  // namespace std

// One empty representation per character type in the process: a header of
// zeros and a NUL, 32 bytes for either type.
TESSEL_UNIQUE_OBJECT(".data", "aw", "_ZNSs4_Rep20_S_empty_rep_storageE", 8, 32, ".zero 32");
TESSEL_UNIQUE_OBJECT(".data", "aw", "_ZNSbIwSt11char_traitsIwESaIwEE4_Rep20_S_empty_rep_storageE", 8, 32,
                     ".zero 32");
TESSEL_UNIQUE_OBJECT(".rodata", "a", "_ZNSs4_Rep11_S_max_sizeE", 8, 8, ".quad 0x3ffffffffffffff9");
TESSEL_UNIQUE_OBJECT(".rodata", "a", "_ZNSbIwSt11char_traitsIwESaIwEE4_Rep11_S_max_sizeE", 8, 8,
                     ".quad 0x0ffffffffffffffe");
TESSEL_UNIQUE_OBJECT(".rodata", "a", "_ZNSs4_Rep11_S_terminalE", 1, 1, ".byte 0");
TESSEL_UNIQUE_OBJECT(".rodata", "a", "_ZNSbIwSt11char_traitsIwESaIwEE4_Rep11_S_terminalE", 4, 4, ".long 0");
TESSEL_UNIQUE_OBJECT(".rodata", "a", "_ZNSs4nposE", 8, 8, ".quad 0xffffffffffffffff");
TESSEL_UNIQUE_OBJECT(".rodata", "a", "_ZNSbIwSt11char_traitsIwESaIwEE4nposE", 8, 8, ".quad 0xffffffffffffffff");

// Primitives first exported at TESSEL_3.4 and given their present node in
// TESSEL_3.4.5; programs linked against either find them.
#define TESSEL_COW_SYMVER(name) TESSEL_SYMVER_DOUBLE(name, name, "TESSEL_3.4.5", "TESSEL_3.4")
TESSEL_COW_SYMVER("_ZNSs7_M_copyEPcPKcm");
TESSEL_COW_SYMVER("_ZNSs7_M_moveEPcPKcm");
TESSEL_COW_SYMVER("_ZNSs9_M_assignEPcmc");
TESSEL_COW_SYMVER("_ZNKSs11_M_disjunctEPKc");
TESSEL_COW_SYMVER("_ZNKSs15_M_check_lengthEmmPKc");
TESSEL_COW_SYMVER("_ZNSs4_Rep26_M_set_length_and_sharableEm");
TESSEL_COW_SYMVER("_ZNSbIwSt11char_traitsIwESaIwEE7_M_copyEPwPKwm");
TESSEL_COW_SYMVER("_ZNSbIwSt11char_traitsIwESaIwEE7_M_moveEPwPKwm");
TESSEL_COW_SYMVER("_ZNSbIwSt11char_traitsIwESaIwEE9_M_assignEPwmw");
TESSEL_COW_SYMVER("_ZNKSbIwSt11char_traitsIwESaIwEE11_M_disjunctEPKw");
TESSEL_COW_SYMVER("_ZNKSbIwSt11char_traitsIwESaIwEE15_M_check_lengthEmmPKc");
TESSEL_COW_SYMVER("_ZNSbIwSt11char_traitsIwESaIwEE4_Rep26_M_set_length_and_sharableEm");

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
TESSEL_SYMVER_DOUBLE("__tessel_char_traits_eq_char", "_ZNSt11char_traitsIcE2eqERKcS2_", "TESSEL_3.4.5",
                     "TESSEL_3.4");
TESSEL_SYMVER_DOUBLE("__tessel_char_traits_eq_wchar", "_ZNSt11char_traitsIwE2eqERKwS2_", "TESSEL_3.4.5",
                     "TESSEL_3.4");
