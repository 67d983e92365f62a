// The library's instances of the input and bidirectional streams, their
// extractors and the input manipulators for char and wchar_t.
#define _TESSEL_USE_CXX11_ABI 0
#include <iomanip>
#include <istream>

#include "tessel_exports.h"

namespace std {

// Explicit instantiations put compiled input-stream code into the library, for programs that
// merely declare these templates to link against. A class line emits the ordinary members for one
// character type, but neither member templates nor free functions, so the macro and the lines
// after it name those one signature at a time.
template class basic_istream<char>;
template class basic_istream<wchar_t>;
// Instantiating a derived class does not instantiate its bases, so basic_istream needs its own
// lines above.
template class basic_iostream<char>;
template class basic_iostream<wchar_t>;

// The short& and int& extractors are plain members, which the class lines already cover; the
// standard has them read a long and check its range.
#define _TESSEL_EXTRACT(_CharT)                                                           \
  template basic_istream<_CharT>& basic_istream<_CharT>::_M_extract(unsigned short&);     \
  template basic_istream<_CharT>& basic_istream<_CharT>::_M_extract(unsigned int&);       \
  template basic_istream<_CharT>& basic_istream<_CharT>::_M_extract(long&);               \
  template basic_istream<_CharT>& basic_istream<_CharT>::_M_extract(unsigned long&);      \
  template basic_istream<_CharT>& basic_istream<_CharT>::_M_extract(bool&);               \
  template basic_istream<_CharT>& basic_istream<_CharT>::_M_extract(long long&);          \
  template basic_istream<_CharT>& basic_istream<_CharT>::_M_extract(unsigned long long&); \
  template basic_istream<_CharT>& basic_istream<_CharT>::_M_extract(float&);              \
  template basic_istream<_CharT>& basic_istream<_CharT>::_M_extract(double&);             \
  template basic_istream<_CharT>& basic_istream<_CharT>::_M_extract(long double&);        \
  template basic_istream<_CharT>& basic_istream<_CharT>::_M_extract(void*&);              \
  template basic_istream<_CharT>& operator>>(basic_istream<_CharT>&, _CharT&);            \
  template basic_istream<_CharT>& operator>>(basic_istream<_CharT>&, _CharT*);            \
  template basic_istream<_CharT>& ws(basic_istream<_CharT>&);                             \
  template basic_istream<_CharT>& operator>>(basic_istream<_CharT>&, _Resetiosflags);     \
  template basic_istream<_CharT>& operator>>(basic_istream<_CharT>&, _Setiosflags);       \
  template basic_istream<_CharT>& operator>>(basic_istream<_CharT>&, _Setbase);           \
  template basic_istream<_CharT>& operator>>(basic_istream<_CharT>&, _Setfill<_CharT>);   \
  template basic_istream<_CharT>& operator>>(basic_istream<_CharT>&, _Setprecision);      \
  template basic_istream<_CharT>& operator>>(basic_istream<_CharT>&, _Setw);
_TESSEL_EXTRACT(char)
_TESSEL_EXTRACT(wchar_t)
#undef _TESSEL_EXTRACT

template istream& operator>>(istream&, unsigned char&);
// The signed and unsigned char overloads are templates over the traits alone and take a char
// stream, so they have no wchar_t form and cannot go into the macro.
template istream& operator>>(istream&, signed char&);
template istream& operator>>(istream&, unsigned char*);
template istream& operator>>(istream&, signed char*);

// src/io/ios_init.cpp builds cin and wcin in storage of the same 280 bytes under the other value
// of _TESSEL_USE_CXX11_ABI, so the size must not depend on it.
static_assert(sizeof(istream) == 280 && sizeof(wistream) == 280, "input stream");
// Both halves share one virtual basic_ios, hence 288 and not 280 + 272 = 552.
static_assert(sizeof(iostream) == 288 && sizeof(wiostream) == 288, "bidirectional stream");
static_assert(sizeof(istream::sentry) == 1 && sizeof(wistream::sentry) == 1, "input sentry");

}  // namespace std

// ignore() and ignore(long) keep their first node beside the present one
// (the .symver pairs marked unit=istream_inst in symbols/).
TESSEL_EXPORTS(istream_inst);
