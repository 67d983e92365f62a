// Number formatting and parsing through num_put and num_get, into a
// counting stream buffer and from an in-memory one, so that no stream
// class takes part. Uses only standard headers: the same source builds
// against this library and against a baseline library. With PLAIN_C the
// same loops run over snprintf and strtol/strtod instead.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifndef PLAIN_C
#include <ios>
#include <locale>
#include <streambuf>
#endif

#include "../bench_timer.h"

namespace {

template <class Op>
// Best of three rounds, in nanoseconds per operation.
double measure(long iters, Op op) {
  return bench::per_call_ns(iters, 3, op);
}

void report(const char* name, double ns) { printf("%s %.3f ns\n", name, ns); }

// Values that cover every digit count.
long value(long i) { return (i * 2654435761L) % 4000000000L - 2000000000L; }
// Dividing by a power of two is exact in binary, so no rounding enters here: value(0) is
// -2000000000 and gives -1953125.0.
double fvalue(long i) { return static_cast<double>(value(i)) / 1024.0; }

// Shared by the formatting and parsing loops and printed at the end of main, which gives their
// results a use.
long sink_count;

#ifdef PLAIN_C
char area[4096];
size_t used;
// Mirrors the stream buffer of the other build: text is copied into a 4 KiB area, and the bytes
// are added to sink_count only when the next piece no longer fits. A piece that fills the area
// exactly is still stored.
void put_text(const char* s, int n) {
  if (used + static_cast<size_t>(n) > sizeof area) {
    sink_count += static_cast<long>(used);
    used = 0;
  }
  memcpy(area + used, s, static_cast<size_t>(n));
  used += static_cast<size_t>(n);
}
#else
// Counts what it is given; a 4 KiB put area.
class counting_buf : public std::streambuf {
  char area_[4096];

 public:
  counting_buf() { setp(area_, area_ + sizeof area_); }

 protected:
  int_type overflow(int_type c) override {
    // Count the pending characters before setp, which moves pptr back to the start of the area.
    sink_count += pptr() - pbase();
    setp(area_, area_ + sizeof area_);
    // The area is empty again at this point, so sputc stores the character and can't call back
    // into overflow.
    if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
};

// Reads a text, from the start again at each rewind().
class text_buf : public std::streambuf {
  // Borrowed, not copied: the caller's text must outlive the buffer.
  char* text_;
  size_t len_;

