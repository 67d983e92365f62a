// allocator_arg and uses_allocator: <memory> declares them and the
// allocator-aware class templates elsewhere (tuple, the container
// adaptors) specialize or consult them.
#ifndef _TESSEL_ALLOCATOR_ARG_H
#define _TESSEL_ALLOCATOR_ARG_H

#include <__tessel/config.h>
#include <type_traits>

namespace std {

struct allocator_arg_t {
  explicit allocator_arg_t() = default;
};
_TESSEL_INLINE_VAR constexpr allocator_arg_t allocator_arg{};

namespace __ua {
template <class _Tp, class _Alloc, class = void>
struct __uses_alloc : false_type {};
template <class _Tp, class _Alloc>
struct __uses_alloc<_Tp, _Alloc, void_t<typename _Tp::allocator_type>>
    : is_convertible<_Alloc, typename _Tp::allocator_type> {};
}  // namespace __ua

template <class _Tp, class _Alloc>
struct uses_allocator : __ua::__uses_alloc<_Tp, _Alloc> {};
#if __cplusplus >= 201703L
template <class _Tp, class _Alloc>
inline constexpr bool uses_allocator_v = uses_allocator<_Tp, _Alloc>::value;
#endif

}  // namespace std

#endif
