// <string> by itself, in each language mode and string ABI: the names
// programs expect from it (the C types it rests on, range access, the
// hashes of every string and, from C++17, of the views; the deduction
// guides) are there without any other standard header.
#include <string>

#include "check.h"
#include "headers_alone.h"

namespace {

// Whether hash<T> still names its argument and result types.
template <class...>
struct voider {
  typedef void type;
};
template <class T, class = void>
struct has_hash_types : std::false_type {};
template <class T>
struct has_hash_types<T, typename voider<typename std::hash<T>::argument_type,
                                         typename std::hash<T>::result_type>::type>
    : std::true_type {};

template <class S>
void hashes(const char* family) {
  typedef typename S::value_type C;
  const C text[] = {C('h'), C('a'), C('s'), C('h'), C()};
  const S s(text);
  const size_t h = std::hash<S>()(s);
  CHECK_AT(h == std::hash<S>()(S(text)) && h != std::hash<S>()(S(text, 3)), family);
#if __cplusplus >= 201703L
  typedef std::basic_string_view<C> V;
  CHECK_AT(std::hash<V>()(V(text)) == h && std::hash<V>()(s) == h, family);
#endif
#if __cplusplus >= 202002L
  static_assert(!has_hash_types<S>::value, "C++20 drops argument_type and result_type");
#else
  static_assert(has_hash_types<S>::value, "argument_type and result_type before C++20");
  static_assert(std::is_same<typename std::hash<S>::argument_type, S>::value, "argument_type");
#endif
}

#if __cplusplus >= 201703L
// An allocator of its own type, for the deduction guides to name.
template <class T>
struct own_alloc {
  typedef T value_type;
  own_alloc() {}
  template <class U>
  own_alloc(const own_alloc<U>&) {}
  T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
  void deallocate(T* p, std::size_t n) { std::allocator<T>().deallocate(p, n); }
  friend bool operator==(own_alloc, own_alloc) { return true; }
  friend bool operator!=(own_alloc, own_alloc) { return false; }
};
#endif

}  // namespace

void string_header_alone() {
  // The C library's types, in std.
  std::mbstate_t state = std::mbstate_t();
  std::wint_t weof = WEOF;
  std::uint32_t u32 = 0xFFFFFFFFu;
  std::int8_t i8 = -1;
  CHECK(sizeof(state) > 0 && weof == WEOF && u32 + 1 == 0 && i8 < 0);

  // Range access.
  std::string s("range");
  const std::string& cs = s;
  CHECK(std::begin(s) == s.begin() && std::end(cs) == cs.end() && std::cbegin(s) == s.cbegin());
  CHECK(std::cend(s) - std::cbegin(s) == 5 && *std::rbegin(s) == 'e' && *std::crbegin(s) == 'e');
  CHECK(std::rend(s) - std::rbegin(s) == 5 && std::crend(cs) == cs.crend());
#if __cplusplus >= 201703L
  CHECK(std::size(s) == 5 && !std::empty(s) && std::data(cs) == cs.c_str() &&
        std::data(s) == s.data());
  std::string_view v("view");
  CHECK(std::size(v) == 4 && std::data(v) == v.data() && std::begin(v) == v.begin());
#endif
#if __cplusplus >= 202002L
  CHECK(std::ssize(s) == 5);
#endif

  hashes<std::string>("string");
  hashes<std::wstring>("wstring");
  hashes<std::u16string>("u16string");
  hashes<std::u32string>("u32string");
#if defined(__cpp_char8_t)
  hashes<std::u8string>("u8string");
#endif

#if __cplusplus >= 201703L
  // Deduction from an iterator range, with and without an allocator, and
  // from a view.
  const char chars[] = "guide";
  std::basic_string from_range(chars, chars + 5);
  static_assert(std::is_same<decltype(from_range), std::string>::value, "basic_string<char>");
  const wchar_t wide[] = L"wide";
  std::basic_string from_wide(wide, wide + 4, std::allocator<wchar_t>());
  static_assert(std::is_same<decltype(from_wide), std::wstring>::value, "basic_string<wchar_t>");
  std::basic_string from_view(std::u16string_view(u"view"));
  static_assert(std::is_same<decltype(from_view), std::u16string>::value, "basic_string<char16_t>");
  CHECK(from_range == "guide" && from_wide == L"wide" && from_view == u"view");

  // A part of a view, with and without an allocator. Where the last
  // argument is no allocator, the guides that would take it for one drop
  // out (they used to stop the compile) and the count forms decide.
  std::basic_string part(std::string_view("xyz"), 1, 1);
  static_assert(std::is_same<decltype(part), std::string>::value, "view, pos, n");
  std::basic_string wide_part(std::wstring_view(L"wxyz"), 1, 2, own_alloc<wchar_t>());
  static_assert(
      std::is_same<decltype(wide_part), std::basic_string<wchar_t, std::char_traits<wchar_t>,
                                                          own_alloc<wchar_t>>>::value,
      "view, pos, n, allocator");
  std::basic_string counted(chars, 2);
  static_assert(std::is_same<decltype(counted), std::string>::value, "pointer, count");
  std::basic_string filled(3, u'f', own_alloc<char16_t>());
  static_assert(
      std::is_same<decltype(filled), std::basic_string<char16_t, std::char_traits<char16_t>,
                                                       own_alloc<char16_t>>>::value,
      "count, character, allocator");
  std::basic_string by_alloc(chars, own_alloc<char>());
  static_assert(std::is_same<decltype(by_alloc)::allocator_type, own_alloc<char>>::value,
                "pointer, allocator");
  CHECK(part == "y" && wide_part.size() == 2 && wide_part[0] == L'x' && counted == "gu");
  CHECK(filled.size() == 3 && filled[2] == u'f' && by_alloc.size() == 5);
#endif
}
