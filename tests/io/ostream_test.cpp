// Output streams: padding of character and string inserters, the sentry
// with tie and unitbuf, the exception mask against throwing and refusing
// buffers, the streambuf inserter, seeks, the manipulators and the
// move/swap members; char and wchar_t under every area size of the
// chunked fixture.
#include <cxxabi.h>
#include <iomanip>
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

// Width, fill and adjustment around a string and a character; the width
// is spent by each insertion.
template <class C>
void padding(size_t area) {
  struct row {
    const char* what;
    int width;
    ios::fmtflags adjust;
    const char* text;
    const char* want;
  } const rows[] = {
      {"no width", 0, ios::fmtflags(0), "ab", "ab"},
      {"left", 6, ios::left, "ab", "ab****"},
      {"right", 6, ios::right, "ab", "****ab"},
      {"internal", 6, ios::internal, "ab", "****ab"},
      {"none set", 6, ios::fmtflags(0), "ab", "****ab"},
      {"left and right", 6, ios::left | ios::right, "ab", "****ab"},
      {"narrower", 2, ios::left, "abc", "abc"},
      {"exact", 3, ios::right, "abc", "abc"},
      {"empty", 3, ios::left, "", "***"},
  };
  for (const row& r : rows) {
    const label l_(r.what, area, type_name<C>());
    const char* const l = l_;
    chunked_buf<C> buf(std::basic_string<C>(), area);
    std::basic_ostream<C> os(&buf);
    os.fill(C('*'));
    os.setf(r.adjust, ios::adjustfield);
    os.width(r.width);
    const std::basic_string<C> text = W<C>(r.text);
    os << text.c_str();
    CHECK_AT(buf.sink() == W<C>(r.want), l);
    CHECK_AT(os.width() == 0 && os.good(), l);
    // The text again with no width: plain.
    os << text.c_str();
    CHECK_AT(buf.sink() == W<C>(r.want) + text, l);
  }
  chunked_buf<C> buf(std::basic_string<C>(), area);
  std::basic_ostream<C> os(&buf);
  os << std::setw(3) << std::setfill(C('.')) << C('x') << std::left << std::setw(2) << C('y')
     << C('z');
  CHECK_AT(buf.sink() == W<C>("..xy.z"), label("character", area, type_name<C>()).text);
}

// A sink that refuses characters: the fill stops at the first refusal and
// the text is not written after a failed fill.
template <class C>
void refusing_sink() {
  struct row {
    const char* what;
    size_t limit;
    int width;
    bool left;
    const char* want;
  } const rows[] = {
      {"short write", 1, 0, false, "a"},
      {"fill refused", 2, 5, false, "**"},
      {"trailing fill refused", 3, 5, true, "ab*"},
      {"exact room", 5, 5, false, "***ab"},
  };
  for (const row& r : rows) {
    chunked_buf<C> buf(std::basic_string<C>(), 0, r.limit);
    std::basic_ostream<C> os(&buf);
    os.fill(C('*'));
    if (r.left) os << std::left;
    os.width(r.width);
    os << W<C>("ab").c_str();
    const bool fits = r.limit >= (r.width > 2 ? size_t(r.width) : 2);
    CHECK_AT(buf.sink() == W<C>(r.want), r.what);
    CHECK_AT(os.rdstate() == (fits ? ios::goodbit : ios::badbit), r.what);
  }
  chunked_buf<C> buf(std::basic_string<C>(), 0, 0);
  std::basic_ostream<C> os(&buf);
  os.put(C('x'));
  CHECK_EQ(os.rdstate(), ios::badbit);
  os.clear();
  const C two[] = {C('x'), C('y')};
  os.write(two, 2);
  CHECK_EQ(os.rdstate(), ios::badbit);
}

// A buffer whose underflow reports how often the tied stream's buffer had
// synced by then.
struct probe_buf : chunked_buf<char> {
  const chunked_buf<char>* tied;
  int syncs_seen;
  probe_buf(const char* src, const chunked_buf<char>* t)
      : chunked_buf<char>(src, 0), tied(t), syncs_seen(-1) {}
  int_type overflow(int_type c) override {
    if (syncs_seen < 0) syncs_seen = tied->count("sync");
    return chunked_buf<char>::overflow(c);
  }
};

