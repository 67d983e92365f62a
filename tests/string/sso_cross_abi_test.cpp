// The driver of the cross-ABI string test: one program holding both
// string families (sso_cross_abi_half.cpp, built under each) links
// against the library, and the same script gives the same texts under
// either.
#include <stddef.h>

#include "check.h"

namespace cow_unit {
void script(char* out, size_t room);
const char* insert_error();
}  // namespace cow_unit

namespace sso_unit {
void script(char* out, size_t room);
const char* insert_error();
}  // namespace sso_unit

int main() {
  static char sso_out[1024], cow_out[1024];
  sso_unit::script(sso_out, sizeof sso_out);
  cow_unit::script(cow_out, sizeof cow_out);
  CHECK_STR(sso_out, cow_out);
  CHECK_STR(sso_out,
            "hello world\n"
            "> hello world\n"
            "> HELLO, THERE world\n"
            "> HELLO world\n"
            "9\n"
            "11\n"
            "10\n"
            "HELLO|world\n"
            "> HELLO world.......\n"
            "###HELLO world.......\n"
            "###HELLO world.......###HELLO world.......!\n"
            "1\n"
            "1\n"
            "wi--de!!!\n");
  CHECK_STR(sso_unit::insert_error(),
            "basic_string::replace: __pos (which is 7) > this->size() (which is 3)");
  CHECK_STR(cow_unit::insert_error(),
            "basic_string::insert: __pos (which is 7) > this->size() (which is 3)");
  return check::report();
}
