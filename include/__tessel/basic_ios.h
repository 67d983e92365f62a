// std::basic_ios: what every stream of one character type shares: the
// tied stream, the fill character, the buffer and the cached facets of the
// stream's locale. State changes meet the exception mask here.
#ifndef _TESSEL_BASIC_IOS_H
#define _TESSEL_BASIC_IOS_H

#include <__tessel/atomicity.h>
#include <__tessel/config.h>
#include <__tessel/ctype.h>
#include <__tessel/functexcept.h>
#include <__tessel/ios_base.h>
#include <__tessel/locale_classes.h>
#include <__tessel/locale_num.h>
#include <__tessel/streambuf.h>
#include <__tessel/streambuf_iterator.h>
#include <iosfwd>

namespace std {

template <class _CharT, class _InIter>
class num_get;
template <class _CharT, class _OutIter>
class num_put;

template <class _CharT, class _Traits>
class basic_ios : public ios_base {
 public:
  typedef _CharT char_type;
  typedef typename _Traits::int_type int_type;
  typedef typename _Traits::pos_type pos_type;
  typedef typename _Traits::off_type off_type;
  typedef _Traits traits_type;

  typedef ctype<_CharT> __ctype_type;
  typedef num_put<_CharT, ostreambuf_iterator<_CharT, _Traits>> __num_put_type;
  typedef num_get<_CharT, istreambuf_iterator<_CharT, _Traits>> __num_get_type;

 protected:
  basic_ostream<_CharT, _Traits>* _M_tie;
  mutable char_type _M_fill;
  mutable bool _M_fill_init;
  basic_streambuf<_CharT, _Traits>* _M_streambuf;
  // Null when the stream's locale lacks the facet.
  const __ctype_type* _M_ctype;
  const __num_put_type* _M_num_put;
  const __num_get_type* _M_num_get;

 public:
  explicit operator bool() const { return !this->fail(); }
#ifdef _TESSEL_BUILDING_LIBRARY
  // The pre-C++11 test, kept for programs built against it.
  operator void*() const { return this->fail() ? 0 : const_cast<basic_ios*>(this); }
#endif
  bool operator!() const { return this->fail(); }

  iostate rdstate() const { return _M_streambuf_state; }
  // Without a buffer badbit is added; the state is stored before a throw.
  void clear(iostate __state = goodbit) {
    if (this->rdbuf())
      _M_streambuf_state = __state;
    else
      _M_streambuf_state = __state | badbit;
    if (this->exceptions() & this->rdstate()) __throw_ios_failure("basic_ios::clear");
  }
  void setstate(iostate __state) { this->clear(this->rdstate() | __state); }
  // For a stream operation's handler: records the bits and rethrows the
  // exception being handled only when they are in the mask.
  void _M_setstate(iostate __state) {
    _M_streambuf_state |= __state;
    if (this->exceptions() & __state) _TESSEL_RETHROW;
  }

  bool good() const { return this->rdstate() == 0; }
  bool eof() const { return (this->rdstate() & eofbit) != 0; }
  bool fail() const { return (this->rdstate() & (badbit | failbit)) != 0; }
  bool bad() const { return (this->rdstate() & badbit) != 0; }

  iostate exceptions() const { return _M_exception; }
  void exceptions(iostate __except) {
    _M_exception = __except;
    this->clear(_M_streambuf_state);
  }

  explicit basic_ios(basic_streambuf<_CharT, _Traits>* __sb)
      : ios_base(),
        _M_tie(0),
        _M_fill(),
        _M_fill_init(false),
        _M_streambuf(0),
        _M_ctype(0),
        _M_num_put(0),
        _M_num_get(0) {
    this->init(__sb);
  }
  virtual ~basic_ios() {}

  basic_ostream<_CharT, _Traits>* tie() const { return _M_tie; }
  basic_ostream<_CharT, _Traits>* tie(basic_ostream<_CharT, _Traits>* __tiestr) {
    basic_ostream<_CharT, _Traits>* const __old = _M_tie;
    _M_tie = __tiestr;
    return __old;
  }

  basic_streambuf<_CharT, _Traits>* rdbuf() const { return _M_streambuf; }
  basic_streambuf<_CharT, _Traits>* rdbuf(basic_streambuf<_CharT, _Traits>* __sb) {
    basic_streambuf<_CharT, _Traits>* const __old = _M_streambuf;
    _M_streambuf = __sb;
    this->clear();
    return __old;
  }

  basic_ios& copyfmt(const basic_ios& __rhs);

  // A space widened through the stream's ctype: set by init, or on first
  // use where the locale had no ctype then.
  char_type fill() const {
    if (!_M_fill_init) {
      _M_fill = this->widen(' ');
      _M_fill_init = true;
    }
    return _M_fill;
  }
  char_type fill(char_type __ch) {
    const char_type __old = this->fill();
    _M_fill = __ch;
    return __old;
  }

  locale imbue(const locale& __loc);

  char narrow(char_type __c, char __dfault) const {
    if (!_M_ctype) __throw_bad_cast();
    return _M_ctype->narrow(__c, __dfault);
  }
  char_type widen(char __c) const {
    if (!_M_ctype) __throw_bad_cast();
    return _M_ctype->widen(__c);
  }

