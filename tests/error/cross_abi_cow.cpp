// What only the copy-on-write half throws.
#define _TESSEL_USE_CXX11_ABI 0
#include <stdexcept>
#include <string>

#include "cross_abi.h"

namespace cow_unit {

void throw_runtime_error(const char* text) {
  std::string s(text);
  throw std::runtime_error(s);
}

void throw_length_error(const char* text) { throw std::length_error(text); }

// Catching by value slices: an out_of_range from the thrower leaves here as a plain logic_error.
// The last throw keeps the noreturn promise if the thrower returns.
void rethrow(void (*thrower)()) {
  try {
    thrower();
  } catch (std::logic_error e) {
    throw e;
  }
  throw std::logic_error("the thrower returned");
}

}  // namespace cow_unit
