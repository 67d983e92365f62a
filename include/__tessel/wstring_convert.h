// wstring_convert and wbuffer_convert: whole strings and stream buffers
// converted through a code converter the object owns.
#ifndef _TESSEL_WSTRING_CONVERT_H
#define _TESSEL_WSTRING_CONVERT_H

#include <__tessel/codecvt.h>
#include <__tessel/config.h>
#include <__tessel/streambuf.h>
#include <stdexcept>
#include <string>

namespace std {

// Converts [__first, __last) into __out, growing the output while calls
// make progress. The first guess is one output element per input element,
// and a short output grows by what the part converted says the rest needs:
// sizing for the worst case up front would fill and touch several times
// the memory the result takes. A converter that writes something at the
// start of every call (a byte order mark) would repeat it in a second
// call, so that one converts again from the start in a single call with
// room for the worst case, __worst elements per input element (0: never).
// True when everything converted; __next is where it stopped.
template <class _InT, class _OutStr, class _State, class _Conv>
bool __convert_whole(const _InT* __first, const _InT* __last, const _InT*& __next, _OutStr& __out,
                     _State& __state, size_t __worst, _Conv __conv) {
  typedef typename _OutStr::value_type _OutT;
  const size_t __slack = 16;  // byte order marks and surrogate pairs
  const _State __initial = __state;
  const size_t __n = static_cast<size_t>(__last - __first);
  __next = __first;
  __out.clear();
  if (__first == __last) return true;
  if (__n > __out.max_size() - __slack) __throw_length_error("wstring_convert");
  __out.resize(__n + __slack);
  size_t __done = 0;
  bool __prefix_checked = __worst == 0;
  for (;;) {
    _OutT* const __base = &__out[0];
    _OutT* __to = __base + __done;
    _OutT* const __end = __base + __out.size();
    const _InT* const __from = __next;
    const codecvt_base::result __r = __conv(__state, __from, __last, __next, __to, __end);
    if (__r == codecvt_base::noconv) {
      // Elements copied as they are.
      __out.resize(__done);
      for (const _InT* __p = __from; __p != __last; ++__p)
        __out.push_back(static_cast<_OutT>(*__p));
      __next = __last;
      return true;
    }
    const bool __progress = __next != __from || __to != __base + __done;
    __done = static_cast<size_t>(__to - __base);
    if (__r == codecvt_base::error) break;
    if (__next == __last && __r == codecvt_base::ok) {
      __out.resize(__done);
      return true;
    }
    // Input left, or a partial result: more room helps only when the call
    // was short of it.
    if (!__progress && static_cast<size_t>(__end - __to) >= __slack) break;
    if (!__prefix_checked) {
      __prefix_checked = true;
      _State __s = __state;
      _OutT __probe[__slack];
      const _InT* __pn;
      _OutT* __pt = __probe;
      __conv(__s, __next, __next, __pn, __pt, __probe + __slack);
      if (__pt != __probe) {
        if (__n > (__out.max_size() - __slack) / __worst) __throw_length_error("wstring_convert");
        __state = __initial;
        __next = __first;
        __done = 0;
        __out.clear();  // nothing to keep: no copy on growth
        __out.resize(__n * __worst + __slack);
        continue;
      }
    }
    size_t __want = __out.size() + __out.size() / 2;
    const size_t __consumed = static_cast<size_t>(__next - __first);
    if (__consumed) {
      double __rest = static_cast<double>(__last - __next) * static_cast<double>(__done) /
                      static_cast<double>(__consumed);
      __rest += __rest / 8 + __slack;
      if (__rest < static_cast<double>(__out.max_size() - __done) &&
          __done + static_cast<size_t>(__rest) > __want)
        __want = __done + static_cast<size_t>(__rest);
    }
    __out.resize(__want);
  }
  __out.resize(__done);
  return false;
}

template <class _Codecvt, class _Elem = wchar_t, class _Wide_alloc = allocator<_Elem>,
          class _Byte_alloc = allocator<char> >
class wstring_convert {
 public:
  typedef basic_string<char, char_traits<char>, _Byte_alloc> byte_string;
  typedef basic_string<_Elem, char_traits<_Elem>, _Wide_alloc> wide_string;
  typedef typename _Codecvt::state_type state_type;
  typedef typename wide_string::traits_type::int_type int_type;

  wstring_convert() : wstring_convert(new _Codecvt) {}
  // Takes ownership of __pcvt.
  explicit wstring_convert(_Codecvt* __pcvt)
      : _M_cvt(__pcvt),
        _M_state(),
        _M_count(0),
        _M_keep_state(false),
        _M_has_byte_err(false),
        _M_has_wide_err(false) {
    if (!_M_cvt) __throw_logic_error("wstring_convert: null code converter");
  }
  wstring_convert(_Codecvt* __pcvt, state_type __state) : wstring_convert(__pcvt) {
    _M_state = __state;
    _M_keep_state = true;
  }
  explicit wstring_convert(const byte_string& __byte_err,
                           const wide_string& __wide_err = wide_string())
      : wstring_convert(new _Codecvt) {
    _M_byte_err = __byte_err;
    _M_wide_err = __wide_err;
    _M_has_byte_err = true;
    _M_has_wide_err = true;
  }
  ~wstring_convert() { delete _M_cvt; }

