// The string inserter, extractor and getline. <string> declares them with
// the streams only named; everything a body touches depends on the
// character type, so the stream classes need to be complete only where a
// program uses them.
#ifndef _TESSEL_STRING_IO_H
#define _TESSEL_STRING_IO_H

#include <__tessel/config.h>
#include <cxxabi.h>

#include <iosfwd>

namespace std {

class locale;
template <class _Facet>
const _Facet& use_facet(const locale&);
template <class _CharT>
class ctype;
template <class _CharT, class _Traits>
basic_ostream<_CharT, _Traits>& __ostream_insert(basic_ostream<_CharT, _Traits>& __out, const _CharT* __s,
                                                 streamsize __n);

// Width, fill and adjustment apply to the whole string; the width is spent.
template <class _CharT, class _Traits, class _Alloc>
inline basic_ostream<_CharT, _Traits>& operator<<(basic_ostream<_CharT, _Traits>& __os,
                                                  const basic_string<_CharT, _Traits, _Alloc>& __str) {
  return std::__ostream_insert(__os, __str.data(), static_cast<streamsize>(__str.size()));
}

// One word, at most width() characters when it is positive; runs of the get
// area are appended at once.
template <class _CharT, class _Traits, class _Alloc>
basic_istream<_CharT, _Traits>& operator>>(basic_istream<_CharT, _Traits>& __in,
                                           basic_string<_CharT, _Traits, _Alloc>& __str) {
  typedef basic_istream<_CharT, _Traits> __istream_type;
  typedef basic_string<_CharT, _Traits, _Alloc> __string_type;
  typedef typename __string_type::size_type __size_type;
  typedef typename _Traits::int_type __int_type;
  typedef ctype<_CharT> __ctype_type;

  __size_type __extracted = 0;
  typename __istream_type::iostate __err = __istream_type::goodbit;
  typename __istream_type::sentry __cerb(__in, false);
  if (__cerb) {
    try {
      __str.erase();
      const streamsize __w = __in.width();
      const __size_type __n = __w > 0 ? static_cast<__size_type>(__w) : __str.max_size();
      const __ctype_type& __ct = use_facet<__ctype_type>(__in.getloc());
      const __int_type __eof = _Traits::eof();
      basic_streambuf<_CharT, _Traits>* const __sb = __in.rdbuf();
      __int_type __c = __sb->sgetc();
      while (__extracted < __n && !_Traits::eq_int_type(__c, __eof) &&
             !__ct.is(__ctype_type::space, _Traits::to_char_type(__c))) {
        streamsize __size = __sb->egptr() - __sb->gptr();
        if (__size > streamsize(__n - __extracted)) __size = streamsize(__n - __extracted);
        if (__size > 1) {
          const _CharT* const __beg = __sb->gptr();
          const _CharT* __p = __beg + 1;
          const _CharT* const __end = __beg + __size;
          while (__p < __end && !__ct.is(__ctype_type::space, *__p)) ++__p;
          __str.append(__beg, __size_type(__p - __beg));
          __sb->__safe_gbump(__p - __beg);
          __extracted += __size_type(__p - __beg);
          __c = __sb->sgetc();
        } else {
          __str.push_back(_Traits::to_char_type(__c));
          ++__extracted;
          __c = __sb->snextc();
        }
      }
      if (_Traits::eq_int_type(__c, __eof)) __err |= __istream_type::eofbit;
      __in.width(0);
    } catch (__cxxabiv1::__forced_unwind&) {
      __in._M_setstate(__istream_type::badbit);
      throw;
    } catch (...) {
      __in._M_setstate(__istream_type::badbit);
    }
  }
  if (!__extracted) __err |= __istream_type::failbit;
  if (__err) __in.setstate(__err);
  return __in;
}

// Characters up to delim, which is consumed and not stored. A string that
// reaches max_size() stops with failbit unless delim or the end follows.
template <class _CharT, class _Traits, class _Alloc>
basic_istream<_CharT, _Traits>& getline(basic_istream<_CharT, _Traits>& __in,
                                        basic_string<_CharT, _Traits, _Alloc>& __str, _CharT __delim) {
  typedef basic_istream<_CharT, _Traits> __istream_type;
  typedef basic_string<_CharT, _Traits, _Alloc> __string_type;
  typedef typename __string_type::size_type __size_type;
  typedef typename _Traits::int_type __int_type;

  __size_type __extracted = 0;
  typename __istream_type::iostate __err = __istream_type::goodbit;
  typename __istream_type::sentry __cerb(__in, true);
  if (__cerb) {
    try {
      __str.erase();
      const __size_type __n = __str.max_size();
      const __int_type __idelim = _Traits::to_int_type(__delim);
      const __int_type __eof = _Traits::eof();
      basic_streambuf<_CharT, _Traits>* const __sb = __in.rdbuf();
      __int_type __c = __sb->sgetc();
      while (__extracted < __n && !_Traits::eq_int_type(__c, __eof) && !_Traits::eq_int_type(__c, __idelim)) {
        streamsize __size = __sb->egptr() - __sb->gptr();
        if (__size > streamsize(__n - __extracted)) __size = streamsize(__n - __extracted);
        if (__size > 1) {
          const _CharT* const __p = _Traits::find(__sb->gptr(), size_t(__size), __delim);
          if (__p) __size = __p - __sb->gptr();
          __str.append(__sb->gptr(), __size_type(__size));
          __sb->__safe_gbump(__size);
          __extracted += __size_type(__size);
          __c = __sb->sgetc();
        } else {
          __str.push_back(_Traits::to_char_type(__c));
          ++__extracted;
          __c = __sb->snextc();
        }
      }
      if (_Traits::eq_int_type(__c, __eof)) {
        __err |= __istream_type::eofbit;
      } else if (_Traits::eq_int_type(__c, __idelim)) {
        ++__extracted;
        __sb->sbumpc();
      } else {
        __err |= __istream_type::failbit;
      }
    } catch (__cxxabiv1::__forced_unwind&) {
      __in._M_setstate(__istream_type::badbit);
      throw;
    } catch (...) {
      __in._M_setstate(__istream_type::badbit);
    }
  }
  if (!__extracted) __err |= __istream_type::failbit;
  if (__err) __in.setstate(__err);
  return __in;
}

template <class _CharT, class _Traits, class _Alloc>
inline basic_istream<_CharT, _Traits>& getline(basic_istream<_CharT, _Traits>& __in,
                                               basic_string<_CharT, _Traits, _Alloc>& __str) {
  return std::getline(__in, __str, __in.widen('\n'));
}

template <class _CharT, class _Traits, class _Alloc>
inline basic_istream<_CharT, _Traits>& getline(basic_istream<_CharT, _Traits>&& __in,
                                               basic_string<_CharT, _Traits, _Alloc>& __str, _CharT __delim) {
  return std::getline(__in, __str, __delim);
}

template <class _CharT, class _Traits, class _Alloc>
inline basic_istream<_CharT, _Traits>& getline(basic_istream<_CharT, _Traits>&& __in,
                                               basic_string<_CharT, _Traits, _Alloc>& __str) {
  return std::getline(__in, __str);
}

extern template basic_istream<char>& operator>>(basic_istream<char>&, string&);
extern template basic_ostream<char>& operator<<(basic_ostream<char>&, const string&);
extern template basic_istream<char>& getline(basic_istream<char>&, string&, char);
extern template basic_istream<char>& getline(basic_istream<char>&, string&);
extern template basic_istream<wchar_t>& operator>>(basic_istream<wchar_t>&, wstring&);
extern template basic_ostream<wchar_t>& operator<<(basic_ostream<wchar_t>&, const wstring&);
extern template basic_istream<wchar_t>& getline(basic_istream<wchar_t>&, wstring&, wchar_t);
extern template basic_istream<wchar_t>& getline(basic_istream<wchar_t>&, wstring&);

}  // namespace std

#endif
