// std::basic_filebuf: a stream buffer over a file. One internal buffer
// serves in turn as get area and put area; the locale's codecvt converts
// between the stream's characters and the file's bytes through an external
// byte buffer. The buffer is always in one of four modes: closed,
// uncommitted (open, neither reading nor writing), reading or writing; a
// putback character that differs from the file's sits in a slot of its
// own while reading.
#ifndef _TESSEL_FILEBUF_H
#define _TESSEL_FILEBUF_H

#include <__tessel/basic_file.h>
#include <__tessel/codecvt.h>
#include <__tessel/config.h>
#include <__tessel/functexcept.h>
#include <__tessel/streambuf.h>
#include <errno.h>
#include <ios>
#include <string.h>
#include <string>

namespace __zarn_cxx {

struct __filebuf_ops;

// The buffer's converter, which a locale without one leaves null.
template <class _Codecvt>
inline const _Codecvt& __filebuf_converter(const _Codecvt* __cvt) {
  if (!__cvt) std::__throw_bad_cast();
  return *__cvt;
}

// Bytes that a converter passed through unchanged, as characters.
template <class _CharT>
inline void __filebuf_widen_bytes(_CharT* __to, const char* __from, std::size_t __n) {
  for (std::size_t __i = 0; __i < __n; ++__i)
    __to[__i] = _CharT(static_cast<unsigned char>(__from[__i]));
}
inline void __filebuf_widen_bytes(char* __to, const char* __from, std::size_t __n) {
  if (__n) __builtin_memcpy(__to, __from, __n);
}

}  // namespace __zarn_cxx

namespace std {

#if __cplusplus >= 201703L
namespace filesystem {
_TESSEL_BEGIN_NAMESPACE_CXX11
class path;
_TESSEL_END_NAMESPACE_CXX11
}  // namespace filesystem
#endif

// The file layer's lock, which the layout keeps at the size it has on the
// target whatever the host's mutex size; it is never locked.
union __filebuf_lock {
  pthread_mutex_t _M_mutex;
  char _M_bytes[48];
};
static_assert(sizeof(__filebuf_lock) == 48, "the file buffer's layout fixes the lock's size");

template <class _CharT, class _Traits>
class basic_filebuf : public basic_streambuf<_CharT, _Traits> {
 public:
  typedef _CharT char_type;
  typedef _Traits traits_type;
  typedef typename traits_type::int_type int_type;
  typedef typename traits_type::pos_type pos_type;
  typedef typename traits_type::off_type off_type;

  typedef basic_streambuf<char_type, traits_type> __streambuf_type;
  typedef basic_filebuf<char_type, traits_type> __filebuf_type;
  typedef __basic_file<char> __file_type;
  typedef typename traits_type::state_type __state_type;
  typedef codecvt<char_type, char, __state_type> __codecvt_type;

  friend struct __zarn_cxx::__filebuf_ops;

 protected:
  __filebuf_lock _M_file_lock;
  __file_type _M_os_file;
  // The mode given to open; 0 while closed.
  ios_base::openmode _M_open_mode;
  // The conversion state at the start of the file, the running state at
  // the file position, and the running state before the bytes at the
  // front of the external buffer were converted.
  __state_type _M_state_start;
  __state_type _M_state_now;
  __state_type _M_state_before;
  char_type* _M_buffer;
  // In characters; 1 means unbuffered.
  size_t _M_buffer_size;
  bool _M_buffer_owned;
  bool _M_in_read_mode;
  bool _M_in_write_mode;
  char_type _M_pback_slot;
  // The real get area while the slot is the get area.
  char_type* _M_saved_gptr;
  char_type* _M_saved_egptr;
  bool _M_in_pback_mode;
  const __codecvt_type* _M_converter;
  // Bytes read for conversion: [_M_ext_unread, _M_ext_filled_end) are not
  // converted yet.
  char* _M_ext_buffer;
  streamsize _M_ext_buffer_size;
  const char* _M_ext_unread;
  char* _M_ext_filled_end;

 public:
  basic_filebuf();
  basic_filebuf(const basic_filebuf&) = delete;
  basic_filebuf(basic_filebuf&& __rhs);
  basic_filebuf& operator=(const basic_filebuf&) = delete;
  basic_filebuf& operator=(basic_filebuf&& __rhs);
  void swap(basic_filebuf& __rhs);
  virtual ~basic_filebuf();

  bool is_open() const { return _M_os_file.is_open(); }
  __filebuf_type* open(const char* __s, ios_base::openmode __mode);
  // A name holding a NUL fails to open: the C library would open the file
  // named by the part before it.
  __filebuf_type* open(const string& __s, ios_base::openmode __mode) {
    return __s.find(char()) == string::npos ? open(__s.c_str(), __mode) : nullptr;
  }
#if __cplusplus >= 201703L
  template <class _Path>
  typename enable_if<is_same<_Path, filesystem::path>::value, __filebuf_type*>::type open(
      const _Path& __s, ios_base::openmode __mode) {
    return open(__s.native(), __mode);
  }
#endif
  __filebuf_type* close();

 protected:
  void _M_allocate_internal_buffer();
  void _M_destroy_internal_buffer();
  void _M_set_buffer(streamsize __off);
  void _M_create_pback();
  void _M_destroy_pback();
  pos_type _M_seek(off_type __off, ios_base::seekdir __way, __state_type __state);
  int _M_get_ext_pos(__state_type& __state);
  bool _M_convert_to_external(char_type* __ibuf, streamsize __ilen);
  bool _M_terminate_output();

  virtual streamsize showmanyc();
  virtual int_type underflow();
  virtual int_type pbackfail(int_type __c = traits_type::eof());
  virtual int_type overflow(int_type __c = traits_type::eof());
  virtual __streambuf_type* setbuf(char_type* __s, streamsize __n);
  virtual pos_type seekoff(off_type __off, ios_base::seekdir __way,
                           ios_base::openmode __mode = ios_base::in | ios_base::out);
  virtual pos_type seekpos(pos_type __pos,
                           ios_base::openmode __mode = ios_base::in | ios_base::out);
  virtual int sync();
  virtual void imbue(const locale& __loc);
  virtual streamsize xsgetn(char_type* __s, streamsize __n);
  virtual streamsize xsputn(const char_type* __s, streamsize __n);
};

template <class _CharT, class _Traits>
inline void swap(basic_filebuf<_CharT, _Traits>& __x, basic_filebuf<_CharT, _Traits>& __y) {
  __x.swap(__y);
}

}  // namespace std

