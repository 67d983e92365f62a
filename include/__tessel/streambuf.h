// std::basic_streambuf: the get and put areas, the locale and the
// virtual operations of every stream buffer. The hot members touch only the
// area pointers and call a virtual at an area's end.
#ifndef _TESSEL_STREAMBUF_H
#define _TESSEL_STREAMBUF_H

#include <__tessel/config.h>
#include <__tessel/ios_base.h>
#include <__tessel/streambuf_iterator.h>
#include <iosfwd>

namespace __zarn_cxx {
// Buffers characters between a stream and its source or sink through two windows of memory, the
// get area and the put area. Public members work on the windows while characters or room remain,
// and otherwise call a protected virtual that a derived buffer overrides to refill or drain them;
// the defaults for reading, writing and seeking report end-of-file or failure. Bulk transfers
// alternate block copies with single-character virtual calls at a window's end. Copying one buffer
// into another sends whole get areas across, with a hook that may move the remaining data itself.
// The base class does not own the memory it points to.
template <class _CharT, class _Traits, class _Str, class _Stop>
typename _Traits::int_type __append_until(std::basic_streambuf<_CharT, _Traits>* __sb, _Str& __str,
                                          typename _Str::size_type __n,
                                          typename _Str::size_type& __extracted,
                                          const _Stop& __stop);
// Declared ahead of basic_streambuf so that the class can name it as a friend.
template <class _CharT, class _Traits, class _Direct>
std::streamsize __copy_streambufs_run(std::basic_streambuf<_CharT, _Traits>* __in,
                                      std::basic_streambuf<_CharT, _Traits>* __out, bool& __ineof,
                                      _Direct& __direct);

// The copy's plain form: every get area comes through underflow.
struct __no_direct_copy {
  template <class _Sb>
  int operator()(_Sb&, _Sb&, std::streamsize&) {
    return 0;
  }
};
}  // namespace __zarn_cxx

namespace std {

// Moves everything in's buffer delivers into out; ineof stays true only
// when in reported end-of-file.
template <class _CharT, class _Traits>
streamsize __copy_streambufs_eof(basic_streambuf<_CharT, _Traits>* __in,
                                 basic_streambuf<_CharT, _Traits>* __out, bool& __ineof);

// For callers that want only the count; the end-of-file flag is dropped.
template <class _CharT, class _Traits>
streamsize __copy_streambufs(basic_streambuf<_CharT, _Traits>* __in,
                             basic_streambuf<_CharT, _Traits>* __out) {
  bool __ineof;
  return __copy_streambufs_eof(__in, __out, __ineof);
}

template <class _CharT, class _Traits>
class basic_streambuf {
 public:
  typedef _CharT char_type;
  typedef _Traits traits_type;
  typedef typename traits_type::int_type int_type;
  typedef typename traits_type::pos_type pos_type;
  typedef typename traits_type::off_type off_type;
  typedef basic_streambuf<char_type, traits_type> __streambuf_type;

  friend class basic_ios<char_type, traits_type>;
  friend class basic_istream<char_type, traits_type>;
  friend class basic_ostream<char_type, traits_type>;
  friend class istreambuf_iterator<char_type, traits_type>;
  friend class ostreambuf_iterator<char_type, traits_type>;
  friend streamsize __copy_streambufs_eof<>(basic_streambuf*, basic_streambuf*, bool&);
  template <class _CharT2, class _Traits2, class _Direct>
  friend streamsize __zarn_cxx::__copy_streambufs_run(basic_streambuf<_CharT2, _Traits2>*,
                                                      basic_streambuf<_CharT2, _Traits2>*, bool&,
                                                      _Direct&);
  // The string extractor and getline append runs of the get area.
  template <class _CharT2, class _Traits2, class _Str, class _Stop>
  friend typename _Traits2::int_type __zarn_cxx::__append_until(basic_streambuf<_CharT2, _Traits2>*,
                                                                _Str&, typename _Str::size_type,
                                                                typename _Str::size_type&,
                                                                const _Stop&);

