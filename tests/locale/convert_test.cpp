// wstring_convert and wbuffer_convert over the library's converters:
// round trips, byte order marks written once, the count converted, errors
// as exceptions or as the strings given, and a stream buffer reading and
// writing through a converter with characters cut by its buffer's edge.
#include <codecvt>
#include <locale>
#include <stdexcept>
#include <string>

#include "check.h"
#include "codecvt_fixtures.h"
#include "stream_fixtures.h"

namespace {

// The locale's wide converter, owned the way wstring_convert needs.
struct utf8_locale_cvt : std::codecvt_byname<wchar_t, char, std::mbstate_t> {
  utf8_locale_cvt() : codecvt_byname("C.UTF-8") {}
  ~utf8_locale_cvt() {}
};

void strings() {
  std::wstring_convert<std::codecvt_utf8<wchar_t> > u8;
  const std::wstring w = u8.from_bytes("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  CHECK(w == std::wstring({L'a', L'\xE9', L'\x20AC', wchar_t(0x1F600)}));
  CHECK_EQ(u8.converted(), 10u);
  CHECK(u8.to_bytes(w) == "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  CHECK_EQ(u8.converted(), 4u);
  CHECK(u8.from_bytes("").empty() && u8.to_bytes(L"").empty());
  CHECK(u8.from_bytes('A') == L"A");

  // Long input: every character at its longest.
  std::wstring many(5000, wchar_t(0x10FFFF));
  const std::string bytes = u8.to_bytes(many);
  CHECK_EQ(bytes.size(), 20000u);
  CHECK(u8.from_bytes(bytes) == many);

  std::wstring_convert<std::codecvt_utf8_utf16<char16_t>, char16_t> u16;
  CHECK(u16.from_bytes("\xF0\x9F\x98\x80z") == u"\U0001F600z");
  CHECK(u16.to_bytes(u"\U0001F600z") == "\xF0\x9F\x98\x80z");

  // A mark is written once, however the output grows.
  std::wstring_convert<std::codecvt_utf16<char32_t, 0x10ffff, std::generate_header>, char32_t> be;
  const std::string marked = be.to_bytes(std::u32string(100, U'A'));
  CHECK_EQ(marked.size(), 202u);
  CHECK(marked.compare(0, 4, "\xFE\xFF\x00\x41", 4) == 0);
  std::wstring_convert<std::codecvt_utf8<wchar_t, 0x10ffff, std::generate_header> > bom8;
  const std::string euros = bom8.to_bytes(std::wstring(1000, L'\x20AC'));
  CHECK_EQ(euros.size(), 3003u);
  CHECK(euros.compare(0, 6, "\xEF\xBB\xBF\xE2\x82\xAC") == 0 &&
        euros.find("\xEF\xBB\xBF", 3) == std::string::npos);

  std::wstring_convert<utf8_locale_cvt> loc;
  CHECK(loc.from_bytes(std::string("x\0y", 3)) == std::wstring(L"x\0y", 3));
  CHECK(loc.to_bytes(L"\x20AC") == "\xE2\x82\xAC");
}

// The text of the range_error f throws, "" for none. A copy: the
// exception is gone after its handler.
template <class Fn>
std::string range_error_text(Fn f) {
  try {
    f();
  } catch (const std::range_error& e) {
    return e.what();
  }
  return "";
}

void errors() {
  std::wstring_convert<std::codecvt_utf8<wchar_t> > u8;
  CHECK_STR(range_error_text([&] { u8.from_bytes("ab\xFF"); }).c_str(),
            "wstring_convert::from_bytes");
  CHECK_EQ(u8.converted(), 2u);
  CHECK_STR(range_error_text([&] { u8.from_bytes("ab\xE2\x82"); }).c_str(),  // cut short
            "wstring_convert::from_bytes");
  CHECK_EQ(u8.converted(), 2u);
  CHECK_STR(range_error_text([&] { u8.to_bytes(std::wstring(1, wchar_t(0x110000))); }).c_str(),
            "wstring_convert::to_bytes");

  std::wstring_convert<std::codecvt_utf8<wchar_t> > quiet("?bytes", L"?wide");
  CHECK(quiet.from_bytes("\xC0\x80") == L"?wide");
  // A surrogate has no UTF-8 form, either way.
  CHECK(quiet.to_bytes(std::wstring(1, wchar_t(0xD800))) == "?bytes");
  CHECK(quiet.from_bytes("a\xED\xA0\x80") == L"?wide");
  std::wstring_convert<std::codecvt_utf8_utf16<char16_t>, char16_t> pairs;
  CHECK(pairs.from_bytes("\xF0\x9F\x98\x80") == u"\U0001F600" &&
        pairs.to_bytes(u"\U0001F600") == "\xF0\x9F\x98\x80");
  CHECK_STR(range_error_text([&] { pairs.from_bytes("\xED\xA0\xBD\xED\xB8\x80"); }).c_str(),
            "wstring_convert::from_bytes");
  CHECK(quiet.to_bytes(std::wstring(1, wchar_t(0x110000))) == "?bytes");

  std::wstring_convert<utf8_locale_cvt> loc;
  CHECK_STR(range_error_text([&] { loc.to_bytes(std::wstring(1, wchar_t(0xDC00))); }).c_str(),
            "wstring_convert::to_bytes");
  CHECK_STR(range_error_text([&] { loc.from_bytes("ab\xED\xB0\x80"); }).c_str(),
            "wstring_convert::from_bytes");
}

// Converters that are not Unicode: a stateful one, whose end returns to
// the initial state, and a fixed-width one twice as long outside. A
// short first output grows by what the part converted says (few calls),
// or, for a converter that writes something at every call's start (here
// the '>' of a shifted state), converts again in one call.
void test_converters() {
  std::wstring w;
  std::string shifted;
  for (int i = 0; i < 1000; ++i) {
    w += L"aB";
    shifted += "a<b>";
  }
  std::wstring_convert<fixtures::shift_cvt<wchar_t> > sh;
  CHECK(sh.to_bytes(w) == shifted);
  CHECK(sh.to_bytes(L"xYZ") == "x<yz>");
  CHECK(sh.from_bytes(shifted) == w);
  CHECK(sh.from_bytes("<ab>c<") == L"ABc");  // a final shift byte is whole

  fixtures::hex_cvt<wchar_t>* hex = new fixtures::hex_cvt<wchar_t>;
  std::wstring_convert<fixtures::hex_cvt<wchar_t> > hx(hex);
  std::string hexes;
  for (int i = 0; i < 3000; ++i) hexes += "7a";
  CHECK(hx.to_bytes(std::wstring(3000, L'z')) == hexes);
  CHECK(hex->calls().out <= 3);
  CHECK(hx.from_bytes(hexes) == std::wstring(3000, L'z'));
  CHECK_STR(range_error_text([&] { hx.from_bytes("7a7"); }).c_str(), "wstring_convert::from_bytes");
  CHECK_EQ(hx.converted(), 2u);
}

// A byte stream buffer over a string: reads hand out at most `chunk` bytes
// at a time, writes append.
struct bytes_buf : std::streambuf {
  std::string data;
  size_t pos = 0;
  size_t chunk;
  explicit bytes_buf(const std::string& s, size_t c = 1000) : data(s), chunk(c) {}

 protected:
  std::streamsize xsgetn(char* s, std::streamsize n) override {
    size_t k = data.size() - pos;
    if (k > chunk) k = chunk;
    if (k > static_cast<size_t>(n)) k = static_cast<size_t>(n);
    data.copy(s, k, pos);
    pos += k;
    return static_cast<std::streamsize>(k);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    data.append(s, static_cast<size_t>(n));
    return n;
  }
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) data += traits_type::to_char_type(c);
    return traits_type::not_eof(c);
  }
};

// wbuffer_convert over byte buffers of every area size: a stateful
// encoding read across their edges, and written so that it ends in the
// initial state; a buffer only read from writes nothing at its end.
void buffers_with_states() {
  for (size_t area : fixtures::area_sizes) {
    fixtures::chunked_buf<char> bytes("x<yz>w <ab>\nc<d", area);
    std::wstring got;
    {
      std::wbuffer_convert<fixtures::shift_cvt<wchar_t> > conv(&bytes);
      for (std::wstreambuf::int_type c; (c = conv.sbumpc()) != std::char_traits<wchar_t>::eof();)
        got += std::char_traits<wchar_t>::to_char_type(c);
    }
    CHECK_AT(got == L"xYZw AB\ncD", "read");
    CHECK_AT(bytes.sink().empty(), "read");

    fixtures::chunked_buf<char> sink("", area);
    {
      std::wbuffer_convert<fixtures::shift_cvt<wchar_t> > conv(&sink);
      CHECK(conv.sputn(L"aBC", 3) == 3);
      CHECK(conv.pubsync() == 0);
      CHECK_AT(sink.sink() == "a<bc", "sync");
      CHECK(conv.sputn(L"D", 1) == 1);
    }
    CHECK_AT(sink.sink() == "a<bcd>", "end");
  }
}

void buffers() {
  // 600 characters of two, three and four bytes: some cut by every read.
  std::string text;
  std::wstring want;
  for (int i = 0; i < 200; ++i) {
    text += "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
    want += L'\xE9';
    want += L'\x20AC';
    want += wchar_t(0x1F600);
  }
  for (size_t chunk : {size_t(1), size_t(7), size_t(1000)}) {
    bytes_buf src(text, chunk);
    std::wbuffer_convert<std::codecvt_utf8<wchar_t> > conv(&src);
    std::wstring got;
    for (;;) {
      const std::wstreambuf::int_type c = conv.sbumpc();
      if (c == std::char_traits<wchar_t>::eof()) break;
      got += std::char_traits<wchar_t>::to_char_type(c);
    }
    CHECK_AT(got == want, "read");
  }

  // Invalid bytes end the input where they start.
  bytes_buf bad(
      "ab\xFF"
      "cd");
  std::wbuffer_convert<std::codecvt_utf8<wchar_t> > conv(&bad);
  CHECK(conv.sbumpc() == L'a' && conv.sbumpc() == L'b');
  CHECK(conv.sgetc() == std::char_traits<wchar_t>::eof());

  bytes_buf out("");
  {
    std::wbuffer_convert<std::codecvt_utf8<wchar_t> > w(&out);
    CHECK(w.rdbuf() == &out);
    for (size_t i = 0; i < want.size(); i += 50) CHECK(w.sputn(want.data() + i, 50) == 50);
    CHECK(w.pubsync() == 0);
    CHECK(out.data == text);
    w.sputc(L'z');
  }  // flushed on destruction
  CHECK(out.data == text + "z");

  std::wbuffer_convert<std::codecvt_utf8<wchar_t> > none;
  CHECK(none.rdbuf() == nullptr);
  CHECK(none.sgetc() == std::char_traits<wchar_t>::eof());
}

}  // namespace

int main() {
  strings();
  errors();
  test_converters();
  buffers();
  buffers_with_states();
  return check::report();
}
