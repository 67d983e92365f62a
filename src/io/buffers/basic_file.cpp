// The file layer under the file stream buffers: stdio opens and closes,
// the descriptor moves the bytes. Every system call interrupted by a
// signal is made again, and a short write is continued, not reported.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <__tessel/basic_file.h>

namespace std {
namespace {

// The fopen string of an open mode; ate plays no part. Null for the modes
// that have none, which makes the open fail before any C-library call.
const char* fopen_mode(ios_base::openmode mode) {
  enum {
    in = ios_base::in,
    out = ios_base::out,
    trunc = ios_base::trunc,
    app = ios_base::app,
    binary = ios_base::binary
  };
  switch (int(mode) & (in | out | trunc | app | binary)) {
    case out:
    case out | trunc:
      return "w";
    case app:
    case out | app:
      return "a";
    case in:
      return "r";
    case in | out:
      return "r+";
    case in | out | trunc:
      return "w+";
    case in | app:
    case in | out | app:
      return "a+";
    case out | binary:
    case out | trunc | binary:
      return "wb";
    case app | binary:
    case out | app | binary:
      return "ab";
    case in | binary:
      return "rb";
    case in | out | binary:
      return "r+b";
    case in | out | trunc | binary:
      return "w+b";
    case in | app | binary:
    case in | out | app | binary:
      return "a+b";
    default:
      return nullptr;
  }
}

// Writes all n bytes unless an error other than an interruption stops it;
// the result is what was written.
streamsize write_all(int fd, const char* s, streamsize n) {
  streamsize remaining = n;
  while (remaining > 0) {
    const ssize_t r = ::write(fd, s, size_t(remaining));
    if (r == -1) {
      if (errno == EINTR) continue;
      break;
    }
    remaining -= r;
    s += r;
  }
  return n - remaining;
}

}  // namespace

__basic_file<char>::__basic_file(pthread_mutex_t*) noexcept
    : _M_file_ptr(nullptr), _M_owns_file(false) {}

__basic_file<char>::~__basic_file() { this->close(); }

bool __basic_file<char>::is_open() const noexcept { return _M_file_ptr != nullptr; }

__basic_file<char>* __basic_file<char>::open(const char* name, ios_base::openmode mode, int) {
  const char* how = fopen_mode(mode);
  if (!how || is_open()) return nullptr;
  FILE* f = ::fopen64(name, how);
  if (!f) return nullptr;
  _M_file_ptr = f;
  _M_owns_file = true;
  return this;
}

__basic_file<char>* __basic_file<char>::sys_open(FILE* f, ios_base::openmode) {
  if (is_open() || !f) return nullptr;
  // Whatever the owner left in the FILE's buffer goes out before the
  // descriptor is written behind its back.
  const int saved = errno;
  int r;
  do {
    errno = 0;
    r = ::fflush(f);
  } while (r != 0 && errno == EINTR);
  errno = saved;
  if (r != 0) return nullptr;
  _M_file_ptr = f;
  _M_owns_file = false;
  return this;
}

__basic_file<char>* __basic_file<char>::sys_open(int fd, ios_base::openmode mode) noexcept {
  const char* how = fopen_mode(mode);
  if (!how || is_open()) return nullptr;
  FILE* f = ::fdopen(fd, how);
  if (!f) return nullptr;
  _M_file_ptr = f;
  _M_owns_file = true;
  if (fd == 0) ::setvbuf(f, nullptr, _IONBF, 0);
  return this;
}

__basic_file<char>* __basic_file<char>::close() {
  if (!is_open()) return nullptr;
  FILE* f = _M_file_ptr;
  const bool owned = _M_owns_file;
  _M_file_ptr = nullptr;
  _M_owns_file = false;
  // An adopted FILE stays usable by its owner.
  if (owned && ::fclose(f) != 0) return nullptr;
  return this;
}

int __basic_file<char>::fd() noexcept { return ::fileno(_M_file_ptr); }

FILE* __basic_file<char>::file() noexcept { return _M_file_ptr; }

streamsize __basic_file<char>::xsgetn(char* s, streamsize n) {
  ssize_t r;
  do r = ::read(fd(), s, size_t(n));
  while (r == -1 && errno == EINTR);
  return r;
}

streamsize __basic_file<char>::xsputn(const char* s, streamsize n) { return write_all(fd(), s, n); }

streamsize __basic_file<char>::xsputn_2(const char* s1, streamsize n1, const char* s2,
                                        streamsize n2) {
  const int fdes = fd();
  const streamsize total = n1 + n2;
  streamsize remaining = total;
  iovec iov[2];
  iov[0].iov_base = const_cast<char*>(s1);
  iov[0].iov_len = size_t(n1);
  iov[1].iov_base = const_cast<char*>(s2);
  iov[1].iov_len = size_t(n2);
  for (;;) {
    const ssize_t r = ::writev(fdes, iov, 2);
    if (r == -1) {
      if (errno == EINTR) continue;
      return total - remaining;
    }
    remaining -= r;
    if (remaining == 0) return total;
    const streamsize first = streamsize(iov[0].iov_len);
    if (r >= first) {
      // The first block is out; the rest of the second goes by plain writes.
      const streamsize off = r - first;
      return total - remaining + write_all(fdes, s2 + off, n2 - off);
    }
    iov[0].iov_base = static_cast<char*>(iov[0].iov_base) + r;
    iov[0].iov_len -= size_t(r);
  }
}

streamoff __basic_file<char>::seekoff(streamoff off, ios_base::seekdir dir) noexcept {
  return ::lseek64(fd(), off, int(dir));
}

int __basic_file<char>::sync() { return ::fflush(_M_file_ptr); }

streamsize __basic_file<char>::showmanyc() {
  const int fdes = fd();
  int count = 0;
  if (::ioctl(fdes, FIONREAD, &count) == 0 && count >= 0) return count;
  pollfd p;
  p.fd = fdes;
  p.events = POLLIN;
  p.revents = 0;
  if (::poll(&p, 1, 0) <= 0) return 0;
  struct stat64 st;
  if (::fstat64(fdes, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return st.st_size - ::lseek64(fdes, 0, SEEK_CUR);
}

static_assert(sizeof(__basic_file<char>) == 16, "the file buffer embeds the layer");

}  // namespace std
