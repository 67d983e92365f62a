// The library's file buffers and file streams for char and wchar_t, with
// the members that take the copy-on-write string; fstream_sso.cpp adds
// those of the small-buffer string.
#define _TESSEL_USE_CXX11_ABI 0
#include <sys/stat.h>

#include <fstream>
#include <typeinfo>

#include "tessel_exports.h"

namespace {

// The char copy between stream buffers, once the source's get area is used
// up: when the source is a plain file buffer reading a regular file, the
// rest goes across in 64 KiB blocks read straight from the file, one read
// and one write each, where the 8191-character get area would take eight
// times the system calls. Anything else, or a source that does not
// qualify, keeps the plain copy.
struct direct_file_copy {
  enum : std::streamsize { block = 64 * 1024 };
  int qualifies = -1;  // not yet asked
  char* buf = nullptr;

  ~direct_file_copy() { delete[] buf; }

  int operator()(std::streambuf& in, std::streambuf& out, std::streamsize& ret) {
    if (qualifies < 0) qualifies = check(in, out);
    if (!qualifies) return 0;
    if (!buf) buf = new char[block];
    return __zarn_cxx::__filebuf_ops::__copy_from_file(static_cast<std::filebuf&>(in), out, buf,
                                                       block, ret);
  }

  // A file buffer of exactly this type (a derived one may read otherwise),
  // not copying into itself, whose file is a regular file: only there can
  // what the sink refuses be given back by seeking.
  static bool check(std::streambuf& in, std::streambuf& out) {
    if (typeid(in) != typeid(std::filebuf) || &in == &out) return false;
    std::filebuf& fb = static_cast<std::filebuf&>(in);
    if (!__zarn_cxx::__filebuf_ops::__can_read_direct(fb)) return false;
    struct stat st;
    return fstat(__zarn_cxx::__filebuf_ops::__fd(fb), &st) == 0 && S_ISREG(st.st_mode);
  }
};

}  // namespace

namespace std {

// Weak like the instance it stands for.
template <>
__attribute__((__weak__)) streamsize __copy_streambufs_eof(basic_streambuf<char>* __in,
                                                           basic_streambuf<char>* __out,
                                                           bool& __ineof) {
  direct_file_copy __direct;
  return __zarn_cxx::__copy_streambufs_run(__in, __out, __ineof, __direct);
}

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
static_assert(sizeof(ifstream) == 528 && sizeof(ofstream) == 520 && sizeof(fstream) == 536,
              "and the streams");
static_assert(sizeof(wifstream) == 528 && sizeof(wofstream) == 520 && sizeof(wfstream) == 536, "");

}  // namespace std

TESSEL_EXPORTS(fstream_inst);
