// Strict UTF-8 both ways: shortest forms only, no surrogates, nothing
// above U+10FFFF. decode() takes one character; decode_run() and
// encode_run() convert the well-formed stretch at the start of a buffer,
// with the ASCII in it a block at a time, and stop before anything else
// (an invalid or truncated sequence, a value above a maximum or without a
// form, a character the output has no room for) for their caller to
// settle. The Unicode converters convert with them, and the wide converter
// of a UTF-8 locale before it hands anything else to the C library.
#ifndef TESSEL_SRC_LOCALE_UTF8_H
#define TESSEL_SRC_LOCALE_UTF8_H

namespace __zarn_cxx {
namespace utf8 {

const char32_t invalid = 0xFFFFFFFF;     // not a valid sequence
const char32_t incomplete = 0xFFFFFFFE;  // more input needed

inline bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// How decode() reads a form by its first byte's top five bits, with the
// bytes taken as one big-endian word: the payload bits, the continuation
// bits that must be 10, the shift that right-aligns the payload once it
// is gathered as if of four bytes, and the range of values the length may
// take (from the least, not overlong). Continuation bytes and F8..FF as
// first bytes fail the continuation test. At namespace scope so that it
// stays local to each unit: an inline function's static locals would be
// exported.
struct form {
  unsigned payload;
  unsigned tail_mask;
  unsigned tail_bits;
  unsigned char shift;
  unsigned char len;
  char32_t least;
  char32_t span;  // 0x10FFFF - least
};
#define TESSEL_UTF8_FORM(payload, tail, shift, len, least) \
  { payload, tail, tail & 0x808080, shift, len, least, 0x10FFFF - least }
#define TESSEL_UTF8_1 TESSEL_UTF8_FORM(0x7F000000, 0, 18, 1, 0)
#define TESSEL_UTF8_2 TESSEL_UTF8_FORM(0x1F3F0000, 0xC00000, 12, 2, 0x80)
#define TESSEL_UTF8_3 TESSEL_UTF8_FORM(0x0F3F3F00, 0xC0C000, 6, 3, 0x800)
#define TESSEL_UTF8_4 TESSEL_UTF8_FORM(0x073F3F3F, 0xC0C0C0, 0, 4, 0x10000)
#define TESSEL_UTF8_NO \
  { 0, 0, 1, 0, 1, 0, 0 }
#define TESSEL_UTF8_X8(row) row, row, row, row, row, row, row, row
const form forms[32] = {
    TESSEL_UTF8_X8(TESSEL_UTF8_1),
    TESSEL_UTF8_X8(TESSEL_UTF8_1),   // 00..7F
    TESSEL_UTF8_X8(TESSEL_UTF8_NO),  // 80..BF
    TESSEL_UTF8_2,
    TESSEL_UTF8_2,
    TESSEL_UTF8_2,
    TESSEL_UTF8_2,  // C0..DF
    TESSEL_UTF8_3,
    TESSEL_UTF8_3,   // E0..EF
    TESSEL_UTF8_4,   // F0..F7
    TESSEL_UTF8_NO,  // F8..FF
};
#undef TESSEL_UTF8_X8
#undef TESSEL_UTF8_NO
#undef TESSEL_UTF8_4
#undef TESSEL_UTF8_3
#undef TESSEL_UTF8_2
#undef TESSEL_UTF8_1
#undef TESSEL_UTF8_FORM

// The code point at next (before end), stepping past it; or `invalid` or
// `incomplete`, leaving next where it was. Inlined into the conversion
// loops, where next stays in a register.
__attribute__((__always_inline__)) inline char32_t decode(const unsigned char*& next,
                                                          const unsigned char* end) {
  const decltype(end - next) avail = end - next;
  const unsigned char c1 = next[0];
  if (avail >= 4) {
    // Four bytes at hand: the whole form checked at once, by the table, in
    // place of a branch per byte or per width, which text of mixed widths
    // mispredicts. Anything that fails is sorted out below.
    unsigned word;
    __builtin_memcpy(&word, next, 4);
    if (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) word = __builtin_bswap32(word);
    const form& f = forms[word >> 27];
    const unsigned x = word & f.payload;
    const char32_t v =
        (((x >> 6) & 0x3FC0000) | ((x >> 4) & 0x3F000) | ((x >> 2) & 0xFC0) | (x & 0x3F)) >>
        f.shift;
    if (((word & f.tail_mask) == f.tail_bits) & (v - f.least <= f.span) & (v - 0xD800 >= 0x800)) {
      next += f.len;
      return v;
    }
  }
  if (c1 < 0x80) {
    ++next;
    return c1;
  }
  char32_t c;
  int len;
  if (c1 < 0xC2) {
    return invalid;
  } else if (c1 < 0xE0) {
    if (avail < 2) return incomplete;
    const unsigned char c2 = next[1];
    if (!continuation(c2)) return invalid;
    c = (char32_t(c1 & 0x1F) << 6) | (c2 & 0x3F);
    len = 2;
  } else if (c1 < 0xF0) {
    if (avail < 3) return incomplete;
    const unsigned char c2 = next[1];
    // Overlong forms, and the surrogates (ED A0..BF), are not UTF-8.
    if (!continuation(c2) || (c1 == 0xE0 && c2 < 0xA0) || (c1 == 0xED && c2 >= 0xA0))
      return invalid;
    const unsigned char c3 = next[2];
    if (!continuation(c3)) return invalid;
    c = (char32_t(c1 & 0x0F) << 12) | (char32_t(c2 & 0x3F) << 6) | (c3 & 0x3F);
    len = 3;
  } else if (c1 <= 0xF4) {
    if (avail < 4) return incomplete;
    const unsigned char c2 = next[1];
    if (!continuation(c2) || (c1 == 0xF0 && c2 < 0x90) || (c1 == 0xF4 && c2 >= 0x90))
      return invalid;
    const unsigned char c3 = next[2];
    const unsigned char c4 = next[3];
    if (!continuation(c3) || !continuation(c4)) return invalid;
    c = (char32_t(c1 & 0x07) << 18) | (char32_t(c2 & 0x3F) << 12) | (char32_t(c3 & 0x3F) << 6) |
        (c4 & 0x3F);
    len = 4;
  } else {
    return invalid;
  }
  next += len;
  return c;
}

// The runs' blocks: eight elements of a width, as unsigned lanes; the
// signed ones of the width hold masks.
template <class U, class S>
struct lanes_as {
  typedef U unit;
  typedef U type __attribute__((__ext_vector_type__(8)));
  typedef S mask __attribute__((__ext_vector_type__(8)));
};
template <unsigned Size>
struct lanes_of;
template <>
struct lanes_of<1> : lanes_as<unsigned char, signed char> {};
template <>
struct lanes_of<2> : lanes_as<unsigned short, short> {};
template <>
struct lanes_of<4> : lanes_as<unsigned, int> {};
typedef lanes_of<1>::type byte_lanes;
typedef lanes_of<1>::mask flag_lanes;

// The lanes of a block before the first flagged one (a flag lane is 0 or
// all ones, 0x80 enough).
inline int lanes_before(unsigned long long flags) {
  return (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? __builtin_ctzll(flags)
                                                    : __builtin_clzll(flags)) /
         8;
}

// Eight lanes from `8 - n` on are a mask of the first n lanes.
#define TESSEL_UTF8_FIRST \
  { -1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0 }
const signed char first_8[16] = TESSEL_UTF8_FIRST;
const short first_16[16] = TESSEL_UTF8_FIRST;
const int first_32[16] = TESSEL_UTF8_FIRST;
#undef TESSEL_UTF8_FIRST
inline const signed char* first_lanes(signed char) { return first_8; }
inline const short* first_lanes(short) { return first_16; }
inline const int* first_lanes(int) { return first_32; }

// Stores the first n lanes of a block at `to` and leaves the rest of its
// eight as they were: one store of the block blended with what is there,
// in place of a branch per element, which mixed text mispredicts; nothing
// past what converts changes.
template <unsigned Size>
__attribute__((__always_inline__)) inline void store_first(
    void* to, const typename lanes_of<Size>::type& block, int n) {
  typedef typename lanes_of<Size>::type lanes;
  typedef typename lanes_of<Size>::mask mask;
  lanes keep;
  __builtin_memcpy(&keep, first_lanes(mask()[0]) + 8 - n, sizeof keep);
  lanes old;
  __builtin_memcpy(&old, to, sizeof old);
  const lanes merged = (block & keep) | (old & ~keep);
  __builtin_memcpy(to, &merged, sizeof merged);
}

// Where decode_run() puts what it decodes: room() elements left; block()
// takes the first n (at most 8) of eight ASCII bytes, put() one value.
template <class C>
struct elements {
  C* next;
  C* end;
  decltype(end - next) room() const { return end - next; }
  void block(const byte_lanes& bytes, int n) {
    const typename lanes_of<sizeof(C)>::type wide =
        __builtin_convertvector(bytes, typename lanes_of<sizeof(C)>::type);
    if (n == 8)
      __builtin_memcpy(next, &wide, sizeof wide);
    else
      store_first<sizeof(C)>(next, wide, n);
    next += n;
  }
  void put(char32_t c) { *next++ = static_cast<C>(c); }
};

// Only counts them, for the length of a conversion.
struct counter {
  decltype(sizeof 0) left;
  decltype(sizeof 0) room() const { return left; }
  void block(const byte_lanes&, int n) { left -= static_cast<decltype(sizeof 0)>(n); }
  void put(char32_t) { --left; }
};

// The well-formed UTF-8 at the start of [from, end) into `out`, up to the
// first character that is not, is above `max` (at least 0x7F, at most
// U+10FFFF, or 0xFFFF for elements of two bytes) or finds no room; from
// ends past what converted.
template <class Out>
__attribute__((__always_inline__)) inline void decode_run(const unsigned char*& from,
                                                          const unsigned char* end, Out& out,
                                                          char32_t max) {
  const unsigned char* p = from;
  while (p != end && out.room() != 0) {
    if (end - p >= 8 && out.room() >= 8) {
      // Eight bytes a step: the ASCII ones before the first that is not
      // are stored at once.
      byte_lanes block;
      __builtin_memcpy(&block, p, 8);
      unsigned long long high;
      __builtin_memcpy(&high, &block, 8);
      high &= 0x8080808080808080ull;
      if (!high) {
        out.block(block, 8);
        p += 8;
        continue;
      }
      const int ascii = lanes_before(high);
      out.block(block, ascii);
      p += ascii;
    }
    const unsigned char* const start = p;
    const char32_t c = decode(p, end);  // `invalid` and `incomplete` are above any max
    if (c > max) {
      p = start;
      break;
    }
    out.put(c);
  }
  from = p;
}

template <class C>
__attribute__((__always_inline__)) inline void decode_run(const unsigned char*& from,
                                                          const unsigned char* end, C*& to,
                                                          C* to_end, char32_t max) {
  elements<C> out = {to, to_end};
  decode_run(from, end, out, max);
  to = out.next;
}

// encode_run()'s marker bits of a form by its length, first byte lowest.
const unsigned form_marks[5] = {0, 0, 0x80C0, 0x8080E0, 0x808080F0};

// The values of [from, end) (elements of 2 or 4 bytes, as unsigned) into
// UTF-8 at [to, to_end), up to the first that is above `max` (at most
// U+10FFFF, at least 0x7F), a surrogate or without room for its form; from
// and to end past what converted.
template <class C>
__attribute__((__always_inline__)) inline void encode_run(const C*& from, const C* end,
                                                          unsigned char*& to, unsigned char* to_end,
                                                          char32_t max) {
  typedef typename lanes_of<sizeof(C)>::type lanes;
  const C* p = from;
  unsigned char* t = to;
  while (p != end) {
    if (end - p >= 8 && to_end - t >= 8) {
      // Eight elements a step: their low bytes stored at once as far as
      // the first that is not ASCII.
      lanes block;
      __builtin_memcpy(&block, p, sizeof block);
      const byte_lanes low = __builtin_convertvector(block, byte_lanes);
      const flag_lanes wide = __builtin_convertvector(block > 0x7F, flag_lanes);
      unsigned long long high;
      __builtin_memcpy(&high, &wide, 8);
      if (!high) {
        __builtin_memcpy(t, &low, 8);
        p += 8;
        t += 8;
        continue;
      }
      const int ascii = lanes_before(high);
      store_first<1>(t, low, ascii);
      p += ascii;
      t += ascii;
    }
    const char32_t c = static_cast<typename lanes_of<sizeof(C)>::unit>(*p);
    if (c < 0x80) {
      if (t == to_end) break;
      *t++ = static_cast<unsigned char>(c);
      ++p;
      continue;
    }
    if (c > max || c - 0xD800 < 0x800) break;
    const unsigned len = 2u + (c >= 0x800) + (c >= 0x10000);
    if (to_end - t < static_cast<decltype(to_end - t)>(len)) break;
    // The four-byte form's payload, first byte lowest; a shorter form is
    // its tail (the leading groups are zero), and the markers go on that.
    // Two stores of two bytes, overlapping for three and the same for two,
    // in place of a branch by length.
    unsigned w =
        (c >> 18) | ((c >> 4) & 0x3F00) | ((c << 10) & 0x3F0000) | ((c << 24) & 0x3F000000);
    w = (w >> (8 * (4 - len))) | form_marks[len];
    if (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__) w = __builtin_bswap32(w);
    unsigned char seq[4];
    __builtin_memcpy(seq, &w, 4);
    __builtin_memcpy(t, seq, 2);
    __builtin_memcpy(t + len - 2, seq + len - 2, 2);
    t += len;
    ++p;
  }
  from = p;
  to = t;
}

}  // namespace utf8
}  // namespace __zarn_cxx

#endif
