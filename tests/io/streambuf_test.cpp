// The stream buffer base: its defaults, the public members at the areas'
// ends (every area size of the chunked fixture, char and wchar_t), the bulk
// copies, __copy_streambufs_eof and the buffer iterators.
#include <iterator>
#include <locale>
#include <streambuf>
#include <string>

#include "check.h"
#include "stream_fixtures.h"

using fixtures::chunked_buf;
using fixtures::widen_ascii;

namespace {

// The base's own virtuals.
template <class C>
struct plain_buf : std::basic_streambuf<C> {
  using std::basic_streambuf<C>::setg;
  using std::basic_streambuf<C>::setp;
  using std::basic_streambuf<C>::gptr;
  using std::basic_streambuf<C>::pptr;
};

template <class C>
void fresh_base() {
  typedef std::char_traits<C> T;
  plain_buf<C> b;
  CHECK(T::eq_int_type(b.sgetc(), T::eof()));
  CHECK(T::eq_int_type(b.sbumpc(), T::eof()));
  CHECK(T::eq_int_type(b.snextc(), T::eof()));
  CHECK(T::eq_int_type(b.sputc(C('x')), T::eof()));
  CHECK(T::eq_int_type(b.sungetc(), T::eof()));
  CHECK(T::eq_int_type(b.sputbackc(C('x')), T::eof()));
  CHECK_EQ(b.in_avail(), 0);
  CHECK_EQ(std::streamoff(b.pubseekoff(0, std::ios_base::cur)), -1);
  CHECK_EQ(std::streamoff(b.pubseekpos(typename T::pos_type(3))), -1);
  CHECK_EQ(b.pubsync(), 0);
  CHECK(b.pubsetbuf(nullptr, 0) == &b);
  C out[4];
  CHECK_EQ(b.sgetn(out, 4), 0);
  CHECK_EQ(b.sputn(out, 4), 0);
  CHECK(b.getloc() == std::locale());
}

// Reading the whole source through sbumpc/sgetc/snextc, sgetn in odd
// pieces, and stepping back across area boundaries.
template <class C>
void reads(size_t area) {
  typedef std::char_traits<C> T;
  const std::basic_string<C> src = widen_ascii<C>("the quick brown fox jumps over the lazy dog");
  char label[32];
  snprintf(label, sizeof label, "area %zu", area);
  {
    chunked_buf<C> b(src, area);
    std::basic_string<C> got;
    for (typename T::int_type c = b.sgetc(); !T::eq_int_type(c, T::eof()); c = b.snextc())
      got += T::to_char_type(c);
    CHECK_AT(got == src, label);
    CHECK_AT(T::eq_int_type(b.sbumpc(), T::eof()), label);
  }
  {
    chunked_buf<C> b(src, area);
    std::basic_string<C> got;
    C piece[5];
    std::streamsize n;
    while ((n = b.sgetn(piece, 5)) > 0) got.append(piece, n);
    CHECK_AT(got == src, label);
    CHECK_AT(b.sgetn(piece, 5) == 0, label);
  }
  {
    // Back over each area boundary: sungetc, then sputbackc of the same
    // character and of a different one (which the read-only source
    // refuses through pbackfail).
    chunked_buf<C> b(src, area);
    for (size_t i = 0; i < 10; ++i) b.sbumpc();
    CHECK_AT(T::eq_int_type(b.sungetc(), T::to_int_type(src[9])), label);
    CHECK_AT(T::eq_int_type(b.sputbackc(src[8]), T::to_int_type(src[8])), label);
    b.clear_calls();
    CHECK_AT(T::eq_int_type(b.sputbackc(C('#')), T::eof()), label);
    CHECK_AT(b.count("pbackfail") == 1, label);
    CHECK_AT(b.position() == 8, label);
    CHECK_AT(T::eq_int_type(b.sbumpc(), T::to_int_type(src[8])), label);
    // At the start nothing goes back.
    chunked_buf<C> c(src, area);
    CHECK_AT(T::eq_int_type(c.sungetc(), T::eof()), label);
  }
  {
    // in_avail: the area's characters, or showmanyc() when it is empty.
    chunked_buf<C> b(src, area);
    b.clear_calls();
    const std::streamsize avail = b.in_avail();
    CHECK_AT(avail == static_cast<std::streamsize>(src.size()), label);
    CHECK_AT(b.count("showmanyc") == 1, label);
    b.sgetc();
    if (area)
      CHECK_AT(b.in_avail() == static_cast<std::streamsize>(area < src.size() ? area : src.size()),
               label);
  }
}

template <class C>
void writes(size_t area) {
  const std::basic_string<C> text = widen_ascii<C>("pack my box with five dozen liquor jugs");
  char label[32];
  snprintf(label, sizeof label, "area %zu", area);
  {
    chunked_buf<C> b(std::basic_string<C>(), area);
    for (size_t i = 0; i < 3; ++i) b.sputc(text[i]);
    CHECK_AT(b.sputn(text.data() + 3, static_cast<std::streamsize>(text.size() - 3)) ==
                 static_cast<std::streamsize>(text.size() - 3),
             label);
    CHECK_AT(b.sink() == text, label);
  }
  {
    // A sink that takes 10 characters: sputn reports exactly what went.
    chunked_buf<C> b(std::basic_string<C>(), area, 10);
    const std::streamsize n = b.sputn(text.data(), static_cast<std::streamsize>(text.size()));
    // The sink's 10 and at most a put area's worth still pending.
    CHECK_AT(n >= 10 && n <= static_cast<std::streamsize>(10 + area), label);
    CHECK_AT(b.sink() == text.substr(0, static_cast<size_t>(n)), label);
  }
}

// The default xsputn fills the put area with one copy, then hands each
// further character to overflow; the default xsgetn likewise.
void bulk_defaults() {
  struct three : std::basic_streambuf<char> {
    char area[3];
    std::string spilled;
    const char* src = "xyz";
    three() {
      setp(area, area + 3);
      setg(const_cast<char*>(src), const_cast<char*>(src), const_cast<char*>(src) + 3);
    }
    int_type overflow(int_type c) override {
      spilled += char(c);
      return c;
    }
    int uflows = 0;
    int_type uflow() override {
      ++uflows;
      return uflows <= 2 ? 'a' + uflows : traits_type::eof();
    }
  } b;
  CHECK_EQ(b.sputn("12345", 5), 5);
  CHECK(std::string(b.area, 3) == "123");
  CHECK(b.spilled == "45");
  char got[8] = {};
  CHECK_EQ(b.sgetn(got, 8), 5);
  CHECK(std::string(got) == "xyzbc");
  CHECK_EQ(b.uflows, 3);
}

// 0xFF is the character 255, never end-of-file.
void high_byte() {
  chunked_buf<char> b(std::string("\xff\x80", 2), 2);
  CHECK_EQ(b.sgetc(), 255);
  CHECK_EQ(b.sbumpc(), 255);
  CHECK_EQ(b.sbumpc(), 0x80);
  CHECK_EQ(b.sputc('\xff'), 255);
  CHECK_EQ(b.sputbackc('\x80'), 0x80);
  chunked_buf<char> z(std::string("\xff", 1), 0);
  CHECK_EQ(z.sgetc(), 255);
  std::istreambuf_iterator<char> it(&z), end;
  CHECK(it != end);
  CHECK_EQ(static_cast<unsigned char>(*it), 0xff);
}

// Runs go with one sputn, single characters with sputc/snextc; ineof
// tells a source's end from a sink's refusal.
void copy_streambufs() {
  const std::string src = "copy every character of this source across";
  for (size_t in_area : fixtures::area_sizes) {
    for (size_t out_area : fixtures::area_sizes) {
      chunked_buf<char> in(src, in_area), out(std::string(), out_area);
      bool ineof = false;
      CHECK_EQ(std::__copy_streambufs_eof(&in, &out, ineof),
               static_cast<std::streamsize>(src.size()));
      CHECK(ineof);
      CHECK(out.sink() == src);
      if (in_area >= 2) CHECK(in.count("uflow") == 0);
    }
  }
  // A sink that refuses the 11th character.
  for (size_t in_area : fixtures::area_sizes) {
    chunked_buf<char> in(src, in_area), out(std::string(), 0, 10);
    bool ineof = true;
    CHECK_EQ(std::__copy_streambufs_eof(&in, &out, ineof), 10);
    CHECK(!ineof);
    CHECK(out.sink() == src.substr(0, 10));
    // What was not taken is still in the source.
    CHECK_EQ(in.position(), 10u);
  }
  chunked_buf<wchar_t> win(L"wide", 1), wout(std::wstring(), 7);
  CHECK_EQ(std::__copy_streambufs(&win, &wout), 4);
  CHECK(wout.sink() == L"wide");
  // An empty source: nothing copied, at its end.
  chunked_buf<char> empty(std::string(), 2), sink(std::string(), 2);
  bool ineof = false;
  CHECK_EQ(std::__copy_streambufs_eof(&empty, &sink, ineof), 0);
  CHECK(ineof);
}

// pubimbue: the virtual runs while the buffer still has the old locale;
// a throwing imbue leaves it.
void imbue_order() {
  struct watch : std::basic_streambuf<char> {
    bool saw_old = false;
    void imbue(const std::locale& loc) override {
      saw_old = getloc() == std::locale::classic() && !(loc == std::locale::classic());
    }
  } b;
  const std::locale other(std::locale::classic(), new std::ctype<char>);
  const std::locale old = b.pubimbue(other);
  CHECK(old == std::locale::classic());
  CHECK(b.saw_old);
  CHECK(b.getloc() == other);
  chunked_buf<char> t(std::string(), 1);
  t.throw_from(fixtures::op_imbue);
  bool thrown = false;
  try {
    t.pubimbue(other);
  } catch (const fixtures::fixture_error&) {
    thrown = true;
  }
  CHECK(thrown);
  CHECK(t.getloc() == std::locale::classic());
}

// Exceptions of the virtuals pass through the public members.
void throwing_virtuals() {
  chunked_buf<char> b("abc", 0);
  b.throw_from(fixtures::op_underflow | fixtures::op_overflow);
  int caught = 0;
  try {
    b.sgetc();
  } catch (const fixtures::fixture_error&) {
    ++caught;
  }
  try {
    b.sputc('x');
  } catch (const fixtures::fixture_error&) {
    ++caught;
  }
  CHECK_EQ(caught, 2);
}

template <class C>
void iterators(size_t area) {
  typedef std::istreambuf_iterator<C> in_it;
  const std::basic_string<C> src = widen_ascii<C>("iterate");
  chunked_buf<C> b(src, area);
  in_it it(&b), end;
  std::basic_string<C> got;
  for (; it != end; ++it) got += *it;
  CHECK(got == src);
  // At the end the iterator became the end-of-stream iterator.
  CHECK(it == end && end == it);
  // Postfix keeps the character it stood on.
  chunked_buf<C> c(src, area);
  in_it p(&c);
  CHECK(*p++ == C('i'));
  CHECK(*p == C('t'));
  // Two iterators on one buffer read the same character.
  in_it q(&c);
  CHECK(*q == C('t') && q.equal(p));
  // An empty buffer equals the end iterator.
  chunked_buf<C> e(std::basic_string<C>(), area);
  CHECK(in_it(&e) == end);

  // The output iterator fails on the first refused character and stays
  // failed.
  chunked_buf<C> out(std::basic_string<C>(), area, 3);
  std::ostreambuf_iterator<C> o(&out);
  const std::basic_string<C> word = widen_ascii<C>("word");
  for (size_t i = 0; i < word.size() + area + 3; ++i) *o++ = word[i % word.size()];
  CHECK(o.failed());
  CHECK(out.sink().substr(0, 3) == word.substr(0, 3));
  std::ostreambuf_iterator<C> none(static_cast<std::basic_streambuf<C>*>(nullptr));
  CHECK(none.failed());
  chunked_buf<C> wide(std::basic_string<C>(), area);
  std::ostreambuf_iterator<C> w(&wide);
  w._M_put(word.data(), 4);
  CHECK(!w.failed() && wide.sink() == word);
}

// Copies, assignment and swap of the base carry the areas and the locale.
void copy_and_swap() {
  struct open : std::basic_streambuf<char> {
    open() = default;
    open(const open& o) : std::basic_streambuf<char>(o) {}
    open& operator=(const open& o) {
      std::basic_streambuf<char>::operator=(o);
      return *this;
    }
    using std::basic_streambuf<char>::swap;
    using std::basic_streambuf<char>::setg;
    using std::basic_streambuf<char>::setp;
    using std::basic_streambuf<char>::gptr;
    using std::basic_streambuf<char>::pptr;
    using std::basic_streambuf<char>::eback;
    using std::basic_streambuf<char>::epptr;
  };
  char g[4] = "abc", p[4];
  open a;
  a.setg(g, g + 1, g + 3);
  a.setp(p, p + 4);
  const std::locale other(std::locale::classic(), new std::ctype<char>);
  a.pubimbue(other);
  open b(a);
  CHECK(b.eback() == g && b.gptr() == g + 1 && b.pptr() == p && b.getloc() == other);
  open c;
  c = a;
  CHECK(c.gptr() == g + 1 && c.epptr() == p + 4 && c.getloc() == other);
  open d;
  d.swap(a);
  CHECK(d.gptr() == g + 1 && d.getloc() == other);
  CHECK(a.gptr() == nullptr && a.pptr() == nullptr && a.getloc() == std::locale());
}

}  // namespace

int main() {
  fresh_base<char>();
  fresh_base<wchar_t>();
  for (size_t area : fixtures::area_sizes) {
    reads<char>(area);
    reads<wchar_t>(area);
    writes<char>(area);
    writes<wchar_t>(area);
    iterators<char>(area);
    iterators<wchar_t>(area);
  }
  bulk_defaults();
  high_byte();
  copy_streambufs();
  imbue_order();
  throwing_virtuals();
  copy_and_swap();
  return check::report();
}
