// The program the README's recipes build (its prog.cpp): it needs C++17
// (std::optional, std::filesystem) and throws through the library.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

int main() {
  std::optional<int> n;
  try {
    n = std::stoi("x");
  } catch (const std::invalid_argument&) {
  }
  std::printf("%s %s\n", n ? "parsed" : "refused",
              std::filesystem::path("a/b.txt").extension().c_str());
  return 0;
}
