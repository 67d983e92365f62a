// -*- C++ -*-
// __zarn_cxx::stdio_sync_filebuf: a stream buffer with no areas of its own
// over a C stdio FILE. Every operation is one C-library call on the FILE
// (the wide bulk transfers one per character), so characters written or
// read through it and through the program's own stdio calls on that FILE
// keep the order of the calls. The standard streams use one per C stream
// while they are synchronised with stdio.
#ifndef _TESSEL_EXT_STDIO_SYNC_FILEBUF_H
#define _TESSEL_EXT_STDIO_SYNC_FILEBUF_H

#include <__tessel/config.h>
#include <cstdio>
#include <streambuf>

namespace __zarn_cxx {

template <class _CharT, class _Traits = std::char_traits<_CharT>>
class stdio_sync_filebuf : public std::basic_streambuf<_CharT, _Traits> {
 public:
  typedef _CharT char_type;
  typedef _Traits traits_type;
  typedef typename traits_type::int_type int_type;
  typedef typename traits_type::pos_type pos_type;
  typedef typename traits_type::off_type off_type;

 private:
  typedef std::basic_streambuf<_CharT, _Traits> __streambuf_type;

  // Not owned: never closed or flushed here.
  std::FILE* _M_stdio_file;
  // The last character uflow or xsgetn handed out, for one sungetc to give
  // back to the FILE; eof when there is none.
  int_type _M_last_char;

 public:
  explicit stdio_sync_filebuf(std::FILE* __f)
      : _M_stdio_file(__f), _M_last_char(traits_type::eof()) {}

  stdio_sync_filebuf(stdio_sync_filebuf&& __fb) noexcept
      : __streambuf_type(__fb), _M_stdio_file(__fb._M_stdio_file), _M_last_char(__fb._M_last_char) {
    __fb._M_stdio_file = nullptr;
    __fb._M_last_char = traits_type::eof();
  }

  stdio_sync_filebuf& operator=(stdio_sync_filebuf&& __fb) noexcept {
    __streambuf_type::operator=(__fb);
    _M_stdio_file = __fb._M_stdio_file;
    __fb._M_stdio_file = nullptr;
    _M_last_char = __fb._M_last_char;
    __fb._M_last_char = traits_type::eof();
    return *this;
  }

  std::FILE* file() { return _M_stdio_file; }

 protected:
  virtual int_type uflow();
  virtual int_type underflow();
  virtual int_type pbackfail(int_type __c = traits_type::eof());
  virtual int_type overflow(int_type __c = traits_type::eof());
  virtual std::streamsize xsgetn(char_type* __s, std::streamsize __n);
  virtual std::streamsize xsputn(const char_type* __s, std::streamsize __n);
  virtual pos_type seekoff(off_type __off, std::ios_base::seekdir __dir,
                           std::ios_base::openmode __which = std::ios_base::in |
                                                             std::ios_base::out);
  virtual pos_type seekpos(pos_type __pos, std::ios_base::openmode __which = std::ios_base::in |
                                                                             std::ios_base::out) {
    return seekoff(off_type(__pos), std::ios_base::beg, __which);
  }
  virtual int sync();
};

// The operations are the library's, for char (getc, putc, fread, fwrite)
// and wchar_t (getwc, putwc, a call per character).
extern template class stdio_sync_filebuf<char>;
extern template class stdio_sync_filebuf<wchar_t>;

}  // namespace __zarn_cxx

#endif
