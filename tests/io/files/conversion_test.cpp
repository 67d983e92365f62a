// The file buffer converting through its locale's codecvt: UTF-8 wide
// streams across get-area boundaries, the failures of bad input with their
// exact texts, and the test converters of fixed width, variable width and
// with shift states (unshift at close, seeks refused or computed, a
// change of converter while reading).
#include <fstream>
#include <locale>
#include <string>

#include "check.h"
#include "codecvt_fixtures.h"
#include "files.h"

namespace {

typedef std::ios_base I;
typedef std::char_traits<wchar_t> WT;

files::scratch_dir scratch;

template <class Cvt>
std::locale with() {
  return std::locale(std::locale::classic(), new Cvt);
}

template <class B>
std::basic_string<typename B::char_type> drain(B& b) {
  std::basic_string<typename B::char_type> s;
  for (typename B::int_type c; !B::traits_type::eq_int_type(c = b.sbumpc(), B::traits_type::eof());)
    s += B::traits_type::to_char_type(c);
  return s;
}

// The text of a failure thrown by the file buffer, "" when none was.
template <class F>
std::string failure_text(F f) {
  try {
    f();
  } catch (const I::failure& e) {
    return e.what();
  }
  return "";
}

// Characters of 1, 2, 3 and 4 bytes, more of them than one get area holds,
// out through one stream and back in through it after a seek.
void utf8_round_trip() {
  const std::string path = scratch.path("utf8");
  const std::locale utf8("C.UTF-8");
  const wchar_t cycle[] = {L'a', wchar_t(0xE9), wchar_t(0x20AC), wchar_t(0x1F600), L'\n'};
  const char* const encoded[] = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\n"};
  std::wstring text;
  std::string bytes;
  for (int i = 0; i < 12000; ++i) {
    text += cycle[i % 5];
    bytes += encoded[i % 5];
  }
  std::wfstream f;
  f.imbue(utf8);
  f.open(path, I::in | I::out | I::trunc);
  f << text;
  CHECK(f.good() && f.seekg(0) && files::contents(path) == bytes);
  std::wstring line, back;
  while (std::getline(f, line)) back += line + L'\n';
  CHECK(back == text);
  f.close();

  // Positions inside the converted get area come back to the same place.
  std::wfilebuf b;
  b.pubimbue(utf8);
  b.open(path, I::in);
  for (int i = 0; i < 9000; ++i) b.sbumpc();
  const std::wfilebuf::pos_type pos = b.pubseekoff(0, I::cur, I::in);
  CHECK(std::streamoff(pos) == 9000 / 5 * 11);
  std::wstring five;
  for (int i = 0; i < 5; ++i) five += WT::to_char_type(b.sbumpc());
  CHECK(b.pubseekpos(pos) == pos && five == text.substr(9000, 5));
  CHECK(drain(b) == text.substr(9000));
  // A variable-width encoding is sought only by 0.
  CHECK(b.pubseekoff(1, I::beg) == std::wfilebuf::pos_type(-1) &&
        b.pubseekoff(0, I::beg) == std::wfilebuf::pos_type(0));
}

// Bad input: the complete characters first, then the failure, with the
// exact text.
void bad_input() {
  const std::locale utf8("C.UTF-8");
  const struct {
    const char* bytes;
    const char* text;
  } cases[] = {
      {"ab\xE2\x82", "basic_filebuf::underflow incomplete character in file: iostream error"},
      {"ab\xFF"
       "cd",
       "basic_filebuf::underflow invalid byte sequence in file: iostream error"},
      {"ab\xC3", "basic_filebuf::underflow incomplete character in file: iostream error"},
  };
  const std::string path = scratch.path("bad");
  for (const auto& c : cases) {
    files::write_file(path, c.bytes);
    std::wfilebuf b;
    b.pubimbue(utf8);
    b.open(path, I::in);
    CHECK_AT(b.sbumpc() == L'a' && b.sbumpc() == L'b', c.text);
    CHECK_AT(failure_text([&] { b.sbumpc(); }) == c.text, c.text);

    // A stream records it as badbit, or rethrows it under the mask.
    std::wifstream in;
    in.imbue(utf8);
    in.open(path);
    std::wstring s;
    in >> s;
    CHECK_AT(in.bad(), c.text);
  }
}

// Bad bytes wherever the reads of a small buffer cut them: the characters
// before them come out, then the same failure as from one read.
void bad_input_across_reads() {
  const std::locale utf8("C.UTF-8");
  const char* const invalid =
      "basic_filebuf::underflow invalid byte sequence in file: iostream error";
  const struct {
    const char* bad;
    const char* after;  // the rest of the file
    const char* text;
  } cases[] = {
      {"\xFF", "tail", invalid},
      {"\xC0\x80", "tail", invalid},
      {"\xE0\x80\x80", "tail", invalid},
      {"\xED\xA0\x80", "tail", invalid},
      {"\xE2\x82", "tail", invalid},
      {"\xF0\x9F\x98", "", "basic_filebuf::underflow incomplete character in file: iostream error"},
  };
  const char* const pieces[] = {"a", "b", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                "x", "yz"};
  const wchar_t* const wide[] = {L"a", L"b", L"\xE9", L"\x20AC", L"\x1F600", L"x", L"yz"};
  const std::string path = scratch.path("bad-across");
  for (const auto& c : cases)
    for (size_t first = 0; first < 7; ++first)
      for (std::streamsize size : {2, 3, 4, 5, 9, 64}) {
        std::string bytes;
        std::wstring want;
        for (size_t i = first; i < 7; ++i) {
          bytes += pieces[i];
          want += wide[i];
        }
        files::write_file(path, bytes + c.bad + c.after);
        std::wfilebuf b;
        wchar_t area[64];
        b.pubsetbuf(area, size);
        b.pubimbue(utf8);
        b.open(path, I::in);
        std::wstring got;
        const std::string text = failure_text([&] {
          for (WT::int_type ch; !WT::eq_int_type(ch = b.sbumpc(), WT::eof());)
            got += WT::to_char_type(ch);
        });
        CHECK_AT(text == c.text, c.text);
        CHECK_AT(got == want, c.text);
      }
}

// Converters of the test fixtures on both character types: the external
// form in the file, what reads back, and how seeks are computed.
template <class C>
void fixtures_of() {
  typedef std::basic_filebuf<C> buf;
  typedef std::basic_string<C> str;
  const std::string path = scratch.path("fixture");
  const str text = {C('x'), C('Y'), C('Z'), C('w'), C('A'), C('B')};

  // Shift states: the run of capitals is ended by unshift at close.
  buf b;
  b.pubimbue(with<fixtures::shift_cvt<C>>());
  b.open(path, I::out | I::trunc);
  CHECK(b.sputn(text.data(), 6) == 6 && b.close() == &b && files::contents(path) == "x<yz>w<ab>");
  b.open(path, I::in);
  CHECK(b.pubseekoff(5, I::beg) == typename buf::pos_type(-1) &&
        b.pubseekoff(0, I::beg) == typename buf::pos_type(0));
  CHECK(drain(b) == text);
  b.pubseekoff(0, I::beg);
  CHECK(b.sbumpc() == 'x');
  // A new converter while reading a stateful encoding is refused: the
  // next conversion fails.
  b.pubimbue(with<fixtures::hex_cvt<C>>());
  bool bad_cast = false;
  try {
    drain(b);
  } catch (const std::bad_cast&) {
    bad_cast = true;
  }
  CHECK(bad_cast);
  b.close();

  // Fixed width: offsets are counted in characters, two bytes each.
  buf h;
  h.pubimbue(with<fixtures::hex_cvt<C>>());
  h.open(path, I::in | I::out | I::trunc);
  CHECK(h.sputn(text.data(), 6) == 6 && h.pubseekoff(3, I::beg) == typename buf::pos_type(6));
  CHECK(files::contents(path) == "78595a774142");
  CHECK(h.sbumpc() == 'w' && h.sbumpc() == 'A' &&
        h.pubseekoff(0, I::cur) == typename buf::pos_type(10));
  CHECK(h.pubseekoff(-3, I::cur) == typename buf::pos_type(4) && h.sbumpc() == 'Z');
  CHECK(h.sputc(C('!')) == '!' && h.pubseekoff(-1, I::end) == typename buf::pos_type(10));
  CHECK(h.sbumpc() == 'B' && files::contents(path) == "78595a214142");
  h.close();

  // A character without an external form fails the write, and close
  // still closes.
  buf s;
  s.pubimbue(with<fixtures::shift_cvt<C>>());
  s.open(path, I::out | I::trunc);
  s.sputc(C('<'));
  CHECK(failure_text([&] { s.close(); }) ==
        "basic_filebuf::_M_convert_to_external conversion error: iostream error");
  CHECK(!s.is_open());

  // Variable width, read one byte at a time where a character is split
  // across reads.
  str mixed;
  for (int i = 0; i < 9000; ++i) mixed += C(i % 3 == 0 ? '%' : i % 3 == 1 ? '\n' : 'q');
  buf e;
  e.pubimbue(with<fixtures::escape_cvt<C>>());
  e.open(path, I::out | I::trunc);
  CHECK(e.sputn(mixed.data(), std::streamsize(mixed.size())) == std::streamsize(mixed.size()) &&
        e.close() == &e);
  CHECK(files::file_size(path) == 3000 * 7);
  e.open(path, I::in);
  CHECK(drain(e) == mixed);
}

// Conversion output of any size goes through bounded scratch storage: a
// caller's array far larger than the stack block loses nothing, and the
// shift state carries across the pieces.
void large_converted_output() {
  const std::string path = scratch.path("large");
  static char array[200000];
  std::string text;
  std::string want;
  for (int i = 0; i < 60000; ++i) {
    text += "aBC";
    want += "a<bc>";
  }
  std::filebuf b;
  b.pubsetbuf(array, sizeof array);
  b.pubimbue(with<fixtures::shift_cvt<char>>());
  b.open(path, I::out | I::trunc);
  CHECK(b.sputn(text.data(), std::streamsize(text.size())) == std::streamsize(text.size()));
  CHECK(b.close() == &b && files::contents(path) == want);
}

}  // namespace

int main() {
  utf8_round_trip();
  bad_input();
  bad_input_across_reads();
  fixtures_of<char>();
  fixtures_of<wchar_t>();
  large_converted_output();
  return check::report();
}
