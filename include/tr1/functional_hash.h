// -*- C++ -*-
// std::tr1::hash, kept for older programs: strings hash with 64-bit FNV-1a
// (their results differ from std::hash's), long double as std::hash does.
#ifndef _TESSEL_TR1_FUNCTIONAL_HASH_H
#define _TESSEL_TR1_FUNCTIONAL_HASH_H

#include <__tessel/abi_mode.h>
#include <cstddef>
#include <string>

namespace std {
namespace tr1 {

template <class _Tp>
struct hash;

template <>
struct hash<long double> {
  size_t operator()(long double __v) const;
};

template <>
struct hash<string> {
  size_t operator()(string __s) const;
};

template <>
struct hash<wstring> {
  size_t operator()(wstring __s) const;
};

#if !_TESSEL_USE_CXX11_ABI
template <>
struct hash<const string&> {
  size_t operator()(const string& __s) const;
};

template <>
struct hash<const wstring&> {
  size_t operator()(const wstring& __s) const;
};
#endif

}  // namespace tr1
}  // namespace std

#endif