  virtual ~basic_streambuf() {}

  // The virtual imbue sees the buffer still holding the old locale.
  locale pubimbue(const locale& __loc) {
    locale __old(this->getloc());
    this->imbue(__loc);
    _M_buf_locale = __loc;
    return __old;
  }
  locale getloc() const { return _M_buf_locale; }

  basic_streambuf* pubsetbuf(char_type* __s, streamsize __n) { return this->setbuf(__s, __n); }
  pos_type pubseekoff(off_type __off, ios_base::seekdir __way,
                      ios_base::openmode __mode = ios_base::in | ios_base::out) {
    return this->seekoff(__off, __way, __mode);
  }
  pos_type pubseekpos(pos_type __sp, ios_base::openmode __mode = ios_base::in | ios_base::out) {
    return this->seekpos(__sp, __mode);
  }
  int pubsync() { return this->sync(); }

  // With nothing unread in the get area the answer comes from showmanyc(), an estimate that is 0
  // unless a derived class overrides it.
  streamsize in_avail() {
    const streamsize __ret = this->egptr() - this->gptr();
    return __ret ? __ret : this->showmanyc();
  }
  // Consumes one character, then peeks at the next: positioned on the 'a' of "ab", it takes 'a'
  // and returns 'b', which stays unread. If the first step meets the end, it returns eof without a
  // second call.
  int_type snextc() {
    int_type __ret = traits_type::eof();
    if (__builtin_expect(!traits_type::eq_int_type(this->sbumpc(), __ret), true))
      __ret = this->sgetc();
    return __ret;
  }
  int_type sbumpc() {
    if (__builtin_expect(this->gptr() < this->egptr(), true)) {
      // to_int_type keeps real characters apart from eof: for char, the byte 0xFF becomes 255
      // while eof is negative.
      const int_type __ret = traits_type::to_int_type(*this->gptr());
      this->gbump(1);
      return __ret;
    }
    // uflow() rather than underflow(), because the character must also be consumed.
    return this->uflow();
  }
  int_type sgetc() {
    if (__builtin_expect(this->gptr() < this->egptr(), true))
      return traits_type::to_int_type(*this->gptr());
    // underflow() leaves the position where it is, so repeated calls see the same character.
    return this->underflow();
  }
  streamsize sgetn(char_type* __s, streamsize __n) { return this->xsgetn(__s, __n); }

  // Steps back only if the previous character already equals __c, so the area is not written to. A
  // mismatch, or a position at the area's start, goes to pbackfail() together with the character
  // wanted.
  int_type sputbackc(char_type __c) {
    if (this->eback() < this->gptr() && traits_type::eq(__c, this->gptr()[-1])) {
      this->gbump(-1);
      return traits_type::to_int_type(*this->gptr());
    }
    return this->pbackfail(traits_type::to_int_type(__c));
  }
  int_type sungetc() {
    if (this->eback() < this->gptr()) {
      this->gbump(-1);
      return traits_type::to_int_type(*this->gptr());
    }
    // Passing eof tells pbackfail() to step back without asking for a particular character.
    return this->pbackfail(traits_type::eof());
  }

  // Without a put area both pointers are null, the comparison fails, and every character goes to
  // overflow(), which is how an unbuffered sink works.
  int_type sputc(char_type __c) {
    if (__builtin_expect(this->pptr() < this->epptr(), true)) {
      *this->pptr() = __c;
      this->pbump(1);
      return traits_type::to_int_type(__c);
    }
    return this->overflow(traits_type::to_int_type(__c));
  }
  streamsize sputn(const char_type* __s, streamsize __n) { return this->xsputn(__s, __n); }

  // The pre-standard form of sbumpc() that drops the character.
  void stossc() {
    if (this->gptr() < this->egptr())
      this->gbump(1);
    else
      this->uflow();
  }

