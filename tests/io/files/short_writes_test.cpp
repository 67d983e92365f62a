// Flushes that the file takes only part of: a file size limit stops a
// write at an exact byte, then is lifted. Whatever path wrote the put area
// (sync, overflow with a character, seeking, the unbuffered path), the
// next flush writes exactly what did not go out, for every buffer over a
// file: both character types, with and without conversion, fixed and
// variable width and shift states (whose limits fall inside a character's
// bytes), and the buffers over a FILE.
#include <signal.h>
#include <sys/resource.h>

#include <codecvt>
#include <ext/stdio_filebuf.h>
#include <ext/stdio_sync_filebuf.h>
#include <fstream>
#include <locale>
#include <string>

#include "check.h"
#include "codecvt_fixtures.h"
#include "files.h"

namespace {

typedef std::ios_base I;

files::scratch_dir scratch;

// The process's file size limit, lowered to a byte count or lifted.
struct size_limit {
  rlimit old;
  size_limit() {
    signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old);
  }
  ~size_limit() {
    lift();
    signal(SIGXFSZ, SIG_DFL);
  }
  bool set(long bytes) {
    rlimit lim = old;
    lim.rlim_cur = rlim_t(bytes);
    return setrlimit(RLIMIT_FSIZE, &lim) == 0;
  }
  void lift() { setrlimit(RLIMIT_FSIZE, &old); }
};

// One buffer kind: how it opens `path` truncated with a put area of
// `area` characters (0: unbuffered), and the file form of a text.
template <class C>
struct kind {
  const char* label;
  std::basic_streambuf<C>* (*open)(const std::string& path, int area);
  std::string (*encode)(const std::basic_string<C>& text);
};

template <class C>
std::basic_string<C> widen(const std::string& s) {
  return std::basic_string<C>(s.begin(), s.end());
}

template <class C>
std::string bytes_of(const std::basic_string<C>& s) {
  return std::string(s.begin(), s.end());
}

template <class C>
std::string hex_of(const std::basic_string<C>& s) {
  std::string r;
  for (C c : s) {
    const unsigned v = unsigned(c) & 0xFF;
    r += "0123456789abcdef"[v >> 4];
    r += "0123456789abcdef"[v & 15];
  }
  return r;
}

template <class C>
std::string escape_of(const std::basic_string<C>& s) {
  std::string r;
  for (C c : s) {
    const unsigned v = unsigned(c) & 0xFF;
    if (v >= 0x20 && v <= 0x7E && v != '%')
      r += char(v);
    else {
      r += '%';
      r += "0123456789abcdef"[v >> 4];
      r += "0123456789abcdef"[v & 15];
    }
  }
  return r;
}

std::string utf8_of(const std::wstring& s) {
  std::string r;
  for (wchar_t c : s) {
    const unsigned long v = static_cast<unsigned long>(c);
    if (v < 0x80)
      r += char(v);
    else if (v < 0x800) {
      r += char(0xC0 | (v >> 6));
      r += char(0x80 | (v & 0x3F));
    } else {
      r += char(0xE0 | (v >> 12));
      r += char(0x80 | ((v >> 6) & 0x3F));
      r += char(0x80 | (v & 0x3F));
    }
  }
  return r;
}

// Capitals go in a run between '<' and '>', as shift_cvt writes them.
std::string shift_of(const std::string& s) {
  std::string r;
  bool shifted = false;
  for (char c : s) {
    const bool cap = c >= 'A' && c <= 'Z';
    if (cap != shifted) r += cap ? '<' : '>';
    shifted = cap;
    r += cap ? char(c - 'A' + 'a') : c;
  }
  return r;
}

template <class C, class Cvt>
std::locale with() {
  return std::locale(std::locale::classic(), new Cvt);
}
struct none {};
template <>
std::locale with<char, none>() {
  return std::locale::classic();
}

