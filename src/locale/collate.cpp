// collate<char> and collate<wchar_t> over the C library's collation, and
// their instances; once per string ABI.
#include <langinfo.h>
#include <string.h>
#include <wchar.h>

#include <__tessel/string_search.h>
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

// A locale without collation rules ("C", "POSIX", C.UTF-8) compares with
// strcmp: unsigned bytes, the shorter first where one is the other's
// start. Segment by segment, that comes to the same as the byte order of
// the whole ranges, NULs included, which needs no NUL-terminated copies.
// Weak, as the template's instance it replaces.
template <>
__attribute__((__weak__)) int collate<char>::do_compare(const char* __lo1, const char* __hi1,
                                                        const char* __lo2,
                                                        const char* __hi2) const {
#if defined(__GLIBC__)
  const unsigned __rules = static_cast<unsigned>(
      reinterpret_cast<__UINTPTR_TYPE__>(nl_langinfo_l(_NL_COLLATE_NRULES, _M_c_locale_collate)));
  if (__rules == 0) {
    const int __cmp = __zarn_cxx::__str_compare<char_traits<char>>(
        __lo1, static_cast<size_t>(__hi1 - __lo1), __lo2, static_cast<size_t>(__hi2 - __lo2));
    return (__cmp > 0) - (__cmp < 0);
  }
#endif
  return __collate_segments(*this, __lo1, __hi1, __lo2, __hi2);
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

template const collate<char>& use_facet<collate<char>>(const locale&);
template const collate<wchar_t>& use_facet<collate<wchar_t>>(const locale&);
template bool has_facet<collate<char>>(const locale&) noexcept;
template bool has_facet<collate<wchar_t>>(const locale&) noexcept;

}  // namespace std
