// String collation by a C-library locale, and message catalogs read through
// the C library's gettext. Both facet families name strings and exist once
// per string ABI; their layouts are reached by derived classes compiled
// against these headers and are fixed.
#ifndef _TESSEL_LOCALE_COLLATE_H
#define _TESSEL_LOCALE_COLLATE_H

#include <__tessel/abi_mode.h>
#include <__tessel/c_locale.h>
#include <__tessel/config.h>
#include <__tessel/functexcept.h>
#include <__tessel/locale_classes.h>
#include <cstddef>
#include <libintl.h>
#include <string>

namespace std {

class messages_base {
 public:
  typedef int catalog;
};

_TESSEL_BEGIN_NAMESPACE_CXX11

template <class _CharT>
class collate : public locale::facet {
 public:
  typedef _CharT char_type;
  typedef basic_string<_CharT> string_type;

 protected:
  // The shared "C" handle, or a duplicate the facet owns.
  __c_locale _M_c_locale_collate;

 public:
  static locale::id id;
  typedef collate __facet_id_owner;

  explicit collate(size_t __refs = 0) : facet(__refs), _M_c_locale_collate(_S_get_c_locale()) {}
  explicit collate(__c_locale __cloc, size_t __refs = 0)
      : facet(__refs), _M_c_locale_collate(_S_clone_c_locale(__cloc)) {
    // A failed duplication is a lack of memory; no comparison may run on it.
    if (!_M_c_locale_collate) __throw_bad_alloc();
  }

  int compare(const _CharT* __lo1, const _CharT* __hi1, const _CharT* __lo2,
              const _CharT* __hi2) const {
    return this->do_compare(__lo1, __hi1, __lo2, __hi2);
  }
  string_type transform(const _CharT* __lo, const _CharT* __hi) const {
    return this->do_transform(__lo, __hi);
  }
  long hash(const _CharT* __lo, const _CharT* __hi) const { return this->do_hash(__lo, __hi); }

  // The C library's collation of two NUL-terminated texts: -1, 0 or 1.
  int _M_compare(const _CharT*, const _CharT*) const noexcept { return 0; }
  // The C library's transformation into n characters at most; returns the
  // length of the whole result, which did not fit when it is n or more.
  size_t _M_transform(_CharT*, const _CharT*, size_t) const noexcept { return 0; }

 protected:
  virtual ~collate() { _S_destroy_c_locale(_M_c_locale_collate); }

