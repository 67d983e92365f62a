// basic_ios: init, the state and the exception mask, the lazy fill,
// widen/narrow, imbue, copyfmt (event order, shared callbacks, words),
// move and swap.
#include <pthread.h>

#include <ios>
#include <locale>
#include <string>

#include "check.h"
#include "codecvt_fixtures.h"
#include "stream_fixtures.h"

using fixtures::chunked_buf;
typedef std::ios_base ios;

namespace {

template <class C>
struct stream : std::basic_ios<C> {
  explicit stream(std::basic_streambuf<C>* sb) { this->init(sb); }
  stream() {}
  using std::basic_ios<C>::init;
  using std::basic_ios<C>::swap;
  using std::basic_ios<C>::set_rdbuf;
  void move_from(stream& o) { std::basic_ios<C>::move(o); }
  void move_from_rvalue(stream&& o) { std::basic_ios<C>::move(static_cast<stream&&>(o)); }
};

// Throws; returns the text of the failure, or "" when nothing was thrown.
template <class F>
std::string failure_of(F f) {
  try {
    f();
  } catch (const ios::failure& e) {
    return e.what();
  }
  return "";
}

void init_and_state() {
  chunked_buf<char> buf("", 1);
  stream<char> s(&buf);
  CHECK(s.good() && s.rdbuf() == &buf && s.tie() == nullptr);
  CHECK_EQ(s.precision(), 6);
  CHECK_EQ(s.flags(), ios::skipws | ios::dec);
  CHECK(static_cast<bool>(s) && !!s);
  // Without a buffer: badbit, and no throw (the mask was cleared).
  stream<char> n(nullptr);
  CHECK_EQ(n.rdstate(), ios::badbit);
  CHECK(!n && n.bad() && n.fail() && !n.eof());
  n.clear();
  CHECK_EQ(n.rdstate(), ios::badbit);

  // The mask against the state: one table. The state is stored before
  // the throw.
  struct row {
    const char* label;
    ios::iostate mask, bits;
    bool throws;
  } const rows[] = {
      {"no mask, badbit", ios::goodbit, ios::badbit, false},
      {"no mask, failbit", ios::goodbit, ios::failbit, false},
      {"failbit mask, eofbit", ios::failbit, ios::eofbit, false},
      {"failbit mask, failbit", ios::failbit, ios::failbit, true},
      {"badbit mask, failbit", ios::badbit, ios::failbit, false},
      {"badbit mask, badbit", ios::badbit, ios::badbit, true},
      {"eofbit mask, eof and fail", ios::eofbit, ios::eofbit | ios::failbit, true},
      {"all, goodbit", ios::badbit | ios::eofbit | ios::failbit, ios::goodbit, false},
  };
  for (const row& r : rows) {
    stream<char> t(&buf);
    t.exceptions(r.mask);
    const std::string what = failure_of([&] { t.setstate(r.bits); });
    CHECK_AT(what == (r.throws ? "basic_ios::clear: iostream error" : ""), r.label);
    CHECK_AT(t.rdstate() == r.bits, r.label);
    // Setting a mask that covers bits already set throws at once.
    stream<char> u(&buf);
    u.setstate(r.bits);
    CHECK_AT(failure_of([&] { u.exceptions(r.mask); }) ==
                 (r.throws ? "basic_ios::clear: iostream error" : ""),
             r.label);
    CHECK_AT(u.exceptions() == r.mask, r.label);
  }
  // rdbuf(nullptr): badbit; under a badbit mask it throws with the buffer
  // already gone.
  stream<char> r(&buf);
  CHECK(r.rdbuf(nullptr) == &buf);
  CHECK_EQ(r.rdstate(), ios::badbit);
  r.rdbuf(&buf);
  CHECK(r.good());
  r.exceptions(ios::badbit);
  CHECK(failure_of([&] { r.rdbuf(nullptr); }) != "");
  CHECK(r.rdbuf() == nullptr);
  // The failure's code.
  try {
    r.clear(ios::badbit);
  } catch (const std::system_error& e) {
    CHECK(e.code() == std::io_errc::stream);
  }
}

// _M_setstate rethrows the handled exception only for bits in the mask.
void handler_state() {
  chunked_buf<char> buf("", 1);
  stream<char> s(&buf);
  s.exceptions(ios::failbit);
  bool escaped = false;
  try {
    try {
      throw fixtures::fixture_error();
    } catch (...) {
      s._M_setstate(ios::badbit);
    }
  } catch (...) {
    escaped = true;
  }
  CHECK(!escaped);
  CHECK_EQ(s.rdstate(), ios::badbit);
  stream<char> t(&buf);
  t.exceptions(ios::badbit);
  bool original = false;
  try {
    try {
      throw fixtures::fixture_error();
    } catch (...) {
      t._M_setstate(ios::badbit);
    }
  } catch (const fixtures::fixture_error&) {
    original = true;
  }
  CHECK(original);
  CHECK_EQ(t.rdstate(), ios::badbit);
}

void fill_and_widen() {
  chunked_buf<char> buf("", 1);
  stream<char> s(&buf);
  CHECK_EQ(s.fill(), ' ');
  CHECK_EQ(s.fill('*'), ' ');
  CHECK_EQ(s.fill(), '*');
  CHECK_EQ(s.widen('a'), 'a');
  CHECK_EQ(s.narrow('b', '?'), 'b');
  chunked_buf<wchar_t> wbuf(L"", 1);
  stream<wchar_t> w(&wbuf);
  CHECK(w.fill() == L' ');
  CHECK(w.widen('z') == L'z');
  CHECK_EQ(w.narrow(L'q', '?'), 'q');
  CHECK_EQ(w.narrow(wchar_t(0x3b1), '?'), '?');
  // A locale without the stream's ctype: the first fill() and widen
  // throw bad_cast; a fill set first never asks.
  chunked_buf<char16_t> ubuf(u"", 1);
  stream<char16_t> u(&ubuf);
  int bad_casts = 0;
  try {
    u.fill();
  } catch (const std::bad_cast&) {
    ++bad_casts;
  }
  try {
    u.widen('x');
  } catch (const std::bad_cast&) {
    ++bad_casts;
  }
  CHECK_EQ(bad_casts, 2);
  stream<char16_t> v(&ubuf);
  try {
    v.fill(u'#');
  } catch (const std::bad_cast&) {
    ++bad_casts;  // fill(c) reads the old fill first
  }
  CHECK_EQ(bad_casts, 3);
}

std::string events;

void note(ios::event e, ios& b, int index) {
  events += "eic"[e];
  events += char('0' + index);
  // What the stream holds when the event comes.
  if (e == ios::copyfmt_event) events += b.iword(index) ? "+" : "-";
  events += ' ';
}

void imbue() {
  chunked_buf<char> buf("", 1);
  stream<char> s(&buf);
  s.register_callback(note, 1);
  buf.clear_calls();
  events.clear();
  const std::locale other(std::locale::classic(), new std::ctype<char>);
  const std::locale old = s.imbue(other);
  CHECK(old == std::locale());
  CHECK(s.getloc() == other && buf.getloc() == other);
  CHECK_STR(buf.calls().c_str(), "imbue ");
  CHECK_STR(events.c_str(), "i1 ");
  CHECK(&std::use_facet<std::ctype<char>>(other) !=
        &std::use_facet<std::ctype<char>>(std::locale::classic()));
  // The cache follows: widen goes through the new facet (same answers).
  CHECK_EQ(s.widen('k'), 'k');
}

// A locale whose converter is a test facet: imbue hands it to the buffer,
// the stream and its buffer keep it alive after the caller's locale is
// gone, the cached ctype stays usable, and copyfmt shares the locale with
// another stream but not with that stream's buffer.
template <class C>
void imbue_converter() {
  typedef std::codecvt<C, char, std::mbstate_t> cvt;
  chunked_buf<C> buf(std::basic_string<C>(), 1);
  chunked_buf<C> other_buf(std::basic_string<C>(), 1);
  {
    stream<C> s(&buf);
    stream<C> t(&other_buf);
    {
      const std::locale with(std::locale::classic(), new fixtures::shift_cvt<C>);
      CHECK_EQ(fixtures::live_converters(), 1);
      s.imbue(with);
    }
    CHECK_EQ(fixtures::live_converters(), 1);
    const cvt& held = std::use_facet<cvt>(s.getloc());
    CHECK(&held == &std::use_facet<cvt>(buf.getloc()));
    CHECK(held.encoding() == -1 && !held.always_noconv());
    CHECK(s.widen('q') == C('q') && s.narrow(C('r'), '?') == 'r');
    t.copyfmt(s);
    CHECK(&std::use_facet<cvt>(t.getloc()) == &held);
    CHECK(&std::use_facet<cvt>(other_buf.getloc()) == &std::use_facet<cvt>(std::locale::classic()));
    // Back to the classic converter: only t holds the test facet now.
    s.imbue(std::locale::classic());
    CHECK(std::use_facet<cvt>(buf.getloc()).encoding() != -1);
    CHECK_EQ(fixtures::live_converters(), 1);
  }
  CHECK_EQ(fixtures::live_converters(), 0);
}

void copyfmt() {
  chunked_buf<char> b1("", 1), b2("", 1);
  stream<char> tied(&b1);
  const std::locale other(std::locale::classic(), new std::ctype<char>);
  {
    stream<char> src(&b1), dst(&b2);
    src.register_callback(note, 3);
    dst.register_callback(note, 4);
    src.iword(3) = 1;
    src.iword(20) = 20;  // heap words
    dst.iword(12) = 5;   // freed by copyfmt
    src.flags(ios::hex | ios::showbase);
    src.width(9);
    src.precision(3);
    src.tie(reinterpret_cast<std::ostream*>(&tied));
    src.fill('#');
    src.imbue(other);
    src.exceptions(ios::eofbit);
    dst.setstate(ios::failbit);
    events.clear();
    dst.copyfmt(src);
    // Erase with the old list, copyfmt with the new one, words already in.
    CHECK_STR(events.c_str(), "e4 c3+ ");
    CHECK_EQ(dst.flags(), ios::hex | ios::showbase);
    CHECK_EQ(dst.width(), 9);
    CHECK_EQ(dst.precision(), 3);
    CHECK(dst.tie() == reinterpret_cast<std::ostream*>(&tied));
    CHECK_EQ(dst.fill(), '#');
    CHECK(dst.getloc() == other);
    CHECK_EQ(dst.exceptions(), ios::eofbit);
    CHECK_EQ(dst.iword(3), 1);
    CHECK_EQ(dst.iword(20), 20);
    CHECK_EQ(dst.iword(12), 0);
    // Its own state and buffer stay.
    CHECK_EQ(dst.rdstate(), ios::failbit);
    CHECK(dst.rdbuf() == &b2);
    // Self-copy: nothing happens.
    events.clear();
    dst.copyfmt(dst);
    CHECK_STR(events.c_str(), "");
    events.clear();
  }
  // Both destroyed: src's list ran erase twice (once per holder) and was
  // freed once (the leak and double-free checks of the sanitizer and
  // valgrind runs).
  CHECK_STR(events.c_str(), "e3 e3 ");
  // The mask copied last throws when it meets the target's state, after
  // everything else was copied.
  stream<char> src(&b1), dst(&b2);
  src.exceptions(ios::failbit);
  src.width(7);
  dst.setstate(ios::failbit);
  CHECK_STR(failure_of([&] { dst.copyfmt(src); }).c_str(), "basic_ios::clear: iostream error");
  CHECK_EQ(dst.width(), 7);
  CHECK_EQ(dst.exceptions(), ios::failbit);
}

// Streams sharing callbacks, destroyed in either order, and in two
// threads at once.
void shared_callbacks() {
  chunked_buf<char> b("", 1);
  for (int order = 0; order < 2; ++order) {
    stream<char>* a = new stream<char>(&b);
    stream<char>* c = new stream<char>(&b);
    a->register_callback(note, 1);
    a->register_callback(note, 2);
    c->copyfmt(*a);
    stream<char>* d = new stream<char>(&b);
    d->copyfmt(*c);  // three holders of one list
    events.clear();
    if (order) {
      delete a;
      delete c;
      delete d;
    } else {
      delete d;
      delete c;
      delete a;
    }
    CHECK_STR(events.c_str(), "e2 e1 e2 e1 e2 e1 ");
  }
#ifndef TESSEL_TEST_NO_THREADS
  for (int round = 0; round < 200; ++round) {
    stream<char>* a = new stream<char>(&b);
    a->register_callback([](ios::event, ios&, int) {}, 0);
    stream<char>* c = new stream<char>(&b);
    c->copyfmt(*a);
    pthread_t t1, t2;
    auto drop = [](void* p) -> void* {
      delete static_cast<stream<char>*>(p);
      return nullptr;
    };
    pthread_create(&t1, nullptr, drop, a);
    pthread_create(&t2, nullptr, drop, c);
    pthread_join(t1, nullptr);
    pthread_join(t2, nullptr);
  }
  CHECK(true);
#endif
}

void move_and_swap() {
  chunked_buf<char> b1("", 1), b2("", 1);
  stream<char> tied(&b1);
  const std::locale other(std::locale::classic(), new std::ctype<char>);
  stream<char> a(&b1), c(&b2);
  a.tie(reinterpret_cast<std::ostream*>(&tied));
  a.fill('@');
  a.imbue(other);
  a.width(5);
  c.width(6);
  a.swap(c);
  CHECK_EQ(a.width(), 6);
  CHECK_EQ(c.width(), 5);
  CHECK(c.tie() == reinterpret_cast<std::ostream*>(&tied) && a.tie() == nullptr);
  CHECK_EQ(c.fill(), '@');
  CHECK_EQ(a.fill(), ' ');
  CHECK(c.getloc() == other && a.getloc() == std::locale());
  CHECK(a.rdbuf() == &b1 && c.rdbuf() == &b2);
  // Moving takes tie and fill and leaves the buffer to the caller.
  stream<char> m;
  m.move_from(c);
  CHECK(m.rdbuf() == nullptr && c.rdbuf() == &b2);
  CHECK(m.tie() == reinterpret_cast<std::ostream*>(&tied) && c.tie() == nullptr);
  CHECK_EQ(m.fill(), '@');
  CHECK_EQ(m.width(), 5);
  CHECK(m.getloc() == other);
  CHECK_EQ(m.widen('x'), 'x');  // the cache came along
  m.set_rdbuf(&b1);
  CHECK(m.rdbuf() == &b1);
  stream<char> r;
  r.move_from_rvalue(static_cast<stream<char>&&>(m));
  CHECK_EQ(r.fill(), '@');
}

}  // namespace

int main() {
  init_and_state();
  handler_state();
  fill_and_widen();
  imbue();
  imbue_converter<char>();
  imbue_converter<wchar_t>();
  copyfmt();
  shared_callbacks();
  move_and_swap();
  return check::report();
}
