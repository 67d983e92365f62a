// The Unicode converters: UTF-8, UTF-16 (in memory or as bytes of either
// order), UCS-2 and UCS-4. Every call is self-contained; nothing is kept in
// the conversion state. Built with char8_t, for the C++20 forms.
//
// One loop serves every converter: a reader takes code points from the
// source form, a writer stores them in the destination form, and `length`
// is `in` with a writer that only counts.
#ifndef _TESSEL_USE_CXX11_ABI
#define _TESSEL_USE_CXX11_ABI 1
#endif

#include <codecvt>
#include <locale>

#include "locale/utf8.h"

namespace std {

locale::id codecvt<char16_t, char, mbstate_t>::id;
locale::id codecvt<char32_t, char, mbstate_t>::id;
locale::id codecvt<char16_t, char8_t, mbstate_t>::id;
locale::id codecvt<char32_t, char8_t, mbstate_t>::id;

namespace {

using __zarn_cxx::utf8::incomplete;
using __zarn_cxx::utf8::invalid;
const char32_t max_code_point = 0x10FFFF;
const char32_t max_bmp = 0xFFFF;
const char32_t max_ascii = 0x7F;

bool high_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool low_surrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
char32_t from_pair(char32_t hi, char32_t lo) {
  return ((hi - 0xD800) << 10) + (lo - 0xDC00) + 0x10000;
}
char32_t pair_high(char32_t c) { return (c >> 10) + 0xD7C0; }
char32_t pair_low(char32_t c) { return 0xDC00 | (c & 0x3FF); }

// The forms in memory: code points, UTF-16 units (pairs above the BMP), or
// UCS-2 units (no pairs: a character that would need one is an error, and
// so is a truncated sequence that could only complete as one).
enum internal_form { ucs4, utf16, ucs2 };

// A UTF-16 unit as bytes: big-endian unless the mode says little.
char32_t read_unit(const unsigned char* p, int mode) {
  return mode & little_endian ? char32_t(p[0] | (p[1] << 8)) : char32_t((p[0] << 8) | p[1]);
}

void write_unit(unsigned char* p, char32_t u, int mode) {
  const unsigned char hi = static_cast<unsigned char>(u >> 8);
  const unsigned char lo = static_cast<unsigned char>(u);
  p[0] = mode & little_endian ? lo : hi;
  p[1] = mode & little_endian ? hi : lo;
}

const unsigned char utf8_bom[3] = {0xEF, 0xBB, 0xBF};

// Readers. get() returns the next code point and steps past it, or
// `incomplete` or `invalid`; the loop restores `next` when it does not
// take the value. at_end() is true when nothing more can be read, and
// rest() is the result for what is left then.

struct utf8_reader {
  const unsigned char* next;
  const unsigned char* end;
  bool pairs;  // false: a four-byte sequence can never fit

  template <class E>
  utf8_reader(const E* from, const E* to, internal_form f)
      : next(reinterpret_cast<const unsigned char*>(from)),
        end(reinterpret_cast<const unsigned char*>(to)),
        pairs(f != ucs2) {}
  size_t size() const { return static_cast<size_t>(end - next); }
  bool at_end() const { return next == end; }
  codecvt_base::result rest() const { return codecvt_base::ok; }
  void skip_header(int mode) {
    if ((mode & consume_header) && size() >= 3 && next[0] == utf8_bom[0] &&
        next[1] == utf8_bom[1] && next[2] == utf8_bom[2])
      next += 3;
  }
  codecvt_base::result truncated(const unsigned char* start) const {
    return pairs || *start < 0xF0 ? codecvt_base::partial : codecvt_base::error;
  }
  char32_t get() { return __zarn_cxx::utf8::decode(next, end); }
};

// UTF-16 as bytes. A byte order mark sets the order for this call only.
struct utf16_bytes_reader {
  const unsigned char* next;
  const unsigned char* end;
  int mode;
  bool pairs;

