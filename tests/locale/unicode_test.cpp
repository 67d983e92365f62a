// The Unicode converters, one table over every form: valid, overlong,
// surrogate, beyond U+10FFFF, truncated and room-limited input, byte order
// marks read and written, maximum code points; the exact positions each
// call stops at. The same table runs on both targets.
#include <codecvt>
#include <initializer_list>
#include <locale>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>

#include "check.h"

namespace {

typedef std::codecvt_base cb;

// Up to 16 bytes or elements.
struct Text {
  // The values are held as unsigned long so that one type serves bytes, UTF-16 units and whole
  // code points; run casts them to the element type of the facet under test.
  unsigned long v[16];
  // Elements in use, at most 16, as the constructor copies its list without a bound of its own. In
  // an Outcome, run sets it to -1 to say that something was written at to_next.
  int n;
  Text(std::initializer_list<unsigned long> l) : v(), n(0) {
    for (unsigned long x : l) v[n++] = x;
  }
};

struct Outcome {
  int result;
  long from;  // elements consumed
  Text out;
  // The -1 values stay in whatever a call does not fill: run_length sets result alone, so its from
  // remains -1 and its out empty.
  Outcome() : result(-1), from(-1), out({}) {}
};

// A facet whose destructor a test may run.
template <class F>
struct Local : F {
  // std::codecvt has a protected destructor, so a plain object of it cannot be destroyed. Deriving
  // from F gives a class with a public, implicit destructor, which the static object in facet
  // needs.
  Local() : F() {}
};

template <class F>
const F& facet() {
  // One object per facet type, built at first use and shared by all the calls. This is sound
  // because conversions are const and keep their state in the caller's mbstate_t. The object is
  // never given to a locale, so no locale's reference count decides when it is destroyed.
  static Local<F> f;
  return f;
}

// Where char is signed, the byte 0xF0 would widen to a huge unsigned long through sign extension;
// going through unsigned char it stays 0xF0 and can be compared with the tables. The same holds
// for a signed wchar_t, through char32_t.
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
  // Both arrays hold 16 elements, the limit of Text, so room may not exceed 16 either: to + room
  // must stay within the array, and the results are copied into a Text.
  From from[16];
  To to[16];
  for (int i = 0; i < src.n; ++i) from[i] = static_cast<From>(src.v[i]);
  for (To& c : to) c = static_cast<To>(0x5A);
  const From* from_next = nullptr;
  To* to_next = nullptr;
  // Each conversion starts from the zeroed, initial state. A state left by another row could carry
  // over whether a byte order mark was already dealt with, and the rows would then depend on their
  // order.
  std::mbstate_t st{};
  Outcome o;
  // The facet's in and out take the same list of arguments with the element types swapped, which
  // is why one call through a member pointer serves both directions.
  o.result = (facet<F>().*call)(st, from, from + src.n, from_next, to, to + room, to_next);
  o.from = from_next - from;
  for (To* p = to; p < to_next; ++p) o.out.v[o.out.n++] = value(*p);
  // Looks at the one element at to_next, not at those after it. The count of -1 equals no row's
  // count, so the row fails in same. When all 16 elements are filled there is no element left to
  // look at, and the first test keeps the read inside the array.
  if (to_next < to + 16 && *to_next != static_cast<To>(0x5A)) o.out.n = -1;
  return o;
}

// Bytes to characters: the facet's extern_type is the source and its intern_type the target.
// run_out swaps the two.
template <class F>
Outcome run_in(const Text& src, size_t room) {
  return run<F, typename F::extern_type, typename F::intern_type>(src, room, &F::in);
}

template <class F>
Outcome run_out(const Text& src, size_t room) {
  return run<F, typename F::intern_type, typename F::extern_type>(src, room, &F::out);
}

// Here result is the number of bytes that length would consume to make at most max internal
// elements, not a codecvt_base code. For F0 9F 98 80 41 and a max of 1, char32_t gives 4, while
// char16_t gives 0, because the first character needs two units and a pair is not split.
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

