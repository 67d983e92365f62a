// What a program sees of the small-buffer string, built as C++20 at -O0
// (every member through the library's instances): the members the
// library keeps for older programs take no part in overload resolution,
// and the members newer than the library's instances still link.
#include <string>
#include <type_traits>
#include <utility>

#include "check.h"

namespace {

template <class S, class = void>
struct has_mutable_erase : std::false_type {};
template <class S>
struct has_mutable_erase<S, std::void_t<decltype(static_cast<typename S::iterator (S::*)(
                                                     typename S::iterator)>(&S::erase))>>
    : std::true_type {};

template <class S>
void check_family() {
  typedef typename S::value_type C;
  static_assert(!has_mutable_erase<S>::value, "erase(iterator) is the library's own");
  S s(5, C('a'));
  // With a mutable iterator these pick the const-iterator forms, which
  // return an iterator.
  static_assert(std::is_same<decltype(s.insert(s.begin(), 2, C('b'))), typename S::iterator>::value,
                "");
  static_assert(std::is_same<decltype(s.insert(s.begin(), {C('b')})), typename S::iterator>::value,
                "");
  auto it = s.insert(s.begin() + 1, 2, C('b'));
  CHECK(it == s.begin() + 1 && s.size() == 7 && s[1] == C('b'));
  it = s.erase(s.begin());
  CHECK(it == s.begin() && s.size() == 6);
  s.replace(s.begin(), s.begin() + 2, 3, C('c'));
  CHECK(s.size() == 7 && s[2] == C('c'));

  CHECK(s.starts_with(C('c')) && s.ends_with(C('a')) && !s.starts_with(C('a')));
  const C head[] = {C('c'), C('c'), C(0)};
  CHECK(s.starts_with(head) && s.starts_with(std::basic_string_view<C>(head, 1)));
}

}  // namespace

int main() {
  check_family<std::string>();
  check_family<std::wstring>();
  return check::report();
}
