// Catches the library's failure object as this string ABI's class.
#include "abi_half.h"

#include <ios>
#include <string.h>

#include "check.h"
#include "failure.h"

namespace ABI_HALF {

bool catches_failure(void (*thrower)(), const char* want) {
  try {
    thrower();
  } catch (const std::ios_base::failure& f) {
    CHECK_AT(strcmp(f.what(), want) == 0, ABI_HALF_NAME);
    // A copy reads the same.
    std::ios_base::failure copy(f);
    CHECK_AT(strcmp(copy.what(), want) == 0, ABI_HALF_NAME);
    return true;
  } catch (...) {
  }
  return false;
}

}  // namespace ABI_HALF
