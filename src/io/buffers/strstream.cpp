// strstreambuf: the character-array buffer. No string is involved, so it
// is built once.
#define _TESSEL_USE_CXX11_ABI 0
#include <limits.h>
#include <string.h>

#include <strstream>

namespace std {

// The streams hold the buffer by value, so its size is part of theirs: 280 + 88 = 368, 272 + 88 =
// 360 and 288 + 88 = 376.
static_assert(sizeof(strstreambuf) == 88, "programs embed the buffer");
static_assert(sizeof(istrstream) == 368 && sizeof(ostrstream) == 360 && sizeof(strstream) == 376,
              "and the streams");

// A dynamic buffer allocates nothing until the first write: str() of a
// fresh one is null, and a caller's allocation function runs only then.
strstreambuf::strstreambuf(streamsize __initial_capacity)
    : _Base(),
      _M_alloc_fun(0),
      _M_free_fun(0),
      _M_dynamic(true),
      _M_frozen(false),
      _M_constant(false),
      _M_initial_size(__initial_capacity <= 16                    ? 16
                      : __initial_capacity < streamsize(UINT_MAX) ? unsigned(__initial_capacity)
                                                                  : UINT_MAX) {}

// Pass both functions or neither: _M_alloc and _M_free test them separately, so one alone would be
// paired with new[] or delete[].
strstreambuf::strstreambuf(void* (*__alloc)(size_t), void (*__free)(void*))
    : _Base(),
      _M_alloc_fun(__alloc),
      _M_free_fun(__free),
      _M_dynamic(true),
      _M_frozen(false),
      _M_constant(false),
      _M_initial_size(16) {}

// The array stays the caller's: with _M_dynamic false it is not freed, grown or affected by
// freeze(). _M_initial_size is left out because only growth in overflow() reads it.
strstreambuf::strstreambuf(char* __get, streamsize __n, char* __put) noexcept
    : _Base(),
      _M_alloc_fun(0),
      _M_free_fun(0),
      _M_dynamic(false),
      _M_frozen(false),
      _M_constant(false) {
  _M_setup(__get, __put, __n);
}

strstreambuf::strstreambuf(signed char* __get, streamsize __n, signed char* __put) noexcept
    : _Base(),
      _M_alloc_fun(0),
      _M_free_fun(0),
      _M_dynamic(false),
      _M_frozen(false),
      _M_constant(false) {
  _M_setup(reinterpret_cast<char*>(__get), reinterpret_cast<char*>(__put), __n);
}

strstreambuf::strstreambuf(unsigned char* __get, streamsize __n, unsigned char* __put) noexcept
    : _Base(),
      _M_alloc_fun(0),
      _M_free_fun(0),
      _M_dynamic(false),
      _M_frozen(false),
      _M_constant(false) {
  _M_setup(reinterpret_cast<char*>(__get), reinterpret_cast<char*>(__put), __n);
}

// There is no put area, so every write ends in overflow() returning eof. _M_constant also keeps
// pbackfail() from storing, which is what makes the const_cast below acceptable.
strstreambuf::strstreambuf(const char* __get, streamsize __n) noexcept
    : _Base(),
      _M_alloc_fun(0),
      _M_free_fun(0),
      _M_dynamic(false),
      _M_frozen(false),
      _M_constant(true) {
  _M_setup(const_cast<char*>(__get), 0, __n);
}

strstreambuf::strstreambuf(const signed char* __get, streamsize __n) noexcept
    : _Base(),
      _M_alloc_fun(0),
      _M_free_fun(0),
      _M_dynamic(false),
      _M_frozen(false),
      _M_constant(true) {
  _M_setup(reinterpret_cast<char*>(const_cast<signed char*>(__get)), 0, __n);
}

strstreambuf::strstreambuf(const unsigned char* __get, streamsize __n) noexcept
    : _Base(),
      _M_alloc_fun(0),
      _M_free_fun(0),
      _M_dynamic(false),
      _M_frozen(false),
      _M_constant(true) {
  _M_setup(reinterpret_cast<char*>(const_cast<unsigned char*>(__get)), 0, __n);
}

// eback() is the start of the array because overflow() sets the get area there. A frozen array has
// been handed out by str() and is left to its holder.
strstreambuf::~strstreambuf() {
  if (_M_dynamic && !_M_frozen) _M_free(eback());
}

void strstreambuf::freeze(bool __frozenflag) noexcept {
  if (_M_dynamic) _M_frozen = __frozenflag;
}

// Freezing first keeps the returned pointer valid: the array is then neither replaced by growth
// nor freed by the destructor. A caller who is done with it calls freeze(false) to give it back.
// No null character is added; whoever writes the text must write one.
char* strstreambuf::str() noexcept {
  freeze(true);
  return eback();
}

// Counts from pbase(), so text that an appending stream found in the array is not included. It
// follows the put pointer, and seeking back lowers it.
int strstreambuf::pcount() const noexcept { return pptr() ? int(pptr() - pbase()) : 0; }

// A full dynamic array doubles (the first one has the initial size); a
// frozen or constant one, or a caller's array, never grows.
strstreambuf::int_type strstreambuf::overflow(int_type __c) {
  // An eof argument stores nothing and reports success with a value other than eof.
  if (__c == _Traits::eof()) return _Traits::not_eof(__c);

  // Before the first write both pointers are null and therefore equal, so a fresh dynamic buffer
  // comes through here too.
  if (pptr() == epptr() && _M_dynamic && !_M_frozen && !_M_constant) {
    const ptrdiff_t __old_size = epptr() - pbase();
    // With the initial size 16 the array goes 16, 32, 64 and so on.
    const ptrdiff_t __new_size = __old_size ? __old_size * 2 : ptrdiff_t(_M_initial_size);
    char* __buf = _M_alloc(size_t(__new_size));
    // A caller's allocation function may return null. The old array then stays in place and the
    // write fails below; plain new[] throws instead.
    if (__buf) {
      char* const __old_buffer = pbase();
      if (__old_size) memcpy(__buf, __old_buffer, size_t(__old_size));
      // The first array gets an empty get area, so that str() and the
      // destructor find it.
      const bool __reposition_get = gptr() != 0 || __old_buffer == 0;
      // Kept as an offset because the pointers themselves are about to refer to the old array.
      const ptrdiff_t __old_get_offset = gptr() ? gptr() - eback() : 0;
      setp(__buf, __buf + __new_size);
      // setp() put the write position back at the start. After 16 characters this moves it to
      // index 16, where the 17th goes.
      __safe_pbump(__old_size);
      // The get area keeps its read position and now covers all that was copied: with offset 5 and
      // old size 16, reading goes on at 5 and ends at 16.
      if (__reposition_get)
        setg(__buf, __buf + __old_get_offset,
             __buf + (__old_get_offset > __old_size ? __old_get_offset : __old_size));
      // Freed last, when the text is copied and no pointer refers to it. On first allocation it is
      // null, which _M_free() ignores.
      _M_free(__old_buffer);
    }
  }

  if (pptr() != epptr()) {
    *pptr() = _Traits::to_char_type(__c);
    pbump(1);
    return __c;
  }
  return _Traits::eof();
}

// Stepping back over the same character always works; storing a different
// one needs a writable array.
strstreambuf::int_type strstreambuf::pbackfail(int_type __c) {
  // At the start of the array, or with no array at all, there is nothing to step back over.
  if (gptr() != eback()) {
    if (__c == _Traits::eof()) {
      gbump(-1);
      return _Traits::not_eof(__c);
    }
    // Nothing is stored when the character matches, so this also works on a constant array.
    if (_Traits::eq(_Traits::to_char_type(__c), gptr()[-1])) {
      gbump(-1);
      return __c;
    }
    if (!_M_constant) {
      gbump(-1);
      *gptr() = _Traits::to_char_type(__c);
      return __c;
    }
  }
  return _Traits::eof();
}

// What was written since the last read becomes readable.
strstreambuf::int_type strstreambuf::underflow() {
  // Only the end of the get area moves. After writing "abc" to a fresh buffer the get area is
  // still empty; this extends it to 3 characters with the read position at 0.
  if (gptr() && gptr() == egptr() && pptr() && pptr() > gptr()) setg(eback(), gptr(), pptr());
  if (gptr() != egptr()) return _Traits::to_int_type(*gptr());
  return _Traits::eof();
}

strstreambuf::_Base* strstreambuf::setbuf(char*, streamsize) { return this; }

// Positions count from eback() for both pointers. All checks come before the first change, so a
// failed seek returns -1 and moves nothing.
strstreambuf::pos_type strstreambuf::seekoff(off_type __off, ios_base::seekdir __dir,
                                             ios_base::openmode __mode) {
  bool __do_get = false;
  bool __do_put = false;
  if ((__mode & (ios_base::in | ios_base::out)) == (ios_base::in | ios_base::out) &&
      (__dir == ios_base::beg || __dir == ios_base::end))
    __do_get = __do_put = true;
  else if (__mode & ios_base::in)
    __do_get = true;
  else if (__mode & ios_base::out)
    __do_put = true;

  if ((!__do_get && !__do_put) || (__do_put && !pptr()) || !gptr()) return pos_type(off_type(-1));

  char* const __seeklow = eback();
  // The end is that of the array, not of the text: with 3 characters written into an array of 16,
  // seeking to end gives 16.
  char* const __seekhigh = epptr() ? epptr() : egptr();
  off_type __newoff;
  switch (__dir) {
    case ios_base::beg:
      __newoff = 0;
      break;
    case ios_base::end:
      __newoff = __seekhigh - __seeklow;
      break;
    case ios_base::cur:
      __newoff = __do_put ? pptr() - __seeklow : gptr() - __seeklow;
      break;
    default:
      return pos_type(off_type(-1));
  }

  const off_type __pos = __off + __newoff;
  if (__pos < 0 || __pos > __seekhigh - __seeklow) return pos_type(off_type(-1));

  if (__do_put) {
    // An appending stream's put area starts inside the array. Seeking before that point moves
    // pbase() to the array's start.
    if (__seeklow + __pos < pbase()) {
      setp(__seeklow, epptr());
      __safe_pbump(__pos);
    } else {
      // setp() resets the write position to pbase(), so the step is relative to it: with pbase()
      // at 4 and position 6 it is 2.
      char* const __pbase = pbase();
      setp(__pbase, epptr());
      __safe_pbump(__pos - (__pbase - __seeklow));
    }
  }
  if (__do_get) {
    // Takes the first end that still contains the position: with a get end of 3, 8 written and
    // room for 16, position 5 ends the area at 8 and position 10 at 16. The put pointer has
    // already moved if both are sought.
    if (__pos <= egptr() - __seeklow)
      setg(__seeklow, __seeklow + __pos, egptr());
    else if (pptr() && __pos <= pptr() - __seeklow)
      setg(__seeklow, __seeklow + __pos, pptr());
    else
      setg(__seeklow, __seeklow + __pos, epptr());
  }
  return pos_type(__pos);
}

strstreambuf::pos_type strstreambuf::seekpos(pos_type __pos, ios_base::openmode __mode) {
  return seekoff(off_type(__pos), ios_base::beg, __mode);
}

char* strstreambuf::_M_alloc(size_t __n) {
  if (_M_alloc_fun) return static_cast<char*>(_M_alloc_fun(__n));
  return new char[__n];
}

void strstreambuf::_M_free(char* __p) {
  if (__p) {
    if (_M_free_fun)
      _M_free_fun(__p);
    else
      delete[] __p;
  }
}

// n > 0 characters, or up to the null character for 0, or unbounded for a
// negative n. The put area ends where the array does, also when it starts
// inside it.
void strstreambuf::_M_setup(char* __get, char* __put, streamsize __n) noexcept {
  if (__get) {
    // For 0 the array must hold a null character, or strlen() runs past it.
    const size_t __size = __n > 0 ? size_t(__n) : __n == 0 ? strlen(__get) : size_t(INT_MAX);
    if (__put) {
      char* const __end = __get + __size;
      // Text before the put position is readable at once; underflow() adds what is written later.
      // Appending to "abc" in an array of 10 gives get area 0 to 3 and put area 3 to 10. If the
      // array ends before the put position, the put area is empty.
      setg(__get, __get, __put);
      setp(__put, __end > __put ? __end : __put);
    } else {
      setg(__get, __get, __get + __size);
    }
  }
}

// The streams: the stream part starts without a buffer, then gets the
// embedded one.
istrstream::istrstream(char* __s) : basic_ios<char>(), basic_istream<char>(0), _M_buf(__s, 0) {
  // Bases are constructed before _M_buf, so the buffer can only be attached in the body. This
  // second init() also clears the error state that starting with a null buffer left.
  basic_ios<char>::init(&_M_buf);
}
istrstream::istrstream(const char* __s)
    : basic_ios<char>(), basic_istream<char>(0), _M_buf(__s, 0) {
  basic_ios<char>::init(&_M_buf);
}
istrstream::istrstream(char* __s, streamsize __n)
    : basic_ios<char>(), basic_istream<char>(0), _M_buf(__s, __n) {
  basic_ios<char>::init(&_M_buf);
}
istrstream::istrstream(const char* __s, streamsize __n)
    : basic_ios<char>(), basic_istream<char>(0), _M_buf(__s, __n) {
  basic_ios<char>::init(&_M_buf);
}
istrstream::~istrstream() {}
strstreambuf* istrstream::rdbuf() const noexcept { return const_cast<strstreambuf*>(&_M_buf); }
// The buffer here is always over a caller's array, so the freeze inside str() has no effect.
char* istrstream::str() { return _M_buf.str(); }

// With app the array must already hold a null-terminated text, and the first write replaces its
// null character.
static char* __put_start(char* __s, ios_base::openmode __mode) {
  return (__mode & ios_base::app) ? __s + strlen(__s) : __s;
}

ostrstream::ostrstream() : basic_ios<char>(), basic_ostream<char>(0), _M_buf() {
  basic_ios<char>::init(&_M_buf);
}
ostrstream::ostrstream(char* __s, int __n, ios_base::openmode __mode)
    : basic_ios<char>(), basic_ostream<char>(0), _M_buf(__s, __n, __put_start(__s, __mode)) {
  basic_ios<char>::init(&_M_buf);
}
ostrstream::~ostrstream() {}
strstreambuf* ostrstream::rdbuf() const noexcept { return const_cast<strstreambuf*>(&_M_buf); }
void ostrstream::freeze(bool __freezeflag) noexcept { _M_buf.freeze(__freezeflag); }
char* ostrstream::str() { return _M_buf.str(); }
int ostrstream::pcount() const noexcept { return _M_buf.pcount(); }

// Reading and writing share one buffer, so what is written can be read back through underflow().
strstream::strstream() : basic_ios<char>(), basic_iostream<char>(0), _M_buf() {
  basic_ios<char>::init(&_M_buf);
}
strstream::strstream(char* __s, int __n, ios_base::openmode __mode)
    : basic_ios<char>(), basic_iostream<char>(0), _M_buf(__s, __n, __put_start(__s, __mode)) {
  basic_ios<char>::init(&_M_buf);
}
strstream::~strstream() {}
strstreambuf* strstream::rdbuf() const noexcept { return const_cast<strstreambuf*>(&_M_buf); }
void strstream::freeze(bool __freezeflag) noexcept { _M_buf.freeze(__freezeflag); }
int strstream::pcount() const noexcept { return _M_buf.pcount(); }
char* strstream::str() { return _M_buf.str(); }

}  // namespace std
