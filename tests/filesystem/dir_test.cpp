// Flat and recursive directory iteration over a tree of every kind of file:
// the entries and the types the listing gives them, depths with and without
// following links, pop and disable_recursion_pending, a loop of links, a
// link swapped in for a directory, unreadable directories, and each text.
#include <errno.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <map>
#include <string>
#include <system_error>
#include <utility>

#include "check.h"
#include "fs_checks.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;
using std::error_code;
using namespace fs_checks;

namespace {

// The path below the fixture's root.
std::string rel(tree::fixture& fx, const fs::path& p) {
  std::string s = p.native(), root = fx.root();
  return s.compare(0, root.size(), root) == 0 ? s.substr(root.size() + 1) : s;
}

// An entry's path, built from the one before it, has the components a
// fresh parse of its text gives.
bool same_components(const fs::path& p) {
  const fs::path fresh(p.native());
  fs::path::iterator a = p.begin(), b = fresh.begin();
  for (; a != p.end() && b != fresh.end(); ++a, ++b)
    if (a->native() != b->native()) return false;
  return a == p.end() && b == fresh.end();
}

void flat(tree::fixture& fx) {
  const fs::file_type R = fs::file_type::regular, D = fs::file_type::directory,
                      L = fs::file_type::symlink;
  // The types the listing gives, kept in the entries: a link is a link.
  std::map<std::string, fs::file_type> want = {{"file", R},
                                               {"empty_file", R},
                                               {"hard_link", R},
                                               {"dir", D},
                                               {"empty_dir", D},
                                               {"link_file", L},
                                               {"link_dir", L},
                                               {"dangling", L},
                                               {"loop_a", L},
                                               {"loop_b", L},
                                               {"fifo", fs::file_type::fifo}};
  std::map<std::string, fs::file_type> got;
  error_code ec(1, std::generic_category());
  fs::directory_iterator it(fx.root(), ec), end;
  CHECK(!ec);
  for (; it != end; it.increment(ec)) {
    CHECK(!ec);
    const fs::directory_entry& e = *it;
    CHECK(e.path().parent_path() == fs::path(fx.root()) && same_components(e.path()));
    got[e.path().filename().native()] = e.symlink_status().type();
    if (e.path().filename() == "link_dir")
      CHECK(e.is_directory() && e.is_symlink() && !e.is_regular_file());
    if (e.path().filename() == "dangling") CHECK(!e.exists() && e.is_symlink());
  }
  CHECK(got == want);

  // Copies share one position; an empty directory is the end at once.
  fs::directory_iterator a(fx.at("dir")), b = a;
  const fs::path first = a->path();
  ++a;
  CHECK(a == b && b->path() != first);
  CHECK(fs::directory_iterator(fx.at("empty_dir"), ec) == end && !ec);
  int n = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(fx.at("dir/sub")))
    n += e.path().filename() == "b";
  CHECK_EQ(n, 1);

  // Failing to open: the code, or the exception with the path.
  fs::path missing = fx.at("missing");
  CHECK(fs::directory_iterator(missing, ec) == end && is_err(ec, ENOENT));
  CHECK(fs::directory_iterator(fx.at("file"), fs::directory_options::skip_permission_denied, ec) ==
            end &&
        is_err(ec, ENOTDIR));
  check_throws([&] { fs::directory_iterator{missing}; },
               what_of("directory iterator cannot open directory", ENOENT, missing), ENOENT,
               "open");

  // The end iterator.
  check_throws([&] { *end; }, what_of("non-dereferenceable directory iterator", EINVAL), EINVAL,
               "deref");
  check_throws([&] { ++end; },
               what_of("cannot advance non-dereferenceable directory iterator", EINVAL), EINVAL,
               "advance");
  end.increment(ec);
  CHECK(is_err(ec, EINVAL));
}

typedef std::map<std::string, int> depths;

depths walk(tree::fixture& fx, const char* from, fs::directory_options opts,
            error_code* ec = nullptr) {
  depths seen;
  fs::recursive_directory_iterator it =
      ec ? fs::recursive_directory_iterator(fx.at(from), opts, *ec)
         : fs::recursive_directory_iterator(fx.at(from), opts);
  for (; it != fs::recursive_directory_iterator(); ec ? it.increment(*ec) : ++it) {
    CHECK(it.options() == opts && it.recursion_pending());
    seen[rel(fx, it->path())] = it.depth();
    CHECK(same_components(it->path()));
    if (seen.size() > 1000) break;
  }
  return seen;
}

