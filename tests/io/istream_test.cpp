// Input streams: the limits of getline, get, ignore, read and readsome and
// the word extractor (one table, 0xFF bytes throughout, every area size of
// the chunked fixture, char and wchar_t); the sentry with tie and skipws;
// the exception mask against a throwing buffer; putback, unget, peek and
// the seeks; ws; basic_iostream.
#include <iomanip>
#include <istream>
#include <locale>
#include <ostream>
#include <string>
#include <system_error>

#include "check.h"
#include "stream_checks.h"
#include "stream_fixtures.h"

using fixtures::area_sizes;
using fixtures::chunked_buf;
typedef std::ios_base ios;
using namespace stream_checks;

namespace {

template <class C>
C ch(char c) {
  return static_cast<C>(static_cast<unsigned char>(c));
}

const long unlimited = __INT64_MAX__;

enum op_kind {
  op_getline,
  op_get_array,
  op_ignore,
  op_ignore_delim,
  op_read,
  op_readsome,
  op_word
};

// One operation on an input: what it stores, counts, leaves in the state,
// and which character comes next (-1: end of file).
struct limit_row {
  const char* what;
  op_kind op;
  const char* input;
  long n;  // the count; the width for the word extractor
  char delim;
  const char* stored;  // null: the array is not touched
  bool terminated;     // a null follows what is stored
  long gcount;         // -1: not compared (the word extractor counts nothing)
  ios::iostate state;
  int next;
};

const limit_row limit_rows[] = {
    {"getline fits", op_getline, "abc\nxyz", 4, '\n', "abc", true, 4, ios::goodbit, 'x'},
    {"getline too long", op_getline, "abcd\nx", 4, '\n', "abc", true, 3, ios::failbit, 'd'},
    {"getline to eof", op_getline, "ab", 10, '\n', "ab", true, 2, ios::eofbit, -1},
    {"getline empty", op_getline, "", 10, '\n', "", true, 0, ios::eofbit | ios::failbit, -1},
    {"getline n 0 at delim", op_getline, "\nx", 0, '\n', nullptr, false, 1, ios::goodbit, 'x'},
    {"getline n 0", op_getline, "x", 0, '\n', nullptr, false, 0, ios::failbit, 'x'},
    {"getline n 1", op_getline, "\nx", 1, '\n', "", true, 1, ios::goodbit, 'x'},
    {"getline 0xff", op_getline, "\xff\xff\xff\n\xff", 10, '\n', "\xff\xff\xff", true, 4,
     ios::goodbit, 0xff},
    {"getline delim 0xff", op_getline,
     "ab\xff"
     "cd",
     10, '\xff', "ab", true, 3, ios::goodbit, 'c'},
    {"getline long run", op_getline, "abcdefghijklmnopqrstu\n", 8, '\n', "abcdefg", true, 7,
     ios::failbit, 'h'},
    {"getline leading delim", op_getline, "\nabc", 10, '\n', "", true, 1, ios::goodbit, 'a'},
    {"get fits", op_get_array, "abc\nxyz", 4, '\n', "abc", true, 3, ios::goodbit, '\n'},
    {"get to eof", op_get_array, "abc", 10, '\n', "abc", true, 3, ios::eofbit, -1},
    {"get full before eof", op_get_array, "abc", 4, '\n', "abc", true, 3, ios::eofbit, -1},
    {"get full", op_get_array, "abcd", 4, '\n', "abc", true, 3, ios::goodbit, 'd'},
    {"get at delim", op_get_array, "\nabc", 10, '\n', "", true, 0, ios::failbit, '\n'},
    {"get 0xff", op_get_array, "\xff\xff;", 10, ';', "\xff\xff", true, 2, ios::goodbit, ';'},
    {"get empty", op_get_array, "", 10, '\n', "", true, 0, ios::eofbit | ios::failbit, -1},
    {"ignore to count", op_ignore_delim, "abc\nx", 3, '\n', nullptr, false, 3, ios::goodbit, '\n'},
    {"ignore to delim", op_ignore_delim, "abc\nx", 10, '\n', nullptr, false, 4, ios::goodbit, 'x'},
    {"ignore delim 0xff", op_ignore_delim,
     "ab\xff"
     "c",
     10, '\xff', nullptr, false, 3, ios::goodbit, 'c'},
    {"ignore 0xff data", op_ignore_delim, "\xff\xff\xff\n", 10, '\n', nullptr, false, 4,
     ios::goodbit, -1},
    {"ignore delim at eof", op_ignore_delim, "abc", 10, '\n', nullptr, false, 3, ios::eofbit, -1},
    {"ignore count at eof", op_ignore_delim, "abc", 3, '\n', nullptr, false, 3, ios::eofbit, -1},
    {"ignore unlimited delim", op_ignore_delim, "abcdefghij\nk", unlimited, '\n', nullptr, false,
     11, ios::goodbit, 'k'},
    {"ignore unlimited delim eof", op_ignore_delim, "abcdefghij", unlimited, '\n', nullptr, false,
     10, ios::eofbit, -1},
    {"ignore n", op_ignore, "abc", 2, 0, nullptr, false, 2, ios::goodbit, 'c'},
    {"ignore n to eof", op_ignore, "abc", 3, 0, nullptr, false, 3, ios::eofbit, -1},
    {"ignore n past eof", op_ignore, "\xff\xff", 10, 0, nullptr, false, 2, ios::eofbit, -1},
    {"ignore one", op_ignore,
     "\xff"
     "b",
     1, 0, nullptr, false, 1, ios::goodbit, 'b'},
    {"ignore zero", op_ignore, "abc", 0, 0, nullptr, false, 0, ios::goodbit, 'a'},
    {"ignore negative", op_ignore, "abc", -5, 0, nullptr, false, 0, ios::goodbit, 'a'},
    {"ignore unlimited", op_ignore, "abcdefghijklmnopq", unlimited, 0, nullptr, false, 17,
     ios::eofbit, -1},
    {"read short", op_read, "abcd", 10, 0, "abcd", false, 4, ios::eofbit | ios::failbit, -1},
    {"read 0xff", op_read, "\xff\xff\xffz", 3, 0, "\xff\xff\xff", false, 3, ios::goodbit, 'z'},
    {"read exact", op_read, "abc", 3, 0, "abc", false, 3, ios::goodbit, -1},
    {"readsome", op_readsome, "abcdef", 10, 0, "abcdef", false, 6, ios::goodbit, -1},
    {"readsome part", op_readsome, "abcdef", 4, 0, "abcd", false, 4, ios::goodbit, 'e'},
    {"readsome empty", op_readsome, "", 4, 0, nullptr, false, 0, ios::goodbit, -1},
    {"word width", op_word, "abcdef", 4, 0, "abc", true, -1, ios::goodbit, 'd'},
    {"word to eof", op_word, "ab", 0, 0, "ab", true, -1, ios::eofbit, -1},
    {"word limit at eof", op_word, "abc", 4, 0, "abc", true, -1, ios::eofbit, -1},
    {"word spaces", op_word, "  ab cd", 0, 0, "ab", true, -1, ios::goodbit, ' '},
    {"word 0xff", op_word, "\t\xff\xff x", 0, 0, "\xff\xff", true, -1, ios::goodbit, ' '},
    {"word long", op_word, "abcdefghijklmnopqrstuvwxyz0123456789 z", 0, 0,
     "abcdefghijklmnopqrstuvwxyz0123456789", true, -1, ios::goodbit, ' '},
    {"word only spaces", op_word, "   ", 0, 0, nullptr, false, -1, ios::eofbit | ios::failbit, -1},
    {"word width 1", op_word, "abc", 1, 0, "", true, -1, ios::failbit, 'a'},
};

template <class C>
void limits(const limit_row& r, size_t area) {
  typedef std::char_traits<C> T;
  const label l_(r.what, area, type_name<C>());
  const char* const l = l_;
  chunked_buf<C> buf(W<C>(r.input), area);
  std::basic_istream<C> in(&buf);
  C out[64];
  for (C& c : out) c = C('#');
  const C delim = ch<C>(r.delim);
  switch (r.op) {
    case op_getline:
      in.getline(out, r.n, delim);
      break;
    case op_get_array:
      in.get(out, r.n, delim);
      break;
    case op_ignore:
      in.ignore(r.n);
      break;
    case op_ignore_delim:
      in.ignore(r.n, T::to_int_type(delim));
      break;
    case op_read:
      in.read(out, r.n);
      break;
    case op_readsome:
      CHECK_AT(in.readsome(out, r.n) == r.gcount, l);
      break;
    case op_word:
      in.width(r.n);
      in >> out;
      CHECK_AT(in.width() == 0 || !r.stored, l);
      break;
  }
  if (r.stored) {
    const std::basic_string<C> want = W<C>(r.stored);
    CHECK_AT(std::basic_string<C>(out, want.size()) == want, l);
    CHECK_AT(out[want.size()] == (r.terminated ? C(0) : C('#')), l);
  } else {
    CHECK_AT(out[0] == C('#'), l);
  }
  if (r.gcount >= 0) CHECK_AT(in.gcount() == r.gcount, l);
  CHECK_AT(in.rdstate() == r.state, l);
  const typename T::int_type next = buf.sgetc();
  CHECK_AT(r.next < 0 ? T::eq_int_type(next, T::eof())
                      : T::eq_int_type(next, T::to_int_type(ch<C>(char(r.next)))),
           l);
}

// A buffer whose showmanyc says no character will come.
template <class C>
struct ended_buf : std::basic_streambuf<C> {
  std::streamsize showmanyc() override { return -1; }
};

// A buffer whose overflow reports how often the tied stream's buffer had
// synced by then: the tie is flushed before the input is read.
struct probe_buf : chunked_buf<char> {
  const chunked_buf<char>* tied;
  int syncs_seen;
  probe_buf(const char* src, const chunked_buf<char>* t)
      : chunked_buf<char>(src, 0), tied(t), syncs_seen(-1) {}
  int_type underflow() override {
    if (syncs_seen < 0) syncs_seen = tied->count("sync");
    return chunked_buf<char>::underflow();
  }
};

void sentry_and_tie() {
  chunked_buf<char> out_buf("", 4096);
  std::ostream prompt(&out_buf);
  prompt << "name? ";
  probe_buf buf("  ann bob", &out_buf);
  std::istream in(&buf);
  in.tie(&prompt);
  char word[8];
  in >> word;
  CHECK_EQ(buf.syncs_seen, 1);
  CHECK(out_buf.sink() == "name? " && std::string(word) == "ann");
  // noskipws: the space is the next character and the word is empty.
  in >> std::noskipws >> word;
  CHECK_EQ(in.rdstate(), ios::failbit);
  in.clear();
  in >> std::skipws;
  char c = 0;
  in >> c;
  CHECK(c == 'b' && in.good());
  // eofbit alone fails every sentry (adding failbit) and the tie is left
  // alone.
  in.setstate(ios::eofbit);
  CHECK(std::char_traits<char>::eq_int_type(in.get(), std::char_traits<char>::eof()));
  CHECK_EQ(in.rdstate(), ios::eofbit | ios::failbit);
  in.clear(ios::eofbit);
  in.ignore(2);
  CHECK_EQ(in.rdstate(), ios::eofbit | ios::failbit);
  CHECK_EQ(out_buf.count("sync"), 3);
  CHECK_EQ(buf.position(), 7u);
}

// peek, putback, unget, the seeks and tellg.
template <class C>
void positions(size_t area) {
  typedef std::char_traits<C> T;
  const label l_("positions", area, type_name<C>());
  const char* const l = l_;
  chunked_buf<C> buf(W<C>("ab"), area);
  std::basic_istream<C> in(&buf);
  CHECK_AT(T::eq_int_type(in.peek(), T::to_int_type(C('a'))) && in.gcount() == 0, l);
  C c;
  in.get(c).get(c);
  CHECK_AT(c == C('b'), l);
  CHECK_AT(T::eq_int_type(in.peek(), T::eof()) && in.rdstate() == ios::eofbit, l);
  // putback clears eofbit first, then steps back.
  in.putback(C('b'));
  CHECK_AT(in.good() && in.gcount() == 0, l);
  in.unget();
  CHECK_AT(in.good() && T::eq_int_type(in.get(), T::to_int_type(C('a'))), l);
  in.putback(C('x'));  // the source is read-only: refused
  CHECK_AT(in.rdstate() == ios::badbit, l);
  in.clear();
  // tellg on an eof stream: the sentry fails, failbit is added, -1.
  in.setstate(ios::eofbit);
  CHECK_AT(std::streamoff(in.tellg()) == -1 && in.rdstate() == (ios::eofbit | ios::failbit), l);
  CHECK_AT(buf.count("seekoff") == 0, l);
  // seekg clears eofbit first; the fixture cannot seek: failbit.
  in.clear(ios::eofbit);
  in.seekg(0, ios::beg);
  CHECK_AT(buf.count("seekoff") == 1 && in.rdstate() == ios::failbit, l);
  in.clear();
  CHECK_AT(std::streamoff(in.tellg()) == -1 && in.good() && buf.count("seekoff") == 2, l);
  // At the start nothing can be put back.
  chunked_buf<C> fresh(W<C>("z"), area);
  std::basic_istream<C> f(&fresh);
  f.unget();
  CHECK_AT(f.rdstate() == ios::badbit, l);
  // sync: 0, or -1 with badbit.
  chunked_buf<C> s(W<C>("z"), area);
  std::basic_istream<C> si(&s);
  CHECK_AT(si.sync() == 0, l);
  s.sync_result(-1);
  CHECK_AT(si.sync() == -1 && si.rdstate() == ios::badbit, l);
  // readsome when the buffer says the input has ended.
  ended_buf<C> e;
  std::basic_istream<C> ei(&e);
  C out[4];
  CHECK_AT(ei.readsome(out, 4) == 0 && ei.rdstate() == ios::eofbit, l);
}

// Character extractors, get into a buffer, the streambuf extractor and ws.
template <class C>
void characters(size_t area) {
  const label l_("characters", area, type_name<C>());
  const char* const l = l_;
  chunked_buf<C> buf(W<C>(" \xff x\nrest of it"), area);
  std::basic_istream<C> in(&buf);
  C c = 0;
  in >> c;
  CHECK_AT(c == ch<C>('\xff'), l);
  in >> std::ws;
  CHECK_AT(std::char_traits<C>::eq_int_type(in.peek(), C('x')), l);
  chunked_buf<C> sink(std::basic_string<C>(), area);
  in.get(sink);
  CHECK_AT(sink.sink() == W<C>("x") && in.gcount() == 1 && in.good(), l);
  in.get(sink);  // at the delimiter: nothing copied
  CHECK_AT(in.rdstate() == ios::failbit, l);
  in.clear();
  in.ignore();
  in >> &sink;
  CHECK_AT(sink.sink() == W<C>("xrest of it") && in.rdstate() == ios::eofbit, l);
  in.clear();
  in >> &sink;  // nothing left: failbit (the sentry already says eof)
  CHECK_AT(in.rdstate() == (ios::eofbit | ios::failbit), l);
  in.clear();
  in >> static_cast<std::basic_streambuf<C>*>(nullptr);
  CHECK_AT((in.rdstate() & ios::failbit) != 0, l);
  in.clear();
  in >> std::ws;
  CHECK_AT(in.rdstate() == ios::eofbit, l);
  in >> c;
  CHECK_AT(in.rdstate() == (ios::eofbit | ios::failbit), l);
}

// Each operation against a throwing buffer and each mask.
template <class C>
void exception_masks() {
  typedef std::basic_istream<C> istream_type;
  struct op {
    const char* what;
    ios::iostate bit;
    void (*run)(istream_type&);
  } const ops[] = {
      {"get", ios::badbit, [](istream_type& i) { i.get(); }},
      {"getline", ios::badbit,
       [](istream_type& i) {
         C s[8];
         i.getline(s, 8);
       }},
      {"ignore", ios::badbit, [](istream_type& i) { i.ignore(5); }},
      {"ignore delim", ios::badbit, [](istream_type& i) { i.ignore(5, C('x')); }},
      {"peek", ios::badbit, [](istream_type& i) { i.peek(); }},
      {"read", ios::badbit,
       [](istream_type& i) {
         C s[8];
         i.read(s, 8);
       }},
      {"word", ios::badbit,
       [](istream_type& i) {
         C s[8];
         i.width(8);
         i >> s;
       }},
      {"character", ios::badbit,
       [](istream_type& i) {
         C c;
         i >> c;
       }},
      {"streambuf", ios::failbit,
       [](istream_type& i) {
         chunked_buf<C> sink(std::basic_string<C>(), 0);
         i >> std::noskipws >> &sink;  // the buffer is first reached by the copy
       }},
  };
  for (const op& p : ops) {
    for (ios::iostate mask : {ios::goodbit, p.bit}) {
      chunked_buf<C> buf(W<C>("data"), 0);
      istream_type in(&buf);
      buf.throw_from(fixtures::op_underflow | fixtures::op_uflow | fixtures::op_xsgetn);
      in.exceptions(mask);
      const outcome got = run([&] { p.run(in); });
      char l[64];
      snprintf(l, sizeof l, "%s/%s/%s", p.what, mask ? "masked" : "no mask", type_name<C>());
      CHECK_AT(got == (mask ? original : nothing), l);
      CHECK_AT((in.rdstate() & p.bit) != 0, l);
    }
  }
  // A failed extraction under a failbit mask: the stream's own failure.
  chunked_buf<C> buf(std::basic_string<C>(), 7);
  istream_type in(&buf);
  in.exceptions(ios::failbit);
  CHECK(run([&] { in.get(); }) == clear_failure);
  CHECK_EQ(in.rdstate(), ios::eofbit | ios::failbit);
}

// The unlimited ignore runs past any count on a long input.
void unlimited_ignore() {
  std::string src(100000, '\xff');
  src += "\nend";
  for (size_t area : area_sizes) {
    chunked_buf<char> buf(src, area);
    std::istream in(&buf);
    in.ignore(unlimited, '\n');
    CHECK_AT(in.gcount() == 100001 && in.good(), label("unlimited", area, "char").text);
    in.ignore(unlimited);
    CHECK_AT(in.gcount() == 3 && in.rdstate() == ios::eofbit,
             label("unlimited", area, "char").text);
  }
}

// basic_iostream: one state for both directions, over one buffer.
template <class C>
void bidirectional() {
  std::basic_iostream<C> none(nullptr);
  CHECK_EQ(none.rdstate(), ios::badbit);
  chunked_buf<C> buf(W<C>("in put"), 7);
  movable<std::basic_iostream<C>> io(&buf);
  C word[8];
  io >> word;
  io << word << C('!');
  CHECK(buf.sink() == W<C>("in!") && io.gcount() == 0);
  io.get(word, 8);
  CHECK(io.gcount() == 4 && io.rdstate() == ios::eofbit);
  movable<std::basic_iostream<C>> moved(static_cast<movable<std::basic_iostream<C>>&&>(io));
  CHECK(moved.gcount() == 4 && io.gcount() == 0 && moved.rdstate() == ios::eofbit &&
        moved.rdbuf() == nullptr);
  moved.set_rdbuf(&buf);
  movable<std::basic_iostream<C>> other(&buf);
  other.swap_with(moved);
  CHECK(other.gcount() == 4 && other.rdstate() == ios::eofbit && moved.gcount() == 0 &&
        moved.good());
}

// The state manipulators read back through an input stream as well.
void input_manipulators() {
  chunked_buf<char> buf("12", 7);
  std::istream in(&buf);
  in >> std::setw(5) >> std::setprecision(3) >> std::setbase(16) >> std::setfill('*') >>
      std::setiosflags(ios::left) >> std::resetiosflags(ios::skipws);
  CHECK(in.width() == 5 && in.precision() == 3 && in.fill() == '*');
  CHECK_EQ(in.flags(), ios::hex | ios::left);
  in >> std::setbase(7);
  CHECK_EQ(in.flags() & ios::basefield, 0);
}

}  // namespace

int main() {
  for (size_t area : area_sizes) {
    for (const limit_row& r : limit_rows) {
      limits<char>(r, area);
      limits<wchar_t>(r, area);
    }
    positions<char>(area);
    positions<wchar_t>(area);
    characters<char>(area);
    characters<wchar_t>(area);
  }
  sentry_and_tie();
  exception_masks<char>();
  exception_masks<wchar_t>();
  unlimited_ignore();
  bidirectional<char>();
  bidirectional<wchar_t>();
  input_manipulators();
  return check::report();
}
