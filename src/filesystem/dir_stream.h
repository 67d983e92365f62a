// The directory walks' one way to read a directory: its records straight
// from the kernel (getdents64) into a buffer the stream owns. The C
// library's stream, made from a descriptor (fdopendir), asks the kernel
// three more times per directory (fstat, and fcntl to read the access mode
// and to set close-on-exec) for what O_DIRECTORY and O_CLOEXEC already
// settle at the open; a walk opens every subdirectory from its parent's
// descriptor, so that was three system calls in seven per directory.
//
//   __dir_stream::__open_at(dirfd, name, flags)
//                    opens name relative to dirfd (AT_FDCWD: the working
//                    directory) as a directory, with flags added
//                    (O_NOFOLLOW); null with errno set when the open fails
//   __adopt(fd)      the stream of fd, a directory opened O_CLOEXEC
//   __read()         the next record, "." and ".." included; null at the
//                    end (errno untouched) or on a failure (errno set)
//   __fd()           the descriptor, for the *at calls on the entries
//   __close(s)       closes the descriptor and frees the stream
//
// A stream is one allocation, by the library's operator new: when that
// fails, the descriptor is closed and bad_alloc goes to the caller, as for
// every other allocation of a walk.
#ifndef TESSEL_SRC_FILESYSTEM_DIR_STREAM_H
#define TESSEL_SRC_FILESYSTEM_DIR_STREAM_H

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <new>

namespace __zarn_cxx {
namespace __fs {

class __dir_stream {
 public:
  static __dir_stream* __open_at(int __dirfd, const char* __name, int __flags) {
    const int __fd = ::openat(__dirfd, __name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | __flags);
    return __fd < 0 ? nullptr : __adopt(__fd);
  }

  static __dir_stream* __adopt(int __fd) {
    void* __room;
    try {
      __room = ::operator new(sizeof(__dir_stream));
    } catch (...) {
      ::close(__fd);
      throw;
    }
    return ::new (__room) __dir_stream(__fd);
  }

  static void __close(__dir_stream* __s) noexcept {
    ::close(__s->_M_fd);
    ::operator delete(__s, sizeof(__dir_stream));
  }

  int __fd() const noexcept { return _M_fd; }

  const struct dirent64* __read() noexcept {
    if (_M_pos >= _M_end) {
      const int __saved = errno;
      const long __n = __getdents(_M_fd, _M_buf, sizeof _M_buf);
      if (__n <= 0) {
        // A directory removed while open reads as ended, as the C
        // library's streams have it.
        if (__n < 0 && errno == ENOENT) errno = __saved;
        return nullptr;
      }
      _M_pos = 0;
      _M_end = static_cast<unsigned>(__n);
    }
    const struct dirent64* __d = reinterpret_cast<const struct dirent64*>(_M_buf + _M_pos);
    _M_pos += __d->d_reclen;
    return __d;
  }

 private:
  explicit __dir_stream(int __fd) noexcept : _M_fd(__fd), _M_pos(0), _M_end(0) {}

  static long __getdents(int __fd, void* __buf, unsigned long __len) noexcept {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 30))
    return ::getdents64(__fd, __buf, __len);
#else
    return ::syscall(SYS_getdents64, __fd, __buf, __len);
#endif
  }

  int _M_fd;
  unsigned _M_pos;
  unsigned _M_end;
  // The C library's size for a stream's buffer: a thousand short names.
  alignas(struct dirent64) char _M_buf[32768];
};

}  // namespace __fs
}  // namespace __zarn_cxx

#endif
