// std::locale, its facet base, facet ids, the implementation whose layout
// the inline lookup reads, and use_facet/has_facet.
#ifndef _TESSEL_LOCALE_CLASSES_H
#define _TESSEL_LOCALE_CLASSES_H

#include <__tessel/abi_mode.h>
#include <__tessel/atomicity.h>
#include <__tessel/c_locale.h>
#include <__tessel/config.h>
#include <__tessel/functexcept.h>
#include <cstddef>
#include <string>
#include <typeinfo>

namespace __zarn_cxx {
// The library's locale internals, granted access to the private members.
struct __locale_core;
}  // namespace __zarn_cxx

namespace std {

class locale;

template <class _Facet>
bool has_facet(const locale&) noexcept;
template <class _Facet>
const _Facet& use_facet(const locale&);
template <class _Cache, class _Facet>
struct __use_cache;

_TESSEL_BEGIN_NAMESPACE_CXX11
template <class _CharT>
class collate;
_TESSEL_END_NAMESPACE_CXX11

// A shared, counted table of facets indexed by facet id. The classic
// implementation is never counted.
class locale {
 public:
  typedef int category;

  class facet;
  class id;
  class _Impl;

  friend class facet;
  friend class _Impl;
  friend struct ::__zarn_cxx::__locale_core;
  template <class _Facet>
  friend bool has_facet(const locale&) noexcept;
  template <class _Facet>
  friend const _Facet& use_facet(const locale&);
  template <class _Cache, class _Facet>
  friend struct __use_cache;

  static const category none = 0;
  static const category ctype = 1L << 0;
  static const category numeric = 1L << 1;
  static const category collate = 1L << 2;
  static const category time = 1L << 3;
  static const category monetary = 1L << 4;
  static const category messages = 1L << 5;
  static const category all = ctype | numeric | collate | time | monetary | messages;

  locale() noexcept;
  locale(const locale& __other) noexcept;
  explicit locale(const char* __s);
  locale(const locale& __base, const char* __s, category __cat);
  explicit locale(const string& __s) : locale(__s.c_str()) {}
  locale(const locale& __base, const string& __s, category __cat)
      : locale(__base, __s.c_str(), __cat) {}
  locale(const locale& __base, const locale& __add, category __cat);
  template <class _Facet>
  locale(const locale& __other, _Facet* __f);
  ~locale();

  const locale& operator=(const locale& __other) noexcept;

  template <class _Facet>
  locale combine(const locale& __other) const;

  // "*" when unnamed; one name, or all twelve categories "LC_CTYPE=...;...".
  _TESSEL_ABI_TAG_CXX11 string name() const;

  bool operator==(const locale& __other) const;
#if __cplusplus < 202002L
  bool operator!=(const locale& __other) const { return !operator==(__other); }
#endif

  template <class _CharT, class _Traits, class _Alloc>
  bool operator()(const basic_string<_CharT, _Traits, _Alloc>& __a,
                  const basic_string<_CharT, _Traits, _Alloc>& __b) const;

  static locale global(const locale& __loc);
  static const locale& classic();

 private:
  _Impl* _M_impl;

  // Adopts one reference held by the caller.
  explicit locale(_Impl* __impl) noexcept;

  static category _S_normalize_category(category __cat);
  void _M_coalesce(const locale& __base, const locale& __add, category __cat);
};

// The base of every facet: a count of the locales holding it. A facet built
// with a non-zero reference flag keeps one reference that is never given
// back, so no locale ever deletes it.
class locale::facet {
  friend class locale;
  friend class locale::_Impl;
  friend struct ::__zarn_cxx::__locale_core;

  mutable __zarn_cxx::_Atomic_word _M_refcount;

 protected:
  explicit facet(size_t __refs = 0) noexcept : _M_refcount(__refs ? 1 : 0) {}
  virtual ~facet();

  static void _S_create_c_locale(__c_locale& __cloc, const char* __s, __c_locale __old = 0);
  static __c_locale _S_clone_c_locale(__c_locale& __cloc) noexcept;
  static void _S_destroy_c_locale(__c_locale& __cloc);
  static __c_locale _S_lc_ctype_c_locale(__c_locale __cloc, const char* __s);
  static __c_locale _S_get_c_locale();
  __attribute__((__const__)) static const char* _S_get_c_name() noexcept;