  virtual int do_compare(const _CharT* __lo1, const _CharT* __hi1, const _CharT* __lo2,
                         const _CharT* __hi2) const;
  virtual string_type do_transform(const _CharT* __lo, const _CharT* __hi) const;
  virtual long do_hash(const _CharT* __lo, const _CharT* __hi) const;
};

template <class _CharT>
locale::id collate<_CharT>::id;

template <>
int collate<char>::_M_compare(const char*, const char*) const noexcept;
template <>
size_t collate<char>::_M_transform(char*, const char*, size_t) const noexcept;
template <>
int collate<wchar_t>::_M_compare(const wchar_t*, const wchar_t*) const noexcept;
template <>
size_t collate<wchar_t>::_M_transform(wchar_t*, const wchar_t*, size_t) const noexcept;

// Collates two NUL-terminated copies of n1 and n2 characters segment by
// segment: embedded NULs separate segments that are collated one after the
// other, and the sequence that runs out of segments first is the smaller.
template <class _CharT, class _Collate>
int __collate_segments(const _Collate& __c, const _CharT* __p, size_t __n1, const _CharT* __q,
                       size_t __n2) {
  const _CharT* const __pend = __p + __n1;
  const _CharT* const __qend = __q + __n2;
  for (;;) {
    const int __res = __c._M_compare(__p, __q);
    if (__res) return __res;
    __p += char_traits<_CharT>::length(__p);
    __q += char_traits<_CharT>::length(__q);
    if (__p == __pend && __q == __qend) return 0;
    if (__p == __pend) return -1;
    if (__q == __qend) return 1;
    ++__p;
    ++__q;
  }
}

template <class _CharT>
int collate<_CharT>::do_compare(const _CharT* __lo1, const _CharT* __hi1, const _CharT* __lo2,
                                const _CharT* __hi2) const {
  // Copies, so that every segment ends with a NUL: on the stack when both
  // fit, as most sort keys do (no string objects on that path), and on the
  // heap otherwise.
  enum { __room = 128 };
  const size_t __n1 = size_t(__hi1 - __lo1);
  const size_t __n2 = size_t(__hi2 - __lo2);
  if (__n1 < __room && __n2 < __room) {
    _CharT __buf1[__room];
    _CharT __buf2[__room];
    char_traits<_CharT>::copy(__buf1, __lo1, __n1);
    __buf1[__n1] = _CharT();
    char_traits<_CharT>::copy(__buf2, __lo2, __n2);
    __buf2[__n2] = _CharT();
    return __collate_segments(*this, __buf1, __n1, __buf2, __n2);
  }
  const string_type __s1(__lo1, __hi1);
  const string_type __s2(__lo2, __hi2);
  return __collate_segments(*this, __s1.c_str(), __n1, __s2.c_str(), __n2);
}

// The segments' transformations joined by one NUL each.
template <class _CharT>
typename collate<_CharT>::string_type collate<_CharT>::do_transform(const _CharT* __lo,
                                                                    const _CharT* __hi) const {
  string_type __ret;
  const string_type __str(__lo, __hi);
  const _CharT* __p = __str.c_str();
  const _CharT* __pend = __str.data() + __str.length();
  // Twice the input is enough for most locales: one call per segment.
  size_t __len = static_cast<size_t>(__hi - __lo) * 2;
  _CharT* __buf = new _CharT[__len];
  _TESSEL_TRY {
    for (;;) {
      size_t __res = _M_transform(__buf, __p, __len);
      if (__res >= __len) {
        __len = __res + 1;
        delete[] __buf;
        __buf = 0;
        __buf = new _CharT[__len];
        __res = _M_transform(__buf, __p, __len);
        // A platform that asks for more a second time gets what fits.
        if (__res >= __len) __res = __len ? __len - 1 : 0;
      }
      __ret.append(__buf, __res);
      __p += char_traits<_CharT>::length(__p);
      if (__p == __pend) break;
      ++__p;
      __ret.push_back(_CharT());
    }
  }
  _TESSEL_CATCH(...) {
    delete[] __buf;
    _TESSEL_RETHROW;
  }
  delete[] __buf;
  return __ret;
}

// Independent of the locale: rotate left by 7 and add each character's
// unsigned value.
template <class _CharT>
long collate<_CharT>::do_hash(const _CharT* __lo, const _CharT* __hi) const {
  typedef __UINT64_TYPE__ __u64;
  const __u64 __mask = sizeof(_CharT) < sizeof(__u64)
                           ? (__u64(1) << (sizeof(_CharT) * __CHAR_BIT__ % 64)) - 1
                           : ~__u64(0);
  __u64 __h = 0;
  for (; __lo < __hi; ++__lo)
    __h = ((__h << 7) | (__h >> 57)) + (static_cast<__u64>(*__lo) & __mask);
  return static_cast<long>(__h);
}

template <class _CharT>
class collate_byname : public collate<_CharT> {
 public:
  typedef _CharT char_type;
  typedef basic_string<_CharT> string_type;

  explicit collate_byname(const char* __s, size_t __refs = 0) : collate<_CharT>(__refs) {
    if (__builtin_strcmp(__s, "C") != 0 && __builtin_strcmp(__s, "POSIX") != 0) {
      __c_locale __tmp;
      this->_S_create_c_locale(__tmp, __s);
      this->_S_destroy_c_locale(this->_M_c_locale_collate);
      this->_M_c_locale_collate = __tmp;
    }
  }
  explicit collate_byname(const string& __s, size_t __refs = 0)
      : collate_byname(__s.c_str(), __refs) {}

 protected:
  virtual ~collate_byname() {}
};

template <class _CharT>
class messages : public locale::facet, public messages_base {
 public:
  typedef _CharT char_type;
  typedef basic_string<_CharT> string_type;

 protected:
  // The shared "C" handle, or a duplicate the facet owns.
  __c_locale _M_c_locale_messages;
  // The shared "C" name, or a copy the facet owns.
  const char* _M_name_messages;

 public:
  static locale::id id;
  typedef messages __facet_id_owner;

