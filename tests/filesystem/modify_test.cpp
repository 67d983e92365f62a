// The operations that change the file system, on a fresh tree of every kind
// of file: copy_file and copy with their options, the kernel copy's stream
// fallback (sendfile made to fail here), directories and directory chains,
// links, permissions, remove and remove_all (a link never entered, even one
// put where a directory was), rename, resize_file, and each throwing
// form's message. Permission errors are checked in a child that gave up
// root's privileges.
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "check.h"
#include "fs_checks.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;
using namespace fs_checks;

// sendfile as the library sees it: the C library's, or one that fails at
// once (EINVAL) or copies only a part and then fails, which sends the rest
// of the copy through the stream buffers.
static int sendfile_mode = 0;
// Reset before each forced failure in copy_file_options, which then expects exactly one call:
// proof that the copy came through this function and did not try the kernel again.
static int sendfile_calls = 0;
extern "C" ssize_t sendfile(int out, int in, off_t* offset, size_t count) noexcept {
  typedef ssize_t (*real_fn)(int, int, off_t*, size_t);
  // RTLD_NEXT finds the definition after this one, the C library's. An ordinary call by name would
  // come straight back here. The lookup is done once, on the first call.
  static real_fn next = reinterpret_cast<real_fn>(dlsym(RTLD_NEXT, "sendfile"));
  ++sendfile_calls;
  if (sendfile_mode == 1) {
    errno = EINVAL;
    return -1;
  }
  // A short count is returned as a success: a request for 100000 bytes moves 33333. The caller has
  // to notice the difference and carry on from that position.
  if (sendfile_mode == 2 && count > 1) return next(out, in, offset, count / 3);
  return next(out, in, offset, count);
}

// The kernel's directory reads as the library sees them: as they are, or
// with every entry's type unknown, or with every entry called a directory
// (as when a link is put in place of a directory between the read and the
// open).
static int dents_mode = 0;
extern "C" ssize_t getdents64(int fd, void* buf, size_t len) noexcept {
  typedef ssize_t (*real_fn)(int, void*, size_t);
  static real_fn next = reinterpret_cast<real_fn>(dlsym(RTLD_NEXT, "getdents64"));
  // The real read comes first and its entries are then altered in the caller's buffer; names and
  // inode numbers stay true. At the end of a directory or on an error n is not positive and the
  // loop does not run.
  const ssize_t n = next(fd, buf, len);
  for (ssize_t at = 0; dents_mode != 0 && at < n;) {
    struct dirent64* e = reinterpret_cast<struct dirent64*>(static_cast<char*>(buf) + at);
    // Mode 1 hides the type, so the caller has to find it out another way; any other nonzero mode
    // claims a directory, even for files, fifos and links.
    e->d_type = dents_mode == 1 ? DT_UNKNOWN : DT_DIR;
    // Records differ in length with their names, so the step comes from the record itself.
    at += e->d_reclen;
  }
  return n;
}

namespace {

// A file that cannot be opened reads as "(missing)", which keeps it apart from an empty file, read
// as "". A comparison with the expected text thus also checks that the file is there.
std::string content(const std::string& p) {
  std::string s;
  int fd = open(p.c_str(), O_RDONLY);
  if (fd < 0) return "(missing)";
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, size_t(n));
  close(fd);
  return s;
}

// Creates the file or replaces its content. The mode 0644 counts only on creation and is reduced
// by the umask. An mtime of 0 means the time of writing is kept.
void put(const std::string& p, const std::string& s, time_t mtime = 0) {
  int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  CHECK(fd >= 0 && write(fd, s.data(), s.size()) == ssize_t(s.size()));
  close(fd);
  if (mtime) {
    struct timespec ts[2] = {{mtime, 0}, {mtime, 0}};
    utimensat(AT_FDCWD, p.c_str(), ts, 0);
  }
}

// Returns 0 when lstat fails. An existing file never gives 0, because the type bits are part of
// the mode: a regular file with no permissions still has 0100000. The helper there relies on this.
mode_t mode_of(const std::string& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0 ? st.st_mode : 0;
}

bool is_link(const std::string& p) { return S_ISLNK(mode_of(p)); }
// False for a link to a directory, since mode_of does not follow links.
bool is_dir(const std::string& p) { return S_ISDIR(mode_of(p)); }
bool there(const std::string& p) { return mode_of(p) != 0; }

