// Another unit's static object writes to cout from its constructor, before
// main, and from its destructor, after main (statics.cpp).
#include <iostream>

#include "check.h"
#include "child.h"
#include "statics.h"

namespace {

// Only the other unit's static destructor writes, at exit.
void at_exit() { statics::speak_at_exit = true; }

}  // namespace

int main() {
  CHECK_STR(statics::constructor_output(), "static constructor\n");
  child::process p(at_exit);
  CHECK(p.finish() == 0);
  CHECK_STR(p.out.c_str(), "static destructor\n");
  return check::report();
}
