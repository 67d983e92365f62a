// Whole programs as a user writes them, on generated input (gen_input.c):
// each case runs in a child process with its standard input and output on
// files, as it would from a shell, and is measured from fork to exit (the
// flush at exit included) as the processor time the child used, user and
// system: on a shared machine wall time mostly measures the other load. Uses only standard headers,
// so the same source builds against this library and against a baseline library; each build leaves
// its outputs in OUTDIR/<program name>/ for a byte comparison.
//   endtoend_bench ITERS INDIR OUTDIR   ->  "<case> <ms> cpu-ms" per case
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iomanip>
#include <iostream>
#include <locale>
#include <map>
#include <sstream>
#include <string>

namespace {

std::string in_dir, out_path;

std::string input(const char* name) { return in_dir + "/" + name; }

// getline, then the words of each line through an istringstream; the
// counts in word order to cout.
void wordfreq(bool sync) {
  if (!sync) std::ios_base::sync_with_stdio(false);
  std::map<std::string, long> counts;
  std::string line, w;
  while (std::getline(std::cin, line)) {
    std::istringstream ss(line);
    while (ss >> w) ++counts[w];
  }
  for (const auto& kv : counts) std::cout << kv.first << ' ' << kv.second << '\n';
}
void wordfreq_sync() { wordfreq(true); }
void wordfreq_unsync() { wordfreq(false); }

// Fields split with getline at commas, numbers read with >>, a formatted
// table written to a file.
void csvfmt() {
  std::ifstream in(input("data.csv"));
  std::ofstream out(out_path);
  std::string line, id, name, field;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream ss(line);
    std::getline(ss, id, ',');
    std::getline(ss, name, ',');
    double price = 0, ratio = 0;
    long qty = 0;
    std::getline(ss, field, ',');
    std::istringstream(field) >> price;
    ss >> qty;
    ss.ignore(1);
    ss >> ratio;
    out << std::left << std::setw(9) << id << std::setw(12) << name << std::right << std::fixed
        << std::setprecision(2) << std::setw(10) << price << std::setw(5) << qty
        << std::setprecision(4) << std::setw(14) << price * qty * ratio << '\n';
  }
}

// 5 million lines of an int and a double to cout.
const long lines = 5000000;
inline int int_of(long i) { return int(i * 2654435761u % 2000000) - 1000000; }
inline double double_of(long i) { return double(i % 100000) / 7.0; }

void numio_write(bool sync) {
  if (!sync) std::ios_base::sync_with_stdio(false);
  for (long i = 0; i < lines; ++i) std::cout << int_of(i) << ' ' << double_of(i) << '\n';
}
void numio_write_sync() { numio_write(true); }
void numio_write_unsync() { numio_write(false); }

// The same text through printf: the yardstick for the streams.
void numio_printf() {
  for (long i = 0; i < lines; ++i) printf("%d %g\n", int_of(i), double_of(i));
}

// The generated numbers read back with >>; sums to cout.
void numio_read() {
  std::ios_base::sync_with_stdio(false);
  long n = 0, isum = 0;
  double dsum = 0;
  int i;
  double d;
  while (std::cin >> i >> d) {
    ++n;
    isum += i;
    dsum += d;
  }
  std::cout << n << ' ' << isum << ' ' << std::setprecision(12) << dsum << '\n';
}

// A file copied through the buffer inserter, in 64 KiB blocks, and a
// character at a time.
void fcopy_rdbuf() {
  std::ifstream in(input("words.txt"), std::ios_base::binary);
  std::ofstream out(out_path, std::ios_base::binary);
  out << in.rdbuf();
}
void fcopy_block() {
  std::ifstream in(input("words.txt"), std::ios_base::binary);
  std::ofstream out(out_path, std::ios_base::binary);
  static char block[65536];
  while (in.read(block, sizeof block) || in.gcount()) out.write(block, in.gcount());
}
void fcopy_char() {
  std::ifstream in(input("words.txt"), std::ios_base::binary);
  std::ofstream out(out_path, std::ios_base::binary);
  char c;
  while (in.get(c)) out.put(c);
}

