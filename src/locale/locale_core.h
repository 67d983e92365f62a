// The locale subsystem's internals: counting, the classic and global
// implementations, the category and twin tables, the mutexes.
#ifndef TESSEL_SRC_LOCALE_LOCALE_CORE_H
#define TESSEL_SRC_LOCALE_LOCALE_CORE_H

#include <locale.h>
#include <locale>

#include "support/concurrency/concurrence.h"

namespace __zarn_cxx {

struct __locale_core {
  typedef std::locale::_Impl _Impl;
  typedef std::locale::facet facet;
  typedef std::locale::id id;

  static constexpr std::size_t classic_slots = 48;
  static constexpr int category_count = 12;

  // Both null until the classic locale is built, then never null.
  static _Impl* classic_impl;
  // Read without the lock only to test for the classic implementation;
  // written under global_mutex().
  static _Impl* global_impl;

  // The twelve C-library category names in the C library's numbering.
  static const char* const category_names[category_count];
  // Per mask bit, the null-terminated ids of that category's facets.
  static const id* const* const facet_ids_by_category[6];
  // (copy-on-write id, small-buffer id) pairs of the facets that exist
  // once per string ABI; null-terminated.
  static const id* const twin_facet_ids[][2];

  static __concurrence_mutex& install_cache_mutex();
  static __concurrence_mutex& global_mutex();

  // Builds the classic locale once; every caller returns after it is
  // complete.
  static void ensure_classic();
  // Constructs the classic implementation in its static storage.
  static _Impl* classic_init();

  // "C" and "POSIX" name the classic locale.
  static bool is_c_name(const char* s) noexcept;
  // The rule of every by-name facet: null for "C" and "POSIX" (the facet
  // keeps the shared "C" handle), else a new C-library locale from the
  // name; a name the C library rejects (null too) throws.
  static std::__c_locale byname_c_locale(const char* s);
  // Points a by-name facet's handle, made for "C", at the named locale;
  // false (the handle kept) for "C" and "POSIX".
  static bool adopt_byname(std::__c_locale& handle, const char* s);

  // True for the classic locale's static arrays, which are never freed.
  static bool is_static_array(const facet** a) noexcept;

  // The facet standing in for f under the twin id of the other string ABI.
  static const facet* make_old_abi_shim(const facet* f, const id* i);
  static const facet* make_new_abi_shim(const facet* f, const id* i);

  static void add_ref(const facet* f) noexcept { f->_M_add_reference(); }
  static void remove_ref(const facet* f) noexcept { f->_M_remove_reference(); }
  static void add_ref(_Impl* i) noexcept { i->_M_add_reference(); }
  static void remove_ref(_Impl* i) noexcept { i->_M_remove_reference(); }
  // A facet no locale has counted yet.
  static void destroy(const facet* f) noexcept { delete f; }
  static int count(const facet* f) noexcept { return f->_M_refcount; }
  static int count(const _Impl* i) noexcept { return i->_M_refcount; }

  static _Impl* impl(const std::locale& l) noexcept { return l._M_impl; }
  static std::size_t slots(const _Impl* i) noexcept { return i->_M_facets_size; }
  static const facet* facet_at(const _Impl* i, std::size_t n) noexcept { return i->_M_facets[n]; }
  // Cache slots are filled while other threads read them.
  static const facet* cache_at(const _Impl* i, std::size_t n) noexcept {
    return __atomic_load_n(&i->_M_caches[n], __ATOMIC_ACQUIRE);
  }
  static void install_cache(_Impl* i, const facet* c, std::size_t n) { i->_M_install_cache(c, n); }
  static void install_facet(_Impl* i, const id* d, const facet* f) { i->_M_install_facet(d, f); }
  static char* const* names(const _Impl* i) noexcept { return i->_M_names; }
  static std::size_t index(const id& d) noexcept { return d._M_index; }
  static std::locale adopt(_Impl* i) noexcept { return std::locale(i); }

  // A copy-on-write twin goes straight into its slot, with one reference;
  // never fails.
  static void store_twin(_Impl* i, const id& d, const facet* f) noexcept {
    f->_M_add_reference();
    i->_M_facets[d._M_id()] = f;
  }
  // The classic caches sit in their slots uncounted.
  static void store_classic_cache(_Impl* i, const id& d, const facet* c) noexcept {
    i->_M_caches[d._M_id()] = c;
  }

  // The classic locale's punctuation caches, shared by both string ABIs'
  // facets; set while the classic locale is built.
  static std::__numpunct_cache<char>* classic_numpunct_char;
  static std::__numpunct_cache<wchar_t>* classic_numpunct_wchar;
  static std::__moneypunct_cache<char, false>* classic_moneypunct_char;
  static std::__moneypunct_cache<char, true>* classic_moneypunct_char_intl;
  static std::__moneypunct_cache<wchar_t, false>* classic_moneypunct_wchar;
  static std::__moneypunct_cache<wchar_t, true>* classic_moneypunct_wchar_intl;

  // The copy-on-write forms of the string-dependent facets, stored next to
  // their twins: the classic ones in static storage over the classic
  // caches, a named locale's from its C-library locales (mon: the
  // monetary name the wide monetary facets read).
  static void install_twin_facets_classic(_Impl* i);
  static void install_twin_facets_named(_Impl* i, std::__c_locale cloc, std::__c_locale clocm,
                                        const char* s, const char* mon);

  static _Impl* load_global() noexcept { return __atomic_load_n(&global_impl, __ATOMIC_ACQUIRE); }
  static void store_global(_Impl* i) noexcept {
    __atomic_store_n(&global_impl, i, __ATOMIC_RELEASE);
  }

  // A mixed locale's twelve names, neighbours compared.
  static bool names_all_equal(char* const* names) noexcept;
};

typedef __locale_core core;

// A facet's own duplicate of a C-library locale: a failed duplication is a
// lack of memory, reported before any data is read through it.
inline std::__c_locale checked(std::__c_locale c) {
  if (!c) std::__throw_bad_alloc();
  return c;
}

// Makes a facet's C-library locale the calling thread's for a scope, and
// restores the previous one however the scope ends.
class thread_locale {
  locale_t old_;

 public:
  explicit thread_locale(std::__c_locale c) : old_(uselocale(c)) {}
  ~thread_locale() { uselocale(old_); }
  thread_locale(const thread_locale&) = delete;
  thread_locale& operator=(const thread_locale&) = delete;
};

}  // namespace __zarn_cxx

#endif
