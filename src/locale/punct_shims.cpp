// The punctuation shims of one string ABI, and the workers that read this
// ABI's punctuation facets for the other side's shims; once per ABI.
#include <string.h>

#include <locale>

#include "locale/punct_shims.h"

namespace __zarn_cxx {
namespace facet_shims {

namespace {

template <class C>
size_t copy_to_new_array(const C*& dest, const std::basic_string<C>& s) {
  C* p = new C[s.size() + 1];
  std::char_traits<C>::copy(p, s.data(), s.size());
  p[s.size()] = C();
  dest = p;
  return s.size();
}

template <class C>
struct numpunct_shim : std::numpunct<C>, std::locale::facet::__shim {
  numpunct_shim(std::__numpunct_cache<C>* c, const std::locale::facet* f)
      : std::numpunct<C>(c, 0), __shim(f) {}
  // The cache owns the copies; the facet's destructor must not free them.
  ~numpunct_shim() { this->_M_data->_M_grouping_size = 0; }
};

template <class C, bool Intl>
struct moneypunct_shim : std::moneypunct<C, Intl>, std::locale::facet::__shim {
  moneypunct_shim(std::__moneypunct_cache<C, Intl>* c, const std::locale::facet* f)
      : std::moneypunct<C, Intl>(c, 0), __shim(f) {}
  ~moneypunct_shim() {
    this->_M_data->_M_grouping_size = 0;
    this->_M_data->_M_curr_symbol_size = 0;
    this->_M_data->_M_positive_sign_size = 0;
    this->_M_data->_M_negative_sign_size = 0;
  }
};

// A shim over a new cache, filled from f by the other side.
template <class Shim, class Cache, class Fill>
const std::locale::facet* make(const std::locale::facet* f, Fill fill) {
  Cache* c = new Cache;
  Shim* s;
  try {
    s = new Shim(c, f);
  } catch (...) {
    delete c;
    throw;
  }
  try {
    fill(f, c);
  } catch (...) {
    delete s;
    throw;
  }
  return s;
}

template <class C>
const std::locale::facet* numpunct_for(const std::locale::facet* f) {
  return make<numpunct_shim<C>, std::__numpunct_cache<C> >(f, &other_side::fill_numpunct_cache<C>);
}

template <class C, bool Intl>
const std::locale::facet* moneypunct_for(const std::locale::facet* f) {
  return make<moneypunct_shim<C, Intl>, std::__moneypunct_cache<C, Intl> >(
      f, &other_side::fill_moneypunct_cache<C, Intl>);
}

// The wrapped facet was installed under Facet's id: a Facet or derived
// from one. No dynamic_cast: a program's facet built without type
// information has none to check.
template <class Facet>
const Facet& facet_of(const std::locale::facet* f) {
  return static_cast<const Facet&>(*f);
}

}  // namespace

namespace TESSEL_THIS_SIDE {

const std::locale::facet* make_punct_shim(const std::locale::facet* f, const std::locale::id* i) {
  if (i == &std::numpunct<char>::id) return numpunct_for<char>(f);
  if (i == &std::moneypunct<char, true>::id) return moneypunct_for<char, true>(f);
  if (i == &std::moneypunct<char, false>::id) return moneypunct_for<char, false>(f);
  if (i == &std::numpunct<wchar_t>::id) return numpunct_for<wchar_t>(f);
  if (i == &std::moneypunct<wchar_t, true>::id) return moneypunct_for<wchar_t, true>(f);
  if (i == &std::moneypunct<wchar_t, false>::id) return moneypunct_for<wchar_t, false>(f);
  return nullptr;
}

// The base constructor left static "C" texts in the cache: they are
// dropped before the cache owns anything, so that a failure part way
// frees only the copies.
template <class C>
void fill_numpunct_cache(const std::locale::facet* f, std::__numpunct_cache<C>* c) {
  const std::numpunct<C>& np = facet_of<std::numpunct<C> >(f);
  c->_M_decimal_point = np.decimal_point();
  c->_M_thousands_sep = np.thousands_sep();
  c->_M_grouping = nullptr;
  c->_M_grouping_size = 0;
  c->_M_truename = nullptr;
  c->_M_truename_size = 0;
  c->_M_falsename = nullptr;
  c->_M_falsename_size = 0;
  c->_M_allocated = true;
  c->_M_grouping_size = copy_to_new_array(c->_M_grouping, np.grouping());
  c->_M_truename_size = copy_to_new_array(c->_M_truename, np.truename());
  c->_M_falsename_size = copy_to_new_array(c->_M_falsename, np.falsename());
}

template <class C, bool Intl>
void fill_moneypunct_cache(const std::locale::facet* f, std::__moneypunct_cache<C, Intl>* c) {
  const std::moneypunct<C, Intl>& mp = facet_of<std::moneypunct<C, Intl> >(f);
  c->_M_decimal_point = mp.decimal_point();
  c->_M_thousands_sep = mp.thousands_sep();
  c->_M_frac_digits = mp.frac_digits();
  c->_M_grouping = nullptr;
  c->_M_grouping_size = 0;
  c->_M_curr_symbol = nullptr;
  c->_M_curr_symbol_size = 0;
  c->_M_positive_sign = nullptr;
  c->_M_positive_sign_size = 0;
  c->_M_negative_sign = nullptr;
  c->_M_negative_sign_size = 0;
  c->_M_allocated = true;
  c->_M_grouping_size = copy_to_new_array(c->_M_grouping, mp.grouping());
  c->_M_curr_symbol_size = copy_to_new_array(c->_M_curr_symbol, mp.curr_symbol());
  c->_M_positive_sign_size = copy_to_new_array(c->_M_positive_sign, mp.positive_sign());
  c->_M_negative_sign_size = copy_to_new_array(c->_M_negative_sign, mp.negative_sign());
  c->_M_pos_format = mp.pos_format();
  c->_M_neg_format = mp.neg_format();
}

template void fill_numpunct_cache<char>(const std::locale::facet*, std::__numpunct_cache<char>*);
template void fill_numpunct_cache<wchar_t>(const std::locale::facet*,
                                           std::__numpunct_cache<wchar_t>*);
template void fill_moneypunct_cache<char, false>(const std::locale::facet*,
                                                 std::__moneypunct_cache<char, false>*);
template void fill_moneypunct_cache<char, true>(const std::locale::facet*,
                                                std::__moneypunct_cache<char, true>*);
template void fill_moneypunct_cache<wchar_t, false>(const std::locale::facet*,
                                                    std::__moneypunct_cache<wchar_t, false>*);
template void fill_moneypunct_cache<wchar_t, true>(const std::locale::facet*,
                                                   std::__moneypunct_cache<wchar_t, true>*);

}  // namespace TESSEL_THIS_SIDE

#if _TESSEL_USE_CXX11_ABI
const std::locale::facet* wrapped(const std::locale::facet* f) noexcept {
  const std::locale::facet::__shim* s = dynamic_cast<const std::locale::facet::__shim*>(f);
  return s ? s->_M_get() : nullptr;
}
#endif

}  // namespace facet_shims
}  // namespace __zarn_cxx
