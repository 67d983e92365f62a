// The parts of the layout test built once per string ABI: facets of the
// half's ABI for each of the sixteen twinned ids, in the layout test's
// order (numpunct, collate, moneypunct, moneypunct intl, money_get,
// money_put, time_get, messages; char, then wchar_t).
#ifndef TESSEL_TEST_LOCALE_LAYOUT_HALF_H
#define TESSEL_TEST_LOCALE_LAYOUT_HALF_H

#include <stddef.h>

#include <locale>

#define LAYOUT_HALF_DECLS                                                     \
  /* A new facet of this ABI for twin t, owned by whoever counts it first; it \
     adds one to dead() when destroyed. */                                    \
  const std::locale::facet* counted_facet(size_t t);                          \
  int dead();                                                                 \
  /* l with a counted facet of this ABI installed for twin t. */              \
  std::locale with_own(const std::locale& l, size_t t);

namespace cow_unit {
LAYOUT_HALF_DECLS
}
namespace sso_unit {
LAYOUT_HALF_DECLS
}
#undef LAYOUT_HALF_DECLS

#endif