void copy_file_options(tree::fixture& t) {
  const std::string r = t.root(), src = r + "/src", dst = r + "/dst";
  // Destination states: missing, older than the source, newer.
  enum { none, older, newer };
  // dest takes one of the states above, copied is both the expected return value and whether dst
  // ends up with the source's text, and an err of 0 stands for success.
  const struct row {
    const char* label;
    fs::copy_options opts;
    int dest;
    bool copied;
    int err;
  } rows[] = {
      {"no options, no destination", fs::copy_options::none, none, true, 0},
      {"no options, destination", fs::copy_options::none, newer, false, EEXIST},
      {"skip", fs::copy_options::skip_existing, older, false, 0},
      {"skip, no destination", fs::copy_options::skip_existing, none, true, 0},
      {"overwrite", fs::copy_options::overwrite_existing, newer, true, 0},
      {"update, source older", fs::copy_options::update_existing, newer, false, 0},
      {"update, source newer", fs::copy_options::update_existing, older, true, 0},
  };
  for (const row& w : rows) {
    // The source's time lies between the two given to dst, 1000000000 and 2100000000, so the
    // update rows do not depend on the clock. Each pass writes both files anew, as the one before
    // may have changed them.
    put(src, "source text", 2000000000);
    // Differs from the 0644 that put asks for, so the mode check below can tell a copied mode from
    // a default one.
    chmod(src.c_str(), 0640);
    unlink(dst.c_str());
    // Longer than the source's text, 25 characters against 11: a copy that did not truncate would
    // leave 14 old characters at the end and fail the content check.
    const std::string before = "a longer destination text";
    if (w.dest != none) put(dst, before, w.dest == older ? 1000000000 : 2100000000);
    // Starts as an unrelated error, so is_ok holds only if the call itself cleared the code.
    std::error_code ec = code(EIO);
    CHECK_AT(fs::copy_file(src, dst, w.opts, ec) == w.copied, w.label);
    CHECK_AT(w.err ? is_err(ec, w.err) : is_ok(ec), w.label);
    CHECK_AT(content(dst) == (w.copied ? "source text" : before), w.label);
    if (w.copied) CHECK_AT((mode_of(dst) & 07777) == 0640, w.label);
  }

  struct fail_row {
    const char *from, *to;
    int err;
  } fails[] = {
      {"file", "file", EEXIST},      {"file", "hard_link", EEXIST}, {"dir", "new", EOPNOTSUPP},
      {"fifo", "new", EOPNOTSUPP},   {"missing", "new", ENOENT},    {"file", "dir", EOPNOTSUPP},
      {"file", "missing/x", ENOENT}, {"file", "file/x", ENOTDIR},
  };
  // Every row passes overwrite_existing, so EEXIST for "file" and "hard_link" does not come from
  // the destination merely existing but from both names being the same file.
  for (const fail_row& f : fails) {
    std::error_code ec;
    CHECK_AT(
        !fs::copy_file(r + "/" + f.from, r + "/" + f.to, fs::copy_options::overwrite_existing, ec),
        f.from);
    CHECK_AT(ec == code(f.err), f.to);
  }
  // Truncating the destination when it is the source would have emptied this file.
  CHECK(content(r + "/file") == "hello\n");
  std::error_code ec;
  CHECK(fs::copy_file(t.at("empty_file"), r + "/empty_copy", ec) && !ec);
  CHECK(content(r + "/empty_copy").empty());
  // The last row of the first table left dst in place, so the default options must refuse it.
  check_throws([&] { fs::copy_file(src, dst); }, what_of("cannot copy file", EEXIST, src, dst),
               EEXIST, "copy_file");

  // The kernel refusing at once, or after a part: the streams copy the
  // rest, and nothing is left open.
  std::string big;
  // The letters step by 7 modulo 26 (a, h, o, v, c), which runs through all 26 before repeating. A
  // piece lost or repeated where the two ways of copying meet shows up unless its length is a
  // multiple of 26.
  for (int i = 0; i < 100000; ++i) big += char('a' + i * 7 % 26);
  put(src, big);
  for (int mode = 1; mode <= 2; ++mode) {
    // open gives the lowest free descriptor. If the same number comes back after the copy, no
    // lower one has been left in use.
    const int fd_probe = open("/dev/null", O_RDONLY);
    close(fd_probe);
    sendfile_mode = mode;
    sendfile_calls = 0;
    // dst must go first, because copy_file without options refuses an existing destination.
    unlink(dst.c_str());
    CHECK_AT(fs::copy_file(src, dst, ec) && !ec, mode == 1 ? "sendfile fails" : "sendfile short");
    CHECK(sendfile_calls == 1);
    CHECK_AT(content(dst) == big, mode == 1 ? "sendfile fails" : "sendfile short");
    const int fd_after = open("/dev/null", O_RDONLY);
    close(fd_after);
    CHECK(fd_after == fd_probe);
    // Back to plain forwarding, so later copies in this program are not affected.
    sendfile_mode = 0;
  }
}

