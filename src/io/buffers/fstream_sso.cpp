// The file buffer and file stream members that take the small-buffer
// string.
#define _TESSEL_USE_CXX11_ABI 1
#include <fstream>

namespace std {

// ABI macro 1 makes string the small-buffer type in each signature, so these are different
// functions from the copy-on-write ones. Only members that name string are instantiated; an
// instantiation of the whole class here would emit the string-free members a second time.
#define _TESSEL_FILE_STREAM_STRINGS(_CharT)                                                       \
  template basic_filebuf<_CharT>* basic_filebuf<_CharT>::open(const string&, ios_base::openmode); \
  template basic_ifstream<_CharT>::basic_ifstream(const string&, ios_base::openmode);             \
  template void basic_ifstream<_CharT>::open(const string&, ios_base::openmode);                  \
  template basic_ofstream<_CharT>::basic_ofstream(const string&, ios_base::openmode);             \
  template void basic_ofstream<_CharT>::open(const string&, ios_base::openmode);                  \
  template basic_fstream<_CharT>::basic_fstream(const string&, ios_base::openmode);               \
  template void basic_fstream<_CharT>::open(const string&, ios_base::openmode);

// The macro body ends in a semicolon, so none follows.
_TESSEL_FILE_STREAM_STRINGS(char)
_TESSEL_FILE_STREAM_STRINGS(wchar_t)
#undef _TESSEL_FILE_STREAM_STRINGS

}  // namespace std
