// The Unicode converters, one table over every form: valid, overlong,
// surrogate, beyond U+10FFFF, truncated and room-limited input, byte order
// marks read and written, maximum code points; the exact positions each
// call stops at. The same table runs on both targets.
#include <codecvt>
#include <initializer_list>
#include <locale>
#include <stdio.h>
#include <string.h>

#include "check.h"

namespace {

typedef std::codecvt_base cb;

// Up to 16 bytes or elements.
struct Text {
  unsigned long v[16];
  int n;
  Text(std::initializer_list<unsigned long> l) : v(), n(0) {
    for (unsigned long x : l) v[n++] = x;
  }
};

struct Outcome {
  int result;
  long from;  // elements consumed
  Text out;
  Outcome() : result(-1), from(-1), out({}) {}
};

// A facet whose destructor a test may run.
template <class F>
struct Local : F {
  Local() : F() {}
};

template <class F>
const F& facet() {
  static Local<F> f;
  return f;
}

template <class T>
unsigned long value(T c) {
  // Elements are compared as unsigned values of their own width.
  return sizeof(T) == 1   ? static_cast<unsigned char>(c)
         : sizeof(T) == 2 ? static_cast<char16_t>(c)
                          : static_cast<char32_t>(c);
}

// One conversion of src into room for `room` elements, From to To, through
// `call` (the facet's in or out). The output is pre-filled so that a write
// past to_next would show.
template <class F, class From, class To, class Call>
Outcome run(const Text& src, size_t room, Call call) {
  From from[16];
  To to[16];
  for (int i = 0; i < src.n; ++i) from[i] = static_cast<From>(src.v[i]);
  for (To& c : to) c = static_cast<To>(0x5A);
  const From* from_next = nullptr;
  To* to_next = nullptr;
  std::mbstate_t st{};
  Outcome o;
  o.result = (facet<F>().*call)(st, from, from + src.n, from_next, to, to + room, to_next);
  o.from = from_next - from;
  for (To* p = to; p < to_next; ++p) o.out.v[o.out.n++] = value(*p);
  if (to_next < to + 16 && *to_next != static_cast<To>(0x5A)) o.out.n = -1;
  return o;
}

template <class F>
Outcome run_in(const Text& src, size_t room) {
  return run<F, typename F::extern_type, typename F::intern_type>(src, room, &F::in);
}

template <class F>
Outcome run_out(const Text& src, size_t room) {
  return run<F, typename F::intern_type, typename F::extern_type>(src, room, &F::out);
}

template <class F>
Outcome run_length(const Text& src, size_t max) {
  typedef typename F::extern_type E;
  E from[16];
  for (int i = 0; i < src.n; ++i) from[i] = static_cast<E>(src.v[i]);
  std::mbstate_t st{};
  Outcome o;
  o.result = facet<F>().length(st, from, from + src.n, max);
  return o;
}

struct Conv {
  const char* name;
  Outcome (*in)(const Text&, size_t);
  Outcome (*out)(const Text&, size_t);
  Outcome (*length)(const Text&, size_t);
  int max_length;
  int (*encoding)();
  bool (*noconv)();
  int (*unshift)();
};

template <class F>
int encoding_of() {
  return facet<F>().encoding();
}
template <class F>
bool noconv_of() {
  return facet<F>().always_noconv();
}
template <class F>
int unshift_of() {
  typename F::extern_type buf[4];
  typename F::extern_type* next = nullptr;
  std::mbstate_t st{};
  const int r = facet<F>().unshift(st, buf, buf + 4, next);
  return next == buf ? r : -1;
}

template <class F>
Conv conv(const char* name) {
  return {name,           run_in<F>,    run_out<F>,   run_length<F>, facet<F>().max_length(),
          encoding_of<F>, noconv_of<F>, unshift_of<F>};
}

const std::codecvt_mode both = std::codecvt_mode(std::consume_header | std::generate_header);
const std::codecvt_mode le_gen = std::codecvt_mode(std::little_endian | std::generate_header);

enum Id {
  C16,
  C32,
  C16_U8,
  C32_U8,
  UCS2_UTF8,
  UCS2_UTF8_BOM,
  UTF8_32,
  UTF8_32_BOM,
  UTF8_32_MAX_FF,
  UTF8_32_MAX_40,
  UTF8_32_MAX_HUGE,
  UTF8_W,
  UTF16_32,
  UTF16_32_BOM,
  UTF16_32_LE,
  UTF16_W_GEN,
  UCS2_UTF16,
  UCS2_UTF16_GEN,
  UCS2_UTF16_LE_GEN,
  U8U16_16,
  U8U16_32,
  U8U16_W_BOM,
  conv_count
};

Conv convs[conv_count];

void make_convs() {
  convs[C16] = conv<std::codecvt<char16_t, char, std::mbstate_t> >("codecvt<char16_t, char>");
  convs[C32] = conv<std::codecvt<char32_t, char, std::mbstate_t> >("codecvt<char32_t, char>");
  convs[C16_U8] =
      conv<std::codecvt<char16_t, char8_t, std::mbstate_t> >("codecvt<char16_t, char8_t>");
  convs[C32_U8] =
      conv<std::codecvt<char32_t, char8_t, std::mbstate_t> >("codecvt<char32_t, char8_t>");
  convs[UCS2_UTF8] = conv<std::codecvt_utf8<char16_t> >("codecvt_utf8<char16_t>");
  convs[UCS2_UTF8_BOM] =
      conv<std::codecvt_utf8<char16_t, 0x10ffff, both> >("codecvt_utf8<char16_t, headers>");
  convs[UTF8_32] = conv<std::codecvt_utf8<char32_t> >("codecvt_utf8<char32_t>");
  convs[UTF8_32_BOM] =
      conv<std::codecvt_utf8<char32_t, 0x10ffff, both> >("codecvt_utf8<char32_t, headers>");
  convs[UTF8_32_MAX_FF] = conv<std::codecvt_utf8<char32_t, 0xFF> >("codecvt_utf8<char32_t, 0xFF>");
  convs[UTF8_32_MAX_40] = conv<std::codecvt_utf8<char32_t, 0x40> >("codecvt_utf8<char32_t, 0x40>");
  convs[UTF8_32_MAX_HUGE] =
      conv<std::codecvt_utf8<char32_t, 0xFFFFFFFF> >("codecvt_utf8<char32_t, 0xFFFFFFFF>");
  convs[UTF8_W] = conv<std::codecvt_utf8<wchar_t> >("codecvt_utf8<wchar_t>");
  convs[UTF16_32] = conv<std::codecvt_utf16<char32_t> >("codecvt_utf16<char32_t>");
  convs[UTF16_32_BOM] = conv<std::codecvt_utf16<char32_t, 0x10ffff, std::consume_header> >(
      "codecvt_utf16<char32_t, consume>");
  convs[UTF16_32_LE] = conv<std::codecvt_utf16<char32_t, 0x10ffff, std::little_endian> >(
      "codecvt_utf16<char32_t, little>");
  convs[UTF16_W_GEN] = conv<std::codecvt_utf16<wchar_t, 0x10ffff, std::generate_header> >(
      "codecvt_utf16<wchar_t, generate>");
  convs[UCS2_UTF16] = conv<std::codecvt_utf16<char16_t> >("codecvt_utf16<char16_t>");
  convs[UCS2_UTF16_GEN] = conv<std::codecvt_utf16<char16_t, 0x10ffff, std::generate_header> >(
      "codecvt_utf16<char16_t, generate>");
  convs[UCS2_UTF16_LE_GEN] = conv<std::codecvt_utf16<char16_t, 0x10ffff, le_gen> >(
      "codecvt_utf16<char16_t, little, generate>");
  convs[U8U16_16] = conv<std::codecvt_utf8_utf16<char16_t> >("codecvt_utf8_utf16<char16_t>");
  convs[U8U16_32] = conv<std::codecvt_utf8_utf16<char32_t> >("codecvt_utf8_utf16<char32_t>");
  convs[U8U16_W_BOM] = conv<std::codecvt_utf8_utf16<wchar_t, 0x10ffff, both> >(
      "codecvt_utf8_utf16<wchar_t, headers>");
}

enum Op { IN, OUT, LENGTH };

struct Row {
  Id id;
  Op op;
  Text src;
  size_t room;  // elements of room, or the maximum for LENGTH
  int result;   // for LENGTH: the byte count
  long from;    // elements consumed (unused for LENGTH)
  Text out;
};

const int ok = cb::ok, partial = cb::partial, error = cb::error;

// Pair of U+1F600: D83D DE00; UTF-8 F0 9F 98 80.
const Row rows[] = {
    // UTF-8 to code points.
    {C32, IN, {0xF0, 0x9F, 0x98, 0x80}, 4, ok, 4, {0x1F600}},
    {C32, IN, {0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}, 4, ok, 6, {0x41, 0xE9, 0x20AC}},
    {C32, IN, {0xC0, 0x80}, 4, error, 0, {}},                    // overlong NUL
    {C32, IN, {0xE0, 0x80, 0x80}, 4, error, 0, {}},              // overlong three bytes
    {C32, IN, {0xF0, 0x80, 0x80, 0x80}, 4, error, 0, {}},        // overlong four bytes
    {C32, IN, {0xF4, 0x90, 0x80, 0x80}, 4, error, 0, {}},        // U+110000
    {C32, IN, {0xF8, 0x88, 0x80, 0x80, 0x80}, 4, error, 0, {}},  // five-byte form
    {C32, IN, {0x41, 0x80}, 4, error, 1, {0x41}},                // stray continuation
    {C32, IN, {0x41, 0xC3, 0x41}, 4, error, 1, {0x41}},          // bad continuation
    {C32, IN, {0xED, 0xA0, 0x80}, 4, error, 0, {}},              // encoded surrogate
    {C32, IN, {0x41, 0xED, 0xBF, 0xBF}, 4, error, 1, {0x41}},    // the last one
    {C32, IN, {0xED, 0x9F, 0xBF, 0xEE, 0x80, 0x80}, 4, ok, 6, {0xD7FF, 0xE000}},  // around them
    {C32, IN, {0x41, 0xE2, 0x82}, 4, partial, 1, {0x41}},                         // truncated
    {C32, IN, {0xF0, 0x9F, 0x98}, 4, partial, 0, {}},
    {C32, IN, {0xE2, 0x41}, 4, partial, 0, {}},  // incomplete wins over the bad byte
    {C32, IN, {0x41, 0xE2, 0x82, 0xAC, 0x42}, 2, partial, 4, {0x41, 0x20AC}},
    {C32, IN, {0x41}, 0, partial, 0, {}},
    {C32, IN, {0x41, 0xFF}, 1, partial, 1, {0x41}},  // full before the bad byte
    {C32, IN, {}, 4, ok, 0, {}},
    // Code points to UTF-8.
    {C32, OUT, {0x1F600}, 4, ok, 1, {0xF0, 0x9F, 0x98, 0x80}},
    {C32, OUT, {0x41, 0x1F600}, 4, partial, 1, {0x41}},  // three bytes of room left
    {C32,
     OUT,
     {0xE9, 0x7FF, 0x800, 0xFFFF},
     16,
     ok,
     4,
     {0xC3, 0xA9, 0xDF, 0xBF, 0xE0, 0xA0, 0x80, 0xEF, 0xBF, 0xBF}},
    {C32, OUT, {0x41, 0x110000}, 8, error, 1, {0x41}},
    {C32, OUT, {0x41, 0x110000}, 1, partial, 1, {0x41}},  // full before the bad value
    {C32, OUT, {0xD800}, 8, error, 0, {}},                // a surrogate has no UTF-8 form
    {C32, OUT, {0x41, 0xDFFF, 0x42}, 8, error, 1, {0x41}},
    {C32, OUT, {0xD7FF, 0xE000}, 8, ok, 2, {0xED, 0x9F, 0xBF, 0xEE, 0x80, 0x80}},
    {C32, LENGTH, {0x41, 0xED, 0xA0, 0x80}, 9, 1, 0, {}},
    {C32, LENGTH, {0xF0, 0x9F, 0x98, 0x80, 0x41}, 1, 4, 0, {}},
    {C32, LENGTH, {0xF0, 0x9F, 0x98, 0x80, 0x41}, 9, 5, 0, {}},
    {C32, LENGTH, {0x41, 0xC0, 0x80}, 9, 1, 0, {}},
    {C32, LENGTH, {0x41, 0xE2, 0x82}, 9, 1, 0, {}},

    // UTF-8 to UTF-16 units.
    {C16, IN, {0xF0, 0x9F, 0x98, 0x80}, 1, partial, 0, {}},
    {C16, IN, {0xF0, 0x9F, 0x98, 0x80}, 2, ok, 4, {0xD83D, 0xDE00}},
    {C16, IN, {0x41, 0xF0, 0x9F, 0x98, 0x80}, 2, partial, 1, {0x41}},
    {C16, IN, {0xE2, 0x82}, 2, partial, 0, {}},
    {C16, IN, {0xC0, 0x80}, 2, error, 0, {}},
    {C16, IN, {0xF4, 0x90, 0x80, 0x80}, 2, error, 0, {}},
    {C16, IN, {0x41, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}, 4, error, 1, {0x41}},  // a pair, encoded
    {C16, OUT, {0xDC00}, 8, error, 0, {}},
    {C16, OUT, {0x41, 0xD83D}, 8, partial, 1, {0x41}},
    {C16, OUT, {0xD83D, 0x41}, 8, error, 0, {}},
    {C16, OUT, {0xD83D, 0xDE00, 0x41}, 8, ok, 3, {0xF0, 0x9F, 0x98, 0x80, 0x41}},
    {C16, OUT, {0xD83D, 0xDE00}, 3, partial, 0, {}},
    {C16, LENGTH, {0xF0, 0x9F, 0x98, 0x80, 0x41}, 2, 4, 0, {}},
    {C16, LENGTH, {0xF0, 0x9F, 0x98, 0x80, 0x41}, 1, 0, 0, {}},
    {C16, LENGTH, {0xF0, 0x9F, 0x98, 0x80, 0x41}, 3, 5, 0, {}},
    {C16, LENGTH, {0x41, 0xF0, 0x9F, 0x98, 0x80}, 2, 1, 0, {}},

    // The char8_t forms behave as the char ones.
    {C16_U8, IN, {0xF0, 0x9F, 0x98, 0x80}, 2, ok, 4, {0xD83D, 0xDE00}},
    {C16_U8, OUT, {0xDE00}, 8, error, 0, {}},
    {C16_U8, IN, {0xED, 0xB0, 0x80}, 2, error, 0, {}},
    {C32_U8, IN, {0xED, 0xA0, 0x80}, 2, error, 0, {}},
    {C32_U8, OUT, {0xD800}, 8, error, 0, {}},
    {C16_U8, LENGTH, {0xF0, 0x9F, 0x98, 0x80, 0x41}, 1, 0, 0, {}},
    {C32_U8, IN, {0xC0, 0x80}, 4, error, 0, {}},
    {C32_U8, OUT, {0x110000}, 8, error, 0, {}},
    {C32_U8, OUT, {0x1F600}, 3, partial, 0, {}},
    {C32_U8, OUT, {0x20AC}, 8, ok, 1, {0xE2, 0x82, 0xAC}},

    // UCS-2 from UTF-8: one unit per character, no pairs.
    {UCS2_UTF8, IN, {0xF0, 0x9F, 0x98, 0x80}, 4, error, 0, {}},
    {UCS2_UTF8, IN, {0xE2, 0x82, 0xAC}, 4, ok, 3, {0x20AC}},
    {UCS2_UTF8, IN, {0x41, 0xE2, 0x82}, 4, partial, 1, {0x41}},           // may complete later
    {UCS2_UTF8, IN, {0x41, 0xF0, 0x9F}, 4, error, 1, {0x41}},             // never fits
    {UCS2_UTF8, IN, {0xEF, 0xBB, 0xBF, 0x41}, 4, ok, 4, {0xFEFF, 0x41}},  // mark kept
    {UCS2_UTF8, IN, {0xED, 0xA0, 0x80}, 4, error, 0, {}},
    {UCS2_UTF8, OUT, {0xD83D, 0xDE00}, 8, error, 0, {}},
    {UCS2_UTF8, OUT, {0x20AC}, 2, partial, 0, {}},
    {UCS2_UTF8, LENGTH, {0x41, 0xF0, 0x9F, 0x98, 0x80}, 5, 1, 0, {}},
    {UCS2_UTF8_BOM, IN, {0xEF, 0xBB, 0xBF, 0x41}, 4, ok, 4, {0x41}},
    {UCS2_UTF8_BOM, OUT, {0x41}, 4, ok, 1, {0xEF, 0xBB, 0xBF, 0x41}},
    {UCS2_UTF8_BOM, OUT, {0x41}, 2, partial, 0, {}},
    {UCS2_UTF8_BOM, LENGTH, {0xEF, 0xBB, 0xBF, 0x41, 0x42}, 1, 4, 0, {}},

    // UCS-4 from UTF-8 with a maximum code point.
    {UTF8_32, IN, {0xF0, 0x9F, 0x98, 0x80}, 4, ok, 4, {0x1F600}},
    {UTF8_32, OUT, {0x110000}, 8, error, 0, {}},
    {UTF8_32_BOM, IN, {0xEF, 0xBB, 0xBF, 0xF0, 0x9F, 0x98, 0x80}, 4, ok, 7, {0x1F600}},
    {UTF8_32_BOM, IN, {0xEF, 0xBB}, 4, partial, 0, {}},
    {UTF8_32_BOM, OUT, {0x1F600}, 8, ok, 1, {0xEF, 0xBB, 0xBF, 0xF0, 0x9F, 0x98, 0x80}},
    {UTF8_32_MAX_FF, IN, {0x41, 0xC3, 0xBF, 0xC4, 0x80}, 4, error, 3, {0x41, 0xFF}},
    {UTF8_32_MAX_FF, OUT, {0x41, 0x100}, 8, error, 1, {0x41}},
    {UTF8_32_MAX_FF, LENGTH, {0x41, 0xC4, 0x80}, 5, 1, 0, {}},
    {UTF8_32_MAX_40, IN, {0x40, 0x41}, 4, error, 1, {0x40}},  // stops at the byte
    {UTF8_32_MAX_40, LENGTH, {0x40, 0x41}, 4, 1, 0, {}},
    // A maximum beyond Unicode accepts no more than Unicode.
    {UTF8_32_MAX_HUGE, OUT, {0x41, 0x110000}, 8, error, 1, {0x41}},
    {UTF8_32_MAX_HUGE, IN, {0xF4, 0x90, 0x80, 0x80}, 4, error, 0, {}},
    {UTF8_W, IN, {0xF0, 0x9F, 0x98, 0x80}, 4, ok, 4, {0x1F600}},
    {UTF8_W, OUT, {0x41, 0xFFFFFFFF}, 8, error, 1, {0x41}},
    {UTF8_W, IN, {0x41, 0xED, 0xA0, 0x80}, 4, error, 1, {0x41}},
    {UTF8_W, OUT, {0x41, 0xD800}, 8, error, 1, {0x41}},
    {UTF8_32_MAX_HUGE, IN, {0xED, 0xA0, 0x80}, 4, error, 0, {}},
    {UTF8_32_MAX_HUGE, OUT, {0xDBFF}, 8, error, 0, {}},

    // UCS-4 from UTF-16 bytes, big-endian unless asked.
    {UTF16_32, IN, {0x00, 0x41, 0xD8, 0x3D, 0xDE, 0x00}, 4, ok, 6, {0x41, 0x1F600}},
    {UTF16_32, IN, {0x00, 0x41, 0xD8, 0x3D}, 4, partial, 2, {0x41}},
    {UTF16_32, IN, {0xDC, 0x00}, 4, error, 0, {}},
    {UTF16_32, IN, {0xD8, 0x3D, 0x00, 0x41}, 4, error, 0, {}},
    {UTF16_32, IN, {0x00, 0x41, 0x00}, 4, error, 2, {0x41}},  // odd byte
    {UTF16_32, IN, {0x00, 0x41, 0x00, 0x42}, 1, partial, 2, {0x41}},
    {UTF16_32, IN, {0xFE, 0xFF, 0x00, 0x41}, 4, ok, 4, {0xFEFF, 0x41}},  // not consumed
    {UTF16_32, OUT, {0x41, 0x1F600}, 8, ok, 2, {0x00, 0x41, 0xD8, 0x3D, 0xDE, 0x00}},
    {UTF16_32, OUT, {0x41, 0x1F600}, 5, partial, 1, {0x00, 0x41}},
    {UTF16_32, OUT, {0x41}, 1, partial, 0, {}},
    {UTF16_32, OUT, {0x110000}, 8, error, 0, {}},
    {UTF16_32, OUT, {0xD800}, 8, ok, 1, {0xD8, 0x00}},
    {UTF16_32, LENGTH, {0x00, 0x41, 0xD8, 0x3D, 0xDE, 0x00}, 2, 6, 0, {}},
    {UTF16_32, LENGTH, {0x00, 0x41, 0xDC, 0x00, 0x00, 0x42}, 3, 2, 0, {}},
    {UTF16_32_BOM, IN, {0xFF, 0xFE, 0x41, 0x00}, 4, ok, 4, {0x41}},
    {UTF16_32_BOM, IN, {0x00, 0x41}, 4, ok, 2, {0x41}},  // the facet's order again
    {UTF16_32_BOM, IN, {0xFE, 0xFF, 0x00, 0x41}, 4, ok, 4, {0x41}},
    {UTF16_32_BOM, LENGTH, {0xFF, 0xFE, 0x41, 0x00, 0x42, 0x00}, 1, 4, 0, {}},
    {UTF16_32_LE, IN, {0x41, 0x00, 0x3D, 0xD8, 0x00, 0xDE}, 4, ok, 6, {0x41, 0x1F600}},
    {UTF16_32_LE, OUT, {0x1F600}, 8, ok, 1, {0x3D, 0xD8, 0x00, 0xDE}},
    {UTF16_W_GEN, OUT, {0x41}, 4, ok, 1, {0xFE, 0xFF, 0x00, 0x41}},
    {UTF16_W_GEN, OUT, {0x41}, 1, partial, 0, {}},

    // UCS-2 from UTF-16 bytes.
    {UCS2_UTF16, OUT, {0xDC00}, 8, error, 0, {}},
    {UCS2_UTF16, OUT, {0x41, 0x42}, 3, partial, 1, {0x00, 0x41}},
    {UCS2_UTF16, OUT, {0x41, 0x42}, 4, ok, 2, {0x00, 0x41, 0x00, 0x42}},
    {UCS2_UTF16, IN, {0xD8, 0x3D, 0xDE, 0x00}, 4, error, 0, {}},
    {UCS2_UTF16, IN, {0x00, 0x41, 0xD8, 0x3D}, 4, error, 2, {0x41}},
    {UCS2_UTF16, IN, {0x00, 0x41, 0x00}, 4, error, 2, {0x41}},
    {UCS2_UTF16, IN, {0x00, 0x41, 0x00, 0x42}, 1, partial, 2, {0x41}},
    {UCS2_UTF16, LENGTH, {0x00, 0x41, 0xD8, 0x3D, 0xDE, 0x00}, 4, 2, 0, {}},
    {UCS2_UTF16_GEN, OUT, {0x41}, 4, ok, 1, {0xFE, 0xFF, 0x00, 0x41}},
    {UCS2_UTF16_GEN, OUT, {0x41}, 1, partial, 0, {}},
    {UCS2_UTF16_LE_GEN, OUT, {0x41}, 4, ok, 1, {0xFF, 0xFE, 0x41, 0x00}},

    // UTF-16 units in elements of any width.
    {U8U16_16, IN, {0xF0, 0x9F, 0x98, 0x80, 0x41}, 3, ok, 5, {0xD83D, 0xDE00, 0x41}},
    {U8U16_16, OUT, {0xD83D, 0xDE00, 0x41}, 8, ok, 3, {0xF0, 0x9F, 0x98, 0x80, 0x41}},
    {U8U16_16, OUT, {0x41, 0xD83D}, 8, partial, 1, {0x41}},
    {U8U16_16, LENGTH, {0xF0, 0x9F, 0x98, 0x80, 0x41}, 1, 0, 0, {}},
    {U8U16_16, LENGTH, {0xF0, 0x9F, 0x98, 0x80, 0x41}, 2, 4, 0, {}},
    {U8U16_32, IN, {0xF0, 0x9F, 0x98, 0x80}, 2, ok, 4, {0xD83D, 0xDE00}},
    {U8U16_32, IN, {0xF0, 0x9F, 0x98, 0x80}, 1, partial, 0, {}},
    {U8U16_32, OUT, {0xD83D, 0xDE00}, 8, ok, 2, {0xF0, 0x9F, 0x98, 0x80}},
    {U8U16_32, OUT, {0xDE00}, 8, error, 0, {}},
    {U8U16_16, IN, {0x41, 0xED, 0xA0, 0xBD}, 4, error, 1, {0x41}},
    {U8U16_W_BOM, IN, {0xEF, 0xBB, 0xBF, 0xED, 0xBF, 0xBF}, 4, error, 3, {}},
    {U8U16_W_BOM, IN, {0xEF, 0xBB, 0xBF, 0xF0, 0x9F, 0x98, 0x80}, 4, ok, 7, {0xD83D, 0xDE00}},
    {U8U16_W_BOM, OUT, {0x41}, 8, ok, 1, {0xEF, 0xBB, 0xBF, 0x41}},
};

bool same(const Text& a, const Text& b) {
  if (a.n != b.n) return false;
  for (int i = 0; i < a.n; ++i)
    if (a.v[i] != b.v[i]) return false;
  return true;
}

void print(const char* what, const Text& t) {
  fprintf(stderr, "  %s:", what);
  for (int i = 0; i < t.n; ++i) fprintf(stderr, " %lx", t.v[i]);
  fprintf(stderr, t.n < 0 ? " (written past its end)\n" : "\n");
}

void table() {
  const char* const ops[] = {"in", "out", "length"};
  for (const Row& r : rows) {
    const Conv& c = convs[r.id];
    char label[160];
    snprintf(label, sizeof label, "%s %s, first %lx, room %zu", c.name, ops[r.op],
             r.src.n ? r.src.v[0] : 0ul, r.room);
    if (r.op == LENGTH) {
      const Outcome o = c.length(r.src, r.room);
      CHECK_AT(o.result == r.result, label);
      continue;
    }
    const Outcome o = r.op == IN ? c.in(r.src, r.room) : c.out(r.src, r.room);
    const bool good = o.result == r.result && o.from == r.from && same(o.out, r.out);
    if (!good) {
      fprintf(stderr, "  result %d (want %d), from_next %ld (want %ld)\n", o.result, r.result,
              o.from, r.from);
      print("got", o.out);
      print("want", r.out);
    }
    CHECK_AT(good, label);
  }
}

// What every converter reports about itself.
void properties() {
  const struct {
    Id id;
    int max_length;
  } lengths[] = {{C16, 4},       {C32, 4},           {C16_U8, 4},     {C32_U8, 4},
                 {UCS2_UTF8, 3}, {UCS2_UTF8_BOM, 6}, {UTF8_32, 4},    {UTF8_32_BOM, 7},
                 {UTF16_32, 4},  {UTF16_32_BOM, 6},  {UCS2_UTF16, 2}, {UCS2_UTF16_GEN, 2},
                 {U8U16_16, 4},  {U8U16_W_BOM, 7}};
  for (const auto& l : lengths) CHECK_AT(convs[l.id].max_length == l.max_length, convs[l.id].name);
  for (const Conv& c : convs) {
    CHECK_AT(c.encoding() == 0, c.name);
    CHECK_AT(!c.noconv(), c.name);
    CHECK_AT(c.unshift() == cb::noconv, c.name);
  }
}

// Every locale holds the four standard converters.
void in_locales() {
  const std::locale named("C.UTF-8");
  for (const std::locale* l : {&std::locale::classic(), &named}) {
    CHECK((std::has_facet<std::codecvt<char16_t, char, std::mbstate_t> >(*l)));
    CHECK((std::has_facet<std::codecvt<char32_t, char, std::mbstate_t> >(*l)));
    CHECK((std::has_facet<std::codecvt<char16_t, char8_t, std::mbstate_t> >(*l)));
    CHECK((std::has_facet<std::codecvt<char32_t, char8_t, std::mbstate_t> >(*l)));
    const auto& f = std::use_facet<std::codecvt<char32_t, char, std::mbstate_t> >(*l);
    std::mbstate_t st{};
    const char src[] = "\xE2\x82\xAC";
    const char* from_next;
    char32_t to[2];
    char32_t* to_next;
    CHECK(f.in(st, src, src + 3, from_next, to, to + 2, to_next) == cb::ok);
    CHECK(to_next == to + 1 && to[0] == 0x20AC);
  }
}

// A stream reading in small chunks: a character cut at every possible
// place converts once the rest arrives.
void chunked() {
  const auto& f = facet<std::codecvt_utf8<char16_t> >();
  const char text[] = "a\xC3\xA9\xE2\x82\xAC";
  const int n = sizeof text - 1;
  for (int cut = 1; cut < n; ++cut) {
    char16_t out[8];
    char16_t* to = out;
    const char* from = text;
    std::mbstate_t st{};
    const char* next;
    char16_t* to_next;
    int r = f.in(st, from, text + cut, next, to, out + 8, to_next);
    CHECK_AT(r == cb::ok || r == cb::partial, "first chunk");
    to = to_next;
    r = f.in(st, next, text + n, next, to, out + 8, to_next);
    CHECK_AT(r == cb::ok && next == text + n && to_next == out + 3, "rest");
    CHECK(out[0] == u'a' && out[1] == 0xE9 && out[2] == 0x20AC);
  }
}

}  // namespace

int main() {
  make_convs();
  table();
  properties();
  in_locales();
  chunked();
  return check::report();
}
