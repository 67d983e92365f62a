// The stream tests' code converters behave as a codecvt must: a sample
// text converted whole, then again at every cut of its input and with
// every amount of room, gives the same result with partial only where
// room or input ran out; errors and partial input stop at the exact
// place; length agrees with in; unshift ends a shifted run; the
// constant properties. Each for char and wchar_t.
#include <stdio.h>
#include <string.h>

#include <locale>
#include <string>

#include "check.h"
#include "codecvt_fixtures.h"
#include "stream_fixtures.h"

using fixtures::escape_cvt;
using fixtures::hex_cvt;
using fixtures::shift_cvt;
using fixtures::widen_ascii;
typedef std::codecvt_base cb;

namespace {

struct sample {
  const char* internal;
  const char* external;  // the unshift sequence included
};

const char fill_byte = '#';  // marks output not written

template <class C>
std::string label(const char* what, const char* name, size_t n) {
  char buf[128];
  snprintf(buf, sizeof buf, "%s %s<%s> %zu", what, name, sizeof(C) == 1 ? "char" : "wchar_t", n);
  return buf;
}

template <class F, class C>
void contract(const char* name, const sample& s) {
  const F f;
  const std::basic_string<C> in_text = widen_ascii<C>(s.internal);
  const std::string ex_text = s.external;
  const C* const ib = in_text.data();
  const C* const ie = ib + in_text.size();
  const char* const eb = ex_text.data();
  const char* const ee = eb + ex_text.size();

  // Whole, both ways.
  {
    std::mbstate_t st{};
    std::string out(ex_text.size() + 8, fill_byte);
    const C* from_next;
    char* to_next;
    CHECK_AT(f.out(st, ib, ie, from_next, &out[0], &out[0] + out.size(), to_next) == cb::ok,
             label<C>("out", name, 0).c_str());
    CHECK(from_next == ie);
    char* end = to_next;
    const cb::result u = f.unshift(st, end, &out[0] + out.size(), to_next);
    CHECK_AT(u == (to_next == end ? cb::noconv : cb::ok), label<C>("unshift", name, 0).c_str());
    CHECK_AT(std::string(&out[0], to_next) == ex_text, label<C>("out text", name, 0).c_str());
    CHECK(std::mbsinit(&st) || !fixtures::is_shifted(st));

    std::mbstate_t ist{};
    std::basic_string<C> back(in_text.size() + 2, C('#'));
    const char* efrom;
    C* ito;
    CHECK_AT(f.in(ist, eb, ee, efrom, &back[0], &back[0] + back.size(), ito) == cb::ok,
             label<C>("in", name, 0).c_str());
    CHECK(efrom == ee && !fixtures::is_shifted(ist));
    CHECK_AT(std::basic_string<C>(&back[0], ito) == in_text, label<C>("in text", name, 0).c_str());
  }

  // Out with room for 0 .. max_length + 1 bytes a call: never past the
  // room, progress whenever max_length bytes fit, the same bytes.
  for (size_t room = 0; room <= static_cast<size_t>(f.max_length()) + 1; ++room) {
    std::mbstate_t st{};
    std::string got;
    const C* from = ib;
    int calls = 0;
    while (from != ie && calls++ < 100) {
      char buf[8];
      memset(buf, fill_byte, sizeof buf);
      const C* from_next;
      char* to_next;
      const cb::result r = f.out(st, from, ie, from_next, buf, buf + room, to_next);
      const bool progress = from_next != from;
      got.append(buf, to_next);
      const bool sound = to_next <= buf + room && buf[room] == fill_byte &&
                         (r == cb::ok ? from_next == ie : r == cb::partial && from_next != ie) &&
                         (progress || room < static_cast<size_t>(f.max_length()));
      CHECK_AT(sound, label<C>("out room", name, room).c_str());
      if (!sound || !progress) break;
      from = from_next;
    }
    if (from != ie) continue;
    char tail[4];
    char* tail_next;
    if (f.unshift(st, tail, tail + 4, tail_next) == cb::ok) got.append(tail, tail_next);
    CHECK_AT(got == ex_text, label<C>("out pieces", name, room).c_str());
  }

  // In cut at every byte: the first part stops at a character's start
  // (partial when it ends inside one), the rest completes it.
  for (size_t cut = 0; cut <= ex_text.size(); ++cut) {
    std::mbstate_t st{};
    std::basic_string<C> got(in_text.size() + 2, C('#'));
    const char* mid;
    C* to_next;
    const cb::result r1 = f.in(st, eb, eb + cut, mid, &got[0], &got[0] + got.size(), to_next);
    const bool first = r1 == cb::ok ? mid == eb + cut : r1 == cb::partial && mid < eb + cut;
    const char* end;
    const cb::result r2 = f.in(st, mid, ee, end, to_next, &got[0] + got.size(), to_next);
    got.resize(static_cast<size_t>(to_next - &got[0]));
    CHECK_AT(first && r2 == cb::ok && end == ee && got == in_text,
             label<C>("in cut", name, cut).c_str());
  }

  // In with room for 0 .. n characters: partial with exactly that many
  // converted, nothing past them; length with that maximum stops where
  // in did, state included.
  for (size_t room = 0; room <= in_text.size() + 1; ++room) {
    std::mbstate_t st{};
    std::basic_string<C> got(in_text.size() + 2, C('#'));
    const char* from_next;
    C* to_next;
    const cb::result r = f.in(st, eb, ee, from_next, &got[0], &got[0] + room, to_next);
    const size_t n = static_cast<size_t>(to_next - &got[0]);
    const bool sound = n == (room < in_text.size() ? room : in_text.size()) &&
                       got.compare(0, n, in_text, 0, n) == 0 && got[n] == C('#') &&
                       r == (room < in_text.size() ? cb::partial : cb::ok);
    std::mbstate_t lst{};
    const int len = f.length(lst, eb, ee, room);
    CHECK_AT(sound, label<C>("in room", name, room).c_str());
    CHECK_AT(eb + len == from_next && fixtures::is_shifted(lst) == fixtures::is_shifted(st),
             label<C>("length", name, room).c_str());
  }
}

template <class C>
void contracts() {
  const sample hex[] = {{"Az\n\xE9", "417a0ae9"}, {"", ""}, {"\x01\xff", "01ff"}};
  for (const sample& s : hex) contract<hex_cvt<C>, C>("hex_cvt", s);
  const sample escape[] = {{"a%\n b\xE9", "a%25%0a b%e9"}, {"%%", "%25%25"}, {"plain", "plain"}};
  for (const sample& s : escape) contract<escape_cvt<C>, C>("escape_cvt", s);
  const sample shift[] = {
      {"xYZw AB\nc", "x<yz>w <ab>\nc"}, {"aB", "a<b>"}, {"QZ", "<qz>"}, {"lower", "lower"}};
  for (const sample& s : shift) contract<shift_cvt<C>, C>("shift_cvt", s);
}

enum Which { HEX, ESCAPE, SHIFT };
enum Op { IN, OUT };

struct Row {
  Which which;
  Op op;
  const char* src;  // for OUT, internal characters (widened)
  size_t src_len;   // 0: strlen
  size_t room;
  int result;
  long stop;         // from_next, elements from the start
  const char* want;  // what was written
  bool wide_only;    // values only wchar_t holds
};

template <class F, class C>
void run_row(const Row& row, const char* text) {
  const F f;
  std::mbstate_t st{};
  const size_t n = row.src_len ? row.src_len : strlen(row.src);
  int result;
  long stop;
  std::string wrote;
  bool past = false;
  if (row.op == IN) {
    C to[16];
    for (C& c : to) c = C('#');
    const char* from_next;
    C* to_next;
    result = f.in(st, row.src, row.src + n, from_next, to, to + row.room, to_next);
    stop = from_next - row.src;
    for (C* p = to; p < to_next; ++p) wrote += static_cast<char>(*p);
    past = to_next[0] != C('#');
  } else {
    std::basic_string<C> from = widen_ascii<C>(row.src);
    if (row.wide_only) from[from.size() - 1] = static_cast<C>(0x100);
    char to[16];
    memset(to, '#', sizeof to);
    const C* from_next;
    char* to_next;
    result =
        f.out(st, from.data(), from.data() + from.size(), from_next, to, to + row.room, to_next);
    stop = from_next - from.data();
    wrote.assign(to, to_next);
    past = *to_next != '#';
  }
  const bool good = result == row.result && stop == row.stop && wrote == row.want && !past;
  if (!good)
    fprintf(stderr, "  result %d (want %d), stop %ld (want %ld), wrote \"%s\"%s\n", result,
            row.result, stop, row.stop, wrote.c_str(), past ? " and past to_next" : "");
  CHECK_AT(good, text);
}

// Where each fixture stops. A row marked wide_only replaces its last
// character by U+0100, which neither fixture writes.
const Row rows[] = {
    {HEX, IN, "41zz", 0, 8, cb::error, 2, "A", false},
    {HEX, IN, "414", 0, 8, cb::partial, 2, "A", false},
    {HEX, IN, "4142", 0, 1, cb::partial, 2, "A", false},
    {HEX, OUT, "AB", 0, 3, cb::partial, 1, "41", false},
    {HEX, OUT, "A_", 0, 8, cb::error, 1, "41", true},
    {ESCAPE, IN, "a%4", 0, 8, cb::partial, 1, "a", false},
    {ESCAPE, IN, "a%zz", 0, 8, cb::error, 1, "a", false},
    {ESCAPE, IN, "a\x01", 0, 8, cb::error, 1, "a", false},
    {ESCAPE, IN, "a\0", 2, 8, cb::error, 1, "a", false},
    {ESCAPE, OUT, "a\n", 0, 3, cb::partial, 1, "a", false},
    {ESCAPE, OUT, "a_", 0, 8, cb::error, 1, "a", true},
    {SHIFT, IN, "a>b", 0, 8, cb::error, 1, "a", false},
    {SHIFT, IN, "<a<", 0, 8, cb::error, 2, "A", false},
    {SHIFT, IN, "<A", 0, 8, cb::error, 1, "", false},
    {SHIFT, IN, "a\x80", 0, 8, cb::error, 1, "a", false},
    {SHIFT, IN, "a<", 0, 1, cb::ok, 2, "a", false},  // a shift byte needs no room
    {SHIFT, IN, "a<b", 0, 1, cb::partial, 2, "a", false},
    {SHIFT, OUT, "aB", 0, 2, cb::partial, 1, "a", false},
    {SHIFT, OUT, "a<", 0, 8, cb::error, 1, "a", false},
    {SHIFT, OUT, "Ab\x80", 0, 8, cb::error, 2, "<a>b", false},
};

template <class C>
void table() {
  const char* const names[] = {"hex_cvt", "escape_cvt", "shift_cvt"};
  for (const Row& r : rows) {
    if (r.wide_only && sizeof(C) == 1) continue;
    char text[96];
    snprintf(text, sizeof text, "%s<%s> %s \"%s\" room %zu", names[r.which],
             sizeof(C) == 1 ? "char" : "wchar_t", r.op == IN ? "in" : "out", r.src, r.room);
    switch (r.which) {
      case HEX:
        run_row<hex_cvt<C>, C>(r, text);
        break;
      case ESCAPE:
        run_row<escape_cvt<C>, C>(r, text);
        break;
      case SHIFT:
        run_row<shift_cvt<C>, C>(r, text);
        break;
    }
  }
}

template <class C>
void properties() {
  const hex_cvt<C> hex;
  const escape_cvt<C> escape;
  const shift_cvt<C> shift;
  CHECK(hex.encoding() == 2 && hex.max_length() == 2 && !hex.always_noconv());
  CHECK(escape.encoding() == 0 && escape.max_length() == 3 && !escape.always_noconv());
  CHECK(shift.encoding() == -1 && shift.max_length() == 2 && !shift.always_noconv());

  // unshift: nothing to do in the initial state; a shifted state needs one
  // byte of room and ends initial.
  std::mbstate_t st{};
  char buf[4] = {'#', '#', '#', '#'};
  char* next = nullptr;
  CHECK(shift.unshift(st, buf, buf + 4, next) == cb::noconv && next == buf);
  const C big[] = {C('B')};
  const C* from_next;
  CHECK(shift.out(st, big, big + 1, from_next, buf, buf + 4, next) == cb::ok && next == buf + 2);
  CHECK(shift.unshift(st, buf, buf, next) == cb::partial && next == buf &&
        fixtures::is_shifted(st));
  CHECK(shift.unshift(st, buf, buf + 1, next) == cb::ok && next == buf + 1 && buf[0] == '>');
  CHECK(!fixtures::is_shifted(st) && std::mbsinit(&st));
  CHECK(hex.unshift(st, buf, buf + 4, next) == cb::noconv && next == buf);
  CHECK(escape.unshift(st, buf, buf + 4, next) == cb::noconv && next == buf);

  // The counters.
  CHECK(shift.calls().out == 1 && shift.calls().unshift == 3 && shift.calls().in == 0);
  CHECK(fixtures::live_converters() == 3);
}

}  // namespace

int main() {
  contracts<char>();
  contracts<wchar_t>();
  table<char>();
  table<wchar_t>();
  properties<char>();
  properties<wchar_t>();
  CHECK(fixtures::live_converters() == 0);
  return check::report();
}
