// std::hash for the strings: the seeded byte hash of the characters, so a
// string hashes the same under both string ABIs. The copy-on-write forms
// are the library's; the small-buffer ones are inline.
#ifndef _TESSEL_STRING_HASH_H
#define _TESSEL_STRING_HASH_H

#include <__tessel/abi_mode.h>
#include <__tessel/functional_hash.h>
#include <__tessel/string_fwd.h>

namespace std {

#if _TESSEL_USE_CXX11_ABI

template <>
struct hash<string> {
  size_t operator()(const string& __s) const noexcept { return _Hash_bytes(__s.data(), __s.length(), __hash_seed); }
};

template <>
struct hash<wstring> {
  size_t operator()(const wstring& __s) const noexcept {
    return _Hash_bytes(__s.data(), __s.length() * sizeof(wchar_t), __hash_seed);
  }
};

#else

template <>
struct hash<string> {
  size_t operator()(string __s) const noexcept;
};

template <>
struct hash<const string&> {
  size_t operator()(const string& __s) const noexcept;
};

template <>
struct hash<wstring> {
  size_t operator()(wstring __s) const noexcept;
};

template <>
struct hash<const wstring&> {
  size_t operator()(const wstring& __s) const noexcept;
};

#endif

}  // namespace std

#endif
