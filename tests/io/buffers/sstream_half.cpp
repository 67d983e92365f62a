// The string stream cases, for one string ABI (see sstream_test.cpp).
#include <complex>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

#include "abi_half.h"
#include <stddef.h>

#include <exception>
#include <streambuf>

#include "check.h"
#include "stream_fixtures.h"
#include "stringbuf.h"

namespace ABI_HALF {
namespace {

// Widens by casting one character at a time, so the same literals serve char and wchar_t. It stops
// at the first null, so text with an embedded null can't be built this way.
template <class C>
std::basic_string<C> S(const char* s) {
  std::basic_string<C> r;
  for (; *s; ++s) r.push_back(C(*s));
  return r;
}

template <class C>
const char* row(const char* what) {
  // One buffer per character type, overwritten by the next call of the same instantiation: use the
  // returned pointer before asking for another row. Longer text is cut to 127 characters.
  static char text[128];
  snprintf(text, sizeof text, "%s %s %s", ABI_HALF_NAME, sizeof(C) == 1 ? "char" : "wchar_t", what);
  return text;
}

// Tells one locale from another: a locale built with this facet compares unequal to the classic
// one. The static id is what std::locale files the facet under.
struct mark : std::locale::facet {
  static std::locale::id id;
};
std::locale::id mark::id;

typedef std::ios_base ios;

template <class C>
void modes_and_text() {
  typedef std::char_traits<C> T;
  // The input stream adds the in bit to the mode it is given, so get() works although only out is
  // named. The two-way stream below takes its mode as it stands, so there the read fails and
  // leaves c at '?'.
  std::basic_istringstream<C> in(S<C>("abc"), ios::out);
  CHECK_AT(in.get() == T::to_int_type(C('a')), row<C>("istringstream always reads"));
  std::basic_stringstream<C> out_only(S<C>("abc"), ios::out);
  C c = C('?');
  CHECK_AT(!(out_only >> c) && c == C('?'), row<C>("stringstream given out alone does not read"));
  // Both start with "abc". With ate the put position begins at 3 and 'd' is appended; without it
  // the position is 0 and 'd' replaces 'a'.
  std::basic_ostringstream<C> ate(S<C>("abc"), ios::ate), over(S<C>("abc"));
  ate << C('d');
  over << C('d');
  CHECK_AT(ate.str() == S<C>("abcd") && over.str() == S<C>("dbc"),
           row<C>("ate appends, else overwrites"));

  std::basic_ostringstream<C> o;
  o << S<C>("abc");
  o.seekp(1);
  o << C('X');
  CHECK_AT(o.str() == S<C>("aXc"), row<C>("ostringstream seekp"));
  o.str(S<C>("xyz"));
  o << C('A');
  CHECK_AT(o.str() == S<C>("Ayz"), row<C>("ostringstream str(s)"));

  std::basic_stringstream<C> s;
  s << S<C>("hello world") << 42;
  std::basic_string<C> w1, w2;
  int n = 0;
  s >> w1 >> w2;
  CHECK_AT(w1 == S<C>("hello") && w2 == S<C>("world42"),
           row<C>("stringstream reads what it wrote"));
  // Reading "world42" ran into the end of the text and set eofbit. str() does not reset the stream
  // state, so without clear() the next extraction would fail.
  s.clear();
  s.str(S<C>("7 8"));
  s >> n;
  CHECK_AT(n == 7 && s.tellg() == 1 && s.tellp() == 0, row<C>("str(s) resets both positions"));
  // The positions are now 1 and 0, so an offset from "current" has no single base, and the seek
  // must fail. An absolute offset has one, so the next check moves both to 2.
  CHECK_AT(s.rdbuf()->pubseekoff(0, ios::cur, ios::in | ios::out) == typename T::pos_type(-1),
           row<C>("relative seek of both fails"));
  CHECK_AT(s.rdbuf()->pubseekoff(2, ios::beg, ios::in | ios::out) == typename T::pos_type(2) &&
               s.tellg() == 2 && s.tellp() == 2,
           row<C>("absolute seek of both"));

  std::basic_stringbuf<C> other;
  std::basic_stringbuf<C>* own = s.rdbuf();
  // Redirects the base class only. The stream's own rdbuf() hides the base's and must keep
  // returning the embedded buffer.
  static_cast<std::basic_ios<C>&>(s).rdbuf(&other);
  CHECK_AT(s.rdbuf() == own, row<C>("rdbuf() is the embedded buffer after a redirect"));
}

// Passes one text along a chain: a is moved into m, m is assigned to b, and b is swapped with x.
// Flags, error state and the buffer's locale are set on a first, so that each step can be checked
// for what it carries over. All checks share one row name.
template <class Stream, class C>
void move_and_swap(const char* what) {
  const std::locale marked(std::locale::classic(), new mark);
  Stream a(S<C>("first text, longer than any in-place buffer"));
  a.imbue(marked);
  a.setf(ios::hex, ios::basefield);
  a.setstate(ios::eofbit);
  const std::basic_string<C> text = a.str();
  Stream m(std::move(a));
  CHECK_AT(m.str() == text && a.str().empty(), row<C>(what));
  CHECK_AT(m.rdstate() == ios::eofbit && (m.flags() & ios::hex) && m.rdbuf()->getloc() == marked,
           row<C>(what));
  // The base class holds a pointer to the buffer. After the move it must point to m's own embedded
  // buffer; one copied from a would dangle once a is gone.
  CHECK_AT(static_cast<std::basic_ios<C>&>(m).rdbuf() == m.rdbuf(), row<C>(what));

  Stream b(S<C>("b"));
  b = std::move(m);
  CHECK_AT(b.str() == text && (b.flags() & ios::hex) && b.rdbuf()->getloc() == marked,
           row<C>(what));
  Stream x(S<C>("x"));
  b.swap(x);
  CHECK_AT(b.str() == S<C>("x") && x.str() == text, row<C>(what));
  // Swapping exchanges the texts but leaves each buffer its own locale, so b's stays marked.
  CHECK_AT(b.rdbuf()->getloc() == marked && x.rdbuf()->getloc() != marked, row<C>(what));
  CHECK_AT(static_cast<std::basic_ios<C>&>(x).rdbuf() == x.rdbuf(), row<C>(what));
}

// A string whose allocator allows only a few characters, to reach
// max_size().
template <class T>
struct tiny : std::allocator<T> {
  // Keeps a rebound allocator within tiny. A rebind inherited from std::allocator would name
  // std::allocator<U> and lose the small limit.
  template <class U>
  struct rebind {
    typedef tiny<U> other;
  };
  tiny() {}
  template <class U>
  tiny(const tiny<U>&) {}
  size_t max_size() const { return 24 / sizeof(T); }
};

template <class C>
void string_extraction() {
  typedef std::char_traits<C> T;
  struct {
    const char* what;
    const char* input;
    char delim;
    const char* want;
    ios::iostate state;
    int next;  // the next character, -1 for end of file
  } const lines[] = {
      {"plain line", "abc\ndef", '\n', "abc", ios::goodbit, 'd'},
      {"leading delimiter", "\nabc", '\n', "", ios::goodbit, 'a'},
      {"no final newline", "abc", '\n', "abc", ios::eofbit, -1},
      {"at end of file", "", '\n', "", ios::eofbit | ios::failbit, -1},
      {"other delimiter", "a b;c", ';', "a b", ios::goodbit, 'c'},
      {"long line", "0123456789012345678901234567890123456789|x", '|',
       "0123456789012345678901234567890123456789", ios::goodbit, 'x'},
  };
  // Runs everything below once per area size, as results must not depend on how much input the
  // buffer exposes at a time.
  for (size_t area : fixtures::area_sizes) {
    for (const auto& l : lines) {
      fixtures::chunked_buf<C> buf(S<C>(l.input), area);
      std::basic_istream<C> is(&buf);
      // Starts with old text to show that getline erases the string even when it then reads
      // nothing, as in the "at end of file" row.
      std::basic_string<C> s = S<C>("old");
      std::getline(is, s, C(l.delim));
      CHECK_AT(s == S<C>(l.want) && is.rdstate() == l.state, row<C>(l.what));
      // The delimiter is consumed but not stored: after "abc\ndef" the next character is 'd'. End
      // of file goes through T::eof(), whose value depends on the character type.
      const typename T::int_type next = l.next < 0 ? T::eof() : T::to_int_type(C(l.next));
      is.clear();
      CHECK_AT(T::eq_int_type(is.rdbuf()->sgetc(), next), row<C>(l.what));
    }
#if _TESSEL_USE_CXX11_ABI
    // The limit: a full string stops with failbit unless the delimiter or
    // the end follows. (The copy-on-write string's limit does not depend on
    // its allocator.)
    typedef std::basic_string<C, T, tiny<C>> small;
    // Asks the string rather than the allocator, since the string may hold fewer characters than
    // the allocator allows.
    const size_t max = small().max_size();
    std::basic_string<C> exact(max, C('x')), over(max + 1, C('x'));
    fixtures::chunked_buf<C> b1(exact + S<C>("\ny"), area), b2(over + S<C>("\n"), area),
        b3(exact, area);
    std::basic_istream<C> i1(&b1), i2(&b2), i3(&b3);
    small s1, s2, s3;
    std::getline(i1, s1);
    std::getline(i2, s2);
    std::getline(i3, s3);
    CHECK_AT(s1.size() == max && i1.good() && i1.get() == T::to_int_type(C('y')),
             row<C>("max_size, then delimiter"));
    CHECK_AT(s2.size() == max && i2.rdstate() == ios::failbit, row<C>("max_size, then more"));
    CHECK_AT(s3.size() == max && i3.rdstate() == ios::eofbit, row<C>("max_size, then end of file"));

#endif

    // Words: spaces skipped, width bounds and is spent.
    fixtures::chunked_buf<C> wb(S<C>("  abcdef  gh"), area);
    std::basic_istream<C> ws(&wb);
    std::basic_string<C> w;
    // Width 3 cuts "abcdef" after "abc" and falls back to 0, so the next extraction reads "def" up
    // to the space. "gh" then ends at the end of input, which sets eofbit but is no failure.
    ws.width(3);
    ws >> w;
    CHECK_AT(w == S<C>("abc") && ws.width() == 0 && ws.peek() == T::to_int_type(C('d')),
             row<C>("word with width"));
    ws >> w;
    CHECK_AT(w == S<C>("def") && ws.good(), row<C>("word"));
    ws >> w;
    CHECK_AT(w == S<C>("gh") && ws.rdstate() == ios::eofbit, row<C>("last word"));
    // With eofbit already set the extraction gives up before it erases the string, so w keeps "gh"
    // and failbit is added.
    ws >> w;
    CHECK_AT(w == S<C>("gh") && ws.rdstate() == (ios::eofbit | ios::failbit),
             row<C>("no word: string untouched"));
  }

  // Inserted strings are padded as a whole, and the width is spent.
  std::basic_ostringstream<C> os;
  // Width 6 pads "ab" to "****ab" and is spent, so "cd" follows unpadded. Left adjustment with
  // width 4 then gives "x***".
  os.width(6);
  os.fill(C('*'));
  os << S<C>("ab") << S<C>("cd");
  os.setf(ios::left, ios::adjustfield);
  os.width(4);
  os << S<C>("x");
  CHECK_AT(os.str() == S<C>("****abcdx***"), row<C>("inserter padding"));

  // A failing buffer: badbit, rethrown only under the mask.
  fixtures::chunked_buf<C> thrower(S<C>("abc\n"), 0);
  thrower.throw_from(fixtures::op_uflow | fixtures::op_underflow);
  std::basic_istream<C> ts(&thrower);
  std::basic_string<C> t;
  std::getline(ts, t);
  CHECK_AT(ts.bad() && ts.fail(), row<C>("throwing buffer"));
  // The state must be cleared before the mask is set: exceptions() throws at once if a bit it
  // names is already on.
  ts.clear();
  ts.exceptions(ios::badbit);
  bool rethrown = false;
  try {
    ts >> t;
  } catch (const fixtures::fixture_error&) {
    rethrown = true;
  }
  CHECK_AT(rethrown && ts.bad(), row<C>("throwing buffer under the mask"));
}

template <class C, class V>
void complex_round_trip(const char* what) {
  typedef std::complex<V> Z;
  const Z values[] = {Z(1.5, 2), Z(-0.1, 1e-30), Z(V(1) / 3, -V(2) / 7),
                      Z(std::numeric_limits<V>::max(), 0)};
  for (const Z& z : values) {
    std::basic_stringstream<C> s;
    // max_digits10 digits are enough to get the same binary value back, which is why the
    // comparison below can be exact, even for 1/3 and the largest finite value.
    s.precision(std::numeric_limits<V>::max_digits10);
    s << z;
    Z back;
    s >> back;
    CHECK_AT(!s.fail() && back == z, row<C>(what));
  }
}

template <class C>
void complex_io() {
  typedef std::char_traits<C> T;
  typedef std::complex<double> Z;
  // A failed read must leave z at its preset (9,9). The next field is the first character left
  // unread: "(1,2]" fails on ']' and puts it back.
  struct {
    const char* input;
    bool ok;
    Z want;
    int next;
  } const cases[] = {
      {"(1.5,2)x", true, Z(1.5, 2), 'x'}, {" (1.5) ", true, Z(1.5, 0), ' '},
      {"3 ", true, Z(3, 0), ' '},         {"( 4 , 5 )", true, Z(4, 5), -1},
      {"(1,2]", false, Z(9, 9), ']'},     {"(1;2)", false, Z(9, 9), ';'},
      {"x", false, Z(9, 9), 'x'},         {"", false, Z(9, 9), -1},
  };
  for (const auto& c : cases) {
    std::basic_istringstream<C> is(S<C>(c.input));
    Z z(9, 9);
    is >> z;
    CHECK_AT(!is.fail() == c.ok && z == c.want, row<C>(c.input));
    is.clear();
    CHECK_AT(T::eq_int_type(is.peek(), c.next < 0 ? T::eof() : T::to_int_type(C(c.next))),
             row<C>(c.input));
  }
  std::basic_ostringstream<C> os;
  // The width applies to the whole "(1,2)", giving three fill characters, and is spent before '|'.
  // showpos, in contrast, stays on and reaches both parts of the later numbers.
  os.width(8);
  os.fill(C('*'));
  os << Z(1, 2) << C('|');
  os.setf(ios::showpos);
  os << std::complex<float>(0.5f, -1) << std::complex<long double>(2, 0);
  CHECK_AT(os.str() == S<C>("***(1,2)|(+0.5,-1)(+2,+0)"), row<C>("complex inserter"));
  complex_round_trip<C, float>("float round trip");
  complex_round_trip<C, double>("double round trip");
  complex_round_trip<C, long double>("long double round trip");
}

template <class C>
void all() {
  modes_and_text<C>();
  move_and_swap<std::basic_istringstream<C>, C>("istringstream move and swap");
  move_and_swap<std::basic_ostringstream<C>, C>("ostringstream move and swap");
  move_and_swap<std::basic_stringstream<C>, C>("stringstream move and swap");
  string_extraction<C>();
  complex_io<C>();
}

}  // namespace

// ABI_HALF must name one of the two namespaces declared in stringbuf.h, as main() in
// sstream_test.cpp calls this function in both.
void stringstream_cases() {
  all<char>();
  all<wchar_t>();
}

}  // namespace ABI_HALF
