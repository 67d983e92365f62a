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
basic_ostream<_CharT, _Traits>& __ostream_insert(basic_ostream<_CharT, _Traits>& __out,
                                                 const _CharT* __s, streamsize __n);

}  // namespace std

namespace __zarn_cxx {

// The extractor's and getline's loop: appends the buffer's characters to
// the string up to the first one __stop accepts, the end, or n characters
// in all, runs of the get area at once; returns the first character not
// taken (eof at the end). __stop(c) tests one character, __stop._M_find
// finds the first stopping one in a run.
template <class _CharT, class _Traits, class _Str, class _Stop>
typename _Traits::int_type __append_until(std::basic_streambuf<_CharT, _Traits>* __sb, _Str& __str,
                                          typename _Str::size_type __n,
                                          typename _Str::size_type& __extracted,
                                          const _Stop& __stop) {
  typedef typename _Str::size_type __size_type;
  typename _Traits::int_type __c = __sb->sgetc();
  while (__extracted < __n && !_Traits::eq_int_type(__c, _Traits::eof()) && !__stop(__c)) {
    std::streamsize __size = __sb->egptr() - __sb->gptr();
    if (__size > std::streamsize(__n - __extracted)) __size = std::streamsize(__n - __extracted);
    if (__size > 1) {
      // The first character is known to be taken.
      const _CharT* const __beg = __sb->gptr();
      const std::streamsize __run = __stop._M_find(__beg + 1, __beg + __size) - __beg;
      __str.append(__beg, __size_type(__run));
      __sb->__safe_gbump(__run);
      __extracted += __size_type(__run);
      __c = __sb->sgetc();
    } else {
      __str.push_back(_Traits::to_char_type(__c));
      ++__extracted;
      __c = __sb->snextc();
    }
  }
  return __c;
}

// Stops at white space, by the stream's ctype.
template <class _CharT, class _Traits>
struct __stop_at_space {
  typedef std::ctype<_CharT> __ctype_type;
  const __ctype_type& _M_ct;
  bool operator()(typename _Traits::int_type __c) const {
    return _M_ct.is(__ctype_type::space, _Traits::to_char_type(__c));
  }
  const _CharT* _M_find(const _CharT* __p, const _CharT* __end) const {
    while (__p < __end && !_M_ct.is(__ctype_type::space, *__p)) ++__p;
    return __p;
  }
};

// Stops at the delimiter.
template <class _CharT, class _Traits>
struct __stop_at_delim {
  _CharT _M_delim;
  bool operator()(typename _Traits::int_type __c) const {
    return _Traits::eq_int_type(__c, _Traits::to_int_type(_M_delim));
  }
  const _CharT* _M_find(const _CharT* __p, const _CharT* __end) const {
    const _CharT* const __q = _Traits::find(__p, size_t(__end - __p), _M_delim);
    return __q ? __q : __end;
  }
};

}  // namespace __zarn_cxx

namespace std {

// Width, fill and adjustment apply to the whole string; the width is spent.
template <class _CharT, class _Traits, class _Alloc>
inline basic_ostream<_CharT, _Traits>& operator<<(
    basic_ostream<_CharT, _Traits>& __os, const basic_string<_CharT, _Traits, _Alloc>& __str) {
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

  __size_type __extracted = 0;
  typename __istream_type::iostate __err = __istream_type::goodbit;
  typename __istream_type::sentry __cerb(__in, false);
  if (__cerb) {
    _TESSEL_TRY {
      __str.erase();
      const streamsize __w = __in.width();
      const __size_type __n = __w > 0 ? static_cast<__size_type>(__w) : __str.max_size();
      const __zarn_cxx::__stop_at_space<_CharT, _Traits> __space = {
          use_facet<ctype<_CharT>>(__in.getloc())};
      const __int_type __c =
          __zarn_cxx::__append_until(__in.rdbuf(), __str, __n, __extracted, __space);
      if (_Traits::eq_int_type(__c, _Traits::eof())) __err |= __istream_type::eofbit;
      __in.width(0);
    }
    _TESSEL_CATCH(__cxxabiv1::__forced_unwind&) {
      __in._M_setstate(__istream_type::badbit);
      _TESSEL_RETHROW;
    }
    _TESSEL_CATCH(...) { __in._M_setstate(__istream_type::badbit); }
  }
  if (!__extracted) __err |= __istream_type::failbit;
  if (__err) __in.setstate(__err);
  return __in;
}

// Characters up to delim, which is consumed and not stored. A string that
// reaches max_size() stops with failbit unless delim or the end follows.
template <class _CharT, class _Traits, class _Alloc>
basic_istream<_CharT, _Traits>& getline(basic_istream<_CharT, _Traits>& __in,
                                        basic_string<_CharT, _Traits, _Alloc>& __str,
                                        _CharT __delim) {
  typedef basic_istream<_CharT, _Traits> __istream_type;
  typedef basic_string<_CharT, _Traits, _Alloc> __string_type;
  typedef typename __string_type::size_type __size_type;
  typedef typename _Traits::int_type __int_type;

  __size_type __extracted = 0;
  typename __istream_type::iostate __err = __istream_type::goodbit;
  typename __istream_type::sentry __cerb(__in, true);
  if (__cerb) {
    _TESSEL_TRY {
      __str.erase();
      const __size_type __n = __str.max_size();
      const __zarn_cxx::__stop_at_delim<_CharT, _Traits> __at_delim = {__delim};
      const __int_type __c =
          __zarn_cxx::__append_until(__in.rdbuf(), __str, __n, __extracted, __at_delim);
      if (_Traits::eq_int_type(__c, _Traits::eof())) {
        __err |= __istream_type::eofbit;
      } else if (__at_delim(__c)) {
        ++__extracted;
        __in.rdbuf()->sbumpc();
      } else {
        __err |= __istream_type::failbit;
      }
    }
    _TESSEL_CATCH(__cxxabiv1::__forced_unwind&) {
      __in._M_setstate(__istream_type::badbit);
      _TESSEL_RETHROW;
    }
    _TESSEL_CATCH(...) { __in._M_setstate(__istream_type::badbit); }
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
                                               basic_string<_CharT, _Traits, _Alloc>& __str,
                                               _CharT __delim) {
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
