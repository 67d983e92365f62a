// Paths and filesystem_error of both string ABIs in one program.
#define _TESSEL_USE_CXX11_ABI 1
#include "check.h"
#include "path.h"

int main() {
  cow_unit::run();
  sso_unit::run();
  return check::report();
}
