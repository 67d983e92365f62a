// What only the small-buffer half throws, and the test's driver.
#define _TESSEL_USE_CXX11_ABI 1
#include <stdexcept>
#include <string>

#include "check.h"
#include "cross_abi.h"

namespace sso_unit {

void throw_out_of_range_with_nul() { throw std::out_of_range(std::string("a\0b", 3)); }

void throw_logic_error(const char* text) { throw std::logic_error(std::string(text)); }

}  // namespace sso_unit

int main() {
  // Thrown under one ABI, caught, copied and read under the other.
  sso_unit::catch_and_read([] { cow_unit::throw_runtime_error("from the cow half"); },
                           "from the cow half", 17);
  sso_unit::catch_and_read([] { cow_unit::throw_length_error("cow length"); }, "cow length", 10);
  cow_unit::catch_and_read([] { sso_unit::throw_out_of_range_with_nul(); }, "a\0b", 3);
  cow_unit::catch_and_read([] { sso_unit::throw_logic_error("from the sso half"); },
                           "from the sso half", 17);
  // Caught by value under one ABI and thrown again to the other.
  sso_unit::catch_and_read(
      [] { cow_unit::rethrow([] { sso_unit::throw_logic_error("round trip"); }); }, "round trip",
      10);
  cow_unit::owners();
  sso_unit::owners();
  return check::report();
}
