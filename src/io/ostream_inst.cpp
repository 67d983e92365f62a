// The library's instances of the output streams, their inserters and the
// output manipulators for char and wchar_t.
#define _TESSEL_USE_CXX11_ABI 0
#include <iomanip>
#include <ostream>

namespace std {

// Compiled output-stream code for both character types comes from here. The class lines emit the
// ordinary members; _M_insert, a member template, and the free inserters and manipulators need a
// line for each signature. A signature left out is not made up for by the class lines.
template class basic_ostream<char>;
template class basic_ostream<wchar_t>;

// Short, int and float have no line: the standard writes them by way of long or double, and their
// inserters are plain members. Of the manipulator types only _Setfill depends on the character
// type, since it carries the fill character.
#define _TESSEL_INSERT(_CharT)                                                            \
  template basic_ostream<_CharT>& basic_ostream<_CharT>::_M_insert(long);                 \
  template basic_ostream<_CharT>& basic_ostream<_CharT>::_M_insert(unsigned long);        \
  template basic_ostream<_CharT>& basic_ostream<_CharT>::_M_insert(bool);                 \
  template basic_ostream<_CharT>& basic_ostream<_CharT>::_M_insert(long long);            \
  template basic_ostream<_CharT>& basic_ostream<_CharT>::_M_insert(unsigned long long);   \
  template basic_ostream<_CharT>& basic_ostream<_CharT>::_M_insert(double);               \
  template basic_ostream<_CharT>& basic_ostream<_CharT>::_M_insert(long double);          \
  template basic_ostream<_CharT>& basic_ostream<_CharT>::_M_insert(const void*);          \
  template basic_ostream<_CharT>& __ostream_insert(basic_ostream<_CharT>&, const _CharT*, \
                                                   streamsize);                           \
  template basic_ostream<_CharT>& operator<<(basic_ostream<_CharT>&, _CharT);             \
  template basic_ostream<_CharT>& operator<<(basic_ostream<_CharT>&, const _CharT*);      \
  template basic_ostream<_CharT>& endl(basic_ostream<_CharT>&);                           \
  template basic_ostream<_CharT>& ends(basic_ostream<_CharT>&);                           \
  template basic_ostream<_CharT>& flush(basic_ostream<_CharT>&);                          \
  template basic_ostream<_CharT>& operator<<(basic_ostream<_CharT>&, _Resetiosflags);     \
  template basic_ostream<_CharT>& operator<<(basic_ostream<_CharT>&, _Setiosflags);       \
  template basic_ostream<_CharT>& operator<<(basic_ostream<_CharT>&, _Setbase);           \
  template basic_ostream<_CharT>& operator<<(basic_ostream<_CharT>&, _Setfill<_CharT>);   \
  template basic_ostream<_CharT>& operator<<(basic_ostream<_CharT>&, _Setprecision);      \
  template basic_ostream<_CharT>& operator<<(basic_ostream<_CharT>&, _Setw);
// The macro's last line ends in a semicolon, so its uses take none.
_TESSEL_INSERT(char)
_TESSEL_INSERT(wchar_t)
#undef _TESSEL_INSERT

template ostream& operator<<(ostream&, signed char);
template ostream& operator<<(ostream&, unsigned char);
template ostream& operator<<(ostream&, const signed char*);
template ostream& operator<<(ostream&, const unsigned char*);
// A wide stream widens narrow characters as it writes them. The char stream needs no such pair,
// since _TESSEL_INSERT(char) already makes both forms.
template wostream& operator<<(wostream&, char);
template wostream& operator<<(wostream&, const char*);

// Programs' own sentries and inline members read these offsets.
static_assert(sizeof(ostream) == 272 && sizeof(wostream) == 272, "output stream");
// The output sentry's destructor may have to flush a unitbuf stream such as cerr, so it keeps a
// reference to the stream beside its flag: 8 bytes and 1, padded to 16. The input sentry does
// without and takes 1.
static_assert(sizeof(ostream::sentry) == 16 && sizeof(wostream::sentry) == 16, "output sentry");

}  // namespace std
