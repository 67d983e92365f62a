// std::filesystem::path and std::filesystem::filesystem_error.
//
// A path keeps its native string and, beside it, one word for its
// components: a pointer to a heap block of components, or'ed with the path's
// type in the two low bits. The library keeps the components in step with
// the string on every change, so queries and iteration never re-parse.
#ifndef _TESSEL_FS_PATH_H
#define _TESSEL_FS_PATH_H

#include <__tessel/abi_mode.h>
#include <__tessel/config.h>
#include <__tessel/iterator_base.h>
#include <__tessel/locale_classes.h>
#include <__tessel/move.h>
#include <__tessel/pair.h>
#include <__tessel/shared_ptr.h>
#include <__tessel/string_hash.h>
#include <cstddef>
#include <exception>
#include <cstdint>
#include <iomanip>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace std {
namespace filesystem {
// Both classes are named here because the traits below refer to path before it is defined. The
// same pair of macros wraps the definitions further down, so the declarations and the definitions
// name the same classes.
_TESSEL_BEGIN_NAMESPACE_CXX11
class path;
class filesystem_error;
_TESSEL_END_NAMESPACE_CXX11
}  // namespace filesystem
}  // namespace std

namespace __zarn_cxx {
namespace __fs {

// The primary template answers false, so signed char, unsigned char and the integer types are not
// taken as text. The match is on the exact type: a const character also gets false, which is why
// __source_iter strips cv first.
template <class _Ch>
struct __is_encoded_char : std::false_type {};
template <>
struct __is_encoded_char<char> : std::true_type {};
template <>
struct __is_encoded_char<wchar_t> : std::true_type {};
template <>
struct __is_encoded_char<char16_t> : std::true_type {};
template <>
struct __is_encoded_char<char32_t> : std::true_type {};
#if defined(__cpp_char8_t)
template <>
struct __is_encoded_char<char8_t> : std::true_type {};
#endif

// What a path accepts as a source: a string or view of an encoded character
// type, or an iterator (a pointer included) to a terminated sequence of one.
template <class _Tp, class = void>
struct __source;
template <class _Ch, class _Tr, class _Al>
struct __source<std::basic_string<_Ch, _Tr, _Al>, void> : __is_encoded_char<_Ch> {
  typedef _Ch char_type;
};
template <class _Ch, class _Tr>
struct __source<std::basic_string_view<_Ch, _Tr>, void> : __is_encoded_char<_Ch> {
  typedef _Ch char_type;
};
// The fallback for a type whose iterator_traits has no value_type. It answers false and has no
// char_type, so code may name char_type only after value has been tested, as the enable_if aliases
// below do.
template <class _It, class = void>
struct __source_iter {
  static constexpr bool value = false;
};
template <class _It>
struct __source_iter<_It, std::void_t<typename std::iterator_traits<_It>::value_type>>
    : __is_encoded_char<std::remove_cv_t<typename std::iterator_traits<_It>::value_type>> {
  typedef std::remove_cv_t<typename std::iterator_traits<_It>::value_type> char_type;
};
template <class _Tp, class>
struct __source : __source_iter<_Tp> {};

// Decaying first strips references and const and turns an array into a pointer, so a literal such
// as "abc", of type const char[4], is judged as const char*.
template <class _Tp>
using __source_t = __source<std::decay_t<_Tp>>;

// A source already in the native encoding, which a path can read in place.
template <class _Tp>
struct __native_source : std::false_type {};
// Traits and allocator may be anything, since only the characters are read. char8_t text is left
// out although its bytes would fit: it has another type and goes through _S_convert.
template <class _Tr, class _Al>
struct __native_source<std::basic_string<char, _Tr, _Al>> : std::true_type {};
template <class _Tr>
struct __native_source<std::basic_string_view<char, _Tr>> : std::true_type {};
template <>
struct __native_source<char*> : std::true_type {};
template <>
struct __native_source<const char*> : std::true_type {};
template <class _Tp>
using __native_source_t = __native_source<std::decay_t<_Tp>>;
// A path argument is excluded, so it takes the overloads written for path, which can reuse its
// parsed components. _Res is the type the alias yields, which lets it stand as a member function's
// return type as well as a default template argument.
template <class _Tp, class _Res = std::filesystem::path>
using __if_source = std::enable_if_t<
    !std::is_same<std::remove_cv_t<std::remove_reference_t<_Tp>>, std::filesystem::path>::value &&
        __source_t<_Tp>::value,
    _Res>;
template <class _It, class _Res = std::filesystem::path>
using __if_iter = std::enable_if_t<__source_iter<_It>::value, _Res>;

// UTF-8 on one side, UTF-16 (char16_t) or UTF-32 (char32_t, wchar_t) on the
// other. Surrogates and values past U+10FFFF are refused: the functions
// return false.
inline bool __put_utf8(std::basic_string<char>& __out, char32_t __c) {
  // Worked example: 0x20AC is below 0x10000, so the lead byte is 0xE0 | 0x2 = 0xE2 and __n is 3.
  // The loop then adds 0x82 from a shift of 6 and 0xAC from a shift of 0.
  if (__c < 0x80) {
    __out.push_back(char(__c));
    return true;
  }
  // This test comes before anything is appended, so a refused value leaves __out as it was.
  if ((__c >= 0xD800 && __c <= 0xDFFF) || __c > 0x10FFFF) return false;
  char __b[4];
  int __n;
  if (__c < 0x800) {
    __b[0] = char(0xC0 | (__c >> 6));
    __n = 2;
  } else if (__c < 0x10000) {
    __b[0] = char(0xE0 | (__c >> 12));
    __n = 3;
  } else {
    __b[0] = char(0xF0 | (__c >> 18));
    __n = 4;
  }
  // Each continuation byte takes six bits, highest first. The shift falls to 0 at the last byte,
  // whatever the length.
  for (int __i = 1; __i < __n; ++__i)
    __b[__i] = char(0x80 | ((__c >> (6 * (__n - 1 - __i))) & 0x3F));
  __out.append(__b, __n);
  return true;
}

// Appends to __out and stops at the first bad unit. On false, __out still holds what was converted
// up to there, so a caller has to discard it.
template <class _Ch>
bool __encode_utf8(std::basic_string<char>& __out, const _Ch* __f, const _Ch* __l) {
  // One byte per unit is a lower bound, exact for ASCII. Longer sequences may make the string grow
  // again.
  __out.reserve(__out.size() + size_t(__l - __f));
  while (__f != __l) {
    // Going through the unsigned type keeps a signed unit narrower than char32_t from being
    // sign-extended into a huge value.
    char32_t __c = char32_t(static_cast<std::make_unsigned_t<_Ch>>(*__f++));
    // Only two-byte units form surrogate pairs. A four-byte unit in this range falls through to
    // __put_utf8, which refuses it. Here a low surrogate that comes first, or a high one at the
    // end of the input, is refused.
    if (sizeof(_Ch) == 2 && __c >= 0xD800 && __c <= 0xDFFF) {
      if (__c > 0xDBFF || __f == __l) return false;
      char32_t __lo = char32_t(static_cast<std::make_unsigned_t<_Ch>>(*__f++));
      if (__lo < 0xDC00 || __lo > 0xDFFF) return false;
      // Each half carries ten bits above 0x10000. For 0xD83D 0xDE00 that is 0x10000 + (0x3D << 10)
      // + 0x200 = 0x1F600.
      __c = 0x10000 + ((__c - 0xD800) << 10) + (__lo - 0xDC00);
    }
    if (!__put_utf8(__out, __c)) return false;
  }
  return true;
}

// Checks the whole sequence strictly while decoding. On false, __out keeps the units decoded so
// far.
template <class _Str>
bool __decode_utf8(_Str& __out, const char* __f, const char* __l) {
  typedef typename _Str::value_type _Ch;
  // The byte count is an upper bound on the units written, as even a four-byte sequence gives at
  // most two. A string that starts out empty therefore allocates once at most.
  __out.reserve(size_t(__l - __f));
  while (__f != __l) {
    unsigned char __b = static_cast<unsigned char>(*__f++);
    char32_t __c;
    int __more;
    // The smallest value that needs this many bytes. It is compared after decoding to catch
    // overlong forms: 0xC0 0xAF decodes to 0x2F, below 0x80, and is refused.
    char32_t __min;
    if (__b < 0x80) {
      __out.push_back(_Ch(__b));
      continue;
    } else if ((__b & 0xE0) == 0xC0) {
      __c = __b & 0x1F, __more = 1, __min = 0x80;
    } else if ((__b & 0xF0) == 0xE0) {
      __c = __b & 0x0F, __more = 2, __min = 0x800;
    } else if ((__b & 0xF8) == 0xF0) {
      __c = __b & 0x07, __more = 3, __min = 0x10000;
    } else {
      // Reached by a continuation byte (0x80 to 0xBF) standing where a lead byte is due, and by
      // lead bytes from 0xF8 up.
      return false;
    }
    // Checking the whole length once, before the loop, is what lets the loop read its bytes
    // without testing for the end.
    if (__l - __f < __more) return false;
    for (int __i = 0; __i < __more; ++__i) {
      unsigned char __t = static_cast<unsigned char>(*__f++);
      if ((__t & 0xC0) != 0x80) return false;
      __c = (__c << 6) | (__t & 0x3F);
    }
    if (__c < __min || __c > 0x10FFFF || (__c >= 0xD800 && __c <= 0xDFFF)) return false;
    // The reverse of the pairing in __encode_utf8: 0x1F600 less 0x10000 is 0xF600, which splits
    // into 0xD800 + 0x3D and 0xDC00 + 0x200. Four-byte units hold the value as it is.
    if (sizeof(_Ch) == 2 && __c >= 0x10000) {
      __c -= 0x10000;
      __out.push_back(_Ch(0xD800 + (__c >> 10)));
      __out.push_back(_Ch(0xDC00 + (__c & 0x3FF)));
    } else {
      __out.push_back(_Ch(__c));
    }
  }
  return true;
}

}  // namespace __fs
}  // namespace __zarn_cxx

