// Paths resolved against the file system: the working directory, absolute,
// canonical (through realpath and, with realpath made to report a name too
// long, one element at a time), weakly canonical, relative and proximate
// forms, link targets and the temporary directory.
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "check.h"
#include "fs_checks.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;
using namespace fs_checks;

// realpath as the library sees it: the C library's, or a failure with the
// errno set here, which sends canonical down its element-by-element route.
static int realpath_fails_with = 0;
extern "C" char* realpath(const char* __restrict p, char* __restrict out) noexcept {
  if (realpath_fails_with) {
    errno = realpath_fails_with;
    return nullptr;
  }
  typedef char* (*real_fn)(const char*, char*);
  static real_fn next = reinterpret_cast<real_fn>(dlsym(RTLD_NEXT, "realpath"));
  return next(p, out);
}

namespace {

// The C library's answer: the resolved name, or "" with its errno.
std::string c_realpath(const std::string& p, int* err) {
  *err = 0;
  char* r = realpath(p.c_str(), nullptr);
  if (!r) {
    *err = errno;
    return "";
  }
  std::string s(r);
  free(r);
  return s;
}

void working_directory(tree::fixture& t) {
  const fs::path old = fs::current_path();
  std::error_code ec = code(EIO);
  fs::current_path(t.root(), ec);
  CHECK(!ec);
  int err;
  CHECK(fs::current_path(ec) == c_realpath(t.root(), &err));
  CHECK(!ec && ec.category() == std::system_category());

  fs::current_path("missing", ec);
  CHECK(ec == code(ENOENT));
  check_throws([] { fs::current_path("file"); }, what_of("cannot set current path", ENOTDIR),
               ENOTDIR, "set");

  // Relative paths go below the working directory; rooted ones are kept.
  CHECK(fs::absolute("a/b", ec) == fs::current_path() / "a/b");
  CHECK(!ec);
  CHECK(fs::absolute("/x/../y", ec) == "/x/../y");
  CHECK(fs::absolute(fs::path(), ec).empty());
  CHECK(ec == code(EINVAL));
  check_throws([] { fs::absolute(""); }, what_of("cannot make absolute path", EINVAL, ""), EINVAL,
               "absolute");

  // With the working directory removed, only rooted paths resolve.
  fs::current_path(t.at("empty_dir"));
  CHECK(rmdir(t.at("empty_dir")) == 0);
  ec.clear();
  CHECK(fs::current_path(ec).empty());
  CHECK(ec == code(ENOENT));
  check_throws([] { fs::current_path(); }, what_of("cannot get current path", ENOENT), ENOENT,
               "get");
  CHECK(fs::absolute("/rooted") == "/rooted");
  CHECK(fs::absolute("/rooted", ec) == "/rooted" && !ec);
  CHECK(fs::absolute("rel", ec) == "rel" && ec == code(ENOENT));
  check_throws([] { fs::absolute("rel"); }, what_of("cannot get current path", ENOENT), ENOENT,
               "relative");
  fs::current_path(old);
  CHECK(mkdir(t.at("empty_dir"), 0755) == 0);
}

struct canon_row {
  const char* rel;   // below the fixture's root
  int stepwise_err;  // the element-by-element route's code where it differs
};

// Both routes against the C library's realpath: same name, same code.
void canonical_routes(tree::fixture& t) {
  std::string abs_dir = std::string(t.root()) + "/dir";
  t.symlink_to(abs_dir.c_str(), "abs_dir");
  t.symlink_to("link_dir/sub", "chain1");
  t.symlink_to("chain1/..", "chain2");
  t.symlink_to("./missing_too/x", "dangling_deep");

  const canon_row rows[] = {
      {"file", 0},          {"dir/sub/b", 0},         {"./dir/./sub/", 0},
      {"dir/sub/..//a", 0}, {"link_dir/sub/../a", 0}, {"link_dir/..", 0},
      {"abs_dir/sub/b", 0}, {"chain2/a", 0},          {"chain2/sub/../../link_file", 0},
      {"link_file", 0},     {"missing", 0},           {"dir/missing/..", ENOENT},
      {"dangling", 0},      {"dangling_deep", 0},     {"loop_a", 0},
      {"file/x", ENOENT},   {"file/.", ENOENT},
  };
  for (const canon_row& r : rows) {
    const std::string p = std::string(t.root()) + "/" + r.rel;
    int err;
    const std::string want = c_realpath(p, &err);
    for (int stepwise = 0; stepwise < 2; ++stepwise) {
      realpath_fails_with = stepwise ? ENAMETOOLONG : 0;
      std::error_code ec = code(EIO);
      const fs::path got = fs::canonical(p, ec);
      realpath_fails_with = 0;
      const int want_err = stepwise && r.stepwise_err ? r.stepwise_err : err;
      CHECK_AT(got == want, r.rel);
      CHECK_AT(want_err ? is_err(ec, want_err) : is_ok(ec), r.rel);
      if (!got.empty()) CHECK_AT(fs::canonical(p) == want, r.rel);
    }
  }
  int err;
  check_throws([&] { fs::canonical(t.at("missing")); },
               what_of("cannot make canonical path", ENOENT, t.at("missing")), ENOENT, "canonical");

  // A relative name is resolved from the working directory.
  const fs::path old = fs::current_path();
  fs::current_path(t.root());
  const std::string sub = c_realpath(t.at("dir/sub"), &err);
  CHECK(fs::canonical("link_dir/sub") == sub);
  realpath_fails_with = ENAMETOOLONG;
  CHECK(fs::canonical("link_dir/sub") == sub);
  realpath_fails_with = 0;
  fs::current_path(old);

  // Element by element, the 40th link met is one too many.
  char name[16], target[16];
  for (int i = 0; i < 40; ++i) {
    snprintf(name, sizeof name, "c%d", i);
    snprintf(target, sizeof target, i == 39 ? "file" : "c%d", i + 1);
    t.symlink_to(target, name);
  }
  const std::string file = c_realpath(t.at("file"), &err);
  realpath_fails_with = ENAMETOOLONG;
  std::error_code ec;
  CHECK(fs::canonical(t.at("c1"), ec) == file && !ec);
  CHECK(fs::canonical(t.at("c0"), ec).empty());
  CHECK(ec == code(ELOOP));
  realpath_fails_with = 0;
}

void weakly_canonical_and_relative(tree::fixture& t) {
  int err;
  const std::string root = c_realpath(t.root(), &err);
  const std::string r(t.root());
  struct row {
    std::string in, want;
  } rows[] = {
      {r + "/dir/sub", root + "/dir/sub"},
      {r + "/dir/missing/../a", root + "/dir/a"},
      {r + "/link_dir/missing/y/", root + "/dir/missing/y/"},
      {r + "/link_dir/sub/../x/./y", root + "/dir/x/y"},
      {r + "/missing", root + "/missing"},
      {"missing_rel/a/..", "missing_rel/"},
  };
  for (const row& w : rows) {
    std::error_code ec = code(EIO);
    CHECK_AT(fs::weakly_canonical(w.in, ec) == w.want, w.in.c_str());
    CHECK_AT(!ec, w.in.c_str());
    CHECK_AT(fs::weakly_canonical(w.in) == w.want, w.in.c_str());
  }
  // Past a loop nothing can be resolved: the status error is the answer.
  std::error_code ec;
  CHECK(fs::weakly_canonical(r + "/loop_a/x", ec).empty());
  CHECK(ec == code(ELOOP));
  check_throws([&] { fs::weakly_canonical(r + "/loop_a/x"); },
               what_of("status", ELOOP, r + "/loop_a/x"), ELOOP, "weakly canonical");

  struct rel_row {
    std::string p, base, relative, proximate;
  } rels[] = {
      {r + "/dir/sub", r + "/empty_dir", "../dir/sub", "../dir/sub"},
      {r + "/link_dir/sub/b", r + "/dir", "sub/b", "sub/b"},
      {r + "/dir", r + "/link_dir/sub", "..", ".."},
      {r + "/dir/missing", r + "/dir", "missing", "missing"},
      {r + "/dir", r + "/dir", ".", "."},
      // No lexical relation between a relative and a rooted path.
      {"missing_rel", r, "", "missing_rel"},
  };
  for (const rel_row& w : rels) {
    CHECK_AT(fs::relative(w.p, w.base, ec) == w.relative && !ec, w.p.c_str());
    CHECK_AT(fs::proximate(w.p, w.base, ec) == w.proximate && !ec, w.p.c_str());
    CHECK_AT(fs::relative(w.p, w.base) == w.relative, w.p.c_str());
    CHECK_AT(fs::proximate(w.p, w.base) == w.proximate, w.p.c_str());
  }
  CHECK(fs::relative(r + "/loop_a/x", r, ec).empty() && ec == code(ELOOP));
  CHECK(fs::proximate(r, r + "/loop_a/x", ec).empty() && ec == code(ELOOP));

  const fs::path old = fs::current_path();
  fs::current_path(t.at("dir"));
  CHECK(fs::relative(t.at("dir/sub/b")) == "sub/b");
  CHECK(fs::proximate(t.at("file"), ec) == "../file" && !ec);
  fs::current_path(old);
}

void links(tree::fixture& t) {
  std::error_code ec = code(EIO);
  CHECK(fs::read_symlink(t.at("link_dir"), ec) == "dir" && !ec);
  CHECK(fs::read_symlink(t.at("dangling"), ec) == "missing" && !ec);

  // A target longer than the first guess of a file system that reports no
  // size for links (the process's working directory under /proc).
  std::string target(300, 'x');
  target[0] = '/';
  t.symlink_to(target.c_str(), "long");
  CHECK(fs::read_symlink(t.at("long"), ec) == target && !ec);
  const fs::path old = fs::current_path();
  std::string deep = t.root();
  for (int i = 0; i < 6; ++i) {
    deep += "/" + std::string(60, char('a' + i));
    CHECK(mkdir(deep.c_str(), 0755) == 0);
  }
  fs::current_path(deep);
  int err;
  struct stat st;
  if (lstat("/proc/self/cwd", &st) == 0 && st.st_size == 0)
    CHECK(fs::read_symlink("/proc/self/cwd", ec) == c_realpath(deep, &err) && !ec);
  fs::current_path(old);

  CHECK(fs::read_symlink(t.at("file"), ec).empty() && ec == code(EINVAL));
  CHECK(fs::read_symlink(t.at("missing"), ec).empty() && ec == code(ENOENT));
  check_throws([&] { fs::read_symlink(t.at("file")); },
               what_of("read_symlink", EINVAL, t.at("file")), EINVAL, "read_symlink");
}

void temp_directory(tree::fixture& t) {
  const char* const vars[] = {"TMPDIR", "TMP", "TEMP", "TEMPDIR"};
  std::string saved[4];
  bool had[4];
  for (int i = 0; i < 4; ++i) {
    const char* v = getenv(vars[i]);
    had[i] = v != nullptr;
    if (v) saved[i] = v;
    unsetenv(vars[i]);
  }
  std::error_code ec = code(EIO);
  CHECK(fs::temp_directory_path(ec) == "/tmp" && !ec);
  // Each variable alone, then each with every later one set too: the first
  // set wins.
  const std::string dir = t.at("dir"), sub = t.at("dir/sub");
  for (int i = 0; i < 4; ++i) {
    setenv(vars[i], dir.c_str(), 1);
    CHECK_AT(fs::temp_directory_path(ec) == dir && !ec, vars[i]);
    for (int j = i + 1; j < 4; ++j) setenv(vars[j], sub.c_str(), 1);
    CHECK_AT(fs::temp_directory_path() == dir, vars[i]);
    for (int j = 0; j < 4; ++j) unsetenv(vars[j]);
  }
  setenv("TMP", t.at("file"), 1);
  CHECK(fs::temp_directory_path(ec).empty() && ec == code(ENOTDIR));
  check_throws([] { fs::temp_directory_path(); }, what_of("temp_directory_path", ENOTDIR), ENOTDIR,
               "temp");
  setenv("TMP", t.at("link_dir"), 1);
  CHECK(fs::temp_directory_path(ec) == t.at("link_dir") && !ec);
  setenv("TMP", t.at("missing"), 1);
  CHECK(fs::temp_directory_path(ec).empty() && ec == code(ENOENT));
  setenv("TMP", "", 1);  // set, though empty
  CHECK(fs::temp_directory_path(ec).empty() && ec == code(ENOENT));
  unsetenv("TMP");
  for (int i = 0; i < 4; ++i)
    if (had[i]) setenv(vars[i], saved[i].c_str(), 1);
}

}  // namespace

int main() {
  tree::fixture t;
  working_directory(t);
  canonical_routes(t);
  weakly_canonical_and_relative(t);
  links(t);
  temp_directory(t);
  return check::report();
}