namespace __zarn_cxx {

// What moving and closing share, kept off the buffer's exported members.
struct __filebuf_ops {
  // dst, whose layer is closed, takes src's file and every field but the
  // putback slot, which is copied only when it holds a pending character;
  // src is left closed, unbuffered and without areas. The base's areas and
  // locale are the caller's.
  template <class _Fb>
  static void __take(_Fb& __dst, _Fb& __src) {
    FILE* const __f = __dst._M_os_file._M_file_ptr;
    const bool __owns = __dst._M_os_file._M_owns_file;
    __dst._M_os_file._M_file_ptr = __src._M_os_file._M_file_ptr;
    __dst._M_os_file._M_owns_file = __src._M_os_file._M_owns_file;
    __src._M_os_file._M_file_ptr = __f;
    __src._M_os_file._M_owns_file = __owns;
    __dst._M_open_mode = __src._M_open_mode;
    __dst._M_state_start = __src._M_state_start;
    __dst._M_state_now = __src._M_state_now;
    __dst._M_state_before = __src._M_state_before;
    __dst._M_buffer = __src._M_buffer;
    __dst._M_buffer_size = __src._M_buffer_size;
    __dst._M_buffer_owned = __src._M_buffer_owned;
    __dst._M_in_read_mode = __src._M_in_read_mode;
    __dst._M_in_write_mode = __src._M_in_write_mode;
    __dst._M_saved_gptr = __src._M_saved_gptr;
    __dst._M_saved_egptr = __src._M_saved_egptr;
    __dst._M_in_pback_mode = __src._M_in_pback_mode;
    __dst._M_converter = __src._M_converter;
    __dst._M_ext_buffer = __src._M_ext_buffer;
    __dst._M_ext_buffer_size = __src._M_ext_buffer_size;
    __dst._M_ext_unread = __src._M_ext_unread;
    __dst._M_ext_filled_end = __src._M_ext_filled_end;
    if (__dst._M_in_pback_mode) {
      __dst._M_pback_slot = __src._M_pback_slot;
      __dst.setg(&__dst._M_pback_slot, &__dst._M_pback_slot + (__dst.gptr() - __dst.eback()),
                 &__dst._M_pback_slot + 1);
    }
    __src._M_open_mode = std::ios_base::openmode(0);
    __src._M_buffer = 0;
    __src._M_buffer_size = 1;
    __src._M_buffer_owned = false;
    __src._M_in_read_mode = false;
    __src._M_in_write_mode = false;
    __src._M_saved_gptr = 0;
    __src._M_saved_egptr = 0;
    __src._M_in_pback_mode = false;
    __src._M_ext_buffer = 0;
    __src._M_ext_buffer_size = 0;
    __src._M_ext_unread = 0;
    __src._M_ext_filled_end = 0;
    __src._M_set_buffer(-1);
    __src._M_state_now = __src._M_state_start;
    __src._M_state_before = __src._M_state_start;
  }

  // Whether the rest of __in's input may be read straight from its file:
  // open for reading without conversion, not writing, no putback character
  // pending and its get area used up.
  template <class _Fb>
  static int __fd(_Fb& __fb) {
    return __fb._M_os_file.fd();
  }

  template <class _Fb>
  static bool __can_read_direct(_Fb& __in) {
    return __in.is_open() && (__in._M_open_mode & std::ios_base::in) && !__in._M_in_write_mode &&
           !__in._M_in_pback_mode && __in._M_converter && __in._M_converter->always_noconv() &&
           __in.gptr() == __in.egptr();
  }

  // Copies the rest of __in's file into __out through __buf, __size bytes
  // a read, adding what __out took to __ret. Returns 1 at the file's end
  // (the buffer left as underflow leaves it there) and 2 when __out took
  // less than it was given: the file is then sought back to the first
  // character not taken, so that __in still holds everything it did not
  // give, as a copy through its get area would. A read error throws as
  // underflow's does.
  template <class _Fb>
  static int __copy_from_file(_Fb& __in, std::basic_streambuf<char>& __out, char* __buf,
                              std::streamsize __size, std::streamsize& __ret) {
    for (;;) {
      const std::streamsize __got = __in._M_os_file.xsgetn(__buf, __size);
      if (__got == 0) {
        __in._M_set_buffer(-1);
        __in._M_in_read_mode = false;
        return 1;
      }
      if (__got < 0)
        std::__throw_ios_failure("basic_filebuf::underflow error reading the file", errno);
      __in._M_in_read_mode = true;
      std::streamsize __took;
      _TESSEL_TRY { __took = __out.sputn(__buf, __got); }
      _TESSEL_CATCH(...) {
        __in._M_os_file.seekoff(-__got, std::ios_base::cur);
        _TESSEL_RETHROW;
      }
      if (__took < 0) __took = 0;
      __ret += __took;
      if (__took < __got) {
        __in._M_os_file.seekoff(__took - __got, std::ios_base::cur);
        return 2;
      }
    }
  }

  // While writing, [_M_ext_unread, _M_ext_filled_end) holds the converted
  // bytes a short write left: they go out before anything else. True when
  // none is left.
  template <class _Fb>
  static bool __write_pending(_Fb& __fb) {
    if (!__fb._M_in_write_mode) return true;
    const std::streamsize __n = __fb._M_ext_filled_end - __fb._M_ext_unread;
    if (__n <= 0) return true;
    const std::streamsize __done = __fb._M_os_file.xsputn(__fb._M_ext_unread, __n);
    if (__done < __n) {
      if (__done > 0) __fb._M_ext_unread += __done;
      return false;
    }
    __fb._M_ext_unread = __fb._M_ext_buffer;
    __fb._M_ext_filled_end = __fb._M_ext_buffer;
    return true;
  }

