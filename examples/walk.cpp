// A directory walker: every entry under a directory (default: the current
// one), as an indented tree in name order with each file's size, then the
// counts and the largest file. Symbolic links are shown, not followed;
// directories that cannot be read are reported and skipped.
//   walk [directory]
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

struct entry {
  fs::path rel;  // relative to the root
  int depth;
  bool dir, link;
  std::uintmax_t size;
};

int main(int argc, char** argv) {
  const fs::path root = argc > 1 ? argv[1] : ".";
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    std::cerr << "walk: " << root.string() << ": not a directory"
              << (ec ? " (" + ec.message() + ")" : std::string()) << '\n';
    return 1;
  }

  // The order in which a directory lists its entries is the file system's;
  // gather them and sort by path for a stable listing.
  std::vector<entry> entries;
  int unreadable = 0;
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& e = *it;
    entry x{e.path().lexically_relative(root), it.depth(), false, e.is_symlink(), 0};
    std::error_code sec;
    x.dir = !x.link && e.is_directory(sec);
    if (!x.dir && !x.link && e.is_regular_file(sec)) x.size = e.file_size(sec);
    if (sec == std::errc::no_such_file_or_directory) continue;  // gone while we walked
    if (sec) {
      std::cerr << "walk: " << e.path().string() << ": " << sec.message() << '\n';
      ++unreadable;
    }
    entries.push_back(x);
  }
  if (ec) {
    std::cerr << "walk: " << ec.message() << '\n';
    ++unreadable;
  }
  std::sort(entries.begin(), entries.end(),
            [](const entry& a, const entry& b) { return a.rel < b.rel; });

  std::uintmax_t files = 0, dirs = 0, links = 0, bytes = 0;
  const entry* largest = nullptr;
  std::cout << root.string() << '\n';
  for (const entry& x : entries) {
    std::cout << std::string(2 * (x.depth + 1), ' ') << x.rel.filename().string();
    if (x.dir) {
      ++dirs;
      std::cout << "/\n";
    } else if (x.link) {
      ++links;
      std::cout << "@\n";
    } else {
      ++files;
      bytes += x.size;
      if (!largest || x.size > largest->size) largest = &x;
      std::cout << "  (" << x.size << (x.size == 1 ? " byte)\n" : " bytes)\n");
    }
  }
  std::cout << dirs << " directories, " << files << " files, " << links << " links, " << bytes
            << " bytes\n";
  if (largest)
    std::cout << "largest: " << largest->rel.string() << " (" << largest->size << " bytes)\n";
  return unreadable ? 1 : 0;
}
