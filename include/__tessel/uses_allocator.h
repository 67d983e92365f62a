// Uses-allocator construction, shared by the allocators that pass
// themselves (or their inner allocator) on to what they build: which of
// the three forms a type takes, and the arguments of a pair member in that
// form.
#ifndef _TESSEL_USES_ALLOCATOR_H
#define _TESSEL_USES_ALLOCATOR_H

#include <__tessel/config.h>
#include <__tessel/move.h>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace std {
namespace __ua {

// 0: built without the allocator; 1: with allocator_arg and the allocator
// first; 2: with the allocator last. _AllocRef is how the allocator is
// passed (a reference type).
template <class _Tp, class _AllocRef, class... _Args>
using __kind =
    integral_constant<int, !uses_allocator<_Tp, typename decay<_AllocRef>::type>::value ? 0
                           : is_constructible<_Tp, allocator_arg_t, _AllocRef, _Args...>::value
                               ? 1
                               : 2>;

// A pair member's argument tuple rewritten in the member's form.
template <class _AllocRef, class... _Args, size_t... _Idx>
tuple<_Args&&...> __element_args(integral_constant<int, 0>, _AllocRef, tuple<_Args...>& __t,
                                 index_sequence<_Idx...>) {
  return tuple<_Args&&...>(std::get<_Idx>(std::move(__t))...);
}
template <class _AllocRef, class... _Args, size_t... _Idx>
tuple<allocator_arg_t, _AllocRef, _Args&&...> __element_args(integral_constant<int, 1>,
                                                             _AllocRef __a, tuple<_Args...>& __t,
                                                             index_sequence<_Idx...>) {
  return tuple<allocator_arg_t, _AllocRef, _Args&&...>(allocator_arg, __a,
                                                       std::get<_Idx>(std::move(__t))...);
}
template <class _AllocRef, class... _Args, size_t... _Idx>
tuple<_Args&&..., _AllocRef> __element_args(integral_constant<int, 2>, _AllocRef __a,
                                            tuple<_Args...>& __t, index_sequence<_Idx...>) {
  return tuple<_Args&&..., _AllocRef>(std::get<_Idx>(std::move(__t))..., __a);
}

template <class _Tp, class _AllocRef, class... _Args>
auto __element_args(_AllocRef __a, tuple<_Args...>& __t)
    -> decltype(__ua::__element_args<_AllocRef>(__kind<_Tp, _AllocRef, _Args...>(), __a, __t,
                                                index_sequence_for<_Args...>())) {
  return __ua::__element_args<_AllocRef>(__kind<_Tp, _AllocRef, _Args...>(), __a, __t,
                                         index_sequence_for<_Args...>());
}

}  // namespace __ua
}  // namespace std

#endif