 private:
  void _M_add_reference() const noexcept { __zarn_cxx::__atomic_add_dispatch(&_M_refcount, 1); }
  void _M_remove_reference() const noexcept {
    if (__zarn_cxx::__exchange_and_add_dispatch(&_M_refcount, -1) == 1) {
      _TESSEL_TRY { delete this; }
      _TESSEL_CATCH(...) {}
    }
  }

  facet(const facet&) = delete;
  facet& operator=(const facet&) = delete;

 public:
  // Wraps a facet of the other string ABI.
  class __shim;
};

// One per facet type: its slot in every locale is the index less one, the
// index being given on first use.
class locale::id {
  friend class locale;
  friend class locale::_Impl;
  friend struct ::__zarn_cxx::__locale_core;
  template <class _Facet>
  friend bool has_facet(const locale&) noexcept;
  template <class _Facet>
  friend const _Facet& use_facet(const locale&);
  friend size_t __facet_slot(const id&) noexcept;

  mutable size_t _M_index;

  id(const id&) = delete;
  void operator=(const id&) = delete;

 public:
  // Not constexpr: ids of the template facets are initialised dynamically
  // under a guard, and static zero-initialisation has already given 0.
  id() {}

  size_t _M_id() const noexcept;
};

// Layout fixed: inline lookups in programs read the slot count and the
// facet array.
class locale::_Impl {
 public:
  friend class locale;
  friend class locale::facet;
  friend struct ::__zarn_cxx::__locale_core;
  template <class _Facet>
  friend bool has_facet(const locale&) noexcept;
  template <class _Facet>
  friend const _Facet& use_facet(const locale&);
  template <class _Cache, class _Facet>
  friend struct __use_cache;

 private:
  __zarn_cxx::_Atomic_word _M_refcount;
  const facet** _M_facets;
  size_t _M_facets_size;
  const facet** _M_caches;
  char** _M_names;

  _Impl(const _Impl&, size_t);
  _Impl(const char*, size_t);
  // Only the facets of the categories in the mask (for a combination).
  _Impl(const char*, size_t, category);
  explicit _Impl(size_t);
  ~_Impl();

  _Impl(const _Impl&) = delete;
  void operator=(const _Impl&) = delete;

  void _M_add_reference() noexcept { __zarn_cxx::__atomic_add_dispatch(&_M_refcount, 1); }
  void _M_remove_reference() noexcept {
    if (__zarn_cxx::__exchange_and_add_dispatch(&_M_refcount, -1) == 1) {
      _TESSEL_TRY { delete this; }
      _TESSEL_CATCH(...) {}
    }
  }
  // A locale built from a facet is unnamed; the other names stay until
  // destruction.
  void _M_unname() noexcept {
    delete[] _M_names[0];
    _M_names[0] = 0;
  }

