// Costs of the everyday string operations. Uses only <string>, so the same
// source builds against this library (either string family) and against a
// baseline library.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../bench_timer.h"

namespace {

// Best of several rounds, in nanoseconds per operation.
template <class Op>
double measure(long iters, Op op) {
  // Adapts an operation without parameters to the timer, which passes an index to its callable;
  // the index is dropped here.
  return bench::per_call_ns(iters, 5, [&](long) { op(); });
}

// Macros rather than constants, because only adjacent literals are joined by the compiler: L64 is
// four times 16 characters, L256 four times 64, and four L256 make 1024. The text repeats a to p,
// so a search for any other character fails.
#define L16 "abcdefghijklmnop"
#define L64 L16 L16 L16 L16
#define L256 L64 L64 L64 L64
// 15 characters and 16 characters below sit on either side of this library's small-buffer limit.
const char k15[] = "abcdefghijklmno";
const char k16[] = L16;
const char k64[] = L64;
const char k1024[] = L256 L256 L256 L256;

// n short strings (3 to 14 characters) of pseudo-random letters, the
// same on every run and library.
std::vector<std::string> short_strings(long n) {
  std::vector<std::string> v;
  // One allocation for the vector up front, so the strings aren't moved while it fills.
  v.reserve(size_t(n));
  // The xorshift state must not be zero: shifts and xors would keep it at zero for ever.
  unsigned long long s = 88172645463325252ULL;
  for (long i = 0; i < n; ++i) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    char b[16];
    // The remainder is 0 to 11, so len is 3 to 14 and fits in b. No terminator is written, because
    // the length is passed along with the pointer below.
    const int len = 3 + int(s % 12);
    // Each letter takes its own three bits of s, from bit 4 upwards, and falls in a to h. For k =
    // 13, the largest index, the shift is 43, still well inside the 64 bits. Three bits with the
    // value 5 give 'f'.
    for (int k = 0; k < len; ++k) b[k] = char('a' + (s >> (4 + 3 * k)) % 8);
    v.emplace_back(b, size_t(len));
  }
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  const long iters = argc > 1 ? atol(argv[1]) : 1000000;
  const std::string s15(k15), s64(k64), s1024(k1024);
  std::string s64b(k64);
  // Only the last character differs ('p' in s64), so a comparison must get past 63 equal
  // characters before it can decide.
  s64b[63] = 'z';
  // Spans the joint between two repeats of the alphabet piece: the first match in s64 is at index
  // 12, with "mnop" at 12 to 15 and "ab" at 16 and 17.
  std::string needle("mnopab");
  std::string hay(k1024);
  // Six characters replace six, so the length stays 1024. Capitals occur nowhere else, which makes
  // index 1000 the only match and a forward search pass nearly the whole text.
  hay.replace(1000, 6, "XYZXYZ");
  std::string hay_front(k1024);
  // The mirror image for rfind: the only match is at index 10, far from the end where the backward
  // search starts.
  hay_front.replace(10, 6, "XYZXYZ");
  const std::string xyz("XYZXYZ");
  const std::vector<std::string> words = short_strings(1000000);
  // Lives outside the sort row so that later rounds can reuse its storage.
  std::vector<std::string> sorted;

