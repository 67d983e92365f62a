// std::basic_string_view. Its layout, the length and then the pointer, is
// how both string families pass views to and from the library.
#ifndef _TESSEL_STRING_VIEW_H
#define _TESSEL_STRING_VIEW_H

#include <__tessel/char_traits.h>
#include <__tessel/config.h>
#include <__tessel/functexcept.h>
#include <__tessel/functional_hash.h>
#include <__tessel/iterator_base.h>
#include <__tessel/string_search.h>
#include <cstddef>
#include <iosfwd>

namespace std {

// Gives read access to a run of characters that something else owns, held as a length and a
// pointer and copied by value. Nothing here allocates, frees or writes to the viewed characters,
// so the owner must outlive each view of them. The search overloads reduce their arguments to a
// single character or to a pointer, position and length, then call the shared search functions.
// Members that cut out a range run _M_check before _M_limit. The operators, output and literals
// after the class build on its public members.
template <class _CharT, class _Traits = char_traits<_CharT>>
class basic_string_view {
 public:
  typedef _Traits traits_type;
  typedef _CharT value_type;
  typedef _CharT* pointer;
  typedef const _CharT* const_pointer;
  typedef _CharT& reference;
  typedef const _CharT& const_reference;
  typedef const _CharT* const_iterator;
  typedef const_iterator iterator;
  typedef std::reverse_iterator<const_iterator> const_reverse_iterator;
  typedef const_reverse_iterator reverse_iterator;
  typedef size_t size_type;
  typedef ptrdiff_t difference_type;
  // The largest size_type. As a count it exceeds any remaining length, so _M_limit cuts it to "the
  // rest"; as a start for the backward searches it means "from the end".
  static constexpr size_type npos = size_type(-1);

  // The pointer is null here, so data() can return null. Code that needs characters must test
  // empty(), not assume a valid address.
  constexpr basic_string_view() noexcept : _M_len(0), _M_str(nullptr) {}
  constexpr basic_string_view(const basic_string_view&) noexcept = default;
  // The length is measured up to the terminator, which is not counted, so the array must have one.
  // Text after an embedded null is left out.
  constexpr basic_string_view(const _CharT* __s) noexcept
      : _M_len(traits_type::length(__s)), _M_str(__s) {}
  // Nothing is read or checked: the array may contain nulls and needs no terminator, but the
  // caller answers for __n readable characters.
  constexpr basic_string_view(const _CharT* __s, size_type __n) noexcept
      : _M_len(__n), _M_str(__s) {}
#if __cplusplus >= 202302L
  // Without this, a literal nullptr would convert to const _CharT* and be handed to
  // traits_type::length.
  basic_string_view(nullptr_t) = delete;
#endif
  constexpr basic_string_view& operator=(const basic_string_view&) noexcept = default;

  constexpr const_iterator begin() const noexcept { return _M_str; }
  constexpr const_iterator end() const noexcept { return _M_str + _M_len; }
  constexpr const_iterator cbegin() const noexcept { return _M_str; }
  constexpr const_iterator cend() const noexcept { return _M_str + _M_len; }
  // A reverse iterator refers to the element before its base, so the reverse range starts from
  // end() and stops at begin().
  constexpr const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
  constexpr const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }
  constexpr const_reverse_iterator crbegin() const noexcept {
    return const_reverse_iterator(end());
  }
  constexpr const_reverse_iterator crend() const noexcept {
    return const_reverse_iterator(begin());
  }

  constexpr size_type size() const noexcept { return _M_len; }
  constexpr size_type length() const noexcept { return _M_len; }
  constexpr size_type max_size() const noexcept {
    // With 8-byte sizes and pointers and a 1-byte character this is (2^63 - 1 - 16) / 4, which
    // rounds down to 2^61 - 5. No constructor enforces the limit.
    return (size_type(__PTRDIFF_MAX__) - sizeof(size_type) - sizeof(void*)) / sizeof(value_type) /
           4;
  }
  _TESSEL_NODISCARD constexpr bool empty() const noexcept { return _M_len == 0; }

