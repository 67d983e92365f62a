// The allocation-failure sweep. A workload of streams (string and file
// streams, formatted and wide), locales (a named one, facets, conversions),
// the filesystem (directories made, walked, copied and removed) and regular
// expressions runs once to give its result; then again and again with the
// Nth allocation failing, N = 1, 2, ... until a run meets no failure. Two
// kinds of allocation fail in turn: the program's operator new (which the
// library calls for its own allocations, its directory streams among
// them), and the C library's allocating calls the library makes (fopen,
// fdopen, newlocale, duplocale), which fail with ENOMEM as they do when
// malloc fails inside them. Every run must end in its result or in
// bad_alloc or a reported failure, never a crash; a run without failure
// afterwards must give the first result again (no state corrupted), and
// nothing may leak (checked by LeakSanitizer in the sanitizer build, and by
// the count of open descriptors here).
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <locale>
#include <new>
#include <regex>
#include <sstream>
#include <string>
#include <system_error>

#include "alloc_log.h"
#include "check.h"

namespace {
// The C-library calls count down to a failure when armed (0: never).
int c_countdown;
bool c_fails() { return c_countdown > 0 && --c_countdown == 0; }

template <class F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" FILE* fopen64(const char* p, const char* m) {
  static auto next = real<FILE* (*)(const char*, const char*)>("fopen64");
  if (c_fails()) return errno = ENOMEM, nullptr;
  return next(p, m);
}
extern "C" FILE* fopen(const char* p, const char* m) {
  static auto next = real<FILE* (*)(const char*, const char*)>("fopen");
  if (c_fails()) return errno = ENOMEM, nullptr;
  return next(p, m);
}
extern "C" FILE* fdopen(int fd, const char* m) {
  static auto next = real<FILE* (*)(int, const char*)>("fdopen");
  if (c_fails()) return errno = ENOMEM, nullptr;
  return next(fd, m);
}
extern "C" locale_t newlocale(int mask, const char* name, locale_t base) {
  static auto next = real<locale_t (*)(int, const char*, locale_t)>("newlocale");
  if (c_fails()) return errno = ENOMEM, (locale_t)0;
  return next(mask, name, base);
}
extern "C" locale_t duplocale(locale_t l) {
  static auto next = real<locale_t (*)(locale_t)>("duplocale");
  if (c_fails()) return errno = ENOMEM, (locale_t)0;
  return next(l);
}

namespace fs = std::filesystem;