void recursive(tree::fixture& fx) {
  depths top = {{"file", 0},      {"empty_file", 0}, {"hard_link", 0}, {"dir", 0},
                {"dir/a", 1},     {"dir/sub", 1},    {"dir/sub/b", 2}, {"empty_dir", 0},
                {"link_file", 0}, {"link_dir", 0},   {"dangling", 0},  {"loop_a", 0},
                {"loop_b", 0},    {"fifo", 0}};
  CHECK(walk(fx, "", fs::directory_options::none) == top);

  // Following links, the loop of links cannot be resolved: the walk
  // reports ELOOP and becomes the end, or throws.
  error_code ec;
  walk(fx, "", fs::directory_options::follow_directory_symlink, &ec);
  CHECK(is_err(ec, ELOOP));
  check_throws([&] { walk(fx, "", fs::directory_options::follow_directory_symlink); },
               what_of("cannot increment recursive directory iterator", ELOOP), ELOOP,
               "loop of links");
  fs::recursive_directory_iterator looping(fx.root(),
                                           fs::directory_options::follow_directory_symlink, ec),
      end;
  while (!ec && looping != end) looping.increment(ec);
  CHECK(is_err(ec, ELOOP) && looping == end);

  // Without the loop, following links enters link_dir; a dangling link is
  // an entry like any other.
  CHECK(unlink(fx.at("loop_a")) == 0 && unlink(fx.at("loop_b")) == 0);
  top.erase("loop_a");
  top.erase("loop_b");
  depths followed = top;
  followed.insert({{"link_dir/a", 1}, {"link_dir/sub", 1}, {"link_dir/sub/b", 2}});
  CHECK(walk(fx, "", fs::directory_options::follow_directory_symlink, &ec) == followed);
  CHECK(!ec);
  fx.symlink_to("loop_b", "loop_a");
  fx.symlink_to("loop_a", "loop_b");

  // Starting at a link to a directory follows it.
  depths below = {{"link_dir/a", 0}, {"link_dir/sub", 0}, {"link_dir/sub/b", 1}};
  CHECK(walk(fx, "link_dir", fs::directory_options::none) == below);

  // Declining to descend, and leaving a directory early.
  depths pruned, popped;
  for (fs::recursive_directory_iterator it(fx.at("dir")), end; it != end; ++it) {
    pruned[rel(fx, it->path())] = it.depth();
    if (it->path().filename() == "sub") {
      it.disable_recursion_pending();
      CHECK(!it.recursion_pending());
    }
  }
  CHECK((pruned == depths{{"dir/a", 0}, {"dir/sub", 0}}));
  fx.dir("deep");
  fx.dir("deep/d1");
  fx.dir("deep/d1/d2");
  fx.write("deep/d1/d2/f", "");
  fx.write("deep/d1/d2/g", "");
  fx.write("deep/z", "");
  for (fs::recursive_directory_iterator it(fx.at("deep")), end; it != end;) {
    popped[rel(fx, it->path())] = it.depth();
    if (it.depth() == 2) {
      // Leaves d2 and d1 both when d1 has nothing after d2.
      it.pop();
      CHECK(it == end || it.depth() == 0);
    } else {
      ++it;
    }
  }
  CHECK_EQ(popped.size(), 4u);  // deep/d1, deep/d1/d2, one of f and g, deep/z
  CHECK(popped.count("deep/z") == 1 && popped.count("deep/d1/d2") == 1);

  // A pop at depth 0 ends the walk without error; a pop of the end throws.
  fs::recursive_directory_iterator it(fx.at("dir"));
  it.pop(ec);
  CHECK(it == fs::recursive_directory_iterator() && !ec);
  it.pop(ec);
  CHECK(is_err(ec, EINVAL));
  check_throws([&] { it.pop(); },
               what_of("non-dereferenceable recursive directory iterator cannot pop", EINVAL),
               EINVAL, "pop");
  it.increment(ec);
  CHECK(is_err(ec, EINVAL));

  // Copies share the walk; assignment shares it too.
  fs::recursive_directory_iterator a(fx.at("dir")), b;
  b = a;
  ++a;
  CHECK(a == b && &*a == &*b);
  b = fs::recursive_directory_iterator();
  CHECK(a != b);

  fs::path missing = fx.at("missing");
  check_throws([&] { fs::recursive_directory_iterator{missing}; },
               what_of("recursive directory iterator cannot open directory", ENOENT, missing),
               ENOENT, "open");
  CHECK(fs::recursive_directory_iterator(missing, ec) == fs::recursive_directory_iterator() &&
        is_err(ec, ENOENT));
}

