// The bucket-count primes, exported twice with the same contents: once for
// the current unordered containers and once for the TR1 ones.
#include <__tessel/hashtable_policy.h>

static_assert(sizeof(unsigned long) == 8, "the table holds 64-bit entries");

namespace std {
namespace __detail {
extern const unsigned long __prime_list[] = {
#include "support/containers/prime_list.inc"
};
static_assert(sizeof __prime_list == 305 * sizeof(unsigned long), "305 entries");
}  // namespace __detail

namespace tr1 {
namespace __detail {
extern const unsigned long __prime_list[];
extern const unsigned long __prime_list[] = {
#include "support/containers/prime_list.inc"
};
static_assert(sizeof __prime_list == 305 * sizeof(unsigned long), "305 entries");
}  // namespace __detail
}  // namespace tr1
}  // namespace std
