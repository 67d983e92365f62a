// The grammars against tables of (pattern, options, subject, captures),
// malformed patterns against their error codes, the bounds on work and
// backtracking, wide patterns, and case folding through a named locale.

// A small backtracking bound, so that running out of it stays cheap here.
#define _TESSEL_REGEX_STACK (size_t(1) << 16)

#include <regex>
#include <locale>
#include <string>

#include "check.h"

namespace rc = std::regex_constants;

namespace {

// The captures joined with '|', "-" for one that did not take part; "no"
// when there is no match.
template <class _M>
std::string captures(bool found, const _M& m) {
  // The flag decides, not m, so a failed search is told apart from an empty match, which gives an
  // empty text.
  if (!found) return "no";
  std::string r;
  for (size_t i = 0; i < m.size(); ++i) {
    if (i) r += '|';
    // An empty group and an absent one must look different: on "b", (a*)+ gives | with both texts
    // empty, while (a*)* gives |- because its group took no part.
    r += m[i].matched ? m[i].str() : "-";
  }
  return r;
}

// One search and its whole outcome in the form captures() builds: the full match first, then each
// group. For example abcd|a|bcd| is a match of abcd with groups a, bcd and an empty third.
struct Row {
  const char* pattern;
  rc::syntax_option_type flags;
  const char* subject;
  const char* expect;  // of regex_search
};

const rc::syntax_option_type E = rc::ECMAScript, X = rc::extended, B = rc::basic;

// Several patterns recur under different grammars with different results: a|ab|abc in xabcd finds
// a in ECMAScript, which takes the first alternative that works, and abc in extended, which takes
// the longest. In basic, a|b is literal text.
const Row rows[] = {
    // ECMAScript: priority order, captures, laziness.
    {"a(b)c", E, "xabcx", "abc|b"},
    {"(a|ab)(c|bcd)(d*)", E, "abcd", "abcd|a|bcd|"},
    {"a|ab|abc", E, "xabcd", "a"},
    {"a*?b", E, "aaab", "aaab"},
    {"a+?", E, "aaa", "a"},
    {"a{2,3}", E, "aaaa", "aaa"},
    {"a{2,3}?", E, "aaaa", "aa"},
    {"(ab){2}", E, "abababab", "abab|ab"},
    {"a{2,}", E, "aaaa", "aaaa"},
    {"a{0}b", E, "ab", "b"},
    {"(?:a|b){1,2}?c", E, "abc", "abc"},
    {"a|", E, "b", ""},
    {"^$", E, "", ""},
    {"a[]", E, "a", "no"},
    {"[^]+", E, "a\nb", "a\nb"},
    {".+", E, "ab\ncd", "ab"},
    // Empty iterations end a loop; captures reset at each iteration.
    {"(a*)*", E, "b", "|-"},
    {"(a*)+", E, "b", "|"},
    {"(a*)*b", E, "aab", "aab|aa"},
    {"(z)((a+)?(b+)?(c))*", E, "zaacbbbcac", "zaacbbbcac|z|ac|a|-|c"},
    // Back references, lookahead and its captures.
    {"(a+)b\\1", E, "aabaa", "aabaa|aa"},
    {"\\1(a)", E, "aa", "a|a"},
    {"(a)|\\1b", E, "b", "b|-"},
    {"a(?=b)", E, "acab", "a"},
    {"a(?!b)", E, "abac", "a"},
    {"(?=(a+))a*b\\1", E, "baaabac", "aba|a"},
    {"(.*?)a(?!(a+)b\\2c)\\2(.*)", E, "baaabaac", "baaabaac|ba|-|abaac"},
    // Assertions and classes.
    {"\\bfoo\\b", E, "a foo b", "foo"},
    {"\\bfoo\\b", E, "afoo b", "no"},
    {"\\Bo", E, "foo", "o"},
    {"\\d+", E, "ab123c", "123"},
    {"\\w+", E, "  a_1 ", "a_1"},
    {"\\s\\S", E, "ab c", " c"},
    {"[\\D]+", E, "12ab3", "ab"},
    {"[\\w.-]+@\\w+", E, "to: j.k-l@ex!", "j.k-l@ex"},
    {"[[:alpha:]]+", E, "12abc3", "abc"},
    {"[^[:digit:]]+", E, "12abc3", "abc"},
    {"[[:xdigit:]]+", E, "xyBEEFz", "BEEF"},
    {"[[.hyphen.]a]+", E, "x-a-y", "-a-"},
    {"[[=a=]]+", E, "bAaAb", "AaA"},
    {"[a-c-]+", E, "x-ab-", "-ab-"},
    {"\\x41\\u0042\\cJ\\t", E, "zAB\n\t", "AB\n\t"},
    {"\\0", E, "", "no"},
    {"a\\.b\\*", E, "axb a.b*", "a.b*"},
    {"]}", E, "x]}", "]}"},
    // Case folding and multiline.
    {"AbC", E | rc::icase, "xaBcx", "aBc"},
    {"[a-c]+", E | rc::icase, "ABCD", "ABC"},
    {"[A-C]+", E | rc::icase, "abcd", "abc"},
    {"[[:lower:]]+", E | rc::icase, "AbC1", "AbC"},
    {"(a)\\1", E | rc::icase, "aA", "aA|a"},
    {"^b$", E, "a\nb\nc", "no"},
#if __cplusplus >= 201703L
    {"^b$", E | rc::multiline, "a\nb\nc", "b"},
    {"^$", E | rc::multiline, "a\n\nb", ""},
#endif
    {"(a)(b)", E | rc::nosubs, "ab", "ab"},

    // POSIX: the leftmost match, and the longest there.
    {"a|ab|abc", X, "xabcd", "abc"},
    {"(a|ab)(c|bcd)(d*)", X, "abcd", "abcd|a|bcd|"},
    {"(wee|week)(knights|night)", X, "weeknights", "weeknights|wee|knights"},
    {"(a*)(b|abc)", X, "xabc", "abc||abc"},
    {"x*", X, "axx", ""},
    {"[]a]+", X, "x]a]", "]a]"},
    {"[^]a]+", X, "]]bc", "bc"},
    {"[a\\]+", X, "a\\", "a\\"},
    {"a.c", X, "a\nc", "a\nc"},
    {"a{2}|b+", X, "bbaa", "bb"},
    {"(a)\\1", X, "aa", "aa|a"},
    {"^a|b$", X, "ab", "a"},
    {"a\\{2\\}", B, "aaa", "aa"},
    {"\\(a\\)\\1", B, "xaa", "aa|a"},
    {"*a", B, "x*a", "*a"},
    {"\\(*a\\)", B, "*a", "*a|*a"},
    {"a|b", B, "a|b", "a|b"},
    {"a+?", B, "a+?", "a+?"},
    {"a^b$c", B, "a^b$c", "a^b$c"},
    {"^ab*$", B, "abb", "abb"},
    {"a\nb", rc::grep, "xbx", "b"},
    {"ab\ncd+", rc::egrep, "xcdd", "cdd"},
    {"\\/\\\"\\101", rc::awk, "/\"A", "/\"A"},
    {"[\\t]", rc::awk, "a\tb", "\t"},
    {"AB", X | rc::icase, "xab", "ab"},
};

struct ErrorRow {
  const char* pattern;
  rc::syntax_option_type flags;
  rc::error_type code;
};

// Whether a pattern is malformed depends on the grammar: a+? is lazy in ECMAScript, literal text
// in basic and error_badrepeat in extended, and \1(a) is an error in extended but matches in
// ECMAScript. The last row asks for 1000 * 1000 copies of ab and must be refused at construction.
const ErrorRow errors[] = {
    {"(a", E, rc::error_paren},
    {"a)", E, rc::error_paren},
    {"(?<a)", E, rc::error_paren},
    {"[a", E, rc::error_brack},
    {"[[:alpha:", E, rc::error_brack},
    {"a{1", E, rc::error_brace},
    {"a{x}", E, rc::error_badbrace},
    {"a{3,2}", E, rc::error_badbrace},
    {"a{99999999999}", E, rc::error_badbrace},
    {"*a", E, rc::error_badrepeat},
    {"a**", E, rc::error_badrepeat},
    {"^*", E, rc::error_badrepeat},
    {"a{1}{2}", E, rc::error_badrepeat},
    {"a\\", E, rc::error_escape},
    {"\\q", E, rc::error_escape},
    {"\\x4", E, rc::error_escape},
    {"\\c1", E, rc::error_escape},
    {"\\01", E, rc::error_escape},
    {"[b-a]", E, rc::error_range},
    {"[\\d-z]", E, rc::error_range},
    {"[[:foo:]]", E, rc::error_ctype},
    {"[[.foo.]]", E, rc::error_collate},
    {"[[=foo=]]", E, rc::error_collate},
    {"(a)\\2", E, rc::error_backref},
    {"(a)\\1", E | rc::nosubs, rc::error_backref},
    {"\\1(a)", X, rc::error_backref},
    {"\\(a\\)\\2", B, rc::error_backref},
    {"a\\{1", B, rc::error_brace},
    {"a\\}", B, rc::error_brace},
    {"a**", X, rc::error_badrepeat},
    {"a+?", X, rc::error_badrepeat},
    {"(a", X, rc::error_paren},
    {"\\(a", B, rc::error_paren},
    {"\\q", rc::awk, rc::error_escape},
    {"((ab){1000}){1000}", E, rc::error_space},
};

// Each row is searched twice, through pointers and through string iterators, and both must give
// the same text. A regex_error fails the row and the loop goes on with the next.
void test_rows() {
  for (const Row& r : rows) {
    std::string label = std::string(r.pattern) + " ~ " + r.subject;
    try {
      std::regex e(r.pattern, r.flags);
      std::cmatch m;
      bool found = std::regex_search(r.subject, m, e);
      CHECK_AT(captures(found, m) == r.expect, label.c_str());
      CHECK_AT(m.ready(), label.c_str());
      // The same through a string's iterators.
      std::string s = r.subject;
      // sm keeps iterators into s, so s has to be a named string that outlives it; a temporary
      // would leave them dangling.
      std::smatch sm;
      CHECK_AT(captures(std::regex_search(s, sm, e), sm) == r.expect, label.c_str());
    } catch (const std::regex_error&) {
      CHECK_AT(false, label.c_str());
    }
  }
}

void test_errors() {
  for (const ErrorRow& r : errors) {
    // The value stays -1 when nothing is thrown, so a pattern that is wrongly accepted fails the
    // check below.
    int code = -1;
    try {
      std::regex e(r.pattern, r.flags);
    } catch (const std::regex_error& x) {
      code = x.code();
      CHECK_STR(x.what(), "regex_error");
    }
    CHECK_AT(code == r.code, r.pattern);
  }
  // A failed assignment keeps the old pattern.
  std::regex e("b+");
  try {
    e.assign("(");
  } catch (const std::regex_error&) {
  }
  CHECK(std::regex_search("abb", e) && e.mark_count() == 0);
}

// regex_match takes the whole sequence; the POSIX grammars still pick the
// longest alternative within it; the flags restrict the algorithms.
void test_match_and_flags() {
  std::cmatch m;
  CHECK(!std::regex_match("aab", std::regex("a+")));
  CHECK(std::regex_match("aab", m, std::regex("(a+)(b)")) && captures(true, m) == "aab|aa|b");
  CHECK(!m.prefix().matched && !m.suffix().matched);
  CHECK(std::regex_match("abcd", m, std::regex("(a|ab)(c|bcd)(d*)", X)) &&
        captures(true, m) == "abcd|a|bcd|");
  // Alternative a succeeds first but leaves b over, so the match has to go back and take ab.
  CHECK(std::regex_match("ab", m, std::regex("a|ab", E)));
  CHECK(!std::regex_match("", std::regex("a*"), rc::match_not_null));

  std::regex caret("^a");
  CHECK(!std::regex_search("ab", caret, rc::match_not_bol));
  // The flag says a character stands before the first one, so the start of the range is no longer
  // the start of the input for ^.
  CHECK(!std::regex_search("ab", caret, rc::match_prev_avail));
  CHECK(!std::regex_search("a", std::regex("a$"), rc::match_not_eol));
  CHECK(!std::regex_search("ab", std::regex("\\ba"), rc::match_not_bow));
  CHECK(!std::regex_search("ba", std::regex("a\\b"), rc::match_not_eow));
  // With the character before first available, \b looks at it.
  const char* text = "xab";
  // The range is ab inside xab, so reading one character before it is valid. x and a are both word
  // characters: \b fails between them and \B holds.
  CHECK(!std::regex_search(text + 1, text + 3, m, std::regex("\\ba"), rc::match_prev_avail));
  CHECK(std::regex_search(text + 1, text + 3, m, std::regex("\\Ba"), rc::match_prev_avail));
  CHECK(!std::regex_search("xa", std::regex("a"), rc::match_continuous));
  CHECK(!std::regex_search("b", std::regex("a*"), rc::match_not_null));
  // The empty match at position 0 is refused, so the search moves on to aa at position 1.
  CHECK(std::regex_search("baa", m, std::regex("a*"), rc::match_not_null) && m[0] == "aa");
  // POSIX with match_any may stop at any match.
  CHECK(std::regex_search("ab", m, std::regex("a|ab", X), rc::match_any) && m[0].matched);

  // Failure leaves m ready and empty.
  CHECK(!std::regex_search("zzz", m, std::regex("a")) && m.ready() && m.empty() && m.size() == 0);
  CHECK(!m[0].matched && !m.prefix().matched);
  // A default regex matches nothing, not even the empty string.
  CHECK(!std::regex_search("", m, std::regex()) && !std::regex_match("", std::regex()));
}

// Work and backtracking are bounded; long subjects work where the pattern
// needs no backtracking per character.
void test_bounds() {
  std::string as(30, 'a');
  int code = -1;
  try {
    // (a*)* can divide 30 letters into nonempty runs in 2^29 ways, and without a b each of them
    // fails. The engine has to stop with error_complexity rather than try them.
    std::regex_search(as, std::regex("(a*)*b"));
  } catch (const std::regex_error& x) {
    code = x.code();
  }
  CHECK_EQ(code, rc::error_complexity);
  code = -1;
  try {
    // 40 letters split into ones and twos in 165580141 ways, and the c defeats each one, so the
    // POSIX matcher must hit its bound too.
    std::regex_match(std::string(40, 'a') + "c", std::regex("(a|aa)+b", X));
  } catch (const std::regex_error& x) {
    code = x.code();
  }
  CHECK_EQ(code, rc::error_complexity);

  std::string big(1000000, 'a');
  big += "b";
  std::smatch m;
  // The repeats here are of a single character or set, and must get through a million characters
  // under the small stack bound that the group loop further down runs into.
  CHECK(std::regex_match(big, std::regex(".*")));
  CHECK(std::regex_search(big, m, std::regex("a*b")) && m.length(0) == 1000001);
  CHECK(std::regex_search(big, m, std::regex("b")) && m.position(0) == 1000000);
  CHECK(std::regex_match(big, std::regex("[a-z]+?b")));
  CHECK(std::regex_match(big, std::regex("a*b", X)));
  std::string abs;
  // The loop body is a whole group now: 15000 rounds over 30000 characters must still fit the
  // bound, with and without a capture.
  for (int i = 0; i < 15000; ++i) abs += "ab";
  CHECK(std::regex_match(abs, std::regex("(?:ab)*")));
  CHECK(std::regex_match(abs, std::regex("(ab)*", X)));
  // One backtracking record per character exhausts the stack bound.
  code = -1;
  try {
    std::regex_match(big, std::regex("(?:a|b)*"));
  } catch (const std::regex_error& x) {
    code = x.code();
  }
  CHECK_EQ(code, rc::error_stack);
  // Deep nesting is parsed without recursion.
  std::string deep = std::string(100000, '(') + "a" + std::string(100000, ')');
  std::regex d(deep, rc::nosubs);
  CHECK(std::regex_match("a", d));
}

void test_wide() {
  std::wregex e(L"(\\w+)@(\\w+)");
  std::wcmatch m;
  CHECK(std::regex_search(L"mail: jo@ex.", m, e) && m.str(1) == L"jo" && m.str(2) == L"ex");
  // Characters above the cached range go through the traits.
  CHECK(std::regex_search(L"x\u03b2\u03b3y", m, std::wregex(L"[\u03b1-\u03c9]+")) &&
        m.length(0) == 2);
  CHECK(std::regex_search(L"\u03b1\u03b1b", m, std::wregex(L"\\u03b1+")) && m.length(0) == 2);
#if __cplusplus >= 201703L
  // U+2028 is a line terminator in ECMAScript: ^ matches after it with multiline, and for the same
  // reason the dot below does not match it.
  CHECK(std::regex_search(L"a\u2028b", m,
                          std::wregex(L"^b", std::wregex::ECMAScript | std::wregex::multiline)));
#endif
  CHECK(!std::regex_search(L"a\u2028b", std::wregex(L"a.b")));
  std::wstring s = L"k=v";
  std::wsmatch wm;
  CHECK(std::regex_match(s, wm, std::wregex(L"([[:alnum:]])=(.)", rc::extended)) && wm[2] == L"v");
}

// Classes and case folding follow the imbued locale.
void test_locale() {
  std::locale fr;
  std::locale de;
  try {
    fr = std::locale("fr_FR.ISO-8859-1");
    de = std::locale("de_DE.UTF-8");
  } catch (const std::runtime_error&) {
    CHECK_AT(false, "locales missing");
    return;
  }
  std::regex e;
  CHECK(e.getloc() == std::locale());
  // Bytes e9 and c9 are the two cases of one letter in ISO-8859-1, but the default locale does not
  // fold them. A hex escape takes in each hex digit that follows, so a digit or a letter from a to
  // f cannot directly follow one in these literals.
  CHECK(!std::regex_match("\xe9t\xe9", std::regex("\xc9T\xc9", rc::icase)));
  std::locale old = e.imbue(fr);
  CHECK(old == std::locale() && e.getloc() == fr);
  CHECK(!std::regex_match("", e));  // imbue leaves it matching nothing
  // The pattern has to be assigned again after imbue, and is then compiled with the new locale.
  e.assign("\xc9T\xc9", rc::icase);
  CHECK(std::regex_match("\xe9t\xe9", e));
  e.assign("[[:alpha:]]+");
  CHECK(std::regex_match("\xe9t\xe9", e));

  std::wregex w;
  w.imbue(de);
  w.assign(L"\u00c4rger", rc::icase);
  CHECK(std::regex_match(L"\u00e4RGER", w));
  CHECK(!std::regex_match(L"\u00e4RGER", std::wregex(L"\u00c4rger", rc::icase)));

  std::regex_traits<char> t;
  t.imbue(fr);
  const char alpha[] = "alpha";
  CHECK(t.translate_nocase('\xc9') == '\xe9');
  CHECK(t.isctype('\xe9', t.lookup_classname(alpha, alpha + 5)));
}

void test_traits() {
  std::regex_traits<char> t;
  const char w[] = "w", up[] = "UPPER", bad[] = "nope", lower[] = "lower";
  CHECK(t.isctype('_', t.lookup_classname(w, w + 1)) &&
        t.isctype('7', t.lookup_classname(w, w + 1)));
  CHECK(!t.isctype('-', t.lookup_classname(w, w + 1)));
  CHECK(t.isctype('Q', t.lookup_classname(up, up + 5)));
  // A zero mask means the name is unknown, which a pattern reports as error_ctype, as for
  // [[:foo:]] in the table.
  CHECK(t.lookup_classname(bad, bad + 4) == 0);
  // With the icase argument, lower also takes upper-case letters, which is why [[:lower:]]+ with
  // icase matches AbC in the table.
  CHECK(t.isctype('Q', t.lookup_classname(lower, lower + 5, true)));
  CHECK(t.value('7', 8) == 7 && t.value('8', 8) == -1 && t.value('f', 16) == 15 &&
        t.value('a', 10) == -1);
  const char tilde[] = "tilde", nul[] = "NUL", x[] = "x";
  CHECK(t.lookup_collatename(tilde, tilde + 5) == "~");
  // The result is one NUL character, which must stay distinct from the empty string that marks an
  // unknown name two checks on.
  CHECK(t.lookup_collatename(nul, nul + 3) == std::string(1, '\0'));
  CHECK(t.lookup_collatename(x, x + 1) == "x");
  CHECK(t.lookup_collatename(bad, bad + 4).empty());
  const char ab[] = "aAb";
  CHECK(t.transform(ab, ab + 1) < t.transform(ab + 2, ab + 3));
  // Primary keys ignore case, so a and A are equivalent; [[=a=]]+ finds AaA in the table for this
  // reason.
  CHECK(t.transform_primary(ab, ab + 1) == t.transform_primary(ab + 1, ab + 2));
  CHECK(std::regex_traits<char>::length("abc") == 3 &&
        std::regex_traits<wchar_t>::length(L"ab") == 2);
  std::regex_traits<wchar_t> wt;
  CHECK(wt.translate_nocase(L'Q') == L'q' && wt.translate(L'Q') == L'Q');
}

}  // namespace

int main() {
  // Locales are imbued into single objects and the global one is not changed, so the tests do not
  // depend on their order.
  test_rows();
  test_errors();
  test_match_and_flags();
  test_bounds();
  test_wide();
  test_locale();
  test_traits();
  return check::report();
}
