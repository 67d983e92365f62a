// The standard execution policies and what the algorithms' policy
// overloads share. C++17 only.
#ifndef _TESSEL_EXECUTION_POLICY_H
#define _TESSEL_EXECUTION_POLICY_H

#include <__tessel/config.h>
#include <type_traits>

namespace std {

namespace execution {
class sequenced_policy {};
class parallel_policy {};
class parallel_unsequenced_policy {};

inline constexpr sequenced_policy seq{};
inline constexpr parallel_policy par{};
inline constexpr parallel_unsequenced_policy par_unseq{};
}  // namespace execution

template <class _Tp>
struct is_execution_policy : false_type {};
template <>
struct is_execution_policy<execution::sequenced_policy> : true_type {};
template <>
struct is_execution_policy<execution::parallel_policy> : true_type {};
template <>
struct is_execution_policy<execution::parallel_unsequenced_policy> : true_type {};
template <class _Tp>
inline constexpr bool is_execution_policy_v = is_execution_policy<_Tp>::value;

namespace __exec {
// The result type _Rp of a policy overload, which takes part in overload
// resolution only when its first argument is a policy.
template <class _ExecPolicy, class _Rp = void>
using __enable = enable_if_t<is_execution_policy_v<decay_t<_ExecPolicy>>, _Rp>;

// Under every standard policy an exception escaping the algorithm ends
// the program: the work runs in this noexcept frame.
template <class _Fn>
inline auto __run(_Fn&& __f) noexcept -> decltype(__f()) {
  return __f();
}
}  // namespace __exec

}  // namespace std

#endif
