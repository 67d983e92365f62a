// std::hash for the strings: the seeded byte hash of the characters, so a
// string hashes the same under both string ABIs and as its view. The
// copy-on-write forms for char and wchar_t are the library's; all others
// are inline.
#ifndef _TESSEL_STRING_HASH_H
#define _TESSEL_STRING_HASH_H

#include <__tessel/abi_mode.h>
#include <__tessel/functional_hash.h>
#include <__tessel/string_fwd.h>

namespace std {

template <class _Str>
struct __string_hash {
  _TESSEL_HASH_TYPES(_Str)
  size_t operator()(const _Str& __s) const noexcept {
    return _Hash_bytes(__s.data(), __s.length() * sizeof(typename _Str::value_type), __hash_seed);
  }
};

#if _TESSEL_USE_CXX11_ABI

template <>
struct hash<string> {
  _TESSEL_HASH_TYPES(string)
  size_t operator()(const string& __s) const noexcept { return _Hash_bytes(__s.data(), __s.length(), __hash_seed); }
};

template <>
struct hash<wstring> {
  _TESSEL_HASH_TYPES(wstring)
  size_t operator()(const wstring& __s) const noexcept {
    return _Hash_bytes(__s.data(), __s.length() * sizeof(wchar_t), __hash_seed);
  }
};

#else

template <>
struct hash<string> {
  _TESSEL_HASH_TYPES(string)
  size_t operator()(string __s) const noexcept;
};

template <>
struct hash<const string&> {
  _TESSEL_HASH_TYPES(const string&)
  size_t operator()(const string& __s) const noexcept;
};

template <>
struct hash<wstring> {
  _TESSEL_HASH_TYPES(wstring)
  size_t operator()(wstring __s) const noexcept;
};

template <>
struct hash<const wstring&> {
  _TESSEL_HASH_TYPES(const wstring&)
  size_t operator()(const wstring& __s) const noexcept;
};

#endif

#if defined(__cpp_char8_t)
template <>
struct hash<u8string> : __string_hash<u8string> {};
#endif
template <>
struct hash<u16string> : __string_hash<u16string> {};
template <>
struct hash<u32string> : __string_hash<u32string> {};

}  // namespace std

#endif