 protected:
  // The get area: from _M_in_beg to _M_in_cur lies what can be put back, from _M_in_cur to
  // _M_in_end what is still unread. With all three null, the first read goes to the virtuals.
  char_type* _M_in_beg;
  char_type* _M_in_cur;
  char_type* _M_in_end;
  // The put area: from _M_out_beg to _M_out_cur lies what has been written into it, from
  // _M_out_cur to _M_out_end the free room.
  char_type* _M_out_beg;
  char_type* _M_out_cur;
  char_type* _M_out_end;
  locale _M_buf_locale;

  basic_streambuf()
      : _M_in_beg(0),
        _M_in_cur(0),
        _M_in_end(0),
        _M_out_beg(0),
        _M_out_cur(0),
        _M_out_end(0),
        _M_buf_locale(locale()) {}

  // Copies the pointers and not the characters, so both buffers then refer to the same memory.
  // These members are protected because only a derived class knows who owns that memory and
  // whether the pointers must be set anew.
  basic_streambuf(const basic_streambuf&);
  basic_streambuf& operator=(const basic_streambuf&);
  void swap(basic_streambuf& __sb);

  char_type* eback() const { return _M_in_beg; }
  char_type* gptr() const { return _M_in_cur; }
  char_type* egptr() const { return _M_in_end; }
  // Not checked against the area's ends: the caller must keep the position inside it. Negative
  // counts step back, as sungetc() does.
  void gbump(int __n) { _M_in_cur += __n; }
  // The bumps by a count wider than int, for the bulk copies.
  void __safe_gbump(streamsize __n) { _M_in_cur += __n; }
  void setg(char_type* __gbeg, char_type* __gnext, char_type* __gend) {
    _M_in_beg = __gbeg;
    _M_in_cur = __gnext;
    _M_in_end = __gend;
  }

  char_type* pbase() const { return _M_out_beg; }
  char_type* pptr() const { return _M_out_cur; }
  char_type* epptr() const { return _M_out_end; }
  void pbump(int __n) { _M_out_cur += __n; }
  void __safe_pbump(streamsize __n) { _M_out_cur += __n; }
  // Also moves the write position back to __pbeg; a derived class that wants to go on partway
  // through must bump it afterwards.
  void setp(char_type* __pbeg, char_type* __pend) {
    _M_out_beg = _M_out_cur = __pbeg;
    _M_out_end = __pend;
  }