// UTF-8 text read as wide characters: code points and lines counted, the
// text written back through a wide file stream.
void u8count() {
  const std::locale utf8("C.UTF-8");
  std::wifstream in;
  in.imbue(utf8);
  in.open(input("utf8.txt"));
  std::wofstream out;
  out.imbue(utf8);
  out.open(out_path);
  long chars = 0, lines_seen = 0, wide = 0;
  std::wstring line;
  while (std::getline(in, line)) {
    ++lines_seen;
    chars += long(line.size());
    for (wchar_t c : line) wide += c > 0x7f;
    out << line << L'\n';
  }
  out.close();
  std::cout << lines_seen << " lines, " << chars << " characters, " << wide << " beyond ASCII"
            << std::endl;
}

// Log lines built in an ostringstream, taken with str(), written to a file.
void logfmt() {
  static const char* const users[] = {"ann", "bob",   "carol", "dave",
                                      "eve", "frank", "grace", "heidi"};
  std::ofstream out(out_path);
  for (long i = 0; i < 2000000; ++i) {
    std::ostringstream os;
    os << '[' << 1700000000L + i / 3 << "] user=" << users[i & 7]
       << " latency=" << double(i % 977) / 13.0 << "ms status=" << (i % 31 ? 200 : 503)
       << " bytes=" << i * 7919 % 65536;
    out << os.str() << '\n';
  }
}

struct bench_case {
  const char* name;
  void (*run)();
  const char* stdin_file;  // null: /dev/null
};

const bench_case cases[] = {
    {"wordfreq-sync", wordfreq_sync, "words.txt"},
    {"wordfreq", wordfreq_unsync, "words.txt"},
    {"csvfmt", csvfmt, nullptr},
    {"numio-write-sync", numio_write_sync, nullptr},
    {"numio-write", numio_write_unsync, nullptr},
    {"numio-printf", numio_printf, nullptr},
    {"numio-read", numio_read, "numbers.txt"},
    {"fcopy-rdbuf", fcopy_rdbuf, nullptr},
    {"fcopy-block", fcopy_block, nullptr},
    {"fcopy-char", fcopy_char, nullptr},
    {"u8count", u8count, nullptr},
    {"logfmt", logfmt, nullptr},
};

// Runs c in a child with stdin from its input (or /dev/null) and stdout
// to out/<case>.out; a file the case writes is out/<case>.file. Returns
// the child's processor milliseconds, negative when it failed.
double run_case(const bench_case& c, const std::string& out) {
  fflush(stdout);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    out_path = out + "/" + c.name + ".file";
    const int in = open(c.stdin_file ? input(c.stdin_file).c_str() : "/dev/null", O_RDONLY);
    const int to = open((out + "/" + c.name + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || to < 0 || dup2(in, 0) < 0 || dup2(to, 1) < 0) _exit(3);
    close(in);
    close(to);
    c.run();
    exit(0);
  }
  int st = 0;
  rusage use;
  if (wait4(pid, &st, 0, &use) != pid || !WIFEXITED(st) || WEXITSTATUS(st) != 0) return -1;
  return (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 +
         (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: %s ITERS INDIR OUTDIR\n", argv[0]);
    return 2;
  }
  const long iters = atol(argv[1]);
  in_dir = argv[2];
  const char* slash = strrchr(argv[0], '/');
  const std::string out = std::string(argv[3]) + "/" + (slash ? slash + 1 : argv[0]);
  mkdir(out.c_str(), 0755);
  int status = 0;
  for (const bench_case& c : cases) {
    double best = 1e300;
    for (long i = 0; i < iters; ++i) {
      const double ms = run_case(c, out);
      if (ms < 0) {
        fprintf(stderr, "%s: %s failed\n", argv[0], c.name);
        status = 1;
      } else if (ms < best) {
        best = ms;
      }
    }
    printf("%s %.1f cpu-ms\n", c.name, best);
  }
  return status;
}
