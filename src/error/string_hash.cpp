// The library's string hashes, once per string family: std::tr1::hash of
// both, and std::hash of the copy-on-write strings (the small-buffer ones'
// are inline).
#include <string>
#include <tr1/functional_hash.h>

namespace __zarn_cxx {
namespace {

// 64-bit FNV-1a from its offset basis.
template <class _CharT>
std::size_t fnv1a(const _CharT* __s, std::size_t __n) {
  return std::_Fnv_hash_bytes(__s, __n * sizeof(_CharT), 0xcbf29ce484222325UL);
}

template <class _CharT>
std::size_t murmur(const _CharT* __s, std::size_t __n) {
  return std::_Hash_bytes(__s, __n * sizeof(_CharT), std::__hash_seed);
}

}  // namespace
}  // namespace __zarn_cxx

namespace std {

size_t tr1::hash<string>::operator()(string __s) const {
  return __zarn_cxx::fnv1a(__s.data(), __s.length());
}
size_t tr1::hash<wstring>::operator()(wstring __s) const {
  return __zarn_cxx::fnv1a(__s.data(), __s.length());
}

#if !_TESSEL_USE_CXX11_ABI
size_t tr1::hash<const string&>::operator()(const string& __s) const {
  return __zarn_cxx::fnv1a(__s.data(), __s.length());
}
size_t tr1::hash<const wstring&>::operator()(const wstring& __s) const {
  return __zarn_cxx::fnv1a(__s.data(), __s.length());
}

size_t hash<string>::operator()(string __s) const noexcept {
  return __zarn_cxx::murmur(__s.data(), __s.length());
}
size_t hash<const string&>::operator()(const string& __s) const noexcept {
  return __zarn_cxx::murmur(__s.data(), __s.length());
}
size_t hash<wstring>::operator()(wstring __s) const noexcept {
  return __zarn_cxx::murmur(__s.data(), __s.length());
}
size_t hash<const wstring&>::operator()(const wstring& __s) const noexcept {
  return __zarn_cxx::murmur(__s.data(), __s.length());
}
#endif

}  // namespace std