namespace std {
namespace filesystem {
_TESSEL_BEGIN_NAMESPACE_CXX11

class path {
 public:
  typedef char value_type;
  typedef std::basic_string<value_type> string_type;
  static constexpr value_type preferred_separator = '/';
  // The constructors take a format but leave the parameter unnamed, so its value changes nothing:
  // '/' is the separator in the native and the generic form alike.
  enum format : unsigned char { native_format, generic_format, auto_format };
  class iterator;
  typedef iterator const_iterator;

 private:
  // The values have to fit the two low bits of the list word. _Multi marks a path whose components
  // lie in a block, such as "/foo" with "/" and "foo". The other three mark a path that is itself
  // one component, such as "foo" or "/", and needs no block.
  enum class _Type : unsigned char { _Multi = 0, _Root_name = 1, _Root_dir = 2, _Filename = 3 };
  struct _Cmpt;
  struct _Parser;

  // The _S_convert overloads reduce every accepted source to a pointer pair and end here. Tags
  // then choose by character type: char is copied as it is, another one-byte type is cast unit by
  // unit, and wider types are encoded as UTF-8.
  template <class _Ch>
  static string_type _S_convert(const _Ch* __f, const _Ch* __l) {
    return _S_convert_tag(__f, __l, is_same<_Ch, char>());
  }
  template <class _Ch>
  static string_type _S_convert_tag(const _Ch* __f, const _Ch* __l, true_type) {
    return _S_native(__f, size_t(__l - __f));
  }
  // The native string of a new path. One that needs a block gets the
  // capacity of a whole number of 16-byte units, room the allocation has
  // anyway, so that a short suffix or name added later seldom needs a new
  // block.
  static string_type _S_native(const char* __s, size_t __n) {
    if (__n < 16) return string_type(__s, __n);
    string_type __r;
    // Or'ing with 15 rounds up to one less than a multiple of 16, leaving room for the terminator.
    // A text of 20 characters asks for 31, which makes 32 bytes with the terminator.
    __r.reserve(__n | 15);
    __r.append(__s, __n);
    return __r;
  }
  template <class _Ch>
  static string_type _S_convert_tag(const _Ch* __f, const _Ch* __l, false_type) {
    return _S_convert_wide(__f, __l, integral_constant<bool, sizeof(_Ch) == 1>());
  }
  template <class _Ch>
  static string_type _S_convert_wide(const _Ch* __f, const _Ch* __l, true_type) {
    // char8_t: already UTF-8, the native encoding.
    string_type __s;
    __s.reserve(size_t(__l - __f));
    for (; __f != __l; ++__f) __s.push_back(char(*__f));
    return __s;
  }
  template <class _Ch>
  static string_type _S_convert_wide(const _Ch* __f, const _Ch* __l, false_type) {
    string_type __s;
    // _S_bad_encoding does not return, so the half-converted string never reaches a caller.
    if (!__zarn_cxx::__fs::__encode_utf8(__s, __f, __l)) _S_bad_encoding();
    return __s;
  }
  template <class _Ch, class _Tr, class _Al>
  static string_type _S_convert(const basic_string<_Ch, _Tr, _Al>& __s) {
    return _S_convert(__s.data(), __s.data() + __s.size());
  }
  template <class _Ch, class _Tr>
  static string_type _S_convert(basic_string_view<_Ch, _Tr> __s) {
    return _S_convert(__s.data(), __s.data() + __s.size());
  }
  // The length is found by scanning for a zero unit, so the pointer must not be null and the text
  // must be terminated.
  template <class _Ch>
  static string_type _S_convert(const _Ch* __s) {
    const _Ch* __e = __s;
    while (*__e != _Ch()) ++__e;
    return _S_convert(__s, __e);
  }
  // Without this overload a pointer to non-const would match the iterator template below exactly,
  // in preference to the const pointer form, and its text would be copied into a temporary first.
  template <class _Ch>
  static string_type _S_convert(_Ch* __s) {
    return _S_convert(const_cast<const _Ch*>(__s));
  }
  // A terminated sequence through an iterator that is not a pointer.
  template <class _It, class = __zarn_cxx::__fs::__if_iter<_It, void>>
  static string_type _S_convert(_It __it) {
    typedef typename __zarn_cxx::__fs::__source_iter<_It>::char_type _Ch;
    basic_string<_Ch> __tmp;
    // The units are gathered first because an iterator need not refer to contiguous storage, while
    // the conversions need pointers.
    for (; *__it != _Ch(); ++__it) __tmp.push_back(*__it);
    return _S_convert(__tmp.data(), __tmp.data() + __tmp.size());
  }
  // The end iterator sets the length, so unlike a terminated source a range may contain zero
  // units, and they are kept.
  template <class _It>
  static string_type _S_convert_range(_It __f, _It __l) {
    typedef typename __zarn_cxx::__fs::__source_iter<_It>::char_type _Ch;
    basic_string<_Ch> __tmp(__f, __l);
    return _S_convert(__tmp.data(), __tmp.data() + __tmp.size());
  }
  // Pointers already delimit contiguous text, so this overload skips the temporary string of the
  // general form.
  template <class _Ch>
  static string_type _S_convert_range(_Ch* __f, _Ch* __l) {
    return _S_convert(const_cast<const _Ch*>(__f), const_cast<const _Ch*>(__l));
  }
  static string_type _S_convert_loc(const char* __f, const char* __l, const std::locale& __loc);
  template <class _Ch>
  static string_type _S_convert_loc_any(const _Ch* __f, const _Ch* __l, const std::locale& __loc) {
    return _S_convert_loc_tag(__f, __l, __loc, is_same<_Ch, char>());
  }
  static string_type _S_convert_loc_tag(const char* __f, const char* __l, const std::locale& __loc,
                                        true_type) {
    return _S_convert_loc(__f, __l, __loc);
  }
  template <class _Ch>
  static string_type _S_convert_loc_tag(const _Ch* __f, const _Ch* __l, const std::locale&,
                                        false_type) {
    // Wide sources carry no narrow encoding for the locale to decide.
    return _S_convert(__f, __l);
  }
  template <class _Source>
  static string_type _S_convert_loc_src(const _Source& __s, const std::locale& __loc) {
    typedef typename __zarn_cxx::__fs::__source_t<_Source>::char_type _Ch;
    // Passing _Ch explicitly selects among the _S_to_string overloads. The last one takes its
    // argument by value, so a literal decays to a pointer there and is read up to its terminator.
    basic_string<_Ch> __tmp = _S_to_string<_Ch>(__s);
    return _S_convert_loc_any(__tmp.data(), __tmp.data() + __tmp.size(), __loc);
  }
  template <class _Ch, class _Tr, class _Al>
  static basic_string<_Ch> _S_to_string(const basic_string<_Ch, _Tr, _Al>& __s) {
    return basic_string<_Ch>(__s.data(), __s.size());
  }
  template <class _Ch, class _Tr>
  static basic_string<_Ch> _S_to_string(basic_string_view<_Ch, _Tr> __s) {
    return basic_string<_Ch>(__s.data(), __s.size());
  }
  template <class _Ch, class _It>
  static basic_string<_Ch> _S_to_string(_It __it) {
    basic_string<_Ch> __tmp;
    for (; *__it != _Ch(); ++__it) __tmp.push_back(*__it);
    return __tmp;
  }
  template <class _Ch>
  struct _Cvt;

