// The library's instances of the stream buffer base and the copy helpers
// for char and wchar_t, and the buffer iterator's increment, exported
// under two nodes.
#define _TESSEL_USE_CXX11_ABI 1
#include <iterator>
#include <streambuf>

#include "tessel_exports.h"

namespace std {

template class basic_streambuf<char>;
template class basic_streambuf<wchar_t>;
template streamsize __copy_streambufs_eof(basic_streambuf<wchar_t>*, basic_streambuf<wchar_t>*,
                                          bool&);
template streamsize __copy_streambufs(basic_streambuf<char>*, basic_streambuf<char>*);
template streamsize __copy_streambufs(basic_streambuf<wchar_t>*, basic_streambuf<wchar_t>*);
template istreambuf_iterator<char>& istreambuf_iterator<char>::operator++();
template istreambuf_iterator<wchar_t>& istreambuf_iterator<wchar_t>::operator++();

// Inline code of programs reads the area pointers at these offsets.
namespace {
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winvalid-offsetof"
template <class _CharT>
struct streambuf_layout : basic_streambuf<_CharT> {
  static void check() {
    static_assert(__builtin_offsetof(streambuf_layout, _M_in_beg) == 8, "eback");
    static_assert(__builtin_offsetof(streambuf_layout, _M_in_cur) == 16, "gptr");
    static_assert(__builtin_offsetof(streambuf_layout, _M_in_end) == 24, "egptr");
    static_assert(__builtin_offsetof(streambuf_layout, _M_out_beg) == 32, "pbase");
    static_assert(__builtin_offsetof(streambuf_layout, _M_out_cur) == 40, "pptr");
    static_assert(__builtin_offsetof(streambuf_layout, _M_out_end) == 48, "epptr");
    static_assert(__builtin_offsetof(streambuf_layout, _M_buf_locale) == 56, "locale");
  }
};
template struct streambuf_layout<char>;
template struct streambuf_layout<wchar_t>;
#pragma clang diagnostic pop
}  // namespace

static_assert(sizeof(basic_streambuf<char>) == 64 && sizeof(basic_streambuf<wchar_t>) == 64,
              "stream buffer");
static_assert(sizeof(istreambuf_iterator<char>) == 16 && sizeof(istreambuf_iterator<wchar_t>) == 16,
              "");
static_assert(sizeof(ostreambuf_iterator<char>) == 16 && sizeof(ostreambuf_iterator<wchar_t>) == 16,
              "");
static_assert(sizeof(streampos) == 16, "offset and conversion state");

}  // namespace std

// The increment first exported at TESSEL_3.4 keeps that name beside its
// present node (the .symver pairs marked unit=streambuf_inst in symbols/).
TESSEL_EXPORTS(streambuf_inst);
