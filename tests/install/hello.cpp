// The program the install tests build three ways: with the driver, with
// pkg-config from a Makefile and with find_package(Tessel). An atomic too
// large for any instruction calls the generic atomic functions.
#include <atomic>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

struct Wide {
  long v[5];
};

int main() {
  std::atomic<Wide> w(Wide{{5}});
  std::string s = "hypot " + std::to_string(std::hypot(3, 4) * w.load().v[0] / 5);
  if (w.is_lock_free()) s += " (lock-free?)";
  try {
    std::stoi("x");
  } catch (const std::invalid_argument& e) {
    s += std::string(", ") + e.what() + " refused x";
  }
  std::puts(s.c_str());
  return 0;
}
