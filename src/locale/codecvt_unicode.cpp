// The Unicode converters: UTF-8, UTF-16 (in memory or as bytes of either
// order), UCS-2 and UCS-4. Every call is self-contained; nothing is kept in
// the conversion state. Built with char8_t, for the C++20 forms.
#ifndef _TESSEL_USE_CXX11_ABI
#define _TESSEL_USE_CXX11_ABI 1
#endif

#include <codecvt>
#include <locale>

namespace std {

locale::id codecvt<char16_t, char, mbstate_t>::id;
locale::id codecvt<char32_t, char, mbstate_t>::id;
locale::id codecvt<char16_t, char8_t, mbstate_t>::id;
locale::id codecvt<char32_t, char8_t, mbstate_t>::id;

namespace {

const char32_t invalid = 0xFFFFFFFF;     // not a valid sequence
const char32_t incomplete = 0xFFFFFFFE;  // more input needed
const char32_t max_code_point = 0x10FFFF;
const char32_t max_bmp = 0xFFFF;

// Values above the last code point are never accepted, whatever a facet
// was built with: they have no UTF-8 or UTF-16 form.
char32_t cap(unsigned long maxcode, char32_t limit) {
  return maxcode < limit ? static_cast<char32_t>(maxcode) : limit;
}

struct in_bytes {
  const unsigned char* next;
  const unsigned char* end;
  size_t size() const { return static_cast<size_t>(end - next); }
};

struct out_bytes {
  unsigned char* next;
  unsigned char* end;
  size_t size() const { return static_cast<size_t>(end - next); }
};

// Elements in memory: code points, or UTF-16 units one per element.
template <class C>
struct elems {
  C* next;
  C* end;
  size_t size() const { return static_cast<size_t>(end - next); }
};

// A wide element's value as a code point; negative wchar_t values become
// too large to accept.
template <class C>
char32_t value_of(C c) {
  return static_cast<char32_t>(c);
}

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
bool high_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool low_surrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Reads one code point; the range advances only past a value at most
// maxcode.
char32_t next_utf8_scalar(in_bytes& r, char32_t maxcode) {
  const size_t avail = r.size();
  if (avail == 0) return incomplete;
  const unsigned char c1 = r.next[0];
  char32_t c;
  size_t len;
  if (c1 < 0x80) {
    c = c1;
    len = 1;
  } else if (c1 < 0xC2) {
    return invalid;
  } else if (c1 < 0xE0) {
    if (avail < 2) return incomplete;
    const unsigned char c2 = r.next[1];
    if (!continuation(c2)) return invalid;
    c = (char32_t(c1 & 0x1F) << 6) | (c2 & 0x3F);
    len = 2;
  } else if (c1 < 0xF0) {
    if (avail < 3) return incomplete;
    const unsigned char c2 = r.next[1];
    if (!continuation(c2) || (c1 == 0xE0 && c2 < 0xA0)) return invalid;
    const unsigned char c3 = r.next[2];
    if (!continuation(c3)) return invalid;
    c = (char32_t(c1 & 0x0F) << 12) | (char32_t(c2 & 0x3F) << 6) | (c3 & 0x3F);
    len = 3;
  } else if (c1 <= 0xF4) {
    if (avail < 4) return incomplete;
    const unsigned char c2 = r.next[1];
    if (!continuation(c2) || (c1 == 0xF0 && c2 < 0x90) || (c1 == 0xF4 && c2 >= 0x90))
      return invalid;
    const unsigned char c3 = r.next[2];
    const unsigned char c4 = r.next[3];
    if (!continuation(c3) || !continuation(c4)) return invalid;
    c = (char32_t(c1 & 0x07) << 18) | (char32_t(c2 & 0x3F) << 12) | (char32_t(c3 & 0x3F) << 6) |
        (c4 & 0x3F);
    len = 4;
  } else {
    return invalid;
  }
  if (c <= maxcode) r.next += len;
  return c;
}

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

char32_t next_utf16_scalar(in_bytes& r, char32_t maxcode, int mode) {
  if (r.size() < 2) return incomplete;
  const char32_t u1 = read_unit(r.next, mode);
  if (low_surrogate(u1)) return invalid;
  if (high_surrogate(u1)) {
    if (r.size() < 4) return incomplete;
    const char32_t u2 = read_unit(r.next + 2, mode);
    if (!low_surrogate(u2)) return invalid;
    const char32_t c = ((u1 - 0xD800) << 10) + (u2 - 0xDC00) + 0x10000;
    if (c <= maxcode) r.next += 4;
    return c;
  }
  if (u1 <= maxcode) r.next += 2;
  return u1;
}

bool put_utf8_scalar(out_bytes& r, char32_t c) {
  const size_t len = c < 0x80 ? 1 : c < 0x800 ? 2 : c <= 0xFFFF ? 3 : c <= max_code_point ? 4 : 0;
  if (len == 0 || r.size() < len) return false;
  unsigned char* p = r.next;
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
  r.next += len;
  return true;
}

bool put_surrogate_pair(out_bytes& r, char32_t c, int mode) {
  if (r.size() < 4) return false;
  write_unit(r.next, (c >> 10) + 0xD7C0, mode);
  write_unit(r.next + 2, 0xDC00 | (c & 0x3FF), mode);
  r.next += 4;
  return true;
}

const unsigned char utf8_bom[3] = {0xEF, 0xBB, 0xBF};

void consume_utf8_bom(in_bytes& r, int mode) {
  if ((mode & consume_header) && r.size() >= 3 && r.next[0] == utf8_bom[0] &&
      r.next[1] == utf8_bom[1] && r.next[2] == utf8_bom[2])
    r.next += 3;
}

// A mark sets the byte order of this call only: `mode` is the caller's
// copy, never the facet's.
void consume_utf16_bom(in_bytes& r, int& mode) {
  if (!(mode & consume_header) || r.size() < 2) return;
  if (r.next[0] == 0xFE && r.next[1] == 0xFF) {
    mode &= ~little_endian;
    r.next += 2;
  } else if (r.next[0] == 0xFF && r.next[1] == 0xFE) {
    mode |= little_endian;
    r.next += 2;
  }
}

bool emit_utf8_bom(out_bytes& r, int mode) {
  if (!(mode & generate_header)) return true;
  if (r.size() < 3) return false;
  r.next[0] = utf8_bom[0];
  r.next[1] = utf8_bom[1];
  r.next[2] = utf8_bom[2];
  r.next += 3;
  return true;
}

bool emit_utf16_bom(out_bytes& r, int mode) {
  if (!(mode & generate_header)) return true;
  if (r.size() < 2) return false;
  write_unit(r.next, 0xFEFF, mode);
  r.next += 2;
  return true;
}

// UTF-8 to code points.
template <class C>
codecvt_base::result utf8_to_ucs4(in_bytes& from, elems<C>& to, char32_t maxcode, int mode) {
  consume_utf8_bom(from, mode);
  while (from.next != from.end) {
    if (to.next == to.end) return codecvt_base::partial;
    const char32_t c = next_utf8_scalar(from, maxcode);
    if (c == incomplete) return codecvt_base::partial;
    if (c > maxcode) return codecvt_base::error;  // invalid included
    *to.next++ = static_cast<C>(c);
  }
  return codecvt_base::ok;
}

// Code points to UTF-8.
template <class C>
codecvt_base::result ucs4_to_utf8(elems<const C>& from, out_bytes& to, char32_t maxcode,
                                  int mode) {
  if (!emit_utf8_bom(to, mode)) return codecvt_base::partial;
  while (from.next != from.end) {
    const char32_t c = value_of(*from.next);
    if (c > maxcode) return codecvt_base::error;
    if (!put_utf8_scalar(to, c)) return codecvt_base::partial;
    ++from.next;
  }
  return codecvt_base::ok;
}

// UTF-8 to UTF-16 units in memory, one per element. In UCS-2 mode
// (`surrogates` false) only a sequence announcing four bytes can never
// complete; a shorter truncated one waits for more input.
template <class C>
codecvt_base::result utf8_to_utf16(in_bytes& from, elems<C>& to, char32_t maxcode, int mode,
                                   bool surrogates) {
  consume_utf8_bom(from, mode);
  while (from.next != from.end && to.next != to.end) {
    const unsigned char* const start = from.next;
    const char32_t c = next_utf8_scalar(from, maxcode);
    if (c == incomplete)
      return surrogates || *start < 0xF0 ? codecvt_base::partial : codecvt_base::error;
    if (c > maxcode) return codecvt_base::error;
    if (c <= max_bmp) {
      *to.next++ = static_cast<C>(c);
    } else {
      if (to.size() < 2) {
        from.next = start;
        return codecvt_base::partial;
      }
      to.next[0] = static_cast<C>((c >> 10) + 0xD7C0);
      to.next[1] = static_cast<C>(0xDC00 | (c & 0x3FF));
      to.next += 2;
    }
  }
  return from.next == from.end ? codecvt_base::ok : codecvt_base::partial;
}

// UTF-16 units in memory to UTF-8.
template <class C>
codecvt_base::result utf16_to_utf8(elems<const C>& from, out_bytes& to, char32_t maxcode,
                                   int mode, bool surrogates) {
  if (!emit_utf8_bom(to, mode)) return codecvt_base::partial;
  while (from.next != from.end) {
    char32_t c = value_of(from.next[0]);
    size_t units = 1;
    if (low_surrogate(c)) return codecvt_base::error;
    if (high_surrogate(c)) {
      if (!surrogates) return codecvt_base::error;
      if (from.size() < 2) return codecvt_base::partial;
      const char32_t c2 = value_of(from.next[1]);
      if (!low_surrogate(c2)) return codecvt_base::error;
      c = ((c - 0xD800) << 10) + (c2 - 0xDC00) + 0x10000;
      units = 2;
    }
    if (c > maxcode) return codecvt_base::error;
    if (!put_utf8_scalar(to, c)) return codecvt_base::partial;
    from.next += units;
  }
  return codecvt_base::ok;
}

// UTF-16 bytes to code points.
template <class C>
codecvt_base::result utf16_to_ucs4(in_bytes& from, elems<C>& to, char32_t maxcode, int mode) {
  consume_utf16_bom(from, mode);
  while (from.size() >= 2) {
    if (to.next == to.end) return codecvt_base::partial;
    const char32_t c = next_utf16_scalar(from, maxcode, mode);
    if (c == incomplete) return codecvt_base::partial;
    if (c > maxcode) return codecvt_base::error;
    *to.next++ = static_cast<C>(c);
  }
  return codecvt_base::ok;
}

// Code points to UTF-16 bytes.
template <class C>
codecvt_base::result ucs4_to_utf16(elems<const C>& from, out_bytes& to, char32_t maxcode,
                                   int mode) {
  if (!emit_utf16_bom(to, mode)) return codecvt_base::partial;
  while (from.next != from.end) {
    const char32_t c = value_of(*from.next);
    if (c > maxcode) return codecvt_base::error;
    if (c > max_bmp) {
      if (!put_surrogate_pair(to, c, mode)) return codecvt_base::partial;
    } else {
      if (to.size() < 2) return codecvt_base::partial;
      write_unit(to.next, c, mode);
      to.next += 2;
    }
    ++from.next;
  }
  return codecvt_base::ok;
}

// The bytes that make up at most `max` code points.
size_t utf8_span_ucs4(in_bytes from, char32_t maxcode, size_t max, int mode) {
  const unsigned char* const start = from.next;
  consume_utf8_bom(from, mode);
  char32_t c = 0;
  while (max-- && c <= maxcode) c = next_utf8_scalar(from, maxcode);
  return static_cast<size_t>(from.next - start);
}

// The bytes that make up at most `max` UTF-16 units: a character needing a
// pair is not counted when only one unit of room is left.
size_t utf8_span_utf16(in_bytes from, char32_t maxcode, size_t max, int mode) {
  const unsigned char* const start = from.next;
  consume_utf8_bom(from, mode);
  size_t units = 0;
  while (units + 1 < max) {
    const char32_t c = next_utf8_scalar(from, maxcode);
    if (c > maxcode) break;
    units += c > max_bmp ? 2 : 1;
  }
  if (units + 1 == max) next_utf8_scalar(from, maxcode < max_bmp ? maxcode : max_bmp);
  return static_cast<size_t>(from.next - start);
}

size_t utf16_span(in_bytes from, char32_t maxcode, size_t max, int mode) {
  const unsigned char* const start = from.next;
  consume_utf16_bom(from, mode);
  char32_t c = 0;
  while (max-- && c <= maxcode) c = next_utf16_scalar(from, maxcode, mode);
  return static_cast<size_t>(from.next - start);
}

// The facets' side: byte pointers in and out, final positions stored
// whatever the result.

template <class E>
in_bytes bytes_in(const E* from, const E* end) {
  return {reinterpret_cast<const unsigned char*>(from), reinterpret_cast<const unsigned char*>(end)};
}

template <class E>
out_bytes bytes_out(E* to, E* end) {
  return {reinterpret_cast<unsigned char*>(to), reinterpret_cast<unsigned char*>(end)};
}

template <class E>
const E* advanced(const E* from, const in_bytes& r) {
  return from + (r.next - reinterpret_cast<const unsigned char*>(from));
}

template <class E>
E* advanced(E* to, const out_bytes& r) {
  return to + (r.next - reinterpret_cast<unsigned char*>(to));
}

int as_int(size_t n) { return static_cast<int>(n); }

}  // namespace

// The standard facets: UTF-8 outside, UTF-16 or code points inside.

#define _TESSEL_UNICODE_FACET_COMMON(_Class, _Name)                                             \
  _Class::~_Name() {}                                                                            \
  codecvt_base::result _Class::do_unshift(state_type&, extern_type* __to, extern_type*,         \
                                          extern_type*& __to_next) const {                      \
    __to_next = __to;                                                                            \
    return noconv;                                                                               \
  }                                                                                              \
  int _Class::do_encoding() const noexcept { return 0; }                                         \
  bool _Class::do_always_noconv() const noexcept { return false; }

// UTF-16 in memory, UTF-8 outside.
#define _TESSEL_UTF16_FACET(_Class, _Maxcode, _Mode, _Surrogates, _MaxLength)                    \
  codecvt_base::result _Class::do_out(state_type&, const intern_type* __from,                  \
                                      const intern_type* __from_end,                           \
                                      const intern_type*& __from_next, extern_type* __to,       \
                                      extern_type* __to_end, extern_type*& __to_next) const {   \
    elems<const intern_type> __f{__from, __from_end};                                           \
    out_bytes __t = bytes_out(__to, __to_end);                                                   \
    const result __r = utf16_to_utf8(__f, __t, _Maxcode, _Mode, _Surrogates);                    \
    __from_next = __f.next;                                                                      \
    __to_next = advanced(__to, __t);                                                             \
    return __r;                                                                                  \
  }                                                                                              \
  codecvt_base::result _Class::do_in(state_type&, const extern_type* __from,                   \
                                     const extern_type* __from_end,                            \
                                     const extern_type*& __from_next, intern_type* __to,        \
                                     intern_type* __to_end, intern_type*& __to_next) const {    \
    in_bytes __f = bytes_in(__from, __from_end);                                                 \
    elems<intern_type> __t{__to, __to_end};                                                      \
    const result __r = utf8_to_utf16(__f, __t, _Maxcode, _Mode, _Surrogates);                    \
    __from_next = advanced(__from, __f);                                                         \
    __to_next = __t.next;                                                                        \
    return __r;                                                                                  \
  }                                                                                              \
  int _Class::do_length(state_type&, const extern_type* __from, const extern_type* __end,       \
                        size_t __max) const {                                                    \
    return _Surrogates ? as_int(utf8_span_utf16(bytes_in(__from, __end), _Maxcode, __max, _Mode)) \
                       : as_int(utf8_span_ucs4(bytes_in(__from, __end), _Maxcode, __max, _Mode));  \
  }                                                                                              \
  int _Class::do_max_length() const noexcept { return _MaxLength; }

// Code points in memory, UTF-8 outside.
#define _TESSEL_UTF32_FACET(_Class, _Maxcode, _Mode, _MaxLength)                                 \
  codecvt_base::result _Class::do_out(state_type&, const intern_type* __from,                  \
                                      const intern_type* __from_end,                           \
                                      const intern_type*& __from_next, extern_type* __to,       \
                                      extern_type* __to_end, extern_type*& __to_next) const {   \
    elems<const intern_type> __f{__from, __from_end};                                           \
    out_bytes __t = bytes_out(__to, __to_end);                                                   \
    const result __r = ucs4_to_utf8(__f, __t, _Maxcode, _Mode);                                  \
    __from_next = __f.next;                                                                      \
    __to_next = advanced(__to, __t);                                                             \
    return __r;                                                                                  \
  }                                                                                              \
  codecvt_base::result _Class::do_in(state_type&, const extern_type* __from,                   \
                                     const extern_type* __from_end,                            \
                                     const extern_type*& __from_next, intern_type* __to,        \
                                     intern_type* __to_end, intern_type*& __to_next) const {    \
    in_bytes __f = bytes_in(__from, __from_end);                                                 \
    elems<intern_type> __t{__to, __to_end};                                                      \
    const result __r = utf8_to_ucs4(__f, __t, _Maxcode, _Mode);                                  \
    __from_next = advanced(__from, __f);                                                         \
    __to_next = __t.next;                                                                        \
    return __r;                                                                                  \
  }                                                                                              \
  int _Class::do_length(state_type&, const extern_type* __from, const extern_type* __end,       \
                        size_t __max) const {                                                    \
    return as_int(utf8_span_ucs4(bytes_in(__from, __end), _Maxcode, __max, _Mode));             \
  }                                                                                              \
  int _Class::do_max_length() const noexcept { return _MaxLength; }

// Code points (or UCS-2) in memory, UTF-16 bytes outside.
#define _TESSEL_UTF16_BYTES_FACET(_Class, _Maxcode, _MaxLength)                                  \
  int _Class::do_length(state_type&, const extern_type* __from, const extern_type* __end,       \
                        size_t __max) const {                                                    \
    return as_int(utf16_span(bytes_in(__from, __end), _Maxcode, __max, _M_mode));               \
  }                                                                                              \
  int _Class::do_max_length() const noexcept { return _MaxLength; }

typedef codecvt<char16_t, char, mbstate_t> codecvt_c16;
typedef codecvt<char32_t, char, mbstate_t> codecvt_c32;
typedef codecvt<char16_t, char8_t, mbstate_t> codecvt_c16_u8;
typedef codecvt<char32_t, char8_t, mbstate_t> codecvt_c32_u8;

_TESSEL_UNICODE_FACET_COMMON(codecvt_c16, codecvt)
_TESSEL_UTF16_FACET(codecvt_c16, max_code_point, 0, true, 4)
_TESSEL_UNICODE_FACET_COMMON(codecvt_c32, codecvt)
_TESSEL_UTF32_FACET(codecvt_c32, max_code_point, 0, 4)
_TESSEL_UNICODE_FACET_COMMON(codecvt_c16_u8, codecvt)
_TESSEL_UTF16_FACET(codecvt_c16_u8, max_code_point, 0, true, 4)
_TESSEL_UNICODE_FACET_COMMON(codecvt_c32_u8, codecvt)
_TESSEL_UTF32_FACET(codecvt_c32_u8, max_code_point, 0, 4)

// The configurable bases. Their byte order in memory is always the
// machine's; the mode's header bits apply.

#define _TESSEL_HEADER_LENGTH(_Plain, _WithHeader) \
  (_M_mode & consume_header ? (_WithHeader) : (_Plain))

_TESSEL_UNICODE_FACET_COMMON(__codecvt_utf8_base<char16_t>, __codecvt_utf8_base)
_TESSEL_UTF16_FACET(__codecvt_utf8_base<char16_t>, cap(_M_maxcode, max_bmp), _M_mode, false,
                    _TESSEL_HEADER_LENGTH(3, 6))
_TESSEL_UNICODE_FACET_COMMON(__codecvt_utf8_base<char32_t>, __codecvt_utf8_base)
_TESSEL_UTF32_FACET(__codecvt_utf8_base<char32_t>, cap(_M_maxcode, max_code_point), _M_mode,
                    _TESSEL_HEADER_LENGTH(4, 7))
_TESSEL_UNICODE_FACET_COMMON(__codecvt_utf8_base<wchar_t>, __codecvt_utf8_base)
_TESSEL_UTF32_FACET(__codecvt_utf8_base<wchar_t>, cap(_M_maxcode, max_code_point), _M_mode,
                    _TESSEL_HEADER_LENGTH(4, 7))

_TESSEL_UNICODE_FACET_COMMON(__codecvt_utf8_utf16_base<char16_t>, __codecvt_utf8_utf16_base)
_TESSEL_UTF16_FACET(__codecvt_utf8_utf16_base<char16_t>, cap(_M_maxcode, max_code_point),
                    _M_mode, true, _TESSEL_HEADER_LENGTH(4, 7))
_TESSEL_UNICODE_FACET_COMMON(__codecvt_utf8_utf16_base<char32_t>, __codecvt_utf8_utf16_base)
_TESSEL_UTF16_FACET(__codecvt_utf8_utf16_base<char32_t>, cap(_M_maxcode, max_code_point),
                    _M_mode, true, _TESSEL_HEADER_LENGTH(4, 7))
_TESSEL_UNICODE_FACET_COMMON(__codecvt_utf8_utf16_base<wchar_t>, __codecvt_utf8_utf16_base)
_TESSEL_UTF16_FACET(__codecvt_utf8_utf16_base<wchar_t>, cap(_M_maxcode, max_code_point),
                    _M_mode, true, _TESSEL_HEADER_LENGTH(4, 7))

// UCS-4 as UTF-16 bytes: an odd byte left over is not UTF-16.
#define _TESSEL_UTF16_BYTES_UCS4(_Class)                                                         \
  codecvt_base::result _Class::do_out(state_type&, const intern_type* __from,                  \
                                      const intern_type* __from_end,                           \
                                      const intern_type*& __from_next, extern_type* __to,       \
                                      extern_type* __to_end, extern_type*& __to_next) const {   \
    elems<const intern_type> __f{__from, __from_end};                                           \
    out_bytes __t = bytes_out(__to, __to_end);                                                   \
    const result __r = ucs4_to_utf16(__f, __t, cap(_M_maxcode, max_code_point), _M_mode);        \
    __from_next = __f.next;                                                                      \
    __to_next = advanced(__to, __t);                                                             \
    return __r;                                                                                  \
  }                                                                                              \
  codecvt_base::result _Class::do_in(state_type&, const extern_type* __from,                   \
                                     const extern_type* __from_end,                            \
                                     const extern_type*& __from_next, intern_type* __to,        \
                                     intern_type* __to_end, intern_type*& __to_next) const {    \
    in_bytes __f = bytes_in(__from, __from_end);                                                 \
    elems<intern_type> __t{__to, __to_end};                                                      \
    result __r = utf16_to_ucs4(__f, __t, cap(_M_maxcode, max_code_point), _M_mode);             \
    if (__r == ok && __f.next != __f.end) __r = error;                                           \
    __from_next = advanced(__from, __f);                                                         \
    __to_next = __t.next;                                                                        \
    return __r;                                                                                  \
  }

_TESSEL_UNICODE_FACET_COMMON(__codecvt_utf16_base<char32_t>, __codecvt_utf16_base)
_TESSEL_UTF16_BYTES_UCS4(__codecvt_utf16_base<char32_t>)
_TESSEL_UTF16_BYTES_FACET(__codecvt_utf16_base<char32_t>, cap(_M_maxcode, max_code_point),
                          _TESSEL_HEADER_LENGTH(4, 6))
_TESSEL_UNICODE_FACET_COMMON(__codecvt_utf16_base<wchar_t>, __codecvt_utf16_base)
_TESSEL_UTF16_BYTES_UCS4(__codecvt_utf16_base<wchar_t>)
_TESSEL_UTF16_BYTES_FACET(__codecvt_utf16_base<wchar_t>, cap(_M_maxcode, max_code_point),
                          _TESSEL_HEADER_LENGTH(4, 6))

// UCS-2 as UTF-16 bytes: no surrogates either way.
_TESSEL_UNICODE_FACET_COMMON(__codecvt_utf16_base<char16_t>, __codecvt_utf16_base)
_TESSEL_UTF16_BYTES_FACET(__codecvt_utf16_base<char16_t>, cap(_M_maxcode, max_bmp),
                          _TESSEL_HEADER_LENGTH(2, 4))

codecvt_base::result __codecvt_utf16_base<char16_t>::do_out(
    state_type&, const intern_type* __from, const intern_type* __from_end,
    const intern_type*& __from_next, extern_type* __to, extern_type* __to_end,
    extern_type*& __to_next) const {
  const char32_t __maxcode = cap(_M_maxcode, max_bmp);
  out_bytes __t = bytes_out(__to, __to_end);
  result __r = ok;
  if (!emit_utf16_bom(__t, _M_mode)) {
    __r = partial;
  } else {
    for (;;) {
      if (__from == __from_end || __t.size() < 2) {
        __r = __from == __from_end ? ok : partial;
        break;
      }
      const char32_t __c = *__from;
      if (high_surrogate(__c) || low_surrogate(__c) || __c > __maxcode) {
        __r = error;
        break;
      }
      write_unit(__t.next, __c, _M_mode);
      __t.next += 2;
      ++__from;
    }
  }
  __from_next = __from;
  __to_next = advanced(__to, __t);
  return __r;
}

codecvt_base::result __codecvt_utf16_base<char16_t>::do_in(
    state_type&, const extern_type* __from, const extern_type* __from_end,
    const extern_type*& __from_next, intern_type* __to, intern_type* __to_end,
    intern_type*& __to_next) const {
  const char32_t __maxcode = cap(_M_maxcode, max_bmp);
  in_bytes __f = bytes_in(__from, __from_end);
  int __mode = _M_mode;
  consume_utf16_bom(__f, __mode);
  result __r = ok;
  while (__f.size() >= 2 && __to != __to_end) {
    const char32_t __c = next_utf16_scalar(__f, __maxcode, __mode);
    if (__c > __maxcode) {  // pairs, lone surrogates, incomplete pairs
      __r = error;
      break;
    }
    *__to++ = static_cast<char16_t>(__c);
  }
  if (__r == ok) __r = __f.size() == 0 ? ok : __f.size() == 1 ? error : partial;
  __from_next = advanced(__from, __f);
  __to_next = __to;
  return __r;
}

#undef _TESSEL_UTF16_BYTES_UCS4
#undef _TESSEL_HEADER_LENGTH
#undef _TESSEL_UTF16_BYTES_FACET
#undef _TESSEL_UTF32_FACET
#undef _TESSEL_UTF16_FACET
#undef _TESSEL_UNICODE_FACET_COMMON

}  // namespace std
