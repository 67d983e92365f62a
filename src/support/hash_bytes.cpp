// Byte hashes used across the library: a 64-bit MurmurHash variant and
// FNV-1a. Bytes are read as unsigned whatever the signedness of char.
#include <__tessel/hash_bytes.h>
#include <cstdint>
#include <cstring>

namespace {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "words are read least significant byte first");

inline std::uint64_t load_le64(const unsigned char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

}  // namespace

namespace std {

size_t _Hash_bytes(const void* data, size_t len, size_t seed) {
  const std::uint64_t m = 0xc6a4a7935bd1e995ULL;
  const unsigned char* p = static_cast<const unsigned char*>(data);
  std::uint64_t h = seed ^ (len * m);
  const unsigned char* end = p + (len & ~size_t(7));
  for (; p != end; p += 8) {
    std::uint64_t k = load_le64(p) * m;
    k ^= k >> 47;
    k *= m;
    h ^= k;
    h *= m;
  }
  if (size_t rest = len & 7) {
    std::uint64_t t = 0;
    for (size_t i = rest; i-- > 0;) t = (t << 8) | p[i];
    h ^= t;
    h *= m;
  }
  h ^= h >> 47;
  h *= m;
  h ^= h >> 47;
  return h;
}

size_t _Fnv_hash_bytes(const void* data, size_t len, size_t seed) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  std::uint64_t x = seed;
  for (size_t i = 0; i < len; ++i) {
    x ^= p[i];
    x *= 0x100000001b3ULL;
  }
  return x;
}

}  // namespace std