 public:
  // Constructors and assignment.
  path() noexcept {}
  path(const path& __p) = default;
  // Taking the list leaves the source's word at 0, which reads as _Multi without a block.
  // _M_moved_from puts the source back into the state of an empty path, so it can still be queried
  // and iterated.
  path(path&& __p) noexcept
      : _M_pathname(std::move(__p._M_pathname)), _M_cmpts(std::move(__p._M_cmpts)) {
    __p._M_moved_from();
  }
  // Takes over the string's storage instead of copying it. As in the other converting
  // constructors, the string is complete before _M_split_cmpts runs, because the components are
  // derived from it.
  path(string_type&& __s, format = auto_format) : _M_pathname(std::move(__s)) { _M_split_cmpts(); }
  template <class _Source, class = __zarn_cxx::__fs::__if_source<_Source>>
  path(const _Source& __s, format = auto_format) : _M_pathname(_S_convert(__s)) {
    _M_split_cmpts();
  }
  template <class _It, class = __zarn_cxx::__fs::__if_iter<_It>>
  path(_It __f, _It __l, format = auto_format) : _M_pathname(_S_convert_range(__f, __l)) {
    _M_split_cmpts();
  }
  template <class _Source, class = __zarn_cxx::__fs::__if_source<_Source>>
  path(const _Source& __s, const std::locale& __loc, format = auto_format)
      : _M_pathname(_S_convert_loc_src(__s, __loc)) {
    _M_split_cmpts();
  }
  template <class _It, class = __zarn_cxx::__fs::__if_iter<_It>>
  path(_It __f, _It __l, const std::locale& __loc, format = auto_format)
      : _M_pathname(_S_convert_loc_src(
            basic_string<typename __zarn_cxx::__fs::__source_iter<_It>::char_type>(__f, __l),
            __loc)) {
    _M_split_cmpts();
  }
  ~path() = default;

