#define _TESSEL_USE_CXX11_ABI 0
// What a program sees of the copy-on-write string and the exception
// classes, built at -O0 (every member through the library's instances) in
// each language mode the headers support: the members of the C++17 view
// glue and the leaking non-const data() link and behave, and so do the
// C++20 members, which the library's instances do not carry; the layouts
// that inline code reads are as fixed.
#include <stdexcept>
#include <string.h>
#include <string>
#include <string_view>

#include "check.h"
#include "cow_test_util.h"

namespace {

using cow::count;

template <class S>
void check_family() {
  typedef typename S::value_type C;
  typedef std::basic_string_view<C> V;
  const C abc[] = {C('a'), C('b'), C('c'), C()};
  S s(abc);
  S t(s);
  CHECK(count(s) == 1 && static_cast<const S&>(s).data() == static_cast<const S&>(t).data());

  // The view glue reads without leaking.
  const V v = s;
  CHECK(v.size() == 3 && v.data() == static_cast<const S&>(s).data());
  CHECK(s.compare(v) == 0 && s.find(V(abc + 1, 1)) == 1 && s == abc && abc == s && !(s != t) &&
        !(s < t));
  CHECK(count(s) == 1);

  // The mutable data() may be written through: it unshares and leaks.
  C* p = s.data();
  p[0] = C('x');
  CHECK(count(s) == -1 && count(t) == 0 && static_cast<const S&>(t)[0] == C('a') && s[0] == C('x'));

#if __cplusplus >= 202002L
  CHECK(t.starts_with(C('a')) && t.starts_with(abc) && t.starts_with(V(abc, 2)) &&
        !t.starts_with(C('b')));
  CHECK(t.ends_with(C('c')) && t.ends_with(abc + 1) && t.ends_with(V(abc + 2, 1)) &&
        !S().ends_with(C('c')));
  CHECK(count(t) == 0);  // no leaking either
#endif
}

// The layouts that programs' inline code reads: the 24-byte header before
// the characters (length, capacity, 32-bit count), and a view passed as two
// words, the length first.
template <class S>
void layout() {
  typedef typename S::value_type C;
  S s(5, C('a'));
  s.reserve(40);
  const S t(s);
  const unsigned char* chars = reinterpret_cast<const unsigned char*>(t.data());
  size_t header[3];
  memcpy(header, chars - 24, sizeof header);
  CHECK(sizeof(S) == sizeof(void*) && header[0] == 5 && header[1] == 40 && int(header[2]) == 1);
  CHECK(t.data()[5] == C());

  const std::basic_string_view<C> v = t;
  size_t words[2];
  static_assert(sizeof v == sizeof words, "two words");
  memcpy(words, &v, sizeof words);
  CHECK(words[0] == 5 && words[1] == reinterpret_cast<size_t>(chars));
}

void exceptions() {
  const std::string msg("mode");
  std::out_of_range e(msg);
  std::out_of_range copy(e);
  CHECK(strcmp(copy.what(), "mode") == 0 && copy.what() == msg.data() && count(msg) == 2);
}

}  // namespace

int main() {
  check_family<std::string>();
  check_family<std::wstring>();
  layout<std::string>();
  layout<std::wstring>();
  exceptions();
  return check::report();
}