// The converters are unrelated types, so each is reduced to plain function pointers, instantiated
// for its facet. That lets them sit in one array and lets a table row choose its converter at run
// time.
struct Conv {
  const char* name;
  Outcome (*in)(const Text&, size_t);
  Outcome (*out)(const Text&, size_t);
  Outcome (*length)(const Text&, size_t);
  // Read once, when conv builds the entry; the other properties are pointers and are asked for
  // when the test runs.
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
// Returns the facet's result only if next was set to the start of buf, that is, if no bytes were
// produced. With next left null or moved forward the answer is -1, which the comparison with
// noconv in properties rejects.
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
  // The values follow the order of Conv's fields. in and out have the same type, so swapping them
  // here would still compile. The name is kept as a pointer and must outlive the table, as the
  // literals passed by make_convs do.
  return {name,           run_in<F>,    run_out<F>,   run_length<F>, facet<F>().max_length(),
          encoding_of<F>, noconv_of<F>, unshift_of<F>};
}

// Joining two codecvt_mode values with | gives an int, and a template argument of type
// codecvt_mode does not accept that without the cast.
const std::codecvt_mode both = std::codecvt_mode(std::consume_header | std::generate_header);
const std::codecvt_mode le_gen = std::codecvt_mode(std::little_endian | std::generate_header);

// Each value is an index into convs and is filled by make_convs. A new converter needs a line in
// both places; without the second its entry would hold null function pointers, which properties
// calls for the whole array.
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
  // Must stay last, since its value is the size of convs.
  conv_count
};

// All zero until make_convs has run, so main calls that before table and properties.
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
  // The second template argument is the highest code point the facet accepts. 0xFF lies inside the
  // two-byte range and 0x40 inside ASCII, so the limit has to be applied within a length and to
  // single bytes as well, not only between lengths.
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

// table uses these values as an index into its list of names, so the two must keep the same order.
enum Op { IN, OUT, LENGTH };

// One call and all it must report. For IN and LENGTH src holds bytes; for OUT it holds internal
// elements and out holds the bytes. On partial or error, from and out still count: they cover the
// characters finished before the stop, as in 41 C3 41, which gives an error with one byte consumed
// and 41 written.
struct Row {
  Id id;
  Op op;
  Text src;
  size_t room;  // elements of room, or the maximum for LENGTH
  int result;   // for LENGTH: the byte count
  long from;    // elements consumed (unused for LENGTH)
  Text out;
};

// Plain int, because the result column holds either one of these codes or, for LENGTH, a byte
// count.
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

// The counts are compared first, so an output marked with -1 differs from every row, and the loop
// never runs with a negative count.
bool same(const Text& a, const Text& b) {
  if (a.n != b.n) return false;
  for (int i = 0; i < a.n; ++i)
    if (a.v[i] != b.v[i]) return false;
  return true;
}

// A marked output has a negative count: the loop prints nothing and the line ends with the note
// instead.
void print(const char* what, const Text& t) {
  fprintf(stderr, "  %s:", what);
  for (int i = 0; i < t.n; ++i) fprintf(stderr, " %lx", t.v[i]);
  fprintf(stderr, t.n < 0 ? " (written past its end)\n" : "\n");
}

