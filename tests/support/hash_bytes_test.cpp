// Known answers for both byte hashes, computed by an independent
// implementation, over bytes >= 0x80 (sign matters where char is signed),
// every tail length and unaligned addresses.
#include <__tessel/hash_bytes.h>
#include <cstring>

#include "check.h"

namespace {

// Each case hashes a prefix of these bytes, so no case length may exceed 17. Changing one byte
// invalidates both expected values in every row long enough to include it.
const unsigned char kData[17] = {0xf7, 0xea, 0xdd, 0xd0, 0xc3, 0xb6, 0xa9, 0x9c, 0x8f,
                                 0x82, 0x75, 0x68, 0x5b, 0x4e, 0x41, 0x34, 0x27};

// One input and its two answers: murmur is compared with the result of _Hash_bytes and fnv with
// that of _Fnv_hash_bytes, both given the same length and seed. The answers need a 64-bit size_t,
// since narrowing them inside braces would not compile.
struct Case {
  std::size_t length;
  std::size_t seed;
  std::size_t murmur;
  std::size_t fnv;
};

// Lengths 0 to 17 run under one seed, then three rows vary the seed. With length 0 the FNV answer
// is the seed itself, while the murmur one still differs from a nonzero seed.
const Case kCases[] = {
    {0, 0xc70f6907ULL, 0x553e93901e462a6eULL, 0x00000000c70f6907ULL},
    {1, 0xc70f6907ULL, 0x2e24b7b7abbec265ULL, 0x0f69f1523f3102d0ULL},
    {2, 0xc70f6907ULL, 0x07258c408f4df4fcULL, 0x620748c16046c88eULL},
    {3, 0xc70f6907ULL, 0xda1ad29eeab0e62dULL, 0xd928f39698466509ULL},
    {4, 0xc70f6907ULL, 0x533422b9121d2c1bULL, 0x46fbc1e4bf9f0fbbULL},
    {5, 0xc70f6907ULL, 0x277cf66b89be67bdULL, 0x3cd9efb19b4748e8ULL},
    {6, 0xc70f6907ULL, 0x6c4b7a4013c1c9ccULL, 0xad9aa8cada1ff7baULL},
    {7, 0xc70f6907ULL, 0x89b962ccccf36a40ULL, 0x1dc3e3b0a450d549ULL},
    {8, 0xc70f6907ULL, 0x3faffb989194c78cULL, 0xe4b1ba27355b58efULL},
    {9, 0xc70f6907ULL, 0xfe29f1f8021d3798ULL, 0xf557b09faa372b20ULL},
    {10, 0xc70f6907ULL, 0x4763218e7e20ec0aULL, 0x1b2cc14e3bbf2446ULL},
    {11, 0xc70f6907ULL, 0xfab6519af6f5be5aULL, 0xec30aaef85ca82a9ULL},
    {12, 0xc70f6907ULL, 0x233e635faf10f27dULL, 0x21353600571c2df3ULL},
    {13, 0xc70f6907ULL, 0xbc8ac93bf2d376e3ULL, 0x89986a9404e19478ULL},
    {14, 0xc70f6907ULL, 0xbf4077d17383b6a8ULL, 0xaf914f844b4ed7c2ULL},
    {15, 0xc70f6907ULL, 0x9efe17f6ec7cce5cULL, 0xa2c1a0cbf6f83399ULL},
    {16, 0xc70f6907ULL, 0xf0fac7b7fd67bd62ULL, 0x8737e794a7bfcef7ULL},
    {17, 0xc70f6907ULL, 0x9d60cf7c84e022a5ULL, 0x83cd51990aec6b70ULL},
    {0, 0x0ULL, 0x0000000000000000ULL, 0x0000000000000000ULL},
    {9, 0x0ULL, 0xd4efb30b884fe232ULL, 0xa71ee520cd4a477dULL},
    {17, 0xcbf29ce484222325ULL, 0xa52a87125e63e87dULL, 0xabb53a7103206ea6ULL},
};

}  // namespace

int main() {
  // Room to place the input at every alignment within a word.
  alignas(16) unsigned char buf[17 + 16];
  for (const Case& c : kCases) {
    char label[64];
    snprintf(label, sizeof label, "length %zu seed %#zx", c.length, c.seed);
    // The base is 16-aligned, so shifts 0 to 7 reach every address modulo 8. The furthest copy
    // ends at 7 + 17 = 24, inside the 33-byte buffer.
    for (std::size_t shift = 0; shift < 8; ++shift) {
      std::memcpy(buf + shift, kData, c.length);
      // The expected value is the same at every shift, so a result that depended on the address
      // would fail here.
      CHECK_AT(std::_Hash_bytes(buf + shift, c.length, c.seed) == c.murmur, label);
      CHECK_AT(std::_Fnv_hash_bytes(buf + shift, c.length, c.seed) == c.fnv, label);
    }
  }
  return check::report();
}
