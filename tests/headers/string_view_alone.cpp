// <string_view> by itself declares std::hash and range access.
#include <string_view>

#include "check.h"
#include "headers_alone.h"

void string_view_header_alone() {
  const char letters[] = {'a', 'b', 'c'};
  CHECK(std::end(letters) - std::begin(letters) == 3);
#if __cplusplus >= 201703L
  const std::string_view v("abc");
  CHECK(std::size(v) == 3 && !std::empty(v) && std::data(v) == v.data() && *std::rbegin(v) == 'c');
  // One view points at the literal and the other at the array, so equal hashes show that the
  // characters count, not the address.
  CHECK(std::hash<std::string_view>()(v) ==
        std::hash<std::string_view>()(std::string_view(letters, 3)));
  CHECK(std::hash<std::u32string_view>()(U"abc") != std::hash<std::u32string_view>()(U"abd"));
  // The operand includes the conversion from the literal to a view, so that must be noexcept too.
  static_assert(noexcept(std::hash<std::wstring_view>()(L"")), "hashing a view does not throw");
#endif
}