  virtual void imbue(const locale&) {}
  virtual basic_streambuf* setbuf(char_type*, streamsize) { return this; }
  // An offset of -1 is the failure value, so a buffer that cannot seek needs no override of either
  // seek function.
  virtual pos_type seekoff(off_type, ios_base::seekdir,
                           ios_base::openmode = ios_base::in | ios_base::out) {
    return pos_type(off_type(-1));
  }
  virtual pos_type seekpos(pos_type, ios_base::openmode = ios_base::in | ios_base::out) {
    return pos_type(off_type(-1));
  }
  virtual int sync() { return 0; }
  virtual streamsize showmanyc() { return 0; }
  virtual streamsize xsgetn(char_type* __s, streamsize __n);
  virtual int_type underflow() { return traits_type::eof(); }
  // Relies on underflow(): when that succeeds it must leave its character at gptr(), where it is
  // read and consumed. A derived class that delivers characters without a get area has to override
  // this function as well.
  virtual int_type uflow() {
    int_type __ret = traits_type::eof();
    if (!traits_type::eq_int_type(this->underflow(), __ret)) {
      __ret = traits_type::to_int_type(*this->gptr());
      this->gbump(1);
    }
    return __ret;
  }
  virtual int_type pbackfail(int_type = traits_type::eof()) { return traits_type::eof(); }
  virtual streamsize xsputn(const char_type* __s, streamsize __n);
  // Accepts nothing by default, so without an override a buffer takes only what fits in its put
  // area.
  virtual int_type overflow(int_type = traits_type::eof()) { return traits_type::eof(); }
};

template <class _CharT, class _Traits>
basic_streambuf<_CharT, _Traits>::basic_streambuf(const basic_streambuf& __sb)
    : _M_in_beg(__sb._M_in_beg),
      _M_in_cur(__sb._M_in_cur),
      _M_in_end(__sb._M_in_end),
      _M_out_beg(__sb._M_out_beg),
      _M_out_cur(__sb._M_out_cur),
      _M_out_end(__sb._M_out_end),
      _M_buf_locale(__sb._M_buf_locale) {}

template <class _CharT, class _Traits>
basic_streambuf<_CharT, _Traits>& basic_streambuf<_CharT, _Traits>::operator=(
    const basic_streambuf& __sb) {
  _M_in_beg = __sb._M_in_beg;
  _M_in_cur = __sb._M_in_cur;
  _M_in_end = __sb._M_in_end;
  _M_out_beg = __sb._M_out_beg;
  _M_out_cur = __sb._M_out_cur;
  _M_out_end = __sb._M_out_end;
  // The locale is assigned directly, without a call to the virtual imbue(), so a derived class
  // that caches locale data must refresh it itself.
  _M_buf_locale = __sb._M_buf_locale;
  return *this;
}

// Exchanges the pointers and the locale only; the state of a derived class is left for it to swap.
template <class _CharT, class _Traits>
void basic_streambuf<_CharT, _Traits>::swap(basic_streambuf& __sb) {
  char_type* __p;
#define _TESSEL_SWAP_FIELD(f) (__p = f, f = __sb.f, __sb.f = __p)
  _TESSEL_SWAP_FIELD(_M_in_beg);
  _TESSEL_SWAP_FIELD(_M_in_cur);
  _TESSEL_SWAP_FIELD(_M_in_end);
  _TESSEL_SWAP_FIELD(_M_out_beg);
  _TESSEL_SWAP_FIELD(_M_out_cur);
  _TESSEL_SWAP_FIELD(_M_out_end);
#undef _TESSEL_SWAP_FIELD
  locale __tmp(_M_buf_locale);
  _M_buf_locale = __sb._M_buf_locale;
  __sb._M_buf_locale = __tmp;
}

// Whole runs with one block copy; uflow() only at the area's end.
template <class _CharT, class _Traits>
streamsize basic_streambuf<_CharT, _Traits>::xsgetn(char_type* __s, streamsize __n) {
  streamsize __ret = 0;
  while (__ret < __n) {
    const streamsize __buf_len = this->egptr() - this->gptr();
    if (__buf_len > 0) {
      const streamsize __remaining = __n - __ret;
      const streamsize __len = __buf_len < __remaining ? __buf_len : __remaining;
      traits_type::copy(__s, this->gptr(), __len);
      __ret += __len;
      __s += __len;
      this->__safe_gbump(__len);
    }
    if (__ret < __n) {
      // uflow() refills the area and delivers one character in the same call. Asked for 10 with 4
      // buffered, the loop copies 4, takes the fifth from here, and block-copies the other 5 if
      // the new area holds them.
      const int_type __c = this->uflow();
      // At the end of input the count returned is smaller than __n.
      if (traits_type::eq_int_type(__c, traits_type::eof())) break;
      traits_type::assign(*__s++, traits_type::to_char_type(__c));
      ++__ret;
    }
  }
  return __ret;
}

// Fills the put area with block copies and hands the next character to overflow() when it is full.
// With 10 characters and room for 4, it copies 4, overflow() takes the fifth, and the rest go into
// whatever room that call made. The result is the number accepted.
template <class _CharT, class _Traits>
streamsize basic_streambuf<_CharT, _Traits>::xsputn(const char_type* __s, streamsize __n) {
  streamsize __ret = 0;
  while (__ret < __n) {
    const streamsize __buf_len = this->epptr() - this->pptr();
    if (__buf_len > 0) {
      const streamsize __remaining = __n - __ret;
      const streamsize __len = __buf_len < __remaining ? __buf_len : __remaining;
      traits_type::copy(this->pptr(), __s, __len);
      __ret += __len;
      __s += __len;
      this->__safe_pbump(__len);
    }
    if (__ret < __n) {
      // On eof the character was not taken, so it is left out of the count.
      if (traits_type::eq_int_type(this->overflow(traits_type::to_int_type(*__s)),
                                   traits_type::eof()))
        break;
      ++__ret;
      ++__s;
    }
  }
  return __ret;
}

template <class _CharT, class _Traits>
streamsize __copy_streambufs_eof(basic_streambuf<_CharT, _Traits>* __in,
                                 basic_streambuf<_CharT, _Traits>* __out, bool& __ineof) {
  __zarn_cxx::__no_direct_copy __plain;
  return __zarn_cxx::__copy_streambufs_run(__in, __out, __ineof, __plain);
}

// The library's char copy also takes the rest of a regular file across in
// large blocks read straight from it (see its definition).
template <>
streamsize __copy_streambufs_eof(basic_streambuf<char>* __in, basic_streambuf<char>* __out,
                                 bool& __ineof);

}  // namespace std

