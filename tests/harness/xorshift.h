// The tests' small repeatable generator of random cases (xorshift64): the
// same seed gives the same cases on every target.
#ifndef TESSEL_TEST_XORSHIFT_H
#define TESSEL_TEST_XORSHIFT_H

#include <stdint.h>

namespace check {

struct xorshift64 {
  uint64_t state;  // never 0
  uint64_t operator()() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
};

}  // namespace check

#endif
