#define _TESSEL_USE_CXX11_ABI 0
// Every range error of the copy-on-write string: the exception type, its
// exact what(), positions checked before lengths, and the string (sole or
// shared) exactly as it was afterwards.
#include <stdexcept>
#include <string.h>
#include <string>

#include "check.h"
#include "cow_test_util.h"

namespace {

using cow::chars;
using cow::count;

enum Kind { kOutOfRange, kLength, kNone };
const char* const kKinds[] = {"out_of_range", "length_error", "nothing"};

// this = "abc" (size 3), str = "xy" (size 2), p = "x" (a character
// sequence outside both), an empty string e.
template <class S>
struct Row {
  const char* what;
  Kind kind;
  void (*op)(S& s, const S& str, const typename S::value_type* p);
};

#define POS(name, pos, size) name ": __pos (which is " #pos ") > this->size() (which is " #size ")"

template <class S>
const Row<S>* rows() {
  typedef typename S::value_type C;
  typedef const C* P;
  static const size_t big = S().max_size();
  static const Row<S> r[] = {
      {POS("basic_string::copy", 4, 3), kOutOfRange,
       [](S& s, const S&, P) {
         C buf[4];
         s.copy(buf, 1, 4);
       }},
      {POS("basic_string::compare", 4, 3), kOutOfRange,
       [](S& s, const S& t, P) { s.compare(4, 1, t); }},
      {POS("basic_string::compare", 3, 2), kOutOfRange,
       [](S& s, const S& t, P) { s.compare(0, 1, t, 3, 1); }},
      // Both positions bad: this string's is reported.
      {POS("basic_string::compare", 4, 3), kOutOfRange,
       [](S& s, const S& t, P) { s.compare(4, 1, t, 3, 1); }},
      {POS("basic_string::compare", 4, 3), kOutOfRange,
       [](S& s, const S&, P p) { s.compare(4, 1, p); }},
      {POS("basic_string::compare", 4, 3), kOutOfRange,
       [](S& s, const S&, P p) { s.compare(4, 1, p, 1); }},
      {POS("basic_string::erase", 4, 3), kOutOfRange, [](S& s, const S&, P) { s.erase(4, 1); }},
      {POS("basic_string::insert", 4, 3), kOutOfRange,
       [](S& s, const S&, P) { s.insert(4, 2, C('x')); }},
      {POS("basic_string::insert", 4, 3), kOutOfRange,
       [](S& s, const S&, P p) { s.insert(4, p, 1); }},
      {POS("basic_string::insert", 4, 3), kOutOfRange, [](S& s, const S&, P p) { s.insert(4, p); }},
      {POS("basic_string::insert", 4, 3), kOutOfRange, [](S& s, const S& t, P) { s.insert(4, t); }},
      {POS("basic_string::insert", 3, 2), kOutOfRange,
       [](S& s, const S& t, P) { s.insert(0, t, 3, 1); }},
      // The argument's position comes first.
      {POS("basic_string::insert", 3, 2), kOutOfRange,
       [](S& s, const S& t, P) { s.insert(4, t, 3, 1); }},
      {POS("basic_string::replace", 4, 3), kOutOfRange,
       [](S& s, const S&, P p) { s.replace(4, 1, p, 1); }},
      {POS("basic_string::replace", 4, 3), kOutOfRange,
       [](S& s, const S&, P p) { s.replace(4, 1, p); }},
      {POS("basic_string::replace", 4, 3), kOutOfRange,
       [](S& s, const S& t, P) { s.replace(4, 1, t); }},
      {POS("basic_string::replace", 3, 2), kOutOfRange,
       [](S& s, const S& t, P) { s.replace(0, 1, t, 3, 1); }},
      {POS("basic_string::replace", 4, 3), kOutOfRange,
       [](S& s, const S& t, P) { s.replace(4, 1, t, 0, 1); }},
      // The argument's position comes first here too.
      {POS("basic_string::replace", 3, 2), kOutOfRange,
       [](S& s, const S& t, P) { s.replace(4, 1, t, 3, 1); }},
      {POS("basic_string::replace", 4, 3), kOutOfRange,
       [](S& s, const S&, P) { s.replace(4, 1, 2, C('x')); }},
      {POS("basic_string::assign", 3, 2), kOutOfRange,
       [](S& s, const S& t, P) { s.assign(t, 3, 1); }},
      {POS("basic_string::append", 3, 2), kOutOfRange,
       [](S& s, const S& t, P) { s.append(t, 3, 1); }},
      {POS("basic_string::substr", 4, 3), kOutOfRange,
       [](S& s, const S&, P) { (void)s.substr(4); }},
      {POS("basic_string::basic_string", 4, 3), kOutOfRange, [](S& s, const S&, P) { S x(s, 4); }},
      {POS("basic_string::basic_string", 4, 3), kOutOfRange,
       [](S& s, const S&, P) { S x(s, 4, 1); }},
      {POS("basic_string::basic_string", 4, 3), kOutOfRange,
       [](S& s, const S&, P) { S x(s, 4, 1, typename S::allocator_type()); }},
      {"basic_string::at: __n (which is 3) >= this->size() (which is 3)", kOutOfRange,
       [](S& s, const S&, P) { (void)s.at(3); }},
      {"basic_string::at: __n (which is 3) >= this->size() (which is 3)", kOutOfRange,
       [](S& s, const S&, P) { (void)static_cast<const S&>(s).at(3); }},
      // Positions are checked before lengths.
      {POS("basic_string::insert", 4, 3), kOutOfRange,
       [](S& s, const S&, P p) { s.insert(4, p, big); }},
      {POS("basic_string::insert", 4, 3), kOutOfRange,
       [](S& s, const S&, P) { s.insert(4, big, C('x')); }},
      {POS("basic_string::replace", 4, 3), kOutOfRange,
       [](S& s, const S&, P p) { s.replace(4, 1, p, big); }},
      {POS("basic_string::replace", 4, 3), kOutOfRange,
       [](S& s, const S&, P) { s.replace(4, 1, big, C('x')); }},
      // Length errors, each with its member's name.
      {"basic_string::resize", kLength, [](S& s, const S&, P) { s.resize(big + 1); }},
      {"basic_string::resize", kLength, [](S& s, const S&, P) { s.resize(big + 1, C('x')); }},
      {"basic_string::append", kLength, [](S& s, const S&, P p) { s.append(p, big - 2); }},
      {"basic_string::append", kLength, [](S& s, const S&, P) { s.append(big - 2, C('x')); }},
      {"basic_string::assign", kLength, [](S& s, const S&, P p) { s.assign(p, big + 1); }},
      {"basic_string::insert", kLength, [](S& s, const S&, P p) { s.insert(0, p, big - 2); }},
      {"basic_string::_M_replace_aux", kLength,
       [](S& s, const S&, P) { s.insert(0, big - 2, C('x')); }},
      {"basic_string::_M_replace_aux", kLength,
       [](S& s, const S&, P) { s.assign(big + 1, C('x')); }},
      // The replaced count is limited to the string before the check: here
      // to 2, which lets max_size() - 1 characters in but not max_size().
      {"basic_string::replace", kLength, [](S& s, const S&, P p) { s.replace(1, big, p, big); }},
      {"basic_string::_M_replace_aux", kLength,
       [](S& s, const S&, P) { s.replace(1, big, big, C('x')); }},
      {"basic_string::_S_create", kLength, [](S& s, const S&, P) { s.reserve(big + 1); }},
      {nullptr, kNone, nullptr},
  };
  return r;
}

template <class S>
void run(bool shared) {
  typedef typename S::value_type C;
  const C abc[] = {C('a'), C('b'), C('c'), C()};
  const C xy[] = {C('x'), C('y'), C()};
  const C x[] = {C('x'), C()};
  const S str(xy);
  char label[160];
  for (const Row<S>* r = rows<S>(); r->op; ++r) {
    S s(abc);
    S other;
    if (shared) other = s;
    const C* data = chars(s);
    const int count_before = count(s);
    const size_t cap = s.capacity();
    Kind got = kNone;
    const char* what = "";
    std::string text;  // what() outlives the exception object
    try {
      r->op(s, str, x);
    } catch (const std::out_of_range& e) {
      got = kOutOfRange;
      text = e.what();
    } catch (const std::length_error& e) {
      got = kLength;
      text = e.what();
    }
    what = text.c_str();
    snprintf(label, sizeof label, "%s %s", shared ? "shared" : "sole", r->what);
    if (got != r->kind) fprintf(stderr, "  got %s\n", kKinds[got]);
    CHECK_AT(got == r->kind, label);
    CHECK_AT(strcmp(what, r->what) == 0, label);
    if (strcmp(what, r->what) != 0) fprintf(stderr, "  what() = \"%s\"\n", what);
    // Nothing changed, not even the count: a failed at() does not leak.
    CHECK_AT(chars(s) == data && s.size() == 3 && s.capacity() == cap && s == S(abc), label);
    CHECK_AT(count(s) == count_before, label);
    CHECK_AT(str == S(xy), label);
  }
}

// pop_back() on an empty string erases at npos: a clean range error.
template <class S>
void pop_back_empty() {
  S e;
  bool thrown = false;
  try {
    e.pop_back();
  } catch (const std::out_of_range& ex) {
    thrown = true;
    CHECK_STR(ex.what(), POS("basic_string::erase", 18446744073709551615, 0));
  }
  CHECK(thrown && e.empty() && chars(e) == S().data());
}

}  // namespace

int main() {
  run<std::string>(false);
  run<std::string>(true);
  run<std::wstring>(false);
  run<std::wstring>(true);
  pop_back_empty<std::string>();
  pop_back_empty<std::wstring>();
  return check::report();
}