  explicit messages(size_t __refs = 0)
      : facet(__refs), _M_c_locale_messages(_S_get_c_locale()), _M_name_messages(_S_get_c_name()) {}
  messages(__c_locale __cloc, const char* __s, size_t __refs = 0)
      : facet(__refs), _M_c_locale_messages(0), _M_name_messages(_S_get_c_name()) {
    if (__builtin_strcmp(__s, _M_name_messages) != 0) {
      const size_t __n = __builtin_strlen(__s) + 1;
      char* __tmp = new char[__n];
      __builtin_memcpy(__tmp, __s, __n);
      _M_name_messages = __tmp;
    }
    _M_c_locale_messages = _S_clone_c_locale(__cloc);
    if (!_M_c_locale_messages) {
      if (_M_name_messages != _S_get_c_name()) delete[] _M_name_messages;
      __throw_bad_alloc();
    }
  }

  catalog open(const basic_string<char>& __s, const locale& __loc) const {
    return this->do_open(__s, __loc);
  }
  // Binds the catalog's name to a directory first.
  catalog open(const basic_string<char>& __s, const locale& __loc, const char* __dir) const {
    bindtextdomain(__s.c_str(), __dir);
    return this->do_open(__s, __loc);
  }
  string_type get(catalog __c, int __set, int __msgid, const string_type& __dfault) const {
    return this->do_get(__c, __set, __msgid, __dfault);
  }
  void close(catalog __c) const { return this->do_close(__c); }

  // Kept for programs built against older headers; the library calls
  // neither.
  char* _M_convert_to_char(const string_type& __msg) const {
    return reinterpret_cast<char*>(const_cast<_CharT*>(__msg.c_str()));
  }
  string_type _M_convert_from_char(char*) const { return string_type(); }

 protected:
  virtual ~messages() {
    if (_M_name_messages && _M_name_messages != _S_get_c_name()) delete[] _M_name_messages;
    _S_destroy_c_locale(_M_c_locale_messages);
  }

  // Other character types have no catalogs: every get gives the default.
  virtual catalog do_open(const basic_string<char>&, const locale&) const { return -1; }
  virtual string_type do_get(catalog, int, int, const string_type& __dfault) const {
    return __dfault;
  }
  virtual void do_close(catalog) const {}
};

template <class _CharT>
locale::id messages<_CharT>::id;

template <>
messages_base::catalog messages<char>::do_open(const basic_string<char>&, const locale&) const;
template <>
basic_string<char> messages<char>::do_get(catalog, int, int, const basic_string<char>&) const;
template <>
void messages<char>::do_close(catalog) const;
template <>
messages_base::catalog messages<wchar_t>::do_open(const basic_string<char>&, const locale&) const;
template <>
basic_string<wchar_t> messages<wchar_t>::do_get(catalog, int, int,
                                                const basic_string<wchar_t>&) const;
template <>
void messages<wchar_t>::do_close(catalog) const;

template <class _CharT>
class messages_byname : public messages<_CharT> {
 public:
  typedef _CharT char_type;
  typedef basic_string<_CharT> string_type;

  explicit messages_byname(const char* __s, size_t __refs = 0) : messages<_CharT>(__refs) {
    if (__builtin_strcmp(__s, "C") != 0 && __builtin_strcmp(__s, "POSIX") != 0) {
      __c_locale __tmp;
      this->_S_create_c_locale(__tmp, __s);
      this->_S_destroy_c_locale(this->_M_c_locale_messages);
      this->_M_c_locale_messages = __tmp;
    }
  }
  explicit messages_byname(const string& __s, size_t __refs = 0)
      : messages_byname(__s.c_str(), __refs) {}

 protected:
  virtual ~messages_byname() {}
};

_TESSEL_END_NAMESPACE_CXX11

extern template class collate<char>;
extern template class collate<wchar_t>;
extern template class collate_byname<char>;
extern template class collate_byname<wchar_t>;
extern template class messages<char>;
extern template class messages<wchar_t>;
extern template class messages_byname<char>;
extern template class messages_byname<wchar_t>;

// use_facet and has_facet of collate stay inline in programs: a sort with a
// locale as its comparison looks the facet up once per comparison, and the
// lookup of a facet that owns its id is two loads and a test.
extern template const messages<char>& use_facet<messages<char> >(const locale&);
extern template const messages<wchar_t>& use_facet<messages<wchar_t> >(const locale&);
extern template bool has_facet<messages<char> >(const locale&) noexcept;
extern template bool has_facet<messages<wchar_t> >(const locale&) noexcept;

}  // namespace std

#endif
