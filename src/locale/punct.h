// Shared by the punctuation facets of both string ABIs and the number
// facets: separator narrowing and the grouping check.
#ifndef TESSEL_SRC_LOCALE_PUNCT_H
#define TESSEL_SRC_LOCALE_PUNCT_H

#include <stddef.h>

struct __locale_struct;

namespace __zarn_cxx {
namespace punct {

// One char standing for a multibyte separator in the locale's character
// set; 0 when it has none.
char narrow_multibyte_separator(const char* sep, __locale_struct* cloc);

// The group sizes in tmp[0, n), leftmost first, against a non-empty
// grouping.
bool verify_grouping(const char* grouping, size_t size, const char* tmp, size_t n) noexcept;

}  // namespace punct
}  // namespace __zarn_cxx

#endif