template <class C, class Cvt>
std::basic_streambuf<C>* open_file(const std::string& path, int area) {
  static C storage[256];
  std::basic_filebuf<C>* b = new std::basic_filebuf<C>;
  b->pubimbue(with<C, Cvt>());
  // The buffer holds one character more than its put area.
  if (area)
    b->pubsetbuf(storage, area + 1);
  else
    b->pubsetbuf(nullptr, 0);
  if (!b->open(path, I::out | I::trunc)) {
    delete b;
    return nullptr;
  }
  return b;
}

// Over a FILE of its own, closed after the buffer that never closes it.
template <class C>
struct stdio_owner : __zarn_cxx::stdio_filebuf<C> {
  FILE* file_;
  stdio_owner(FILE* f, size_t size) : __zarn_cxx::stdio_filebuf<C>(f, I::out, size), file_(f) {}
  ~stdio_owner() override {
    this->close();
    fclose(file_);
  }
};

template <class C, class Cvt>
std::basic_streambuf<C>* open_stdio(const std::string& path, int area) {
  FILE* f = fopen(path.c_str(), "w");
  if (!f) return nullptr;
  std::basic_streambuf<C>* b = new stdio_owner<C>(f, size_t(area ? area + 1 : 0));
  b->pubimbue(with<C, Cvt>());
  return b;
}

const kind<char> char_kinds[] = {
    {"filebuf", open_file<char, none>, bytes_of<char>},
    {"filebuf hex", open_file<char, fixtures::hex_cvt<char>>, hex_of<char>},
    {"filebuf escape", open_file<char, fixtures::escape_cvt<char>>, escape_of<char>},
    {"filebuf shift", open_file<char, fixtures::shift_cvt<char>>, shift_of},
    {"stdio_filebuf", open_stdio<char, none>, bytes_of<char>},
};
const kind<wchar_t> wide_kinds[] = {
    {"wfilebuf hex", open_file<wchar_t, fixtures::hex_cvt<wchar_t>>, hex_of<wchar_t>},
    {"wfilebuf escape", open_file<wchar_t, fixtures::escape_cvt<wchar_t>>, escape_of<wchar_t>},
    {"wfilebuf utf8", open_file<wchar_t, std::codecvt_utf8<wchar_t>>, utf8_of},
    {"stdio_filebuf utf8", open_stdio<wchar_t, std::codecvt_utf8<wchar_t>>, utf8_of},
};

// 100 characters, with multi-byte ones where the encoding has them.
template <class C>
std::basic_string<C> sample(const kind<C>& k) {
  std::basic_string<C> s;
  const bool shift = std::string(k.label).find("shift") != std::string::npos;
  const bool unicode = std::string(k.label).find("utf8") != std::string::npos;
  for (int i = 0; s.size() < 100; ++i) {
    if (shift)
      s += C(i % 7 >= 4 ? 'A' + i % 26 : 'a' + i % 26);
    else if (sizeof(C) > 1 && i % 3 == 2)
      s += C(i % 2 || !unicode ? 0xE9 : 0x20AC);  // two and three bytes in UTF-8
    else
      s += C(i % 5 == 4 ? '%' : 'a' + i % 26);
  }
  return s;
}

template <class C>
void put_all(std::basic_streambuf<C>& b, const std::basic_string<C>& s) {
  for (C c : s) b.sputc(c);
}

// A check of the kind `k` in scope, which names its row on failure.
#define ROW(cond) CHECK_AT(cond, k.label)

