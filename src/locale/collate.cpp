// collate<char> and collate<wchar_t> over the C library's collation, and
// their instances; once per string ABI.
#include <string.h>
#include <wchar.h>

#include <locale>

namespace std {

// Derived classes compiled against the headers reach the handle.
static_assert(sizeof(collate<char>) == 24 && sizeof(collate<wchar_t>) == 24,
              "collate: facet base and handle");

// The C library's result reduced to its sign: callers may rely on -1 and 1.
template <>
int collate<char>::_M_compare(const char* __one, const char* __two) const noexcept {
  const int __cmp = strcoll_l(__one, __two, _M_c_locale_collate);
  return (__cmp > 0) - (__cmp < 0);
}

template <>
size_t collate<char>::_M_transform(char* __to, const char* __from, size_t __n) const noexcept {
  return strxfrm_l(__to, __from, __n, _M_c_locale_collate);
}

template <>
int collate<wchar_t>::_M_compare(const wchar_t* __one, const wchar_t* __two) const noexcept {
  const int __cmp = wcscoll_l(__one, __two, _M_c_locale_collate);
  return (__cmp > 0) - (__cmp < 0);
}

template <>
size_t collate<wchar_t>::_M_transform(wchar_t* __to, const wchar_t* __from,
                                      size_t __n) const noexcept {
  return wcsxfrm_l(__to, __from, __n, _M_c_locale_collate);
}

template class collate<char>;
template class collate<wchar_t>;
template class collate_byname<char>;
template class collate_byname<wchar_t>;

template const collate<char>& use_facet<collate<char> >(const locale&);
template const collate<wchar_t>& use_facet<collate<wchar_t> >(const locale&);
template bool has_facet<collate<char> >(const locale&) noexcept;
template bool has_facet<collate<wchar_t> >(const locale&) noexcept;

}  // namespace std