  template <class _Fb>
  static bool __has_pending(const _Fb& __fb) {
    return __fb._M_in_write_mode && __fb._M_ext_unread < __fb._M_ext_filled_end;
  }

  // Keeps [__s, __s + __n), converted but not written, for the next write.
  // Nothing is pending when it is called.
  template <class _Fb>
  static void __keep_pending(_Fb& __fb, const char* __s, std::streamsize __n) {
    if (__fb._M_ext_buffer_size < __n) {
      char* const __buf = new char[std::size_t(__n)];
      delete[] __fb._M_ext_buffer;
      __fb._M_ext_buffer = __buf;
      __fb._M_ext_buffer_size = __n;
    }
    __builtin_memcpy(__fb._M_ext_buffer, __s, std::size_t(__n));
    __fb._M_ext_unread = __fb._M_ext_buffer;
    __fb._M_ext_filled_end = __fb._M_ext_buffer + __n;
    __fb._M_in_write_mode = true;
  }

  // Writes [__ibuf, __ibuf + __ilen) after the pending bytes, converting
  // through bounded scratch storage (a stack block, or a heap block when
  // the characters need more). Returns how many characters were taken:
  // all of them when everything went out. After a short write the bytes
  // of taken characters that did not go out are pending, and the
  // characters not taken are the caller's to keep.
  template <class _Fb>
  static std::streamsize __write_chars(_Fb& __fb, const typename _Fb::char_type* __ibuf,
                                       std::streamsize __ilen, bool& __all_out) {
    typedef typename _Fb::char_type _CharT;
    __all_out = false;
    if (!__write_pending(__fb)) return 0;
    const typename _Fb::__codecvt_type& __cvt = __filebuf_converter(__fb._M_converter);
    if (__cvt.always_noconv()) {
      std::streamsize __done =
          __fb._M_os_file.xsputn(reinterpret_cast<const char*>(__ibuf), __ilen);
      if (__done < 0) __done = 0;
      __all_out = __done == __ilen;
      return __done;
    }

    enum { __stack_room = 1024, __heap_room = 64 * 1024 };
    char __stack_buf[__stack_room];
    const std::streamsize __max = __cvt.max_length() > 0 ? __cvt.max_length() : 1;
    const std::streamsize __need = __ilen <= std::streamsize(__heap_room) / __max
                                       ? __ilen * __max
                                       : std::streamsize(__heap_room);
    char* __heap = 0;
    char* __buf = __stack_buf;
    std::streamsize __room = __stack_room;
    if (__need > __room) {
      __heap = __buf = new char[std::size_t(__need)];
      __room = __need;
    }
    const _CharT* __from = __ibuf;
    const _CharT* const __end = __ibuf + __ilen;
    _TESSEL_TRY {
      for (;;) {
        if (__from == __end) {
          __all_out = true;
          break;
        }
        const _CharT* __next = __from;
        char* __to = __buf;
        const typename _Fb::__state_type __before = __fb._M_state_now;
        const std::codecvt_base::result __r =
            __cvt.out(__fb._M_state_now, __from, __end, __next, __buf, __buf + __room, __to);
        if (__r == std::codecvt_base::error)
          std::__throw_ios_failure("basic_filebuf::_M_convert_to_external conversion error");
        if (__r == std::codecvt_base::noconv) {
          const std::streamsize __len = __end - __from;
          std::streamsize __done =
              __fb._M_os_file.xsputn(reinterpret_cast<const char*>(__from), __len);
          if (__done < 0) __done = 0;
          __from += __done;
          __all_out = __done == __len;
          break;
        }
        const std::streamsize __elen = __to - __buf;
        if (__elen == 0 && __next == __from) break;  // no progress: the rest cannot be converted
        std::streamsize __done = __elen > 0 ? __fb._M_os_file.xsputn(__buf, __elen) : 0;
        if (__done < 0) __done = 0;
        if (__done < __elen) {
          // Characters whose bytes went out in part are taken, and the
          // rest of their bytes waits; none out, none taken.
          if (__done > 0) {
            __keep_pending(__fb, __buf + __done, __elen - __done);
            __from = __next;
          } else
            __fb._M_state_now = __before;
          break;
        }
        __from = __next;
      }
    }
    _TESSEL_CATCH(...) {
      delete[] __heap;
      _TESSEL_RETHROW;
    }
    delete[] __heap;
    return __from - __ibuf;
  }

  // The put area keeps only its characters from __taken on.
  template <class _Fb>
  static void __drop_written(_Fb& __fb, std::streamsize __taken) {
    typedef typename _Fb::traits_type _Traits;
    const std::streamsize __rest = (__fb.pptr() - __fb.pbase()) - __taken;
    if (__rest > 0 && __taken > 0)
      _Traits::move(__fb.pbase(), __fb.pbase() + __taken, std::size_t(__rest));
    __fb.setp(__fb.pbase(), __fb.epptr());
    if (__rest > 0) __fb.__safe_pbump(__rest);
  }

  // The state of a closed buffer; a caller's array stays for the next open.
  template <class _Fb>
  static void __close_cleanup(_Fb& __fb) {
    __fb._M_open_mode = std::ios_base::openmode(0);
    __fb._M_in_pback_mode = false;
    __fb._M_destroy_internal_buffer();
    __fb._M_in_read_mode = false;
    __fb._M_in_write_mode = false;
    __fb._M_set_buffer(-1);
    __fb._M_state_now = __fb._M_state_start;
    __fb._M_state_before = __fb._M_state_start;
  }
};

}  // namespace __zarn_cxx