  void _M_replace_categories(const _Impl*, category);
  void _M_replace_category(const _Impl*, const locale::id* const*);
  void _M_replace_facet(const _Impl*, const locale::id*);
  void _M_install_facet(const locale::id*, const facet*);
  void _M_install_cache(const facet*, size_t);
};

template <class _Facet>
locale::locale(const locale& __other, _Facet* __f) {
  _M_impl = new _Impl(*__other._M_impl, 1);
  if (!__f) return;  // a copy, name and all
  _TESSEL_TRY { _M_impl->_M_install_facet(&_Facet::id, __f); }
  _TESSEL_CATCH(...) {
    _M_impl->_M_remove_reference();
    _TESSEL_RETHROW;
  }
  _M_impl->_M_unname();
}

template <class _Facet>
locale locale::combine(const locale& __other) const {
  _Impl* __tmp = new _Impl(*_M_impl, 1);
  _TESSEL_TRY { __tmp->_M_replace_facet(__other._M_impl, &_Facet::id); }
  _TESSEL_CATCH(...) {
    __tmp->_M_remove_reference();
    _TESSEL_RETHROW;
  }
  __tmp->_M_unname();
  return locale(__tmp);
}

// The slot of a facet type: its id's index less one, the index given on
// first use.
inline size_t __facet_slot(const locale::id& __id) noexcept {
  const size_t __index = __atomic_load_n(&__id._M_index, __ATOMIC_ACQUIRE);
  return __builtin_expect(__index != 0, 1) ? __index - 1 : __id._M_id();
}

// Whatever a locale holds under a facet id derives from the class that
// declares the id: a facet is installed under the id of its static type
// (inherited or its own), and the other string ABI's twin slot holds a
// shim derived from that ABI's facet. The standard facets name themselves
// __facet_id_owner, so their slots are taken without a cast check, whatever
// derived facet (a byname one, a program's) fills them.
template <class _Facet, class = void>
struct __facet_owns_id : false_type {};
template <class _Facet>
struct __facet_owns_id<_Facet, void_t<typename _Facet::__facet_id_owner>>
    : is_same<typename _Facet::__facet_id_owner, _Facet> {};

// Any other facet type whose dynamic type is _Facet itself is found without
// a search of the class tree; anything else (a derived facet, a facet of
// another type under the id) takes dynamic_cast. A virtual facet base
// allows no shortcut. Without run-time type information the slot is
// trusted: what is installed under _Facet::id is a _Facet or derives from it.
// So it is for a facet whose class a program compiled without type
// information, which the library's own instances meet: its virtual table's
// descriptor word (the one before the first entry) is null, and dynamic_cast
// could not tell.
inline bool __untyped_facet(const locale::facet* __f) noexcept {
  return (*reinterpret_cast<const void* const* const*>(__f))[-1] == 0;
}
template <class _Facet, class = void>
struct __exact_facet {
  static const _Facet* __get(const locale::facet*) noexcept {
#if !__cpp_rtti
    static_assert(sizeof(_Facet) == 0, "a facet with a virtual locale::facet base needs -frtti");
#endif
    return 0;
  }
};
template <class _Facet>
struct __exact_facet<_Facet, decltype(static_cast<void>(static_cast<const _Facet*>(
                                 static_cast<const locale::facet*>(0))))> {
  static const _Facet* __get(const locale::facet* __f) noexcept {
    if (__facet_owns_id<_Facet>::value) return static_cast<const _Facet*>(__f);
#if __cpp_rtti
    return __untyped_facet(__f) || &typeid(*__f) == &typeid(_Facet)
               ? static_cast<const _Facet*>(__f)
               : 0;
#else
    return static_cast<const _Facet*>(__f);
#endif
  }
};

template <class _Facet>
bool has_facet(const locale& __loc) noexcept {
  const size_t __i = __facet_slot(_Facet::id);
  const locale::facet** __facets = __loc._M_impl->_M_facets;
  if (__i >= __loc._M_impl->_M_facets_size || !__facets[__i]) return false;
#if __cpp_rtti
  return __exact_facet<_Facet>::__get(__facets[__i]) ||
         dynamic_cast<const _Facet*>(__facets[__i]) != 0;
#else
  return __exact_facet<_Facet>::__get(__facets[__i]) != 0;
#endif
}

template <class _Facet>
const _Facet& use_facet(const locale& __loc) {
  const size_t __i = __facet_slot(_Facet::id);
  const locale::facet** __facets = __loc._M_impl->_M_facets;
  if (__i >= __loc._M_impl->_M_facets_size || !__facets[__i]) __throw_bad_cast();
  if (const _Facet* __f = __exact_facet<_Facet>::__get(__facets[__i])) return *__f;
#if __cpp_rtti
  return dynamic_cast<const _Facet&>(*__facets[__i]);
#else
  __throw_bad_cast();
#endif
}

template <class _CharT, class _Traits, class _Alloc>
bool locale::operator()(const basic_string<_CharT, _Traits, _Alloc>& __a,
                        const basic_string<_CharT, _Traits, _Alloc>& __b) const {
  typedef std::collate<_CharT> __collate_type;
  const __collate_type& __c = use_facet<__collate_type>(*this);
  return __c.compare(__a.data(), __a.data() + __a.length(), __b.data(), __b.data() + __b.length()) <
         0;
}

}  // namespace std

#endif