void copy_options(tree::fixture& t) {
  const std::string r = t.root();
  std::error_code ec = code(EIO);
  // One level: the files at the top, no subdirectory.
  fs::copy(r + "/dir", r + "/c1", ec);
  CHECK(!ec && content(r + "/c1/a") == "aa" && !there(r + "/c1/sub"));
  fs::copy(r + "/dir", r + "/c2", fs::copy_options::recursive, ec);
  CHECK(!ec && content(r + "/c2/sub/b") == "b");
  fs::copy(r + "/dir", r + "/c3", fs::copy_options::recursive | fs::copy_options::directories_only,
           ec);
  CHECK(!ec && is_dir(r + "/c3/sub") && !there(r + "/c3/a") && !there(r + "/c3/sub/b"));
  // A directory with any other option and without recursive: nothing.
  fs::copy(r + "/dir", r + "/c4", fs::copy_options::overwrite_existing, ec);
  CHECK(!ec && !there(r + "/c4"));

  // Rows that must fail. ec is carried from row to row, but each row names its own error and is
  // compared with that.
  const struct row {
    const char *from, *to;
    fs::copy_options opts;
    int err;
  } rows[] = {
      {"dir", "file", fs::copy_options::recursive, EISDIR},
      {"dir", "new_dir", fs::copy_options::create_symlinks, EISDIR},
      {"fifo", "new_fifo", fs::copy_options::none, EOPNOTSUPP},
      {"file", "fifo", fs::copy_options::none, EOPNOTSUPP},
      {"file", "hard_link", fs::copy_options::none, EEXIST},
      {"file", "empty_file", fs::copy_options::none, EEXIST},
      {"dangling", "new_x", fs::copy_options::none, ENOENT},
      {"link_file", "empty_file", fs::copy_options::copy_symlinks, EINVAL},
      {"missing", "new_x", fs::copy_options::none, ENOENT},
  };
  for (const row& w : rows) {
    fs::copy(r + "/" + w.from, r + "/" + w.to, w.opts, ec);
    CHECK_AT(ec == code(w.err), w.from);
  }
  // The refusals must also come before anything is created at the new names.
  CHECK(!there(r + "/new_dir") && !there(r + "/new_fifo") && !there(r + "/new_x"));

  // Links: copied as links, skipped, followed, or made instead of a copy.
  fs::copy(r + "/link_file", r + "/l1", fs::copy_options::copy_symlinks, ec);
  // The link's text is copied as it stands, relative and unresolved.
  CHECK(!ec && is_link(r + "/l1") && fs::read_symlink(r + "/l1") == "file");
  fs::copy(r + "/link_file", r + "/l2", fs::copy_options::skip_symlinks, ec);
  CHECK(!ec && !there(r + "/l2"));
  fs::copy(r + "/link_file", r + "/l3", ec);
  CHECK(!ec && S_ISREG(mode_of(r + "/l3")) && content(r + "/l3") == "hello\n");
  fs::copy(r + "/file", r + "/l4", fs::copy_options::create_symlinks, ec);
  CHECK(!ec && is_link(r + "/l4"));
  fs::copy(r + "/file", r + "/l5", fs::copy_options::create_hard_links, ec);
  // Counts names of one inode, so a link to "file" added earlier on this tree would change the 3.
  CHECK(!ec && fs::hard_link_count(r + "/file") == 3);  // with hard_link and l5
  // A file into a directory takes its own name there.
  fs::copy(r + "/file", r + "/empty_dir", ec);
  CHECK(!ec && content(r + "/empty_dir/file") == "hello\n");
  CHECK(fs::remove(r + "/empty_dir/file"));

  // An entry that fails stops the copy and is the one reported, wherever
  // it comes in the directory.
  CHECK(mkdir((r + "/many").c_str(), 0755) == 0 && mkdir((r + "/many_to").c_str(), 0755) == 0);
  for (int i = 0; i < 8; ++i) put(r + "/many/f" + std::to_string(i), "x");
  // Only f3 is in the way. The order in which a directory is read is not fixed, so the test does
  // not say which of the other files were copied before the stop.
  put(r + "/many_to/f3", "taken");
  fs::copy(r + "/many", r + "/many_to", ec);
  CHECK(ec == code(EEXIST));
  CHECK(content(r + "/many_to/f3") == "taken");
  // The first attempt may have left more files in many_to, but whichever entry collides the error
  // is still EEXIST. The message names the two directories passed in, not the entry that failed.
  check_throws([&] { fs::copy(r + "/many", r + "/many_to"); },
               what_of("cannot copy", EEXIST, r + "/many", r + "/many_to"), EEXIST, "copy");
}

