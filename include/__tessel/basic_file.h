// std::__basic_file<char>: the file under a file stream buffer. It holds a
// C-library FILE for opening and closing only; data and positions go
// through the descriptor underneath, so the FILE's own buffer never holds
// any of the stream's bytes. It converts and buffers nothing.
#ifndef _TESSEL_BASIC_FILE_H
#define _TESSEL_BASIC_FILE_H

#include <__tessel/config.h>
#include <__tessel/ios_base.h>
#include <pthread.h>
#include <stdio.h>

namespace __zarn_cxx {
struct __filebuf_ops;
}

namespace std {

template <class _CharT>
class __basic_file;

template <class _CharT, class _Traits>
class basic_filebuf;

template <>
class __basic_file<char> {
  FILE* _M_file_ptr;
  // The FILE was made here (fopen64 or fdopen) and is closed here.
  bool _M_owns_file;

  // The file buffer hands the FILE over when it is moved or swapped.
  template <class _CharT, class _Traits>
  friend class basic_filebuf;
  friend struct __zarn_cxx::__filebuf_ops;

 public:
  // The lock is not used; the buffer that embeds this layer is used by one
  // thread at a time.
  __basic_file(pthread_mutex_t* __lock = 0) noexcept;
  ~__basic_file();

  __basic_file(const __basic_file&) = delete;
  __basic_file& operator=(const __basic_file&) = delete;

  __basic_file* open(const char* __name, ios_base::openmode __mode, int __prot = 0664);
  __basic_file* sys_open(FILE* __f, ios_base::openmode __mode);
  __basic_file* sys_open(int __fd, ios_base::openmode __mode) noexcept;
  __basic_file* close();

  bool is_open() const noexcept;
  int fd() noexcept;
  FILE* file() noexcept;

  streamsize xsgetn(char* __s, streamsize __n);
  streamsize xsputn(const char* __s, streamsize __n);
  streamsize xsputn_2(const char* __s1, streamsize __n1, const char* __s2, streamsize __n2);
  streamoff seekoff(streamoff __off, ios_base::seekdir __dir) noexcept;
  int sync();
  streamsize showmanyc();
};

}  // namespace std

#endif