  // Unchecked: __pos must be below size(). Reading at size() is not allowed either, since a view
  // promises no terminator there.
  constexpr const_reference operator[](size_type __pos) const noexcept { return _M_str[__pos]; }
  constexpr const_reference at(size_type __pos) const {
    // Equality is refused here but accepted by _M_check: on a view of 3 characters at(3) throws,
    // while substr(3) gives an empty view.
    if (__pos >= _M_len)
      __throw_out_of_range_fmt(
          "basic_string_view::at: __pos (which is %zu) >= this->size() (which is %zu)", __pos,
          _M_len);
    return _M_str[__pos];
  }
  constexpr const_reference front() const noexcept { return _M_str[0]; }
  // The view must not be empty, or _M_len - 1 wraps round to npos.
  constexpr const_reference back() const noexcept { return _M_str[_M_len - 1]; }
  // The result need not be terminated: after substr or remove_suffix the characters that follow
  // the view are still the owner's text. Pass size() along with it.
  constexpr const_pointer data() const noexcept { return _M_str; }

  // __n must not exceed size(), since the unsigned length would wrap. Removing 2 from "hello"
  // leaves "llo" with length 3.
  constexpr void remove_prefix(size_type __n) noexcept {
    _M_str += __n;
    _M_len -= __n;
  }
  // Only the length shrinks; the pointer and the characters stay as they are. The same bound on
  // __n applies.
  constexpr void remove_suffix(size_type __n) noexcept { _M_len -= __n; }
  constexpr void swap(basic_string_view& __sv) noexcept {
    basic_string_view __tmp = *this;
    *this = __sv;
    __sv = __tmp;
  }

  // Writes no terminator and returns the number of characters written. Copying 10 from position 2
  // of "hello" writes "llo" and returns 3. The destination must not overlap the source.
  _TESSEL_CONSTEXPR20 size_type copy(_CharT* __s, size_type __n, size_type __pos = 0) const {
    // This has to precede _M_limit, whose subtraction is only valid for a position within the
    // view.
    __pos = _M_check(__pos, "basic_string_view::copy");
    const size_type __rlen = _M_limit(__pos, __n);
    traits_type::copy(__s, _M_str + __pos, __rlen);
    return __rlen;
  }
  // The result points into the same characters, so it costs no copy but depends on the same owner.
  // On "hello", substr(3, 10) gives "lo", substr(5) is empty and substr(6) throws.
  constexpr basic_string_view substr(size_type __pos = 0, size_type __n = npos) const {
    __pos = _M_check(__pos, "basic_string_view::substr");
    return basic_string_view(_M_str + __pos, _M_limit(__pos, __n));
  }

  // Both lengths are passed, so neither side needs a terminator. The relational operators use only
  // the sign of the result.
  constexpr int compare(basic_string_view __sv) const noexcept {
    return __zarn_cxx::__str_compare<_Traits>(_M_str, _M_len, __sv._M_str, __sv._M_len);
  }
  // Cutting goes through substr, so an overlong count is clipped and a position past the end
  // throws; that is why the position overloads are not noexcept.
  constexpr int compare(size_type __pos1, size_type __n1, basic_string_view __sv) const {
    return substr(__pos1, __n1).compare(__sv);
  }
  constexpr int compare(size_type __pos1, size_type __n1, basic_string_view __sv, size_type __pos2,
                        size_type __n2) const {
    return substr(__pos1, __n1).compare(__sv.substr(__pos2, __n2));
  }
  constexpr int compare(const _CharT* __s) const { return compare(basic_string_view(__s)); }
  constexpr int compare(size_type __pos1, size_type __n1, const _CharT* __s) const {
    return substr(__pos1, __n1).compare(basic_string_view(__s));
  }
  // __n2 is the length of the array at __s, not a position in it, unlike the fourth argument of
  // the overload taking a view.
  constexpr int compare(size_type __pos1, size_type __n1, const _CharT* __s, size_type __n2) const {
    return substr(__pos1, __n1).compare(basic_string_view(__s, __n2));
  }

#if __cplusplus >= 202002L
  constexpr bool starts_with(basic_string_view __x) const noexcept {
    // The length test comes first so that the comparison cannot read past the end of this view. An
    // empty prefix always matches.
    return _M_len >= __x._M_len && traits_type::compare(_M_str, __x._M_str, __x._M_len) == 0;
  }
  constexpr bool starts_with(_CharT __x) const noexcept {
    // front() needs a character to read, so the empty test must stay on the left.
    return !empty() && traits_type::eq(front(), __x);
  }
  constexpr bool starts_with(const _CharT* __x) const {
    return starts_with(basic_string_view(__x));
  }
  constexpr bool ends_with(basic_string_view __x) const noexcept {
    // The length test also keeps the subtraction from wrapping. For "hello" and "lo" the
    // comparison starts at 5 - 2 = 3.
    return _M_len >= __x._M_len &&
           traits_type::compare(_M_str + _M_len - __x._M_len, __x._M_str, __x._M_len) == 0;
  }
  constexpr bool ends_with(_CharT __x) const noexcept {
    return !empty() && traits_type::eq(back(), __x);
  }
  constexpr bool ends_with(const _CharT* __x) const { return ends_with(basic_string_view(__x)); }
#endif

