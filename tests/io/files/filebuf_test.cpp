// The file buffer without conversion: the open-mode table, switching
// between reading and writing and seeking (file bytes checked with plain
// read()), putback, the unbuffered and large-transfer paths, copies
// between buffers, moves, and failures of the device underneath.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fstream>
#include <utility>

#include "check.h"
#include "files.h"

namespace {

typedef std::char_traits<char> T;
typedef std::ios_base I;

files::scratch_dir scratch;

struct probe : std::filebuf {
  long gavail() const { return long(egptr() - gptr()); }
  long pending() const { return long(pptr() - pbase()); }
  bool has_put_area() const { return pbase() != nullptr; }
  long buffer_size() const { return long(_M_buffer_size); }
  I::openmode mode() const { return _M_open_mode; }
};

long tell(std::streambuf& b) { return long(b.pubseekoff(0, I::cur, I::in)); }

std::string sgetn(std::streambuf& b, long n) {
  std::string s(size_t(n), '\0');
  s.resize(size_t(b.sgetn(&s[0], n)));
  return s;
}

// What each fopen mode does to an existing "hello": whether it creates a
// missing file, truncates, what sgetc() gives right after opening, and
// the file after "XY" is written at the start (or appended).
struct fopen_effect {
  const char* how;
  bool creates, truncates;
  long start;  // the C library puts a write-only append at the end
  int first;
  const char* after_write;
};
const fopen_effect effects[] = {
    {"r", false, false, 0, 'h', "hello"}, {"w", true, true, 0, -1, "XY"},
    {"a", true, false, 5, -1, "helloXY"}, {"r+", false, false, 0, 'h', "XYllo"},
    {"w+", true, true, 0, -1, "XY"},      {"a+", true, false, 0, 'h', "helloXY"},
};

const fopen_effect* effect(const char* how) {
  for (const fopen_effect& e : effects)
    if (strcmp(e.how, how) == 0) return &e;
  return nullptr;
}

// Every combination of the six bits: the accepted ones behave as their
// fopen mode (binary makes no difference here), ate only moves to the
// end, the rest fail and touch nothing.
void open_mode_table() {
  const struct {
    int mode;
    const char* how;
  } accepted[] = {
      {I::in, "r"},
      {I::out, "w"},
      {I::out | I::trunc, "w"},
      {I::app, "a"},
      {I::out | I::app, "a"},
      {I::in | I::out, "r+"},
      {I::in | I::out | I::trunc, "w+"},
      {I::in | I::app, "a+"},
      {I::in | I::out | I::app, "a+"},
  };
  const std::string path = scratch.path("modes");
  const std::string missing = scratch.path("missing");
  for (int bits = 0; bits < 64; ++bits) {
    const I::openmode mode = I::openmode(bits);
    const int base = bits & ~(I::ate | I::binary);
    const fopen_effect* e = nullptr;
    for (const auto& a : accepted)
      if (a.mode == base) e = effect(a.how);
    char label[32];
    snprintf(label, sizeof label, "mode %#x", bits);

    files::write_file(path, "hello");
    probe b;
    const bool opened = b.open(path, mode) != nullptr;
    CHECK_AT(opened == (e != nullptr) && b.is_open() == opened, label);
    if (!opened) {
      CHECK_AT(files::contents(path) == "hello" && b.mode() == 0, label);
      CHECK_AT(!b.open(missing, mode) && files::contents(missing) == "<missing>", label);
      continue;
    }
    const bool at_end = (bits & I::ate) != 0;
    CHECK_AT(b.mode() == mode, label);
    CHECK_AT(b.sgetc() == (at_end ? -1 : e->first), label);
    CHECK_AT(tell(b) == (at_end && !e->truncates ? 5 : e->start), label);
    b.pubseekoff(0, at_end ? I::end : I::beg);
    b.sputn("XY", 2);
    CHECK_AT(b.close() == &b, label);
    const std::string want = at_end && strcmp(e->how, "r+") == 0 ? "helloXY" : e->after_write;
    CHECK_AT(files::contents(path) == want, label);

    probe m;
    CHECK_AT((m.open(missing, mode) != nullptr) == e->creates, label);
    m.close();
    unlink(missing.c_str());
  }
}

void closed_buffer() {
  probe b;
  CHECK(!b.is_open() && b.close() == nullptr && b.buffer_size() == 8192);
  CHECK(tell(b) == -1 && b.pubseekpos(0) == std::streampos(-1));
  CHECK(b.sgetc() == T::eof() && b.sputc('x') == T::eof() && b.in_avail() == -1);

  // A second open fails and keeps the first file.
  const std::string one = scratch.path("one"), two = scratch.path("two");
  files::write_file(one, "first");
  files::write_file(two, "second");
  CHECK(b.open(one, I::in) == &b && b.open(two, I::in) == nullptr);
  CHECK(sgetn(b, 10) == "first");
  // Closing frees the buffer; another open takes a new one.
  CHECK(b.close() == &b && b.mode() == 0 && !b.is_open() && b.close() == nullptr);
  CHECK(b.open(two, I::in) == &b && sgetn(b, 10) == "second");
}

// Reading, then writing, then reading again, with seeks between and
// without: writing starts at gptr(), never at the end of what was read
// ahead, and end of file leaves the buffer ready to write.
void read_write_switching() {
  const std::string path = scratch.path("switch");
  files::write_file(path, "abcdefghij");
  probe b;
  CHECK(b.open(path, I::in | I::out) == &b);
  CHECK(b.sbumpc() == 'a' && b.sbumpc() == 'b' && b.sbumpc() == 'c');
  CHECK(b.gavail() == 7 && tell(b) == 3);
  CHECK(b.sbumpc() == 'd' && b.gavail() == 6);  // the query left the get area as it was
  CHECK(b.sputc('X') == 'X' && b.pending() == 1 && files::contents(path) == "abcdefghij");
  CHECK(tell(b) == 5);
  CHECK(b.sgetc() == 'f');  // reading writes the pending output first
  CHECK(files::contents(path) == "abcdXfghij");
  CHECK(b.pubseekoff(-2, I::end) == std::streampos(8) && b.sbumpc() == 'i');
  CHECK(b.pubseekpos(1) == std::streampos(1) && b.sputn("YZ", 2) == 2);
  CHECK(b.pubseekpos(0) == std::streampos(0) && files::contents(path) == "aYZdXfghij");
  CHECK(sgetn(b, 20) == "aYZdXfghij" && b.sgetc() == T::eof());
  CHECK(b.sputc('!') == '!' && b.close() == &b);  // end of file, then a write without a seek
  CHECK(files::contents(path) == "aYZdXfghij!");

  // Pending output stays in the buffer until it fills, a sync or a seek.
  CHECK(b.open(path, I::out | I::trunc) == &b && b.sputn("abc", 3) == 3);
  CHECK(files::file_size(path) == 0 && tell(b) == 3 && b.pubsync() == 0 &&
        files::contents(path) == "abc");
  CHECK(b.sputc('d') == 'd' && b.pubseekoff(0, I::beg) == std::streampos(0) &&
        files::contents(path) == "abcd");
  CHECK(b.sgetc() == T::eof());  // not open for reading
}

// The same character steps back in the buffer; a different one takes the
// slot, and positions are those of the file's characters.
void putback() {
  const std::string path = scratch.path("putback");
  files::write_file(path, "abcdef");
  probe b;
  b.open(path, I::in);
  CHECK(b.sungetc() == T::eof());  // nothing before the start of the file
  CHECK(b.sbumpc() == 'a' && b.sputbackc('a') == 'a' && b.sbumpc() == 'a');
  CHECK(b.sputbackc('x') == 'x' && tell(b) == 0 && b.in_avail() == 1);
  CHECK(b.sputbackc('y') == T::eof());  // one differing character at most
  b.pubseekpos(1);
  CHECK(b.sputbackc('x') == 'x' && b.sbumpc() == 'x' && tell(b) == 1 && b.sbumpc() == 'b');
  CHECK(b.sputbackc('q') == 'q' && sgetn(b, 3) == "qcd" && tell(b) == 4);
  CHECK(b.sgetc() == 'e' && b.sungetc() == 'd');
}

// Unbuffered: every character reaches the file at once, reads take one
// character at a time; setbuf on an open buffer changes nothing.
void unbuffered() {
  const std::string path = scratch.path("unbuffered");
  probe b;
  b.pubsetbuf(nullptr, 0);
  CHECK(b.buffer_size() == 1 && b.open(path, I::in | I::out | I::trunc) == &b);
  for (int i = 0; i < 5; ++i) {
    CHECK(b.sputc(char('a' + i)) == 'a' + i && files::file_size(path) == i + 1 &&
          !b.has_put_area());
  }
  b.pubseekpos(0);
  CHECK(b.sbumpc() == 'a' && b.gavail() == 0 && b.sbumpc() == 'b' && tell(b) == 2);
  // No room before the character: a different one seeks back a character.
  CHECK(b.sputbackc('b') == 'b' && b.sputbackc('x') == 'x' && b.sbumpc() == 'x' &&
        b.sbumpc() == 'b');
  b.close();

  probe c;
  c.open(path, I::out | I::trunc);
  CHECK(c.pubsetbuf(nullptr, 0) == &c && c.sputc('z') == 'z' && files::file_size(path) == 0);

  // A caller's array survives close and serves the next open.
  char array[4];
  probe d;
  d.pubsetbuf(array, 4);
  d.open(path, I::out | I::trunc);
  CHECK(d.sputc('a') == 'a' && d.sputc('b') == 'b' && d.sputc('c') == 'c');
  CHECK(files::file_size(path) == 0 && memcmp(array, "abc", 3) == 0);
  CHECK(d.sputc('d') == 'd' && files::contents(path) == "abcd");
  d.close();
  d.open(path, I::in);
  CHECK(d.sgetc() == 'a' && array[0] == 'a' && sgetn(d, 9) == "abcd");
}

// Blocks at least as large as the buffer go straight between the caller
// and the file.
void large_transfers() {
  const std::string path = scratch.path("large");
  std::string text;
  for (int i = 0; i < 20000; ++i) text += char('a' + i % 26);
  probe b;
  b.open(path, I::out | I::trunc);
  CHECK(b.sputn(text.data(), 100) == 100 && files::file_size(path) == 0);
  CHECK(b.sputn(text.data() + 100, 1024) == 1024 && files::file_size(path) == 1124 &&
        b.pending() == 0);
  CHECK(b.sputn(text.data() + 1124, 20000 - 1124) == 20000 - 1124 && files::contents(path) == text);
  b.close();

  b.open(path, I::in | I::out);
  CHECK(b.sbumpc() == 'a');
  CHECK(sgetn(b, 10000) == text.substr(1, 10000) && tell(b) == 10001);
  CHECK(sgetn(b, 10000) == text.substr(10001) && b.sgetc() == T::eof());
  CHECK(b.sputc('!') == '!' && b.close() == &b && files::contents(path) == text + "!");
}

// Failures underneath: a full device fails close, which still closes; a
// short gathered write drops what went out from the pending data, so a
// later flush writes nothing twice.
void device_failures() {
  probe b;
  CHECK(b.open("/dev/full", I::out) == &b && b.sputn("abc", 3) == 3);
  CHECK(b.pubsync() == -1 && b.close() == nullptr && !b.is_open());
  CHECK(b.open("/dev/full", I::out) == &b && b.sputc('x') == 'x' && b.close() == nullptr &&
        !b.is_open());

  std::ofstream os("/dev/full");
  os << "text";
  CHECK(os.good());
  os.close();
  CHECK(os.fail() && !os.is_open());

  // A file size limit makes writes short at an exact place.
  const std::string path = scratch.path("limited");
  signal(SIGXFSZ, SIG_IGN);
  rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit lim = old;
  lim.rlim_cur = 60;
  std::string text;
  for (int i = 0; i < 2000; ++i) text += char('A' + i % 26);
  probe c;
  c.open(path, I::out | I::trunc);
  CHECK(c.sputn(text.data(), 100) == 100 && c.pending() == 100);
  CHECK(setrlimit(RLIMIT_FSIZE, &lim) == 0);
  CHECK(c.sputn(text.data() + 100, 1900) == 0 && c.pending() == 40 && files::file_size(path) == 60);
  setrlimit(RLIMIT_FSIZE, &old);
  CHECK(c.close() == &c && files::contents(path) == text.substr(0, 100));

  c.open(path, I::out | I::trunc);
  lim.rlim_cur = 150;
  setrlimit(RLIMIT_FSIZE, &lim);
  CHECK(c.sputn(text.data(), 100) == 100 && c.sputn(text.data() + 100, 1900) == 50 &&
        c.pending() == 0);
  setrlimit(RLIMIT_FSIZE, &old);
  CHECK(c.close() == &c && files::contents(path) == text.substr(0, 150));
  signal(SIGXFSZ, SIG_DFL);
}

// Copying one file buffer into another (out << in.rdbuf()): everything
// arrives, from wherever the source stood, and the source ends at its end.
// When the sink takes only part (a file size limit), the source keeps
// exactly what was not taken: its position is the count taken and reading
// on gives the rest. The limits fall inside the first get area and far
// past it, and a source that is not a regular file (a pipe) copies too.
void stream_copies() {
  const std::string src = scratch.path("copy-src"), dst = scratch.path("copy-dst");
  std::string text;
  unsigned x = 7;
  for (int i = 0; i < 300000; ++i) text += char((x = x * 1103515245u + 12345u) >> 24);
  files::write_file(src, text);

  for (long skip : {0L, 1L, 10000L, 299999L, 300000L}) {
    std::ifstream in(src, I::binary);
    std::ofstream out(dst, I::binary | I::trunc);
    std::string head(size_t(skip), '\0');
    in.read(&head[0], skip);
    out << in.rdbuf();
    CHECK(in.good() && in.rdbuf()->sgetc() == T::eof());
    CHECK(out.good() == (skip < 300000));
    out.close();
    CHECK(files::contents(dst) == text.substr(size_t(skip)));
  }

  signal(SIGXFSZ, SIG_IGN);
  rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  for (long limit : {5000L, 100000L, 200003L}) {
    std::ifstream in(src, I::binary);
    std::ofstream out(dst, I::binary | I::trunc);
    rlimit lim = old;
    lim.rlim_cur = rlim_t(limit);
    CHECK(setrlimit(RLIMIT_FSIZE, &lim) == 0);
    out << in.rdbuf();
    setrlimit(RLIMIT_FSIZE, &old);
    CHECK(long(in.tellg()) == limit);
    std::string rest(text.size(), '\0');
    rest.resize(size_t(in.read(&rest[0], long(rest.size())).gcount()));
    CHECK(rest == text.substr(size_t(limit)) && in.eof());
    CHECK(files::contents(dst) == text.substr(0, size_t(limit)));
  }
  signal(SIGXFSZ, SIG_DFL);

  int fds[2];
  CHECK(pipe(fds) == 0);
  const pid_t writer = fork();
  if (writer == 0) {
    close(fds[0]);
    for (size_t at = 0; at < text.size();) {
      const ssize_t n =
          write(fds[1], text.data() + at, text.size() - at < 4096 ? text.size() - at : 4096);
      if (n <= 0) _exit(1);
      at += size_t(n);
    }
    _exit(0);
  }
  close(fds[1]);
  {
    std::ifstream in("/dev/fd/" + std::to_string(fds[0]), I::binary);
    std::ofstream out(dst, I::binary | I::trunc);
    out << in.rdbuf();
    out.close();
    CHECK(files::contents(dst) == text);
  }
  close(fds[0]);
  int status = 0;
  CHECK(waitpid(writer, &status, 0) == writer && WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A moved-from buffer is closed, unbuffered and without areas; the target
// goes on at the same place, with a pending putback character too.
void moves() {
  const std::string path = scratch.path("moves");
  files::write_file(path, "abcdef");
  probe a;
  a.open(path, I::in | I::out);
  CHECK(a.sbumpc() == 'a' && a.sbumpc() == 'b' && a.sputbackc('x') == 'x');
  probe b;
  static_cast<std::filebuf&>(b) = std::move(static_cast<std::filebuf&>(a));
  CHECK(!a.is_open() && a.buffer_size() == 1 && a.gavail() == 0 && !a.has_put_area() &&
        a.mode() == 0);
  CHECK(b.is_open() && tell(b) == 1 && b.sbumpc() == 'x' && b.sbumpc() == 'c');

  std::filebuf c(std::move(b));
  CHECK(!b.is_open() && c.is_open() && c.sbumpc() == 'd' && c.sputc('Y') == 'Y');
  std::filebuf d;
  const std::string other = scratch.path("moves2");
  files::write_file(other, "123");
  d.open(other, I::in);
  d.sbumpc();
  c.swap(d);
  CHECK(c.sbumpc() == '2' && d.sbumpc() == 'f' && d.sbumpc() == T::eof());
  CHECK(d.close() == &d && files::contents(path) == "abcdYf");

  // The source closed by a move can open another file.
  CHECK(a.open(other, I::in) == &a && a.sgetc() == '1');
}

void ate() {
  const std::string path = scratch.path("ate");
  files::write_file(path, "hello");
  probe b;
  CHECK(b.open(path, I::in | I::out | I::ate) == &b && tell(b) == 5 && b.sgetc() == T::eof());
  b.close();
  CHECK(files::contents(path) == "hello");
  CHECK(b.open(path, I::out | I::ate) == &b && tell(b) == 0);
  b.close();
  CHECK(files::contents(path) == "");
}

}  // namespace

int main() {
  open_mode_table();
  closed_buffer();
  read_write_switching();
  putback();
  unbuffered();
  large_transfers();
  device_failures();
  stream_copies();
  moves();
  ate();
  return check::report();
}