template <class C>
void flushes(const kind<C>& k) {
  typedef std::char_traits<C> T;
  const std::string path = scratch.path("short");
  const std::basic_string<C> text = sample(k);
  const std::string bytes = k.encode(text);
  size_limit limit;

  // sync: the limit stops the write at byte 61 (inside a character where
  // characters have several bytes).
  for (long at : {0L, 1L, 61L, long(bytes.size()) - 1}) {
    std::basic_streambuf<C>* b = k.open(path, 100);
    ROW(b != nullptr);
    if (!b) return;
    put_all(*b, text);
    ROW(limit.set(at) && b->pubsync() == -1 && files::file_size(path) == at);
    limit.lift();
    ROW(b->pubsync() == 0);
    ROW(files::contents(path) == bytes);
    // A second sync with nothing pending writes nothing.
    ROW(b->pubsync() == 0);
    ROW(files::contents(path) == bytes);
    delete b;
  }

  // overflow: the character that did not fit is refused and the rest is
  // kept; written again afterwards, it follows the text once.
  {
    std::basic_streambuf<C>* b = k.open(path, 100);
    put_all(*b, text);
    ROW(limit.set(61) && T::eq_int_type(b->sputc(C('z')), T::eof()));
    ROW(files::file_size(path) == 61);
    limit.lift();
    ROW(b->sputc(C('z')) == T::to_int_type(C('z')) && b->pubsync() == 0);
    ROW(files::contents(path) == k.encode(text + C('z')));
    delete b;
  }

  // Refused twice in a row, then the rest of a longer text through sputn
  // (which flushes through overflow or its own gathered write).
  {
    std::basic_streambuf<C>* b = k.open(path, 100);
    put_all(*b, text);
    ROW(limit.set(40) && b->pubsync() == -1);
    ROW(limit.set(61) && b->pubsync() == -1 && files::file_size(path) == 61);
    limit.lift();
    ROW(b->sputn(text.data(), long(text.size())) == long(text.size()) && b->pubsync() == 0);
    ROW(files::contents(path) == k.encode(text + text));
    delete b;
  }

  // Seeking flushes first (and, with shift states, returns to the initial
  // state); refused, it keeps the rest, and the next seek writes it.
  if (std::string(k.label).find("stdio") == std::string::npos) {
    std::basic_streambuf<C>* b = k.open(path, 100);
    put_all(*b, text);
    ROW(limit.set(61) && b->pubseekoff(0, I::end) == -1);
    limit.lift();
    ROW(b->pubseekoff(0, I::end) == long(bytes.size()));
    ROW(files::contents(path) == bytes);
    delete b;
  }

  // Unbuffered: each character goes out alone; one cut inside its bytes
  // is refused, and its remaining bytes go out at the next flush.
  {
    std::basic_streambuf<C>* b = k.open(path, 0);
    const std::string first = k.encode(text.substr(0, 2));
    ROW(b->sputc(text[0]) == T::to_int_type(text[0]) &&
        b->sputc(text[1]) == T::to_int_type(text[1]));
    ROW(limit.set(long(first.size()) + 1));
    // Taken when its one byte fits; a character cut inside its bytes is
    // refused, but what went out of it is not sent again.
    ROW(T::eq_int_type(b->sputc(text[2]), T::eof()) == (k.encode(text.substr(2, 1)).size() > 1));
    limit.lift();
    ROW(b->pubsync() == 0);
    ROW(files::contents(path) == k.encode(text.substr(0, 3)));
    delete b;
  }
}

// The stdio-synchronised buffers leave buffering to the FILE, and the C
// library's flush after a short write is its own (it drops the rest of a
// byte FILE's buffer): no byte goes out twice.
void synchronised() {
  const std::string path = scratch.path("sync");
  std::string text;
  for (int i = 0; i < 100; ++i) text += char('a' + i % 26);
  size_limit limit;
  FILE* f = fopen(path.c_str(), "w");
  static char storage[100];
  setvbuf(f, storage, _IOFBF, sizeof storage);
  {
    __zarn_cxx::stdio_sync_filebuf<char> b(f);
    put_all(b, text);
    CHECK(limit.set(60) && b.pubsync() != 0 && files::file_size(path) == 60);
    limit.lift();
    clearerr(f);
    b.pubsync();
    const std::string got = files::contents(path);
    CHECK(got.size() <= text.size() && got == text.substr(0, got.size()));
  }
  fclose(f);
}

}  // namespace

int main() {
  for (const kind<char>& k : char_kinds) flushes(k);
  for (const kind<wchar_t>& k : wide_kinds) flushes(k);
  synchronised();
  return check::report();
}
