// The library's instances of basic_ios for char and wchar_t.
#define _TESSEL_USE_CXX11_ABI 1
#include <ios>

namespace std {

// Instantiates the stream base for both character types and pins its object layout at compile
// time, so a change in size or member offsets stops the build.
template class basic_ios<char>;
template class basic_ios<wchar_t>;

namespace {
// Inline code of programs reads these offsets.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winvalid-offsetof"
template <class _CharT, size_t _FillInit>
struct basic_ios_layout : basic_ios<_CharT> {
  static void check() {
    static_assert(sizeof(basic_ios<_CharT>) == 264, "basic_ios size");
    static_assert(__builtin_offsetof(basic_ios_layout, _M_tie) == 216, "tie");
    static_assert(__builtin_offsetof(basic_ios_layout, _M_fill) == 224, "fill");
    static_assert(__builtin_offsetof(basic_ios_layout, _M_fill_init) == _FillInit, "fill flag");
    static_assert(__builtin_offsetof(basic_ios_layout, _M_streambuf) == 232, "buffer");
    static_assert(__builtin_offsetof(basic_ios_layout, _M_ctype) == 240, "ctype");
    static_assert(__builtin_offsetof(basic_ios_layout, _M_num_put) == 248, "num_put");
    static_assert(__builtin_offsetof(basic_ios_layout, _M_num_get) == 256, "num_get");
  }
};
// Explicit instantiation compiles check(), which nothing calls, and so evaluates its assertions.
// The flag follows the fill character at 224: one byte of char puts it at 225, four bytes of
// wchar_t at 228.
template struct basic_ios_layout<char, 225>;
template struct basic_ios_layout<wchar_t, 228>;
#pragma clang diagnostic pop
}  // namespace

}  // namespace std
