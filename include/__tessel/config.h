// Configuration shared by every public header.
#ifndef _TESSEL_CONFIG_H
#define _TESSEL_CONFIG_H

#define _TESSEL_VERSION 6

#if __cplusplus >= 201703L
#define _TESSEL_NODISCARD [[__nodiscard__]]
#define _TESSEL_INLINE_VAR inline
#else
#define _TESSEL_NODISCARD
#define _TESSEL_INLINE_VAR
#endif

// For functions whose bodies need the relaxed constexpr rules (loops, several
// statements, void): plain functions in C++11. Non-template functions that
// use it must also be declared inline.
#if __cplusplus >= 201402L
#define _TESSEL_CONSTEXPR14 constexpr
#else
#define _TESSEL_CONSTEXPR14
#endif

#if __cplusplus >= 202002L
#define _TESSEL_CONSTEXPR20 constexpr
#else
#define _TESSEL_CONSTEXPR20
#endif

// Dynamic exception specifications exist only before C++17.
#if __cplusplus < 201703L
#define _TESSEL_THROW(...) throw(__VA_ARGS__)
#else
#define _TESSEL_THROW(...)
#endif

// Handlers in headers: without exceptions the try block runs as a plain
// block and the handlers, which nothing can reach, compile away.
#if __cpp_exceptions
#define _TESSEL_TRY try
#define _TESSEL_CATCH(...) catch (__VA_ARGS__)
#define _TESSEL_RETHROW throw
#else
#define _TESSEL_TRY if (true)
#define _TESSEL_CATCH(...) else if (false)
#define _TESSEL_RETHROW static_cast<void>(0)
#endif

#define _TESSEL_VISIBLE __attribute__((__visibility__("default")))

// An inline member that the library's instances (built as C++17) do not
// carry, such as one of a later language mode: a program always uses its
// own copy, never a call to an exported symbol.
#define _TESSEL_NOT_EXPORTED \
  __attribute__((__exclude_from_explicit_instantiation__, __always_inline__))

// Debug mode (_TESSEL_DEBUG defined before the first header): the
// containers' plain forms move to std::__cxx1998, and std::vector,
// std::map, ... name their checked forms in the inline namespace
// std::__debug. Without the macro the containers are exactly as they were.
#ifdef _TESSEL_DEBUG
namespace std {
namespace __cxx1998 {}
inline namespace __debug {}
}  // namespace std
#define _TESSEL_BEGIN_CONTAINERS namespace __cxx1998 {
#define _TESSEL_END_CONTAINERS }
#define _TESSEL_CONTAINERS ::std::__cxx1998
#else
#define _TESSEL_BEGIN_CONTAINERS
#define _TESSEL_END_CONTAINERS
#define _TESSEL_CONTAINERS ::std
#endif

#endif
