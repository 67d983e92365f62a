// std::basic_stringbuf: a stream buffer whose areas lie in a string it
// owns. Written characters go straight into the string's storage and the
// string's length is not kept up to date: the text is [pbase(), the greater
// of pptr() and egptr()), and str() builds it on demand. The same text
// serves both string families; where they differ (spare in-place capacity,
// moving the characters with the string object) it says so.
#ifndef _TESSEL_STRINGBUF_H
#define _TESSEL_STRINGBUF_H

#include <__tessel/config.h>
#include <__tessel/streambuf.h>

#include <ios>
#include <string>

namespace std {
_TESSEL_BEGIN_NAMESPACE_CXX11

template <class _CharT, class _Traits, class _Alloc>
class basic_stringbuf : public basic_streambuf<_CharT, _Traits> {
#if _TESSEL_USE_CXX11_ABI
  struct __xfer_bufptrs;
#endif

 public:
  typedef _CharT char_type;
  typedef _Traits traits_type;
  typedef _Alloc allocator_type;
  typedef typename traits_type::int_type int_type;
  typedef typename traits_type::pos_type pos_type;
  typedef typename traits_type::off_type off_type;

  typedef basic_streambuf<char_type, traits_type> __streambuf_type;
  typedef basic_string<char_type, _Traits, _Alloc> __string_type;
  typedef typename __string_type::size_type __size_type;

 protected:
  ios_base::openmode _M_open_mode;
  __string_type _M_text;

 public:
  basic_stringbuf() : __streambuf_type(), _M_open_mode(ios_base::in | ios_base::out), _M_text() {}
  explicit basic_stringbuf(ios_base::openmode __mode)
      : __streambuf_type(), _M_open_mode(__mode), _M_text() {}
  // A copy of the characters: never a copy-on-write share, since the
  // buffer writes into its string's storage.
  explicit basic_stringbuf(const __string_type& __str,
                           ios_base::openmode __mode = ios_base::in | ios_base::out)
      : __streambuf_type(),
        _M_open_mode(),
        _M_text(__str.data(), __str.size(), __str.get_allocator()) {
    _M_stringbuf_init(__mode);
  }

  basic_stringbuf(const basic_stringbuf&) = delete;
  basic_stringbuf& operator=(const basic_stringbuf&) = delete;

#if _TESSEL_USE_CXX11_ABI
  // The characters may live in the string object itself, so the areas
  // travel as offsets (__xfer_bufptrs) and are re-applied to the new
  // string.
  basic_stringbuf(basic_stringbuf&& __rhs)
      : basic_stringbuf(std::move(__rhs), __xfer_bufptrs(__rhs, this)) {
    __rhs._M_sync(const_cast<char_type*>(__rhs._M_text.data()), 0, 0);
  }

  basic_stringbuf& operator=(basic_stringbuf&& __rhs) {
    __xfer_bufptrs __st(__rhs, this);
    const __streambuf_type& __base = __rhs;
    __streambuf_type::operator=(__base);
    this->pubimbue(__rhs.getloc());
    _M_open_mode = __rhs._M_open_mode;
    _M_text = std::move(__rhs._M_text);
    __rhs._M_sync(const_cast<char_type*>(__rhs._M_text.data()), 0, 0);
    return *this;
  }

  // The base swap exchanges the locales; the two imbues give each buffer
  // its own back, calling each virtual imbue once.
  void swap(basic_stringbuf& __rhs) {
    __xfer_bufptrs __l_st(*this, std::addressof(__rhs));
    __xfer_bufptrs __r_st(__rhs, this);
    __streambuf_type& __base = __rhs;
    __streambuf_type::swap(__base);
    __rhs.pubimbue(this->pubimbue(__rhs.getloc()));
    std::swap(_M_open_mode, __rhs._M_open_mode);
    std::swap(_M_text, __rhs._M_text);
  }
#else
  // The characters stay where they are when the string changes hands, so
  // the copied areas stay valid.
  basic_stringbuf(basic_stringbuf&& __rhs)
      : __streambuf_type(static_cast<const __streambuf_type&>(__rhs)),
        _M_open_mode(__rhs._M_open_mode),
        _M_text(std::move(__rhs._M_text)) {
    __rhs._M_sync(const_cast<char_type*>(__rhs._M_text.data()), 0, 0);
  }

