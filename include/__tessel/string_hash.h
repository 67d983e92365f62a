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

#if _TESSEL_USE_CXX11_ABI

template <>
struct hash<string> : __char_seq_hash<string> {};
template <>
struct hash<wstring> : __char_seq_hash<wstring> {};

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
struct hash<u8string> : __char_seq_hash<u8string> {};
#endif
template <>
struct hash<u16string> : __char_seq_hash<u16string> {};
template <>
struct hash<u32string> : __char_seq_hash<u32string> {};

}  // namespace std

#endif
