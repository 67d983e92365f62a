// random_device against a device that misbehaves: the program's own read
// and ioctl stand in for the C library's, which the library reaches through
// the dynamic linker.
#include <errno.h>
#include <stdarg.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <linux/random.h>

#include <random>
#include <stdexcept>
#include <string.h>

#include "check.h"

namespace {

// The script of what read returns while faking: a byte count, or -errno;
// 0 is end of file.
const long* read_script = nullptr;
int ioctl_mode = 0;  // 0 real, 1 report ioctl_count, 2 fail
int ioctl_count = 0;

}  // namespace

extern "C" ssize_t read(int fd, void* buf, size_t n) {
  if (!read_script) return syscall(SYS_read, fd, buf, n);
  long step = *read_script++;
  if (step < 0) {
    errno = static_cast<int>(-step);
    return -1;
  }
  size_t give = static_cast<size_t>(step) < n ? static_cast<size_t>(step) : n;
  memset(buf, 0xA5, give);
  return static_cast<ssize_t>(give);
}

extern "C" int ioctl(int fd, unsigned long request, ...) {
  va_list ap;
  va_start(ap, request);
  void* arg = va_arg(ap, void*);
  va_end(ap);
  if (ioctl_mode == 0 || request != RNDGETENTCNT)
    return static_cast<int>(syscall(SYS_ioctl, fd, request, arg));
  if (ioctl_mode == 2) {
    errno = ENOTTY;
    return -1;
  }
  *static_cast<int*>(arg) = ioctl_count;
  return 0;
}

namespace {

void short_reads() {
  std::random_device d;
  // An interruption, then one byte at a time.
  const long pieces[] = {-EINTR, 1, 1, -EINTR, 1, 1};
  read_script = pieces;
  unsigned v = d();
  read_script = nullptr;
  CHECK_EQ(v, 0xA5A5A5A5u);

  const long eof[] = {2, 0};
  const long broken[] = {-EIO};
  const long* cases[] = {eof, broken};
  for (const long* script : cases) {
    std::string what;
    read_script = script;
    try {
      d();
    } catch (const std::runtime_error& e) {
      what = e.what();
    }
    read_script = nullptr;
    CHECK_STR(what.c_str(), "random_device could not be read");
  }
}

void entropy() {
  std::random_device d;
  struct Row {
    int mode, count;
    double want;
  } rows[] = {{1, 4096, 32.0}, {1, 32, 32.0}, {1, 5, 5.0}, {1, 0, 0.0}, {1, -3, 0.0}, {2, 0, 0.0}};
  for (const Row& row : rows) {
    ioctl_mode = row.mode;
    ioctl_count = row.count;
    CHECK_EQ(d.entropy(), row.want);
  }
  ioctl_mode = 0;
}

}  // namespace

int main() {
  short_reads();
  entropy();
  return check::report();
}