  constexpr size_type find(basic_string_view __v, size_type __pos = 0) const noexcept {
    return find(__v._M_str, __pos, __v._M_len);
  }
  constexpr size_type find(_CharT __c, size_type __pos = 0) const noexcept {
    return __zarn_cxx::__str_find_char<_Traits>(_M_str, _M_len, __c, __pos);
  }
  // The position comes before the length, and both are size_type, so swapped arguments compile
  // without complaint. The other three-argument searches use the same order.
  constexpr size_type find(const _CharT* __s, size_type __pos, size_type __n) const noexcept {
    return __zarn_cxx::__str_find<_Traits>(_M_str, _M_len, __s, __pos, __n);
  }
  constexpr size_type find(const _CharT* __s, size_type __pos = 0) const noexcept {
    return find(__s, __pos, traits_type::length(__s));
  }
  // __pos is the highest index at which a match may begin, not where it must end: in "hello
  // hello", rfind("hello", 5) gives 0.
  constexpr size_type rfind(basic_string_view __v, size_type __pos = npos) const noexcept {
    return rfind(__v._M_str, __pos, __v._M_len);
  }
  constexpr size_type rfind(_CharT __c, size_type __pos = npos) const noexcept {
    return __zarn_cxx::__str_rfind_char<_Traits>(_M_str, _M_len, __c, __pos);
  }
  constexpr size_type rfind(const _CharT* __s, size_type __pos, size_type __n) const noexcept {
    return __zarn_cxx::__str_rfind<_Traits>(_M_str, _M_len, __s, __pos, __n);
  }
  constexpr size_type rfind(const _CharT* __s, size_type __pos = npos) const noexcept {
    return rfind(__s, __pos, traits_type::length(__s));
  }
  constexpr size_type find_first_of(basic_string_view __v, size_type __pos = 0) const noexcept {
    return find_first_of(__v._M_str, __pos, __v._M_len);
  }
  // A set of one character is the same as a plain search, so no set lookup is needed.
  constexpr size_type find_first_of(_CharT __c, size_type __pos = 0) const noexcept {
    return find(__c, __pos);
  }
  // The __n characters at __s are a set, in which order does not matter, not a sequence to match.
  constexpr size_type find_first_of(const _CharT* __s, size_type __pos,
                                    size_type __n) const noexcept {
    return __zarn_cxx::__str_find_first_of<_Traits>(_M_str, _M_len, __s, __pos, __n);
  }
  constexpr size_type find_first_of(const _CharT* __s, size_type __pos = 0) const noexcept {
    return find_first_of(__s, __pos, traits_type::length(__s));
  }
  constexpr size_type find_last_of(basic_string_view __v, size_type __pos = npos) const noexcept {
    return find_last_of(__v._M_str, __pos, __v._M_len);
  }
  constexpr size_type find_last_of(_CharT __c, size_type __pos = npos) const noexcept {
    return rfind(__c, __pos);
  }
  constexpr size_type find_last_of(const _CharT* __s, size_type __pos,
                                   size_type __n) const noexcept {
    return __zarn_cxx::__str_find_last_of<_Traits>(_M_str, _M_len, __s, __pos, __n);
  }
  constexpr size_type find_last_of(const _CharT* __s, size_type __pos = npos) const noexcept {
    return find_last_of(__s, __pos, traits_type::length(__s));
  }
  constexpr size_type find_first_not_of(basic_string_view __v, size_type __pos = 0) const noexcept {
    return find_first_not_of(__v._M_str, __pos, __v._M_len);
  }
  // Looks for the first character that differs from __c, so it cannot forward to find as
  // find_first_of does.
  constexpr size_type find_first_not_of(_CharT __c, size_type __pos = 0) const noexcept {
    return __zarn_cxx::__str_find_first_not_of_char<_Traits>(_M_str, _M_len, __c, __pos);
  }
  constexpr size_type find_first_not_of(const _CharT* __s, size_type __pos,
                                        size_type __n) const noexcept {
    return __zarn_cxx::__str_find_first_not_of<_Traits>(_M_str, _M_len, __s, __pos, __n);
  }
  constexpr size_type find_first_not_of(const _CharT* __s, size_type __pos = 0) const noexcept {
    return find_first_not_of(__s, __pos, traits_type::length(__s));
  }
  constexpr size_type find_last_not_of(basic_string_view __v,
                                       size_type __pos = npos) const noexcept {
    return find_last_not_of(__v._M_str, __pos, __v._M_len);
  }
  constexpr size_type find_last_not_of(_CharT __c, size_type __pos = npos) const noexcept {
    return __zarn_cxx::__str_find_last_not_of_char<_Traits>(_M_str, _M_len, __c, __pos);
  }
  constexpr size_type find_last_not_of(const _CharT* __s, size_type __pos,
                                       size_type __n) const noexcept {
    return __zarn_cxx::__str_find_last_not_of<_Traits>(_M_str, _M_len, __s, __pos, __n);
  }
  constexpr size_type find_last_not_of(const _CharT* __s, size_type __pos = npos) const noexcept {
    return find_last_not_of(__s, __pos, traits_type::length(__s));
  }

