// The string-ABI switch. The library carries two string families: the
// copy-on-write std::basic_string and the small-buffer
// std::__cxx11::basic_string. A translation unit sees exactly one of them
// under the name std::basic_string, chosen by _TESSEL_USE_CXX11_ABI:
//   1 (the default): the small-buffer family, declared inside
//     inline namespace __cxx11 with abi_tag("cxx11"), so that every symbol
//     built on it differs from its copy-on-write twin;
//   0: the copy-on-write family, directly in std.
// The setting must be the same in every unit of a program that passes
// strings (or classes holding them) across unit boundaries. Classes whose
// layout must not depend on it (the exception classes) hold a
// __zarn_cxx::__cow_handle instead.
#ifndef _TESSEL_ABI_MODE_H
#define _TESSEL_ABI_MODE_H

#ifndef _TESSEL_USE_CXX11_ABI
#define _TESSEL_USE_CXX11_ABI 1
#endif

#if _TESSEL_USE_CXX11_ABI
#define _TESSEL_BEGIN_NAMESPACE_CXX11 \
  inline namespace __cxx11 __attribute__((__abi_tag__("cxx11"))) {
#define _TESSEL_END_NAMESPACE_CXX11 }
#define _TESSEL_ABI_TAG_CXX11 __attribute__((__abi_tag__("cxx11")))
#else
#define _TESSEL_BEGIN_NAMESPACE_CXX11
#define _TESSEL_END_NAMESPACE_CXX11
#define _TESSEL_ABI_TAG_CXX11
#endif

#endif
