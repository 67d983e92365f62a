// Formatted number I/O through the streams: 10 million ints and 10
// million doubles written with operator<< onto a buffer that only counts
// what it is given, then read back with operator>> from a buffer over the
// text in memory; a mixed line of unformatted reads (getline, ignore,
// get) for the run paths. Uses only standard headers, so the same source
// builds against this library and against a baseline library. Prints the
// milliseconds of one pass (best of the iterations).
#include <stdio.h>
#include <stdlib.h>

#include <istream>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "../bench_timer.h"

namespace {

const long count = 10000000;

// A put area of 4 KiB that is counted and reused when full.
class counting_buf : public std::streambuf {
 public:
  counting_buf() : total_(0) { setp(area_, area_ + sizeof area_); }
  long total() { return total_ + (pptr() - pbase()); }

 protected:
  int_type overflow(int_type c) override {
    total_ += pptr() - pbase();
    setp(area_, area_ + sizeof area_);
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

 private:
  char area_[4096];
  long total_;
};

// Collects what is written, for the texts the reads start from.
class string_out : public std::streambuf {
 public:
  std::string text;

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof()))
      text.push_back(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    text.append(s, static_cast<size_t>(n));
    return n;
  }
};

// The whole text as one get area.
class memory_in : public std::streambuf {
 public:
  explicit memory_in(std::string& s) { setg(&s[0], &s[0], &s[0] + s.size()); }
};

int int_at(long i) { return static_cast<int>((i * 2654435761u) ^ (i << 7)) >> (i & 15); }
double double_at(long i) { return int_at(i) / 1024.0 + 1.0 / (1 + (i & 1023)); }

volatile long sink;

}  // namespace

int main(int argc, char** argv) {
  const long iters = argc > 1 ? atol(argv[1]) : 2;

  printf("write 10M ints %.3f ms\n", bench::best_ms(iters, [] {
           counting_buf buf;
           std::ostream os(&buf);
           for (long i = 0; i < count; ++i) os << int_at(i) << ' ';
           sink = buf.total();
         }));
  printf("write 10M doubles %.3f ms\n", bench::best_ms(iters, [] {
           counting_buf buf;
           std::ostream os(&buf);
           for (long i = 0; i < count; ++i) os << double_at(i) << ' ';
           sink = buf.total();
         }));

  string_out ints_text, doubles_text;
  {
    std::ostream a(&ints_text), b(&doubles_text);
    for (long i = 0; i < count; ++i) {
      a << int_at(i) << ' ';
      b << double_at(i) << ' ';
    }
  }
  printf("read 10M ints %.3f ms\n", bench::best_ms(iters, [&] {
           memory_in buf(ints_text.text);
           std::istream is(&buf);
           long sum = 0;
           int v;
           while (is >> v) sum += v;
           sink = sum;
         }));
  printf("read 10M doubles %.3f ms\n", bench::best_ms(iters, [&] {
           memory_in buf(doubles_text.text);
           std::istream is(&buf);
           double sum = 0, v;
           while (is >> v) sum += v;
           sink = static_cast<long>(sum);
         }));

  // Lines of the int text: getline into an array, ignore to a delimiter,
  // single characters.
  printf("getline 8-char fields %.3f ms\n", bench::best_ms(iters, [&] {
           memory_in buf(ints_text.text);
           std::istream is(&buf);
           char field[9];
           long n = 0;
           while (is.getline(field, sizeof field, ' ') || is.gcount() > 0) {
             ++n;
             if (is.fail() && !is.eof()) is.clear();
           }
           sink = n;
         }));
  printf("ignore to delimiter %.3f ms\n", bench::best_ms(iters, [&] {
           memory_in buf(ints_text.text);
           std::istream is(&buf);
           long n = 0;
           while (is.ignore(1000, ' ')) ++n;
           sink = n;
         }));
  printf("get each character %.3f ms\n", bench::best_ms(iters, [&] {
           memory_in buf(doubles_text.text);
           std::istream is(&buf);
           long n = 0;
           char c;
           while (is.get(c)) n += c;
           sink = n;
         }));
  return 0;
}
