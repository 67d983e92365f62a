// The locale value type, facet ids, and the implementation's copying,
// facet and cache installation and category replacement.
#ifndef _TESSEL_USE_CXX11_ABI
#define _TESSEL_USE_CXX11_ABI 1
#endif

#include <string.h>

#include "locale/collate_shims.h"
#include "locale/locale_core.h"
#include "locale/money_shims.h"
#include "locale/punct_shims.h"
#include "locale/time_shims.h"
#include "support/concurrency/threads.h"

namespace __zarn_cxx {

// Programs are compiled against these sizes, so none of the three may grow.
static_assert(sizeof(std::locale) == sizeof(void*), "a locale is one pointer");
static_assert(sizeof(std::locale::id) == 8, "an id is one 64-bit index");
// An 8-byte vptr and a 4-byte count, padded to 16.
static_assert(sizeof(std::locale::facet) == 16, "facet: vptr and 32-bit count");

core::_Impl* __locale_core::classic_impl;
core::_Impl* __locale_core::global_impl;

// In the C library's order, with time before collate. The first six names belong to the standard
// categories; the others have no facets in facet_ids_by_category. An implementation's _M_names
// array uses the same indices.
const char* const __locale_core::category_names[category_count] = {
    "LC_CTYPE", "LC_NUMERIC", "LC_TIME",    "LC_COLLATE",   "LC_MONETARY",    "LC_MESSAGES",
    "LC_PAPER", "LC_NAME",    "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};

// The copy-on-write twins' ids, named by their symbols: this unit sees
// the small-buffer classes only.
extern std::locale::id cow_numpunct_char_id __asm__("_ZNSt8numpunctIcE2idE");
// The label ties the declaration to the symbol of the copy-on-write class's static member, whose
// mangled name lacks the small-buffer ABI's tag.
extern std::locale::id cow_numpunct_wchar_id __asm__("_ZNSt8numpunctIwE2idE");
extern std::locale::id cow_collate_char_id __asm__("_ZNSt7collateIcE2idE");
extern std::locale::id cow_collate_wchar_id __asm__("_ZNSt7collateIwE2idE");
extern std::locale::id cow_messages_char_id __asm__("_ZNSt8messagesIcE2idE");
extern std::locale::id cow_messages_wchar_id __asm__("_ZNSt8messagesIwE2idE");
extern std::locale::id cow_moneypunct_char_id __asm__("_ZNSt10moneypunctIcLb0EE2idE");
extern std::locale::id cow_moneypunct_char_intl_id __asm__("_ZNSt10moneypunctIcLb1EE2idE");
extern std::locale::id cow_moneypunct_wchar_id __asm__("_ZNSt10moneypunctIwLb0EE2idE");
extern std::locale::id cow_moneypunct_wchar_intl_id __asm__("_ZNSt10moneypunctIwLb1EE2idE");
extern std::locale::id cow_money_get_char_id __asm__(
    "_ZNSt9money_getIcSt19istreambuf_iteratorIcSt11char_traitsIcEEE2idE");
extern std::locale::id cow_money_get_wchar_id __asm__(
    "_ZNSt9money_getIwSt19istreambuf_iteratorIwSt11char_traitsIwEEE2idE");
extern std::locale::id cow_money_put_char_id __asm__(
    "_ZNSt9money_putIcSt19ostreambuf_iteratorIcSt11char_traitsIcEEE2idE");
extern std::locale::id cow_money_put_wchar_id __asm__(
    "_ZNSt9money_putIwSt19ostreambuf_iteratorIwSt11char_traitsIwEEE2idE");
extern std::locale::id cow_time_get_char_id __asm__(
    "_ZNSt8time_getIcSt19istreambuf_iteratorIcSt11char_traitsIcEEE2idE");
extern std::locale::id cow_time_get_wchar_id __asm__(
    "_ZNSt8time_getIwSt19istreambuf_iteratorIwSt11char_traitsIwEEE2idE");

namespace {
// Each list ends in a null pointer, where _M_replace_category stops. A listed facet must be
// present in the source locale, or replacing its category throws.
const std::locale::id* const ctype_ids[] = {&std::ctype<char>::id,
                                            &std::codecvt<char, char, mbstate_t>::id,
                                            &std::ctype<wchar_t>::id,
                                            &std::codecvt<wchar_t, char, mbstate_t>::id,
                                            &std::codecvt<char16_t, char, mbstate_t>::id,
                                            &std::codecvt<char32_t, char, mbstate_t>::id,
                                            &std::codecvt<char16_t, char8_t, mbstate_t>::id,
                                            &std::codecvt<char32_t, char8_t, mbstate_t>::id,
                                            nullptr};
// Twinned facets by their small-buffer ids: the copy-on-write twin
// follows as a shim.
const std::locale::id* const numeric_ids[] = {&std::numpunct<char>::id,
                                              &std::num_get<char>::id,
                                              &std::num_put<char>::id,
                                              &std::numpunct<wchar_t>::id,
                                              &std::num_get<wchar_t>::id,
                                              &std::num_put<wchar_t>::id,
                                              nullptr};
const std::locale::id* const collate_ids[] = {&std::collate<char>::id, &std::collate<wchar_t>::id,
                                              nullptr};
// Of these, only the two time_get facets have twins in twin_facet_ids.
const std::locale::id* const time_ids[] = {&std::__timepunct<char>::id,
                                           &std::time_get<char>::id,
                                           &std::time_put<char>::id,
                                           &std::__timepunct<wchar_t>::id,
                                           &std::time_get<wchar_t>::id,
                                           &std::time_put<wchar_t>::id,
                                           nullptr};
// All eight of these facets are twinned.
const std::locale::id* const monetary_ids[] = {&std::moneypunct<char, false>::id,
                                               &std::moneypunct<char, true>::id,
                                               &std::money_get<char>::id,
                                               &std::money_put<char>::id,
                                               &std::moneypunct<wchar_t, false>::id,
                                               &std::moneypunct<wchar_t, true>::id,
                                               &std::money_get<wchar_t>::id,
                                               &std::money_put<wchar_t>::id,
                                               nullptr};
const std::locale::id* const messages_ids[] = {&std::messages<char>::id,
                                               &std::messages<wchar_t>::id, nullptr};

// The source of id indices.
int locale_id_counter;
}  // namespace

// Indexed by the bit number in the category mask, so collate is 2 and time is 3, unlike in
// category_names.
const std::locale::id* const* const __locale_core::facet_ids_by_category[6] = {
    ctype_ids, numeric_ids, collate_ids, time_ids, monetary_ids, messages_ids};

// The string-dependent facets join as they are built, each pair in its
// fixed place.
const std::locale::id* const __locale_core::twin_facet_ids[][2] = {
    {&cow_numpunct_char_id, &std::numpunct<char>::id},
    {&cow_collate_char_id, &std::collate<char>::id},
    {&cow_time_get_char_id, &std::time_get<char>::id},
    {&cow_moneypunct_char_id, &std::moneypunct<char, false>::id},
    {&cow_moneypunct_char_intl_id, &std::moneypunct<char, true>::id},
    {&cow_money_get_char_id, &std::money_get<char>::id},
    {&cow_money_put_char_id, &std::money_put<char>::id},
    {&cow_messages_char_id, &std::messages<char>::id},
    {&cow_numpunct_wchar_id, &std::numpunct<wchar_t>::id},
    {&cow_collate_wchar_id, &std::collate<wchar_t>::id},
    {&cow_time_get_wchar_id, &std::time_get<wchar_t>::id},
    {&cow_moneypunct_wchar_id, &std::moneypunct<wchar_t, false>::id},
    {&cow_moneypunct_wchar_intl_id, &std::moneypunct<wchar_t, true>::id},
    {&cow_money_get_wchar_id, &std::money_get<wchar_t>::id},
    {&cow_money_put_wchar_id, &std::money_put<wchar_t>::id},
    {&cow_messages_wchar_id, &std::messages<wchar_t>::id},
    {nullptr, nullptr}};

// A function-local static is constructed on first use, so the lock is ready even when another
// unit's static initialiser needs it. It serialises the writers of the cache slots.
__concurrence_mutex& __locale_core::install_cache_mutex() {
  static __concurrence_mutex m;
  return m;
}

__concurrence_mutex& __locale_core::global_mutex() {
  static __concurrence_mutex m;
  return m;
}

// A shim of a shim is the facet it wraps; an id of no twinned facet is
// unknown.
const core::facet* __locale_core::make_old_abi_shim(const facet* f, const id* i) {
  // Unwrapping first keeps shims from stacking up when a facet is handed back and forth between
  // the ABIs.
  if (const facet* w = facet_shims::wrapped(f)) return w;
  // Each maker returns null for an id outside its family, so a chain of attempts finds the right
  // one. The result carries no reference for the caller, who must add one before storing it.
  if (const facet* s = facet_shims::cow_side::make_punct_shim(f, i)) return s;
  if (const facet* s = facet_shims::cow_side::make_collate_shim(f, i)) return s;
  if (const facet* s = facet_shims::cow_side::make_time_shim(f, i)) return s;
  if (const facet* s = facet_shims::cow_side::make_money_shim(f, i)) return s;
  std::__throw_logic_error("cannot create shim for unknown locale::facet");
}

// The mirror image: here i is a small-buffer id and f a copy-on-write facet.
const core::facet* __locale_core::make_new_abi_shim(const facet* f, const id* i) {
  if (const facet* w = facet_shims::wrapped(f)) return w;
  if (const facet* s = facet_shims::sso_side::make_punct_shim(f, i)) return s;
  if (const facet* s = facet_shims::sso_side::make_collate_shim(f, i)) return s;
  if (const facet* s = facet_shims::sso_side::make_time_shim(f, i)) return s;
  if (const facet* s = facet_shims::sso_side::make_money_shim(f, i)) return s;
  std::__throw_logic_error("cannot create shim for unknown locale::facet");
}

// Comparing neighbours is enough, since equality carries along the array. The twelve names must
// all be set; an implementation that stores just its first name does not qualify.
bool __locale_core::names_all_equal(char* const* names) noexcept {
  for (int k = 1; k < category_count; ++k)
    if (strcmp(names[k - 1], names[k]) != 0) return false;
  return true;
}

namespace {
// Allocates with new[], to match the delete[] in the implementation's destructor and in category
// replacement. May throw.
char* copy_name(const char* s) {
  const size_t n = strlen(s) + 1;
  char* p = new char[n];
  memcpy(p, s, n);
  return p;
}
}  // namespace

}  // namespace __zarn_cxx

namespace std {

using __zarn_cxx::core;

// References to the classic implementation are not counted. Copying, assignment and destruction
// must all make the same exception, or its count would drift.
locale::locale(const locale& __other) noexcept : _M_impl(__other._M_impl) {
  if (_M_impl != core::classic_impl) _M_impl->_M_add_reference();
}

// Takes over a reference the caller already holds, so nothing is added here.
locale::locale(_Impl* __impl) noexcept : _M_impl(__impl) {}

locale::~locale() {
  if (_M_impl != core::classic_impl) _M_impl->_M_remove_reference();
}

const locale& locale::operator=(const locale& __other) noexcept {
  // Counting the source first keeps self-assignment safe.
  if (__other._M_impl != core::classic_impl) __other._M_impl->_M_add_reference();
  if (_M_impl != core::classic_impl) _M_impl->_M_remove_reference();
  _M_impl = __other._M_impl;
  return *this;
}

// Mixed names compare as the small-buffer text of name().
bool locale::operator==(const locale& __other) const {
  // Copies of one locale share an implementation, which settles the usual case without looking at
  // names.
  if (_M_impl == __other._M_impl) return true;
  // A null first name marks an unnamed locale.
  const char* __a = _M_impl->_M_names[0];
  const char* __b = __other._M_impl->_M_names[0];
  // Distinct unnamed locales never compare equal.
  if (!__a || !__b || strcmp(__a, __b) != 0) return false;
  // A null second name means that the first stands for all categories, so two such locales with
  // equal first names are equal. If either has a full set, the first name covers LC_CTYPE alone
  // and the whole text has to be compared.
  if (!_M_impl->_M_names[1] && !__other._M_impl->_M_names[1]) return true;
  return name() == __other.name();
}

// Accepts none or a combination of bits within all. A bit outside all is refused even next to
// valid ones.
locale::category locale::_S_normalize_category(category __cat) {
  if (__cat == none || ((__cat & all) && !(__cat & ~all))) return __cat;
  __throw_runtime_error("locale::_S_normalize_category category not found");
}

void locale::_M_coalesce(const locale& __base, const locale& __add, category __cat) {
  // Checked before anything is allocated, so a bad category throws with nothing to undo.
  __cat = _S_normalize_category(__cat);
  // The starting count of 1 is the reference this locale holds. Replacement works on this private
  // copy, leaving __base unchanged.
  _M_impl = new _Impl(*__base._M_impl, 1);
  try {
    _M_impl->_M_replace_categories(__add._M_impl, __cat);
  } catch (...) {
    // Dropping that one reference discards the half-changed copy.
    _M_impl->_M_remove_reference();
    throw;
  }
}

size_t locale::id::_M_id() const noexcept {
  // The stored value is the index plus one, leaving 0 to mean unassigned: the first id to ask
  // draws 1 and gets index 0.
  size_t __index = __atomic_load_n(&_M_index, __ATOMIC_ACQUIRE);
  if (__builtin_expect(__index != 0, 1)) return __index - 1;
  // Without other threads a plain increment avoids the cost of the atomic operations.
  if (!__zarn_cxx::threads_active()) {
    _M_index = static_cast<size_t>(static_cast<long>(++__zarn_cxx::locale_id_counter));
    return _M_index - 1;
  }
  // Racing first users each draw a number; the first to publish wins and
  // the others' numbers stay unused, so every thread sees one index.
  const size_t __mine = static_cast<size_t>(
      static_cast<long>(__atomic_add_fetch(&__zarn_cxx::locale_id_counter, 1, __ATOMIC_ACQ_REL)));
  // A failed exchange writes the winner's number here. If two threads draw 7 and 8 and the first
  // publishes 7, both return 6 and 8 goes unused.
  size_t __expected = 0;
  if (__atomic_compare_exchange_n(&_M_index, &__expected, __mine, false, __ATOMIC_ACQ_REL,
                                  __ATOMIC_ACQUIRE))
    return __mine - 1;
  return __expected - 1;
}

locale::facet::~facet() {}

locale::_Impl::_Impl(const _Impl& __other, size_t __refs)
    : _M_refcount(static_cast<int>(__refs)),
      _M_facets(0),
      _M_facets_size(__other._M_facets_size),
      _M_caches(0),
      _M_names(0) {
  try {
    // Facets are shared with the source, one reference per slot. Filling the array cannot throw,
    // so the destructor meets either a null array or a complete one.
    _M_facets = new const facet*[_M_facets_size];
    for (size_t __i = 0; __i < _M_facets_size; ++__i) {
      _M_facets[__i] = __other._M_facets[__i];
      if (_M_facets[__i]) _M_facets[__i]->_M_add_reference();
    }
    _M_caches = new const facet*[_M_facets_size];
    for (size_t __i = 0; __i < _M_facets_size; ++__i) {
      // Another thread may be publishing a cache in the source during the copy. Acquire pairs with
      // the release store in _M_install_cache, so a pointer seen here leads to a finished cache.
      _M_caches[__i] = __atomic_load_n(&__other._M_caches[__i], __ATOMIC_ACQUIRE);
      if (_M_caches[__i]) _M_caches[__i]->_M_add_reference();
    }
    // The parentheses zero the array, so after a failed name copy the destructor finds null in the
    // remaining places. Copying stops at the first null: an unnamed source gives no names, a
    // uniform one gives a single name.
    _M_names = new char*[core::category_count]();
    for (int __k = 0; __k < core::category_count && __other._M_names[__k]; ++__k)
      _M_names[__k] = __zarn_cxx::copy_name(__other._M_names[__k]);
  } catch (...) {
    // A constructor that throws does not get its own destructor run, so it is called by hand to
    // release what was acquired so far.
    this->~_Impl();
    throw;
  }
}

// Tolerates the arrays a failed constructor left null.
locale::_Impl::~_Impl() {
  // Offsets the inline lookup in programs reads.
  static_assert(sizeof(_Impl) == 40, "locale implementation size");
  static_assert(__builtin_offsetof(_Impl, _M_refcount) == 0, "count");
  static_assert(__builtin_offsetof(_Impl, _M_facets) == 8, "facet array");
  static_assert(__builtin_offsetof(_Impl, _M_facets_size) == 16, "slot count");
  static_assert(__builtin_offsetof(_Impl, _M_caches) == 24, "cache array");
  static_assert(__builtin_offsetof(_Impl, _M_names) == 32, "name array");
  // Drops the one reference that each filled slot holds, then the array itself.
  if (_M_facets) {
    for (size_t __i = 0; __i < _M_facets_size; ++__i)
      if (_M_facets[__i]) _M_facets[__i]->_M_remove_reference();
    delete[] _M_facets;
  }
  if (_M_caches) {
    for (size_t __i = 0; __i < _M_facets_size; ++__i)
      if (_M_caches[__i]) _M_caches[__i]->_M_remove_reference();
    delete[] _M_caches;
  }
  if (_M_names) {
    // Goes through all the places instead of stopping at a null, since _M_replace_categories can
    // clear the first name and leave later ones set. delete[] accepts null.
    for (int __k = 0; __k < core::category_count; ++__k) delete[] _M_names[__k];
    delete[] _M_names;
  }
}

// Puts a facet into the slot its id selects, growing the arrays if needed and keeping the twin
// slot in step. Growth, the slots and the caches are changed without a lock, so other threads must
// not be using this implementation yet.
void locale::_Impl::_M_install_facet(const locale::id* __idp, const facet* __fp) {
  if (!__fp) return;
  const size_t __i = __idp->_M_id();
  if (__i >= _M_facets_size) {
    // Leaves three spare slots behind the new one: index 30 makes 34 slots, with 31 to 33 free for
    // later ids.
    const size_t __n = __i + 4;
    const facet** __facets = new const facet*[__n];
    const facet** __caches;
    try {
      __caches = new const facet*[__n];
    } catch (...) {
      // The members still hold the old arrays at this point, so freeing the first new one restores
      // the earlier state.
      delete[] __facets;
      throw;
    }
    // The pointers move with the references they stand for, so no counts change; slots past the
    // old size start out null.
    for (size_t __j = 0; __j < __n; ++__j) {
      __facets[__j] = __j < _M_facets_size ? _M_facets[__j] : 0;
      __caches[__j] = __j < _M_facets_size ? _M_caches[__j] : 0;
    }
    const facet** __old_facets = _M_facets;
    const facet** __old_caches = _M_caches;
    _M_facets = __facets;
    _M_caches = __caches;
    _M_facets_size = __n;
    // The classic locale's first arrays are static storage.
    if (!core::is_static_array(__old_facets)) delete[] __old_facets;
    if (!core::is_static_array(__old_caches)) delete[] __old_caches;
  }

  // A twinned facet replaced in an occupied slot takes its twin along: the
  // other string ABI's slot gets a shim of the new facet. The shim is made
  // before any count changes, so a failure leaves everything as it was.
  const facet* __shim = 0;
  size_t __twin = 0;
  // An empty slot means a first installation, which makes no shim: the twin is expected to be
  // installed separately.
  if (_M_facets[__i]) {
    for (size_t __p = 0; core::twin_facet_ids[__p][0]; ++__p) {
      // Asking for the index may assign one to an id not used before, so the twin's index can lie
      // beyond the array and is checked against the size.
      const size_t __old_abi = core::twin_facet_ids[__p][0]->_M_id();
      const size_t __new_abi = core::twin_facet_ids[__p][1]->_M_id();
      if (__i == __old_abi) {
        if (__new_abi < _M_facets_size && _M_facets[__new_abi]) {
          // The new facet is of the copy-on-write ABI, so its twin slot needs a shim of the
          // small-buffer kind; the branch below does the reverse.
          __shim = core::make_new_abi_shim(__fp, core::twin_facet_ids[__p][1]);
          __twin = __new_abi;
        }
        // An id appears in one pair of the table, so the search can end here even if no shim was
        // made.
        break;
      }
      if (__i == __new_abi) {
        if (__old_abi < _M_facets_size && _M_facets[__old_abi]) {
          __shim = core::make_old_abi_shim(__fp, core::twin_facet_ids[__p][0]);
          __twin = __old_abi;
        }
        break;
      }
    }
  }

  // Added before the old facet is released, because both may be the same object and the slot's
  // reference may be its last.
  __fp->_M_add_reference();
  if (_M_facets[__i]) {
    if (__shim) {
      // The same order matters for the twin: when the new facet is itself a shim, this pointer is
      // the facet it wraps, which may already sit in the twin slot.
      __shim->_M_add_reference();
      _M_facets[__twin]->_M_remove_reference();
      _M_facets[__twin] = __shim;
    }
    _M_facets[__i]->_M_remove_reference();
  }
  _M_facets[__i] = __fp;

  // A cache may digest several facets: drop them all, their users rebuild.
  for (size_t __j = 0; __j < _M_facets_size; ++__j) {
    if (const facet* __c = _M_caches[__j]) {
      // The slot is emptied before the reference is dropped, so it does not point to a destroyed
      // cache.
      _M_caches[__j] = 0;
      __c->_M_remove_reference();
    }
  }
}

// Takes over an uncounted cache: it is either stored or deleted, and the caller must not use the
// pointer afterwards without looking in the slot.
void locale::_Impl::_M_install_cache(const facet* __cache, size_t __i) {
  __zarn_cxx::__concurrence_scoped_lock __sentry(core::install_cache_mutex());
  // The largest value stands for no twin and fails the size check further down.
  size_t __j = static_cast<size_t>(-1);
  for (size_t __p = 0; core::twin_facet_ids[__p][0]; ++__p) {
    const size_t __old_abi = core::twin_facet_ids[__p][0]->_M_id();
    const size_t __new_abi = core::twin_facet_ids[__p][1]->_M_id();
    if (__i == __old_abi) {
      __j = __new_abi;
      break;
    }
    // Both twins are brought to the same pair of slots. With copy-on-write index 5 and
    // small-buffer index 21, a call for either ends with __i 5 and __j 21, so two threads coming
    // from different ABIs contend for one slot.
    if (__i == __new_abi) {
      __j = __i;
      __i = __old_abi;
      break;
    }
  }
  if (_M_caches[__i]) {
    // Another thread got there first.
    delete __cache;
    return;
  }
  // Readers take the slot without the lock: publish after the count.
  __cache->_M_add_reference();
  __atomic_store_n(&_M_caches[__i], __cache, __ATOMIC_RELEASE);
  if (__j < _M_facets_size) {
    // A second reference for the second slot, since the destructor drops one per slot.
    __cache->_M_add_reference();
    __atomic_store_n(&_M_caches[__j], __cache, __ATOMIC_RELEASE);
  }
}

void locale::_Impl::_M_replace_facet(const _Impl* __other, const locale::id* __idp) {
  const size_t __i = __idp->_M_id();
  // The range is tested first: an id that drew its index after the source was built can lie beyond
  // the source's array.
  if (__i >= __other->_M_facets_size || !__other->_M_facets[__i])
    __throw_runtime_error("locale::_Impl::_M_replace_facet");
  _M_install_facet(__idp, __other->_M_facets[__i]);
}

void locale::_Impl::_M_replace_category(const _Impl* __other, const locale::id* const* __idpp) {
  // A missing facet throws midway with earlier ones already installed, so this must work on a copy
  // the caller can discard, as _M_coalesce does.
  for (; *__idpp; ++__idpp) _M_replace_facet(__other, *__idpp);
}

void locale::_Impl::_M_replace_categories(const _Impl* __other, category __cat) {
  // Taken before the names change, because the next step may clear the first name.
  const bool __both_named = _M_names[0] && __other->_M_names[0];
  if (_M_names[0] && !__other->_M_names[0]) {
    // Whatever the mask, facets of an unnamed locale make this one unnamed.
    delete[] _M_names[0];
    // Null in the first place is what marks a locale as unnamed; names behind it are no longer
    // consulted but are still freed by the destructor.
    _M_names[0] = 0;
  }
  // A single name has to be spread over all twelve places before one category can differ. Taking
  // numeric from "de_DE" into "C" leaves "de_DE" in place 1 and "C" in the others.
  if (__both_named && !_M_names[1]) {
    for (int __k = 1; __k < core::category_count; ++__k)
      _M_names[__k] = __zarn_cxx::copy_name(_M_names[0]);
  }
  for (int __k = 0; __k < 6; ++__k) {
    // Bit __k of the mask selects entry __k of facet_ids_by_category.
    if (!(__cat & (1 << __k))) continue;
    _M_replace_category(__other, core::facet_ids_by_category[__k]);
    if (!__both_named) continue;
    // The mask order has collate before time; the C library's the reverse.
    const int __n = __k == 2 ? 3 : __k == 3 ? 2 : __k;
    // A uniform source stores just its first name, which then applies to this category too.
    const char* __src = __other->_M_names[__n] ? __other->_M_names[__n] : __other->_M_names[0];
    // The copy is made before the old name is freed: if the allocation throws, the array still
    // holds a valid pointer for the destructor to delete.
    char* __copy = __zarn_cxx::copy_name(__src);
    delete[] _M_names[__n];
    _M_names[__n] = __copy;
  }
}

}  // namespace std