namespace std {

template <class _CharT, class _Traits>
basic_filebuf<_CharT, _Traits>::basic_filebuf()
    : __streambuf_type(),
      _M_file_lock(),
      _M_os_file(&_M_file_lock._M_mutex),
      _M_open_mode(ios_base::openmode(0)),
      _M_state_start(),
      _M_state_now(),
      _M_state_before(),
      _M_buffer(0),
      _M_buffer_size(8192),
      _M_buffer_owned(false),
      _M_in_read_mode(false),
      _M_in_write_mode(false),
      _M_pback_slot(),
      _M_saved_gptr(0),
      _M_saved_egptr(0),
      _M_in_pback_mode(false),
      _M_converter(0),
      _M_ext_buffer(0),
      _M_ext_buffer_size(0),
      _M_ext_unread(0),
      _M_ext_filled_end(0) {
  if (has_facet<__codecvt_type>(this->_M_buf_locale))
    _M_converter = &use_facet<__codecvt_type>(this->_M_buf_locale);
}

// The source is left closed, unbuffered and without areas. A pending
// putback character moves into this buffer's own slot.
template <class _CharT, class _Traits>
basic_filebuf<_CharT, _Traits>::basic_filebuf(basic_filebuf&& __rhs)
    : __streambuf_type(static_cast<const __streambuf_type&>(__rhs)),
      _M_file_lock(),
      _M_os_file(&_M_file_lock._M_mutex),
      _M_open_mode(ios_base::openmode(0)),
      _M_state_start(),
      _M_state_now(),
      _M_state_before(),
      _M_buffer(0),
      _M_buffer_size(1),
      _M_buffer_owned(false),
      _M_in_read_mode(false),
      _M_in_write_mode(false),
      _M_pback_slot(__rhs._M_pback_slot),
      _M_saved_gptr(0),
      _M_saved_egptr(0),
      _M_in_pback_mode(false),
      _M_converter(0),
      _M_ext_buffer(0),
      _M_ext_buffer_size(0),
      _M_ext_unread(0),
      _M_ext_filled_end(0) {
  __zarn_cxx::__filebuf_ops::__take(*this, __rhs);
}

template <class _CharT, class _Traits>
basic_filebuf<_CharT, _Traits>& basic_filebuf<_CharT, _Traits>::operator=(basic_filebuf&& __rhs) {
  this->close();
  __streambuf_type::operator=(static_cast<const __streambuf_type&>(__rhs));
  __zarn_cxx::__filebuf_ops::__take(*this, __rhs);
  return *this;
}

// A pending putback character travels with its buffer's areas, into the
// slot of the object that now holds them.
template <class _CharT, class _Traits>
void basic_filebuf<_CharT, _Traits>::swap(basic_filebuf& __rhs) {
  __streambuf_type::swap(__rhs);
  FILE* __f = _M_os_file._M_file_ptr;
  bool __owns = _M_os_file._M_owns_file;
  _M_os_file._M_file_ptr = __rhs._M_os_file._M_file_ptr;
  _M_os_file._M_owns_file = __rhs._M_os_file._M_owns_file;
  __rhs._M_os_file._M_file_ptr = __f;
  __rhs._M_os_file._M_owns_file = __owns;
  std::swap(_M_open_mode, __rhs._M_open_mode);
  std::swap(_M_state_start, __rhs._M_state_start);
  std::swap(_M_state_now, __rhs._M_state_now);
  std::swap(_M_state_before, __rhs._M_state_before);
  std::swap(_M_buffer, __rhs._M_buffer);
  std::swap(_M_buffer_size, __rhs._M_buffer_size);
  std::swap(_M_buffer_owned, __rhs._M_buffer_owned);
  std::swap(_M_ext_buffer, __rhs._M_ext_buffer);
  std::swap(_M_ext_buffer_size, __rhs._M_ext_buffer_size);
  std::swap(_M_ext_unread, __rhs._M_ext_unread);
  std::swap(_M_ext_filled_end, __rhs._M_ext_filled_end);
  std::swap(_M_in_read_mode, __rhs._M_in_read_mode);
  std::swap(_M_in_write_mode, __rhs._M_in_write_mode);
  std::swap(_M_saved_gptr, __rhs._M_saved_gptr);
  std::swap(_M_saved_egptr, __rhs._M_saved_egptr);
  std::swap(_M_in_pback_mode, __rhs._M_in_pback_mode);
  std::swap(_M_converter, __rhs._M_converter);
  if (_M_in_pback_mode || __rhs._M_in_pback_mode) {
    std::swap(_M_pback_slot, __rhs._M_pback_slot);
    if (_M_in_pback_mode)
      this->setg(&_M_pback_slot, &_M_pback_slot + (this->gptr() - this->eback()),
                 &_M_pback_slot + 1);
    if (__rhs._M_in_pback_mode)
      __rhs.setg(&__rhs._M_pback_slot, &__rhs._M_pback_slot + (__rhs.gptr() - __rhs.eback()),
                 &__rhs._M_pback_slot + 1);
  }
}

template <class _CharT, class _Traits>
basic_filebuf<_CharT, _Traits>::~basic_filebuf() {
  _TESSEL_TRY { this->close(); }
  _TESSEL_CATCH(...) {}
}

template <class _CharT, class _Traits>
basic_filebuf<_CharT, _Traits>* basic_filebuf<_CharT, _Traits>::open(const char* __s,
                                                                     ios_base::openmode __mode) {
  if (this->is_open()) return 0;
  _M_os_file.open(__s, __mode, 0664);
  if (!this->is_open()) return 0;
  _M_allocate_internal_buffer();
  _M_open_mode = __mode;
  _M_in_read_mode = false;
  _M_in_write_mode = false;
  _M_set_buffer(-1);
  _M_state_now = _M_state_start;
  _M_state_before = _M_state_start;
  if ((__mode & ios_base::ate) &&
      this->seekoff(0, ios_base::end, __mode) == pos_type(off_type(-1))) {
    this->close();
    return 0;
  }
  return this;
}

// The file is closed whatever happens on the way; pending output that
// cannot be written makes the result null.
template <class _CharT, class _Traits>
basic_filebuf<_CharT, _Traits>* basic_filebuf<_CharT, _Traits>::close() {
  if (!this->is_open()) return 0;
  bool __ok;
  _TESSEL_TRY { __ok = _M_terminate_output(); }
  _TESSEL_CATCH(...) {
    __zarn_cxx::__filebuf_ops::__close_cleanup(*this);
    _M_os_file.close();
    _TESSEL_RETHROW;
  }
  __zarn_cxx::__filebuf_ops::__close_cleanup(*this);
  if (!_M_os_file.close()) __ok = false;
  return __ok ? this : 0;
}

template <class _CharT, class _Traits>
void basic_filebuf<_CharT, _Traits>::_M_allocate_internal_buffer() {
  if (!_M_buffer_owned && !_M_buffer) {
    _M_buffer = new char_type[_M_buffer_size];
    _M_buffer_owned = true;
  }
}

template <class _CharT, class _Traits>
void basic_filebuf<_CharT, _Traits>::_M_destroy_internal_buffer() {
  if (_M_buffer_owned) {
    delete[] _M_buffer;
    _M_buffer = 0;
    _M_buffer_owned = false;
  }
  delete[] _M_ext_buffer;
  _M_ext_buffer = 0;
  _M_ext_buffer_size = 0;
  _M_ext_unread = 0;
  _M_ext_filled_end = 0;
}

// -1: no data and no put area; 0: start writing; n > 0: n characters were
// just read. The put area is one character short of the buffer, so that
// overflow can always append the character that overflowed.
template <class _CharT, class _Traits>
void basic_filebuf<_CharT, _Traits>::_M_set_buffer(streamsize __off) {
  const bool __testin = _M_open_mode & ios_base::in;
  const bool __testout = (_M_open_mode & ios_base::out) || (_M_open_mode & ios_base::app);
  if (__testin && __off > 0)
    this->setg(_M_buffer, _M_buffer, _M_buffer + __off);
  else
    this->setg(_M_buffer, _M_buffer, _M_buffer);
  if (__testout && __off == 0 && _M_buffer_size > 1)
    this->setp(_M_buffer, _M_buffer + _M_buffer_size - 1);
  else
    this->setp(0, 0);
}

template <class _CharT, class _Traits>
void basic_filebuf<_CharT, _Traits>::_M_create_pback() {
  if (!_M_in_pback_mode) {
    _M_saved_gptr = this->gptr();
    _M_saved_egptr = this->egptr();
    this->setg(&_M_pback_slot, &_M_pback_slot, &_M_pback_slot + 1);
    _M_in_pback_mode = true;
  }
}

template <class _CharT, class _Traits>
void basic_filebuf<_CharT, _Traits>::_M_destroy_pback() {
  if (_M_in_pback_mode) {
    // The slot's character stood for the one at the saved position.
    _M_saved_gptr += this->gptr() != this->eback();
    this->setg(_M_buffer, _M_saved_gptr, _M_saved_egptr);
    _M_in_pback_mode = false;
  }
}

template <class _CharT, class _Traits>
typename basic_filebuf<_CharT, _Traits>::__streambuf_type* basic_filebuf<_CharT, _Traits>::setbuf(
    char_type* __s, streamsize __n) {
  if (!this->is_open()) {
    if (__s == 0 && __n == 0)
      _M_buffer_size = 1;
    else if (__s != 0 && __n > 0) {
      _M_buffer = __s;
      _M_buffer_size = size_t(__n);
    }
  }
  return this;
}

template <class _CharT, class _Traits>
int basic_filebuf<_CharT, _Traits>::sync() {
  if ((this->pbase() < this->pptr() || __zarn_cxx::__filebuf_ops::__has_pending(*this)) &&
      traits_type::eq_int_type(this->overflow(), traits_type::eof()))
    return -1;
  return 0;
}

template <class _CharT, class _Traits>
typename basic_filebuf<_CharT, _Traits>::pos_type basic_filebuf<_CharT, _Traits>::seekoff(
    off_type __off, ios_base::seekdir __way, ios_base::openmode) {
  int __width = 0;
  if (_M_converter) __width = _M_converter->encoding();
  if (__width < 0) __width = 0;
  pos_type __ret = pos_type(off_type(-1));
  // Variable-width and stateful encodings can only be asked for positions
  // and sought by 0.
  if (!this->is_open() || (__off != 0 && __width == 0)) return __ret;
  const bool __query =
      __way == ios_base::cur && __off == 0 &&
      (!_M_in_write_mode || __zarn_cxx::__filebuf_converter(_M_converter).always_noconv());
  if (!__query) _M_destroy_pback();
  __state_type __state = _M_state_start;
  off_type __computed_off = __off * __width;
  if (_M_in_read_mode && __way == ios_base::cur) {
    __state = _M_state_before;
    if (_M_in_pback_mode) {
      // The slot is not the file's get area: the position is that of the
      // character it stands for, in the saved area.
      char_type* const __b = this->eback();
      char_type* const __g = this->gptr();
      char_type* const __e = this->egptr();
      this->setg(_M_buffer, _M_saved_gptr + (__g != __b), _M_saved_egptr);
      __computed_off += _M_get_ext_pos(__state);
      this->setg(__b, __g, __e);
    } else
      __computed_off += _M_get_ext_pos(__state);
  }
  if (!__query) return _M_seek(__computed_off, __way, __state);
  if (_M_in_write_mode) __computed_off = this->pptr() - this->pbase();
  const off_type __file_off = _M_os_file.seekoff(0, ios_base::cur);
  if (__file_off != off_type(-1)) {
    __ret = pos_type(__file_off + __computed_off);
    __ret.state(__state);
  }
  return __ret;
}

template <class _CharT, class _Traits>
typename basic_filebuf<_CharT, _Traits>::pos_type basic_filebuf<_CharT, _Traits>::seekpos(
    pos_type __pos, ios_base::openmode) {
  if (!this->is_open()) return pos_type(off_type(-1));
  _M_destroy_pback();
  return _M_seek(off_type(__pos), ios_base::beg, __pos.state());
}

template <class _CharT, class _Traits>
typename basic_filebuf<_CharT, _Traits>::pos_type basic_filebuf<_CharT, _Traits>::_M_seek(
    off_type __off, ios_base::seekdir __way, __state_type __state) {
  pos_type __ret = pos_type(off_type(-1));
  if (_M_terminate_output()) {
    const off_type __file_off = _M_os_file.seekoff(__off, __way);
    if (__file_off != off_type(-1)) {
      _M_in_read_mode = false;
      _M_in_write_mode = false;
      _M_ext_unread = _M_ext_buffer;
      _M_ext_filled_end = _M_ext_buffer;
      _M_set_buffer(-1);
      _M_state_now = __state;
      __ret = pos_type(__file_off);
      __ret.state(__state);
    }
  }
  return __ret;
}

// The offset of gptr() from the file position, never positive.
template <class _CharT, class _Traits>
int basic_filebuf<_CharT, _Traits>::_M_get_ext_pos(__state_type& __state) {
  if (__zarn_cxx::__filebuf_converter(_M_converter).always_noconv())
    return int(this->gptr() - this->egptr());
  const int __gptr_off = _M_converter->length(__state, _M_ext_buffer, _M_ext_unread,
                                              size_t(this->gptr() - this->eback()));
  return int(_M_ext_buffer + __gptr_off - _M_ext_filled_end);
}

template <class _CharT, class _Traits>
void basic_filebuf<_CharT, _Traits>::imbue(const locale& __loc) {
  const __codecvt_type* __cvt = 0;
  if (has_facet<__codecvt_type>(__loc)) __cvt = &use_facet<__codecvt_type>(__loc);
  bool __valid = true;
  if (this->is_open()) {
    if ((_M_in_read_mode || _M_in_write_mode) &&
        __zarn_cxx::__filebuf_converter(_M_converter).encoding() == -1)
      __valid = false;
    else if (_M_in_read_mode) {
      if (__zarn_cxx::__filebuf_converter(_M_converter).always_noconv()) {
        if (__cvt && !__cvt->always_noconv())
          __valid = this->seekoff(0, ios_base::cur, _M_open_mode) != pos_type(off_type(-1));
      } else {
        // Keep the bytes from gptr() on, for the new converter to convert
        // before anything more is read.
        _M_ext_unread =
            _M_ext_buffer + _M_converter->length(_M_state_before, _M_ext_buffer, _M_ext_unread,
                                                 size_t(this->gptr() - this->eback()));
        const streamsize __remainder = _M_ext_filled_end - _M_ext_unread;
        if (__remainder) __builtin_memmove(_M_ext_buffer, _M_ext_unread, size_t(__remainder));
        _M_ext_unread = _M_ext_buffer;
        _M_ext_filled_end = _M_ext_buffer + __remainder;
        _M_set_buffer(-1);
        _M_state_before = _M_state_start;
        _M_state_now = _M_state_start;
      }
    } else if (_M_in_write_mode) {
      __valid = _M_terminate_output();
      if (__valid) _M_set_buffer(-1);
    }
  }
  // An invalid change leaves no converter, so the next conversion fails.
  _M_converter = __valid ? __cvt : 0;
}

template <class _CharT, class _Traits>
streamsize basic_filebuf<_CharT, _Traits>::showmanyc() {
  streamsize __ret = -1;
  if ((_M_open_mode & ios_base::in) && this->is_open()) {
    __ret = this->egptr() - this->gptr();
    const __codecvt_type& __cvt = __zarn_cxx::__filebuf_converter(_M_converter);
    if (__cvt.encoding() >= 0) {
      const int __max = __cvt.max_length();
      if (__max > 0) __ret += _M_os_file.showmanyc() / __max;
    }
  }
  return __ret;
}

template <class _CharT, class _Traits>
typename basic_filebuf<_CharT, _Traits>::int_type basic_filebuf<_CharT, _Traits>::underflow() {
  int_type __ret = traits_type::eof();
  if (!(_M_open_mode & ios_base::in)) return __ret;
  if (_M_in_write_mode) {
    if (traits_type::eq_int_type(this->overflow(), __ret)) return __ret;
    _M_set_buffer(-1);
    _M_in_write_mode = false;
  }
  _M_destroy_pback();
  if (this->gptr() < this->egptr()) return traits_type::to_int_type(*this->gptr());

  const size_t __buflen = _M_buffer_size > 1 ? _M_buffer_size - 1 : 1;
  bool __got_eof = false;
  streamsize __ilen = 0;
  codecvt_base::result __r = codecvt_base::ok;
  const __codecvt_type& __cvt = __zarn_cxx::__filebuf_converter(_M_converter);
  if (__cvt.always_noconv()) {
    __ilen = _M_os_file.xsgetn(reinterpret_cast<char*>(this->eback()), streamsize(__buflen));
    if (__ilen == 0) __got_eof = true;
  } else {
    const int __enc = __cvt.encoding();
    streamsize __blen;
    streamsize __rlen;
    if (__enc > 0)
      __blen = __rlen = streamsize(__buflen) * __enc;
    else {
      __blen = streamsize(__buflen) + __cvt.max_length() - 1;
      __rlen = streamsize(__buflen);
    }
    const streamsize __remainder = _M_ext_filled_end - _M_ext_unread;
    __rlen = __rlen > __remainder ? __rlen - __remainder : 0;
    // After an imbue the bytes already read are converted first.
    if (_M_in_read_mode && this->egptr() == this->eback() && __remainder) __rlen = 0;
    if (_M_ext_buffer_size < __blen) {
      char* __buf = new char[size_t(__blen)];
      if (__remainder) __builtin_memcpy(__buf, _M_ext_unread, size_t(__remainder));
      delete[] _M_ext_buffer;
      _M_ext_buffer = __buf;
      _M_ext_buffer_size = __blen;
    } else if (__remainder)
      __builtin_memmove(_M_ext_buffer, _M_ext_unread, size_t(__remainder));
    _M_ext_unread = _M_ext_buffer;
    _M_ext_filled_end = _M_ext_buffer + __remainder;
    _M_state_before = _M_state_now;

    // One more byte at a time until a character completes.
    do {
      if (__rlen > 0) {
        if (_M_ext_filled_end - _M_ext_buffer + __rlen > _M_ext_buffer_size)
          __throw_ios_failure("basic_filebuf::underflow codecvt::max_length() is not valid");
        const streamsize __elen = _M_os_file.xsgetn(_M_ext_filled_end, __rlen);
        if (__elen == 0)
          __got_eof = true;
        else if (__elen == -1)
          break;
        else
          _M_ext_filled_end += __elen;
      }
      char_type* __iend = this->eback();
      if (_M_ext_unread < _M_ext_filled_end)
        __r = __cvt.in(_M_state_now, _M_ext_unread, _M_ext_filled_end, _M_ext_unread, this->eback(),
                       this->eback() + __buflen, __iend);
      if (__r == codecvt_base::noconv) {
        const size_t __avail = size_t(_M_ext_filled_end - _M_ext_buffer);
        const size_t __n = __avail < __buflen ? __avail : __buflen;
        __zarn_cxx::__filebuf_widen_bytes(this->eback(), _M_ext_buffer, __n);
        _M_ext_unread = _M_ext_buffer + __n;
        __ilen = streamsize(__n);
      } else
        __ilen = __iend - this->eback();
      if (__r == codecvt_base::error) break;
      __rlen = 1;
    } while (__ilen == 0 && !__got_eof);
  }

  if (__ilen > 0) {
    _M_set_buffer(__ilen);
    _M_in_read_mode = true;
    __ret = traits_type::to_int_type(*this->gptr());
  } else if (__r == codecvt_base::error)
    // Also when the file ends right after the bad bytes: they are not an
    // end of file.
    __throw_ios_failure("basic_filebuf::underflow invalid byte sequence in file");
  else if (__got_eof) {
    // Uncommitted, so that writing may follow without a seek.
    _M_set_buffer(-1);
    _M_in_read_mode = false;
    if (__r == codecvt_base::partial)
      __throw_ios_failure("basic_filebuf::underflow incomplete character in file");
  } else
    __throw_ios_failure("basic_filebuf::underflow error reading the file", errno);
  return __ret;
}

template <class _CharT, class _Traits>
streamsize basic_filebuf<_CharT, _Traits>::xsgetn(char_type* __s, streamsize __n) {
  streamsize __ret = 0;
  if (_M_in_pback_mode) {
    if (__n > 0 && this->gptr() == this->eback()) {
      *__s++ = *this->gptr();
      this->gbump(1);
      __ret = 1;
      --__n;
    }
    _M_destroy_pback();
  } else if (_M_in_write_mode) {
    if (traits_type::eq_int_type(this->overflow(), traits_type::eof())) return 0;
    _M_set_buffer(-1);
    _M_in_write_mode = false;
  }

  // Large reads without conversion go straight into the caller's array.
  const streamsize __buflen = _M_buffer_size > 1 ? streamsize(_M_buffer_size) - 1 : 1;
  if (__n > __buflen && __zarn_cxx::__filebuf_converter(_M_converter).always_noconv() &&
      (_M_open_mode & ios_base::in)) {
    const streamsize __avail = this->egptr() - this->gptr();
    if (__avail != 0) {
      traits_type::copy(__s, this->gptr(), size_t(__avail));
      __s += __avail;
      this->__safe_gbump(__avail);
      __ret += __avail;
      __n -= __avail;
    }
    streamsize __len = 0;
    while (__n > 0) {
      __len = _M_os_file.xsgetn(reinterpret_cast<char*>(__s), __n);
      if (__len == -1) __throw_ios_failure("basic_filebuf::xsgetn error reading the file", errno);
      if (__len == 0) break;
      __n -= __len;
      __ret += __len;
      __s += __len;
    }
    if (__n == 0)
      _M_in_read_mode = true;
    else {
      _M_set_buffer(-1);
      _M_in_read_mode = false;
    }
  } else
    __ret += __streambuf_type::xsgetn(__s, __n);
  return __ret;
}

template <class _CharT, class _Traits>
typename basic_filebuf<_CharT, _Traits>::int_type basic_filebuf<_CharT, _Traits>::pbackfail(
    int_type __c) {
  int_type __ret = traits_type::eof();
  if (!(_M_open_mode & ios_base::in)) return __ret;
  if (_M_in_write_mode) {
    if (traits_type::eq_int_type(this->overflow(), __ret)) return __ret;
    _M_set_buffer(-1);
    _M_in_write_mode = false;
  }
  const bool __testpb = _M_in_pback_mode;
  int_type __prev;
  if (this->eback() < this->gptr()) {
    this->gbump(-1);
    __prev = traits_type::to_int_type(*this->gptr());
  } else if (this->seekoff(-1, ios_base::cur, ios_base::in | ios_base::out) !=
             pos_type(off_type(-1))) {
    __prev = this->underflow();
    if (traits_type::eq_int_type(__prev, __ret)) return __ret;
  } else
    return __ret;

  if (traits_type::eq_int_type(__c, __ret)) return traits_type::not_eof(__c);
  if (traits_type::eq_int_type(__c, __prev)) return __c;
  // At most one character that differs from the file's can be pending.
  if (__testpb) return __ret;
  _M_create_pback();
  _M_in_read_mode = true;
  *this->gptr() = traits_type::to_char_type(__c);
  return __c;
}

template <class _CharT, class _Traits>
typename basic_filebuf<_CharT, _Traits>::int_type basic_filebuf<_CharT, _Traits>::overflow(
    int_type __c) {
  int_type __ret = traits_type::eof();
  const bool __testeof = traits_type::eq_int_type(__c, __ret);
  if (!((_M_open_mode & ios_base::out) || (_M_open_mode & ios_base::app))) return __ret;
  if (_M_in_read_mode) {
    // Writing starts where reading got to, not at the end of what was read
    // ahead.
    _M_destroy_pback();
    const int __gptr_off = _M_get_ext_pos(_M_state_before);
    if (_M_seek(__gptr_off, ios_base::cur, _M_state_before) == pos_type(off_type(-1))) return __ret;
  }
  if (this->pbase() < this->pptr()) {
    // Without conversion the character goes out with the area: the put
    // area is one short of the buffer, so it fits. Converted, it waits
    // until the area is out, so that a short write never takes it.
    const bool __along =
        !__testeof && __zarn_cxx::__filebuf_converter(_M_converter).always_noconv();
    if (__along) {
      *this->pptr() = traits_type::to_char_type(__c);
      this->pbump(1);
    }
    bool __all_out;
    const streamsize __taken = __zarn_cxx::__filebuf_ops::__write_chars(
        *this, this->pbase(), this->pptr() - this->pbase(), __all_out);
    if (__all_out) {
      _M_set_buffer(0);
      if (!__testeof && !__along) {
        *this->pptr() = traits_type::to_char_type(__c);
        this->pbump(1);
      }
      __ret = traits_type::not_eof(__c);
    } else {
      if (__along) this->pbump(-1);  // not taken: the spare place stays free for a retry
      // What went out leaves the area, so that no flush writes it again.
      __zarn_cxx::__filebuf_ops::__drop_written(*this, __taken);
    }
  } else if (!__zarn_cxx::__filebuf_ops::__write_pending(*this)) {
    // Bytes of an earlier short write still wait.
  } else if (_M_buffer_size > 1) {
    if (!_M_in_write_mode) _M_ext_unread = _M_ext_filled_end = _M_ext_buffer;
    _M_set_buffer(0);
    _M_in_write_mode = true;
    if (!__testeof) {
      *this->pptr() = traits_type::to_char_type(__c);
      this->pbump(1);
    }
    __ret = traits_type::not_eof(__c);
  } else {
    if (!_M_in_write_mode) _M_ext_unread = _M_ext_filled_end = _M_ext_buffer;
    const char_type __conv = traits_type::to_char_type(__c);
    bool __all_out = __testeof;
    if (!__testeof) __zarn_cxx::__filebuf_ops::__write_chars(*this, &__conv, 1, __all_out);
    if (__all_out) {
      _M_in_write_mode = true;
      __ret = traits_type::not_eof(__c);
    }
  }
  return __ret;
}

template <class _CharT, class _Traits>
streamsize basic_filebuf<_CharT, _Traits>::xsputn(const char_type* __s, streamsize __n) {
  const bool __testout = (_M_open_mode & ios_base::out) || (_M_open_mode & ios_base::app);
  if (__zarn_cxx::__filebuf_converter(_M_converter).always_noconv() && __testout &&
      !_M_in_read_mode) {
    streamsize __room = this->epptr() - this->pptr();
    if (!_M_in_write_mode && _M_buffer_size > 1) __room = streamsize(_M_buffer_size) - 1;
    const streamsize __limit = __room < 1024 ? __room : 1024;
    if (__n >= __limit) {
      // The pending output and the new block in one gathered write.
      const streamsize __pending = this->pptr() - this->pbase();
      const streamsize __done =
          _M_os_file.xsputn_2(reinterpret_cast<const char*>(this->pbase()), __pending,
                              reinterpret_cast<const char*>(__s), __n);
      if (__done == __pending + __n) {
        _M_set_buffer(0);
        _M_in_write_mode = true;
      } else if (__done >= __pending) {
        if (__pending) _M_set_buffer(0);
      } else if (__done > 0) {
        // What went out leaves the put area, so that no flush writes it
        // again.
        const streamsize __rest = __pending - __done;
        traits_type::move(this->pbase(), this->pbase() + __done, size_t(__rest));
        this->setp(this->pbase(), this->epptr());
        this->__safe_pbump(__rest);
      }
      return __done > __pending ? __done - __pending : 0;
    }
  }
  return __streambuf_type::xsputn(__s, __n);
}

// Writes the characters after whatever an earlier short write left; true
// when everything went out.
template <class _CharT, class _Traits>
bool basic_filebuf<_CharT, _Traits>::_M_convert_to_external(char_type* __ibuf, streamsize __ilen) {
  bool __all_out;
  __zarn_cxx::__filebuf_ops::__write_chars(*this, __ibuf, __ilen, __all_out);
  return __all_out;
}

// Writes the put area, then, for a converting facet, the sequence that
// returns to the initial state.
template <class _CharT, class _Traits>
bool basic_filebuf<_CharT, _Traits>::_M_terminate_output() {
  bool __valid = true;
  if ((this->pbase() < this->pptr() || __zarn_cxx::__filebuf_ops::__has_pending(*this)) &&
      traits_type::eq_int_type(this->overflow(), traits_type::eof()))
    __valid = false;
  if (_M_in_write_mode && !__zarn_cxx::__filebuf_converter(_M_converter).always_noconv() &&
      __valid) {
    char __buf[128];
    codecvt_base::result __r;
    streamsize __ilen = 0;
    do {
      char* __next = __buf;
      const __state_type __before = _M_state_now;
      __r = _M_converter->unshift(_M_state_now, __buf, __buf + sizeof(__buf), __next);
      if (__r == codecvt_base::error)
        __valid = false;
      else if (__r == codecvt_base::ok || __r == codecvt_base::partial) {
        __ilen = __next - __buf;
        const streamsize __done = __ilen > 0 ? _M_os_file.xsputn(__buf, __ilen) : 0;
        if (__done < __ilen) {
          // As for characters: bytes that went out in part leave the rest
          // waiting, none out leaves the state as it was.
          if (__done > 0)
            __zarn_cxx::__filebuf_ops::__keep_pending(*this, __buf + __done, __ilen - __done);
          else
            _M_state_now = __before;
          __valid = false;
        }
      }
    } while (__r == codecvt_base::partial && __ilen > 0 && __valid);
    if (__valid && traits_type::eq_int_type(this->overflow(), traits_type::eof())) __valid = false;
  }
  return __valid;
}

extern template class basic_filebuf<char>;
extern template class basic_filebuf<wchar_t>;

}  // namespace std

#endif
