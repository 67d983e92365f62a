// The out-of-line members whose text the two string families share to the
// letter (string_members.h has the rest): included by sso_string.tcc and
// cow_string.tcc in the namespace of their class, with the view glue
// (C++17 and later). A unit sees one family, so each definition is that
// family's own.
#ifndef _TESSEL_STRING_MEMBERS_TCC
#define _TESSEL_STRING_MEMBERS_TCC

template <class _CharT, class _Traits, class _Alloc>
basic_string<_CharT, _Traits, _Alloc>::__sv_wrapper::__sv_wrapper(
    basic_string_view<_CharT, _Traits> __sv) noexcept
    : _M_sv(__sv) {}

template <class _CharT, class _Traits, class _Alloc>
basic_string_view<_CharT, _Traits> basic_string<_CharT, _Traits, _Alloc>::_S_to_string_view(
    basic_string_view<_CharT, _Traits> __sv) {
  return __sv;
}

#endif