void directories(tree::fixture& t) {
  const std::string r = t.root();
  std::error_code ec = code(EIO);
  CHECK(fs::create_directory(r + "/d1", ec) && !ec);
  // An existing directory is no error: the call returns false with a clear code, and a link to a
  // directory counts as one. Only something else under that name gives EEXIST.
  CHECK(!fs::create_directory(r + "/d1", ec) && !ec);
  CHECK(!fs::create_directory(r + "/link_dir", ec) && !ec);
  CHECK(!fs::create_directory(r + "/file", ec) && ec == code(EEXIST));
  CHECK(!fs::create_directory(r + "/missing/d", ec) && ec == code(ENOENT));
  check_throws([&] { fs::create_directory(r + "/file"); },
               what_of("cannot create directory", EEXIST, r + "/file"), EEXIST, "create_directory");
  CHECK(chmod((r + "/d1").c_str(), 0710) == 0);
  CHECK(fs::create_directory(r + "/d2", r + "/d1", ec) && !ec);
  // The new directory takes its mode from d1, less the umask: 0710 stays 0710 under 022 and
  // becomes 0700 under 077. umask can only be read by setting it, so the lambda sets 0 and puts
  // the old value straight back.
  CHECK((mode_of(r + "/d2") & 07777) == (0710 & ~[] {
          mode_t m = umask(0);
          umask(m);
          return m;
        }()));
  CHECK(!fs::create_directory(r + "/d3", r + "/missing", ec) && ec == code(ENOENT) &&
        !there(r + "/d3"));

  // The order matters: the first row makes a/b/c, and the second must find it there and return
  // false without an error. A null made means there is no directory to look for.
  const struct row {
    const char* rel;
    bool created;
    int err;
    const char* made;  // a directory that must exist afterwards
  } rows[] = {
      {"a/b/c/", true, 0, "a/b/c"},          {"a/b/c", false, 0, "a/b/c"},
      {"a/./x/../y", true, 0, "a/y"},        {"link_dir/n1/n2", true, 0, "dir/n1/n2"},
      {"link_dir", false, 0, "dir"},         {"file", false, ENOTDIR, nullptr},
      {"file/x/y", false, ENOTDIR, nullptr}, {"dangling", false, ENOTDIR, nullptr},
      {"loop_a/x", false, ELOOP, nullptr},
  };
  for (const row& w : rows) {
    CHECK_AT(fs::create_directories(r + "/" + w.rel, ec) == w.created, w.rel);
    CHECK_AT(w.err ? is_err(ec, w.err) : is_ok(ec), w.rel);
    if (w.made) CHECK_AT(is_dir(r + "/" + w.made), w.rel);
  }
  CHECK(!fs::create_directories("", ec) && ec == code(EINVAL));
  // A runaway chain of missing levels is refused before anything is made.
  std::string deep = r + "/deep";
  // Adds 2002 characters in 1001 levels, with deep itself missing too. That is well below Linux's
  // path limit of 4096, so it is the number of levels that is being tested.
  for (int i = 0; i < 1001; ++i) deep += "/d";
  CHECK(!fs::create_directories(deep, ec) && ec == code(ENAMETOOLONG));
  CHECK(!there(r + "/deep"));
  check_throws([&] { fs::create_directories(r + "/file/x"); },
               what_of("cannot create directories", ENOTDIR, r + "/file/x"), ENOTDIR,
               "create_directories");
}

