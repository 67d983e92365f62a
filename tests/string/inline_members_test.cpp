// The small members an optimised program compiles into itself instead of
// calling the library's instances (compare, ==, find, rfind, the copy,
// +=, swap): what they give, in whichever string family the build selects.
// The build's string-inline-imports check reads this program's dynamic
// symbols: it must import none of them. rfind of the shared search core
// compares a candidate only where its first character matches.
#include <string.h>
#include <string>
#include <string_view>

#include "check.h"

namespace {

// char_traits counting its compare calls.
struct counting_traits : std::char_traits<char> {
  static int calls;
  static int compare(const char* a, const char* b, size_t n) {
    ++calls;
    return std::char_traits<char>::compare(a, b, n);
  }
};
int counting_traits::calls = 0;

void test_rfind_compares_only_candidates() {
  typedef std::basic_string<char, counting_traits> S;
  S hay(1000, 'a');
  hay.replace(10, 3, "xyz");
  struct Row {
    const char* needle;
    size_t pos;
    size_t want;
    int max_calls;  // positions whose first character matches
  } rows[] = {
      {"xyz", S::npos, 10, 1},
      {"xyw", S::npos, S::npos, 1},
      {"aaa", S::npos, 997, 1},
      {"za", S::npos, 12, 1},
      {"", 5, 5, 0},
      {"", S::npos, 1000, 0},
      {"a", 9, 9, 1},
      {"xyz", 9, S::npos, 0},
  };
  for (const Row& r : rows) {
    counting_traits::calls = 0;
    CHECK_AT(hay.rfind(r.needle, r.pos) == r.want, r.needle);
    CHECK_AT(counting_traits::calls <= r.max_calls, r.needle);
    counting_traits::calls = 0;
    const std::basic_string_view<char, counting_traits> v(hay.data(), hay.size());
    CHECK_AT(v.rfind(r.needle, r.pos) == r.want && counting_traits::calls <= r.max_calls, r.needle);
  }
}

std::string opaque(const char* s) {
  volatile size_t n = strlen(s);
  return std::string(s, n);
}

void test_hot_members() {
  const std::string a =
      opaque("the quick brown fox jumps over the lazy dog, twice: the quick brown fox");
  std::string b = a;  // copy
  CHECK(b == a && !(b != a) && b.compare(a) == 0 && b.data() != nullptr);
  b[b.size() - 1] = 'y';
  CHECK(!(b == a) && a.compare(b) < 0 && b.compare(a) > 0 && a.compare("the") > 0 &&
        a.compare("zzz") < 0);
  CHECK(a.find(std::string("quick")) == 4 && a.find("quick", 5) == 56 && a.find('z') == 37 &&
        a.find('Q') == std::string::npos && a.find("") == 0 &&
        a.find("fox", 100) == std::string::npos);
  CHECK(a.rfind(std::string("quick")) == 56 && a.rfind("quick", 55) == 4 && a.rfind('t') == 52 &&
        a.rfind("") == a.size() && a.rfind("cat") == std::string::npos);
  std::string c = opaque("ab");
  c += a;
  c += "!";
  c += '?';
  CHECK(c.size() == a.size() + 4 && c.compare(0, 2, "ab") == 0 && c[c.size() - 2] == '!' &&
        c.back() == '?');
  std::string d = opaque("short");
  c.swap(d);
  CHECK(c == "short" && d.size() == a.size() + 4);
  std::string e;
  e.swap(c);
  CHECK(c.empty() && e == "short");
}

}  // namespace

int main() {
  test_rfind_compares_only_candidates();
  test_hot_members();
  return check::report();
}
