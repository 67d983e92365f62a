// What <string> and the stream headers bring in besides themselves, each in
// a unit that includes that header alone (docs/header-includes.md): a unit
// that lacks a name fails to compile.
#include "check.h"

bool string_brings();
bool iostream_brings();

int main() {
  CHECK(string_brings());
  CHECK(iostream_brings());
  return check::report();
}