  basic_ios(const basic_ios&) = delete;
  basic_ios& operator=(const basic_ios&) = delete;

 protected:
  basic_ios()
      : ios_base(),
        _M_tie(0),
        _M_fill(char_type()),
        _M_fill_init(false),
        _M_streambuf(0),
        _M_ctype(0),
        _M_num_put(0),
        _M_num_get(0) {}

  void init(basic_streambuf<_CharT, _Traits>* __sb);

  void move(basic_ios& __rhs);
  void move(basic_ios&& __rhs) { this->move(__rhs); }
  void swap(basic_ios& __rhs) noexcept;
  void set_rdbuf(basic_streambuf<_CharT, _Traits>* __sb) { _M_streambuf = __sb; }

  void _M_cache_locale(const locale& __loc);
};

template <class _CharT, class _Traits>
basic_ios<_CharT, _Traits>& basic_ios<_CharT, _Traits>::copyfmt(const basic_ios& __rhs) {
  if (this == &__rhs) return *this;
  // Everything that may fail comes first, so that a bad_alloc leaves the
  // stream as it was.
  _Words* const __words =
      __rhs._M_word_size <= _S_local_word_size ? _M_local_word : new _Words[__rhs._M_word_size]();
  _Callback_list* const __cb = __rhs._M_callbacks;
  if (__cb) __zarn_cxx::__atomic_add_dispatch(&__cb->_M_refcount, 1);
  _M_call_callbacks(erase_event);
  if (_M_word != _M_local_word) {
    delete[] _M_word;
    _M_word = 0;
  }
  _M_dispose_callbacks();
  _M_callbacks = __cb;
  for (int __i = 0; __i < __rhs._M_word_size; ++__i) __words[__i] = __rhs._M_word[__i];
  _M_word = __words;
  _M_word_size = __rhs._M_word_size;

  this->flags(__rhs.flags());
  this->width(__rhs.width());
  this->precision(__rhs.precision());
  this->tie(__rhs.tie());
  this->fill(__rhs.fill());
  _M_ios_locale = __rhs.getloc();
  _M_cache_locale(_M_ios_locale);

  _M_call_callbacks(copyfmt_event);
  // Last: the copied mask may throw at once.
  this->exceptions(__rhs.exceptions());
  return *this;
}

template <class _CharT, class _Traits>
locale basic_ios<_CharT, _Traits>::imbue(const locale& __loc) {
  locale __old(this->getloc());
  ios_base::imbue(__loc);
  _M_cache_locale(__loc);
  if (this->rdbuf() != 0) this->rdbuf()->pubimbue(__loc);
  return __old;
}

template <class _CharT, class _Traits>
void basic_ios<_CharT, _Traits>::init(basic_streambuf<_CharT, _Traits>* __sb) {
  ios_base::_M_init();
  _M_cache_locale(_M_ios_locale);
  _M_exception = goodbit;
  _M_streambuf_state = __sb ? goodbit : badbit;
  _M_tie = 0;
  // Set now, so that reading it later writes nothing: threads may share a
  // standard stream.
  _M_fill_init = _M_ctype != 0;
  _M_fill = _M_ctype ? _M_ctype->widen(' ') : char_type();
  _M_streambuf = __sb;
}

template <class _CharT, class _Traits>
void basic_ios<_CharT, _Traits>::move(basic_ios& __rhs) {
  ios_base::_M_move(__rhs);
  _M_cache_locale(_M_ios_locale);
  this->tie(__rhs.tie(0));
  _M_fill = __rhs._M_fill;
  _M_fill_init = __rhs._M_fill_init;
  _M_streambuf = 0;
}

template <class _CharT, class _Traits>
void basic_ios<_CharT, _Traits>::swap(basic_ios& __rhs) noexcept {
  ios_base::_M_swap(__rhs);
  _M_cache_locale(_M_ios_locale);
  __rhs._M_cache_locale(__rhs._M_ios_locale);
  basic_ostream<_CharT, _Traits>* const __tie = _M_tie;
  _M_tie = __rhs._M_tie;
  __rhs._M_tie = __tie;
  const char_type __fill = _M_fill;
  _M_fill = __rhs._M_fill;
  __rhs._M_fill = __fill;
  const bool __init = _M_fill_init;
  _M_fill_init = __rhs._M_fill_init;
  __rhs._M_fill_init = __init;
}

// A facet the locale lacks stays null, which the arithmetic operators
// report as a missing facet.
template <class _CharT, class _Traits>
void basic_ios<_CharT, _Traits>::_M_cache_locale(const locale& __loc) {
  _M_ctype = has_facet<__ctype_type>(__loc) ? &use_facet<__ctype_type>(__loc) : 0;
  _M_num_put = has_facet<__num_put_type>(__loc) ? &use_facet<__num_put_type>(__loc) : 0;
  _M_num_get = has_facet<__num_get_type>(__loc) ? &use_facet<__num_get_type>(__loc) : 0;
}

extern template class basic_ios<char>;
extern template class basic_ios<wchar_t>;

}  // namespace std

#endif
