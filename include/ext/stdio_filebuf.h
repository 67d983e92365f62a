// -*- C++ -*-
// __zarn_cxx::stdio_filebuf: a file stream buffer over a C stdio FILE or a
// file descriptor that is already open, instead of a path. Everything
// besides construction is std::basic_filebuf's: its own buffer, reading,
// writing, positioning and closing.
//
// Ownership: a buffer made from a descriptor owns it (closing or
// destroying the buffer closes it); one made from a FILE never closes the
// FILE. The FILE's own buffer is flushed at construction and bypassed from
// then on.
#ifndef _TESSEL_EXT_STDIO_FILEBUF_H
#define _TESSEL_EXT_STDIO_FILEBUF_H

#include <__tessel/config.h>
#include <cstdio>
#include <fstream>

namespace __zarn_cxx {

template <class _CharT, class _Traits = std::char_traits<_CharT>>
class stdio_filebuf : public std::basic_filebuf<_CharT, _Traits> {
 public:
  typedef _CharT char_type;
  typedef _Traits traits_type;
  typedef typename traits_type::int_type int_type;
  typedef typename traits_type::pos_type pos_type;
  typedef typename traits_type::off_type off_type;
  typedef std::size_t size_t;

  // A descriptor or FILE that cannot be adopted (a null FILE, a failed
  // flush, a mode with no fopen form, a failed fdopen) leaves a closed
  // buffer: is_open() is false, reads and writes fail, nothing is thrown.
  stdio_filebuf(int __fd, std::ios_base::openmode __mode,
                size_t __size = static_cast<size_t>(BUFSIZ)) {
    this->_M_os_file.sys_open(__fd, __mode);
    _M_adopted(__mode, __size);
  }

  stdio_filebuf(std::FILE* __f, std::ios_base::openmode __mode,
                size_t __size = static_cast<size_t>(BUFSIZ)) {
    this->_M_os_file.sys_open(__f, __mode);
    _M_adopted(__mode, __size);
  }

  virtual ~stdio_filebuf() {}

  // The descriptor and the FILE underneath (-1 and null while closed).
  int fd() { return this->is_open() ? this->_M_os_file.fd() : -1; }
  std::FILE* file() { return this->is_open() ? this->_M_os_file.file() : nullptr; }

 private:
  // Size in characters (0 is taken as 1, unbuffered); the buffer is
  // allocated here, with no get or put area yet.
  void _M_adopted(std::ios_base::openmode __mode, size_t __size) {
    if (!this->is_open()) return;
    this->_M_open_mode = __mode;
    this->_M_buffer_size = __size ? __size : 1;
    this->_M_allocate_internal_buffer();
    this->_M_in_read_mode = false;
    this->_M_in_write_mode = false;
    this->_M_set_buffer(-1);
  }
};

}  // namespace __zarn_cxx

#endif
