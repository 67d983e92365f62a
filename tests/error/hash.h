// The interface between the halves of the hash test.
#ifndef TESSEL_TEST_HASH_H
#define TESSEL_TEST_HASH_H

#include <stddef.h>

// A string's hashes by std::hash and std::tr1::hash, by value and (where
// the functor exists) through the reference form.
struct Hashes {
  size_t std_value, std_ref, tr1_value, tr1_ref;
};

namespace cow_unit {
Hashes hashes(const char* s, size_t n);
Hashes hashes(const wchar_t* s, size_t n);
}  // namespace cow_unit

#endif
