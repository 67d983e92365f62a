// std::random_device: 32-bit draws read from the kernel's random device,
// its entropy estimate, and the older Mersenne Twister form.
#define _TESSEL_USE_CXX11_ABI 0
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>
#if __has_include(<linux/random.h>)
#include <linux/random.h>
#endif

#include <__tessel/random_device.h>

#include "support/random/random_device.h"

static_assert(sizeof(std::random_device) == 5000, "a stream or 624 state words and a position");

namespace {

const char open_error[] = "random_device::random_device(const std::string&)";

bool same(const char* token, size_t length, const char* text) {
  return length == strlen(text) && memcmp(token, text, length) == 0;
}

}  // namespace

namespace __zarn_cxx {

void* random_device_open(const char* token, size_t length) {
  const char* path = nullptr;
  if (same(token, length, "default") || same(token, length, "/dev/urandom"))
    path = "/dev/urandom";
  else if (same(token, length, "/dev/random"))
    path = "/dev/random";
  if (!path) std::__throw_runtime_error(open_error);
  FILE* file = fopen(path, "rb");
  if (!file) std::__throw_runtime_error(open_error);
  return file;
}

void random_device_seed(std::mt19937& engine, const char* token, size_t length, const char* error) {
  unsigned long seed = 5489;
  if (!same(token, length, "mt19937")) {
    // strtoul needs a terminated copy; an embedded NUL would end the number
    // early and leave the rest as trailing characters.
    std::string text(token, length);
    const char* begin = text.c_str();
    char* end = nullptr;
    seed = strtoul(begin, &end, 0);
    if (length == 0 || end != begin + length) std::__throw_runtime_error(error);
  }
  engine.seed(static_cast<std::mt19937::result_type>(seed & 0xffffffffu));
}

}  // namespace __zarn_cxx

namespace std {

void random_device::_M_fini() {
  if (_M_file) fclose(static_cast<FILE*>(_M_file));
}

// Four bytes in memory order, read past short reads and interruptions.
random_device::result_type random_device::_M_getval() {
  result_type value;
  unsigned char* p = reinterpret_cast<unsigned char*>(&value);
  size_t left = sizeof value;
  const int fd = fileno(static_cast<FILE*>(_M_file));
  while (left != 0) {
    ssize_t got = read(fd, p, left);
    if (got > 0) {
      p += got;
      left -= static_cast<size_t>(got);
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      __throw_runtime_error("random_device could not be read");
    }
  }
  return value;
}

random_device::result_type random_device::_M_getval_pretr1() {
  return static_cast<result_type>(_M_mt());
}

// The kernel's count of entropy bits in the device's pool, capped at the
// 32 bits one draw takes.
double random_device::_M_getentropy() const noexcept {
  if (!_M_file) return 0.0;
  const int fd = fileno(static_cast<FILE*>(_M_file));
  if (fd < 0) return 0.0;
  int count = 0;
  if (ioctl(fd, RNDGETENTCNT, &count) < 0 || count < 0) return 0.0;
  return count > 32 ? 32.0 : static_cast<double>(count);
}

}  // namespace std