// The tie is flushed before the operation and only while the stream is
// good; a stream with eofbit alone fails every sentry. unitbuf syncs after
// each guarded operation, but not while its exception leaves.
void sentry_tie_unitbuf() {
  chunked_buf<char> tied_buf("", 4096);
  std::ostream tied(&tied_buf);
  tied << "prompt";
  probe_buf buf("", &tied_buf);
  std::ostream os(&buf);
  os.tie(&tied);
  os.put('x');
  CHECK_EQ(buf.syncs_seen, 1);
  CHECK(tied_buf.sink() == "prompt");
  os.setstate(ios::eofbit);
  os.put('y');
  os << "more";
  CHECK_EQ(tied_buf.count("sync"), 1);
  CHECK_EQ(os.rdstate(), ios::eofbit | ios::failbit);
  CHECK(buf.sink() == "x");
  // With failbit in the mask the refused sentry throws from its constructor.
  os.clear(ios::eofbit);
  os.exceptions(ios::failbit);
  CHECK(run([&] { os.put('z'); }) == clear_failure);

  for (size_t area : area_sizes) {
    chunked_buf<char> ub("", area);
    std::ostream u(&ub);
    u << std::unitbuf;
    u << "ab";
    u.put('c');
    u.write("de", 2);
    CHECK_AT(ub.count("sync") == 3 && ub.sink() == "abcde", label("unitbuf", area, "char").text);
    u.flush();  // no sentry of its own: one sync
    CHECK_AT(ub.count("sync") == 4, label("flush", area, "char").text);
  }
  // The operation's exception passes without a sync.
  chunked_buf<char> tb("", 0);
  std::ostream t(&tb);
  t << std::unitbuf;
  tb.throw_from(fixtures::op_overflow);
  t.exceptions(ios::badbit);
  CHECK(run([&] { t.put('x'); }) == original);
  CHECK_EQ(tb.count("sync"), 0);
  CHECK(t.bad());
  // A failing or throwing sync under unitbuf is badbit, never an exception
  // out of the sentry, whatever the mask.
  chunked_buf<char> sb("", 4096);
  std::ostream s(&sb);
  s << std::unitbuf;
  s.exceptions(ios::badbit);
  sb.sync_result(-1);
  CHECK(run([&] { s.put('a'); }) == nothing);
  CHECK_EQ(s.rdstate(), ios::badbit);
  s.exceptions(ios::goodbit);
  s.clear();
  sb.sync_result(0);
  sb.throw_from(fixtures::op_sync);
  s.exceptions(ios::badbit);
  CHECK(run([&] { s.put('b'); }) == nothing);
  CHECK_EQ(s.rdstate(), ios::badbit);
  CHECK(sb.sink() == "ab");
}

// Each operation against a throwing buffer and each mask: no mask records
// the bit; the bit's mask lets the buffer's own exception out.
template <class C>
void exception_masks() {
  typedef std::basic_ostream<C> ostream_type;
  struct op {
    const char* what;
    int throws;
    ios::iostate bit;
    void (*run)(ostream_type&);
  } const ops[] = {
      {"put", fixtures::op_overflow, ios::badbit, [](ostream_type& o) { o.put(C('x')); }},
      {"write", fixtures::op_xsputn, ios::badbit,
       [](ostream_type& o) {
         const C s[] = {C('a'), C('b')};
         o.write(s, 2);
       }},
      {"string", fixtures::op_xsputn, ios::badbit,
       [](ostream_type& o) { o << W<C>("abc").c_str(); }},
      {"fill", fixtures::op_overflow, ios::badbit,
       [](ostream_type& o) { o << std::setw(4) << W<C>("abc").c_str(); }},
      {"flush", fixtures::op_sync, ios::badbit, [](ostream_type& o) { o.flush(); }},
      {"tellp", fixtures::op_seekoff, ios::badbit, [](ostream_type& o) { o.tellp(); }},
      {"seekp", fixtures::op_seekpos, ios::badbit,
       [](ostream_type& o) { o.seekp(typename ostream_type::pos_type(0)); }},
      {"streambuf", fixtures::op_overflow, ios::failbit,
       [](ostream_type& o) {
         chunked_buf<C> src(W<C>("xyz"), 0);
         o << &src;
       }},
  };
  for (const op& p : ops) {
    for (ios::iostate mask : {ios::goodbit, p.bit}) {
      chunked_buf<C> buf(std::basic_string<C>(), 0);
      ostream_type os(&buf);
      buf.throw_from(p.throws);
      os.exceptions(mask);
      const outcome got = run([&] { p.run(os); });
      const label l_(p.what, mask ? "masked" : "no mask", type_name<C>());
      const char* const l = l_;
      CHECK_AT(got == (mask ? original : nothing), l);
      CHECK_AT(os.rdstate() == p.bit, l);
    }
  }
  // A failed result under a failbit mask: the stream's own failure.
  chunked_buf<C> empty(std::basic_string<C>(), 7);
  chunked_buf<C> buf(std::basic_string<C>(), 7);
  ostream_type os(&buf);
  os.exceptions(ios::failbit);
  CHECK(run([&] { os << &empty; }) == clear_failure);
  CHECK_EQ(os.rdstate(), ios::failbit);
}

// Nulls: a null string sets badbit (through the mask); a null buffer is
// badbit even on a failed stream; an empty source is failbit.
template <class C>
void nulls_and_buffers(size_t area) {
  const label l_("nulls", area, type_name<C>());
  const char* const l = l_;
  chunked_buf<C> buf(std::basic_string<C>(), area);
  std::basic_ostream<C> os(&buf);
  os << static_cast<const C*>(nullptr);
  CHECK_AT(os.rdstate() == ios::badbit, l);
  os.clear();
  os << static_cast<const char*>(nullptr);
  CHECK_AT(os.rdstate() == ios::badbit, l);
  os.clear(ios::failbit);
  os << static_cast<std::basic_streambuf<C>*>(nullptr);
  CHECK_AT(os.rdstate() == (ios::failbit | ios::badbit), l);
  os.clear();
  os.exceptions(ios::badbit);
  CHECK_AT(run([&] { os << static_cast<const C*>(nullptr); }) == clear_failure, l);
  os.exceptions(ios::goodbit);
  os.clear();
  chunked_buf<C> src(W<C>("copied \xff whole"), area);
  os << &src;
  CHECK_AT(os.good() && buf.sink() == W<C>("copied \xff whole"), l);
  os << &src;  // drained
  CHECK_AT(os.rdstate() == ios::failbit, l);
}