  path& operator=(const path& __p);
  path& operator=(path&& __p) noexcept {
    // Without this test, moving a path onto itself would end in _M_moved_from and leave it empty.
    if (&__p != this) {
      _M_pathname = std::move(__p._M_pathname);
      _M_cmpts = std::move(__p._M_cmpts);
      __p._M_moved_from();
    }
    return *this;
  }
  // This and the assignments below build a whole path first and then move it in. If the conversion
  // or the parsing throws, this path is unchanged, and a source that points into this path's own
  // string is read before that string is replaced.
  path& operator=(string_type&& __s) { return *this = path(std::move(__s)); }
  path& assign(string_type&& __s) { return *this = path(std::move(__s)); }
  template <class _Source>
  __zarn_cxx::__fs::__if_source<_Source, path&> operator=(const _Source& __s) {
    return *this = path(__s);
  }
  template <class _Source>
  __zarn_cxx::__fs::__if_source<_Source, path&> assign(const _Source& __s) {
    return *this = path(__s);
  }
  template <class _It>
  __zarn_cxx::__fs::__if_iter<_It, path&> assign(_It __f, _It __l) {
    return *this = path(__f, __l);
  }

  // Appending with a separator.
  path& operator/=(const path& __p);
  template <class _Source>
  __zarn_cxx::__fs::__if_source<_Source, path&> operator/=(const _Source& __s) {
    return append(__s);
  }
  template <class _Source>
  __zarn_cxx::__fs::__if_source<_Source, path&> append(const _Source& __s) {
    // A native source arrives as a view of the caller's characters. With p.append(p.c_str()) that
    // view lies in this path's own string, which a change to _M_append has to keep in mind.
    _M_append(_S_source(__s, __zarn_cxx::__fs::__native_source_t<_Source>()));
    return *this;
  }
  template <class _It>
  __zarn_cxx::__fs::__if_iter<_It, path&> append(_It __f, _It __l) {
    _M_append_native(_S_convert_range(__f, __l));
    return *this;
  }

