// Populating locales: the classic locale in static storage, the global
// locale, locales from a name or from the environment, and combinations.
#ifndef _TESSEL_USE_CXX11_ABI
#define _TESSEL_USE_CXX11_ABI 1
#endif

#include <locale.h>
#include <new>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>

#include "locale/locale_core.h"
#include "support/concurrency/threads.h"

// Called only when threads_active().
#pragma weak pthread_once

namespace __zarn_cxx {

namespace {

// The classic locale and everything it holds; nothing of it is ever freed.
alignas(core::_Impl) unsigned char classic_impl_storage[sizeof(core::_Impl)];
// Static storage starts these arrays as null pointers, so a slot no facet has been installed in
// reads as null while the constructor is still filling the rest.
const core::facet* classic_facets[core::classic_slots];
const core::facet* classic_caches[core::classic_slots];
char* classic_names[core::category_count];
char classic_name_c[2];
// Raw bytes rather than a std::locale object, so no destructor is registered for it and the
// reference from locale::classic() stays usable while other static objects are destroyed at exit.
alignas(std::locale) unsigned char classic_locale_storage[sizeof(std::locale)];

alignas(std::ctype<char>) unsigned char ctype_char_storage[sizeof(std::ctype<char>)];
alignas(std::ctype<wchar_t>) unsigned char ctype_wchar_storage[sizeof(std::ctype<wchar_t>)];

typedef std::codecvt<char, char, mbstate_t> codecvt_char;
typedef std::codecvt<wchar_t, char, mbstate_t> codecvt_wchar;
typedef std::codecvt<char16_t, char, mbstate_t> codecvt_char16;
typedef std::codecvt<char32_t, char, mbstate_t> codecvt_char32;
typedef std::codecvt<char16_t, char8_t, mbstate_t> codecvt_char16_u8;
typedef std::codecvt<char32_t, char8_t, mbstate_t> codecvt_char32_u8;
alignas(codecvt_char) unsigned char codecvt_char_storage[sizeof(codecvt_char)];
alignas(codecvt_wchar) unsigned char codecvt_wchar_storage[sizeof(codecvt_wchar)];
alignas(codecvt_char16) unsigned char codecvt_char16_storage[sizeof(codecvt_char16)];
alignas(codecvt_char32) unsigned char codecvt_char32_storage[sizeof(codecvt_char32)];
alignas(codecvt_char16_u8) unsigned char codecvt_char16_u8_storage[sizeof(codecvt_char16_u8)];
alignas(codecvt_char32_u8) unsigned char codecvt_char32_u8_storage[sizeof(codecvt_char32_u8)];

// Aligned room for one object, filled later by placement new. Having no constructor of its own, it
// needs no dynamic initialization, so the classic locale can be built from another file's static
// initializer.
template <class _Tp>
struct static_object {
  alignas(_Tp) unsigned char storage[sizeof(_Tp)];
};
static_object<std::numpunct<char> > numpunct_char;
static_object<std::num_get<char> > num_get_char;
static_object<std::num_put<char> > num_put_char;
static_object<std::collate<char> > collate_char;
static_object<std::messages<char> > messages_char;
static_object<std::num_get<wchar_t> > num_get_wchar;
static_object<std::num_put<wchar_t> > num_put_wchar;
static_object<std::collate<wchar_t> > collate_wchar;
static_object<std::messages<wchar_t> > messages_wchar;
static_object<std::numpunct<wchar_t> > numpunct_wchar;
static_object<std::moneypunct<char, false> > moneypunct_char;
static_object<std::moneypunct<char, true> > moneypunct_char_intl;
static_object<std::moneypunct<wchar_t, false> > moneypunct_wchar;
static_object<std::moneypunct<wchar_t, true> > moneypunct_wchar_intl;
static_object<std::money_get<char> > money_get_char;
static_object<std::money_put<char> > money_put_char;
static_object<std::money_get<wchar_t> > money_get_wchar;
static_object<std::money_put<wchar_t> > money_put_wchar;
static_object<std::__numpunct_cache<char> > numpunct_cache_char;
static_object<std::__numpunct_cache<wchar_t> > numpunct_cache_wchar;
static_object<std::__moneypunct_cache<char, false> > moneypunct_cache_char;
static_object<std::__moneypunct_cache<char, true> > moneypunct_cache_char_intl;
static_object<std::__moneypunct_cache<wchar_t, false> > moneypunct_cache_wchar;
static_object<std::__moneypunct_cache<wchar_t, true> > moneypunct_cache_wchar_intl;
static_object<std::__timepunct<char> > timepunct_char;
static_object<std::__timepunct<wchar_t> > timepunct_wchar;
static_object<std::__timepunct_cache<char> > timepunct_cache_char;
static_object<std::__timepunct_cache<wchar_t> > timepunct_cache_wchar;
static_object<std::time_get<char> > time_get_char;
static_object<std::time_get<wchar_t> > time_get_wchar;
static_object<std::time_put<char> > time_put_char;
static_object<std::time_put<wchar_t> > time_put_wchar;
// Both are set while the time facets are installed and read again at the end of the classic
// constructor, when the cache slots are filled.
std::__timepunct_cache<char>* classic_timepunct_char;
std::__timepunct_cache<wchar_t>* classic_timepunct_wchar;

// The classic time facets: __timepunct over its static cache, which it
// fills with the "C" texts, then time_get and time_put.
template <class _CharT>
std::__timepunct_cache<_CharT>* classic_time(core::_Impl* impl,
                                             static_object<std::__timepunct<_CharT> >& tp,
                                             static_object<std::__timepunct_cache<_CharT> >& c,
                                             static_object<std::time_get<_CharT> >& get,
                                             static_object<std::time_put<_CharT> >& put) {
  // The cache is made first because the __timepunct constructor takes it. The 1 passed to the
  // cache and the three facets keeps reference counting from deleting objects that live in static
  // storage.
  std::__timepunct_cache<_CharT>* cache = new (c.storage) std::__timepunct_cache<_CharT>(1);
  core::install_facet(impl, &std::__timepunct<_CharT>::id,
                      new (tp.storage) std::__timepunct<_CharT>(cache, 1));
  core::install_facet(impl, &std::time_get<_CharT>::id, new (get.storage) std::time_get<_CharT>(1));
  core::install_facet(impl, &std::time_put<_CharT>::id, new (put.storage) std::time_put<_CharT>(1));
  return cache;
}

// A classic facet (reference flag 1) over its static cache, which it
// fills with the "C" punctuation.
template <class _Facet, class _Cache>
_Cache* classic_punct(core::_Impl* impl, static_object<_Facet>& f, static_object<_Cache>& c) {
  // The pointer is returned instead of being put in a cache slot here, since later installations
  // would empty that slot again.
  _Cache* cache = new (c.storage) _Cache(1);
  core::install_facet(impl, &_Facet::id, new (f.storage) _Facet(cache, 1));
  return cache;
}

// Installs a new facet of a named locale; frees it when that fails.
template <class _Facet>
void install_owned(core::_Impl* impl, _Facet* f) {
  // The facet arrives with a count of zero, so until installation succeeds no locale owns it and
  // this function must free it. After success the implementation holds the reference, and freeing
  // it here too would be a double delete.
  try {
    core::install_facet(impl, &_Facet::id, f);
  } catch (...) {
    core::destroy(f);
    throw;
  }
}

// Guards construction only when threads are active; a single-threaded first call bypasses it and
// relies on classic_impl being set.
pthread_once_t classic_once = PTHREAD_ONCE_INIT;

// The length n excludes the terminator, and s need not end there, which lets the caller cut one
// value out of a composite name: for "de_DE;LC_TIME=C" and n = 5 the result is "de_DE" in a
// six-byte array. The caller owns the array, which comes from new[].
char* copy_text(const char* s, size_t n) {
  char* p = new char[n + 1];
  memcpy(p, s, n);
  p[n] = '\0';
  return p;
}

}  // namespace

// Compares addresses, not contents, so arrays made with new[] by the by-name constructor give
// false.
bool __locale_core::is_static_array(const facet** a) noexcept {
  return a == classic_facets || a == classic_caches;
}

// Publishes the classic locale; classic_impl last, since the fast path of
// ensure_classic() tests it alone.
static void classic_locale_once_init() {
  // The implementation starts with a count of 2, matching its two holders: the locale object in
  // classic_locale_storage and the global pointer set below.
  core::_Impl* impl = core::classic_init();
  new (classic_locale_storage) std::locale(core::adopt(impl));
  // Must come before classic_impl is published: a thread that sees classic_impl set goes straight
  // on to load_global() in the default constructor and would otherwise find null there.
  core::store_global(impl);
  __atomic_store_n(&core::classic_impl, impl, __ATOMIC_RELEASE);
}

void __locale_core::ensure_classic() {
  // The acquire load pairs with the release store in classic_locale_once_init(), so a thread that
  // sees the pointer also sees the facets, caches and names written before it.
  if (__builtin_expect(__atomic_load_n(&classic_impl, __ATOMIC_ACQUIRE) != nullptr, 1)) return;
  // The weak pthread_once may be null in a program without threads, hence the test before the
  // call. Competing callers block here until the one running the initializer has finished.
  if (threads_active()) pthread_once(&classic_once, classic_locale_once_init);
  // After pthread_once the pointer is set and this does nothing. Without active threads it is
  // still null, and the build runs directly.
  if (!__atomic_load_n(&classic_impl, __ATOMIC_ACQUIRE)) classic_locale_once_init();
}

core::_Impl* __locale_core::classic_init() { return new (classic_impl_storage) _Impl(2); }

std::__numpunct_cache<char>* __locale_core::classic_numpunct_char;
std::__numpunct_cache<wchar_t>* __locale_core::classic_numpunct_wchar;
std::__moneypunct_cache<char, false>* __locale_core::classic_moneypunct_char;
std::__moneypunct_cache<char, true>* __locale_core::classic_moneypunct_char_intl;
std::__moneypunct_cache<wchar_t, false>* __locale_core::classic_moneypunct_wchar;
std::__moneypunct_cache<wchar_t, true>* __locale_core::classic_moneypunct_wchar_intl;

}  // namespace __zarn_cxx

