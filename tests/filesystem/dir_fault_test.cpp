// Directory iteration against a system made to misbehave: the test
// defines getdents64 (listings that give no types, reads that fail) and
// counts the stat calls the library makes, passing everything else on.
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "check.h"
#include "fs_checks.h"
#include "tree_fixture.h"

namespace {
bool g_unknown_types = false;  // every entry read as DT_UNKNOWN
bool g_fail_next = false;      // the next read fails with EIO
int g_stats = 0;
}  // namespace

// The kernel's directory reads as the library sees them: one record per
// read (the directory's offset moved to the next), so that "the next read"
// is the next entry's and a stream refills its buffer for every entry.
extern "C" ssize_t getdents64(int fd, void* buf, size_t len) noexcept {
  typedef ssize_t (*fn)(int, void*, size_t);
  static fn real = reinterpret_cast<fn>(dlsym(RTLD_NEXT, "getdents64"));
  if (g_fail_next) {
    g_fail_next = false;
    errno = EIO;
    return -1;
  }
  const ssize_t n = real(fd, buf, len);
  if (n <= 0) return n;
  struct dirent64* e = static_cast<struct dirent64*>(buf);
  if (e->d_reclen < n && lseek(fd, e->d_off, SEEK_SET) < 0) return -1;
  if (g_unknown_types) e->d_type = DT_UNKNOWN;
  return e->d_reclen;
}

extern "C" int stat(const char* p, struct stat* st) {
  typedef int (*fn)(const char*, struct stat*);
  static fn real = reinterpret_cast<fn>(dlsym(RTLD_NEXT, "stat"));
  ++g_stats;
  return real(p, st);
}

extern "C" int lstat(const char* p, struct stat* st) {
  typedef int (*fn)(const char*, struct stat*);
  static fn real = reinterpret_cast<fn>(dlsym(RTLD_NEXT, "lstat"));
  ++g_stats;
  return real(p, st);
}

namespace fs = std::filesystem;
using std::error_code;
using namespace fs_checks;

namespace {

std::map<std::string, int> walk(const char* root, fs::directory_options opts) {
  std::map<std::string, int> seen;
  const size_t skip = std::string(root).size() + 1;
  for (fs::recursive_directory_iterator it(root, opts), end; it != end; ++it)
    seen[it->path().native().substr(skip)] = it.depth();
  return seen;
}

// A walk asks for no record of an entry whose type the listing gave: only
// links it may follow are looked up. Without types, every entry is. (The
// loop of links is taken away first: a walk that follows links reports it.)
void stats_per_walk(tree::fixture& fx) {
  CHECK(unlink(fx.at("loop_a")) == 0 && unlink(fx.at("loop_b")) == 0);
  g_stats = 0;
  std::map<std::string, int> plain = walk(fx.root(), fs::directory_options::none);
  CHECK_EQ(plain.size(), 12u);
  CHECK_EQ(g_stats, 0);
  g_stats = 0;
  std::map<std::string, int> followed =
      walk(fx.root(), fs::directory_options::follow_directory_symlink);
  CHECK_EQ(followed.size(), 15u);
  CHECK_EQ(g_stats, 3);  // link_file, link_dir, dangling

  g_unknown_types = true;
  g_stats = 0;
  CHECK(walk(fx.root(), fs::directory_options::none) == plain);
  CHECK_EQ(g_stats, 12);
  CHECK(walk(fx.root(), fs::directory_options::follow_directory_symlink) == followed);
  // The entries then know no type of their own, and ask.
  g_stats = 0;
  fs::directory_iterator it(fx.at("dir/sub"));
  CHECK(it->is_regular_file() && g_stats == 1);
  g_unknown_types = false;
}

void failing_reads(tree::fixture& fx) {
  // The errno a caller had survives every read, good or failed.
  errno = 1234;
  fs::directory_iterator flat(fx.at("dir"));
  CHECK_EQ(errno, 1234);

  fs::path dir = fx.at("dir");
  g_fail_next = true;
  check_throws([&] { fs::directory_iterator{dir}; },
               what_of("directory iterator cannot open directory", EIO, dir), EIO, "first read");
  error_code ec;
  g_fail_next = true;
  CHECK(fs::directory_iterator(dir, ec) == fs::directory_iterator() && is_err(ec, EIO));

  g_fail_next = true;
  check_throws([&] { ++flat; }, what_of("directory iterator cannot advance", EIO), EIO, "advance");
  fs::directory_iterator flat2(dir);
  g_fail_next = true;
  errno = 1234;
  flat2.increment(ec);
  CHECK(is_err(ec, EIO) && flat2 == fs::directory_iterator() && errno == 1234);

  // The recursive iterator keeps its place when a read fails.
  fs::recursive_directory_iterator rec(fx.root());
  while (rec->path() != fx.at("dir/a")) ++rec;
  CHECK_EQ(rec.depth(), 1);
  g_fail_next = true;
  check_throws([&] { ++rec; }, what_of("cannot increment recursive directory iterator", EIO), EIO,
               "increment");
  CHECK(rec != fs::recursive_directory_iterator() && rec.depth() == 1);
  g_fail_next = true;
  check_throws([&] { rec.pop(); }, what_of("recursive directory iterator cannot pop", EIO), EIO,
               "pop");
  CHECK(rec != fs::recursive_directory_iterator() && rec.depth() == 0);
}

}  // namespace

int main() {
  tree::fixture fx;
  stats_per_walk(fx);
  failing_reads(fx);
  return check::report();
}
