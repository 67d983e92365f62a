// The string buffer cases, for one string ABI (see stringbuf_test.cpp).
#include <locale>
#include <sstream>
#include <string>

#include "abi_half.h"
#include "check.h"
#include "stringbuf.h"

namespace ABI_HALF {
namespace {

// Casts each char to C, so the tables below can hold plain literals for both character types. The
// text ends at its first null.
template <class C>
std::basic_string<C> S(const char* s) {
  std::basic_string<C> r;
  for (; *s; ++s) r.push_back(C(*s));
  return r;
}

// Names the row: ABI, character type, case (read when a check fails).
template <class C>
const char* row(const char* what) {
  // Shared by all calls for one character type, so a result is good until the next call. Text past
  // 95 characters is cut off.
  static char text[96];
  snprintf(text, sizeof text, "%s %s %s", ABI_HALF_NAME, sizeof(C) == 1 ? "char" : "wchar_t", what);
  return text;
}

// Exposes the areas and counts imbue calls.
template <class C>
struct probe : std::basic_stringbuf<C> {
  typedef std::basic_stringbuf<C> base;
  using base::base;
  // Inherited constructors don't include the default or move constructors, so these are written
  // out.
  probe() {}
  probe(probe&& o) : base(std::move(o)) {}
  // Leaves imbued alone. Thus the counter shows the imbue calls that the base assignment makes on
  // the target, which move_and_swap() relies on.
  probe& operator=(probe&& o) {
    base::operator=(std::move(o));
    return *this;
  }
  int imbued = 0;
  void imbue(const std::locale&) override { ++imbued; }
  // The size of the whole put area, including what is already written, not the room left. It is 0
  // while there are no areas.
  size_t put_room() const { return size_t(this->epptr() - this->pbase()); }
  bool no_areas() const {
    return !this->eback() && !this->gptr() && !this->egptr() && !this->pbase() && !this->pptr() &&
           !this->epptr();
  }
  long gpos() const { return long(this->gptr() - this->eback()); }
  long ppos() const { return long(this->pptr() - this->pbase()); }
  using base::setbuf;
};

// Ignores refused characters: a write that fails shows up only when the caller compares the text
// afterwards.
template <class C>
void put(std::basic_streambuf<C>& b, const char* s) {
  for (; *s; ++s) b.sputc(C(*s));
}

// A facet that only marks a locale apart from the classic one.
struct mark : std::locale::facet {
  static std::locale::id id;
};
std::locale::id mark::id;

template <class C>
void areas_and_text() {
  typedef std::char_traits<C> T;
  const std::ios_base::openmode io = std::ios_base::in | std::ios_base::out;
  {
    probe<C> b;
    CHECK_AT(b.no_areas() && b.in_avail() == 0 && T::eq_int_type(b.sgetc(), T::eof()),
             row<C>("default: no areas"));
    CHECK_AT(b.sputc(C('a')) == T::to_int_type(C('a')) && b.str() == S<C>("a"),
             row<C>("default: first sputc"));
    // Nothing has updated the get area since the write, so this read has to extend it over the new
    // output first.
    CHECK_AT(b.sgetc() == T::to_int_type(C('a')), row<C>("default: output shows to input"));
  }

  // Output-position seek, text replaced by str(), ate, and the high-water
  // mark surviving a backward seek.
  struct {
    // Each row builds a buffer from init, writes first, seeks if asked, writes second and compares
    // the text. For "high-water mark", "abcdef" is written, the position goes back to 2 and 'X'
    // lands there; str() must still return all six characters, "abXdef", not stop at the put
    // position.
    const char* what;
    const char* init;
    std::ios_base::openmode mode;
    const char* first;
    long seek;  // out position before writing second, -1 for none
    const char* second;
    const char* want;
  } const cases[] = {
      {"aXc", "", io, "abc", 1, "X", "aXc"},
      {"Ayz", "xyz", std::ios_base::out, "", -1, "A", "Ayz"},
      {"ate appends", "hello", io | std::ios_base::ate, "!", -1, "", "hello!"},
      {"app appends", "hello", std::ios_base::out | std::ios_base::app, "!", -1, "", "hello!"},
      {"high-water mark", "", std::ios_base::out, "abcdef", 2, "X", "abXdef"},
      {"overwrite past in-place room", "0123456789", io, "", 8, "abcdefghijkl",
       "01234567abcdefghijkl"},
  };
  for (const auto& c : cases) {
    probe<C> b(S<C>(c.init), c.mode);
    put(b, c.first);
    if (c.seek >= 0)
      CHECK_AT(b.pubseekoff(c.seek, std::ios_base::beg, std::ios_base::out) == c.seek,
               row<C>(c.what));
    put(b, c.second);
    CHECK_AT(b.str() == S<C>(c.want), row<C>(c.what));
  }
  {
    // ate moves the put position only; reading still begins at 'h'.
    probe<C> b(S<C>("hello"), io | std::ios_base::ate);
    CHECK_AT(b.sgetc() == T::to_int_type(C('h')), row<C>("ate reads from the start"));
  }
  {
    // str(s) replaces the text and resets both positions.
    probe<C> b(S<C>("abcdef"), io);
    // Moves the get position to 1 and the put position to 2 first, so that a reset to 0 can be
    // seen. 'Q' then overwrites 'u'.
    b.sbumpc();
    put(b, "XY");
    b.str(S<C>("uvw"));
    CHECK_AT(b.gpos() == 0 && b.ppos() == 0 && b.sgetc() == T::to_int_type(C('u')),
             row<C>("str(s) resets"));
    put(b, "Q");
    CHECK_AT(b.str() == S<C>("Qvw"), row<C>("str(s) resets"));
  }
  {
    probe<C> b(S<C>("abc"), std::ios_base::out);
    // An output-only buffer reports -1, meaning no input can come, whereas the default buffer
    // above reports 0.
    CHECK_AT(T::eq_int_type(b.sgetc(), T::eof()) && b.in_avail() == -1,
             row<C>("output only: nothing to read"));
    probe<C> r(S<C>("abc"), std::ios_base::in);
    CHECK_AT(T::eq_int_type(r.sputc(C('x')), T::eof()) && r.str() == S<C>("abc"),
             row<C>("input only: no writes"));
    CHECK_AT(r.in_avail() == 3, row<C>("input only: in_avail"));
  }
}

// The checks build on each other: each starts from the positions the last one left, so their order
// matters. A failed seek must move nothing, which is why positions are compared after failures
// too.
template <class C>
void seeks() {
  typedef typename probe<C>::pos_type pos;
  const std::ios_base::openmode io = std::ios_base::in | std::ios_base::out;
  probe<C> b(S<C>("abcdef"), io);
  CHECK_AT(b.pubseekoff(0, std::ios_base::cur, io) == pos(-1),
           row<C>("relative seek of both fails"));
  // Sets the put position to 2 and the get position to 1, so the absolute seek to 3 has to move
  // both.
  put(b, "XY");
  b.sbumpc();
  CHECK_AT(b.pubseekoff(3, std::ios_base::beg, io) == pos(3) && b.gpos() == 3 && b.ppos() == 3,
           row<C>("absolute seek moves both"));
  CHECK_AT(b.pubseekoff(-1, std::ios_base::end, io) == pos(5) && b.gpos() == 5 && b.ppos() == 5,
           row<C>("seek from the end"));
  CHECK_AT(b.pubseekoff(-2, std::ios_base::cur, std::ios_base::in) == pos(3) && b.ppos() == 5,
           row<C>("relative seek of input"));
  CHECK_AT(b.pubseekoff(10, std::ios_base::beg, std::ios_base::out) == pos(-1) && b.ppos() == 5,
           row<C>("beyond the text"));
  CHECK_AT(b.pubseekoff(-1, std::ios_base::beg, std::ios_base::in) == pos(-1) && b.gpos() == 3,
           row<C>("before the start"));
  CHECK_AT(b.pubseekpos(1, std::ios_base::out) == pos(1) && b.ppos() == 1 && b.gpos() == 3,
           row<C>("seekpos out"));
  // The text has six characters. Position 6, just past the last one, is valid, and 7 is not.
  CHECK_AT(b.pubseekpos(7) == pos(-1) && b.pubseekpos(6) == pos(6), row<C>("seekpos limit"));

  probe<C> w(std::ios_base::out);
  put(w, "abc");
  // The limit is the three characters written, not the size of the put area, which may be larger.
  CHECK_AT(w.pubseekoff(10, std::ios_base::beg, std::ios_base::out) == pos(-1),
           row<C>("out: beyond 3"));
  CHECK_AT(w.pubseekoff(0, std::ios_base::end, std::ios_base::out) == pos(3), row<C>("out: end"));
  CHECK_AT(w.pubseekoff(0, std::ios_base::beg, std::ios_base::in) == pos(-1),
           row<C>("out: no input position"));
  probe<C> e;
  // Without a text, offset 0 is the one position that exists, so it succeeds although the area
  // pointers are null.
  CHECK_AT(e.pubseekoff(0, std::ios_base::beg) == pos(0) &&
               e.pubseekoff(1, std::ios_base::beg) == pos(-1),
           row<C>("no areas: only 0"));
}

template <class C>
void putback() {
  typedef std::char_traits<C> T;
  probe<C> in(S<C>("pq"), std::ios_base::in);
  in.sbumpc();
  // The character before the get position is 'p'. Putting back 'q' would have to change the text,
  // which an input-only buffer refuses without moving.
  CHECK_AT(T::eq_int_type(in.sputbackc(C('q')), T::eof()) && in.gpos() == 1,
           row<C>("input only: other char"));
  CHECK_AT(in.sputbackc(C('p')) == T::to_int_type(C('p')) && in.gpos() == 0,
           row<C>("input only: same char"));
  CHECK_AT(T::eq_int_type(in.sungetc(), T::eof()), row<C>("at the start"));
  in.sbumpc();
  CHECK_AT(in.sungetc() == T::to_int_type(C('p')), row<C>("unget"));

  // ate puts the output position at the end, so the 'z' put back over 'p' shows that putback
  // writes at the get position, whatever the put position is.
  probe<C> io(S<C>("pq"), std::ios_base::in | std::ios_base::out | std::ios_base::ate);
  io.sbumpc();
  CHECK_AT(io.sputbackc(C('z')) == T::to_int_type(C('z')) && io.str() == S<C>("zq"),
           row<C>("in|out: overwrites"));
  CHECK_AT(io.sbumpc() == T::to_int_type(C('z')), row<C>("in|out: reads it back"));
}

// Fills the buffer to each expected growth point, then writes one more character to force the
// growth. in_place is the number of characters a string holds without allocating; with 0 the first
// loop writes nothing and the room is 0.
template <class C>
void growth(size_t in_place) {
  probe<C> b;
  size_t n = 0;
  for (; n < in_place; ++n) b.sputc(C('a' + n % 26));
  CHECK_AT(b.put_room() == in_place, row<C>("in-place room"));
  b.sputc(C('x'));
  ++n;
  // A range rather than an exact size, because the string may round its capacity up from the 512
  // asked for.
  CHECK_AT(b.put_room() >= 512 && b.put_room() < 1024, row<C>("first growth asks for 512"));
  const size_t first = b.put_room();
  while (n < first + 1) b.sputc(C('a' + n++ % 26));
  CHECK_AT(b.put_room() >= 2 * first && b.put_room() < 4 * first, row<C>("then doubles"));
  const std::basic_string<C> s = b.str();
  // Compares the lengths first; the loop runs only if they match, so s[i] stays in range. The
  // expected text is the alphabet repeated, except for the 'x' at index in_place: with 15, index
  // 14 is 'o', 15 is 'x' and 16 is 'q'.
  bool same = s.size() == n;
  for (size_t i = 0; same && i < n; ++i)
    same = s[i] == C(i < in_place ? 'a' + i % 26 : i == in_place ? 'x' : 'a' + i % 26);
  CHECK_AT(same, row<C>("every character kept across growth"));
}

template <class C>
void setbuf_arrays() {
  typedef std::char_traits<C> T;
  // Declared before the buffers that point into it, so it outlives them. The buffers use it in
  // place and their writes change it.
  C arr[8];
  for (int i = 0; i < 8; ++i) arr[i] = C('0' + i);
  probe<C> b(S<C>("old"), std::ios_base::in | std::ios_base::out);
  CHECK_AT(b.pubsetbuf(arr, 8) == &b, row<C>("setbuf"));
  // The array's whole content counts as text at once and replaces "old". So after "ab" is written,
  // str() returns "ab234567", not just the two new characters.
  CHECK_AT(b.sgetc() == T::to_int_type(C('0')) && b.in_avail() == 8,
           row<C>("setbuf: reads the array"));
  put(b, "ab");
  CHECK_AT(arr[0] == C('a') && arr[1] == C('b') && b.str() == S<C>("ab234567"),
           row<C>("setbuf: writes the array"));
  // Writing past the array moves the text into the string, keeping what
  // the array held.
  put(b, "cdefghij");
  CHECK_AT(b.str() == S<C>("abcdefghij"), row<C>("setbuf: grows into the string"));
  CHECK_AT(b.sgetc() == T::to_int_type(C('a')), row<C>("setbuf: the moved text is readable"));

  probe<C> s(std::ios_base::out);
  // Room for two characters: 'z' is the write that has to leave the array.
  s.pubsetbuf(arr, 2);
  put(s, "xyz");
  CHECK_AT(s.str() == S<C>("xyz"), row<C>("small setbuf array then more output"));
  probe<C> n;
  CHECK_AT(n.pubsetbuf(nullptr, 4) == &n && n.no_areas(), row<C>("null array: nothing"));
}

template <class C>
void move_and_swap() {
  typedef std::char_traits<C> T;
  const std::locale marked(std::locale::classic(), new mark);
  const std::ios_base::openmode io = std::ios_base::in | std::ios_base::out;
  // A short and a long text, because a move treats them differently: a short one may sit inside
  // the string object, so the area pointers must be set anew, while a long one can keep its
  // allocation.
  const char* texts[] = {"ab", "a text well past any in-place buffer of a string"};
  for (const char* text : texts) {
    probe<C> a(io);
    a.pubimbue(marked);
    put(a, text);
    a.sbumpc();
    // Leaves both positions at 1, neither at the start nor at the end, so a move that resets them
    // is noticed.
    a.pubseekoff(1, std::ios_base::beg, std::ios_base::out);
    const std::basic_string<C> before = a.str();

    probe<C> m(std::move(a));
    CHECK_AT(m.str() == before && a.str().empty(), row<C>("move: text goes along"));
    CHECK_AT(m.gpos() == 1 && m.ppos() == 1 && std::has_facet<mark>(m.getloc()),
             row<C>("move: positions, locale"));
    // Overwrites the character at 1, so "ab" becomes "aZ". substr(2) is still valid there, as it
    // may start at the very end of a string.
    put(m, "Z");
    CHECK_AT(m.str() == before.substr(0, 1) + S<C>("Z") + before.substr(2),
             row<C>("move: writes in place"));
    put(a, "new");
    CHECK_AT(a.str() == S<C>("new"), row<C>("move: source usable"));

    // Opened for output only. That it can be read after the assignment proves that the source's
    // mode replaced its own.
    probe<C> t(S<C>("target"), std::ios_base::out);
    t.imbued = 0;
    t = std::move(m);
    CHECK_AT(t.str() == before.substr(0, 1) + S<C>("Z") + before.substr(2) && t.ppos() == 2,
             row<C>("move assignment"));
    CHECK_AT(t.imbued == 1 && std::has_facet<mark>(t.getloc()),
             row<C>("move assignment: imbue with source's"));
    CHECK_AT(t.sgetc() == T::to_int_type(C('Z')), row<C>("move assignment: mode came along"));

    probe<C> x(S<C>("xx"), std::ios_base::out | std::ios_base::ate);
    // Both counters restart, so that the check after the swap counts its imbue calls alone.
    x.imbued = t.imbued = 0;
    const std::basic_string<C> tt = t.str();
    t.swap(x);
    CHECK_AT(t.str() == S<C>("xx") && x.str() == tt, row<C>("swap: texts"));
    CHECK_AT(t.ppos() == 2 && x.ppos() == 2 && x.gpos() == 1, row<C>("swap: positions"));
    // Unlike move assignment, swap leaves the locales where they were.
    CHECK_AT(std::has_facet<mark>(t.getloc()) && !std::has_facet<mark>(x.getloc()),
             row<C>("swap: locales stay"));
    CHECK_AT(t.imbued == 1 && x.imbued == 1, row<C>("swap: each imbue once"));
    // Each put position is 2 in its new text: '?' extends "xx" to "xx?", and '!' goes in after the
    // first two characters of x's text. Area pointers still aimed at the other buffer's text would
    // show here.
    put(x, "!");
    put(t, "?");
    CHECK_AT(t.str() == S<C>("xx?") && x.str().substr(0, 3) == tt.substr(0, 2) + S<C>("!"),
             row<C>("swap: writes land in own text"));
  }
}

#if __cplusplus > 201703L
template <class C>
void cxx20_members() {
  std::basic_stringbuf<C> b(S<C>("abc"), std::ios_base::in | std::ios_base::out);
  b.sputc(C('X'));
  CHECK_AT(b.view() == std::basic_string_view<C>(S<C>("Xbc")), row<C>("view"));
  // On an rvalue, str() moves the text out and leaves the buffer empty.
  std::basic_string<C> taken = std::move(b).str();
  CHECK_AT(taken == S<C>("Xbc") && b.str().empty() && b.view().empty(), row<C>("str() &&"));
  std::basic_stringbuf<C> a(std::allocator<C>{});
  a.str(S<C>("hi"));
  CHECK_AT(a.str() == S<C>("hi") && a.get_allocator() == std::allocator<C>(), row<C>("allocator"));
}
#else
template <class C>
void cxx20_members() {}
#endif

template <class C>
void all(size_t in_place) {
  areas_and_text<C>();
  seeks<C>();
  putback<C>();
  growth<C>(in_place);
  setbuf_arrays<C>();
  move_and_swap<C>();
  cxx20_members<C>();
}

}  // namespace

void stringbuf_cases() {
#if _TESSEL_USE_CXX11_ABI
  // The in-place room of this ABI's strings, without the terminating null. The 3 holds for a
  // four-byte wchar_t.
  all<char>(15);
  all<wchar_t>(3);
#else
  // Strings of this ABI have no in-place room, so the first character written already allocates.
  all<char>(0);
  all<wchar_t>(0);
#endif
}

}  // namespace ABI_HALF
