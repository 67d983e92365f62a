// By-name ctype facets built from a copy-on-write string.
#include <locale>
#include <string>

const std::ctype<char>* cow_ctype_byname(const char* name) {
  return new std::ctype_byname<char>(std::string(name), 1);
}

const std::ctype<wchar_t>* cow_wctype_byname(const char* name) {
  return new std::ctype_byname<wchar_t>(std::string(name), 1);
}
