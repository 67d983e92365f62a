// Names and allocation failures a caller controls: a path whose native
// string holds a NUL is refused by every operation that would hand it to
// the system (the system would act on the part before the NUL), and a
// directory iterator whose construction fails for lack of memory leaves no
// directory open.
#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <system_error>

#include "alloc_log.h"
#include "check.h"
#include "fs_checks.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;
using std::error_code;
using namespace fs_checks;

namespace {

// Asks the system directly, so the answer does not rest on the library under test. lstat does not
// follow links: a link whose target is missing still counts as existing.
bool exists_c(const std::string& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0;
}

// "<root>/file" with "\0suffix" after it: the system would see the file.
fs::path with_nul(const std::string& before, const char* after = "x") {
  std::string s = before;
  // The NUL is appended as a single char. Inside a string literal it would end the text and add
  // nothing. With before "/t/file" (7 characters) and after "x" the result has 9.
  s += '\0';
  s += after;
  // Built from the std::string, whose length is known, the path keeps the NUL; built from
  // s.c_str() it would stop in front of it.
  return fs::path(s);
}

// One operation in both its forms, each expected to fail with EINVAL. The lambdas hold references
// to the locals of nul_names, so a row must not outlive that call.
struct nul_row {
  const char* label;
  std::function<void(error_code&)> with_code;
  std::function<void()> throwing;
};

void nul_names(tree::fixture& fx) {
  // file and dir are there from the start and fresh is not. The loop checks this again after each
  // row, so no row may create fresh or remove the other two.
  const std::string file = fx.at("file"), dir = fx.at("dir"), fresh = fx.at("fresh");
  // bad and bad_dir begin with names that exist, so a call acting on the cut name would find
  // something to work on. bad_fresh begins with a free name, so a creating call acting on the cut
  // name would make fresh appear.
  const fs::path bad = with_nul(file), bad_dir = with_nul(dir), bad_fresh = with_nul(fresh);
  const fs::path good = file;
  const fs::file_time_type t = fs::file_time_type::clock::now();
  // Many rows with two paths put the NUL in a different argument in each form: copy_file has it in
  // the source for the code form and in the destination for the throwing one. One row then covers
  // both positions.
  const nul_row rows[] = {
      {"status", [&](error_code& ec) { fs::status(bad, ec); }, [&] { fs::status(bad); }},
      {"symlink_status", [&](error_code& ec) { fs::symlink_status(bad, ec); },
       [&] { fs::symlink_status(bad); }},
      {"file_size", [&](error_code& ec) { fs::file_size(bad, ec); }, [&] { fs::file_size(bad); }},
      {"hard_link_count", [&](error_code& ec) { fs::hard_link_count(bad, ec); },
       [&] { fs::hard_link_count(bad); }},
      {"equivalent", [&](error_code& ec) { fs::equivalent(good, bad, ec); },
       [&] { fs::equivalent(bad, good); }},
      {"last_write_time", [&](error_code& ec) { fs::last_write_time(bad, ec); },
       [&] { fs::last_write_time(bad); }},
      {"set last_write_time", [&](error_code& ec) { fs::last_write_time(bad, t, ec); },
       [&] { fs::last_write_time(bad, t); }},
      {"space", [&](error_code& ec) { fs::space(bad, ec); }, [&] { fs::space(bad); }},
      {"is_empty", [&](error_code& ec) { fs::is_empty(bad, ec); }, [&] { fs::is_empty(bad); }},
      {"exists", [&](error_code& ec) { fs::exists(bad, ec); }, [&] { fs::exists(bad); }},
      {"copy_file", [&](error_code& ec) { fs::copy_file(bad, fresh, ec); },
       [&] { fs::copy_file(good, bad_fresh); }},
      {"copy", [&](error_code& ec) { fs::copy(bad, fresh, ec); },
       [&] { fs::copy(good, bad_fresh); }},
      {"create_directory", [&](error_code& ec) { fs::create_directory(bad_fresh, ec); },
       [&] { fs::create_directory(bad_fresh); }},
      {"create_directory from", [&](error_code& ec) { fs::create_directory(fresh, bad_dir, ec); },
       [&] { fs::create_directory(bad_fresh, dir); }},
      {"create_directories", [&](error_code& ec) { fs::create_directories(bad_fresh, ec); },
       [&] { fs::create_directories(bad_fresh); }},
      {"create_hard_link", [&](error_code& ec) { fs::create_hard_link(bad, fresh, ec); },
       [&] { fs::create_hard_link(good, bad_fresh); }},
      {"create_symlink", [&](error_code& ec) { fs::create_symlink(bad, fresh, ec); },
       [&] { fs::create_symlink(good, bad_fresh); }},
      {"create_directory_symlink",
       [&](error_code& ec) { fs::create_directory_symlink(bad_dir, fresh, ec); },
       [&] { fs::create_directory_symlink(dir, bad_fresh); }},
      {"copy_symlink",
       [&](error_code& ec) { fs::copy_symlink(with_nul(fx.at("link_file")), fresh, ec); },
       [&] { fs::copy_symlink(with_nul(fx.at("link_file")), fresh); }},
      {"permissions",
       [&](error_code& ec) {
         fs::permissions(bad, fs::perms::none, fs::perm_options::replace, ec);
       },
       [&] { fs::permissions(bad, fs::perms::none); }},
      {"remove", [&](error_code& ec) { fs::remove(bad, ec); }, [&] { fs::remove(bad); }},
      {"remove_all", [&](error_code& ec) { fs::remove_all(bad_dir, ec); },
       [&] { fs::remove_all(bad_dir); }},
      {"rename", [&](error_code& ec) { fs::rename(bad, fresh, ec); },
       [&] { fs::rename(good, bad_fresh); }},
      {"resize_file", [&](error_code& ec) { fs::resize_file(bad, 0, ec); },
       [&] { fs::resize_file(bad, 0); }},
      {"current_path", [&](error_code& ec) { fs::current_path(bad_dir, ec); },
       [&] { fs::current_path(bad_dir); }},
      {"canonical", [&](error_code& ec) { fs::canonical(bad, ec); }, [&] { fs::canonical(bad); }},
      {"weakly_canonical", [&](error_code& ec) { fs::weakly_canonical(bad, ec); },
       [&] { fs::weakly_canonical(bad); }},
      {"read_symlink", [&](error_code& ec) { fs::read_symlink(with_nul(fx.at("link_file")), ec); },
       [&] { fs::read_symlink(with_nul(fx.at("link_file"))); }},
      {"directory_iterator", [&](error_code& ec) { fs::directory_iterator(bad_dir, ec); },
       [&] { fs::directory_iterator{bad_dir}; }},
      {"recursive_directory_iterator",
       [&](error_code& ec) { fs::recursive_directory_iterator(bad_dir, ec); },
       [&] { fs::recursive_directory_iterator{bad_dir}; }},
  };
  // Read before the loop, because the current_path row would move the process into dir if the name
  // were cut at the NUL.
  const std::string cwd = fs::current_path().native();
  for (const nul_row& r : rows) {
    // Starts as success for each row, so EINVAL can only come from the call itself.
    error_code ec;
    r.with_code(ec);
    CHECK_AT(is_err(ec, EINVAL), r.label);
    bool thrown = false;
    try {
      r.throwing();
    } catch (const fs::filesystem_error& e) {
      // A filesystem_error with another code leaves thrown false and fails the check below, just
      // as no exception does.
      thrown = is_err(e.code(), EINVAL);
    }
    CHECK_AT(thrown, r.label);
    // Nothing was done to the files the names start with.
    CHECK_AT(exists_c(file) && exists_c(dir) && !exists_c(fresh), r.label);
    struct stat st;
    // The file holds 6 bytes. A cut name would show here as size 0 after the resize_file row, or
    // as mode 0 after the permissions row, which asks for perms::none.
    CHECK_AT(stat(file.c_str(), &st) == 0 && st.st_size == 6 && (st.st_mode & 0777) != 0, r.label);
    CHECK_AT(fs::current_path().native() == cwd, r.label);
  }
  // The entry two levels down shows that remove_all did not start on the contents of dir either.
  CHECK(fs::is_directory(dir) && fs::exists(fx.at("dir/sub/b")));

  // File streams refuse such a name rather than open the file before it.
  std::ofstream out(bad.native(), std::ios::app);
  // A stream constructor reports a failed open by setting failbit, not by throwing. The output
  // stream is given a string and the input stream a path, so both kinds of argument are covered.
  CHECK(!out.is_open() && out.fail());
  std::ifstream in(bad);
  CHECK(!in.is_open() && in.fail());
  std::filebuf fb;
  // open returns null on failure and the buffer's own address on success. The same buffer then
  // opens the plain name, so a refusal must leave it usable.
  CHECK(fb.open(with_nul(fresh), std::ios::out) == nullptr && !exists_c(fresh));
  CHECK(fb.open(good.native(), std::ios::in) == &fb);
}

// The count includes ".", ".." and the descriptor opendir holds for the listing: with only 0, 1
// and 2 open it gives 6. Only compare results with one another, since the extra 3 are in both.
int open_descriptors() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

// Each allocation of each constructor fails in turn: the iterator
// reports bad_alloc (the code forms too, which may throw it) and leaves no
// directory open.
void failed_constructions(tree::fixture& fx) {
  // Long enough that a copy of the path allocates.
  fx.dir("a_directory_with_a_rather_long_name");
  // Gives the recursive forms a second directory to open, so a failure can also strike while one
  // is already open.
  fx.dir("a_directory_with_a_rather_long_name/and_a_subdirectory_below_it");
  fx.write("a_directory_with_a_rather_long_name/and_a_subdirectory_below_it/f", "");
  const fs::path p = fx.at("a_directory_with_a_rather_long_name");
  const int before = open_descriptors();
  for (int form = 0; form < 4; ++form) {
    int failures = 0;
    // Moves the failing allocation one further on each pass. If a form makes 3 allocations, passes
    // 1 to 3 fail and pass 4 completes and leaves the loop; the bound of 64 ends it in any case.
    for (int n = 1; n < 64; ++n) {
      bool failed = false;
      alloc_log::fail_at(n);
      try {
        error_code ec;
        switch (form) {
          case 0:
            fs::directory_iterator(p, ec);
            break;
          case 1:
            fs::directory_iterator{p};
            break;
          case 2: {
            // The recursive forms are walked to the end, so allocations made while entering the
            // subdirectory are reached as well as those of the constructor.
            fs::recursive_directory_iterator it(p, ec), end;
            while (!ec && it != end) it.increment(ec);
            break;
          }
          case 3: {
            fs::recursive_directory_iterator it(p, fs::directory_options::follow_directory_symlink),
                end;
            while (it != end) ++it;
            break;
          }
        }
      } catch (const std::bad_alloc&) {
        // By now unwinding has destroyed any iterator declared in the try block, so a descriptor
        // still open was left behind by the library.
        failed = true;
      }
      // Disarmed before the count and the checks, because on a completed pass the failure is still
      // pending and could strike there.
      alloc_log::fail_at(0);
      if (!failed) break;
      ++failures;
      CHECK_AT(open_descriptors() == before, "descriptors after a failed construction");
    }
    // Without this a form that never allocated would pass with no descriptor check made.
    CHECK_AT(failures > 0, "some allocation failed");
  }
  // The completed pass of each form breaks out before its own count, so this is what covers it.
  CHECK_EQ(open_descriptors(), before);
}

}  // namespace

// Both tests can share one tree: nul_names checks that it leaves its files in place, and
// failed_constructions works in a directory it makes itself.
int main() {
  tree::fixture fx;
  nul_names(fx);
  failed_constructions(fx);
  return check::report();
}
