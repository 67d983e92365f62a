// Helpers shared by the copy-on-write string tests: the representation's
// reference count and the characters read without leaking.
#ifndef TESSEL_TEST_COW_UTIL_H
#define TESSEL_TEST_COW_UTIL_H

#include <string>

namespace cow {

// The header (length, capacity, 32-bit count, padding) ends where the
// characters begin.
template <class S>
int count(const S& s) {
  return reinterpret_cast<const int*>(s.data())[-2];
}

// The characters without leaking: the mutable data() hands out a writable
// pointer and so marks the string leaked (and unshares it).
template <class S>
const typename S::value_type* chars(const S& s) {
  return s.data();
}

}  // namespace cow

#endif
