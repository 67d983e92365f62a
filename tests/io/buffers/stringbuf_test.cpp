// String buffers of both string ABIs and character types: areas, growth
// points, seeks, putback, setbuf arrays, and moves and swaps that keep the
// text, the positions and each buffer's own locale.
#include "stringbuf.h"

#include "check.h"

int main() {
  cow_unit::stringbuf_cases();
  sso_unit::stringbuf_cases();
  return check::report();
}