namespace {

std::string g_root;

// The workload; its result says what each part produced, with "!" where a
// part reported a failure (a stream's state, an error code).
std::string workload() {
  std::string r;
  // Streams: formatting and parsing in memory.
  {
    std::ostringstream os;
    os << std::setw(8) << std::setfill('*') << 42 << ' ' << std::hex << 255 << ' ' << std::fixed
       << std::setprecision(3) << 3.14159 << ' ' << std::string(100, 'x');
    std::istringstream is("12 3.5 word " + std::string(64, 'y'));
    int i = 0;
    double d = 0;
    std::string w, y;
    is >> i >> d >> w >> y;
    r += os.str().substr(0, 24) + "|" + std::to_string(i) + w + std::to_string(y.size()) +
         (is ? "" : "!") + ";";
  }
  // Locales: a named one, a combination, conversions through its facets.
  {
    std::locale named("C.UTF-8");
    std::locale mixed(std::locale::classic(), named, std::locale::ctype);
    std::wostringstream ws;
    ws.imbue(named);
    tm when{};
    when.tm_year = 124;
    when.tm_mon = 2;
    when.tm_mday = 5;
    ws << 1234567 << L' ' << std::put_time(&when, L"%Y-%m-%d");
    const std::ctype<wchar_t>& ct = std::use_facet<std::ctype<wchar_t>>(mixed);
    r += std::to_string(ws.str().size()) + (ct.is(std::ctype_base::alpha, L'a') ? "a" : "-") +
         named.name() + ";";
    std::istringstream in("Mar 5 2024");
    in.imbue(named);
    tm t{};
    in >> std::get_time(&t, "%b %d %Y");
    r += std::to_string(t.tm_mon) + "/" + std::to_string(t.tm_mday) + (in.fail() ? "!" : "") + ";";
  }
  // The filesystem: make, write, copy, walk, remove.
  {
    std::error_code ec;
    const fs::path base = fs::path(g_root) / "work_directory_with_a_long_name";
    fs::create_directories(base / "sub_directory_one" / "deeper_still", ec);
    r += ec ? "!" : "d";
    {
      std::ofstream f(base / "sub_directory_one" / "a_file_with_a_long_name.txt");
      f << "some text for the file " << 12345 << '\n';
      r += f ? "w" : "!";
    }
    fs::copy_file(base / "sub_directory_one" / "a_file_with_a_long_name.txt",
                  base / "copied_file_name.txt", fs::copy_options::overwrite_existing, ec);
    r += ec ? "!" : "c";
    {
      std::ifstream f(base / "copied_file_name.txt");
      std::string line;
      std::getline(f, line);
      r += line.size() == 28 ? "r" : "!";
    }
    int entries = 0;
    for (fs::recursive_directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec))
      ++entries;
    r += ec ? "!" : std::to_string(entries);
    r += std::to_string(fs::remove_all(base, ec)) + (ec ? "!" : "") + ";";
  }
  // Regular expressions: compile, search, replace.
  {
    std::regex re("([a-z]+)_([0-9]{2,})", std::regex::ECMAScript);
    std::smatch m;
    const std::string s = "prefix alpha_123 beta_4 gamma_56789 suffix";
    const bool found = std::regex_search(s, m, re);
    r += found ? m[1].str() + m[2].str() : "!";
    r += std::regex_replace(s, re, "$2-$1") + ";";
  }
  return r;
}

int open_descriptors() {
  int n = 0;
  static auto real_opendir = real<DIR* (*)(const char*)>("opendir");
  if (DIR* d = real_opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

// One run with the failure armed: whether a failure was met (the run
// then ended in bad_alloc, a system_error or a result of its own).
bool faulty_run(bool c_level, int n, int* thrown) {
  if (c_level)
    c_countdown = n;
  else
    alloc_log::fail_at(n);
  try {
    workload();
  } catch (const std::bad_alloc&) {
    ++*thrown;
  } catch (const std::system_error&) {
    ++*thrown;
  } catch (const std::runtime_error&) {
    ++*thrown;  // std::locale's own report of a failed creation
  }
  // Still armed: the run never reached the Nth allocation.
  const bool met = c_level ? c_countdown == 0 : !alloc_log::failure_pending();
  c_countdown = 0;
  alloc_log::fail_at(0);
  return met;
}

}  // namespace

int main() {
  const char* base = getenv("TMPDIR");
  std::string dir = std::string(base && *base ? base : "/tmp") + "/tessel-sweep-XXXXXX";
  if (!mkdtemp(&dir[0])) return 1;
  g_root = dir;
  const std::string expected = workload();
  const int descriptors = open_descriptors();
  CHECK(expected.find('!') == std::string::npos);
  for (int c_level = 0; c_level < 2; ++c_level) {
    int runs = 0, thrown = 0;
    for (int n = 1; n < 100000; ++n) {
      ++runs;
      const bool met = faulty_run(c_level, n, &thrown);
      const char* label = c_level ? "C-library allocation" : "operator new";
      // Nothing corrupted: a clean run gives the first result (checked
      // every few runs, as damage to shared state lasts).
      if (n % 4 == 0 || !met) CHECK_AT(workload() == expected, label);
      CHECK_AT(open_descriptors() == descriptors, label);
      if (!met) break;
    }
    printf("%s: %d runs, %d ended in an exception\n",
           c_level ? "C-library allocations" : "operator new", runs, thrown);
    CHECK(runs > 10);
  }
  std::error_code ec;
  fs::remove_all(g_root, ec);
  return check::report();
}
