// The copy-on-write half of the punctuation test.
#include <stdio.h>
#include <wchar.h>

#include <locale>

const void* cow_numpunct_cache(const std::locale& l) { return &std::__use_numpunct_cache<char>(l); }

const void* cow_moneypunct_cache(const std::locale& l) {
  return &std::__use_moneypunct_cache<wchar_t, true>(l);
}

// Texts come back as C strings: the caller's string is of the other ABI.
void cow_grouping(const std::locale& l, char* out, size_t n) {
  const std::string g = std::use_facet<std::numpunct<char> >(l).grouping();
  snprintf(out, n, "%s", g.c_str());
}

char cow_thousands_sep(const std::locale& l) {
  return std::use_facet<std::numpunct<char> >(l).thousands_sep();
}

void cow_curr_symbol(const std::locale& l, wchar_t* out, size_t n) {
  const std::wstring s = std::use_facet<std::moneypunct<wchar_t, true> >(l).curr_symbol();
  swprintf(out, n, L"%ls", s.c_str());
}
