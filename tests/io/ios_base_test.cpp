// ios_base: construction and _M_init, xalloc, callbacks, the extensible
// words (growth, bad indices, allocation failure), moving and swapping.
#include <climits>
#include <ios>
#include <locale>
#include <string>

#include "alloc_log.h"
#include "check.h"

namespace {

struct probe : std::ios_base {
  probe() {}
  using ios_base::_M_init;
  void mask(iostate m) { _M_exception = m; }
  void state(iostate s) { _M_streambuf_state = s; }
  iostate state() const { return _M_streambuf_state; }
  iostate mask() const { return _M_exception; }
  int word_count() const { return _M_word_size; }
  bool local_words() const { return _M_word == _M_local_word; }
  void move_from(probe& o) { _M_move(o); }
  void swap_with(probe& o) { _M_swap(o); }
  void* fallback_pword() const { return _M_word_zero._M_pword; }
  void call(event e) { _M_call_callbacks(e); }
};

std::string events;

void note(std::ios_base::event e, std::ios_base&, int index) {
  events += "eic"[e];
  events += char('0' + index);
  events += ' ';
}
void throwing(std::ios_base::event e, std::ios_base& b, int index) {
  note(e, b, index);
  throw 42;
}

void construction() {
  probe p;
  CHECK_EQ(p.precision(), 0);
  CHECK_EQ(p.width(), 0);
  CHECK_EQ(p.flags(), 0);
  CHECK_EQ(p.state(), 0);
  CHECK_EQ(p.word_count(), 8);
  CHECK(p.local_words());
  p.mask(std::ios_base::failbit);
  p.state(std::ios_base::eofbit);
  p.width(9);
  p._M_init();
  CHECK_EQ(p.precision(), 6);
  CHECK_EQ(p.width(), 0);
  CHECK_EQ(p.flags(), std::ios_base::skipws | std::ios_base::dec);
  CHECK_EQ(p.mask(), std::ios_base::failbit);
  CHECK_EQ(p.state(), std::ios_base::eofbit);
  CHECK(p.getloc() == std::locale());
  // setf with a mask replaces just that group.
  p.setf(std::ios_base::hex, std::ios_base::basefield);
  CHECK_EQ(p.flags(), std::ios_base::skipws | std::ios_base::hex);
  std::left(p);
  std::scientific(p);
  CHECK_EQ(p.flags() & std::ios_base::adjustfield, std::ios_base::left);
  CHECK_EQ(p.flags() & std::ios_base::floatfield, std::ios_base::scientific);
  std::hexfloat(p);
  CHECK_EQ(p.flags() & std::ios_base::floatfield, std::ios_base::floatfield);
}

void callbacks() {
  events.clear();
  {
    probe p;
    p.register_callback(note, 1);
    p.register_callback(throwing, 2);
    p.register_callback(note, 3);
    // Newest first; a throwing callback does not stop the walk.
    const std::locale other(std::locale::classic(), new std::ctype<char>);
    const std::locale old = p.imbue(other);
    CHECK(old == std::locale());
    CHECK(p.getloc() == other);
    CHECK_STR(events.c_str(), "i3 i2 i1 ");
    events.clear();
  }
  CHECK_STR(events.c_str(), "e3 e2 e1 ");
  // A failed registration changes nothing.
  events.clear();
  {
    probe p;
    p.register_callback(note, 1);
    alloc_log::fail_at(1);
    bool thrown = false;
    try {
      p.register_callback(note, 2);
    } catch (const std::bad_alloc&) {
      thrown = true;
    }
    alloc_log::fail_at(0);
    CHECK(thrown);
    p.call(std::ios_base::copyfmt_event);
    CHECK_STR(events.c_str(), "c1 ");
    events.clear();
  }
  CHECK_STR(events.c_str(), "e1 ");
}

void words() {
  probe p;
  int x, y;
  p.iword(3) = 33;
  p.pword(5) = &x;
  // Index 8 of a fresh stream: nine zeroed records, the first eight kept.
  CHECK_EQ(p.iword(8), 0);
  CHECK_EQ(p.word_count(), 9);
  CHECK(!p.local_words());
  CHECK(p.pword(8) == nullptr);
  CHECK_EQ(p.iword(3), 33);
  CHECK(p.pword(5) == &x);
  p.iword(8) = 88;
  CHECK_EQ(p.iword(1000), 0);
  CHECK_EQ(p.word_count(), 1001);
  CHECK_EQ(p.iword(8), 88);
  CHECK_EQ(p.iword(3), 33);
  CHECK_EQ(p.state(), 0);

  // Indices that cannot be stored: badbit and the fallback word, of which
  // only the requested half is zeroed.
  struct row {
    int index;
  } const bad[] = {{-1}, {INT_MAX}, {INT_MIN}};
  for (const row& r : bad) {
    probe q;
    q.pword(-1) = &y;  // fallback's pointer half
    q.state(std::ios_base::goodbit);
    long& w = q.iword(r.index);
    CHECK_EQ(w, 0);
    CHECK_EQ(q.state(), std::ios_base::badbit);
    CHECK(q.fallback_pword() == &y);
    w = 7;
    CHECK_EQ(q.iword(r.index), 0);  // zeroed again on each request
    CHECK_EQ(q.word_count(), 8);
  }
  // With badbit in the mask the failure is thrown.
  probe t;
  t.mask(std::ios_base::badbit);
  bool thrown = false;
  try {
    t.iword(-1);
  } catch (const std::ios_base::failure& f) {
    thrown = true;
    CHECK(std::string(f.what()).compare(0, 36, "ios_base::_M_grow_words is not valid") == 0);
    CHECK(f.code() == std::io_errc::stream);
  }
  CHECK(thrown);
  CHECK_EQ(t.state(), std::ios_base::badbit);

  // A failed allocation keeps the words as they were.
  probe a;
  a.iword(2) = 22;
  alloc_log::fail_at(1);
  CHECK_EQ(a.iword(50), 0);
  alloc_log::fail_at(0);
  CHECK_EQ(a.state(), std::ios_base::badbit);
  CHECK_EQ(a.word_count(), 8);
  CHECK_EQ(a.iword(2), 22);
  a.mask(std::ios_base::failbit);
  alloc_log::fail_at(1);
  thrown = false;
  try {
    a.pword(60);
  } catch (const std::ios_base::failure& f) {
    thrown = true;
    CHECK(std::string(f.what()).compare(0, 41, "ios_base::_M_grow_words allocation failed") == 0);
  }
  alloc_log::fail_at(0);
  // The state meets a mask of failbit only through badbit: no throw.
  CHECK(!thrown);
  a.mask(std::ios_base::badbit);
  alloc_log::fail_at(1);
  try {
    a.pword(60);
  } catch (const std::ios_base::failure& f) {
    thrown = true;
    CHECK(std::string(f.what()).compare(0, 41, "ios_base::_M_grow_words allocation failed") == 0);
  }
  alloc_log::fail_at(0);
  CHECK(thrown);
}

void move_and_swap() {
  int x;
  // Local into a fresh object: the records move and the source's are
  // zeroed.
  {
    probe src, dst;
    src._M_init();
    src.precision(11);
    src.iword(2) = 5;
    src.register_callback(note, 4);
    dst.move_from(src);
    CHECK_EQ(dst.precision(), 11);
    CHECK_EQ(dst.iword(2), 5);
    CHECK_EQ(src.iword(2), 0);
    CHECK(dst.local_words() && src.local_words());
    events.clear();
  }
  CHECK_STR(events.c_str(), "e4 ");  // only the target holds the callback
  // A heap array changes owner.
  {
    probe src, dst;
    src.iword(20) = 9;
    dst.move_from(src);
    CHECK_EQ(dst.word_count(), 21);
    CHECK_EQ(dst.iword(20), 9);
    CHECK(src.local_words());
    CHECK_EQ(src.word_count(), 8);
  }
  // Swaps: local/local, local/heap both ways, heap/heap.
  for (int which = 0; which < 4; ++which) {
    probe a, b;
    a.iword(1) = 100;
    b.pword(2) = &x;
    if (which & 1) a.iword(12) = 112;
    if (which & 2) b.iword(30) = 130;
    const int ca = a.word_count(), cb = b.word_count();
    a.width(3);
    b.width(4);
    a.swap_with(b);
    CHECK_EQ(a.word_count(), cb);
    CHECK_EQ(b.word_count(), ca);
    CHECK(a.pword(2) == &x);
    CHECK_EQ(b.iword(1), 100);
    CHECK_EQ(a.iword(1), 0);
    CHECK_EQ(a.width(), 4);
    CHECK_EQ(b.width(), 3);
    if (which & 1) CHECK_EQ(b.iword(12), 112);
    if (which & 2) CHECK_EQ(a.iword(30), 130);
    CHECK_EQ(a.local_words(), !(which & 2));
    CHECK_EQ(b.local_words(), !(which & 1));
  }
}

}  // namespace

int main() {
  // The first index handed out in a process is 4.
  CHECK_EQ(std::ios_base::xalloc(), 4);
  CHECK_EQ(std::ios_base::xalloc(), 5);
  construction();
  callbacks();
  words();
  move_and_swap();
  return check::report();
}
