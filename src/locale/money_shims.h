// money_get and money_put of one string ABI standing in for a facet of the
// other: each call is passed on to the wrapped facet, digit strings
// crossing as copy-on-write handles.
#ifndef TESSEL_SRC_LOCALE_MONEY_SHIMS_H
#define TESSEL_SRC_LOCALE_MONEY_SHIMS_H

#include <__tessel/cow_handle.h>
#include <locale>

namespace __zarn_cxx {
namespace facet_shims {

// Each side makes its own money_get and money_put shims over a facet of
// the other side (null for an id that is neither on its side), and calls
// its own facets for the other side's shims: with digits, the string
// form; else the long double one.
#define _TESSEL_MONEY_SHIM_SIDE(_Side)                                                       \
  namespace _Side {                                                                          \
  const std::locale::facet* make_money_shim(const std::locale::facet* f,                     \
                                            const std::locale::id* i);                       \
  template <class C>                                                                         \
  std::istreambuf_iterator<C> money_get_call(const std::locale::facet* f,                    \
                                             std::istreambuf_iterator<C> beg,                \
                                             std::istreambuf_iterator<C> end, bool intl,     \
                                             std::ios_base& io, std::ios_base::iostate& err, \
                                             long double* units, __cow_handle<C>* digits);   \
  template <class C>                                                                         \
  std::ostreambuf_iterator<C> money_put_call(const std::locale::facet* f,                    \
                                             std::ostreambuf_iterator<C> s, bool intl,       \
                                             std::ios_base& io, C fill, long double units,   \
                                             const __cow_handle<C>* digits);                 \
  }

_TESSEL_MONEY_SHIM_SIDE(cow_side)
_TESSEL_MONEY_SHIM_SIDE(sso_side)
#undef _TESSEL_MONEY_SHIM_SIDE

}  // namespace facet_shims
}  // namespace __zarn_cxx

#endif