void table() {
  const char* const ops[] = {"in", "out", "length"};
  for (const Row& r : rows) {
    const Conv& c = convs[r.id];
    // Rows have no names of their own, so a failure is identified by converter, direction, first
    // element and room. snprintf cuts a longer label to fit.
    char label[160];
    snprintf(label, sizeof label, "%s %s, first %lx, room %zu", c.name, ops[r.op],
             r.src.n ? r.src.v[0] : 0ul, r.room);
    // Only the byte count is compared, as run_length fills in neither from nor out.
    if (r.op == LENGTH) {
      const Outcome o = c.length(r.src, r.room);
      CHECK_AT(o.result == r.result, label);
      continue;
    }
    // The three parts are judged together, and the details are printed ahead of the check, so that
    // one failed row shows all that differed.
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
  // The most bytes one internal element may take, with a mark that is consumed counted in: UTF-8
  // to char32_t is 4, or 3 + 4 = 7 with the mark; to UCS-2 it is 3, or 6; from UTF-16 it is 4, or
  // 2 + 4 = 6. Generating a mark alone adds nothing, so UCS2_UTF16_GEN stays at 2.
  const struct {
    Id id;
    int max_length;
  } lengths[] = {{C16, 4},       {C32, 4},           {C16_U8, 4},     {C32_U8, 4},
                 {UCS2_UTF8, 3}, {UCS2_UTF8_BOM, 6}, {UTF8_32, 4},    {UTF8_32_BOM, 7},
                 {UTF16_32, 4},  {UTF16_32_BOM, 6},  {UCS2_UTF16, 2}, {UCS2_UTF16_GEN, 2},
                 {U8U16_16, 4},  {U8U16_W_BOM, 7}};
  for (const auto& l : lengths) CHECK_AT(convs[l.id].max_length == l.max_length, convs[l.id].name);
  // An encoding of 0 means that the number of bytes per element is not constant. unshift answers
  // noconv because these encodings have no shift state to close, and unshift_of has made sure that
  // no bytes came with that answer.
  for (const Conv& c : convs) {
    CHECK_AT(c.encoding() == 0, c.name);
    CHECK_AT(!c.noconv(), c.name);
    CHECK_AT(c.unshift() == cb::noconv, c.name);
  }
}

// Every locale holds the four standard converters.
void in_locales() {
  // The constructor throws std::runtime_error for a name the platform does not know, so C.UTF-8
  // has to exist wherever this test runs.
  const std::locale named("C.UTF-8");
  for (const std::locale* l : {&std::locale::classic(), &named}) {
    // The inner parentheses are needed: without them the preprocessor would split the macro's
    // argument at the commas of the template argument list.
    CHECK((std::has_facet<std::codecvt<char16_t, char, std::mbstate_t> >(*l)));
    CHECK((std::has_facet<std::codecvt<char32_t, char, std::mbstate_t> >(*l)));
    CHECK((std::has_facet<std::codecvt<char16_t, char8_t, std::mbstate_t> >(*l)));
    CHECK((std::has_facet<std::codecvt<char32_t, char8_t, std::mbstate_t> >(*l)));
    // Finding a facet shows only that it is present, so one of the four also converts a character:
    // the three bytes of U+20AC must become a single element. The room for a second element shows
    // that the call stops because the input ends, not because the output is full.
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
  // Six bytes for three characters of one, two and three bytes, without the closing NUL. The cuts
  // run from 1 to 5, so neither chunk is ever empty.
  const int n = sizeof text - 1;
  for (int cut = 1; cut < n; ++cut) {
    char16_t out[8];
    char16_t* to = out;
    const char* from = text;
    std::mbstate_t st{};
    const char* next;
    char16_t* to_next;
    // A cut between characters gives ok, a cut inside one gives partial. With cut 2, the first
    // byte of the two-byte character is left over: next stays at text + 1 and only the 'a' is
    // written.
    int r = f.in(st, from, text + cut, next, to, out + 8, to_next);
    CHECK_AT(r == cb::ok || r == cb::partial, "first chunk");
    to = to_next;
    // Goes on from next, not from text + cut, so the bytes of an unfinished character are read
    // again together with the rest. The state and the output position are carried over too. next
    // can be both start and result because the start is passed by value.
    r = f.in(st, next, text + n, next, to, out + 8, to_next);
    CHECK_AT(r == cb::ok && next == text + n && to_next == out + 3, "rest");
    CHECK(out[0] == u'a' && out[1] == 0xE9 && out[2] == 0x20AC);
  }
}

// Long text against a model of the converters, one character at a time:
// where the conversions take eight elements a step and several characters
// per call, something odd at every offset from a block's start (each kind
// of invalid, truncated or out-of-range sequence, a surrogate, a pair),
// converted whole, cut at every element and with every amount of room.
// Nothing past to_next may change.
enum Form { ucs4, utf16, ucs2 };

struct Model {
  Form form;
  // model_in writes a code point as one element except in the utf16 form, so for ucs2 this must be
  // 0xFFFF even when the facet's own maximum is higher.
  char32_t max;  // within what the form holds
};

typedef std::vector<unsigned long> Elems;

// The converter's outcome on src with `room` elements, by the model.
Outcome model_in(const Model& m, const std::string& src, size_t room, Elems& out) {
  // Decodes one character per turn and returns at the first reason to stop. Where several reasons
  // apply, the order of the tests decides which is reported, and that order is part of what the
  // facets are held to.
  Outcome o;
  size_t pos = 0;
  out.clear();
  for (;;) {
    // Set at the start of each character, so a return from anywhere below reports that character
    // as not consumed.
    o.from = long(pos);
    // The comma operator stores the code first and then returns the whole Outcome. The end of
    // input is tested before the room, so output that is exactly filled by the last character is
    // ok, not partial.
    if (pos == src.size()) return o.result = cb::ok, o;
    // Tested before the next byte is looked at: 41 FF with room for one element is partial after
    // the 41, not an error.
    if (out.size() == room) return o.result = cb::partial, o;
    const unsigned char c1 = static_cast<unsigned char>(src[pos]);
    // The length by lead byte, 0 if the byte cannot start a character. That covers the
    // continuation bytes 80 to BF, then C0 and C1, which could only begin overlong forms, and F5
    // upwards, which would lie beyond U+10FFFF.
    const size_t len = c1 < 0x80    ? 1
                       : c1 < 0xC2  ? 0
                       : c1 < 0xE0  ? 2
                       : c1 < 0xF0  ? 3
                       : c1 <= 0xF4 ? 4
                                    : 0;
    if (len == 0) return o.result = cb::error, o;
    // Missing bytes are noticed before the present ones are checked, so E2 41 is partial although
    // 41 is no continuation byte.
    if (src.size() - pos < len)  // a UCS-2 converter can never take a four-byte form
      return o.result = m.form == ucs2 && len == 4 ? cb::error : cb::partial, o;
    // The mask keeps the payload of the lead byte: 1F, 0F or 07 for two, three or four bytes. For
    // E2 82 AC: E2 gives 2, then 2 << 6 | 02 is 82, and 82 << 6 | 2C is 20AC.
    char32_t v = len == 1 ? c1 : c1 & (0x7F >> len);
    for (size_t i = 1; i < len; ++i) {
      const unsigned char c = static_cast<unsigned char>(src[pos + i]);
      if ((c & 0xC0) != 0x80) return o.result = cb::error, o;
      v = (v << 6) | (c & 0x3F);
    }
    // The smallest value that needs each length, indexed by length; anything lower is overlong. E0
    // 9F BF decodes to 7FF, below 800, and is an error.
    const char32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < least[len] || v > m.max || (v >= 0xD800 && v < 0xE000)) return o.result = cb::error, o;
    if (m.form == utf16 && v > 0xFFFF) {
      // A pair is written whole or not at all. As the sequence has already been found valid, an
      // invalid one is an error even with room for a single unit.
      if (room - out.size() < 2) return o.result = cb::partial, o;
      // D7C0 is D800 less 0x40, which takes off the 0x10000 that a pair leaves out. For 1F600:
      // 1F600 >> 10 is 7D, giving D83D, and the low ten bits are 200, giving DE00.
      out.push_back(0xD7C0 + (v >> 10));
      out.push_back(0xDC00 | (v & 0x3FF));
    } else {
      out.push_back(v);
    }
    pos += len;
  }
}

Outcome model_out(const Model& m, const Elems& src, size_t room, std::string& out) {
  // The same plan as model_in: end of input, then room, then the value, with from set at the start
  // of each character.
  Outcome o;
  size_t pos = 0;
  out.clear();
  for (;;) {
    o.from = long(pos);
    if (pos == src.size()) return o.result = cb::ok, o;
    if (out.size() == room) return o.result = cb::partial, o;
    char32_t v = char32_t(src[pos]);
    size_t n = 1;
    const bool surrogate = v >= 0xD800 && v < 0xE000;
    // A low unit with no high one before it is an error at once. A high unit at the end is
    // partial, since its other half may still come, but followed by anything except a low unit it
    // is an error. Any other element, even one above 0xFFFF in a 32-bit type, is taken as a code
    // point by itself.
    if (m.form == utf16 && surrogate) {
      if (v >= 0xDC00) return o.result = cb::error, o;
      if (pos + 1 == src.size()) return o.result = cb::partial, o;
      const char32_t lo = char32_t(src[pos + 1]);
      if (lo < 0xDC00 || lo >= 0xE000) return o.result = cb::error, o;
      // For D83D DE00: 3D << 10 is F400, plus 200, plus 10000 is 1F600.
      v = ((v - 0xD800) << 10) + (lo - 0xDC00) + 0x10000;
      n = 2;
    } else if (surrogate) {
      return o.result = cb::error, o;
    }
    if (v > m.max) return o.result = cb::error, o;
    const size_t len = v < 0x80 ? 1 : v < 0x800 ? 2 : v < 0x10000 ? 3 : 4;
    // A character's bytes are never split: 1F600 with three bytes of room is partial and writes
    // nothing. The value has been checked by now, so an invalid one is an error as soon as there
    // is any room at all.
    if (room - out.size() < len) return o.result = cb::partial, o;
    const unsigned char lead[5] = {0, 0, 0xC0, 0xE0, 0xF0};
    // The lead byte takes the bits above the continuation bytes, which follow with six bits each,
    // highest first. For 20AC: E0 | 2 is E2, then 82, then AC.
    out += char(len == 1 ? v : lead[len] | (v >> (6 * (len - 1))));
    for (size_t i = len - 1; i > 0; --i) out += char(0x80 | ((v >> (6 * (i - 1))) & 0x3F));
    pos += n;
  }
}

// One conversion each way through the facet, checked against the model.
template <class F>
void in_as_model(const Model& m, const std::string& text, size_t cut, size_t room,
                 const char* label) {
  typedef typename F::intern_type I;
  const std::string src = text.substr(0, cut);
  // Callers ask for at most 48 elements of room, so at least 32 filled ones always lie beyond it
  // and show a block written past the end.
  I to[80];
  // Fits elements of 16 and of 32 bits and is no character of the test texts, so a stray write
  // cannot pass for the filling.
  const I fill = static_cast<I>(0x5A5A);
  for (I& c : to) c = fill;
  const char* from_next = nullptr;
  I* to_next = nullptr;
  std::mbstate_t st{};
  const int r =
      facet<F>().in(st, src.data(), src.data() + src.size(), from_next, to, to + room, to_next);
  Elems want;
  const Outcome o = model_in(m, src, room, want);
  // The count of elements is compared before the elements themselves, so the loop below reads only
  // what both sides have.
  bool good =
      r == o.result && from_next - src.data() == o.from && size_t(to_next - to) == want.size();
  for (size_t i = 0; good && i < want.size(); ++i) good = value(to[i]) == want[i];
  // Goes through the whole rest of the array, unlike run, because a step of eight elements could
  // leave marks well beyond to_next.
  for (I* p = to_next; good && p < to + 80; ++p) good = *p == fill;
  // length must start from the initial state, as in did. Given the same input and the same limit
  // it has to stop at the same byte, also where in reported partial or an error.
  st = std::mbstate_t();
  good = good && facet<F>().length(st, src.data(), src.data() + src.size(), room) == o.from;
  CHECK_AT(good, label);
}

template <class F>
void out_as_model(const Model& m, const Elems& text, size_t cut, size_t room, const char* label) {
  typedef typename F::intern_type I;
  // The longest text from against_model has 17 + 1 + 13 + 2 + 1 + 9 = 43 elements. Longer texts
  // there need a larger array here.
  I from[48];
  for (size_t i = 0; i < cut; ++i) from[i] = static_cast<I>(text[i]);
  // Callers pass a room of up to 200, so the array may be no smaller. 43 elements of at most four
  // bytes make 172, so with that room the output never fills up.
  char to[200];
  memset(to, 0x5A, sizeof to);
  const I* from_next = nullptr;
  char* to_next = nullptr;
  std::mbstate_t st{};
  const int r = facet<F>().out(st, from, from + cut, from_next, to, to + room, to_next);
  std::string want;
  const Outcome o = model_out(m, Elems(text.begin(), text.begin() + long(cut)), room, want);
  bool good =
      r == o.result && from_next - from == o.from && std::string(to, size_t(to_next - to)) == want;
  // All bytes after to_next are checked, inside the permitted room as well as beyond it.
  for (char* p = to_next; good && p < to + sizeof to; ++p) good = *p == 0x5A;
  CHECK_AT(good, label);
}

// The odd parts: the four lengths at their limits, and everything that
// stops a conversion.
const char* const odd_bytes[] = {
    "\x7F",
    "\xC2\x80",
    "\xDF\xBF",
    "\xE0\xA0\x80",
    "\xEF\xBF\xBF",
    "\xF0\x90\x80\x80",
    "\xF4\x8F\xBF\xBF",
    "\xED\x9F\xBF",      // U+D7FF
    "\xED\xA0\x80",      // a surrogate
    "\xC0\x80",          // overlong
    "\xE0\x9F\xBF",      // overlong
    "\xF0\x8F\xBF\xBF",  // overlong
    "\xF4\x90\x80\x80",  // U+110000
    "\x80",
    "\xBF",
    "\xF5",
    "\xF8\x88\x80\x80\x80",
    "\xFF",
    "\xC3x",
    "\xE2\x82x",
    "\xF0\x9F\x98x",  // cut by another character
    "\xC4\x80",
    "\xC3\xBF",  // around a maximum of 0xFF
};

// Both sides of each change of length, of the surrogate range and of the maxima. The two largest
// matter for a signed 32-bit wchar_t: 0xFFFFFFFF is negative there and would pass a signed
// comparison with the maximum.
const unsigned long odd_values[] = {0x7F,     0x80,     0x7FF,  0x800,  0xFFFF,     0x10000,
                                    0x10FFFF, 0xD7FF,   0xE000, 0xD800, 0xDBFF,     0xDC00,
                                    0xDFFF,   0x110000, 0xFF,   0x100,  0x7FFFFFFF, 0xFFFFFFFF};

// The model must describe F: its form, and the maximum F really applies. Decoding is tried first,
// then encoding.
template <class F>
void against_model(const char* name, Model m) {
  typedef typename F::intern_type I;
  const unsigned long width_max = sizeof(I) == 2 ? 0xFFFF : 0xFFFFFFFF;
  char label[160];
  for (const char* odd : odd_bytes) {
    // Zero to 17 plain letters move the odd part through every offset of two blocks of eight and
    // on into a third.
    for (size_t k = 0; k <= 17; ++k) {
      // The odd part comes twice: the second is reached only if the first converts, and then
      // follows characters of every length. The literal is split before 12345678 because a hex
      // escape takes in all the hex digits that follow it.
      const std::string text = std::string("abcdefghijklmnopq", k) + odd +
                               "\xC3\xA9xyz\xE2\x82\xAC"
                               "12345678\xF0\x9F\x98\x80" +
                               odd + "0123456789abcdef";
      snprintf(label, sizeof label, "%s in: %zu ASCII, then %02X", name, k,
               static_cast<unsigned char>(odd[0]));
      // First the whole text with each amount of room, then each shorter piece of it with a fixed
      // room. Both loops start at 0, so no room and no input are covered too.
      for (size_t room = 0; room <= 48; ++room) in_as_model<F>(m, text, text.size(), room, label);
      for (size_t cut = 0; cut < text.size(); ++cut) in_as_model<F>(m, text, cut, 48, label);
    }
  }
  for (unsigned long odd : odd_values) {
    // Such a value cannot be stored in a 16-bit element; cut down, it would only test some other
    // value under the wrong label.
    if (odd > width_max) continue;
    for (size_t k = 0; k <= 17; ++k) {
      Elems text;
      for (size_t i = 0; i < k; ++i) text.push_back('a' + i);
      text.push_back(odd);
      for (unsigned long v : {0xE9ul, 0x78ul, 0x20ACul, 0x31ul, 0x32ul, 0x33ul, 0x34ul, 0x35ul,
                              0x36ul, 0x37ul, 0x38ul, 0x39ul, 0x3B1ul})
        text.push_back(v);
      // U+1F600 in the form the converter reads: as a pair for UTF-16, otherwise as one element.
      if (m.form == utf16) {
        text.push_back(0xD83D);
        text.push_back(0xDE00);
      } else {
        text.push_back(0x1F600);
      }
      text.push_back(odd);
      for (unsigned long v = 'a'; v < 'a' + 9; ++v) text.push_back(v);
      // For 16-bit UCS-2 this turns 1F600 into F600. out_as_model casts the elements in the same
      // way, so the model and the facet see equal input.
      for (unsigned long& v : text) v &= width_max;  // as the elements hold them
      snprintf(label, sizeof label, "%s out: %zu ASCII, then %lX", name, k, odd);
      // The longest output is 55 bytes, so the room runs from none to more than enough, past the
      // point where the whole text fits.
      for (size_t room = 0; room <= 120; ++room) out_as_model<F>(m, text, text.size(), room, label);
      for (size_t cut = 0; cut < text.size(); ++cut) out_as_model<F>(m, text, cut, 200, label);
    }
  }
}

void long_text() {
  // Treated as UCS-4, which requires a wchar_t of 32 bits, as the table's rows for wchar_t also
  // do.
  against_model<std::codecvt_utf8<wchar_t> >("codecvt_utf8<wchar_t>", {ucs4, 0x10FFFF});
  against_model<std::codecvt<char32_t, char, std::mbstate_t> >("codecvt<char32_t, char>",
                                                               {ucs4, 0x10FFFF});
  against_model<std::codecvt_utf8<char32_t, 0xFF> >("codecvt_utf8<char32_t, 0xFF>", {ucs4, 0xFF});
  // With this maximum exactly ASCII is accepted, so whole blocks of plain letters still convert
  // while each longer character is an error.
  against_model<std::codecvt_utf8<char32_t, 0x7F> >("codecvt_utf8<char32_t, 0x7F>", {ucs4, 0x7F});
  // The facet's own maximum is 0x10FFFF by default, but its 16-bit elements end at 0xFFFF, and
  // that is what the model must be told.
  against_model<std::codecvt_utf8<char16_t> >("codecvt_utf8<char16_t>", {ucs2, 0xFFFF});
  against_model<std::codecvt_utf8_utf16<char16_t> >("codecvt_utf8_utf16<char16_t>",
                                                    {utf16, 0x10FFFF});
  against_model<std::codecvt_utf8_utf16<char32_t> >("codecvt_utf8_utf16<char32_t>",
                                                    {utf16, 0x10FFFF});
}

}  // namespace

int main() {
  // Has to come first: the table and the properties reach their converters through convs. The
  // later tests name their facets directly and do not depend on it.
  make_convs();
  table();
  properties();
  in_locales();
  chunked();
  long_text();
  return check::report();
}
