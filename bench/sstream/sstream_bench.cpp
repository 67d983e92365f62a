// String streams: 10 million short lines (a word, an int and a double)
// built in an ostringstream and taken with str(), then parsed back with
// an istringstream, word by word and line by line. Uses only standard
// headers, so the same source builds against this library and against a
// baseline library. Prints the milliseconds of one pass (best of the
// iterations).
#include <stdio.h>
#include <stdlib.h>

#include <sstream>
#include <string>

#include "../bench_timer.h"

namespace {

const long count = 10000000;
volatile long sink;

const char* const words[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"};

std::string build() {
  std::ostringstream os;
  for (long i = 0; i < count; ++i)
    os << words[i & 7] << ' ' << i * 37 % 100003 << ' ' << (i % 1000) * 0.25 << '\n';
  return os.str();
}

}  // namespace

int main(int argc, char** argv) {
  const long iters = argc > 1 ? atol(argv[1]) : 2;
  printf("build 10M lines and str() %.3f ms\n",
         bench::best_ms(iters, [] { sink = long(build().size()); }));

  const std::string text = build();
  printf("parse 10M lines by word %.3f ms\n", bench::best_ms(iters, [&] {
           std::istringstream is(text);
           std::string w;
           long n;
           double d, sum = 0;
           while (is >> w >> n >> d) sum += double(n) + d + double(w.size());
           sink = long(sum);
         }));
  printf("getline 10M lines %.3f ms\n", bench::best_ms(iters, [&] {
           std::istringstream is(text);
           std::string line;
           long total = 0;
           while (std::getline(is, line)) total += long(line.size());
           sink = total;
         }));
  return 0;
}
