// The arithmetic, comparison, logical and bitwise function objects, with
// their transparent <void> forms. Kept apart from <functional> because the
// containers and algorithms need them without the rest.
#ifndef _TESSEL_FUNCTION_OBJECTS_H
#define _TESSEL_FUNCTION_OBJECTS_H

#include <__tessel/config.h>
#include <__tessel/move.h>

namespace std {

#if __cplusplus <= 201703L
// Turns operators into stateless objects that can be passed as template arguments. One macro
// writes the two-operand functors and another the one-operand ones, giving a typed template and a
// void specialisation that deduces its operand types. Up to C++17 the typed forms inherit their
// argument and result typedefs from the two bases here, which the older function adaptors read;
// after that the base macros expand to nothing.
template <class _Arg, class _Result>
struct unary_function {
  typedef _Arg argument_type;
  typedef _Result result_type;
};
template <class _Arg1, class _Arg2, class _Result>
struct binary_function {
  typedef _Arg1 first_argument_type;
  typedef _Arg2 second_argument_type;
  typedef _Result result_type;
};
// The colon is part of the macro, so that its empty counterpart leaves a plain struct head. Both
// operands share the type _A.
#define _TESSEL_BINARY_BASE(_A, _R) : binary_function<_A, _A, _R>
#define _TESSEL_UNARY_BASE(_A, _R) : unary_function<_A, _R>
#else
#define _TESSEL_BINARY_BASE(_A, _R)
#define _TESSEL_UNARY_BASE(_A, _R)
#endif

// The typed form converts both operands to _Tp before the operator runs: plus<int>()(2, 3.7) adds
// 2 and 3 and gives 5, while plus<>()(2, 3.7) keeps the types and gives 5.7. The void form repeats
// its expression in noexcept and decltype, so operands without the operator drop out of overload
// resolution instead of failing in the body. is_transparent is the name associative containers
// look for before allowing lookup by another key type.
#define _TESSEL_BINARY_FUNCTOR(_Name, _Op, _Res)                                            \
  template <class _Tp = void>                                                               \
  struct _Name _TESSEL_BINARY_BASE(_Tp, _Res) {                                             \
    constexpr _Res operator()(const _Tp& __x, const _Tp& __y) const { return __x _Op __y; } \
  };                                                                                        \
  template <>                                                                               \
  struct _Name<void> {                                                                      \
    typedef void is_transparent;                                                            \
    template <class _T1, class _T2>                                                         \
    constexpr auto operator()(_T1&& __x, _T2&& __y) const                                   \
        noexcept(noexcept(std::forward<_T1>(__x) _Op std::forward<_T2>(__y)))               \
            -> decltype(std::forward<_T1>(__x) _Op std::forward<_T2>(__y)) {                \
      return std::forward<_T1>(__x) _Op std::forward<_T2>(__y);                             \
    }                                                                                       \
  };

// A _Tp result is converted back from the promoted type: plus<unsigned char>()(200, 100) computes
// 300 as an int and returns 44. logical_and and logical_or receive both operands already
// evaluated, so they do not short-circuit as the built-in operators do.
_TESSEL_BINARY_FUNCTOR(plus, +, _Tp)
_TESSEL_BINARY_FUNCTOR(minus, -, _Tp)
_TESSEL_BINARY_FUNCTOR(multiplies, *, _Tp)
_TESSEL_BINARY_FUNCTOR(divides, /, _Tp)
_TESSEL_BINARY_FUNCTOR(modulus, %, _Tp)
_TESSEL_BINARY_FUNCTOR(equal_to, ==, bool)
_TESSEL_BINARY_FUNCTOR(not_equal_to, !=, bool)
_TESSEL_BINARY_FUNCTOR(greater, >, bool)
_TESSEL_BINARY_FUNCTOR(less, <, bool)
_TESSEL_BINARY_FUNCTOR(greater_equal, >=, bool)
_TESSEL_BINARY_FUNCTOR(less_equal, <=, bool)
_TESSEL_BINARY_FUNCTOR(logical_and, &&, bool)
_TESSEL_BINARY_FUNCTOR(logical_or, ||, bool)
_TESSEL_BINARY_FUNCTOR(bit_and, &, _Tp)
_TESSEL_BINARY_FUNCTOR(bit_or, |, _Tp)
_TESSEL_BINARY_FUNCTOR(bit_xor, ^, _Tp)
#undef _TESSEL_BINARY_FUNCTOR

#define _TESSEL_UNARY_FUNCTOR(_Name, _Op, _Res)                                               \
  template <class _Tp = void>                                                                 \
  struct _Name _TESSEL_UNARY_BASE(_Tp, _Res) {                                                \
    constexpr _Res operator()(const _Tp& __x) const { return _Op __x; }                       \
  };                                                                                          \
  template <>                                                                                 \
  struct _Name<void> {                                                                        \
    typedef void is_transparent;                                                              \
    template <class _T1>                                                                      \
    constexpr auto operator()(_T1&& __x) const noexcept(noexcept(_Op std::forward<_T1>(__x))) \
        -> decltype(_Op std::forward<_T1>(__x)) {                                             \
      return _Op std::forward<_T1>(__x);                                                      \
    }                                                                                         \
  };

_TESSEL_UNARY_FUNCTOR(negate, -, _Tp)
_TESSEL_UNARY_FUNCTOR(logical_not, !, bool)
_TESSEL_UNARY_FUNCTOR(bit_not, ~, _Tp)
#undef _TESSEL_UNARY_FUNCTOR
#undef _TESSEL_BINARY_BASE
#undef _TESSEL_UNARY_BASE

}  // namespace std

#endif