  // Concatenation.
  path& operator+=(const path& __p);
  path& operator+=(const string_type& __s) {
    _M_concat(__s);
    return *this;
  }
  path& operator+=(basic_string_view<value_type> __s) {
    _M_concat(__s);
    return *this;
  }
  path& operator+=(const value_type* __s) {
    _M_concat(__s);
    return *this;
  }
  path& operator+=(value_type __c) {
    // The view refers to the parameter itself, which lives until the operator returns.
    _M_concat(basic_string_view<value_type>(&__c, 1));
    return *this;
  }
  template <class _Source>
  __zarn_cxx::__fs::__if_source<_Source, path&> operator+=(const _Source& __s) {
    return concat(__s);
  }
  template <class _Ch>
  enable_if_t<__zarn_cxx::__fs::__is_encoded_char<_Ch>::value && !is_same<_Ch, value_type>::value,
              path&>
  operator+=(_Ch __c) {
    // One unit is converted on its own, so a char16_t that is half of a surrogate pair throws
    // here. Both halves have to be added together, as a string or a range.
    _M_concat(_S_convert(&__c, &__c + 1));
    return *this;
  }
  template <class _Source>
  __zarn_cxx::__fs::__if_source<_Source, path&> concat(const _Source& __s) {
    _M_concat(_S_source(__s, __zarn_cxx::__fs::__native_source_t<_Source>()));
    return *this;
  }
  template <class _It>
  __zarn_cxx::__fs::__if_iter<_It, path&> concat(_It __f, _It __l) {
    _M_concat(_S_convert_range(__f, __l));
    return *this;
  }

  // Modifiers.
  void clear() noexcept {
    _M_pathname.clear();
    // The list has to be rebuilt too, or it would go on describing the components of the old text.
    _M_split_cmpts();
  }
  // There is no second separator to replace, so the text already has the preferred form.
  path& make_preferred() { return *this; }
  path& remove_filename();
  path& replace_filename(const path& __p);
  path& replace_extension(const path& __p = path());
  // The string and the list word change hands together, so each path keeps the components that
  // match its text. No component is copied.
  void swap(path& __p) noexcept {
    _M_pathname.swap(__p._M_pathname);
    _M_cmpts.swap(__p._M_cmpts);
  }

  // Native and converted forms.
  const string_type& native() const noexcept { return _M_pathname; }
  const value_type* c_str() const noexcept { return _M_pathname.c_str(); }
  operator string_type() const { return _M_pathname; }

  // For char the bytes are copied unchecked. For wider types they are decoded, and a path whose
  // bytes are not valid UTF-8 throws filesystem_error. Such a path can therefore be held and read
  // through native() but not through wstring().
  template <class _Ch, class _Tr = char_traits<_Ch>, class _Al = allocator<_Ch>>
  basic_string<_Ch, _Tr, _Al> string(const _Al& __a = _Al()) const {
    return _S_str<_Ch, _Tr, _Al>(_M_pathname, __a);
  }
  std::string string() const { return _M_pathname; }
  std::wstring wstring() const { return string<wchar_t>(); }
#if defined(__cpp_char8_t)
  std::u8string u8string() const { return string<char8_t>(); }
#else
  std::string u8string() const { return _M_pathname; }
#endif
  std::u16string u16string() const { return string<char16_t>(); }
  std::u32string u32string() const { return string<char32_t>(); }

  template <class _Ch, class _Tr = char_traits<_Ch>, class _Al = allocator<_Ch>>
  basic_string<_Ch, _Tr, _Al> generic_string(const _Al& __a = _Al()) const {
    return string<_Ch, _Tr, _Al>(__a);
  }
  std::string generic_string() const { return _M_pathname; }
  std::wstring generic_wstring() const { return wstring(); }
#if defined(__cpp_char8_t)
  std::u8string generic_u8string() const { return u8string(); }
#else
  std::string generic_u8string() const { return _M_pathname; }
#endif
  std::u16string generic_u16string() const { return u16string(); }
  std::u32string generic_u32string() const { return u32string(); }

  // Comparison.
  int compare(const path& __p) const noexcept;
  int compare(const string_type& __s) const noexcept {
    return compare(basic_string_view<value_type>(__s));
  }
  int compare(basic_string_view<value_type> __s) const noexcept;
  int compare(const value_type* __s) const noexcept {
    return compare(basic_string_view<value_type>(__s));
  }

  // Decomposition.
  path root_name() const;
  path root_directory() const;
  path root_path() const;
  path relative_path() const;
  path parent_path() const;
  path filename() const;
  // For "archive.tar.gz" the extension starts at 11, so the stem is "archive.tar" and the
  // extension ".gz". With npos, substr(0, npos) yields the whole name as the stem.
  path stem() const {
    auto __ext = _M_find_extension();
    if (__ext.first && __ext.second != 0) return path(__ext.first->substr(0, __ext.second));
    return path();
  }
  path extension() const {
    auto __ext = _M_find_extension();
    if (__ext.first && __ext.second != string_type::npos)
      return path(__ext.first->substr(__ext.second));
    return path();
  }

  // Queries.
  [[nodiscard]] bool empty() const noexcept { return _M_pathname.empty(); }
  bool has_root_name() const noexcept;
  bool has_root_directory() const noexcept;
  bool has_root_path() const noexcept;
  bool has_relative_path() const noexcept;
  bool has_parent_path() const noexcept;
  bool has_filename() const noexcept;
  bool has_stem() const noexcept {
    auto __ext = _M_find_extension();
    return __ext.first && __ext.second != 0;
  }
  bool has_extension() const noexcept {
    auto __ext = _M_find_extension();
    return __ext.first && __ext.second != string_type::npos;
  }
  // A root directory alone decides this. A path with a root name but no root directory counts as
  // relative.
  bool is_absolute() const noexcept { return has_root_directory(); }
  bool is_relative() const noexcept { return !is_absolute(); }

