// Small utilities whose forms differ by language mode: the relational
// operators of std::rel_ops, get by type on a pair rvalue, the string
// literals (C++14 on), aligned_union, and is_nothrow_invocable over the
// kinds of callable, the output iterators' difference type.
#include <iterator>
#include <list>
#include <string>
#include <type_traits>
#include <utility>

#include "check.h"

namespace {

// Defines only == and <, the two operators from which rel_ops builds the other four.
struct version {
  int major, minor;
  bool operator==(const version& o) const { return major == o.major && minor == o.minor; }
  bool operator<(const version& o) const {
    return major != o.major ? major < o.major : minor < o.minor;
  }
};

void relational_operators() {
  using namespace std::rel_ops;
  // The array is in ascending order, so comparing indices gives the expected answer. {1, 2} before
  // {2, 0} shows that major decides even when minor is larger.
  const version v[] = {{1, 0}, {1, 2}, {2, 0}};
  for (int i = 0; i != 3; ++i) {
    for (int j = 0; j != 3; ++j) {
      CHECK_AT((v[i] != v[j]) == (i != j), "!=");
      CHECK_AT((v[i] > v[j]) == (i > j), ">");
      CHECK_AT((v[i] <= v[j]) == (i <= j), "<=");
      CHECK_AT((v[i] >= v[j]) == (i >= j), ">=");
    }
  }
}

void pair_get_by_type() {
  std::pair<std::string, int> p("text", 3);
  // decltype does not evaluate its operand, so p keeps its text through these checks despite the
  // std::move.
  static_assert(std::is_same<decltype(std::get<std::string>(std::move(p))), std::string&&>::value,
                "");
  static_assert(std::is_same<decltype(std::get<int>(std::move(p))), int&&>::value, "");
  const std::pair<std::string, int>& cp = p;
  // Moving a const pair gives a const rvalue, which a string's move constructor cannot take from.
  static_assert(
      std::is_same<decltype(std::get<std::string>(std::move(cp))), const std::string&&>::value, "");
  // get only casts; the construction of taken is what empties p.first. The int is not touched, so
  // it can still be read from p below.
  std::string taken = std::get<std::string>(std::move(p));
  CHECK(taken == "text" && p.first.empty() && std::get<int>(std::move(p)) == 3);
}

void string_literals() {
#if __cplusplus >= 201402L
  using namespace std::string_literals;
  // Built from a plain const char*, the string would end at the \0 with size 1.
  const std::string s = "a\0b"s;  // the length comes with the literal
  CHECK(s.size() == 3 && s[1] == '\0' && s[2] == 'b');
  static_assert(std::is_same<decltype(L"x"s), std::wstring>::value, "");
  static_assert(std::is_same<decltype(u"x"s), std::u16string>::value, "");
  static_assert(std::is_same<decltype(U"x"s), std::u32string>::value, "");
  // The character lies above U+FFFF: one UTF-32 unit, but a surrogate pair in UTF-16.
  CHECK(U"\U0001F600"s.size() == 1 && u"\U0001F600"s.size() == 2);
  using namespace std::literals;
  // The literal operator is now visible through both using directives, which is not ambiguous
  // since they name the same function.
  CHECK(("ab"s + "c").size() == 3);
#endif
}

// Three bytes with alignment 1, so its size and alignment differ from those of the other members.
struct odd {
  char c[3];
};
void aligned_union() {
  // The length 1 is only a minimum: the storage must still hold the largest type and take the
  // strictest alignment, here double's.
  typedef std::aligned_union<1, char, double, odd>::type u;
  static_assert(alignof(u) == alignof(double) && sizeof(u) >= sizeof(double), "");
  static_assert(std::aligned_union<1, char, double, odd>::alignment_value == alignof(double), "");
  static_assert(sizeof(std::aligned_union<40, char>::type) >= 40, "");
  static_assert(sizeof(std::aligned_union<0, odd>::type) >= sizeof(odd), "");
  // Binding a reference odr-uses the static member, so without a definition the program would fail
  // to link in modes that lack inline variables.
  const std::size_t& bound =
      std::aligned_union<1, long>::alignment_value;  // defined for C++11 and C++14
  CHECK(bound == alignof(long));
}

struct member_calls {
  int data;
  int safe() noexcept { return 1; }
  int risky() { return 2; }
};
// The constructor never throws in fact, but it is not declared noexcept, and the trait judges by
// the declaration.
struct throwing_conversion {
  throwing_conversion(int) {}
};
struct quiet_conversion {
  quiet_conversion(int) noexcept {}
};
int plain(int) noexcept { return 0; }
int risky_plain(int) { return 0; }

void nothrow_invocable() {
  using std::is_nothrow_invocable;
  using std::is_nothrow_invocable_r;
  auto quiet = [](int) noexcept { return 5; };
  auto loud = [](int) { return 6; };
  static_assert(is_nothrow_invocable<decltype(quiet), int>::value, "");
  static_assert(!is_nothrow_invocable<decltype(loud), int>::value, "");
  // A wrong argument count must answer false, not stop the compile.
  static_assert(!is_nothrow_invocable<decltype(quiet)>::value, "not callable so");
  // Invoking a pointer to data member only forms a reference to the member; no function runs, so
  // nothing can throw.
  static_assert(is_nothrow_invocable<decltype(&member_calls::data), const member_calls&>::value,
                "data member");
  static_assert(is_nothrow_invocable<decltype(&member_calls::data), member_calls*>::value, "");
  static_assert(is_nothrow_invocable_r<long, decltype(quiet), int>::value, "");
  static_assert(is_nothrow_invocable_r<void, decltype(quiet), int>::value, "result discarded");
  // Discarding the result drops the conversion from the question, but the call itself must still
  // be noexcept.
  static_assert(!is_nothrow_invocable_r<void, decltype(loud), int>::value, "");
  // quiet itself is noexcept; turning its int result into the return type is what makes this
  // false.
  static_assert(!is_nothrow_invocable_r<throwing_conversion, decltype(quiet), int>::value,
                "the conversion may throw");
  static_assert(is_nothrow_invocable_r<quiet_conversion, decltype(quiet), int>::value, "");
  // member_calls is an aggregate without a constructor from int, so no implicit conversion exists.
  static_assert(!is_nothrow_invocable_r<member_calls, decltype(quiet), int>::value,
                "not convertible");
#if __cplusplus >= 201703L
  // Only C++17 makes noexcept part of a function's type.
  static_assert(is_nothrow_invocable<decltype(&plain), int>::value, "noexcept function");
  static_assert(!is_nothrow_invocable<decltype(&risky_plain), int>::value,
                "function that may throw");
  static_assert(is_nothrow_invocable<decltype(&member_calls::safe), member_calls&>::value,
                "member by object");
  static_assert(is_nothrow_invocable<decltype(&member_calls::safe), member_calls*>::value,
                "member by pointer");
  static_assert(!is_nothrow_invocable<decltype(&member_calls::risky), member_calls*>::value, "");
  // plain is noexcept in its type here, so the second half is false only because of the
  // conversion.
  static_assert(std::is_nothrow_invocable_v<decltype(quiet), int> &&
                    !std::is_nothrow_invocable_r_v<throwing_conversion, decltype(&plain), int>,
                "");
#endif
  CHECK(quiet(0) == 5 && loud(0) == 6 && plain(0) == 0 && risky_plain(0) == 0);
}

// void until C++20, ptrdiff_t from C++20 on, for all five.
template <class It>
void output_difference() {
#if __cplusplus >= 202002L
  typedef std::ptrdiff_t want;
#else
  typedef void want;
#endif
  static_assert(std::is_same<typename It::difference_type, want>::value, "");
  // Checked apart from the member, since generic code asks iterator_traits.
  static_assert(std::is_same<typename std::iterator_traits<It>::difference_type, want>::value, "");
}

void output_iterators() {
  output_difference<std::back_insert_iterator<std::string>>();
  output_difference<std::front_insert_iterator<std::list<int>>>();
  output_difference<std::insert_iterator<std::list<int>>>();
  output_difference<std::ostream_iterator<int>>();
  output_difference<std::ostreambuf_iterator<wchar_t>>();
  // Starting from 2, the front inserter puts 1 before it and the inserter puts 3 at the end,
  // giving 1, 2, 3.
  std::list<int> l{2};
  *std::front_inserter(l) = 1;
  *std::inserter(l, l.end()) = 3;
  CHECK(l.size() == 3 && l.front() == 1 && l.back() == 3);
}

}  // namespace

// The static_asserts are settled when this compiles; the calls run the remaining checks, and
// report() gives the exit status.
int main() {
  relational_operators();
  pair_get_by_type();
  string_literals();
  aligned_union();
  nothrow_invocable();
  output_iterators();
  return check::report();
}
