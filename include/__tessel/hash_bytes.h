// The library's byte hashes (exported), used by every hasher.
#ifndef _TESSEL_HASH_BYTES_H
#define _TESSEL_HASH_BYTES_H

#include <cstddef>

namespace std {
size_t _Hash_bytes(const void* data, size_t length, size_t seed);
size_t _Fnv_hash_bytes(const void* data, size_t length, size_t seed);
}  // namespace std

#endif