  template <class E>
  utf16_bytes_reader(const E* from, const E* to, internal_form f)
      : next(reinterpret_cast<const unsigned char*>(from)),
        end(reinterpret_cast<const unsigned char*>(to)),
        mode(0),
        pairs(f != ucs2) {}
  size_t size() const { return static_cast<size_t>(end - next); }
  bool at_end() const { return size() < 2; }
  // An odd byte left over is not UTF-16.
  codecvt_base::result rest() const { return next == end ? codecvt_base::ok : codecvt_base::error; }
  void skip_header(int m) {
    mode = m;
    if (!(mode & consume_header) || size() < 2) return;
    if (next[0] == 0xFE && next[1] == 0xFF) {
      mode &= ~little_endian;
      next += 2;
    } else if (next[0] == 0xFF && next[1] == 0xFE) {
      mode |= little_endian;
      next += 2;
    }
  }
  codecvt_base::result truncated(const unsigned char*) const {
    return pairs ? codecvt_base::partial : codecvt_base::error;
  }
  char32_t get() {
    const char32_t u1 = read_unit(next, mode);
    if (low_surrogate(u1)) return invalid;
    if (high_surrogate(u1)) {
      if (size() < 4) return incomplete;
      const char32_t u2 = read_unit(next + 2, mode);
      if (!low_surrogate(u2)) return invalid;
      next += 4;
      return from_pair(u1, u2);
    }
    next += 2;
    return u1;
  }
};

// Elements in memory: code points as they are (a negative wchar_t becomes
// too large to accept), or UTF-16 units that pair up.
template <class C, internal_form F>
struct elems_reader {
  const C* next;
  const C* end;

  elems_reader(const C* from, const C* to, internal_form) : next(from), end(to) {}
  bool at_end() const { return next == end; }
  codecvt_base::result rest() const { return codecvt_base::ok; }
  void skip_header(int) {}
  codecvt_base::result truncated(const C*) const { return codecvt_base::partial; }
  char32_t get() {
    const char32_t c = static_cast<char32_t>(*next);
    if (F == ucs4) {
      ++next;
      return c;
    }
    if (low_surrogate(c)) return invalid;
    if (high_surrogate(c)) {
      if (F == ucs2) return invalid;
      if (end - next < 2) return incomplete;
      const char32_t c2 = static_cast<char32_t>(next[1]);
      if (!low_surrogate(c2)) return invalid;
      next += 2;
      return from_pair(c, c2);
    }
    ++next;
    return c;
  }
};

// Writers. full() is true when not even the shortest form fits; put()
// stores a whole character or nothing.

struct utf8_writer {
  unsigned char* next;
  unsigned char* end;