  struct Row {
    const char* name;
    double ns;
  };
  // The measurements run while this array is being initialised, one after the other in the order
  // written. A row's place therefore decides what ran before it, and nothing is printed until all
  // the rows are done.
  Row rows[] = {
      {"default construction", measure(iters,
                                       [] {
                                         std::string s;
                                         bench::keep(s);
                                       })},
      {"from literal, 0 chars", measure(iters,
                                        [] {
                                          std::string s("");
                                          bench::keep(s);
                                        })},
      {"from literal, 15 chars", measure(iters,
                                         [] {
                                           std::string s("abcdefghijklmno");
                                           bench::keep(s);
                                         })},
      {"from literal, 16 chars", measure(iters,
                                         [] {
                                           std::string s(L16);
                                           bench::keep(s);
                                         })},
      {"from literal, 64 chars", measure(iters,
                                         [] {
                                           std::string s(L64);
                                           bench::keep(s);
                                         })},
      {"from literal, 1024 chars", measure(iters / 4,
                                           [] {
                                             // The longer operations run a fraction of the
                                             // iterations to limit the total time; the figure is
                                             // still per operation.
                                             std::string s(L256 L256 L256 L256);
                                             bench::keep(s);
                                           })},
      {"from unknown char*, 15 chars", measure(iters,
                                               [] {
                                                 // Only a pointer is passed, not a length, so the
                                                 // constructor has to find the terminator itself.
                                                 std::string s(bench::opaque(k15));
                                                 bench::keep(s);
                                               })},
      {"copy, 15 chars", measure(iters,
                                 [&] {
                                   std::string s(*bench::opaque(&s15));
                                   bench::keep(s);
                                 })},
      {"copy, 64 chars", measure(iters,
                                 [&] {
                                   std::string s(*bench::opaque(&s64));
                                   bench::keep(s);
                                 })},
      {"copy assignment, 64 chars", measure(iters,
                                            [&] {
                                              // Static, so the string survives between calls: from
                                              // the second call on it already holds 64 characters,
                                              // and the assignment can reuse that storage instead
                                              // of allocating.
                                              static std::string s;
                                              s = *bench::opaque(&s64);
                                              bench::keep(s);
                                            })},
      {"move, 15 chars", measure(iters,
                                 [&] {
                                   // Static, so that the source isn't built anew inside the timed
                                   // operation.
                                   static std::string a(k15);
                                   std::string b(std::move(a));
                                   bench::keep(b);
                                   // Moving back refills a for the next call, which would
                                   // otherwise start from a moved-from string. The figure thus
                                   // covers a move construction and a move assignment.
                                   a = std::move(b);
                                   bench::keep(a);
                                 })},
      {"move, 64 chars", measure(iters,
                                 [&] {
                                   static std::string a(k64);
                                   // Same round trip as the 15-character row, but with a text too
                                   // long for this library's small buffer.
                                   std::string b(std::move(a));
                                   bench::keep(b);
                                   a = std::move(b);
                                   bench::keep(a);
                                 })},
      {"push_back x 100", measure(iters / 20,
                                  [] {
                                    std::string s;
                                    // The string starts empty and nothing is reserved, so growth
                                    // is part of the cost. The figure is for all 100 characters,
                                    // not for one.
                                    for (int i = 0; i < 100; ++i) s.push_back(char('a' + i % 26));
                                    bench::keep(s);
                                  })},
      {"append 16-char literal x 32", measure(iters / 20,
                                              [] {
                                                std::string s;
                                                // Ends at 32 * 16 = 512 characters; the figure is
                                                // for the whole build.
                                                for (int i = 0; i < 32; ++i) s.append(L16);
                                                bench::keep(s);
                                              })},
      {"operator+=(string) x 16", measure(iters / 20,
                                          [&] {
                                            std::string s;
                                            // Ends at 16 * 64 = 1024 characters, again growing
                                            // from empty.
                                            for (int i = 0; i < 16; ++i) s += *bench::opaque(&s64);
                                            bench::keep(s);
                                          })},
      {"find(char) in 1024", measure(iters,
                                     [&] {
                                       // '~' isn't in the text, so all 1024 characters are
                                       // searched and the result is npos.
                                       size_t r = bench::opaque(&s1024)->find('~');
                                       bench::keep(r);
                                     })},
      {"find(string) in 1024", measure(iters / 4,
                                       [&] {
                                         size_t r = bench::opaque(&hay)->find(xyz);
                                         bench::keep(r);
                                       })},
      {"find(string) in 64, early", measure(iters,
                                            [&] {
                                              size_t r = bench::opaque(&s64)->find(needle);
                                              bench::keep(r);
                                            })},
      {"compare 64 vs 64, last differs", measure(iters,
                                                 [&] {
                                                   int r = bench::opaque(&s64)->compare(s64b);
                                                   bench::keep(r);
                                                 })},
      {"compare 15 vs 15, equal", measure(iters,
                                          [&] {
                                            // Both operands are s15 itself; the result is 0.
                                            int r =
                                                bench::opaque(&s15)->compare(*bench::opaque(&s15));
                                            bench::keep(r);
                                          })},
      {"rfind(string) in 1024", measure(iters / 4,
                                        [&] {
                                          // The last possible position is 1024 - 6 = 1018, and the
                                          // match is at 10, so the search goes back over about a
                                          // thousand positions.
                                          size_t r = bench::opaque(&hay_front)->rfind(xyz);
                                          bench::keep(r);
                                        })},
      {"rfind(char) in 64", measure(iters,
                                    [&] {
                                      // A miss again: the whole 64 characters are searched.
                                      size_t r = bench::opaque(&s64)->rfind('~');
                                      bench::keep(r);
                                    })},
      {"swap, 15 and 64 chars", measure(iters,
                                        [&] {
                                          static std::string a(k15), b(k64);
                                          // The strings stay swapped, so a holds 15 characters
                                          // after one call and 64 after the next. Each call still
                                          // exchanges a short string with a long one.
                                          bench::opaque(&a)->swap(*bench::opaque(&b));
                                          bench::keep(a);
                                        })},
      {"to_string(int)", measure(iters,
                                 [&] {
                                   static int x = 0;
                                   std::string s = std::to_string(x++ * 7919 - 1000000);
                                   bench::keep(s);
                                 })},
      // Up to 13 digits: within every small buffer.
      {"to_string(long long)", measure(iters,
                                       [&] {
                                         static long long x = 0;
                                         std::string s =
                                             std::to_string(-(x++ % 1000000) * 1000003LL);
                                         bench::keep(s);
                                       })},
      // 19 digits: beyond this library's 15-character small buffer.
      {"to_string(long long), 19 digits", measure(iters,
                                                  [&] {
                                                    static long long x = 0;
                                                    std::string s = std::to_string(
                                                        x++ * 1000000007LL * 1000003LL);
                                                    bench::keep(s);
                                                  })},
      // The allocation in the row above: a string made from 19 characters,
      // beyond this library's small buffer and within the baseline's.
      {"string(19 chars)", measure(iters,
                                   [&] {
                                     static const char k19[] = "1234567890123456789";
                                     // The length is given, so no search for the terminator is
                                     // added to the cost of making the string.
                                     std::string s(bench::opaque(k19), 19);
                                     bench::keep(s);
                                   })},
      // Per string: copy the 10^6, then sort them.
      {"sort 10^6 short strings", bench::best_ns(3,
                                                 [&] {
                                                   // Restores the unsorted order for each round;
                                                   // without it the later rounds would sort sorted
                                                   // input. The copy is inside the timed part, and the
                                                   // division by words.size() below turns the time of a
                                                   // round into a figure per string.
                                                   sorted = words;
                                                   std::sort(sorted.begin(), sorted.end());
                                                   bench::keep(sorted);
                                                 }) /
                                      double(words.size())},
      {"operator== 64 vs 64", measure(iters,
                                      [&] {
                                        // The lengths are equal, so length alone can't settle it;
                                        // the strings differ only at index 63 and the result is
                                        // false.
                                        bool r = *bench::opaque(&s64) == s64b;
                                        bench::keep(r);
                                      })},
  };
  for (const Row& r : rows) printf("%-36s %8.2f ns\n", r.name, r.ns);
  return 0;
}