 public:
  text_buf(char* text, size_t len) : text_(text), len_(len) { rewind(); }
  void rewind() { setg(text_, text_, text_ + len_); }
};
#endif

// A text of n space-separated numbers.
template <class Fmt>
char* make_text(long n, size_t* len, Fmt fmt) {
  // 32 bytes per number is ample: the longest integer, "-2000000000 ", takes 12. The extra byte
  // leaves room for the terminator of the last sprintf. The caller frees the block.
  char* t = static_cast<char*>(malloc(static_cast<size_t>(n) * 32 + 1));
  size_t at = 0;
  // fmt returns the length without the terminator, so the next number overwrites it and the text
  // stays continuous.
  for (long i = 0; i < n; ++i) at += static_cast<size_t>(fmt(t + at, i));
  *len = at;
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const long iters = argc > 1 ? atol(argv[1]) : 10000000;
  const long text_n = 100000;
  size_t ilen, dlen;
  char* itext =
      make_text(text_n, &ilen, [](char* p, long i) { return sprintf(p, "%ld ", value(i)); });
  char* dtext =
      make_text(text_n, &dlen, [](char* p, long i) { return sprintf(p, "%g ", fvalue(i)); });

#ifdef PLAIN_C
  char buf[64];
  report("format int", measure(iters, [&](long i) {
           put_text(buf, snprintf(buf, sizeof buf, "%d", static_cast<int>(value(i))));
         }));
  report("format long", measure(iters, [&](long i) {
           // The factor raises the values to at most 16 digits, still within a 64-bit long.
           put_text(buf, snprintf(buf, sizeof buf, "%ld", value(i) * 1000003L));
         }));
  report("format double", measure(iters, [&](long i) {
           put_text(buf, snprintf(buf, sizeof buf, "%.*g", 6, fvalue(i)));
         }));
  const char* ip = itext;
  report("parse int", measure(iters, [&](long) {
           char* end;
           const long v = strtol(ip, &end, 10);
           sink_count += static_cast<int>(v);
           // strtol stops at the space after the number. Stepping over it after the last number
           // lands exactly on itext + ilen, which sends ip back to the start.
           ip = end + 1;
           if (ip >= itext + ilen) ip = itext;
         }));
  ip = itext;
  report("parse long", measure(iters, [&](long) {
           char* end;
           sink_count += strtol(ip, &end, 10);
           ip = end + 1;
           if (ip >= itext + ilen) ip = itext;
         }));
  const char* dp = dtext;
  report("parse double", measure(iters, [&](long) {
           char* end;
           sink_count += static_cast<long>(strtod(dp, &end));
           dp = end + 1;
           if (dp >= dtext + dlen) dp = dtext;
         }));
#else
  counting_buf out;
  // Supplies the facets with a locale and the default format flags and precision. The characters
  // themselves go through the iterator o.
  std::basic_ios<char> io(&out);
  const std::num_put<char>& np = std::use_facet<std::num_put<char> >(io.getloc());
  const std::num_get<char>& ng = std::use_facet<std::num_get<char> >(io.getloc());
  std::ostreambuf_iterator<char> o(&out);
  report("format int", measure(iters, [&](long i) {
           o = np.put(o, io, ' ', static_cast<long>(static_cast<int>(value(i))));
         }));
  report("format long",
         measure(iters, [&](long i) { o = np.put(o, io, ' ', value(i) * 1000003L); }));
  report("format double", measure(iters, [&](long i) { o = np.put(o, io, ' ', fvalue(i)); }));

  text_buf in(itext, ilen);
  // A default-constructed iterator is the end-of-stream mark for the parse loops.
  std::istreambuf_iterator<char> end;
  std::istreambuf_iterator<char> it(&in);
  std::ios_base::iostate err;
  report("parse int", measure(iters, [&](long) {
           long v;
           // Cleared before each call; the loop itself goes by the iterator, not by err.
           err = std::ios_base::goodbit;
           it = ng.get(it, end, io, err, v);
           sink_count += static_cast<int>(v);
           if (it == end) {
             // Rewinding moves only the buffer's pointers. An iterator that has reached the end
             // may have let go of its buffer, so a fresh one is made as well.
             in.rewind();
             it = std::istreambuf_iterator<char>(&in);
           } else {
             // get stops on the space after a number. num_get doesn't skip white space, so the
             // next call would fail without this step.
             ++it;
           }
         }));
  // The previous loop may have stopped anywhere in the text; start this one at the first number.
  in.rewind();
  it = std::istreambuf_iterator<char>(&in);
  report("parse long", measure(iters, [&](long) {
           long v;
           err = std::ios_base::goodbit;
           it = ng.get(it, end, io, err, v);
           sink_count += v;
           if (it == end) {
             in.rewind();
             it = std::istreambuf_iterator<char>(&in);
           } else {
             ++it;
           }
         }));
  text_buf din(dtext, dlen);
  it = std::istreambuf_iterator<char>(&din);
  report("parse double", measure(iters, [&](long) {
           double v;
           err = std::ios_base::goodbit;
           it = ng.get(it, end, io, err, v);
           sink_count += static_cast<long>(v);
           if (it == end) {
             din.rewind();
             it = std::istreambuf_iterator<char>(&din);
           } else {
             ++it;
           }
         }));
#endif
  // Goes to stderr so that stdout holds nothing but the result lines.
  fprintf(stderr, "%ld\n", sink_count);
  free(itext);
  free(dtext);
  return 0;
}
