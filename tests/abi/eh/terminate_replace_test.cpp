// A program that defines the default terminate handler replaces it: the
// initial handler, and a null one, reach the program's definition.
#include <exception>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

#include "check.h"

namespace __zarn_cxx {
void __verbose_terminate_handler() {
  fputs("replaced\n", stderr);
  abort();
}
}  // namespace __zarn_cxx

int main() {
  CHECK_DEATH([] { throw 1; }, SIGABRT, 0, "replaced\n");
  CHECK_DEATH(
      [] {
        std::set_terminate(nullptr);
        std::terminate();
      },
      SIGABRT, 0, "replaced\n");
  return check::report();
}