  // Lexical forms.
  path lexically_normal() const;
  path lexically_relative(const path& __base) const;
  path lexically_proximate(const path& __base) const;

  // Iteration.
  iterator begin() const noexcept;
  iterator end() const noexcept;

 private:
  // Owns the block of components through a single word. Moves and swaps only pass the word on, so
  // they cannot throw and leave the components where they are.
  struct _List {
    typedef _Cmpt value_type;
    typedef const _Cmpt* const_iterator;
    typedef _Cmpt* iterator;
    typedef __UINTPTR_TYPE__ _Word;

    _List();
    _List(const _List&);
    // The source is left at 0, which owns nothing but reads as _Multi. A path that goes on being
    // used needs its type set again, as _M_moved_from does.
    _List(_List&& __l) noexcept : _M_word(__l._M_word) { __l._M_word = 0; }
    // A component's list: the type alone, set in one store.
    explicit _List(_Type __t) noexcept : _M_word(_Word(__t)) {}
    _List& operator=(const _List&);
    // The old block ends up in __tmp and is released when that goes out of scope. Moving a list
    // onto itself is harmless: the word goes to __tmp and the swap brings it back.
    _List& operator=(_List&& __l) noexcept {
      _List __tmp(std::move(__l));
      swap(__tmp);
      return *this;
    }
    // A single component's list has no block: nothing to call for.
    ~_List() {
      if (_M_word >= 4) _Impl_deleter()(reinterpret_cast<_Impl*>(_M_word));
    }

    _Type type() const noexcept { return _Type(_M_word & 3); }
    // Changes the two low bits alone, so a block the list holds stays attached.
    void type(_Type __t) noexcept { _M_word = (_M_word & ~_Word(3)) | _Word(__t); }
    int size() const noexcept;
    bool empty() const noexcept;
    void clear();
    void swap(_List& __l) noexcept {
      _Word __w = _M_word;
      _M_word = __l._M_word;
      __l._M_word = __w;
    }
    int capacity() const noexcept;
    void reserve(int __n, bool __exact);
    const_iterator begin() const noexcept;
    const_iterator end() const noexcept;
    // Casts the result of the const overload, so the block is looked up in one place. The cast is
    // sound because the list itself is not const here.
    iterator begin() noexcept {
      return const_cast<iterator>(static_cast<const _List*>(this)->begin());
    }
    iterator end() noexcept { return const_cast<iterator>(static_cast<const _List*>(this)->end()); }
    value_type& front() noexcept;
    value_type& back() noexcept;
    const value_type& front() const noexcept;
    const value_type& back() const noexcept;
    void pop_back();
    void _M_erase_from(const_iterator __pos);

    struct _Impl;
    // Only declared here, along with _Impl, so that inline code such as the destructor can release
    // a block without knowing its layout.
    struct _Impl_deleter {
      void operator()(_Impl*) const noexcept;
    };
    // Values 0 to 3 are a bare type with no block, and from 4 up the word holds an address. This
    // works only if blocks are aligned to at least 4 bytes, which leaves the two low bits of the
    // address free.
    _Word _M_word;
  };

  // A component: its text, of root-directory or filename type, and no block.
  path(basic_string_view<value_type> __s, _Type __t);

  _Type _M_type() const noexcept { return _M_cmpts.type(); }
  // What parsing an emptied string gives a path whose list word was taken.
  // The word is stored whole: the destructor that usually follows reads it
  // whole, and a byte-wide store in front of that stalls the read.
  void _M_moved_from() noexcept {
    // A moved-from string has an unspecified value, so it is emptied explicitly to match the list
    // word set next.
    _M_pathname.clear();
    // Overwrites the word without releasing anything, so it may run only once the block has been
    // moved out. Otherwise the block would leak.
    _M_cmpts._M_word = _List::_Word(_Type::_Filename);
  }
  void _M_split_cmpts();
  [[noreturn]] static void _S_bad_encoding();
  void _M_append(basic_string_view<value_type> __s);
  void _M_concat(basic_string_view<value_type> __s);
  void _M_append_native(const string_type& __s) { _M_append(__s); }
  // A native source is read from where it lies, with no copy; others are
  // converted first (the string lives to the end of the caller's call).
  template <class _Source>
  static basic_string_view<value_type> _S_source(const _Source& __s, true_type) {
    return _S_view(__s);
  }
  template <class _Source>
  static string_type _S_source(const _Source& __s, false_type) {
    return _S_convert(__s);
  }
  // The view is rebuilt from pointer and length because the source may have other character
  // traits, and its type would then not convert to the view used here.
  template <class _Tr, class _Al>
  static basic_string_view<value_type> _S_view(const basic_string<value_type, _Tr, _Al>& __s) {
    return basic_string_view<value_type>(__s.data(), __s.size());
  }
  template <class _Tr>
  static basic_string_view<value_type> _S_view(basic_string_view<value_type, _Tr> __s) {
    return basic_string_view<value_type>(__s.data(), __s.size());
  }
  static basic_string_view<value_type> _S_view(const value_type* __s) {
    return basic_string_view<value_type>(__s);
  }
  // What the callers rely on: a null pointer means there is no file name. Otherwise the pointer
  // gives the string holding the name and the number is where the extension starts in it, npos if
  // it has none.
  pair<const string_type*, size_t> _M_find_extension() const noexcept;

