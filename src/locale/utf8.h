// Strict UTF-8 decoding, one character at a time: shortest forms only, no
// surrogates, nothing above U+10FFFF. The Unicode converters read with it,
// and the wide converter of a UTF-8 locale decodes the well-formed part of
// its input with it before handing anything else to the C library.
#ifndef TESSEL_SRC_LOCALE_UTF8_H
#define TESSEL_SRC_LOCALE_UTF8_H

namespace __zarn_cxx {
namespace utf8 {

const char32_t invalid = 0xFFFFFFFF;     // not a valid sequence
const char32_t incomplete = 0xFFFFFFFE;  // more input needed

inline bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// decode()'s tables by sequence length, at namespace scope so that they
// stay local to each unit: an inline function's static locals would be
// exported.
const unsigned lead_bits[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
const unsigned tail_mask[5] = {0, 0, 0xC00000, 0xC0C000, 0xC0C0C0};
const char32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};

// The code point at next (before end), stepping past it; or `invalid` or
// `incomplete`, leaving next where it was. Inlined into the conversion
// loops, where next stays in a register.
__attribute__((__always_inline__)) inline char32_t decode(const unsigned char*& next,
                                                          const unsigned char* end) {
  const decltype(end - next) avail = end - next;
  const unsigned char c1 = next[0];
  if (avail >= 4) {
    // Four bytes at hand: the whole form checked at once, with tables by
    // length in place of a branch per byte or per width, which text of
    // mixed widths mispredicts. Anything that fails is sorted out below.
    const unsigned len = 1u + (c1 >= 0x80) + (c1 >= 0xE0) + (c1 >= 0xF0);
    const unsigned tail = (unsigned(next[1]) << 16) | (unsigned(next[2]) << 8) | next[3];
    const char32_t v = (((c1 & lead_bits[len]) << 18) | ((tail & 0x3F0000) >> 4) |
                        ((tail & 0x3F00) >> 2) | (tail & 0x3F)) >>
                       (6 * (4 - len));
    if (((c1 < 0x80) | (c1 >= 0xC2)) & (c1 <= 0xF4) &
        ((tail & tail_mask[len]) == (tail_mask[len] & 0x808080)) & (v >= least[len]) &
        (v <= 0x10FFFF) & (v - 0xD800 >= 0x800)) {
      next += len;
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

}  // namespace utf8
}  // namespace __zarn_cxx

#endif