void links_and_names(tree::fixture& t) {
  const std::string r = t.root();
  std::error_code ec = code(EIO);
  fs::create_hard_link(r + "/file", r + "/h2", ec);
  CHECK(!ec && content(r + "/h2") == "hello\n");
  fs::create_hard_link(r + "/file", r + "/h2", ec);
  CHECK(ec == code(EEXIST));
  // The target is stored as text and read relative to the link's own directory, so "file" here
  // names the fixture's file and not one in the current directory.
  fs::create_symlink("file", r + "/s1", ec);
  CHECK(!ec && fs::read_symlink(r + "/s1") == "file");
  fs::create_directory_symlink("dir", r + "/s2", ec);
  CHECK(!ec && fs::read_symlink(r + "/s2") == "dir");
  fs::copy_symlink(r + "/link_dir", r + "/s3", ec);
  CHECK(!ec && fs::read_symlink(r + "/s3") == "dir");
  // copy_symlink needs a link as its source. A regular file gives EINVAL and no new name.
  fs::copy_symlink(r + "/file", r + "/s4", ec);
  CHECK(ec == code(EINVAL) && !there(r + "/s4"));

  fs::rename(r + "/h2", r + "/h3", ec);
  CHECK(!ec && !there(r + "/h2") && content(r + "/h3") == "hello\n");
  fs::rename(r + "/missing", r + "/h4", ec);
  CHECK(ec == code(ENOENT));
  fs::rename(r + "/dir", r + "/file", ec);
  CHECK(ec == code(ENOTDIR));

  // h3 is a hard link to "file", so these resizes change that file too and leave it holding "he".
  // Later tests on this tree cannot count on its first content.
  fs::resize_file(r + "/h3", 100, ec);
  CHECK(!ec && fs::file_size(r + "/h3") == 100);
  fs::resize_file(r + "/h3", 2, ec);
  CHECK(!ec && content(r + "/h3") == "he");
  // 2^63 is one more than a signed 64-bit file offset can hold. It must be refused, not turned
  // into a negative size, and the file keeps its 2 bytes.
  fs::resize_file(r + "/h3", std::uintmax_t(1) << 63, ec);
  CHECK(ec == code(EINVAL) && fs::file_size(r + "/h3") == 2);
  fs::resize_file(r + "/missing", 1, ec);
  CHECK(ec == code(ENOENT));

  // a exists and b does not. Each call below fails, so b stays free from one row to the next.
  const std::string a = r + "/file", b = r + "/x";
  const fs::path none;
  const struct {
    std::function<void()> f;
    const char* msg;
    int err;
    // An empty p2 marks an operation on one path; the loop then expects a message with a single
    // bracketed path.
    fs::path p1, p2;
  } texts[] = {
      {[&] { fs::create_hard_link(r + "/missing", b); }, "cannot create hard link", ENOENT,
       r + "/missing", b},
      {[&] { fs::create_symlink("file", a); }, "cannot create symlink", EEXIST, "file", a},
      {[&] { fs::create_directory_symlink("dir", a); }, "cannot create directory symlink", EEXIST,
       "dir", a},
      {[&] { fs::copy_symlink(a, b); }, "cannot copy symlink", EINVAL, a, b},
      {[&] { fs::rename(r + "/missing", b); }, "cannot rename", ENOENT, r + "/missing", b},
      {[&] { fs::resize_file(r + "/missing", 1); }, "cannot resize file", ENOENT, r + "/missing",
       none},
      {[&] {
         // add and remove exclude each other, so this is refused as an argument error although the
         // file exists.
         fs::permissions(a, fs::perms::all, fs::perm_options::add | fs::perm_options::remove);
       },
       "cannot set permissions", EINVAL, a, none},
      {[&] { fs::remove(r + "/dir"); }, "cannot remove", ENOTEMPTY, r + "/dir", none},
      {[&] { fs::remove_all(r + "/loop_a/x"); }, "cannot remove all", ELOOP, r + "/loop_a/x", none},
  };
  for (const auto& w : texts) {
    const std::string want =
        w.p2.empty() ? what_of(w.msg, w.err, w.p1) : what_of(w.msg, w.err, w.p1, w.p2);
    check_throws(w.f, want, w.err, w.msg);
  }
}

