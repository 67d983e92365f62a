// operator< and operator== as function objects, for the algorithms'
// overloads without a comparator or predicate.
#ifndef _TESSEL_ALGO_OPS_H
#define _TESSEL_ALGO_OPS_H

#include <__tessel/config.h>
#include <__tessel/move.h>

namespace std {

struct __less_op {
  template <class _A, class _B>
  constexpr bool operator()(_A&& __a, _B&& __b) const {
    return std::forward<_A>(__a) < std::forward<_B>(__b);
  }
};
struct __equal_op {
  template <class _A, class _B>
  constexpr bool operator()(_A&& __a, _B&& __b) const {
    return std::forward<_A>(__a) == std::forward<_B>(__b);
  }
};

}  // namespace std

#endif