  // Range checks, shared with the strings' view overloads.
  constexpr size_type _M_check(size_type __pos, const char* __name) const {
    // A position equal to the length passes and stands for the empty tail. __name only supplies
    // the start of the message.
    if (__pos > _M_len)
      __throw_out_of_range_fmt("%s: __pos (which is %zu) > __size (which is %zu)", __name, __pos,
                               _M_len);
    return __pos;
  }
  constexpr size_type _M_limit(size_type __pos, size_type __n) const noexcept {
    // Needs __pos <= _M_len. Comparing __n with the remainder avoids __pos + __n, which would
    // overflow for npos: with length 5 and position 2, npos gives 3.
    return __n < _M_len - __pos ? __n : _M_len - __pos;
  }

 private:
  size_t _M_len;
  const _CharT* _M_str;
};

// Comparisons, also against anything that converts to a view: the second
// and third forms take one side through a non-deduced context.
template <class _Tp>
struct __sv_identity {
  // The compiler cannot deduce _CharT or _Traits through a nested type, so they come from the
  // other operand and ordinary conversions apply to this one.
  typedef _Tp type;
};

// _Expr uses the parameter names __x and __y, so these must not be renamed. In sv == "abc" the
// second form deduces from the left and converts the literal; "abc" == sv takes the third.
#define _TESSEL_SV_CMP(_Op, _Expr)                                                     \
  template <class _CharT, class _Traits>                                               \
  constexpr bool operator _Op(basic_string_view<_CharT, _Traits> __x,                  \
                              basic_string_view<_CharT, _Traits> __y) noexcept {       \
    return _Expr;                                                                      \
  }                                                                                    \
  template <class _CharT, class _Traits>                                               \
  constexpr bool operator _Op(                                                         \
      basic_string_view<_CharT, _Traits> __x,                                          \
      typename __sv_identity<basic_string_view<_CharT, _Traits>>::type __y) noexcept { \
    return _Expr;                                                                      \
  }                                                                                    \
  template <class _CharT, class _Traits>                                               \
  constexpr bool operator _Op(                                                         \
      typename __sv_identity<basic_string_view<_CharT, _Traits>>::type __x,            \
      basic_string_view<_CharT, _Traits> __y) noexcept {                               \
    return _Expr;                                                                      \
  }
