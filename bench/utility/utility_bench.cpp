// variant, optional and any: visit over one, two and three variants,
// assignment across alternatives, and the small and large cases of any.
// Built the same against this library and the baseline.
#include <any>
#include <optional>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <variant>
#include <vector>

#include "../bench_timer.h"

namespace {

using V4 = std::variant<int, long, double, float>;

// Times variant, optional and any operations over arrays of 1024 elements and prints nanoseconds
// per element for each. The inputs come from a generator with a fixed seed, which picks the
// alternative of each element, so the mix of types is the same on every run. Each timed body goes
// through one shared lambda that repeats it, and its result becomes a row printed at the end. The
// bodies run in written order, and some work on containers left as an earlier body or pass set
// them.
std::vector<V4> mixed(int n) {
  std::vector<V4> v;
  unsigned x = 12345;
  for (int i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    switch ((x >> 16) % 4) {
      case 0:
        v.emplace_back(int(i));
        break;
      case 1:
        v.emplace_back(long(i));
        break;
      case 2:
        v.emplace_back(double(i));
        break;
      default:
        v.emplace_back(float(i));
        break;
    }
  }
  return v;
}

// Too large for any's buffer in either library.
struct Big {
  long w[8];
};

struct Row {
  const char* name;
  double ns;
};

}  // namespace

int main(int argc, char** argv) {
  const long iters = argc > 1 ? atol(argv[1]) : 1000000;
  const int n = 1024;
  const std::vector<V4> a = mixed(n), b = mixed(n + 7), c = mixed(n + 13);
  const int rounds = 5;
  // At least one pass runs, even for a count below n or an argument atol reads as 0. The default
  // 1000000 / 1024 gives 976 passes, so times are divided by 976 * 1024 = 999424.
  const long passes = iters / n > 0 ? iters / n : 1;
  auto per_element = [&](auto body) {
    return bench::best_ns(rounds,
                          [&] {
                            for (long p = 0; p < passes; ++p) body();
                          }) /
           static_cast<double>(passes * n);
  };

  // The eight measurements below fill this array exactly; another row needs a larger bound.
  Row rows[8];
  int k = 0;
  rows[k++] = {"visit 1 variant of 4", per_element([&] {
                 double s = 0;
                 for (int i = 0; i < n; ++i)
                   s += std::visit([](auto x) { return double(x); }, a[i]);
                 bench::keep_value(s);
               })};
  rows[k++] = {"visit 2 variants of 4", per_element([&] {
                 double s = 0;
                 for (int i = 0; i < n; ++i)
                   s +=
                       std::visit([](auto x, auto y) { return double(x) * double(y); }, a[i], b[i]);
                 bench::keep_value(s);
               })};
  rows[k++] = {"visit 3 variants of 4", per_element([&] {
                 double s = 0;
                 for (int i = 0; i < n; ++i)
                   s += std::visit(
                       [](auto x, auto y, auto z) { return double(x) + double(y) - double(z); },
                       a[i], b[i], c[i]);
                 bench::keep_value(s);
               })};

  // Elements start as int 0 and keep their state between passes, so each assignment switches
  // alternative: int to string on one pass, string to int on the next.
  std::vector<std::variant<int, std::string>> sv(n);
  rows[k++] = {"variant<int,string> assign across", per_element([&] {
                 for (int i = 0; i < n; ++i) {
                   if (sv[i].index() == 0)
                     sv[i] = "short";
                   else
                     sv[i] = i;
                 }
                 bench::keep(sv);
               })};
  std::vector<std::optional<std::string>> os(n), src(n, std::string("fits a buffer"));
  rows[k++] = {"optional<string> copy assign", per_element([&] {
                 // The conditional yields a temporary optional: odd elements copy a string into it
                 // and then move it into place, while even ones stay empty.
                 for (int i = 0; i < n; ++i) os[i] = (i & 1) ? src[i] : std::nullopt;
                 bench::keep(os);
               })};
  // Shared by the three any rows. The large row leaves a Big in every element, and those are what
  // the move row swaps.
  std::vector<std::any> anys(n);
  rows[k++] = {"any small store and cast", per_element([&] {
                 long s = 0;
                 for (int i = 0; i < n; ++i) {
                   anys[i] = long(i);
                   // The pointer form gives null on a type mismatch, so the stored type must be
                   // exactly long; storing plain i would hold an int.
                   s += *std::any_cast<long>(&anys[i]);
                 }
                 bench::keep_value(s);
               })};
  rows[k++] = {"any large store and cast", per_element([&] {
                 size_t s = 0;
                 for (int i = 0; i < n; ++i) {
                   anys[i] = Big{{i}};
                   // Casting to a reference reads the stored Big in place instead of copying it
                   // out.
                   s += std::any_cast<Big&>(anys[i]).w[0];
                 }
                 bench::keep_value(s);
               })};
  rows[k++] = {"any move", per_element([&] {
                 // One pass makes 512 swaps but is still divided by 1024 elements, so the figure
                 // is half the cost of a swap.
                 for (int i = 0; i + 1 < n; i += 2) std::swap(anys[i], anys[i + 1]);
                 bench::keep(anys);
               })};
  for (int i = 0; i < k; ++i) printf("%-36s %8.2f ns\n", rows[i].name, rows[i].ns);
  return 0;
}
