// The library's file buffers and file streams for char and wchar_t, with
// the members that take the copy-on-write string; fstream_sso.cpp adds
// those of the small-buffer string.
#define _TESSEL_USE_CXX11_ABI 0
#include <fstream>

#include "tessel_exports.h"

namespace std {

template class basic_filebuf<char>;
template class basic_filebuf<wchar_t>;
template class basic_ifstream<char>;
template class basic_ifstream<wchar_t>;
template class basic_ofstream<char>;
template class basic_ofstream<wchar_t>;
template class basic_fstream<char>;
template class basic_fstream<wchar_t>;

// The buffer's swap exchanges conversion states through it.
template void swap<mbstate_t>(mbstate_t&, mbstate_t&);

static_assert(sizeof(filebuf) == 248 && sizeof(wfilebuf) == 248, "programs embed the buffer");
static_assert(sizeof(ifstream) == 528 && sizeof(ofstream) == 520 && sizeof(fstream) == 536, "and the streams");
static_assert(sizeof(wifstream) == 528 && sizeof(wofstream) == 520 && sizeof(wfstream) == 536, "");

}  // namespace std

TESSEL_EXPORTS(fstream_inst);
