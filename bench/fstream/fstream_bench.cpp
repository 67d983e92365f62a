// File streams: a 256 MiB file copied through out << in.rdbuf(), through
// 64 KiB read()/write() of the streams and through a get()/put() loop, the
// same copy with the C library's read(2)/write(2) for reference, and a
// 64 MiB UTF-8 file read through a wifstream under C.UTF-8. Uses only
// standard headers and the C library, so the same source builds against
// this library and against a baseline library. Files go in the directory
// given after the iteration count. Prints the milliseconds of one pass
// (best of the iterations).
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <locale>
#include <string>

#include "../bench_timer.h"

namespace {

volatile long sink;

// Text of the given size from a fixed seed, written with the C library.
void make_file(const std::string& path, long size, bool utf8) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && st.st_size == size) return;  // made by an earlier run
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) abort();
  unsigned long x = 12345;
  const char* const pieces[] = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", " ", "\n",
                                "z", "q"};
  long written = 0;
  std::string block;
  while (written < size) {
    block.clear();
    while (block.size() < 65536) {
      x = x * 6364136223846793005UL + 1442695040888963407UL;
      if (utf8)
        block += pieces[(x >> 33) & 7];
      else
        block += char(' ' + (x >> 33) % 95);
    }
    const long n = size - written < long(block.size()) ? size - written : long(block.size());
    fwrite(block.data(), 1, size_t(n), f);
    written += n;
  }
  fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
  const long iters = argc > 1 ? atol(argv[1]) : 1;
  const std::string dir = argc > 2 ? argv[2] : ".";
  const std::string in_path = dir + "/in.bin", out_path = dir + "/out.bin",
                    u8_path = dir + "/utf8.txt";
  const long size = 256L << 20;
  make_file(in_path, size, false);
  make_file(u8_path, 64L << 20, true);

  printf("copy 256 MiB by rdbuf %.3f ms\n", bench::best_ms(iters, [&] {
           std::ifstream in(in_path, std::ios::binary);
           std::ofstream out(out_path, std::ios::binary);
           out << in.rdbuf();
         }));
  printf("copy 256 MiB by 64 KiB read/write %.3f ms\n", bench::best_ms(iters, [&] {
           std::ifstream in(in_path, std::ios::binary);
           std::ofstream out(out_path, std::ios::binary);
           static char buf[65536];
           while (in.read(buf, sizeof buf) || in.gcount() > 0) out.write(buf, in.gcount());
         }));
  printf("copy 256 MiB by get/put %.3f ms\n", bench::best_ms(iters, [&] {
           std::ifstream in(in_path, std::ios::binary);
           std::ofstream out(out_path, std::ios::binary);
           char c;
           while (in.get(c)) out.put(c);
         }));
  printf("copy 256 MiB by C read/write %.3f ms\n", bench::best_ms(iters, [&] {
           const int in = open(in_path.c_str(), O_RDONLY);
           const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
           static char buf[65536];
           ssize_t n;
           while ((n = read(in, buf, sizeof buf)) > 0)
             if (write(out, buf, size_t(n)) != n) abort();
           close(in);
           close(out);
         }));
  printf("read 64 MiB UTF-8 by wifstream %.3f ms\n", bench::best_ms(iters, [&] {
           std::wifstream in;
           in.imbue(std::locale("C.UTF-8"));
           in.open(u8_path);
           long chars = 0, lines = 0;
           std::wfilebuf* b = in.rdbuf();
           for (std::wint_t c; (c = b->sbumpc()) != WEOF; ++chars) lines += c == L'\n';
           sink = chars + lines;
         }));
  unlink(out_path.c_str());
  return 0;
}
