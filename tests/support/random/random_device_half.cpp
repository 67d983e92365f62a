// The token parsers of random_device, called through the entry points of
// one string ABI as a program built for it calls them (the older form has
// no constructor of its own in the header).
#include "abi_half.h"

#include <stdexcept>
#include <string.h>
#include <string>

#include <random>

#include "check.h"

namespace ABI_HALF {

#if _TESSEL_USE_CXX11_ABI
#define STRING_MANGLING "NSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE"
const char pretr1_error[] = "random_device::_M_strtoul(const std::string&)";
#else
#define STRING_MANGLING "Ss"
const char pretr1_error[] = "random_device::random_device(const std::string&)";
#endif

void init_pretr1(std::random_device*, const std::string&) __asm__(
    "_ZNSt13random_device14_M_init_pretr1ERK" STRING_MANGLING);
unsigned getval_pretr1(std::random_device*) __asm__("_ZNSt13random_device16_M_getval_pretr1Ev");

// Storage for a device the older way: no constructor, no destructor.
struct OldDevice {
  alignas(std::random_device) unsigned char bytes[sizeof(std::random_device)];
  std::random_device* get() { return reinterpret_cast<std::random_device*>(bytes); }
};

// The text of the error a token gives, or "" when it is accepted.
std::string pretr1_outcome(const char* token, size_t length, unsigned* first) {
  OldDevice d;
  try {
    init_pretr1(d.get(), std::string(token, length));
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  *first = getval_pretr1(d.get());
  return "";
}

void tokens() {
  struct Row {
    const char* token;
    size_t length;
    bool ok;
    unsigned seed;  // of std::mt19937, when accepted
  } rows[] = {
      {"mt19937", 7, true, 5489},
      {"16", 2, true, 16},
      {"0x10", 4, true, 16},
      {"020", 3, true, 16},
      {"4294967312", 10, true, 16},  // taken modulo 2^32
      {"", 0, false, 0},
      {"16abc", 5, false, 0},
      {"16 ", 3, false, 0},
      {"1\0"
       "6",
       3, false, 0},
      {"default", 7, false, 0},
  };
  for (const Row& row : rows) {
    unsigned first = 0;
    std::string outcome = pretr1_outcome(row.token, row.length, &first);
    if (row.ok) {
      CHECK_STR(outcome.c_str(), "");
      std::mt19937 reference(row.seed);
      CHECK_EQ(first, static_cast<unsigned>(reference()));
    } else {
      CHECK_STR(outcome.c_str(), pretr1_error);
    }
  }
  unsigned first = 0;
  pretr1_outcome("mt19937", 7, &first);
  CHECK_EQ(first, 3499211612u);

  // The device form takes three tokens and names the constructor.
  const char* refused[] = {"", "mt19937", "/dev/zero", "/dev/urandom ", "rdrand"};
  for (const char* token : refused) {
    std::string what;
    try {
      std::random_device d(token);
    } catch (const std::runtime_error& e) {
      what = e.what();
    }
    CHECK_STR(what.c_str(), "random_device::random_device(const std::string&)");
  }
  const char* accepted[] = {"default", "/dev/urandom", "/dev/random"};
  for (const char* token : accepted) {
    std::random_device d(token);
    unsigned seen = 0;
    for (int i = 0; i < 8; ++i) seen |= d();
    CHECK(seen != 0);  // 8 zero draws in a row: 2^-256
    const double e = d.entropy();
    CHECK(e >= 0.0 && e <= 32.0);
  }
}

}  // namespace ABI_HALF