  basic_stringbuf& operator=(basic_stringbuf&& __rhs) {
    const __streambuf_type& __base = __rhs;
    __streambuf_type::operator=(__base);
    this->pubimbue(__rhs.getloc());
    _M_open_mode = __rhs._M_open_mode;
    _M_text.swap(__rhs._M_text);
    __rhs._M_sync(const_cast<char_type*>(__rhs._M_text.data()), 0, 0);
    return *this;
  }

  void swap(basic_stringbuf& __rhs) {
    __streambuf_type& __base = __rhs;
    __streambuf_type::swap(__base);
    __rhs.pubimbue(this->pubimbue(__rhs.getloc()));
    std::swap(_M_open_mode, __rhs._M_open_mode);
    _M_text.swap(__rhs._M_text);
  }
#endif

#if __cplusplus > 201703L
  _TESSEL_NOT_EXPORTED explicit basic_stringbuf(const allocator_type& __a)
      : basic_stringbuf(ios_base::in | ios_base::out, __a) {}
  _TESSEL_NOT_EXPORTED basic_stringbuf(ios_base::openmode __mode, const allocator_type& __a)
      : __streambuf_type(), _M_open_mode(__mode), _M_text(__a) {}
  _TESSEL_NOT_EXPORTED explicit basic_stringbuf(__string_type&& __s,
                                                ios_base::openmode __mode = ios_base::in |
                                                                            ios_base::out)
      : __streambuf_type(), _M_open_mode(), _M_text(std::move(__s)) {
    _M_stringbuf_init(__mode);
  }
  template <class _SAlloc>
  _TESSEL_NOT_EXPORTED basic_stringbuf(const basic_string<_CharT, _Traits, _SAlloc>& __s,
                                       const allocator_type& __a)
      : basic_stringbuf(__s, ios_base::in | ios_base::out, __a) {}
  template <class _SAlloc>
  _TESSEL_NOT_EXPORTED basic_stringbuf(const basic_string<_CharT, _Traits, _SAlloc>& __s,
                                       ios_base::openmode __mode, const allocator_type& __a)
      : __streambuf_type(), _M_open_mode(), _M_text(__s.data(), __s.size(), __a) {
    _M_stringbuf_init(__mode);
  }
  template <class _SAlloc, class = typename enable_if<!is_same<_SAlloc, _Alloc>::value>::type>
  _TESSEL_NOT_EXPORTED explicit basic_stringbuf(const basic_string<_CharT, _Traits, _SAlloc>& __s,
                                                ios_base::openmode __mode = ios_base::in |
                                                                            ios_base::out)
      : basic_stringbuf(__s, __mode, allocator_type()) {}
  _TESSEL_NOT_EXPORTED basic_stringbuf(basic_stringbuf&& __rhs, const allocator_type& __a)
#if _TESSEL_USE_CXX11_ABI
      : basic_stringbuf(std::move(__rhs), __a, __xfer_bufptrs(__rhs, this)) {
#else
      : __streambuf_type(static_cast<const __streambuf_type&>(__rhs)),
        _M_open_mode(__rhs._M_open_mode),
        _M_text(std::move(__rhs._M_text), __a) {
#endif
    __rhs._M_sync(const_cast<char_type*>(__rhs._M_text.data()), 0, 0);
  }

  _TESSEL_NOT_EXPORTED allocator_type get_allocator() const noexcept {
    return _M_text.get_allocator();
  }
#endif

  // The text.
#if __cplusplus > 201703L
  _TESSEL_NOT_EXPORTED __string_type str() const& {
    __string_type __ret(_M_text.get_allocator());
    _M_copy_text(__ret);
    return __ret;
  }
  template <class _SAlloc>
  _TESSEL_NOT_EXPORTED basic_string<_CharT, _Traits, _SAlloc> str(const _SAlloc& __a) const {
    const basic_string_view<_CharT, _Traits> __v = view();
    return basic_string<_CharT, _Traits, _SAlloc>(__v.data(), __v.size(), __a);
  }
  // Hands the text over; the buffer is left empty.
  _TESSEL_NOT_EXPORTED __string_type str() && {
    __string_type __ret(_M_text.get_allocator());
    _M_copy_text(__ret);
    _M_text.clear();
    _M_stringbuf_init(_M_open_mode);
    return __ret;
  }
  _TESSEL_NOT_EXPORTED basic_string_view<_CharT, _Traits> view() const noexcept {
    if (char_type* __hi = _M_high_mark())
      return basic_string_view<_CharT, _Traits>(this->pbase(), __size_type(__hi - this->pbase()));
    return basic_string_view<_CharT, _Traits>(_M_text.data(), _M_text.size());
  }
  template <class _SAlloc>
  _TESSEL_NOT_EXPORTED void str(const basic_string<_CharT, _Traits, _SAlloc>& __s) {
    _M_text.assign(__s.data(), __s.size());
    _M_stringbuf_init(_M_open_mode);
  }
  _TESSEL_NOT_EXPORTED void str(__string_type&& __s) {
    _M_text = std::move(__s);
    _M_stringbuf_init(_M_open_mode);
  }
#else
  __string_type str() const {
    __string_type __ret(_M_text.get_allocator());
    _M_copy_text(__ret);
    return __ret;
  }
#endif

  // Every area is rebuilt over a copy of s; earlier positions are lost.
  void str(const __string_type& __s) {
    _M_text.assign(__s.data(), __s.size());
    _M_stringbuf_init(_M_open_mode);
  }

 protected:
  // Output starts at the end under ate and app, at the start otherwise;
  // input always starts at the start.
  void _M_stringbuf_init(ios_base::openmode __mode) {
    _M_open_mode = __mode;
    __size_type __len = 0;
    if (_M_open_mode & (ios_base::ate | ios_base::app)) __len = _M_text.size();
    _M_sync(const_cast<char_type*>(_M_text.data()), 0, __len);
  }

  virtual streamsize showmanyc() {
    streamsize __ret = -1;
    if (_M_open_mode & ios_base::in) {
      _M_update_egptr();
      __ret = this->egptr() - this->gptr();
    }
    return __ret;
  }

  virtual int_type underflow() {
    int_type __ret = traits_type::eof();
    if (_M_open_mode & ios_base::in) {
      _M_update_egptr();
      if (this->gptr() < this->egptr()) __ret = traits_type::to_int_type(*this->gptr());
    }
    return __ret;
  }

  // A different character overwrites the one before gptr() only when the
  // buffer may be written.
  virtual int_type pbackfail(int_type __c = traits_type::eof()) {
    int_type __ret = traits_type::eof();
    if (this->eback() < this->gptr()) {
      if (traits_type::eq_int_type(__c, __ret)) {
        this->gbump(-1);
        __ret = traits_type::not_eof(__c);
      } else {
        const bool __same = traits_type::eq(traits_type::to_char_type(__c), this->gptr()[-1]);
        if (__same || (_M_open_mode & ios_base::out)) {
          this->gbump(-1);
          if (!__same) *this->gptr() = traits_type::to_char_type(__c);
          __ret = __c;
        }
      }
    }
    return __ret;
  }

  virtual int_type overflow(int_type __c = traits_type::eof());

  // The areas cover the caller's n characters from s.
  virtual __streambuf_type* setbuf(char_type* __s, streamsize __n) {
    if (__s && __n >= 0) {
      _M_text.clear();
      _M_sync(__s, __size_type(__n), 0);
    }
    return this;
  }

  virtual pos_type seekoff(off_type __off, ios_base::seekdir __way,
                           ios_base::openmode __mode = ios_base::in | ios_base::out);
  virtual pos_type seekpos(pos_type __sp, ios_base::openmode __mode = ios_base::in | ios_base::out);

  // Maps the areas onto storage at base: the get position at offset i, the
  // put position at offset o. An array from setbuf (the string cleared)
  // holds i characters for reading and as many for writing.
  void _M_sync(char_type* __base, __size_type __i, __size_type __o);

  // A buffer that has seen output in the meantime shows it to input.
  void _M_update_egptr() {
    if (this->pptr() && (!this->egptr() || this->egptr() < this->pptr())) {
      if (_M_open_mode & ios_base::in)
        this->setg(this->eback(), this->gptr(), this->pptr());
      else
        this->setg(this->pptr(), this->pptr(), this->pptr());
    }
  }

  // The base's pbump takes an int.
  void _M_pbump(char_type* __pbeg, char_type* __pend, off_type __off);

 private:
  // The end of the text when there is a put area, else null.
  _TESSEL_NOT_EXPORTED char_type* _M_high_mark() const {
    char_type* __hi = this->pptr();
    if (__hi && this->egptr() && this->egptr() > __hi) __hi = this->egptr();
    return __hi;
  }
#if _TESSEL_USE_CXX11_ABI
  _TESSEL_NOT_EXPORTED void _M_copy_text(__string_type& __ret) const {
    if (char_type* __hi = _M_high_mark())
      __ret.assign(this->pbase(), __hi);
    else
      __ret = _M_text;
  }
#else
  _TESSEL_NOT_EXPORTED void _M_copy_text(__string_type& __ret) const {
    if (char_type* __hi = _M_high_mark())
      __ret.assign(this->pbase(), __size_type(__hi - this->pbase()));
    else
      __ret = _M_text;
  }
#endif

#if _TESSEL_USE_CXX11_ABI
  // The areas of from as offsets into its string, re-applied to to's
  // string when the record dies. Areas outside the string (a setbuf
  // array) do not move and are left as copied.
  struct __xfer_bufptrs {
    __xfer_bufptrs(const basic_stringbuf& __from, basic_stringbuf* __to);
    ~__xfer_bufptrs();

    basic_stringbuf* _M_to;
    off_type _M_goff[3];
    off_type _M_poff[3];
  };

  basic_stringbuf(basic_stringbuf&& __rhs, __xfer_bufptrs&&)
      : __streambuf_type(static_cast<const __streambuf_type&>(__rhs)),
        _M_open_mode(__rhs._M_open_mode),
        _M_text(std::move(__rhs._M_text)) {}
#if __cplusplus > 201703L
  _TESSEL_NOT_EXPORTED basic_stringbuf(basic_stringbuf&& __rhs, const allocator_type& __a,
                                       __xfer_bufptrs&&)
      : __streambuf_type(static_cast<const __streambuf_type&>(__rhs)),
        _M_open_mode(__rhs._M_open_mode),
        _M_text(std::move(__rhs._M_text), __a) {}
#endif
#endif
};

template <class _CharT, class _Traits, class _Alloc>
inline void swap(basic_stringbuf<_CharT, _Traits, _Alloc>& __x,
                 basic_stringbuf<_CharT, _Traits, _Alloc>& __y) {
  __x.swap(__y);
}

template <class _CharT, class _Traits, class _Alloc>
void basic_stringbuf<_CharT, _Traits, _Alloc>::_M_sync(char_type* __base, __size_type __i,
                                                       __size_type __o) {
  const bool __testin = _M_open_mode & ios_base::in;
  const bool __testout = _M_open_mode & ios_base::out;
  char_type* __endg = __base + _M_text.size();
  char_type* __endp = __base + _M_text.capacity();
  if (__base != _M_text.data()) {
    __endg += __i;
    __i = 0;
    __endp = __endg;
  }
  if (__testin) this->setg(__base, __base + __i, __endg);
  if (__testout) {
    _M_pbump(__base, __endp, off_type(__o));
    if (!__testin) this->setg(__endg, __endg, __endg);
  }
}

template <class _CharT, class _Traits, class _Alloc>
void basic_stringbuf<_CharT, _Traits, _Alloc>::_M_pbump(char_type* __pbeg, char_type* __pend,
                                                        off_type __off) {
  this->setp(__pbeg, __pend);
  while (__off > __INT_MAX__) {
    this->pbump(__INT_MAX__);
    __off -= __INT_MAX__;
  }
  this->pbump(int(__off));
}

template <class _CharT, class _Traits, class _Alloc>
typename basic_stringbuf<_CharT, _Traits, _Alloc>::int_type
basic_stringbuf<_CharT, _Traits, _Alloc>::overflow(int_type __c) {
  if (!(_M_open_mode & ios_base::out)) return traits_type::eof();
  if (traits_type::eq_int_type(__c, traits_type::eof())) return traits_type::not_eof(__c);
  const char_type __conv = traits_type::to_char_type(__c);
  const __size_type __capacity = _M_text.capacity();

#if _TESSEL_USE_CXX11_ABI
  // Spare capacity of the string's storage (the in-place buffer of a new
  // string) is taken whole before anything is allocated. Not when the put
  // area is a setbuf array: what was written there would be lost.
  char_type* const __data = const_cast<char_type*>(_M_text.data());
  if ((!this->pbase() || this->pbase() == __data) &&
      __size_type(this->epptr() - this->pbase()) < __capacity) {
    const off_type __o = this->pptr() - this->pbase();
    if (_M_open_mode & ios_base::in) {
      const off_type __g = this->gptr() - this->eback();
      off_type __eg = this->egptr() - this->eback();
      if (__eg < __o + 1) __eg = __o + 1;
      this->setg(__data, __data + __g, __data + __eg);
    }
    _M_pbump(__data, __data + __capacity, __o);
    *this->pptr() = __conv;
    this->pbump(1);
    return __c;
  }
#endif

  const bool __testput = this->pptr() < this->epptr();
  if (!__testput && __capacity == _M_text.max_size()) return traits_type::eof();
  if (__testput) {
    *this->pptr() = __conv;
  } else {
    // The whole put area has been written; the old storage goes with the
    // temporary, and a failure leaves the buffer as it was.
    const __size_type __opt = 2 * __capacity < 512 ? __size_type(512) : 2 * __capacity;
    const __size_type __len = __opt < _M_text.max_size() ? __opt : _M_text.max_size();
    __string_type __tmp(_M_text.get_allocator());
    __tmp.reserve(__len);
    if (this->pbase()) __tmp.assign(this->pbase(), __size_type(this->epptr() - this->pbase()));
    __tmp.push_back(__conv);
    const off_type __g = this->gptr() - this->eback();
    const off_type __o = this->pptr() - this->pbase();
    _M_text.swap(__tmp);
    _M_sync(const_cast<char_type*>(_M_text.data()), __size_type(__g), __size_type(__o));
  }
  this->pbump(1);
  return __c;
}

// A relative seek naming both positions fails; an absolute one moves both.
// Nothing moves beyond the high-water mark.
template <class _CharT, class _Traits, class _Alloc>
typename basic_stringbuf<_CharT, _Traits, _Alloc>::pos_type
basic_stringbuf<_CharT, _Traits, _Alloc>::seekoff(off_type __off, ios_base::seekdir __way,
                                                  ios_base::openmode __mode) {
  pos_type __ret = pos_type(off_type(-1));
  bool __testin = (ios_base::in & _M_open_mode & __mode) != 0;
  bool __testout = (ios_base::out & _M_open_mode & __mode) != 0;
  const bool __testboth = __testin && __testout && __way != ios_base::cur;
  __testin &= !(__mode & ios_base::out);
  __testout &= !(__mode & ios_base::in);

  const char_type* __beg = __testin ? this->eback() : this->pbase();
  if ((__beg || !__off) && (__testin || __testout || __testboth)) {
    _M_update_egptr();
    off_type __newoffi = __off;
    off_type __newoffo = __newoffi;
    if (__way == ios_base::cur) {
      __newoffi += this->gptr() - __beg;
      __newoffo += this->pptr() - __beg;
    } else if (__way == ios_base::end) {
      __newoffo = __newoffi += this->egptr() - __beg;
    }
    const off_type __limit = this->egptr() - __beg;
    if ((__testin || __testboth) && __newoffi >= 0 && __newoffi <= __limit) {
      this->setg(this->eback(), this->eback() + __newoffi, this->egptr());
      __ret = pos_type(__newoffi);
    }
    if ((__testout || __testboth) && __newoffo >= 0 && __newoffo <= __limit) {
      _M_pbump(this->pbase(), this->epptr(), __newoffo);
      __ret = pos_type(__newoffo);
    }
  }
  return __ret;
}

template <class _CharT, class _Traits, class _Alloc>
typename basic_stringbuf<_CharT, _Traits, _Alloc>::pos_type
basic_stringbuf<_CharT, _Traits, _Alloc>::seekpos(pos_type __sp, ios_base::openmode __mode) {
  pos_type __ret = pos_type(off_type(-1));
  const bool __testin = (ios_base::in & _M_open_mode & __mode) != 0;
  const bool __testout = (ios_base::out & _M_open_mode & __mode) != 0;
  const char_type* __beg = __testin ? this->eback() : this->pbase();
  const off_type __pos(__sp);
  if ((__beg || !__pos) && (__testin || __testout)) {
    _M_update_egptr();
    if (0 <= __pos && __pos <= this->egptr() - __beg) {
      if (__testin) this->setg(this->eback(), this->eback() + __pos, this->egptr());
      if (__testout) _M_pbump(this->pbase(), this->epptr(), __pos);
      __ret = __sp;
    }
  }
  return __ret;
}

#if _TESSEL_USE_CXX11_ABI
template <class _CharT, class _Traits, class _Alloc>
basic_stringbuf<_CharT, _Traits, _Alloc>::__xfer_bufptrs::__xfer_bufptrs(
    const basic_stringbuf& __from, basic_stringbuf* __to)
    : _M_to(__to), _M_goff{-1, -1, -1}, _M_poff{-1, -1, -1} {
  const _CharT* const __str = __from._M_text.data();
  const _CharT* const __cap = __str + __from._M_text.capacity();
  const _CharT* __end = nullptr;
  if (__from.eback() && __from.eback() >= __str && __from.egptr() <= __cap) {
    _M_goff[0] = __from.eback() - __str;
    _M_goff[1] = __from.gptr() - __str;
    _M_goff[2] = __from.egptr() - __str;
    __end = __from.egptr();
  }
  if (__from.pbase() && __from.pbase() >= __str && __from.epptr() <= __cap) {
    _M_poff[0] = __from.pbase() - __str;
    _M_poff[1] = __from.pptr() - __from.pbase();
    _M_poff[2] = __from.epptr() - __str;
    if (!__end || __from.pptr() > __end) __end = __from.pptr();
  }
  // What was written becomes the string's content, so that the move
  // carries it.
  if (__end) const_cast<basic_stringbuf&>(__from)._M_text._M_length(__size_type(__end - __str));
}

template <class _CharT, class _Traits, class _Alloc>
basic_stringbuf<_CharT, _Traits, _Alloc>::__xfer_bufptrs::~__xfer_bufptrs() {
  char_type* const __str = const_cast<char_type*>(_M_to->_M_text.data());
  // A string that was copied, not moved (unequal allocators), may have
  // less room than the old put area.
  const off_type __cap = off_type(_M_to->_M_text.capacity());
  if (_M_goff[0] != -1) _M_to->setg(__str + _M_goff[0], __str + _M_goff[1], __str + _M_goff[2]);
  if (_M_poff[0] != -1)
    _M_to->_M_pbump(__str + _M_poff[0], __str + (_M_poff[2] < __cap ? _M_poff[2] : __cap),
                    _M_poff[1]);
}
#endif

extern template class basic_stringbuf<char>;
extern template class basic_stringbuf<wchar_t>;

_TESSEL_END_NAMESPACE_CXX11
}  // namespace std

#endif
