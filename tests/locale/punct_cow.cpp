// The copy-on-write half of the punctuation test.
#include <locale>

const void* cow_numpunct_cache(const std::locale& l) {
  return &std::__use_numpunct_cache<char>(l);
}

const void* cow_moneypunct_cache(const std::locale& l) {
  return &std::__use_moneypunct_cache<wchar_t, true>(l);
}

std::string cow_grouping(const std::locale& l) {
  return std::use_facet<std::numpunct<char> >(l).grouping();
}

char cow_thousands_sep(const std::locale& l) {
  return std::use_facet<std::numpunct<char> >(l).thousands_sep();
}
