// random_device's constructors' workers, which take the program's string:
// built once per string ABI.
#include <__tessel/random_device.h>
#include <string>

#include "support/random/random_device.h"

namespace std {

void random_device::_M_init(const string& token) {
  _M_file = __zarn_cxx::random_device_open(token.data(), token.size());
}

// The older form names its error after the string family it was built for.
void random_device::_M_init_pretr1(const string& token) {
#if _TESSEL_USE_CXX11_ABI
  const char* error = "random_device::_M_strtoul(const std::string&)";
#else
  const char* error = "random_device::random_device(const std::string&)";
#endif
  __zarn_cxx::random_device_seed(_M_mt, token.data(), token.size(), error);
}

}  // namespace std
