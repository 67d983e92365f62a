// ios_base::failure of the copy-on-write string ABI: an exception with a
// message, and the in-place building the thrown dual object needs.
#define _TESSEL_USE_CXX11_ABI 0
#include <ios>
#include <new>

#include "io/ios_failure.h"

namespace std {

static_assert(sizeof(ios_base::failure) == __zarn_cxx::__old_ios_failure_size,
              "table pointer and message");

ios_base::failure::failure(const string& __msg) : _M_msg(__msg) {}

ios_base::failure::~failure() noexcept {}

const char* ios_base::failure::what() const noexcept { return _M_msg.c_str(); }

}  // namespace std

namespace __zarn_cxx {

void __construct_old_ios_failure(void* __where, const char* __msg) {
  const std::string __s(__msg);
  ::new (__where) std::ios_base::failure(__s);
}

void __destroy_old_ios_failure(void* __where) noexcept {
  static_cast<std::ios_base::failure*>(__where)->~failure();
}

}  // namespace __zarn_cxx
