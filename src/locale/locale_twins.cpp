// The facets of the copy-on-write string ABI that every locale holds next
// to their small-buffer twins.
#define _TESSEL_USE_CXX11_ABI 0

#include <new>

#include "locale/locale_core.h"

namespace __zarn_cxx {

namespace {

// Raw aligned bytes in place of a facet object, so no facet constructor runs at program start and
// no destructor at exit. The facet comes into being when classic_twin constructs it in these
// bytes.
template <class _Facet>
struct static_facet {
  alignas(_Facet) unsigned char storage[sizeof(_Facet)];
};

static_facet<std::numpunct<char> > numpunct_char;
static_facet<std::numpunct<wchar_t> > numpunct_wchar;
static_facet<std::moneypunct<char, false> > moneypunct_char;
static_facet<std::moneypunct<char, true> > moneypunct_char_intl;
static_facet<std::moneypunct<wchar_t, false> > moneypunct_wchar;
static_facet<std::moneypunct<wchar_t, true> > moneypunct_wchar_intl;
static_facet<std::collate<char> > collate_char;
static_facet<std::collate<wchar_t> > collate_wchar;
static_facet<std::messages<char> > messages_char;
static_facet<std::messages<wchar_t> > messages_wchar;
static_facet<std::money_get<char> > money_get_char;
static_facet<std::money_put<char> > money_put_char;
static_facet<std::money_get<wchar_t> > money_get_wchar;
static_facet<std::money_put<wchar_t> > money_put_wchar;
static_facet<std::time_get<char> > time_get_char;
static_facet<std::time_get<wchar_t> > time_get_wchar;

// Constructs the facet with reference flag 1 over the static cache.
template <class _Facet, class _Cache>
void classic_twin(core::_Impl* impl, static_facet<_Facet>& storage, _Cache* cache) {
  // The flag of 1 keeps the locale's reference counting from ever deleting the facet, which
  // matters because its memory is static and did not come from plain new. The facet and the
  // locale's cache table are given the same cache pointer.
  const _Facet* f = new (storage.storage) _Facet(cache, 1);
  core::store_twin(impl, _Facet::id, f);
  core::store_classic_cache(impl, _Facet::id, cache);
}

// Constructs the facet with reference flag 1.
template <class _Facet>
void classic_twin(core::_Impl* impl, static_facet<_Facet>& storage) {
  core::store_twin(impl, _Facet::id, new (storage.storage) _Facet(1));
}

}  // namespace

// Fills the classic locale with sixteen twins, eight per character type, without allocating facet
// memory. The numpunct and moneypunct twins also register a static cache; the others have none.
// Call it once: each call constructs the facets in the same static storage, so a second one would
// build over live objects.
void __locale_core::install_twin_facets_classic(_Impl* i) {
  classic_twin(i, numpunct_char, classic_numpunct_char);
  classic_twin(i, collate_char);
  classic_twin(i, moneypunct_char, classic_moneypunct_char);
  classic_twin(i, moneypunct_char_intl, classic_moneypunct_char_intl);
  classic_twin(i, money_get_char);
  classic_twin(i, money_put_char);
  classic_twin(i, time_get_char);
  classic_twin(i, messages_char);
  classic_twin(i, numpunct_wchar, classic_numpunct_wchar);
  classic_twin(i, collate_wchar);
  classic_twin(i, moneypunct_wchar, classic_moneypunct_wchar);
  classic_twin(i, moneypunct_wchar_intl, classic_moneypunct_wchar_intl);
  classic_twin(i, money_get_wchar);
  classic_twin(i, money_put_wchar);
  classic_twin(i, time_get_wchar);
  classic_twin(i, messages_wchar);
}

// Fills a named locale with the same sixteen kinds of twin, but from the heap and with the default
// reference count of 0, so the last locale to let go of a facet deletes it. No cache is registered
// here.
void __locale_core::install_twin_facets_named(_Impl* i, std::__c_locale cloc, std::__c_locale clocm,
                                              const char* s, const char* mon) {
  store_twin(i, std::numpunct<char>::id, new std::numpunct<char>(cloc));
  store_twin(i, std::collate<char>::id, new std::collate<char>(cloc));
  // The char money facets are built from cloc with a null name, unlike the wchar_t ones below.
  store_twin(i, std::moneypunct<char, false>::id, new std::moneypunct<char, false>(cloc, 0));
  store_twin(i, std::moneypunct<char, true>::id, new std::moneypunct<char, true>(cloc, 0));
  store_twin(i, std::money_get<char>::id, new std::money_get<char>);
  store_twin(i, std::money_put<char>::id, new std::money_put<char>);
  store_twin(i, std::time_get<char>::id, new std::time_get<char>);
  store_twin(i, std::messages<char>::id, new std::messages<char>(cloc, s));
  store_twin(i, std::numpunct<wchar_t>::id, new std::numpunct<wchar_t>(cloc));
  store_twin(i, std::collate<wchar_t>::id, new std::collate<wchar_t>(cloc));
  // The wide money facets take their own pair, clocm and mon, where the other locale-dependent
  // facets here use cloc. Swapping the two would build them from the wrong C locale.
  store_twin(i, std::moneypunct<wchar_t, false>::id,
             new std::moneypunct<wchar_t, false>(clocm, mon));
  store_twin(i, std::moneypunct<wchar_t, true>::id, new std::moneypunct<wchar_t, true>(clocm, mon));
  store_twin(i, std::money_get<wchar_t>::id, new std::money_get<wchar_t>);
  store_twin(i, std::money_put<wchar_t>::id, new std::money_put<wchar_t>);
  store_twin(i, std::time_get<wchar_t>::id, new std::time_get<wchar_t>);
  store_twin(i, std::messages<wchar_t>::id, new std::messages<wchar_t>(cloc, s));
}

}  // namespace __zarn_cxx
