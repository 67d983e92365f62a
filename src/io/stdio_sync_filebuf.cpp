// The stdio-synchronised stream buffer for char and wchar_t: one C-library
// call per operation on the FILE, nothing buffered here.
#define _TESSEL_USE_CXX11_ABI 1
#include <ext/stdio_sync_filebuf.h>
#include <stdio.h>
#include <wchar.h>

namespace __zarn_cxx {

namespace {

// The calls of each character type. Bytes go in bulk in one fread or
// fwrite; wide characters one call each, up to the first that fails.
template <class _CharT>
struct stdio_calls;

template <>
struct stdio_calls<char> {
  static int get(FILE* __f) { return ::getc(__f); }
  static int unget(int __c, FILE* __f) { return ::ungetc(__c, __f); }
  static int put(int __c, FILE* __f) { return ::putc(__c, __f); }
  static size_t read(char* __s, size_t __n, FILE* __f) { return ::fread(__s, 1, __n, __f); }
  static size_t write(const char* __s, size_t __n, FILE* __f) { return ::fwrite(__s, 1, __n, __f); }
};

template <>
struct stdio_calls<wchar_t> {
  static wint_t get(FILE* __f) { return ::getwc(__f); }
  static wint_t unget(wint_t __c, FILE* __f) { return ::ungetwc(__c, __f); }
  static wint_t put(wint_t __c, FILE* __f) { return ::putwc(__c, __f); }
  static size_t read(wchar_t* __s, size_t __n, FILE* __f) {
    size_t __got = 0;
    for (wint_t __c; __got < __n && (__c = ::getwc(__f)) != WEOF;) __s[__got++] = wchar_t(__c);
    return __got;
  }
  static size_t write(const wchar_t* __s, size_t __n, FILE* __f) {
    size_t __put = 0;
    while (__put < __n && ::putwc(__s[__put], __f) != WEOF) ++__put;
    return __put;
  }
};

}  // namespace

template <class _CharT, class _Traits>
typename stdio_sync_filebuf<_CharT, _Traits>::int_type
stdio_sync_filebuf<_CharT, _Traits>::uflow() {
  _M_last_char = stdio_calls<_CharT>::get(_M_stdio_file);
  return _M_last_char;
}

// Read and give back: the character stays unread, end of file or an error
// gives eof (the C library refuses to give back EOF).
template <class _CharT, class _Traits>
typename stdio_sync_filebuf<_CharT, _Traits>::int_type
stdio_sync_filebuf<_CharT, _Traits>::underflow() {
  return stdio_calls<_CharT>::unget(stdio_calls<_CharT>::get(_M_stdio_file), _M_stdio_file);
}

// eof gives back the remembered character, if any; either way nothing is
// remembered afterwards.
template <class _CharT, class _Traits>
typename stdio_sync_filebuf<_CharT, _Traits>::int_type
stdio_sync_filebuf<_CharT, _Traits>::pbackfail(int_type __c) {
  const int_type __eof = traits_type::eof();
  int_type __ret;
  if (traits_type::eq_int_type(__c, __eof))
    __ret = traits_type::eq_int_type(_M_last_char, __eof)
                ? __eof
                : stdio_calls<_CharT>::unget(_M_last_char, _M_stdio_file);
  else
    __ret = stdio_calls<_CharT>::unget(__c, _M_stdio_file);
  _M_last_char = __eof;
  return __ret;
}

template <class _CharT, class _Traits>
typename stdio_sync_filebuf<_CharT, _Traits>::int_type
stdio_sync_filebuf<_CharT, _Traits>::overflow(int_type __c) {
  if (traits_type::eq_int_type(__c, traits_type::eof()))
    return ::fflush(_M_stdio_file) == 0 ? int_type(0) : traits_type::eof();
  return stdio_calls<_CharT>::put(__c, _M_stdio_file);
}

// A negative count transfers nothing (the C library would take it as a
// huge size).
template <class _CharT, class _Traits>
std::streamsize stdio_sync_filebuf<_CharT, _Traits>::xsgetn(char_type* __s, std::streamsize __n) {
  const std::streamsize __got = __n > 0 ? stdio_calls<_CharT>::read(__s, __n, _M_stdio_file) : 0;
  _M_last_char = __got > 0 ? traits_type::to_int_type(__s[__got - 1]) : traits_type::eof();
  return __got;
}

template <class _CharT, class _Traits>
std::streamsize stdio_sync_filebuf<_CharT, _Traits>::xsputn(const char_type* __s,
                                                            std::streamsize __n) {
  return __n > 0 ? stdio_calls<_CharT>::write(__s, __n, _M_stdio_file) : 0;
}

// The direction is the C library's whence; the position comes with a zero
// conversion state, which the FILE keeps for itself.
template <class _CharT, class _Traits>
typename stdio_sync_filebuf<_CharT, _Traits>::pos_type stdio_sync_filebuf<_CharT, _Traits>::seekoff(
    off_type __off, std::ios_base::seekdir __dir, std::ios_base::openmode) {
  const int __whence = __dir == std::ios_base::beg   ? SEEK_SET
                       : __dir == std::ios_base::cur ? SEEK_CUR
                                                     : SEEK_END;
  if (::fseeko64(_M_stdio_file, __off, __whence) != 0) return pos_type(off_type(-1));
  return pos_type(off_type(::ftello64(_M_stdio_file)));
}

// Programs construct these and the standard streams keep six in static
// storage, so the layout is fixed: base, FILE pointer, last character. The
// checks sit in a member, which sees the private fields.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winvalid-offsetof"
template <class _CharT, class _Traits>
int stdio_sync_filebuf<_CharT, _Traits>::sync() {
  static_assert(sizeof(stdio_sync_filebuf) == 80, "sync buffer");
  static_assert(__builtin_offsetof(stdio_sync_filebuf, _M_stdio_file) == 64, "FILE");
  static_assert(__builtin_offsetof(stdio_sync_filebuf, _M_last_char) == 72, "last character");
  static_assert(sizeof(_M_last_char) == 4, "32-bit character");
  return ::fflush(_M_stdio_file);
}
#pragma clang diagnostic pop

template class stdio_sync_filebuf<char>;
template class stdio_sync_filebuf<wchar_t>;

}  // namespace __zarn_cxx