namespace __zarn_cxx {

// The copy loop. Where in's get area is used up, __direct may move the
// rest itself: it returns 0 when it does not (underflow refills the area),
// 1 when it reached in's end, 2 when out took less than it was given.
template <class _CharT, class _Traits, class _Direct>
std::streamsize __copy_streambufs_run(std::basic_streambuf<_CharT, _Traits>* __in,
                                      std::basic_streambuf<_CharT, _Traits>* __out, bool& __ineof,
                                      _Direct& __direct) {
  typedef typename _Traits::int_type int_type;
  std::streamsize __ret = 0;
  // Holds unless out falls short below; an input that is empty from the start returns 0 with this
  // still true.
  __ineof = true;
  // Peeks without consuming, so this character is still part of the first run.
  int_type __c = __in->sgetc();
  while (!_Traits::eq_int_type(__c, _Traits::eof())) {
    const std::streamsize __n = __in->egptr() - __in->gptr();
    // An unbuffered in may deliver a character while its get area stays empty, so __n can be 0
    // here although __c is valid. Such characters, and areas of just one, go across singly.
    if (__n > 1) {
      // A run: one sputn for the whole get area.
      const std::streamsize __wrote = __out->sputn(__in->gptr(), __n);
      // Advances only by what out accepted: if it takes 500 of 512 characters, the last 12 stay
      // unread in in and the count grows by 500.
      __in->__safe_gbump(__wrote);
      __ret += __wrote;
      if (__wrote < __n) {
        __ineof = false;
        break;
      }
      // __ret is passed by reference so that a direct copy can add what it moved to the total.
      if (const int __done = __direct(*__in, *__out, __ret)) {
        __ineof = __done == 1;
        break;
      }
      // The area has just been used up, so it is refilled directly. The character returned is not
      // consumed and goes out with the next run.
      __c = __in->underflow();
    } else {
      __c = __out->sputc(_Traits::to_char_type(__c));
      if (_Traits::eq_int_type(__c, _Traits::eof())) {
        __ineof = false;
        break;
      }
      ++__ret;
      // in moves past the character only after out has taken it, so a failed sputc leaves it
      // unread.
      __c = __in->snextc();
    }
  }
  return __ret;
}

}  // namespace __zarn_cxx

namespace std {

// Keeps code that includes this header from instantiating these again; the definitions are
// expected from the library.
extern template class basic_streambuf<char>;
extern template class basic_streambuf<wchar_t>;
// Only wchar_t appears here, because the char version is the explicit specialization declared
// above.
extern template streamsize __copy_streambufs_eof(basic_streambuf<wchar_t>*,
                                                 basic_streambuf<wchar_t>*, bool&);
extern template streamsize __copy_streambufs(basic_streambuf<char>*, basic_streambuf<char>*);
extern template streamsize __copy_streambufs(basic_streambuf<wchar_t>*, basic_streambuf<wchar_t>*);

}  // namespace std

#endif