// Differing sizes settle equality without looking at a character.
_TESSEL_SV_CMP(==, __x.size() == __y.size() && __x.compare(__y) == 0)
_TESSEL_SV_CMP(!=, !(__x.size() == __y.size() && __x.compare(__y) == 0))
_TESSEL_SV_CMP(<, __x.compare(__y) < 0)
_TESSEL_SV_CMP(>, __x.compare(__y) > 0)
_TESSEL_SV_CMP(<=, __x.compare(__y) <= 0)
_TESSEL_SV_CMP(>=, __x.compare(__y) >= 0)
#undef _TESSEL_SV_CMP

typedef basic_string_view<char> string_view;
typedef basic_string_view<wchar_t> wstring_view;
#if defined(__cpp_char8_t)
typedef basic_string_view<char8_t> u8string_view;
#endif
typedef basic_string_view<char16_t> u16string_view;
typedef basic_string_view<char32_t> u32string_view;

// A view hashes as the string with the same characters.
template <>
struct hash<string_view> : __char_seq_hash<string_view> {};
// These specializations cover the typedefs above, with their default traits; a view with other
// traits gets no hash from them.
template <>
struct hash<wstring_view> : __char_seq_hash<wstring_view> {};
#if defined(__cpp_char8_t)
template <>
struct hash<u8string_view> : __char_seq_hash<u8string_view> {};
#endif
template <>
struct hash<u16string_view> : __char_seq_hash<u16string_view> {};
template <>
struct hash<u32string_view> : __char_seq_hash<u32string_view> {};

// Width, fill and adjustment apply to the whole view, as for a string.
template <class _CharT, class _Traits>
basic_ostream<_CharT, _Traits>& __ostream_insert(basic_ostream<_CharT, _Traits>& __out,
                                                 const _CharT* __s, streamsize __n);
template <class _CharT, class _Traits>
inline basic_ostream<_CharT, _Traits>& operator<<(basic_ostream<_CharT, _Traits>& __os,
                                                  basic_string_view<_CharT, _Traits> __sv) {
  // The size is passed explicitly, so embedded nulls are written and no terminator is needed.
  return std::__ostream_insert(__os, __sv.data(), static_cast<streamsize>(__sv.size()));
}

// Both namespaces are inline, so the suffixes are found through std, std::literals or
// std::string_view_literals.
inline namespace literals {
inline namespace string_view_literals {
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wuser-defined-literals"
// The compiler supplies the length, so "a\0b"sv has size 3 where string_view("a\0b") has size 1.
// Literals have static storage, so the view does not dangle.
constexpr string_view operator""sv(const char* __s, size_t __n) noexcept {
  return string_view(__s, __n);
}
constexpr wstring_view operator""sv(const wchar_t* __s, size_t __n) noexcept {
  return wstring_view(__s, __n);
}
#if defined(__cpp_char8_t)
constexpr u8string_view operator""sv(const char8_t* __s, size_t __n) noexcept {
  return u8string_view(__s, __n);
}
#endif
// __n counts code units, not characters: U+1F600 gives size 2 here, 4 as char8_t and 1 as
// char32_t.
constexpr u16string_view operator""sv(const char16_t* __s, size_t __n) noexcept {
  return u16string_view(__s, __n);
}
constexpr u32string_view operator""sv(const char32_t* __s, size_t __n) noexcept {
  return u32string_view(__s, __n);
}
#pragma clang diagnostic pop
}  // namespace string_view_literals
}  // namespace literals

}  // namespace std

#endif