void permissions(tree::fixture& t) {
  const std::string f = t.at("file"), link = t.at("link_file");
  std::error_code ec = code(EIO);
  const struct row {
    fs::perms prms;
    fs::perm_options opts;
    const char* path;
    // Both are modes of "file", whichever path the row names. A row through link_file therefore
    // shows whether the link was followed, and a failing row has the same value twice.
    mode_t before, after;
    int err;
  } rows[] = {
      {fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, "file", 0777,
       0600, 0},
      {fs::perms::group_read | fs::perms::others_read, fs::perm_options::add, "file", 0600, 0644,
       0},
      {fs::perms::owner_write | fs::perms::others_read, fs::perm_options::remove, "file", 0644,
       0440, 0},
      {fs::perms::all | fs::perms::set_gid, fs::perm_options::replace, "link_file", 0600, 02777, 0},
      {fs::perms::owner_all, fs::perm_options::replace | fs::perm_options::nofollow, "file", 0600,
       0700, 0},
      {fs::perms::owner_all, fs::perm_options::replace | fs::perm_options::nofollow, "link_file",
       0600, 0600, EOPNOTSUPP},
      {fs::perms::owner_all, fs::perm_options::add | fs::perm_options::remove, "file", 0600, 0600,
       EINVAL},
      {fs::perms::owner_all, fs::perm_options::nofollow, "file", 0600, 0600, EINVAL},
      {fs::perms::owner_all, fs::perm_options::add, "missing", 0600, 0600, ENOENT},
  };
  for (const row& w : rows) {
    // Sets the starting mode, so rows do not build on one another. From 0600, adding 0044 gives
    // 0644; from 0644, removing 0204 gives 0440.
    CHECK(chmod(f.c_str(), w.before) == 0);
    fs::permissions(std::string(t.root()) + "/" + w.path, w.prms, w.opts, ec);
    char label[64];
    snprintf(label, sizeof label, "%s %o -> %o", w.path, unsigned(w.prms), w.after);
    CHECK_AT(w.err ? is_err(ec, w.err) : is_ok(ec), label);
    // The mask 07777 keeps the set-id and sticky bits, which the row expecting 02777 needs.
    CHECK_AT((mode_of(f) & 07777) == w.after, label);
  }
  CHECK(is_link(link));
  fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write, ec);
  CHECK(!ec && (mode_of(f) & 07777) == 0600);
  chmod(f.c_str(), 0644);
}