  // The tag picks how the bytes become _Ch: 0 copies char, 1 casts each byte for another one-byte
  // type, and 2 decodes UTF-8 into wider units.
  template <class _Ch, class _Tr, class _Al>
  static basic_string<_Ch, _Tr, _Al> _S_str(const string_type& __s, const _Al& __a) {
    return _S_str_tag<_Ch, _Tr, _Al>(__s, __a, integral_constant < int,
                                     is_same<_Ch, char>::value ? 0
                                     : sizeof(_Ch) == 1        ? 1
                                                               : 2 > ());
  }
  template <class _Ch, class _Tr, class _Al>
  static basic_string<_Ch, _Tr, _Al> _S_str_tag(const string_type& __s, const _Al& __a,
                                                integral_constant<int, 0>) {
    return basic_string<_Ch, _Tr, _Al>(__s.data(), __s.size(), __a);
  }
  template <class _Ch, class _Tr, class _Al>
  static basic_string<_Ch, _Tr, _Al> _S_str_tag(const string_type& __s, const _Al& __a,
                                                integral_constant<int, 1>) {
    basic_string<_Ch, _Tr, _Al> __r(__a);
    __r.reserve(__s.size());
    for (char __c : __s) __r.push_back(_Ch(__c));
    return __r;
  }
  template <class _Ch, class _Tr, class _Al>
  static basic_string<_Ch, _Tr, _Al> _S_str_tag(const string_type& __s, const _Al& __a,
                                                integral_constant<int, 2>) {
    basic_string<_Ch, _Tr, _Al> __r(__a);
    if (!__zarn_cxx::__fs::__decode_utf8(__r, __s.data(), __s.data() + __s.size()))
      _S_bad_encoding();
    return __r;
  }

  friend struct _Parser;
  friend struct _Dir;  // forms each entry's path in place
  friend class iterator;
  friend size_t hash_value(const path& __p) noexcept;

  // Written quoted, so that a path with spaces or quotes stays one item.
  template <class _Ch, class _Tr>
  friend basic_ostream<_Ch, _Tr>& operator<<(basic_ostream<_Ch, _Tr>& __os, const path& __p) {
    // std::quoted refers to the string it is given, and the converted temporary lives to the end
    // of this statement, long enough to be written. A path a b comes out as "a b", quotes
    // included.
    __os << std::quoted(__p.string<_Ch, _Tr>());
    return __os;
  }
  // Read back the same way: a quoted text, or a plain word. The path is
  // assigned only after a successful read, so a failed one leaves it as it
  // was.
  template <class _Ch, class _Tr>
  friend basic_istream<_Ch, _Tr>& operator>>(basic_istream<_Ch, _Tr>& __is, path& __p) {
    basic_string<_Ch, _Tr> __tmp;
    // For a wide stream the assignment also converts the text and may throw. The path keeps its
    // value then too, as the new one is built before it is moved in.
    if (__is >> std::quoted(__tmp)) __p = __tmp;
    return __is;
  }

  string_type _M_pathname;
  // An empty path: a single, empty file name (set here, with no call).
  _List _M_cmpts{_Type::_Filename};
};

// A component is a path in its own right, so iteration can hand out a const path& into the block
// without building anything. It can be defined only here, because its base class has to be
// complete.
struct path::_Cmpt : path {
  _Cmpt(basic_string_view<value_type> __s, _Type __t, size_t __pos)
      : path(__s, __t), _M_pos(__pos) {}
  // A component made without arguments is an empty path with the largest size_t as its position.
  _Cmpt() : _M_pos(size_t(-1)) {}
  size_t _M_pos;
};

// These four are defined here and not in the class because indexing and binding to the base need
// _Cmpt to be complete. They do not check, so the list must hold at least one component.
inline path::_Cmpt& path::_List::front() noexcept { return *begin(); }
inline path::_Cmpt& path::_List::back() noexcept { return end()[-1]; }
inline const path::_Cmpt& path::_List::front() const noexcept { return *begin(); }
inline const path::_Cmpt& path::_List::back() const noexcept { return end()[-1]; }

// "foo" is a single file name and is returned whole, "a/b" gives its last component "b", and "a/"
// gives an empty path because it ends in a separator. A lone root has no file name and falls
// through to the empty path.
inline path path::filename() const {
  if (empty()) return path();
  if (_M_type() == _Type::_Filename) return *this;
  // back() needs a non-empty string, which the first test has ensured.
  if (_M_type() == _Type::_Multi && _M_pathname.back() != preferred_separator) {
    const _Cmpt& __last = _M_cmpts.back();
    // Returning the component as a path copies its path part and drops _M_pos.
    if (__last._M_type() == _Type::_Filename) return __last;
  }
  return path();
}

// Works in two ways. For a _Multi path _M_cur walks the component block. Otherwise _M_cur stays
// null, the path itself is the only element, and _M_at_end tells whether it has been passed.
// References point into the path or its block, so changing or destroying the path invalidates the
// iterator and what it returned.
class path::iterator {
 public:
  typedef ptrdiff_t difference_type;
  typedef path value_type;
  typedef const path& reference;
  typedef const path* pointer;
  typedef bidirectional_iterator_tag iterator_category;

