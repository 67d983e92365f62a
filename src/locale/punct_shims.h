// Punctuation facets of one string ABI standing in for a facet of the
// other: they copy its answers once, when made.
#ifndef TESSEL_SRC_LOCALE_PUNCT_SHIMS_H
#define TESSEL_SRC_LOCALE_PUNCT_SHIMS_H

#include <locale>

namespace std {
// The common base of the shims: the wrapped facet and its reference.
class locale::facet::__shim {
 public:
  const facet* _M_get() const noexcept { return _M_facet; }

 protected:
  explicit __shim(const facet* __f) noexcept : _M_facet(__f) { __f->_M_add_reference(); }
  ~__shim() { _M_facet->_M_remove_reference(); }

 private:
  const facet* _M_facet;

  __shim(const __shim&) = delete;
  __shim& operator=(const __shim&) = delete;
};
}  // namespace std

namespace __zarn_cxx {
namespace facet_shims {

// The facet a shim wraps, or null when f is no shim.
const std::locale::facet* wrapped(const std::locale::facet* f) noexcept;

// Each side makes its own punctuation shims over a facet of the other
// side (null for an id that is no punctuation facet of its side), and
// fills a cache from a facet of its side. The interface of a side is
// declared once, for both (docs/dual-abi.md).
#define _TESSEL_PUNCT_SHIM_SIDE(_Side)                                                          \
  namespace _Side {                                                                             \
  const std::locale::facet* make_punct_shim(const std::locale::facet* f,                        \
                                            const std::locale::id* i);                          \
  template <class C>                                                                            \
  void fill_numpunct_cache(const std::locale::facet* f, std::__numpunct_cache<C>* c);           \
  template <class C, bool Intl>                                                                 \
  void fill_moneypunct_cache(const std::locale::facet* f, std::__moneypunct_cache<C, Intl>* c); \
  }

_TESSEL_PUNCT_SHIM_SIDE(cow_side)
_TESSEL_PUNCT_SHIM_SIDE(sso_side)
#undef _TESSEL_PUNCT_SHIM_SIDE

// For the units built once per string ABI: the side this pass builds,
// where a unit defines its side's functions, and the other one, which it
// calls. Every shim header declares its sides' functions in both.
#if _TESSEL_USE_CXX11_ABI
#define TESSEL_THIS_SIDE sso_side
namespace other_side = cow_side;
#else
#define TESSEL_THIS_SIDE cow_side
namespace other_side = sso_side;
#endif

}  // namespace facet_shims
}  // namespace __zarn_cxx

#endif
