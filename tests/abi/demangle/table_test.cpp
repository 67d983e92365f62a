// Every case of the shared table through __cxa_demangle: the text for a
// valid name, status -2 and no result for an invalid one.
#include <cxxabi.h>
#include <stdlib.h>

#include "cases.h"
#include "check.h"

int main() {
  int n = 0;
  for (const DemangleCase& c : kCases) {
    int status = 12345;
    size_t length = 0;
    char* text = abi::__cxa_demangle(c.in, nullptr, &length, &status);
    if (c.out) {
      CHECK_AT(status == 0, c.in);
      CHECK_STR(text, c.out);
      if (text) CHECK_AT(length > strlen(text), c.in);
    } else {
      if (status != -2 || text)
        fprintf(stderr, "  got status %d, text \"%s\"\n", status, text ? text : "(null)");
      CHECK_AT(status == -2 && !text, c.in);
    }
    free(text);
    ++n;
  }
  printf("%d demangler cases\n", n);
  return check::report();
}