  // A default-made iterator belongs to no path. It may be assigned to or compared with another
  // such iterator, but dereferencing it would read through a null pointer.
  iterator() noexcept : _M_path(nullptr), _M_cur(nullptr), _M_at_end(false) {}
  iterator(const iterator&) = default;
  iterator& operator=(const iterator&) = default;

  reference operator*() const noexcept {
    return _M_cur ? static_cast<const path&>(*_M_cur) : *_M_path;
  }
  pointer operator->() const noexcept { return &**this; }
  iterator& operator++() noexcept {
    if (_M_cur)
      ++_M_cur;
    else
      _M_at_end = true;
    return *this;
  }
  iterator operator++(int) noexcept {
    iterator __t = *this;
    ++*this;
    return __t;
  }
  // Stepping back from the end restores the sole element or moves to the last component. There is
  // no check against going before the first one.
  iterator& operator--() noexcept {
    if (_M_cur)
      --_M_cur;
    else
      _M_at_end = false;
    return *this;
  }
  iterator operator--(int) noexcept {
    iterator __t = *this;
    --*this;
    return __t;
  }
  friend bool operator==(const iterator& __a, const iterator& __b) noexcept {
    // _M_at_end matters only when there is no component pointer. Within a block the position alone
    // decides.
    return __a._M_path == __b._M_path && __a._M_cur == __b._M_cur &&
           (__a._M_cur || __a._M_at_end == __b._M_at_end);
  }
  friend bool operator!=(const iterator& __a, const iterator& __b) noexcept {
    return !(__a == __b);
  }

 private:
  friend class path;
  iterator(const path* __p, const _Cmpt* __c, bool __e) noexcept
      : _M_path(__p), _M_cur(__c), _M_at_end(__e) {}
  const path* _M_path;
  const _Cmpt* _M_cur;
  bool _M_at_end;
};

inline path::iterator path::begin() const noexcept {
  if (_M_type() == _Type::_Multi) return iterator(this, _M_cmpts.begin(), false);
  // An empty path starts at its end, so begin() equals end() and a loop runs zero times, although
  // its type is _Filename.
  return iterator(this, nullptr, empty());
}
inline path::iterator path::end() const noexcept {
  if (_M_type() == _Type::_Multi) return iterator(this, _M_cmpts.end(), false);
  return iterator(this, nullptr, true);
}

inline void swap(path& __a, path& __b) noexcept { __a.swap(__b); }
size_t hash_value(const path& __p) noexcept;

// All six operators go through compare, so they cannot disagree with one another. hash_value has
// to follow the same notion of equality, since equal paths must hash alike in unordered
// containers.
inline bool operator==(const path& __a, const path& __b) noexcept { return __a.compare(__b) == 0; }
inline bool operator!=(const path& __a, const path& __b) noexcept { return __a.compare(__b) != 0; }
inline bool operator<(const path& __a, const path& __b) noexcept { return __a.compare(__b) < 0; }
inline bool operator<=(const path& __a, const path& __b) noexcept { return __a.compare(__b) <= 0; }
inline bool operator>(const path& __a, const path& __b) noexcept { return __a.compare(__b) > 0; }
inline bool operator>=(const path& __a, const path& __b) noexcept { return __a.compare(__b) >= 0; }
path operator/(const path& __a, const path& __b);

// The native encoding is UTF-8 already.
template <class _Source>
__zarn_cxx::__fs::__if_source<_Source> u8path(const _Source& __s) {
  return path(__s);
}
template <class _It>
__zarn_cxx::__fs::__if_iter<_It> u8path(_It __f, _It __l) {
  return path(__f, __l);
}

// The error can be built with no path, one or two. path1 and path2 return references, so a result
// must not be used after the error object is gone unless it was copied.
class filesystem_error : public system_error {
 public:
  filesystem_error(const std::string& __what, error_code __ec);
  filesystem_error(const std::string& __what, const path& __p1, error_code __ec);
  filesystem_error(const std::string& __what, const path& __p1, const path& __p2, error_code __ec);
  filesystem_error(const filesystem_error&) = default;
  filesystem_error& operator=(const filesystem_error&) = default;
  ~filesystem_error();

  const path& path1() const noexcept;
  const path& path2() const noexcept;
  const char* what() const noexcept;

 private:
  struct _Impl;
  // Copies of an error share one block through the reference count, so copying this member
  // allocates nothing and cannot throw. It is const because a change made through one copy would
  // show in the others.
  std::shared_ptr<const _Impl> _M_impl;
};

// Defined after filesystem_error because throwing needs the complete class, while path's
// conversions above need only the declaration. They rely on it not returning.
inline void path::_S_bad_encoding() {
#if __cpp_exceptions
  throw filesystem_error("Cannot convert character sequence",
                         std::make_error_code(std::errc::illegal_byte_sequence));
#else
  std::__throw_object(filesystem_error("Cannot convert character sequence",
                                       std::make_error_code(std::errc::illegal_byte_sequence)));
#endif
}

_TESSEL_END_NAMESPACE_CXX11
}  // namespace filesystem

// Lets a path be the key of an unordered container without naming a hasher.
template <>
struct hash<filesystem::path> {
  size_t operator()(const filesystem::path& __p) const noexcept {
    return filesystem::hash_value(__p);
  }
};

}  // namespace std

#endif
