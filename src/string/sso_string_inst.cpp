// The library's instances of the small-buffer string for char and wchar_t,
// and the mutable-iterator members kept for older programs. npos, a unique
// object, is generated from symbols/.
#define _TESSEL_USE_CXX11_ABI 1
#define _TESSEL_SSO_STRING_DATA_EXTERNAL
#include <string>

#include "tessel_exports.h"

#ifndef _TESSEL_BUILDING_LIBRARY
#error "the mutable-iterator members are declared only in the library build"
#endif

#pragma clang diagnostic ignored "-Wundefined-var-template"

namespace std {
// Each explicit instantiation has to stand in the namespace that holds its template, so the class
// instances go inside this ABI namespace, whose name is part of the mangled symbols (the __cxx11
// in the npos names checked below). Instantiating the class emits its ordinary members but not its
// member templates, which is why the macro lists _M_construct, the range constructors and insert
// again for their iterator types.
_TESSEL_BEGIN_NAMESPACE_CXX11

#define TESSEL_SSO_INSTANCES(C)                                                                 \
  template class basic_string<C>;                                                               \
  template void basic_string<C>::_M_construct(C*, C*, forward_iterator_tag);                    \
  template void basic_string<C>::_M_construct(const C*, const C*, forward_iterator_tag);        \
  template void basic_string<C>::_M_construct(basic_string<C>::iterator,                        \
                                              basic_string<C>::iterator, forward_iterator_tag); \
  template void basic_string<C>::_M_construct(                                                  \
      basic_string<C>::const_iterator, basic_string<C>::const_iterator, forward_iterator_tag);  \
  template basic_string<C>::basic_string(C*, C*, const allocator<C>&);                          \
  template basic_string<C>::basic_string(const C*, const C*, const allocator<C>&);              \
  template basic_string<C>::basic_string(basic_string<C>::iterator, basic_string<C>::iterator,  \
                                         const allocator<C>&);                                  \
  template basic_string<C>::basic_string(basic_string<C>::const_iterator,                       \
                                         basic_string<C>::const_iterator, const allocator<C>&); \
  template void basic_string<C>::insert(basic_string<C>::iterator, basic_string<C>::iterator,   \
                                        basic_string<C>::iterator);

TESSEL_SSO_INSTANCES(char)
TESSEL_SSO_INSTANCES(wchar_t)

_TESSEL_END_NAMESPACE_CXX11

template basic_string<char> operator+(const basic_string<char>&, const basic_string<char>&);
// The operators are free function templates, which the class instances above don't emit. The
// template arguments are deduced from the parameter types, so a changed parameter type selects
// another overload or matches none. The pointer must be non-null and end in a null character,
// which fixes the length.
template basic_string<char> operator+(const char*, const basic_string<char>&);
// The character counts as exactly one, even '\0': 'a' + "bc" gives "abc".
template basic_string<char> operator+(char, const basic_string<char>&);
// The macro doesn't cover the operators, so the wide set is spelled out to match the char one.
template basic_string<wchar_t> operator+(const basic_string<wchar_t>&,
                                         const basic_string<wchar_t>&);
// Length is counted in wchar_t units, not bytes: L"ab" adds two.
template basic_string<wchar_t> operator+(const wchar_t*, const basic_string<wchar_t>&);
template basic_string<wchar_t> operator+(wchar_t, const basic_string<wchar_t>&);

// The figure the generated unique objects (symbols/common/string.syms) spell
// out.
static_assert(basic_string<char>::npos ==
                      TESSEL_UNIQUE__ZNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEE4nposE &&
                  basic_string<wchar_t>::npos ==
                      TESSEL_UNIQUE__ZNSt7__cxx1112basic_stringIwSt11char_traitsIwESaIwEE4nposE,
              "npos");

}  // namespace std