  wstring_convert(const wstring_convert&) = delete;
  wstring_convert& operator=(const wstring_convert&) = delete;

  wide_string from_bytes(char __byte) { return from_bytes(&__byte, &__byte + 1); }
  wide_string from_bytes(const char* __ptr) {
    return from_bytes(__ptr, __ptr + char_traits<char>::length(__ptr));
  }
  wide_string from_bytes(const byte_string& __str) {
    return from_bytes(__str.data(), __str.data() + __str.size());
  }
  wide_string from_bytes(const char* __first, const char* __last) {
    if (!_M_keep_state) _M_state = state_type();
    wide_string __out(_M_wide_err.get_allocator());
    const char* __next;
    const _Codecvt& __cvt = *_M_cvt;
    const bool __done = __convert_whole(
        __first, __last, __next, __out, _M_state, 0,
        [&](state_type& __state, const char* __from, const char* __from_end,
            const char*& __from_next, _Elem*& __to, _Elem* __end) {
          return __cvt.in(__state, __from, __from_end, __from_next, __to, __end, __to);
        });
    _M_count = static_cast<size_t>(__next - __first);
    if (__done) return __out;
    if (_M_has_wide_err) return _M_wide_err;
    __throw_range_error("wstring_convert::from_bytes");
  }

  byte_string to_bytes(_Elem __wchar) { return to_bytes(&__wchar, &__wchar + 1); }
  byte_string to_bytes(const _Elem* __wptr) {
    return to_bytes(__wptr, __wptr + char_traits<_Elem>::length(__wptr));
  }
  byte_string to_bytes(const wide_string& __wstr) {
    return to_bytes(__wstr.data(), __wstr.data() + __wstr.size());
  }
  byte_string to_bytes(const _Elem* __first, const _Elem* __last) {
    if (!_M_keep_state) _M_state = state_type();
    byte_string __out(_M_byte_err.get_allocator());
    const _Elem* __next;
    const _Codecvt& __cvt = *_M_cvt;
    const int __max = __cvt.max_length();
    const bool __done = __convert_whole(
        __first, __last, __next, __out, _M_state, __max > 0 ? static_cast<size_t>(__max) : 1,
        [&](state_type& __state, const _Elem* __from, const _Elem* __from_end,
            const _Elem*& __from_next, char*& __to, char* __end) {
          codecvt_base::result __r =
              __cvt.out(__state, __from, __from_end, __from_next, __to, __end, __to);
          if (__r == codecvt_base::ok && __from_next == __from_end) {
            // The end of a shifted encoding returns to the initial state.
            char* __shift_end;
            const codecvt_base::result __u = __cvt.unshift(__state, __to, __end, __shift_end);
            if (__u == codecvt_base::ok)
              __to = __shift_end;
            else if (__u != codecvt_base::noconv)
              __r = __u;
          }
          return __r;
        });
    _M_count = static_cast<size_t>(__next - __first);
    if (__done) return __out;
    if (_M_has_byte_err) return _M_byte_err;
    __throw_range_error("wstring_convert::to_bytes");
  }

  size_t converted() const noexcept { return _M_count; }
  state_type state() const { return _M_state; }

 private:
  _Codecvt* _M_cvt;
  byte_string _M_byte_err;
  wide_string _M_wide_err;
  state_type _M_state;
  size_t _M_count;
  bool _M_keep_state;
  bool _M_has_byte_err;
  bool _M_has_wide_err;
};

// A stream buffer of _Elem over a stream buffer of bytes, converting
// through the code converter it owns.
template <class _Codecvt, class _Elem = wchar_t, class _Tr = char_traits<_Elem> >
class wbuffer_convert : public basic_streambuf<_Elem, _Tr> {
  typedef basic_streambuf<_Elem, _Tr> _Base;

 public:
  typedef typename _Codecvt::state_type state_type;
  typedef typename _Tr::int_type int_type;

  wbuffer_convert() : wbuffer_convert(nullptr) {}
  // Takes ownership of __pcvt.
  explicit wbuffer_convert(streambuf* __bytebuf, _Codecvt* __pcvt = new _Codecvt,
                           state_type __state = state_type())
      : _M_buf(__bytebuf),
        _M_cvt(__pcvt),
        _M_state(__state),
        _M_ext_len(0),
        _M_always_noconv(false),
        _M_wrote(false) {
    if (!_M_cvt) __throw_logic_error("wbuffer_convert: null code converter");
    _M_always_noconv = _M_cvt->always_noconv();
    this->setg(_M_get, _M_get, _M_get);
    this->setp(_M_put, _M_put + _S_size);
  }
  ~wbuffer_convert() {
    if (_M_flush()) _M_unshift();
    delete _M_cvt;
  }

  wbuffer_convert(const wbuffer_convert&) = delete;
  wbuffer_convert& operator=(const wbuffer_convert&) = delete;

