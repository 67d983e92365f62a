// Path costs: making a path from a string, parsing a path and walking its
// elements, appending names with a separator, concatenating, and the normal
// form, each over N paths drawn from a fixed set of shapes. Prints "<case>
// <ns per path> ns". The cases that edit a path make it first, so the
// first case is what they spend on that.
#include <filesystem>
#include <stdio.h>
#include <stdlib.h>
#include <string>

#include "../bench_timer.h"

namespace {

const char* const shapes[] = {
    "/usr/lib/x86_64-linux-gnu/libtessel.so.6",
    "src/filesystem/path.cpp",
    "a/b/c/d/e/f/g/h",
    "/home/user/projects/libtessel/build/native/tests/filesystem/",
    "./relative/../path/./with/../dots",
    "file.txt",
    "//double//slashes//here",
    "/",
};
const int nshapes = sizeof(shapes) / sizeof(shapes[0]);

volatile size_t sink;

template <class F>
void report(const char* name, long n, F f) {
  const double t0 = bench::now_ns();
  size_t acc = 0;
  for (long i = 0; i < n; ++i) acc += f(i);
  const double t1 = bench::now_ns();
  sink = acc;
  printf("%s %.2f ns\n", name, (t1 - t0) / static_cast<double>(n));
}

}  // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? atol(argv[1]) : 1000000;
  std::string text[nshapes];
  for (int i = 0; i < nshapes; ++i) text[i] = shapes[i];

  report("construct", n, [&](long i) {
    const std::filesystem::path p(text[i % nshapes]);
    return p.native().size();
  });
  report("parse+iterate", n, [&](long i) {
    const std::filesystem::path p(text[i % nshapes]);
    size_t k = 0;
    for (const auto& e : p) k += e.native().size();
    return k;
  });
  report("append 4 names", n, [&](long i) {
    std::filesystem::path p(text[i % nshapes]);
    p /= "include";
    p /= "tessel";
    p /= "__tessel";
    p /= "fs_path.h";
    return p.native().size();
  });
  report("concat extension", n, [&](long i) {
    std::filesystem::path p(text[i % nshapes]);
    p += ".bak";
    return p.native().size();
  });
  report("filename+extension", n, [&](long i) {
    static std::filesystem::path parsed[nshapes];
    if (i < nshapes) parsed[i] = text[i];
    const std::filesystem::path& p = parsed[i % nshapes];
    return p.filename().native().size() + p.extension().native().size();
  });
  report("lexically_normal", n, [&](long i) {
    const std::filesystem::path p(text[i % nshapes]);
    return p.lexically_normal().native().size();
  });
  report("compare", n, [&](long i) {
    static std::filesystem::path parsed[nshapes];
    if (i < nshapes) parsed[i] = text[i];
    return size_t(parsed[i % nshapes].compare(parsed[(i + 1) % nshapes]) < 0);
  });
  return 0;
}