// Links back to a directory being walked: cycle/sub/up -> .., and three
// links to itself in self/ (3^40 paths before the kernel's limit on links
// per lookup). A directory already on the walk's stack is listed as an
// entry and not entered again.
void link_cycle(tree::fixture& fx) {
  fx.dir("cycle");
  fx.dir("cycle/sub");
  fx.symlink_to("..", "cycle/sub/up");
  CHECK_EQ(walk(fx, "cycle", fs::directory_options::none).size(), 2u);
  const fs::directory_options follow = fs::directory_options::follow_directory_symlink;
  error_code ec;
  CHECK((walk(fx, "cycle", follow, &ec) == depths{{"cycle/sub", 0}, {"cycle/sub/up", 1}}));
  CHECK(!ec);

  fx.dir("self");
  fx.write("self/f", "");
  fx.symlink_to(".", "self/l0");
  fx.symlink_to(".", "self/l1");
  fx.symlink_to(".", "self/l2");
  const depths flat_self = {{"self/f", 0}, {"self/l0", 0}, {"self/l1", 0}, {"self/l2", 0}};
  CHECK(walk(fx, "self", follow, &ec) == flat_self);
  CHECK(!ec);
  CHECK(walk(fx, "self", follow) == flat_self);
  // in/up leads back to the start: listed, not entered.
  fx.dir("self/in");
  fx.symlink_to("..", "self/in/up");
  const depths seen = walk(fx, "self", follow, &ec);
  CHECK(!ec && seen.size() == 6u && seen.count("self/in/up/f") == 0);

  // A link to itself cannot be resolved: ELOOP, reported.
  fx.dir("selfloop");
  fx.symlink_to("me", "selfloop/me");
  fs::recursive_directory_iterator it(fx.at("selfloop"), follow, ec), end;
  CHECK(!ec && it != end);
  it.increment(ec);
  CHECK(is_err(ec, ELOOP) && it == end);
  // Not following, it is a link like any other.
  CHECK_EQ(walk(fx, "selfloop", fs::directory_options::none).size(), 1u);
}

// A directory replaced by a link after it was listed is not entered when
// links are not followed.
void swapped_link(tree::fixture& fx) {
  fx.dir("swap");
  fx.dir("swap/victim");
  fx.write("swap/victim/inside", "");
  fx.dir("swap/outside");
  fx.write("swap/outside/precious", "");
  fs::recursive_directory_iterator it(fx.at("swap")), end;
  while (it != end && it->path().filename() != "victim") ++it;
  CHECK(it != end && it->symlink_status().type() == fs::file_type::directory);
  if (it == end) return;
  std::string victim = fx.at("swap/victim"), moved = fx.at("swap/moved");
  CHECK(rename(victim.c_str(), moved.c_str()) == 0);
  fx.symlink_to("outside", "swap/victim");
  // The throwing increment reports the refused open.
  bool thrown = false;
  try {
    ++it;
    CHECK(it == end || it->path().filename() != "precious");
  } catch (const fs::filesystem_error& e) {
    thrown = true;
    CHECK(is_err(e.code(), ELOOP) || is_err(e.code(), ENOTDIR));
    CHECK_STR(e.what(),
              what_of("cannot increment recursive directory iterator", e.code().value()).c_str());
  }
  CHECK(thrown);
}

struct locked_paths {
  std::string root, sub;
};

// Run without privileges: an unreadable subdirectory is stepped over with
// skip_permission_denied, and is an error (EACCES, the walk ended) without.
int unreadable(void* arg) {
  const locked_paths& p = *static_cast<const locked_paths*>(arg);
  int bad = 0;
  error_code ec;
  const fs::directory_options skip = fs::directory_options::skip_permission_denied;
  if (fs::directory_iterator(p.sub, skip, ec) != fs::directory_iterator() || ec) bad |= 1;
  if (fs::directory_iterator(p.sub, ec) != fs::directory_iterator() || !is_err(ec, EACCES))
    bad |= 2;
  if (fs::recursive_directory_iterator(p.sub, skip, ec) != fs::recursive_directory_iterator() || ec)
    bad |= 4;
  int n = 0;
  fs::recursive_directory_iterator it(p.root, skip, ec), end;
  for (; !ec && it != end; it.increment(ec)) ++n;
  if (ec || n != 1) bad |= 8;  // the locked directory, not its file
  it = fs::recursive_directory_iterator(p.root, ec);
  if (!ec) it.increment(ec);
  if (!is_err(ec, EACCES) || it != end) bad |= 16;
  return bad;
}

void permission_denied(tree::fixture& fx) {
  fx.dir("perm");
  fx.dir("perm/locked");
  fx.write("perm/locked/x", "");
  locked_paths p = {fx.at("perm"), fx.at("perm/locked")};
  chmod(p.sub.c_str(), 0300);
  check_unprivileged(unreadable, &p, "unreadable directories");
  chmod(p.sub.c_str(), 0755);
}

}  // namespace

int main() {
  tree::fixture fx;
  flat(fx);
  recursive(fx);
  link_cycle(fx);
  swapped_link(fx);
  permission_denied(fx);
  return check::report();
}