// Narrow text and characters on a wide stream are widened by its ctype.
void widening() {
  chunked_buf<wchar_t> buf(L"", 7);
  std::wostream os(&buf);
  os << "narrow " << 'c' << L' ' << L"wide";
  os << std::setw(5) << std::setfill(L'-') << "ab";
  CHECK(buf.sink() == L"narrow c wide---ab");
  chunked_buf<char> nb("", 7);
  std::ostream n(&nb);
  n << static_cast<signed char>('s') << static_cast<unsigned char>(0xff)
    << reinterpret_cast<const unsigned char*>("u") << reinterpret_cast<const signed char*>("s");
#if __cplusplus >= 201703L
  n << nullptr;
  os << nullptr;
  CHECK(nb.sink() == "s\xffusnullptr");
  CHECK(buf.sink() == L"narrow c wide---abnullptr");
#endif
}

// endl, ends and flush; endl without a ctype throws bad_cast and leaves
// the state alone.
template <class C>
void manipulators(size_t area) {
  const label l_("manipulators", area, type_name<C>());
  const char* const l = l_;
  chunked_buf<C> buf(std::basic_string<C>(), area);
  std::basic_ostream<C> os(&buf);
  os << W<C>("a").c_str() << std::endl << std::ends << std::flush;
  CHECK_AT(buf.sink() == W<C>("a\n") + C(0), l);
  CHECK_AT(buf.count("sync") == 2, l);
  CHECK_AT(os.good(), l);
}

void endl_without_ctype() {
  chunked_buf<char16_t> buf(u"", 7);
  std::basic_ostream<char16_t> os(&buf);
  bool bad_cast = false;
  try {
    os << std::endl;
  } catch (const std::bad_cast&) {
    bad_cast = true;
  }
  CHECK(bad_cast && os.good());
  CHECK_EQ(buf.count("sync"), 0);
}

// Seeks and positions: no sentry, a failed stream is not asked, -1 is
// failbit.
template <class C>
void seeks() {
  chunked_buf<C> buf(std::basic_string<C>(), 7);
  std::basic_ostream<C> os(&buf);
  CHECK_EQ(std::streamoff(os.tellp()), -1);
  CHECK_EQ(buf.count("seekoff"), 1);
  os.seekp(3, ios::beg);
  CHECK_EQ(os.rdstate(), ios::failbit);
  CHECK_EQ(std::streamoff(os.tellp()), -1);
  os.seekp(typename std::basic_ostream<C>::pos_type(0));
  CHECK(buf.count("seekoff") == 2 && buf.count("seekpos") == 0);
  os.clear(ios::eofbit);  // not failed: asked
  os.seekp(typename std::basic_ostream<C>::pos_type(0));
  CHECK_EQ(buf.count("seekpos"), 1);
}

template <class C>
void move_and_swap() {
  chunked_buf<C> a(std::basic_string<C>(), 7), b(std::basic_string<C>(), 7);
  movable<std::basic_ostream<C>> x(&a);
  x.width(9);
  x.setstate(ios::eofbit);
  movable<std::basic_ostream<C>> y(static_cast<movable<std::basic_ostream<C>>&&>(x));
  CHECK(y.rdbuf() == nullptr && y.width() == 9 && y.rdstate() == ios::eofbit);
  y.set_rdbuf(&b);
  movable<std::basic_ostream<C>> z(&a);
  z.swap_with(y);
  CHECK(z.width() == 9 && z.rdstate() == ios::eofbit && y.width() == 0 && y.good());
  CHECK(z.rdbuf() == &a && y.rdbuf() == &b);  // the buffers stay
  // A default-built stream has no buffer: badbit.
  struct def : std::basic_ostream<C> {
    def() {}
  } d;
  CHECK_EQ(d.rdstate(), ios::badbit);
}

}  // namespace

int main() {
  for (size_t area : area_sizes) {
    padding<char>(area);
    padding<wchar_t>(area);
    nulls_and_buffers<char>(area);
    nulls_and_buffers<wchar_t>(area);
    manipulators<char>(area);
    manipulators<wchar_t>(area);
  }
  refusing_sink<char>();
  refusing_sink<wchar_t>();
  sentry_tie_unitbuf();
  exception_masks<char>();
  exception_masks<wchar_t>();
  widening();
  endl_without_ctype();
  seeks<char>();
  seeks<wchar_t>();
  move_and_swap<char>();
  move_and_swap<wchar_t>();
  return check::report();
}
