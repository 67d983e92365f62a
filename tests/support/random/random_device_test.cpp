// random_device: the device and older forms of each string ABI.
#include "check.h"

namespace cow_unit {
void tokens();
}
namespace sso_unit {
void tokens();
}

int main() {
  cow_unit::tokens();
  sso_unit::tokens();
  return check::report();
}
