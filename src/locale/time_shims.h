// time_get of one string ABI standing in for a time_get of the other: each
// call is passed on to the wrapped facet.
#ifndef TESSEL_SRC_LOCALE_TIME_SHIMS_H
#define TESSEL_SRC_LOCALE_TIME_SHIMS_H

#include <locale>

#include "locale/punct_shims.h"

namespace __zarn_cxx {
namespace facet_shims {

// What a shim asks of the facet it wraps.
enum time_get_op { tg_time, tg_date, tg_weekday, tg_monthname, tg_year };

// Each side makes its own time_get shims over a facet of the other side
// (null for an id that is no time_get of its side), and calls a time_get
// of its side for the other side's shims.
#define _TESSEL_TIME_SHIM_SIDE(_Side)                                                              \
  namespace _Side {                                                                                \
  const std::locale::facet* make_time_shim(const std::locale::facet* f, const std::locale::id* i); \
  template <class C>                                                                               \
  std::istreambuf_iterator<C> time_get_call(const std::locale::facet* f, time_get_op op,           \
                                            std::istreambuf_iterator<C> beg,                       \
                                            std::istreambuf_iterator<C> end, std::ios_base& io,    \
                                            std::ios_base::iostate& err, tm* t);                   \
  int time_get_date_order(const std::locale::facet* f, bool wide);                                 \
  }

_TESSEL_TIME_SHIM_SIDE(cow_side)
_TESSEL_TIME_SHIM_SIDE(sso_side)
#undef _TESSEL_TIME_SHIM_SIDE

}  // namespace facet_shims
}  // namespace __zarn_cxx

#endif
