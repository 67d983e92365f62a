// A tree of about 100,000 entries walked, copied and removed through
// <filesystem>: recursive iteration reading each entry's type (which the
// directory stream gives without a stat of the entry), copy with
// copy_options::recursive, and remove_all of the copy. Uses only standard
// headers and the C library, so the same source builds against this
// library and against a baseline library. The tree goes in the directory
// given after the iteration count (the number of timed rounds); prints the
// milliseconds of one pass of each (best of the rounds).
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "../bench_timer.h"

namespace fs = std::filesystem;

namespace {

// 50 directories of 20 subdirectories of 99 files of 64 bytes: 100,050
// entries below the root.
const int top_dirs = 50, sub_dirs = 20, files = 99;
const long entries = long(top_dirs) * (1 + sub_dirs * (1 + files));

void make_tree(const std::string& root) {
  if (mkdir(root.c_str(), 0755) != 0) abort();
  char data[64];
  for (int i = 0; i < 64; ++i) data[i] = char('a' + i % 26);
  std::string a, b, f;
  for (int i = 0; i < top_dirs; ++i) {
    a = root + "/d" + std::to_string(i);
    if (mkdir(a.c_str(), 0755) != 0) abort();
    for (int j = 0; j < sub_dirs; ++j) {
      b = a + "/s" + std::to_string(j);
      if (mkdir(b.c_str(), 0755) != 0) abort();
      for (int k = 0; k < files; ++k) {
        f = b + "/file" + std::to_string(k) + ".txt";
        const int fd = open(f.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || write(fd, data, sizeof data) != long(sizeof data)) abort();
        close(fd);
      }
    }
  }
}

// Entries, with the regular files counted from the cached type.
long walk(const fs::path& root, long* regular) {
  long n = 0, r = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    ++n;
    if (e.is_regular_file()) ++r;
  }
  *regular = r;
  return n;
}

void check(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "fstree_bench: %s\n", what);
    exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const long rounds = argc > 1 ? atol(argv[1]) : 3;
  const fs::path dir = argc > 2 ? argv[2] : ".";
  const fs::path src = dir / "fstree-src", dst = dir / "fstree-dst";
  fs::remove_all(src);
  fs::remove_all(dst);
  make_tree(src.native());

  long regular = 0, n = 0;
  const double walk_ms = bench::best_ms(rounds, [&] { n = walk(src, &regular); });
  check(n == entries && regular == long(top_dirs) * sub_dirs * files, "walk miscounted");

  double copy_ms = 1e300, remove_ms = 1e300;
  for (long r = 0; r < rounds; ++r) {
    double t0 = bench::now_ns();
    fs::copy(src, dst, fs::copy_options::recursive);
    double t = (bench::now_ns() - t0) / 1e6;
    if (t < copy_ms) copy_ms = t;
    check(walk(dst, &regular) == entries, "copy miscounted");
    t0 = bench::now_ns();
    const std::uintmax_t removed = fs::remove_all(dst);
    t = (bench::now_ns() - t0) / 1e6;
    if (t < remove_ms) remove_ms = t;
    check(removed == std::uintmax_t(entries + 1), "remove_all miscounted");
  }
  fs::remove_all(src);

  printf("recursive iteration, 100k entries %.2f ms\n", walk_ms);
  printf("copy recursive, 100k entries %.2f ms\n", copy_ms);
  printf("remove_all, 100k entries %.2f ms\n", remove_ms);
  return 0;
}
