// <charconv>'s double conversions over random values: the shortest text,
// the text with a precision, and parsing back the shortest text; the
// integer conversions to text over values of every length. Uses
// only standard headers: the same source builds against this library and
// against a baseline library. NO_FROM_CHARS leaves out the parsing cases
// (for a baseline that lacks floating-point from_chars).
#include <charconv>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "../bench_timer.h"

namespace {

const int kValues = 4096;
double values[kValues];
int ints[kValues];
long long longs[kValues];
double short_values[kValues];
char texts[kValues][32];
int lengths[kValues];
char short_texts[kValues][32];
int short_lengths[kValues];

void fill() {
  uint64_t s = 0x9e3779b97f4a7c15u;
  for (int i = 0; i < kValues; ++i) {
    double v;
    do {
      s ^= s << 13;
      s ^= s >> 7;
      s ^= s << 17;
      memcpy(&v, &s, sizeof v);
    } while (v != v || v - v != 0);  // finite
    values[i] = v;
    // Values with few digits, as a program's data often has.
    short_values[i] = double(int64_t(s % 2000000) - 1000000) / 100.0;
    // Lengths spread evenly: 1 to 10 digits, 1 to 19; either sign.
    ints[i] = int(int64_t(s >> 1) % (int64_t(1) << (1 + s % 31))) * ((s >> 40) & 1 ? -1 : 1);
    longs[i] = int64_t(s >> 1) % (int64_t(1) << (1 + (s >> 20) % 62)) * ((s >> 41) & 1 ? -1 : 1);
  }
}

void report(const char* name, double ns) { printf("%s %.3f ns\n", name, ns); }

}  // namespace

int main(int argc, char** argv) {
  const long iters = argc > 1 ? atol(argv[1]) : 1000000;
  fill();
  char buf[64];
  long sink = 0;
  for (int i = 0; i < kValues; ++i) {
    lengths[i] = int(std::to_chars(texts[i], texts[i] + 32, values[i]).ptr - texts[i]);
    short_lengths[i] = int(std::to_chars(short_texts[i], short_texts[i] + 32, short_values[i]).ptr -
                           short_texts[i]);
  }
  report("to_chars double shortest, random bits", bench::per_call_ns(iters, 3, [&](long n) {
           sink += std::to_chars(buf, buf + sizeof buf, values[n & (kValues - 1)]).ptr - buf;
         }));
  report("to_chars double shortest, few digits", bench::per_call_ns(iters, 3, [&](long n) {
           sink += std::to_chars(buf, buf + sizeof buf, short_values[n & (kValues - 1)]).ptr - buf;
         }));
  report("to_chars double scientific 17 digits", bench::per_call_ns(iters, 3, [&](long n) {
           sink += std::to_chars(buf, buf + sizeof buf, values[n & (kValues - 1)],
                                 std::chars_format::scientific, 16)
                       .ptr -
                   buf;
         }));
  report("to_chars int", bench::per_call_ns(iters, 3, [&](long n) {
           sink += std::to_chars(buf, buf + sizeof buf, ints[n & (kValues - 1)]).ptr - buf;
         }));
  report("to_chars long long", bench::per_call_ns(iters, 3, [&](long n) {
           sink += std::to_chars(buf, buf + sizeof buf, longs[n & (kValues - 1)]).ptr - buf;
         }));
#ifndef NO_FROM_CHARS
  report("from_chars double, shortest of random bits", bench::per_call_ns(iters, 3, [&](long n) {
           const int k = int(n & (kValues - 1));
           double v;
           std::from_chars(texts[k], texts[k] + lengths[k], v);
           sink += v > 0;
         }));
  report("from_chars double, few digits", bench::per_call_ns(iters, 3, [&](long n) {
           const int k = int(n & (kValues - 1));
           double v;
           std::from_chars(short_texts[k], short_texts[k] + short_lengths[k], v);
           sink += v > 0;
         }));
#endif
  bench::keep(sink);
  return 0;
}
