// Collate and messages facets of one string ABI standing in for a facet of
// the other: every string-dependent operation is forwarded to the wrapped
// facet, the strings crossing as copy-on-write handles.
#ifndef TESSEL_SRC_LOCALE_COLLATE_SHIMS_H
#define TESSEL_SRC_LOCALE_COLLATE_SHIMS_H

#include <stddef.h>

#include <__tessel/cow_handle.h>
#include <locale>

namespace __zarn_cxx {
namespace facet_shims {

// A string of the including unit's side as a handle, and back.
namespace {
template <class C>
__cow_handle<C> to_handle(const std::basic_string<C>& s) {
#if _TESSEL_USE_CXX11_ABI
  return __cow_handle<C>(s.data(), s.size());
#else
  return __cow_handle<C>(s);
#endif
}

template <class C>
std::basic_string<C> from_handle(const __cow_handle<C>& h) {
#if _TESSEL_USE_CXX11_ABI
  return std::basic_string<C>(h.c_str(), h.size());
#else
  return h._M_str();
#endif
}
}  // namespace

// Each side makes its own collate and messages shims over a facet of the
// other side (null for an id that is neither on its side), and calls its
// own facets for the other side's shims.
#define _TESSEL_COLLATE_SHIM_SIDE(_Side)                                                     \
  namespace _Side {                                                                          \
  const std::locale::facet* make_collate_shim(const std::locale::facet* f,                   \
                                              const std::locale::id* i);                     \
  template <class C>                                                                         \
  int collate_compare(const std::locale::facet* f, const C* lo1, const C* hi1, const C* lo2, \
                      const C* hi2);                                                         \
  template <class C>                                                                         \
  __cow_handle<C> collate_transform(const std::locale::facet* f, const C* lo, const C* hi);  \
  template <class C>                                                                         \
  int messages_open(const std::locale::facet* f, const char* name, size_t n,                 \
                    const std::locale& loc);                                                 \
  template <class C>                                                                         \
  __cow_handle<C> messages_get(const std::locale::facet* f, int c, int set, int msgid,       \
                               const C* dfault, size_t n);                                   \
  template <class C>                                                                         \
  void messages_close(const std::locale::facet* f, int c);                                   \
  }

_TESSEL_COLLATE_SHIM_SIDE(cow_side)
_TESSEL_COLLATE_SHIM_SIDE(sso_side)
#undef _TESSEL_COLLATE_SHIM_SIDE

}  // namespace facet_shims
}  // namespace __zarn_cxx

#endif
