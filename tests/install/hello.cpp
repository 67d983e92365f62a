// The program the install tests build three ways: with the driver, with
// pkg-config from a Makefile and with find_package(Tessel).
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

int main() {
  std::string s = "hypot " + std::to_string(std::hypot(3, 4));
  try {
    std::stoi("x");
  } catch (const std::invalid_argument& e) {
    s += std::string(", ") + e.what() + " refused x";
  }
  std::puts(s.c_str());
  return 0;
}