  template <class E>
  utf8_writer(E* to, E* to_end)
      : next(reinterpret_cast<unsigned char*>(to)), end(reinterpret_cast<unsigned char*>(to_end)) {}
  size_t size() const { return static_cast<size_t>(end - next); }
  bool full() const { return next == end; }
  bool put_header(int mode) {
    if (!(mode & generate_header)) return true;
    if (size() < 3) return false;
    next[0] = utf8_bom[0];
    next[1] = utf8_bom[1];
    next[2] = utf8_bom[2];
    next += 3;
    return true;
  }
  // A surrogate value has no UTF-8 form.
  static bool accepts(char32_t c) { return !high_surrogate(c) && !low_surrogate(c); }
  bool put(char32_t c) {
    const size_t len = c < 0x80 ? 1 : c < 0x800 ? 2 : c <= 0xFFFF ? 3 : 4;
    if (size() < len) return false;
    unsigned char* p = next;
    switch (len) {
      case 1:
        p[0] = static_cast<unsigned char>(c);
        break;
      case 2:
        p[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
        p[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        break;
      case 3:
        p[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
        p[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        p[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        break;
      default:
        p[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
        p[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
        p[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        p[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        break;
    }
    next += len;
    return true;
  }
};

struct utf16_bytes_writer {
  unsigned char* next;
  unsigned char* end;
  int mode;

  template <class E>
  utf16_bytes_writer(E* to, E* to_end)
      : next(reinterpret_cast<unsigned char*>(to)),
        end(reinterpret_cast<unsigned char*>(to_end)),
        mode(0) {}
  size_t size() const { return static_cast<size_t>(end - next); }
  bool full() const { return size() < 2; }
  bool put_header(int m) {
    mode = m;
    if (!(mode & generate_header)) return true;
    if (size() < 2) return false;
    write_unit(next, 0xFEFF, mode);
    next += 2;
    return true;
  }
  static bool accepts(char32_t) { return true; }
  // A surrogate value from code points goes out as the single unit it is.
  bool put(char32_t c) {
    if (c > max_bmp) {
      if (size() < 4) return false;
      write_unit(next, pair_high(c), mode);
      write_unit(next + 2, pair_low(c), mode);
      next += 4;
    } else {
      if (size() < 2) return false;
      write_unit(next, c, mode);
      next += 2;
    }
    return true;
  }
};

template <class C, internal_form F>
struct elems_writer {
  C* next;
  C* end;

  elems_writer(C* to, C* to_end) : next(to), end(to_end) {}
  static bool accepts(char32_t) { return true; }
  bool full() const { return next == end; }
  bool put_header(int) { return true; }
  bool put(char32_t c) {
    if (F != ucs4 && c > max_bmp) {
      if (end - next < 2) return false;
      next[0] = static_cast<C>(pair_high(c));
      next[1] = static_cast<C>(pair_low(c));
      next += 2;
      return true;
    }
    if (next == end) return false;
    *next++ = static_cast<C>(c);
    return true;
  }
};

// Counts the elements `in` would store, up to `room`.
template <internal_form F>
struct counting_writer {
  size_t room;

  static bool accepts(char32_t) { return true; }
  bool full() const { return room == 0; }
  bool put_header(int) { return true; }
  bool put(char32_t c) {
    const size_t n = F != ucs4 && c > max_bmp ? 2 : 1;
    if (n > room) return false;
    room -= n;
    return true;
  }
};

// Between UTF-8 bytes and elements, the stretch of characters that need
// nothing but their value checked converts in place, a block of ASCII at a
// time; the loop settles whatever stops it (a pair of UTF-16 units, an
// error, a lack of room) one character at a time and comes back.
template <class R, class W>
void fast_run(R&, W&, char32_t) {}

template <class C, internal_form F>
void fast_run(utf8_reader& r, elems_writer<C, F>& w, char32_t maxcode) {
  __zarn_cxx::utf8::decode_run(r.next, r.end, w.next, w.end,
                               F == ucs4 || maxcode < max_bmp ? maxcode : max_bmp);
}

template <internal_form F>
void fast_run(utf8_reader& r, counting_writer<F>& w, char32_t maxcode) {
  __zarn_cxx::utf8::counter c = {w.room};
  __zarn_cxx::utf8::decode_run(r.next, r.end, c,
                               F == ucs4 || maxcode < max_bmp ? maxcode : max_bmp);
  w.room = c.left;
}

template <class C, internal_form F>
void fast_run(elems_reader<C, F>& r, utf8_writer& w, char32_t maxcode) {
  __zarn_cxx::utf8::encode_run(r.next, r.end, w.next, w.end, maxcode);
}

// The one conversion loop. A value above maxcode or without a form in the
// destination, or one the writer has no room for, leaves the reader at it.
template <class R, class W>
codecvt_base::result transcode(R& r, W& w, char32_t maxcode, int mode) {
  r.skip_header(mode);
  if (!w.put_header(mode)) return codecvt_base::partial;
  const bool fast = maxcode >= max_ascii;
  for (;;) {
    if (fast) fast_run(r, w, maxcode);
    if (r.at_end()) return r.rest();
    if (w.full()) return codecvt_base::partial;
    const auto start = r.next;
    const char32_t c = r.get();
    if (c == incomplete) return r.truncated(start);
    const bool bad = c > maxcode || !w.accepts(c);
    if (bad || !w.put(c)) {
      r.next = start;
      return bad ? codecvt_base::error : codecvt_base::partial;
    }
  }
}

// The outside forms: the reader and writer of each, and the longest
// character (after a byte order mark, where one may be consumed).
struct utf8_bytes {
  typedef utf8_reader reader;
  typedef utf8_writer writer;
  static int max_length(internal_form f, int mode) {
    return (f == ucs2 ? 3 : 4) + (mode & consume_header ? 3 : 0);
  }
};

struct utf16_bytes {
  typedef utf16_bytes_reader reader;
  typedef utf16_bytes_writer writer;
  static int max_length(internal_form f, int mode) {
    return (f == ucs2 ? 2 : 4) + (mode & consume_header ? 2 : 0);
  }
};

// The largest value a facet accepts: what it was built with, within what
// the form in memory holds. Values above the last code point are never
// accepted, whatever a facet was built with: they have no UTF-8 or UTF-16
// form.
char32_t limit(internal_form f, unsigned long maxcode) {
  const char32_t most = f == ucs2 ? max_bmp : max_code_point;
  return maxcode < most ? static_cast<char32_t>(maxcode) : most;
}

// The facets' conversions; final positions are stored whatever the result.

template <class Side, internal_form F, class E, class I>
codecvt_base::result convert_in(const E* from, const E* from_end, const E*& from_next, I* to,
                                I* to_end, I*& to_next, unsigned long maxcode, int mode) {
  typename Side::reader r(from, from_end, F);
  elems_writer<I, F> w(to, to_end);
  const codecvt_base::result res = transcode(r, w, limit(F, maxcode), mode);
  from_next = from + (r.next - reinterpret_cast<const unsigned char*>(from));
  to_next = w.next;
  return res;
}

template <class Side, internal_form F, class I, class E>
codecvt_base::result convert_out(const I* from, const I* from_end, const I*& from_next, E* to,
                                 E* to_end, E*& to_next, unsigned long maxcode, int mode) {
  elems_reader<I, F> r(from, from_end, F);
  typename Side::writer w(to, to_end);
  const codecvt_base::result res = transcode(r, w, limit(F, maxcode), mode);
  from_next = r.next;
  to_next = to + (w.next - reinterpret_cast<unsigned char*>(to));
  return res;
}

// The bytes that make up at most `max` elements.
template <class Side, internal_form F, class E>
int convert_length(const E* from, const E* end, size_t max, unsigned long maxcode, int mode) {
  typename Side::reader r(from, end, F);
  counting_writer<F> w{max};
  transcode(r, w, limit(F, maxcode), mode);
  return static_cast<int>(r.next - reinterpret_cast<const unsigned char*>(from));
}

}  // namespace

// A facet: _Side is the outside form, _Form the one in memory.
#define _TESSEL_UNICODE_FACET(_Class, _Name, _Side, _Form, _Maxcode, _Mode)                      \
  _Class::~_Name() {}                                                                            \
  codecvt_base::result _Class::do_out(state_type&, const intern_type* __from,                    \
                                      const intern_type* __from_end,                             \
                                      const intern_type*& __from_next, extern_type* __to,        \
                                      extern_type* __to_end, extern_type*& __to_next) const {    \
    return convert_out<_Side, _Form>(__from, __from_end, __from_next, __to, __to_end, __to_next, \
                                     _Maxcode, _Mode);                                           \
  }                                                                                              \
  codecvt_base::result _Class::do_unshift(state_type&, extern_type* __to, extern_type*,          \
                                          extern_type*& __to_next) const {                       \
    __to_next = __to;                                                                            \
    return noconv;                                                                               \
  }                                                                                              \
  codecvt_base::result _Class::do_in(state_type&, const extern_type* __from,                     \
                                     const extern_type* __from_end,                              \
                                     const extern_type*& __from_next, intern_type* __to,         \
                                     intern_type* __to_end, intern_type*& __to_next) const {     \
    return convert_in<_Side, _Form>(__from, __from_end, __from_next, __to, __to_end, __to_next,  \
                                    _Maxcode, _Mode);                                            \
  }                                                                                              \
  int _Class::do_encoding() const noexcept { return 0; }                                         \
  bool _Class::do_always_noconv() const noexcept { return false; }                               \
  int _Class::do_length(state_type&, const extern_type* __from, const extern_type* __end,        \
                        size_t __max) const {                                                    \
    return convert_length<_Side, _Form>(__from, __end, __max, _Maxcode, _Mode);                  \
  }                                                                                              \
  int _Class::do_max_length() const noexcept { return _Side::max_length(_Form, _Mode); }

// The standard facets: UTF-8 outside, UTF-16 or code points inside.
typedef codecvt<char16_t, char, mbstate_t> codecvt_c16;
typedef codecvt<char32_t, char, mbstate_t> codecvt_c32;
typedef codecvt<char16_t, char8_t, mbstate_t> codecvt_c16_u8;
typedef codecvt<char32_t, char8_t, mbstate_t> codecvt_c32_u8;

_TESSEL_UNICODE_FACET(codecvt_c16, codecvt, utf8_bytes, utf16, max_code_point, 0)
_TESSEL_UNICODE_FACET(codecvt_c32, codecvt, utf8_bytes, ucs4, max_code_point, 0)
_TESSEL_UNICODE_FACET(codecvt_c16_u8, codecvt, utf8_bytes, utf16, max_code_point, 0)
_TESSEL_UNICODE_FACET(codecvt_c32_u8, codecvt, utf8_bytes, ucs4, max_code_point, 0)

// The configurable bases, for each element type. Their byte order in
// memory is always the machine's; the mode's header bits apply.
#define _TESSEL_CONFIGURABLE_FACETS(_Base, _Side, _Form16, _Form32)                  \
  _TESSEL_UNICODE_FACET(_Base<char16_t>, _Base, _Side, _Form16, _M_maxcode, _M_mode) \
  _TESSEL_UNICODE_FACET(_Base<char32_t>, _Base, _Side, _Form32, _M_maxcode, _M_mode) \
  _TESSEL_UNICODE_FACET(_Base<wchar_t>, _Base, _Side, _Form32, _M_maxcode, _M_mode)

_TESSEL_CONFIGURABLE_FACETS(__codecvt_utf8_base, utf8_bytes, ucs2, ucs4)
_TESSEL_CONFIGURABLE_FACETS(__codecvt_utf16_base, utf16_bytes, ucs2, ucs4)
_TESSEL_CONFIGURABLE_FACETS(__codecvt_utf8_utf16_base, utf8_bytes, utf16, utf16)

#undef _TESSEL_CONFIGURABLE_FACETS
#undef _TESSEL_UNICODE_FACET

}  // namespace std
