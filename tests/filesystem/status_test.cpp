// File status and the queries on a tree of every kind of file: types and
// codes of each kind, sizes, link counts, equivalence, modification times
// and their limits, free space, emptiness, and each throwing form's text.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "check.h"
#include "fs_checks.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;
using std::error_code;
using namespace fs_checks;

namespace {

// The value that the error_code forms below give for a size, a link count or a space figure they
// could not get.
const uintmax_t all_ones = static_cast<uintmax_t>(-1);

// Runs status and symlink_status over the same names, so that a row shows where following a link
// changes the answer: dangling is not_found when followed, yet a symlink with no error when not.
void status_of_each_kind(tree::fixture& fx) {
  const fs::file_type N = fs::file_type::none, NF = fs::file_type::not_found,
                      R = fs::file_type::regular, D = fs::file_type::directory,
                      L = fs::file_type::symlink;
  // A row may carry both an answer and an error: for missing, the type is not_found and the code
  // is still ENOENT. Only loop_a has type none, since ELOOP leaves open whether a file is there.
  struct row {
    const char* rel;
    fs::file_type followed;
    int err;  // of status
    fs::file_type link;
    int link_err;    // of symlink_status
    unsigned perms;  // of status, when it succeeds
  } rows[] = {
      {"file", R, 0, R, 0, 0644},
      {"dir", D, 0, D, 0, 0755},
      {"link_file", R, 0, L, 0, 0644},
      {"link_dir", D, 0, L, 0, 0755},
      {"dangling", NF, ENOENT, L, 0, 0},
      {"loop_a", N, ELOOP, L, 0, 0},
      {"fifo", fs::file_type::fifo, 0, fs::file_type::fifo, 0, 0644},
      {"missing", NF, ENOENT, NF, ENOENT, 0},
      {"file/x", NF, ENOTDIR, NF, ENOTDIR, 0},
      {"missing/x", NF, ENOENT, NF, ENOENT, 0},
  };
  for (const row& r : rows) {
    const fs::path p = fx.at(r.rel);
    // The code starts out as an error, so a call that succeeds without clearing it is noticed. The
    // later tests preset theirs for the same reason.
    error_code ec(1, std::generic_category());
    fs::file_status s = fs::status(p, ec);
    CHECK_AT(s.type() == r.followed, r.rel);
    CHECK_AT(r.err ? is_err(ec, r.err) : is_ok(ec), r.rel);
    // On failure, not_found included, the permissions are unknown and the row's perms is not read.
    // For link_file they are the target's 0644.
    CHECK_AT(s.permissions() == (r.err ? fs::perms::unknown : fs::perms(r.perms)), r.rel);
    error_code lec(1, std::generic_category());
    fs::file_status ls = fs::symlink_status(p, lec);
    CHECK_AT(ls.type() == r.link, r.rel);
    CHECK_AT(r.link_err ? is_err(lec, r.link_err) : is_ok(lec), r.rel);
    // A link's own mode is 0777 on Linux, whatever its target allows.
    if (r.link == L) CHECK_AT(ls.permissions() == fs::perms::all, r.rel);

    // The throwing forms throw only when the type could not be determined.
    if (r.followed == N)
      check_throws([&] { fs::status(p); }, what_of("status", r.err, p), r.err, r.rel);
    else
      CHECK_AT(fs::status(p).type() == r.followed, r.rel);
    CHECK_AT(fs::symlink_status(p).type() == r.link, r.rel);

    // exists: a type none is an error and keeps its code; not_found is an
    // answer.
    error_code eec(1, std::generic_category());
    // s is the status taken above, so the query by path must agree with the one on a ready status.
    // For missing, status sets ENOENT, but exists answers false with the code cleared.
    CHECK_AT(fs::exists(p, eec) == fs::exists(s), r.rel);
    CHECK_AT(r.followed == N ? is_err(eec, r.err) : !eec, r.rel);
  }
  CHECK(fs::is_character_file("/dev/null") && fs::is_other("/dev/null"));
  // Both hold for one name because is_symlink looks at the link itself and is_directory at what it
  // leads to.
  CHECK(fs::is_symlink(fx.at("link_dir")) && fs::is_directory(fx.at("link_dir")));
  CHECK(fs::is_fifo(fx.at("fifo")) && fs::is_other(fx.at("fifo")) &&
        !fs::is_regular_file(fx.at("fifo")));
  // A name of 5000 bytes is beyond the system's limit. That error does not mean "not found", so
  // the type stays undetermined and the call throws.
  check_throws([&] { fs::symlink_status(std::string(5000, 'x')); },
               what_of("symlink_status", ENAMETOOLONG, std::string(5000, 'x')), ENAMETOOLONG,
               "long name");
}

// Links are followed, so link_file reports the 6 bytes of "hello\n". Files without a meaningful
// size give all_ones and a code that tells a directory (EISDIR) from a fifo (EOPNOTSUPP).
void sizes_and_links(tree::fixture& fx) {
  struct row {
    const char* rel;
    uintmax_t size;
    int err;
  } rows[] = {{"file", 6, 0},
              {"empty_file", 0, 0},
              {"link_file", 6, 0},
              {"dir", all_ones, EISDIR},
              {"link_dir", all_ones, EISDIR},
              {"fifo", all_ones, EOPNOTSUPP},
              {"missing", all_ones, ENOENT},
              {"dangling", all_ones, ENOENT}};
  for (const row& r : rows) {
    error_code ec(1, std::generic_category());
    CHECK_AT(fs::file_size(fx.at(r.rel), ec) == r.size, r.rel);
    CHECK_AT(r.err ? is_err(ec, r.err) : is_ok(ec), r.rel);
  }
  CHECK_EQ(fs::file_size(fx.at("file")), 6u);
  check_throws([&] { fs::file_size(fx.at("dir")); },
               what_of("cannot get file size", EISDIR, fx.at("dir")), EISDIR, "file_size");

  error_code ec;
  CHECK_EQ(fs::hard_link_count(fx.at("hard_link"), ec), 2u);
  CHECK(is_ok(ec));
  CHECK_EQ(fs::hard_link_count(fx.at("dir")), 3u);  // ".", its name, "sub/.."
  CHECK_EQ(fs::hard_link_count(fx.at("missing"), ec), all_ones);
  CHECK(is_err(ec, ENOENT));
  check_throws([&] { fs::hard_link_count(fx.at("missing")); },
               what_of("cannot get link count", ENOENT, fx.at("missing")), ENOENT,
               "hard_link_count");
}

void equivalence(tree::fixture& fx) {
  // One name that does not exist makes the pair merely different, without an error; ENOENT needs
  // both to be absent. That is why loop_a with file reports ELOOP, but loop_a with missing reports
  // ENOENT.
  struct row {
    const char* a;
    const char* b;
    bool same;
    int err;
  } rows[] = {
      {"file", "hard_link", true, 0},
      {"file", "link_file", true, 0},
      {"dir", "link_dir", true, 0},
      {"file", "dir", false, 0},
      {"file", "missing", false, 0},
      {"missing", "file", false, 0},
      {"missing", "dangling", false, ENOENT},
      {"/dev/null", "/dev/null", false, EOPNOTSUPP},  // two others
      {"file", "/dev/null", false, 0},                // one other
      {"loop_a", "file", false, ELOOP},               // the one failure is reported
      {"loop_a", "missing", false, ENOENT},           // neither exists
      {"loop_a", "file/x", false, ENOENT},
  };
  for (const row& r : rows) {
    // Rooted names are taken as they stand, the rest go below the fixture. Each path copies its
    // text before the next at() overwrites the shared buffer.
    fs::path a = r.a[0] == '/' ? fs::path(r.a) : fs::path(fx.at(r.a));
    fs::path b = r.b[0] == '/' ? fs::path(r.b) : fs::path(fx.at(r.b));
    error_code ec(1, std::generic_category());
    CHECK_AT(fs::equivalent(a, b, ec) == r.same, r.a);
    CHECK_AT(r.err ? is_err(ec, r.err) : is_ok(ec), r.a);
  }
  fs::path a = fx.at("missing"), b = fx.at("dangling");
  check_throws([&] { fs::equivalent(a, b); },
               what_of("cannot check file equivalence", ENOENT, a, b), ENOENT, "equivalent");
  CHECK(fs::equivalent(fx.at("file"), fx.at("hard_link")));
}

// Nanoseconds since the Unix epoch in a stat record's modification time.
long long mtime_ns(const char* p, bool follow = true) {
  struct stat st;
  if ((follow ? stat(p, &st) : lstat(p, &st)) != 0) return -1;
  return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

void modification_times(tree::fixture& fx) {
  using std::chrono::nanoseconds;
  // Seconds from the Unix epoch to the file clock's, in nanoseconds: file time = Unix time -
  // offset, so Unix 0 is a negative file time. The product, about 6.4e18, still fits a signed
  // 64-bit integer.
  const long long offset = 6437664000LL * 1000000000LL;
  // This points into the fixture's buffer, which later at() calls rewrite, while p keeps its own
  // copy. After at("link_file") in the loop it names the link, and stat still reaches the same
  // file through it.
  const char* file = fx.at("file");
  fs::path p = file;

  // Reading: the record's time shifted by the file clock's epoch.
  error_code ec(1, std::generic_category());
  fs::file_time_type t = fs::last_write_time(p, ec);
  CHECK(is_ok(ec));
  CHECK_EQ(t.time_since_epoch().count(), mtime_ns(file) - offset);

  // Setting: nanoseconds kept, the access time left alone, links followed.
  struct timespec atime[2] = {{1000, 5}, {0, UTIME_OMIT}};
  CHECK(utimensat(AT_FDCWD, file, atime, 0) == 0);
  // The negative times need rounding down to whole seconds: -1500000000 must be stored as -2 s and
  // 500000000 ns, and -1 as -1 s and 999999999 ns. Truncating towards zero would give a negative
  // tv_nsec.
  const long long times[] = {1700000000123456789LL, -1500000000LL, 0, -1};  // Unix ns
  for (long long unix_ns : times) {
    fs::file_time_type ft{nanoseconds(unix_ns - offset)};
    fs::last_write_time(fx.at("link_file"), ft, ec);
    CHECK(is_ok(ec));
    struct stat st;
    CHECK(stat(file, &st) == 0);
    CHECK_EQ(static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
             unix_ns);
    CHECK(st.st_mtim.tv_nsec >= 0 && st.st_mtim.tv_nsec < 1000000000L);
    CHECK(st.st_atim.tv_sec == 1000 && st.st_atim.tv_nsec == 5);
    CHECK(fs::last_write_time(p) == ft);
  }

  // Times that the other clock cannot hold are errors, not wrapped values.
  fs::last_write_time(p, fs::file_time_type::max(), ec);
  CHECK(is_err(ec, EOVERFLOW));
  check_throws([&] { fs::last_write_time(p, fs::file_time_type::max()); },
               what_of("cannot set file time", EOVERFLOW, p), EOVERFLOW, "set max");
  // 10000000000 s is 1e19 ns, too large for 64 bits as Unix time, although the file time after
  // subtracting the offset would fit. The time is set by utimensat because last_write_time could
  // not express it this way.
  struct timespec far[2] = {{0, UTIME_OMIT}, {10000000000LL, 0}};  // the year 2286
  struct stat st;
  // The time is read back first, as a file system may store a different one; the overflow check
  // makes sense only if it was kept.
  if (utimensat(AT_FDCWD, file, far, 0) == 0 && stat(file, &st) == 0 &&
      st.st_mtim.tv_sec == far[1].tv_sec) {
    CHECK(fs::last_write_time(p, ec) == fs::file_time_type::min());
    CHECK(is_err(ec, EOVERFLOW));
  } else {
    check::skip("the file system keeps no time past 2262: overflow on reading");
  }

  fs::path missing = fx.at("missing");
  // When reading fails, the error_code form returns the smallest file time.
  CHECK(fs::last_write_time(missing, ec) == fs::file_time_type::min());
  CHECK(is_err(ec, ENOENT));
  check_throws([&] { fs::last_write_time(missing); },
               what_of("cannot get file time", ENOENT, missing), ENOENT, "get");
  fs::last_write_time(missing, fs::file_time_type(), ec);
  CHECK(is_err(ec, ENOENT));
}

void free_space(tree::fixture& fx) {
  error_code ec(1, std::generic_category());
  fs::space_info s = fs::space(fx.root(), ec);
  CHECK(is_ok(ec));
  // The available space may be less than the free space, as a file system can reserve blocks for
  // privileged users.
  CHECK(s.capacity > 0 && s.capacity != all_ones && s.free <= s.capacity && s.available <= s.free);
  fs::path missing = fx.at("missing");
  s = fs::space(missing, ec);
  CHECK(is_err(ec, ENOENT));
  CHECK(s.capacity == all_ones && s.free == all_ones && s.available == all_ones);
  check_throws([&] { fs::space(missing); }, what_of("cannot get free space", ENOENT, missing),
               ENOENT, "space");
}

// Empty means no entries for a directory and size 0 for a regular file. An error also returns
// false, so the code is needed to tell "not empty" from "cannot tell".
void emptiness(tree::fixture& fx) {
  struct row {
    const char* rel;
    bool empty;
    int err;
  } rows[] = {{"empty_dir", true, 0},      {"dir", false, 0},       {"empty_file", true, 0},
              {"file", false, 0},          {"link_dir", false, 0},  {"missing", false, ENOENT},
              {"fifo", false, EOPNOTSUPP}, {"loop_a", false, ELOOP}};
  for (const row& r : rows) {
    error_code ec(1, std::generic_category());
    CHECK_AT(fs::is_empty(fx.at(r.rel), ec) == r.empty, r.rel);
    CHECK_AT(r.err ? is_err(ec, r.err) : is_ok(ec), r.rel);
  }
  CHECK(fs::is_empty(fx.at("empty_dir")));
  fs::path missing = fx.at("missing");
  check_throws([&] { fs::is_empty(missing); },
               what_of("cannot check if file is empty", ENOENT, missing), ENOENT, "is_empty");
}

// Without read permission on a directory, is_empty cannot tell.
int unreadable_dir(void* arg) {
  // The result is returned as an exit status, 0 for the expected outcome, because a forked child's
  // memory is not shared with its parent.
  error_code ec;
  bool r = fs::is_empty(static_cast<const char*>(arg), ec);
  return !r && is_err(ec, EACCES) ? 0 : 1;
}

void permission_denied(tree::fixture& fx) {
  fx.dir("locked");
  fx.write("locked/x", "");
  // Mode 0300 lets the owner enter and write but not list. The file inside has to be made before
  // this, and others get no access at all, so a child running as another user is refused too.
  chmod(fx.at("locked"), 0300);
  check_unprivileged(unreadable_dir, const_cast<char*>(fx.at("locked")), "an unreadable directory");
  // Restored so that the fixture's destructor can list the directory and remove its content when
  // not running as root.
  chmod(fx.at("locked"), 0755);
}

}  // namespace

int main() {
  // Must come before the fixture is built: its files ask for 0644 and 0755, and a stricter mask
  // such as 077 would leave 0600 and 0700, failing the permission rows.
  umask(022);
  tree::fixture fx;
  status_of_each_kind(fx);
  sizes_and_links(fx);
  equivalence(fx);
  modification_times(fx);
  free_space(fx);
  emptiness(fx);
  permission_denied(fx);
  return check::report();
}