namespace std {

using __zarn_cxx::core;

// The facets are installed in a fixed order, which gives the standard
// facet ids their indices on a fresh process.
locale::_Impl::_Impl(size_t __refs)
    : _M_refcount(static_cast<int>(__refs)),
      _M_facets(__zarn_cxx::classic_facets),
      _M_facets_size(core::classic_slots),
      _M_caches(__zarn_cxx::classic_caches),
      _M_names(__zarn_cxx::classic_names) {
  // Two bytes are the single letter and its terminator, exactly the size of classic_name_c.
  memcpy(__zarn_cxx::classic_name_c, facet::_S_get_c_name(), 2);
  // Only the first entry is set, as for a plain name in the by-name constructor; the other eleven
  // stay null and mean that one name covers all categories.
  _M_names[0] = __zarn_cxx::classic_name_c;

  using namespace __zarn_cxx;
  // A null table selects the built-in classic table, and false says that no table is to be
  // deleted. The last argument is the reference flag that keeps a static facet from being deleted.
  _M_install_facet(&std::ctype<char>::id,
                   new (__zarn_cxx::ctype_char_storage) std::ctype<char>(0, false, 1));
  _M_install_facet(&codecvt_char::id, new (codecvt_char_storage) codecvt_char(1));
  // The cache pointer has to be stored in core before install_twin_facets_classic() runs, since
  // the copy-on-write twins are built over the same caches.
  core::classic_numpunct_char =
      classic_punct(this, __zarn_cxx::numpunct_char, __zarn_cxx::numpunct_cache_char);
  _M_install_facet(&std::num_get<char>::id,
                   new (__zarn_cxx::num_get_char.storage) std::num_get<char>(1));
  _M_install_facet(&std::num_put<char>::id,
                   new (__zarn_cxx::num_put_char.storage) std::num_put<char>(1));
  _M_install_facet(&std::collate<char>::id,
                   new (__zarn_cxx::collate_char.storage) std::collate<char>(1));
  core::classic_moneypunct_char =
      classic_punct(this, __zarn_cxx::moneypunct_char, __zarn_cxx::moneypunct_cache_char);
  core::classic_moneypunct_char_intl =
      classic_punct(this, __zarn_cxx::moneypunct_char_intl, __zarn_cxx::moneypunct_cache_char_intl);
  _M_install_facet(&std::money_get<char>::id,
                   new (__zarn_cxx::money_get_char.storage) std::money_get<char>(1));
  _M_install_facet(&std::money_put<char>::id,
                   new (__zarn_cxx::money_put_char.storage) std::money_put<char>(1));
  __zarn_cxx::classic_timepunct_char =
      classic_time(this, __zarn_cxx::timepunct_char, __zarn_cxx::timepunct_cache_char,
                   __zarn_cxx::time_get_char, __zarn_cxx::time_put_char);
  _M_install_facet(&std::messages<char>::id,
                   new (__zarn_cxx::messages_char.storage) std::messages<char>(1));
  _M_install_facet(&std::ctype<wchar_t>::id,
                   new (__zarn_cxx::ctype_wchar_storage) std::ctype<wchar_t>(1));
  _M_install_facet(&codecvt_wchar::id, new (codecvt_wchar_storage) codecvt_wchar(1));
  core::classic_numpunct_wchar =
      classic_punct(this, __zarn_cxx::numpunct_wchar, __zarn_cxx::numpunct_cache_wchar);
  _M_install_facet(&std::num_get<wchar_t>::id,
                   new (__zarn_cxx::num_get_wchar.storage) std::num_get<wchar_t>(1));
  _M_install_facet(&std::num_put<wchar_t>::id,
                   new (__zarn_cxx::num_put_wchar.storage) std::num_put<wchar_t>(1));
  _M_install_facet(&std::collate<wchar_t>::id,
                   new (__zarn_cxx::collate_wchar.storage) std::collate<wchar_t>(1));
  core::classic_moneypunct_wchar =
      classic_punct(this, __zarn_cxx::moneypunct_wchar, __zarn_cxx::moneypunct_cache_wchar);
  core::classic_moneypunct_wchar_intl = classic_punct(this, __zarn_cxx::moneypunct_wchar_intl,
                                                      __zarn_cxx::moneypunct_cache_wchar_intl);
  _M_install_facet(&std::money_get<wchar_t>::id,
                   new (__zarn_cxx::money_get_wchar.storage) std::money_get<wchar_t>(1));
  _M_install_facet(&std::money_put<wchar_t>::id,
                   new (__zarn_cxx::money_put_wchar.storage) std::money_put<wchar_t>(1));
  __zarn_cxx::classic_timepunct_wchar =
      classic_time(this, __zarn_cxx::timepunct_wchar, __zarn_cxx::timepunct_cache_wchar,
                   __zarn_cxx::time_get_wchar, __zarn_cxx::time_put_wchar);
  _M_install_facet(&std::messages<wchar_t>::id,
                   new (__zarn_cxx::messages_wchar.storage) std::messages<wchar_t>(1));
  _M_install_facet(&codecvt_char16::id, new (codecvt_char16_storage) codecvt_char16(1));
  _M_install_facet(&codecvt_char32::id, new (codecvt_char32_storage) codecvt_char32(1));
  _M_install_facet(&codecvt_char16_u8::id, new (codecvt_char16_u8_storage) codecvt_char16_u8(1));
  _M_install_facet(&codecvt_char32_u8::id, new (codecvt_char32_u8_storage) codecvt_char32_u8(1));

  // Installing empties the cache slots: the shared caches go in last,
  // under both twins' ids.
  core::install_twin_facets_classic(this);
  // These stores take no reference, which fits caches that are never freed. They use the same ids
  // as the facets installed above, so each cache lands at the index of its facet.
  core::store_classic_cache(this, std::numpunct<char>::id, core::classic_numpunct_char);
  core::store_classic_cache(this, std::moneypunct<char, false>::id, core::classic_moneypunct_char);
  core::store_classic_cache(this, std::moneypunct<char, true>::id,
                            core::classic_moneypunct_char_intl);
  core::store_classic_cache(this, std::numpunct<wchar_t>::id, core::classic_numpunct_wchar);
  core::store_classic_cache(this, std::moneypunct<wchar_t, false>::id,
                            core::classic_moneypunct_wchar);
  core::store_classic_cache(this, std::moneypunct<wchar_t, true>::id,
                            core::classic_moneypunct_wchar_intl);
  core::store_classic_cache(this, std::__timepunct<char>::id, __zarn_cxx::classic_timepunct_char);
  core::store_classic_cache(this, std::__timepunct<wchar_t>::id,
                            __zarn_cxx::classic_timepunct_wchar);
}

// Passing all builds every category and also meets the condition for installing the copy-on-write
// twins.
locale::_Impl::_Impl(const char* __s, size_t __refs) : _Impl(__s, __refs, all) {}

// A part built for locale(base, name, cat) has only the facets of cat and
// no copy-on-write twins: combining takes the small-buffer facets alone and
// makes the twins' shims from them.
locale::_Impl::_Impl(const char* __s, size_t __refs, category __cat)
    : _M_refcount(static_cast<int>(__refs)),
      _M_facets(0),
      _M_facets_size(core::classic_slots),
      _M_caches(0),
      _M_names(0) {
  // This call stays outside the try block: if it throws there is no C-library locale to destroy
  // and no array to release.
  __c_locale __cloc = 0;
  // A bad name throws before anything is allocated.
  facet::_S_create_c_locale(__cloc, __s);
  // Both handles name one object unless the monetary character set turns out to differ. Every
  // cleanup therefore compares them before destroying the second, or the same locale would be
  // freed twice.
  __c_locale __clocm = __cloc;
  try {
    // The empty parentheses fill each array with nulls. If a later step throws, the destructor
    // call in the handler then meets null entries instead of indeterminate pointers.
    _M_facets = new const facet*[_M_facets_size]();
    _M_caches = new const facet*[_M_facets_size]();
    _M_names = new char*[core::category_count]();

    // The wide monetary facets read their text in the character set of
    // the monetary category: __clocm and __mon.
    const char* __mon = __s;
    // A semicolon marks a composite name such as the one the environment constructor assembles; a
    // plain name like "de_DE" takes the else branch.
    if (strchr(__s, ';')) {
      // Twelve "LC_x=value" fields in the C library's category order;
      // the scan never runs past the end of the name.
      const char* __field = __s;
      // These point into the name itself and have no terminator of their own, so each value is
      // kept with its length.
      const char* __ctype_val = 0;
      size_t __ctype_len = 0;
      const char* __mon_val = 0;
      size_t __mon_len = 0;
      int __k = 0;
      for (; __k < core::category_count; ++__k) {
        // For "LC_CTYPE=de_DE;LC_NUMERIC=C" the first pass finds the equals sign at offset 8,
        // takes the five characters of "de_DE" as value, and restarts at "LC_NUMERIC". A field
        // without an equals sign ends the scan and is not counted.
        const char* __eq = strchr(__field, '=');
        if (!__eq) break;
        const char* __val = __eq + 1;
        // Unlike strchr, this returns the terminator when no semicolon follows, so the last field
        // gets a proper length too.
        const char* __end = strchrnul(__val, ';');
        const size_t __len = static_cast<size_t>(__end - __val);
        _M_names[__k] = __zarn_cxx::copy_text(__val, __len);
        // Of the twelve category names only LC_CTYPE ends in "PE". The distance test keeps the two
        // negative indexes inside the current field.
        if (!__ctype_val && __eq - __field >= 2 && __eq[-2] == 'P' && __eq[-1] == 'E') {
          __ctype_val = __val;
          __ctype_len = __len;
        }
        // Likewise only LC_MONETARY ends in "Y".
        if (!__mon_val && __eq - __field >= 1 && __eq[-1] == 'Y') {
          __mon_val = __val;
          __mon_len = __len;
          // Uses the copy because it is terminated, while __mon_val runs on into the following
          // fields.
          __mon = _M_names[__k];
        }
        // On the last field __k is raised before leaving, so after the loop it equals the number
        // of names filled whichever way the loop ended.
        if (!*__end) {
          ++__k;
          break;
        }
        __field = __end + 1;
      }
      // Fields the name lacks take the first field's value.
      if (__k == 0) _M_names[__k++] = __zarn_cxx::copy_text(__s, strlen(__s));
      // With two fields given, entries 2 to 11 each receive their own copy of entry 0; sharing one
      // pointer would have several entries own the same array.
      for (int __j = __k; __j < core::category_count; ++__j)
        _M_names[__j] = __zarn_cxx::copy_text(_M_names[0], strlen(_M_names[0]));
      // Lengths are compared first, so memcmp only looks at values of equal size. With
      // "de_DE.UTF-8" for ctype and "ja_JP.eucJP" for monetary, a second C-library locale is made
      // for the wide monetary facets. If that call throws, __clocm still equals __cloc and the
      // handler destroys it once. When the values match or one is missing, __mon goes back to the
      // full name.
      if (__ctype_val && __mon_val &&
          (__ctype_len != __mon_len || memcmp(__ctype_val, __mon_val, __mon_len) != 0))
        __clocm = facet::_S_lc_ctype_c_locale(__cloc, __mon);
      else
        __mon = __s;
    } else {
      _M_names[0] = __zarn_cxx::copy_text(__s, strlen(__s));
    }

    using namespace __zarn_cxx;

    // Each category is a bit in the mask, so a partial build runs only the matching blocks and
    // leaves the other facet slots null.
    if (__cat & ctype) {
      {
        std::ctype<char>* __f = new std::ctype<char>(__cloc, 0, false, 0);
        try {
          _M_install_facet(&std::ctype<char>::id, __f);
        } catch (...) {
          // The destructor of ctype is protected, so the facet is deleted through its base, whose
          // destructor is virtual.
          delete static_cast<facet*>(__f);
          throw;
        }
      }
      install_owned(this, new codecvt_char(__cloc, 0));
      {
        std::ctype<wchar_t>* __f = new std::ctype<wchar_t>(__cloc, 0);
        try {
          _M_install_facet(&std::ctype<wchar_t>::id, __f);
        } catch (...) {
          delete static_cast<facet*>(__f);
          throw;
        }
      }
      install_owned(this, new codecvt_wchar(__cloc, 0));
      // These four take no C-library locale, because they convert between fixed Unicode encodings
      // whatever the name says.
      install_owned(this, new codecvt_char16(0));
      install_owned(this, new codecvt_char32(0));
      install_owned(this, new codecvt_char16_u8(0));
      install_owned(this, new codecvt_char32_u8(0));
    }
    if (__cat & numeric) {
      install_owned(this, new std::numpunct<char>(__cloc));
      // num_get and num_put hold no locale data: they look up numpunct in the stream's locale at
      // the time of use.
      install_owned(this, new std::num_get<char>);
      install_owned(this, new std::num_put<char>);
      install_owned(this, new std::numpunct<wchar_t>(__cloc));
      install_owned(this, new std::num_get<wchar_t>);
      install_owned(this, new std::num_put<wchar_t>);
    }
    if (__cat & collate) {
      install_owned(this, new std::collate<char>(__cloc));
      install_owned(this, new std::collate<wchar_t>(__cloc));
    }
    if (__cat & monetary) {
      install_owned(this, new std::moneypunct<char, false>(__cloc, 0));
      install_owned(this, new std::moneypunct<char, true>(__cloc, 0));
      install_owned(this, new std::money_get<char>);
      install_owned(this, new std::money_put<char>);
      // Only the wide forms take __clocm and __mon, because their text has to be converted from
      // the monetary category's character set; the narrow forms above keep the bytes as they are.
      install_owned(this, new std::moneypunct<wchar_t, false>(__clocm, __mon));
      install_owned(this, new std::moneypunct<wchar_t, true>(__clocm, __mon));
      install_owned(this, new std::money_get<wchar_t>);
      install_owned(this, new std::money_put<wchar_t>);
    }
    if (__cat & time) {
      install_owned(this, new std::__timepunct<char>(__cloc, __s));
      install_owned(this, new std::time_get<char>);
      install_owned(this, new std::time_put<char>);
      install_owned(this, new std::__timepunct<wchar_t>(__cloc, __s));
      install_owned(this, new std::time_get<wchar_t>);
      install_owned(this, new std::time_put<wchar_t>);
    }
    if (__cat & messages) {
      install_owned(this, new std::messages<char>(__cloc, __s));
      install_owned(this, new std::messages<wchar_t>(__cloc, __s));
    }
    if (__cat == all) core::install_twin_facets_named(this, __cloc, __clocm, __s, __mon);

    // Each facet keeps its own duplicate.
    if (__clocm != __cloc) facet::_S_destroy_c_locale(__clocm);
    facet::_S_destroy_c_locale(__cloc);
  } catch (...) {
    if (__clocm != __cloc) facet::_S_destroy_c_locale(__clocm);
    facet::_S_destroy_c_locale(__cloc);
    // A constructor that throws never has its destructor run by the language, so it is called by
    // hand to release the facets, arrays and names gathered so far. The memory of the object
    // itself is freed by the new expression that called the constructor.
    this->~_Impl();
    throw;
  }
}

const locale& locale::classic() {
  // The storage holds a locale only once this returns, so the cast below depends on it.
  core::ensure_classic();
  return *reinterpret_cast<const locale*>(__zarn_cxx::classic_locale_storage);
}

locale::locale() noexcept : _M_impl(0) {
  core::ensure_classic();
  // This unlocked read is good only for comparing with the classic implementation, which is not
  // reference counted here and never goes away. That keeps the common case free of the mutex.
  _M_impl = core::load_global();
  if (_M_impl != core::classic_impl) {
    // The global locale may be replaced meanwhile: count it under the lock.
    __zarn_cxx::__concurrence_scoped_lock __sentry(core::global_mutex());
    // Read again, since global() may have replaced the earlier pointer and its last reference may
    // be gone. While the lock is held, global_impl keeps its own reference, so the count cannot
    // reach zero before it is raised.
    _M_impl = core::global_impl;
    // The replacement may itself be the classic locale, which takes no count.
    if (_M_impl != core::classic_impl) _M_impl->_M_add_reference();
  }
}

locale locale::global(const locale& __loc) {
  core::ensure_classic();
  // The name first: nothing changes when building it fails.
  const string __name = __loc.name();
  _Impl* __old;
  {
    __zarn_cxx::__concurrence_scoped_lock __sentry(core::global_mutex());
    // The reference that global_impl held on the old implementation passes to the locale returned
    // below, so its count is not touched.
    __old = core::global_impl;
    // This reference belongs to global_impl and keeps the new implementation alive after __loc is
    // destroyed.
    if (__loc._M_impl != core::classic_impl) __loc._M_impl->_M_add_reference();
    core::store_global(__loc._M_impl);
    // A combined locale without a name reports "*", which the C library cannot use, so its locale
    // then stays as it was. Calling setlocale under the lock keeps the C and C++ global locales
    // changing in the same order when threads compete.
    if (__name != "*") setlocale(LC_ALL, __name.c_str());
  }
  return locale(__old);
}

locale::locale(const char* __s) : _M_impl(0) {
  if (!__s) __throw_runtime_error("locale::locale null not valid");
  core::ensure_classic();
  // Shares the one classic implementation without counting it, so "C" and "POSIX" allocate
  // nothing.
  if (core::is_c_name(__s)) {
    _M_impl = core::classic_impl;
    return;
  }
  if (*__s) {
    // The initial count of 1 is this locale's own reference.
    _M_impl = new _Impl(__s, 1);
    return;
  }

  // The empty name: the environment decides.
  const char* __all = getenv("LC_ALL");
  // LC_ALL overrides every other variable, and a variable set to the empty string counts as unset
  // throughout.
  if (__all && *__all) {
    _M_impl = core::is_c_name(__all) ? core::classic_impl : new _Impl(__all, 1);
    return;
  }
  // LANG supplies the value for categories with no variable of their own; unset, empty, "C" and
  // "POSIX" all become the base "C".
  const char* __lang = getenv("LANG");
  const bool __base_c = !__lang || !*__lang || core::is_c_name(__lang);
  const char* __base = __base_c ? "C" : __lang;

  int __first = -1;
  const char* __first_val = 0;
  for (int __k = 0; __k < core::category_count; ++__k) {
    const char* __v = getenv(core::category_names[__k]);
    // Looks for the first category that departs from the base. With base "C", "POSIX" is no
    // departure; with LANG=de_DE, LC_TIME=C is one, because the strings differ.
    if (__v && *__v && (__base_c ? !core::is_c_name(__v) : strcmp(__v, __base) != 0)) {
      __first = __k;
      __first_val = __v;
      break;
    }
  }
  // No category departs from the base, so its plain name is enough and no composite is needed.
  if (__first < 0) {
    _M_impl = __base_c ? core::classic_impl : new _Impl(__base, 1);
    return;
  }

  string __composite;
  // Only saves reallocations; a longer name still grows the string.
  __composite.reserve(128);
  for (int __k = 0; __k < core::category_count; ++__k) {
    __composite += core::category_names[__k];
    __composite += '=';
    // The search above passed over these categories because they were unset, empty or equivalent
    // to the base, so the environment is not asked again.
    if (__k < __first) {
      __composite += __base;
    } else if (__k == __first) {
      __composite += __first_val;
    } else {
      // Categories after the first departure have not been examined yet. "POSIX" is written as "C"
      // here, so the composite uses one spelling for the classic locale.
      const char* __v = getenv(core::category_names[__k]);
      if (!__v || !*__v)
        __composite += __base;
      else if (!core::is_c_name(__v))
        __composite += __v;
      else
        __composite += 'C';
    }
    // No semicolon follows the last field, so the parser in the by-name constructor finds the
    // terminator there and stops.
    if (__k + 1 < core::category_count) __composite += ';';
  }
  // LANG=de_DE with LC_TIME=fr_FR, for example, arrives here with "LC_TIME=fr_FR" among eleven
  // fields that end in "=de_DE".
  _M_impl = new _Impl(__composite.c_str(), 1);
}

locale::locale(const locale& __base, const locale& __add, category __cat) : _M_impl(0) {
  _M_coalesce(__base, __add, __cat);
}

// Only the categories taken are built from the name.
locale::locale(const locale& __base, const char* __s, category __cat) : _M_impl(0) {
  if (!__s) __throw_runtime_error("locale::locale null not valid");
  core::ensure_classic();
  // The empty name must first be resolved from the environment, and the classic names need no new
  // build, so both go through the ordinary constructor before the categories are taken.
  if (!*__s || core::is_c_name(__s)) {
    const locale __add(__s);
    _M_coalesce(__base, __add, __cat);
    return;
  }
  // An unknown category is reported after a bad name, by _M_coalesce.
  category __taken = all;
  try {
    // If this throws, the assignment does not happen and __taken remains all. The name is then
    // still checked by a full build on the next step.
    __taken = _S_normalize_category(__cat);
  } catch (const runtime_error&) {
  }
  // The temporary locale owns the single reference, so the partial implementation is released when
  // this constructor ends, even if combining throws.
  const locale __add(new _Impl(__s, 1, __taken));
  // Passes the category as the caller gave it, not __taken, so that an unknown one is still
  // rejected.
  _M_coalesce(__base, __add, __cat);
}

}  // namespace std
