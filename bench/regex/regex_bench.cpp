// Regular expressions over a generated text of about 1 MB (lines of words,
// numbers and e-mail addresses): every match of a few typical patterns
// walked with sregex_iterator, one regex_match per line, and regex_replace
// with captures. Uses only standard headers, so the same source builds
// against this library and against a baseline library. Prints the
// milliseconds of one pass (best of the iterations).
#include <stdio.h>
#include <stdlib.h>

#include <regex>
#include <string>
#include <vector>

#include "../bench_timer.h"

namespace {

volatile long sink;

const char* const words[] = {"alpha", "beta", "gamma", "delta", "Error",
                             "zeta",  "eta",  "theta", "iota"};

std::string text() {
  std::string t;
  unsigned x = 12345;
  for (long line = 0; t.size() < 1000000; ++line) {
    for (int w = 0; w < 8; ++w) {
      x = x * 1103515245u + 12345u;
      unsigned r = (x >> 16) % 64;
      if (r < 40)
        t += words[r % 9];
      else if (r < 60)
        t += std::to_string(x % 100000);
      else
        t += std::string(words[r % 9]) + "." + words[(r + 3) % 9] + "@example.org";
      t += w == 7 ? '\n' : ' ';
    }
  }
  return t;
}

long count(const std::string& t, const std::regex& e) {
  long n = 0;
  for (std::sregex_iterator i(t.begin(), t.end(), e), end; i != end; ++i) n += i->length(0);
  return n;
}

void search(const char* name, long iters, const std::string& t, const std::regex& e) {
  printf("%s %.3f ms\n", name, bench::best_ms(iters, [&] { sink = count(t, e); }));
}

}  // namespace

int main(int argc, char** argv) {
  const long iters = argc > 1 ? atol(argv[1]) : 3;
  const std::string t = text();

  search("search literal word", iters, t, std::regex("theta"));
  search("search digit runs", iters, t, std::regex("[0-9]+"));
  search("search alternation", iters, t, std::regex("gamma|delta|iota"));
  search("search e-mail captures", iters, t, std::regex("(\\w+)\\.(\\w+)@(\\w+)\\.org"));
  search("search extended", iters, t, std::regex("[a-z]+\\.[a-z]+@", std::regex::extended));
  search("search icase word", iters, t, std::regex("\\berror\\b", std::regex::icase));

  std::vector<std::string> lines;
  for (size_t p = 0, q; (q = t.find('\n', p)) != std::string::npos; p = q + 1)
    lines.push_back(t.substr(p, q - p));
  const std::regex line_shape("(\\w+ )*(\\d+)( .*)?");
  printf("match per line %.3f ms\n", bench::best_ms(iters, [&] {
           long n = 0;
           std::smatch m;
           for (const std::string& l : lines)
             n += std::regex_match(l, m, line_shape) ? long(m.length(2)) : 0;
           sink = n;
         }));

  const std::regex mail("(\\w+)\\.(\\w+)@example\\.org");
  printf("replace with captures %.3f ms\n", bench::best_ms(iters, [&] {
           sink = long(std::regex_replace(t, mail, "<$2 $1>").size());
         }));
  return 0;
}