void removal(tree::fixture& t) {
  const std::string r = t.root();
  std::error_code ec = code(EIO);
  CHECK(!fs::remove(r + "/missing", ec) && !ec);
  CHECK(!fs::remove(r + "/dir", ec) && ec == code(ENOTEMPTY));
  // Removing a link takes away the link alone; the directory it points at must still be there.
  CHECK(fs::remove(r + "/link_dir", ec) && !ec && is_dir(r + "/dir"));
  CHECK(fs::remove(r + "/dangling", ec) && !ec);
  CHECK(fs::remove(r + "/empty_dir", ec) && !ec && !there(r + "/empty_dir"));

  // A name that is not there counts as nothing removed, 0 and no error, even when a parent is
  // missing or is a regular file. A loop of links is different: it gives the error value, -1
  // converted to uintmax_t.
  CHECK(fs::remove_all(r + "/missing", ec) == 0 && !ec);
  CHECK(fs::remove_all(r + "/missing/x", ec) == 0 && !ec);
  CHECK(fs::remove_all(r + "/file/x", ec) == 0 && !ec);
  CHECK(fs::remove_all(r + "/loop_a/x", ec) == std::uintmax_t(-1) && ec == code(ELOOP));
  CHECK(fs::remove_all(r + "/link_file", ec) == 1 && !ec && there(r + "/file"));

  // A tree with links to an outside directory and file: the links go, what
  // they point at stays. Then the same with each entry's type unknown, and
  // with every entry reported as a directory, as when links are put where
  // directories were after the directory was read.
  const std::string outside = r + "/outside";
  CHECK(mkdir(outside.c_str(), 0755) == 0);
  put(outside + "/keep", "keep");
  // The value goes to dents_mode: 0 leaves the types as read, 1 makes them unknown, 2 calls every
  // entry a directory. Each pass can build victim again only because the one before removed it
  // completely.
  for (int mode = 0; mode < 3; ++mode) {
    const std::string top = r + "/victim";
    CHECK(mkdir(top.c_str(), 0755) == 0 && mkdir((top + "/sub").c_str(), 0755) == 0);
    CHECK(mkdir((top + "/sub/deeper").c_str(), 0755) == 0);
    put(top + "/f", "f");
    put(top + "/sub/deeper/g", "g");
    CHECK(symlink(outside.c_str(), (top + "/to_outside").c_str()) == 0);
    CHECK(symlink(outside.c_str(), (top + "/sub/deeper/to_outside").c_str()) == 0);
    CHECK(symlink((outside + "/keep").c_str(), (top + "/sub/to_keep").c_str()) == 0);
    CHECK(mkfifo((top + "/sub/fifo").c_str(), 0644) == 0);
    dents_mode = mode;
    const std::uintmax_t n = fs::remove_all(top, ec);
    // Reset at once, so the checks and later walks read true types.
    dents_mode = 0;
    // victim, sub, deeper, f, g, the fifo and three links make 9. Each link counts as one entry;
    // going through one would add entries from outside and lose keep.
    CHECK_EQ(n, 9);
    CHECK(!ec && !there(top));
    CHECK(content(outside + "/keep") == "keep");
  }

  // Deeper than the walk would ever recurse comfortably.
  std::string deep = r + "/deep";
  CHECK(mkdir(deep.c_str(), 0755) == 0);
  // Kept before the loop makes deep longer, since the removal starts from the top.
  const std::string top = deep;
  for (int i = 0; i < 300; ++i) {
    deep += "/d";
    CHECK(mkdir(deep.c_str(), 0755) == 0);
  }
  // The 300 nested directories and the top one.
  CHECK(fs::remove_all(top, ec) == 301 && !ec && !there(top));

  CHECK(fs::remove_all(r + "/dir") == 4 && !there(r + "/dir"));
}

// In a child without root's privileges: a subdirectory that cannot be
// opened fails the whole removal with EACCES, and so does a copy from an
// unreadable file; the parent's tree is then removed as root.
int unprivileged(void* arg) {
  const std::string r = static_cast<const char*>(arg);
  // One bit for each check, returned as the result: 5 would mean that the copy and the removal
  // went wrong. 0 is the value check_unprivileged accepts.
  int failures = 0;
  std::error_code ec;
  // Has to run before the removal below, which may delete secret before it fails on locked.
  if (fs::copy_file(r + "/priv/secret", r + "/priv/copy", ec) || ec != code(EACCES)) failures |= 1;
  if (fs::create_directories(r + "/priv/locked/x", ec) || ec != code(EACCES)) failures |= 2;
  if (fs::remove_all(r + "/priv", ec) != std::uintmax_t(-1) || ec != code(EACCES)) failures |= 4;
  return failures;
}

void permission_errors(tree::fixture& t) {
  const std::string r = t.root(), priv = r + "/priv";
  // Mode 0 on locked denies both listing it and looking up names in it: the first stops
  // remove_all, the second create_directories.
  CHECK(mkdir(priv.c_str(), 0755) == 0 && mkdir((priv + "/locked").c_str(), 0) == 0);
  put(priv + "/secret", "s");
  CHECK(chmod((priv + "/secret").c_str(), 0) == 0);
  // Run as root, the test gives priv itself to user 65534, while locked and secret keep their
  // owner and mode 0. Without root this is skipped, as an ordinary user cannot give files away.
  if (geteuid() == 0) CHECK(chown(priv.c_str(), 65534, 65534) == 0);
  // The cast only fits the void* parameter; unprivileged copies the text and does not write
  // through the pointer.
  check_unprivileged(unprivileged, const_cast<char*>(t.root()), "permission errors");
}

}  // namespace

// Each group gets a fresh tree, which goes out of scope before the next is made. Tests within a
// group share one and run in order: removal and the resizes in links_and_names change files that
// other groups expect whole.
int main() {
  {
    tree::fixture t;
    copy_file_options(t);
    copy_options(t);
  }
  {
    tree::fixture t;
    directories(t);
    links_and_names(t);
    permissions(t);
  }
  {
    tree::fixture t;
    removal(t);
  }
  {
    tree::fixture t;
    permission_errors(t);
  }
  return check::report();
}