  streambuf* rdbuf() const { return _M_buf; }
  streambuf* rdbuf(streambuf* __bytebuf) {
    streambuf* __old = _M_buf;
    _M_buf = __bytebuf;
    return __old;
  }
  state_type state() const { return _M_state; }

 protected:
  int sync() override { return _M_flush() ? 0 : -1; }

  int_type overflow(int_type __c = _Tr::eof()) override {
    if (!_M_flush()) return _Tr::eof();
    if (_Tr::eq_int_type(__c, _Tr::eof())) return _Tr::not_eof(__c);
    *this->pptr() = _Tr::to_char_type(__c);
    this->pbump(1);
    return __c;
  }

  int_type underflow() override {
    if (this->gptr() < this->egptr()) return _Tr::to_int_type(*this->gptr());
    if (!_M_buf) return _Tr::eof();
    for (;;) {
      // Bytes left over from the last call stay at the front.
      const streamsize __got = _M_buf->sgetn(_M_ext + _M_ext_len, _S_size - _M_ext_len);
      const bool __eof = __got <= 0;
      if (!__eof) _M_ext_len += static_cast<size_t>(__got);
      if (_M_ext_len == 0) return _Tr::eof();
      const char* __next = _M_ext;
      _Elem* __to = _M_get;
      codecvt_base::result __r;
      if (_M_always_noconv) {
        for (size_t __i = 0; __i < _M_ext_len; ++__i) _M_get[__i] = static_cast<_Elem>(_M_ext[__i]);
        __next = _M_ext + _M_ext_len;
        __to = _M_get + _M_ext_len;
        __r = codecvt_base::ok;
      } else {
        __r = _M_cvt->in(_M_state, _M_ext, _M_ext + _M_ext_len, __next, _M_get, _M_get + _S_size,
                         __to);
        if (__r == codecvt_base::noconv) {
          for (size_t __i = 0; __i < _M_ext_len; ++__i)
            _M_get[__i] = static_cast<_Elem>(_M_ext[__i]);
          __next = _M_ext + _M_ext_len;
          __to = _M_get + _M_ext_len;
        }
      }
      const size_t __used = static_cast<size_t>(__next - _M_ext);
      _M_ext_len -= __used;
      if (_M_ext_len) char_traits<char>::move(_M_ext, __next, _M_ext_len);
      this->setg(_M_get, _M_get, __to);
      if (__to != _M_get) return _Tr::to_int_type(*_M_get);
      // Nothing whole yet: an error, or the end of the bytes inside a
      // character, ends the input; otherwise read on.
      if (__r == codecvt_base::error || __eof || _M_ext_len == _S_size) return _Tr::eof();
    }
  }

 private:
  // Converts the put area and writes it out.
  bool _M_flush() {
    if (this->pbase() == this->pptr()) return true;
    if (!_M_buf) return false;
    const _Elem* __from = this->pbase();
    const _Elem* const __end = this->pptr();
    while (__from != __end) {
      char* __to;
      const _Elem* __next;
      codecvt_base::result __r;
      if (_M_always_noconv) {
        __r = codecvt_base::noconv;
        __next = __from;
        __to = _M_ext_out;
      } else {
        __r = _M_cvt->out(_M_state, __from, __end, __next, _M_ext_out, _M_ext_out + _S_size, __to);
      }
      if (__r == codecvt_base::noconv) {
        const size_t __n = static_cast<size_t>(__end - __from) < _S_size
                               ? static_cast<size_t>(__end - __from)
                               : static_cast<size_t>(_S_size);
        for (size_t __i = 0; __i < __n; ++__i) _M_ext_out[__i] = static_cast<char>(__from[__i]);
        __next = __from + __n;
        __to = _M_ext_out + __n;
      } else if (__r == codecvt_base::error || (__next == __from && __to == _M_ext_out)) {
        return false;
      }
      const streamsize __len = __to - _M_ext_out;
      if (__len && _M_buf->sputn(_M_ext_out, __len) != __len) return false;
      _M_wrote = _M_wrote || __len != 0;
      __from = __next;
    }
    this->setp(_M_put, _M_put + _S_size);
    return true;
  }

  // The end of what was written returns a stateful encoding to its
  // initial state; a buffer only read from writes nothing.
  void _M_unshift() {
    if (!_M_wrote || !_M_buf) return;
    char* __to;
    if (_M_cvt->unshift(_M_state, _M_ext_out, _M_ext_out + _S_size, __to) == codecvt_base::ok &&
        __to != _M_ext_out)
      _M_buf->sputn(_M_ext_out, __to - _M_ext_out);
  }

  static const size_t _S_size = 256;

  streambuf* _M_buf;
  _Codecvt* _M_cvt;
  state_type _M_state;
  size_t _M_ext_len;  // bytes read but not converted yet
  bool _M_always_noconv;
  bool _M_wrote;  // bytes went out: the end unshifts
  char _M_ext[_S_size];
  char _M_ext_out[_S_size];
  _Elem _M_get[_S_size];
  _Elem _M_put[_S_size];
};

}  // namespace std

#endif
