// name() and punctuation as a program of the copy-on-write string ABI sees
// them.
#include <locale>
#include <string.h>

void cow_name(const std::locale& l, char* out, std::size_t size) {
  const std::string n = l.name();
  strncpy(out, n.c_str(), size - 1);
  out[size - 1] = '\0';
}

char cow_thousands_sep(const std::locale& l) {
  return std::use_facet<std::numpunct<char> >(l).thousands_sep();
}
