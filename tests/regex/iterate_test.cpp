// Iterating over matches and tokens, replacing, the format strings, and
// the result types: match_results (with its allocator) and sub_match's
// comparisons.
#include <regex>
#include <iterator>
#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "check.h"

namespace rc = std::regex_constants;

namespace {

// The matches of an iteration as "text@position" joined with ' '.
std::string walk(const std::string& s, const std::regex& e,
                 rc::match_flag_type f = rc::match_default) {
  // The character '@' goes into r for each match, even an empty one, so the r.empty() test below
  // is true only before the first match.
  std::string r;
  for (std::sregex_iterator i(s.begin(), s.end(), e, f), end; i != end; ++i) {
    if (!r.empty()) r += ' ';
    // The text after '<' is the prefix, the unmatched characters since the previous match ended,
    // while position() counts from the start of s. In "a1b22c333" the second match is therefore
    // 22@3<b.
    r += i->str() + "@" + std::to_string(i->position()) + "<" + i->prefix().str();
  }
  return r;
}

// An index of -1 in subs selects the text between matches, other indices select that capture. The
// brackets keep empty tokens visible.
std::string tokens(const std::string& s, const std::regex& e, std::vector<int> subs) {
  std::string r;
  for (std::sregex_token_iterator i(s.begin(), s.end(), e, subs), end; i != end; ++i)
    r += "[" + i->str() + "]";
  return r;
}

void test_regex_iterator() {
  CHECK(walk("a1b22c333", std::regex("\\d+")) == "1@1<a 22@3<b 333@6<c");
  // After an empty match the next search starts one character on, but a
  // non-empty match at the same place comes first.
  CHECK(walk("baaac", std::regex("a*")) == "@0< aaa@1<b @4< @5<c");
  // An empty subject still gives one empty match at 0; with no character left to step over, the
  // iteration then ends.
  CHECK(walk("", std::regex("a*")) == "@0<");
  // ^ does not match again after the first match.
  CHECK(walk("aaa", std::regex("^a")) == "a@0<");
  // The second search starts at offset 2 but must still see the characters before its position,
  // since \b at offset 3 depends on the space at offset 2.
  CHECK(walk("ab ab", std::regex("\\bab")) == "ab@0< ab@3< ");
  CHECK(walk("xyz", std::regex("q")).empty());

  std::regex e("\\w+");
  std::string s = "one two";
  // The iterators refer to both s and e, so the two must outlive them.
  std::sregex_iterator a(s.begin(), s.end(), e), b(s.begin(), s.end(), e), end;
  CHECK(a == b && a != end);
  std::sregex_iterator c = a++;
  CHECK(c == b && a != b && (*a)[0] == "two" && a->position() == 4);
  CHECK(++a == end);
  // Over a list: only bidirectional iterators.
  std::list<char> l(s.begin(), s.end());
  std::regex_iterator<std::list<char>::const_iterator> li(l.cbegin(), l.cend(), e), lend;
  CHECK(std::distance(li, lend) == 2);
  const char* cs = "k1 k2";
  std::regex k("k");
  // The range cs to cs + 5 leaves out the terminating null.
  CHECK(std::distance(std::cregex_iterator(cs, cs + 5, k), std::cregex_iterator()) == 2);
}

void test_token_iterator() {
  std::regex comma(",");
  CHECK(tokens("a,b,,c", comma, {-1}) == "[a][b][][c]");
  // The empty text after a trailing separator gives no token, unlike the empty text between two
  // commas above.
  CHECK(tokens("a,b,", comma, {-1}) == "[a][b]");
  CHECK(tokens("abc", comma, {-1}) == "[abc]");
  // Tokens come out in the order of the index list, not of the groups.
  CHECK(tokens("k1=v1;k2=v2", std::regex("(\\w+)=(\\w+)"), {2, 1}) == "[v1][k1][v2][k2]");
  // The first match starts at 0, so its -1 token is empty but still produced. After the last match
  // the remaining " z" comes once, with no token for index 0.
  CHECK(tokens("x=1 y=2 z", std::regex("(\\w)=(\\d)"), {-1, 0}) == "[][x=1][ ][y=2][ z]");

  std::string s = "a-b-c";
  std::regex dash("-");
  const int subs[] = {-1};
  std::sregex_token_iterator i(s.begin(), s.end(), dash, subs), end;
  std::sregex_token_iterator j = i;
  // Two steps pass "a" and "b" and reach "c", which follows the last dash and so is a suffix kept
  // inside the iterator, not part of a match.
  ++j;
  ++j;
  // Copies and assignments point at their own suffix.
  std::sregex_token_iterator k(j);
  CHECK(*k == "c" && k == j && k != i);
  std::sregex_token_iterator m;
  m = j;
  CHECK(*m == "c" && ++m == end && *j == "c");
  CHECK(std::distance(std::sregex_token_iterator(s.begin(), s.end(), dash, {-1, 0}), end) == 5);
  std::sregex_token_iterator whole(s.begin(), s.end(), dash);
  CHECK(*whole == "-" && whole->matched);
}

void test_replace() {
  std::regex at("(\\w+)@(\\w+)");
  std::string s = "mail jo@ex and al@to.";
  CHECK(std::regex_replace(s, at, "$2:$1") == "mail ex:jo and to:al.");
  CHECK(std::regex_replace(s, at, std::string("<$&>")) == "mail <jo@ex> and <al@to>.");
  // Only the first match is replaced; the rest of the text, the second address included, is copied
  // unchanged.
  CHECK(std::regex_replace(s, at, "$2", rc::format_first_only) == "mail ex and al@to.");
  CHECK(std::regex_replace(s, at, "$1;", rc::format_no_copy) == "jo;al;");
  // In sed syntax a bare & is the whole match, \2 a capture, and a backslash makes the next & or
  // backslash literal.
  CHECK(std::regex_replace(s, at, "\\2 & \\\\ \\&", rc::format_sed) ==
        "mail ex jo@ex \\ & and to al@to \\ &.");
  // There are four matches: empty at 0, "aaa" at 1, empty at 4 and empty at 5. The b and c between
  // them are copied.
  CHECK(std::regex_replace("baaac", std::regex("a*"), "-") == "-b--c-");
  CHECK(std::regex_replace("xyz", std::regex("q"), "-") == "xyz");
  CHECK(std::regex_replace("xyz", std::regex("q"), "-", rc::format_no_copy).empty());
  std::string out;
  std::regex_replace(std::back_inserter(out), s.begin(), s.end(), at, std::string("$1"));
  CHECK(out == "mail jo and al.");
  std::wstring w = std::regex_replace(std::wstring(L"a.b"), std::wregex(L"\\."), L"$$");
  CHECK(w == L"a$b");
}

void test_format() {
  // The results point into the searched characters and not into the regex, so a temporary regex is
  // enough as long as t stays alive.
  std::cmatch m;
  const char* t = "pre ab-cd post";
  CHECK(std::regex_search(t, m, std::regex("(a)(b)-(c)(d)")));
  // $0 is no capture reference here and stays as text, as do $x and a final $. $9 names a missing
  // group and gives nothing, and $04 reads as group 4.
  CHECK(m.format("$1|$4|$&|$`|$'|$$|$0|$9|$04|$x|$") == "a|d|ab-cd|pre | post|$|$0||d|$x|$");
  // $nn takes two digits only where such a capture exists.
  CHECK(std::regex_search("abcdefghijk", m, std::regex("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)")));
  // With eleven groups, $11 is "k", $12 falls back to $1 followed by '2', and $010 is $01 followed
  // by '0'.
  CHECK(m.format("$11 $12 $010") == "k a2 a0");
  CHECK(m.format(std::string("\\1&\\0\\x"), rc::format_sed) == "aabcdefghijkabcdefghijkx");
  std::string buf;
  const char f[] = "[$1]";
  m.format(std::back_inserter(buf), f, f + 4);
  CHECK(buf == "[a]");
}

// Counts allocations in an int owned by the caller, which must outlive every copy of the
// allocator.
template <class T>
struct counting_alloc {
  typedef T value_type;
  int* count;
  explicit counting_alloc(int* c) : count(c) {}
  // Containers may rebind the allocator to another type; passing the pointer on keeps such
  // allocations in the same counter.
  template <class U>
  counting_alloc(const counting_alloc<U>& o) : count(o.count) {}
  T* allocate(size_t n) {
    ++*count;
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, size_t n) { std::allocator<T>().deallocate(p, n); }
  bool operator==(const counting_alloc& o) const { return count == o.count; }
  bool operator!=(const counting_alloc& o) const { return count != o.count; }
};

void test_match_results() {
  std::cmatch fresh;
  CHECK(!fresh.ready() && fresh.empty() && fresh.size() == 0 && fresh.begin() == fresh.end());
  const char* t = "xx(ab)yy";
  std::cmatch m;
  CHECK(std::regex_search(t, m, std::regex("\\((\\w)(\\w)(z)?\\)")));
  CHECK(m.ready() && m.size() == 4 && !m.empty());
  // The optional group 3 takes no part in the match but still counts towards size(), which is the
  // whole match plus three groups.
  CHECK(m.position(1) == 3 && m.length(2) == 1 && m.str(2) == "b" && !m[3].matched &&
        m[3].str().empty());
  // An unmatched group has both ends at the end of the subject, here t + 8, rather than null
  // pointers.
  CHECK(m[3].first == t + 8 && m[3].second == t + 8);
  // An index past the last group is allowed and gives an unmatched sub_match.
  CHECK(!m[9].matched && m.prefix().str() == "xx" && m.suffix().str() == "yy" &&
        m.suffix().matched);
  CHECK(std::distance(m.begin(), m.end()) == 4 && m.cbegin() == m.begin());
  std::cmatch copy = m;
  CHECK(copy == m);
  std::cmatch moved = std::move(copy);
  CHECK(moved == m && moved.str(1) == "a");
  std::cmatch other;
  CHECK(other != m);
  std::regex_search("(ab)", other, std::regex("\\((\\w)(\\w)(z)?\\)"));
  CHECK(other != m);  // the same captures, a different prefix
  swap(other, moved);
  CHECK(moved.prefix().str().empty() && other.prefix().str() == "xx");

  int count = 0;
  counting_alloc<std::csub_match> a(&count);
  std::match_results<const char*, counting_alloc<std::csub_match> > am(a);
  CHECK(std::regex_search(t, am, std::regex("(a)")) && am.str(1) == "a");
  CHECK(count > 0 && am.get_allocator() == a);
}

void test_sub_match() {
  // The results hold iterators into s, so s must not change while m, x or y is in use.
  std::smatch m;
  std::string s = "abc abd";
  CHECK(std::regex_search(s, m, std::regex("(abc) (abd)")));
  const std::ssub_match& x = m[1];
  const std::ssub_match& y = m[2];
  CHECK(x < y && x <= y && y > x && y >= x && x != y && !(x == y));
  CHECK(x.compare(y) < 0 && y.compare(x) > 0 && x.compare(x) == 0 && x.length() == 3);
  CHECK(x == "abc" && "abc" == x && x != "ab" && x > "ab" && "abd" > x && x < "abcd");
  CHECK(x == std::string("abc") && std::string("abd") > x && x <= std::string("abc"));
  CHECK(x.compare("abc") == 0 && x.compare(std::string("abb")) > 0);
  // The explicit length keeps the null as a fourth character, so x is a proper prefix of with_nul
  // and orders before it.
  std::string with_nul("abc\0", 4);
  CHECK(x != with_nul && x < with_nul);
  std::smatch one;
  std::regex_search(s, one, std::regex("c"));
  CHECK(one[0] == 'c' && 'c' == one[0] && one[0] < 'd' && 'b' < one[0] && one[0] != 'a');
  std::ssub_match none;
  // An unmatched sub_match compares as an empty string, hence equal to "" and less than x.
  CHECK(!none.matched && none.length() == 0 && none.str().empty() && none == "" && none < x);
  std::string conv = x;
  CHECK(conv == "abc");
  std::ostringstream os;
  os << x << '|' << none << '|' << y;
  CHECK(os.str() == "abc||abd");
  std::wostringstream wos;
  std::wcmatch wm;
  std::regex_search(L"xyz", wm, std::wregex(L"y"));
  wos << wm[0];
  CHECK(wos.str() == L"y");
}

void test_basic_regex() {
  std::regex e;
  CHECK(e.mark_count() == 0 && e.flags() == std::regex::ECMAScript);
  std::string p = "(a)(b)";
  e = p;
  CHECK(e.mark_count() == 2);
  e.assign("x(y)", std::regex::extended | std::regex::icase);
  CHECK(e.mark_count() == 1 && e.flags() == (rc::extended | rc::icase));
  CHECK(std::regex_match("XY", e));
  // The second argument is a length, so only "ab" of the literal becomes the pattern.
  e.assign("abcd", 2);
  CHECK(std::regex_match("ab", e));
  e.assign({'a', '+'});
  CHECK(std::regex_match("aa", e));
  e = {'b'};
  CHECK(std::regex_match("b", e));
  std::list<char> chars(p.begin(), p.end());
  e.assign(chars.begin(), chars.end());
  CHECK(e.mark_count() == 2);
  // In the basic grammar unescaped parentheses are ordinary characters, so the pattern has no
  // groups and matches its own text.
  std::regex f(p.begin(), p.end(), std::regex::basic);
  CHECK(f.mark_count() == 0 && std::regex_match("(a)(b)", f));
  std::regex g(std::move(e));
  CHECK(g.mark_count() == 2);
  swap(f, g);
  CHECK(f.mark_count() == 2 && g.flags() == std::regex::basic);
  // h must keep the two-group pattern after f is given a new one.
  std::regex h(f);
  f = "z";
  CHECK(h.mark_count() == 2 && std::regex_match("ab", h) && std::regex_match("z", f));
  // The length carries the embedded null into the pattern, where it matches a null in the subject.
  std::regex i("a\0b", 3);
  CHECK(std::regex_match(std::string("a\0b", 3), i));
#if __cplusplus >= 201703L
  std::basic_regex deduced(p.begin(), p.end());
  std::basic_regex wdeduced(L"w+");
  CHECK(deduced.mark_count() == 2 && std::regex_match(L"ww", wdeduced));
#endif
}

}  // namespace

// Each test builds its own objects, so their order is free; the value of report() becomes the exit
// status.
int main() {
  test_regex_iterator();
  test_token_iterator();
  test_replace();
  test_format();
  test_match_results();
  test_sub_match();
  test_basic_regex();
  return check::report();
}
