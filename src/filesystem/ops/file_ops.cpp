// The file copy and the tree removal behind copy_file, copy and remove_all.
// They name no string, so both string ABIs' units share this one copy.
#define _TESSEL_USE_CXX11_ABI 0

#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <cerrno>
#include <ext/stdio_filebuf.h>
#include <ostream>
#include <string>
#include <vector>

#include "filesystem/dir_stream.h"
#include "filesystem/ops/file_ops.h"

namespace __zarn_cxx {
namespace __fs {

namespace {

// A descriptor closed on every exit unless released.
struct __fd_guard {
  int _M_fd;
  explicit __fd_guard(int __fd) : _M_fd(__fd) {}
  ~__fd_guard() {
    if (_M_fd >= 0) ::close(_M_fd);
  }
  __fd_guard(const __fd_guard&) = delete;
  __fd_guard& operator=(const __fd_guard&) = delete;
  int release() {
    const int __fd = _M_fd;
    _M_fd = -1;
    return __fd;
  }
};

}  // namespace

bool __copy_file(const char* __from, const char* __to, __existing_choice __choice,
                 const __stat_rec* __from_st, const __stat_rec* __to_st, std::error_code& __ec) {
  __stat_rec __src, __dst;
  bool __dst_exists;
  if (__to_st == nullptr) {
    const int __err = __lib_stat(__to, &__dst);
    if (__err != 0 && !__not_found(__err)) {
      __fail(__ec, __err);
      return false;
    }
    __dst_exists = __err == 0;
  } else {
    __dst_exists = __to_st != __from_st;
    if (__dst_exists) __dst = *__to_st;
  }
  if (__from_st == nullptr) {
    if (const int __err = __lib_stat(__from, &__src)) {
      __fail(__ec, __err);
      return false;
    }
  } else {
    __src = *__from_st;
  }
  if (!S_ISREG(__src.st_mode)) {
    __fail(__ec, EOPNOTSUPP);
    return false;
  }
  if (__dst_exists) {
    if (!S_ISREG(__dst.st_mode)) {
      __fail(__ec, EOPNOTSUPP);
      return false;
    }
    if (__src.st_dev == __dst.st_dev && __src.st_ino == __dst.st_ino) {
      __fail(__ec, EEXIST);
      return false;
    }
    if (__choice._M_skip) {
      __ok(__ec);
      return false;
    }
    if (__choice._M_update) {
      std::filesystem::file_time_type __ts, __td;
      if (__mtime_of(__src, __ts) != 0 || __mtime_of(__dst, __td) != 0) {
        __fail(__ec, EOVERFLOW);
        return false;
      }
      if (__ts <= __td) {
        __ok(__ec);
        return false;
      }
    } else if (!__choice._M_overwrite) {
      __fail(__ec, EEXIST);
      return false;
    }
  }

  __fd_guard __in(::open(__from, O_RDONLY | O_CLOEXEC));
  if (__in._M_fd < 0) {
    __fail(__ec, errno);
    return false;
  }
  const int __oflag = O_WRONLY | O_CREAT | O_CLOEXEC |
                      (__choice._M_update || __choice._M_overwrite ? O_TRUNC : O_EXCL);
  __fd_guard __out(::open(__to, __oflag, S_IWUSR));
  if (__out._M_fd < 0) {
    const int __err = errno;
    if (__err == EEXIST && __choice._M_skip)
      __ok(__ec);
    else
      __fail(__ec, __err);
    return false;
  }
  if (::fchmod(__out._M_fd, __src.st_mode) != 0) {
    __fail(__ec, errno);
    return false;
  }

  size_t __count = size_t(__src.st_size);
  off_t __offset = 0;
  const ssize_t __n = ::sendfile(__out._M_fd, __in._M_fd, &__offset, __count);
  if (__n < 0 && errno != ENOSYS && errno != EINVAL) {
    __fail(__ec, errno);
    return false;
  }
  if (__n >= 0 && size_t(__n) == __count) {
    const int __out_rc = ::close(__out.release());
    int __err = __out_rc != 0 ? errno : 0;
    if (::close(__in.release()) != 0 && __err == 0) __err = errno;
    if (__err != 0) {
      __fail(__ec, __err);
      return false;
    }
    __ok(__ec);
    return true;
  }
  if (__n > 0) __count -= size_t(__n);

  // The kernel could not copy it all: the rest goes through the library's
  // own file buffers, which own the descriptors once they adopted them.
  // A buffer that adopted its descriptor closes it also when its
  // constructor then throws (allocating the buffer), so each guard lets go
  // first and takes back only what its buffer could not adopt.
  const std::ios_base::openmode __bin = std::ios_base::binary;
  const int __in_fd = __in.release();
  stdio_filebuf<char> __sbin(__in_fd, std::ios_base::in | __bin, 8192);
  if (!__sbin.is_open()) __in._M_fd = __in_fd;
  const int __out_fd = __out.release();
  stdio_filebuf<char> __sbout(__out_fd, std::ios_base::out | __bin, 8192);
  if (!__sbout.is_open()) __out._M_fd = __out_fd;
  if (__n > 0) {
    const std::streamoff __at = __n;
    if (__sbin.pubseekoff(__at, std::ios_base::beg, std::ios_base::in) == std::streampos(-1) ||
        __sbout.pubseekoff(__at, std::ios_base::beg, std::ios_base::out) == std::streampos(-1)) {
      __fail(__ec, EIO);
      return false;
    }
  }
  if (__count != 0) {
    std::ostream __os(&__sbout);
    __os << &__sbin;
    if (!__os) {
      __fail(__ec, EIO);
      return false;
    }
  }
  if (__sbout.close() == nullptr || __sbin.close() == nullptr) {
    __fail(__ec, errno);
    return false;
  }
  __ok(__ec);
  return true;
}

namespace {

// One open directory of the walk and its name in its parent.
struct __level {
  __dir_stream* _M_dir;
  std::string _M_name;
};

// Closes whatever the walk left open, on every exit.
struct __walk {
  std::vector<__level> _M_levels;
  ~__walk() {
    for (__level& __l : _M_levels) __dir_stream::__close(__l._M_dir);
  }
  // Adopts a directory descriptor, with room for it reserved.
  void push(int __fd, std::string&& __name) {
    _M_levels.push_back(__level{__dir_stream::__adopt(__fd), std::move(__name)});
  }
};

const int __dir_flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Something that is no longer a directory (a link or a file put in its
// place) is unlinked where it stands.
inline bool __no_longer_dir(int __err) { return __err == ENOTDIR || __err == ELOOP; }

}  // namespace

// Every level is opened relative to its parent's descriptor without
// following links, so a link put in place of a directory during the walk
// is removed itself and never entered. The walk keeps its own stack of
// open directories rather than recursing.
std::uintmax_t __remove_tree(const char* __dir, std::error_code& __ec) {
  const std::uintmax_t __failed = std::uintmax_t(-1);
  const int __top = ::open(__dir, __dir_flags);
  if (__top < 0) {
    const int __err = errno;
    if (__err == ENOENT || __no_longer_dir(__err)) {
      __ok(__ec);
      return 0;
    }
    __fail(__ec, __err);
    return __failed;
  }
  __walk __w;
  __fd_guard __top_guard(__top);
  __w._M_levels.reserve(16);
  __w.push(__top_guard.release(), std::string());
  std::uintmax_t __count = 0;
  std::string __name;
  while (!__w._M_levels.empty()) {
    __dir_stream* const __d = __w._M_levels.back()._M_dir;
    const int __dfd = __d->__fd();
    errno = 0;
    const dirent64* const __ent = __d->__read();
    if (__ent == nullptr) {
      if (errno != 0) {
        __fail(__ec, errno);
        return __failed;
      }
      __name = std::move(__w._M_levels.back()._M_name);
      __dir_stream::__close(__d);
      __w._M_levels.pop_back();
      if (__w._M_levels.empty()) break;
      if (::unlinkat(__w._M_levels.back()._M_dir->__fd(), __name.c_str(), AT_REMOVEDIR) == 0)
        ++__count;
      else if (errno != ENOENT) {
        __fail(__ec, errno);
        return __failed;
      }
      continue;
    }
    const char* const __n = __ent->d_name;
    if (__n[0] == '.' && (__n[1] == 0 || (__n[1] == '.' && __n[2] == 0))) continue;
    if (__ent->d_type != DT_DIR) {
      // Anything the stream does not call a directory is unlinked; a
      // directory of unknown type refuses (EISDIR) and is entered below.
      if (::unlinkat(__dfd, __n, 0) == 0) {
        ++__count;
        continue;
      }
      if (errno == ENOENT) continue;
      if (errno != EISDIR) {
        __fail(__ec, errno);
        return __failed;
      }
    }
    std::string __sub_name(__n);
    __w._M_levels.reserve(__w._M_levels.size() + 1);
    const int __sub = ::openat(__dfd, __n, __dir_flags);
    if (__sub < 0) {
      int __err = errno;
      if (__no_longer_dir(__err)) {
        if (::unlinkat(__dfd, __n, 0) == 0) {
          ++__count;
          continue;
        }
        __err = errno;
      }
      if (__err == ENOENT) continue;
      __fail(__ec, __err);
      return __failed;
    }
    __w.push(__sub, std::move(__sub_name));
  }
  __ok(__ec);
  return __count;
}

}  // namespace __fs
}  // namespace __zarn_cxx
