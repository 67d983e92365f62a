// String streams of both string ABIs and character types: the mode bits
// each adds, the text and positions through the stream members, moves and
// swaps, rdbuf(); the string inserter, extractor and getline; complex
// numbers through streams.
#include "check.h"
#include "stringbuf.h"

int main() {
  cow_unit::stringstream_cases();
  sso_unit::stringstream_cases();
  return check::report();
}
