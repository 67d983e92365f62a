// The stdio-synchronised buffer over temporary files, for char and
// wchar_t: reads, peeks and put-backs through the one remembered
// character; writes, short writes and flushes; positions; moves; and a
// destructor that leaves its FILE alone.
#include <ext/stdio_sync_filebuf.h>
#include <locale.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wchar.h>

#include <utility>

#include "check.h"

namespace {

template <class C>
struct sync_buf : __zarn_cxx::stdio_sync_filebuf<C> {
  typedef __zarn_cxx::stdio_sync_filebuf<C> base;
  explicit sync_buf(FILE* f) : base(f) {}
  using base::overflow;
};

template <class C>
FILE* open_with(const C* text, size_t n) {
  FILE* f = tmpfile();
  sync_buf<C> b(f);
  CHECK_EQ(b.sputn(text, n), (std::streamsize)n);
  rewind(f);
  return f;
}

// One step of a read script: the operation, its argument and the
// character (or count) it must give; -1 is eof.
struct step {
  char op;  // g sgetc, b sbumpc, u sungetc, p sputbackc(arg), n sgetn(arg)
  int arg;
  int want;
  const char* label;
};

const step read_script[] = {
    {'g', 0, 'x', "peek leaves the character"},
    {'b', 0, 'x', "read"},
    {'u', 0, 'x', "give back the read one"},
    {'b', 0, 'x', "read it again"},
    {'u', 0, 'x', "give it back again"},
    {'u', 0, -1, "second give-back in a row"},
    {'b', 0, 'x', "read after the failed give-back"},
    {'p', 'q', 'q', "put back another character"},
    {'u', 0, -1, "put-back forgot the remembered character"},
    {'b', 0, 'q', "the put-back character comes first"},
    {'n', 0, 0, "a read of nothing"},
    {'u', 0, -1, "a read of nothing forgets"},
    {'n', -5, 0, "a negative count reads nothing"},
    {'n', 2, 2, "bulk read of y, z"},
    {'u', 0, 'z', "the last of a bulk read goes back"},
    {'b', 0, 'z', "and comes again"},
    {'g', 0, -1, "peek at the end"},
    {'b', 0, -1, "read at the end"},
    {'u', 0, -1, "nothing to give back at the end"},
    {'p', 'y', 'y', "put back with nothing read"},
    {'b', 0, 'y', "reads the put-back character"},
};

template <class C>
void reading() {
  typedef std::char_traits<C> tr;
  const C text[] = {C('x'), C('y'), C('z')};
  FILE* f = open_with(text, 3);
  sync_buf<C> b(f);
  for (const step& s : read_script) {
    typename tr::int_type got = 0;
    C buf[4] = {};
    switch (s.op) {
      case 'g':
        got = b.sgetc();
        break;
      case 'b':
        got = b.sbumpc();
        break;
      case 'u':
        got = b.sungetc();
        break;
      case 'p':
        got = b.sputbackc(C(s.arg));
        break;
      case 'n':
        got = b.sgetn(buf, s.arg);
        break;
    }
    const typename tr::int_type want = s.want < 0 ? tr::eof() : typename tr::int_type(s.want);
    CHECK_AT(got == want, s.label);
    if (s.op == 'n' && s.arg == 2) CHECK_AT(buf[0] == C('y') && buf[1] == C('z'), s.label);
    // A peek moves nothing: the FILE stays where the script left it.
    if (s.op == 'g' && s.want < 0) CHECK_AT(ftell(f) == 3, s.label);
  }
  fclose(f);
}

template <class C>
void positions() {
  const C text[] = {C('h'), C('e'), C('l'), C('l'), C('o')};
  FILE* f = open_with(text, 5);
  sync_buf<C> b(f);
  const auto in = std::ios_base::in;
  CHECK(b.pubseekoff(0, std::ios_base::cur, in) == std::streamoff(0));
  CHECK(b.sbumpc() == C('h'));
  CHECK(b.pubseekoff(0, std::ios_base::cur, in) == std::streamoff(1));
  CHECK(b.pubseekoff(-1, std::ios_base::end, in) == std::streamoff(4));
  CHECK(b.sbumpc() == C('o'));
  CHECK(b.pubseekpos(std::streamoff(2)) == std::streamoff(2));
  CHECK(b.sbumpc() == C('l') && ftell(f) == 3);
  // A failed seek reports -1 and leaves the position.
  CHECK(b.pubseekoff(-10, std::ios_base::beg) == std::streamoff(-1));
  CHECK(ftell(f) == 3);
  fclose(f);

  int fds[2];
  CHECK(pipe(fds) == 0);
  FILE* p = fdopen(fds[0], "r");
  sync_buf<C> pb(p);
  CHECK(pb.pubseekoff(0, std::ios_base::cur) == std::streamoff(-1));
  fclose(p);
  close(fds[1]);
}

off_t file_size(FILE* f) {
  struct stat st;
  return fstat(fileno(f), &st) == 0 ? st.st_size : -1;
}

template <class C>
void writing() {
  typedef std::char_traits<C> tr;
  const C text[] = {C('a'), C('b'), C('c')};
  // Output goes to the FILE's own buffer: nothing is flushed, not even by
  // the destructor, which leaves the FILE open.
  FILE* f = tmpfile();
  setvbuf(f, nullptr, _IOFBF, 4096);
  {
    sync_buf<C> b(f);
    CHECK(b.sputn(text, 3) == 3);
    CHECK(b.sputc(C('d')) == tr::to_int_type(C('d')));
    CHECK(b.sputn(text, -1) == 0);
  }
  CHECK(file_size(f) == 0 && ftell(f) == 4);
  {
    sync_buf<C> b(f);
    CHECK(b.overflow(tr::eof()) == 0);  // a flush that worked
    CHECK(file_size(f) == 4);
    CHECK(b.pubsync() == 0);
  }
  fclose(f);

  // Writing to a full device: the flush fails.
  FILE* full = fopen("/dev/full", "w");
  if (!full) return;
  {
    sync_buf<C> b(full);
    CHECK(b.sputc(C('a')) == tr::to_int_type(C('a')));
    CHECK(b.overflow(tr::eof()) == tr::eof());
    CHECK(b.sputc(C('b')) == tr::to_int_type(C('b')));
    CHECK(b.pubsync() == -1);
  }
  fclose(full);
  // Unbuffered, the first character already fails.
  full = fopen("/dev/full", "w");
  setvbuf(full, nullptr, _IONBF, 0);
  {
    sync_buf<C> b(full);
    CHECK(b.sputn(text, 3) == 0);
    CHECK(b.sputc(C('a')) == tr::eof());
  }
  fclose(full);
}

// The wide bulk write stops at the first character putwc refuses and
// counts only those before it: the same count a putwc loop reaches on a
// FILE buffered alike.
void wide_short_write() {
  static wchar_t many[20000];
  for (wchar_t& c : many) c = L'w';
  FILE* a = fopen("/dev/full", "w");
  FILE* b = fopen("/dev/full", "w");
  if (!a || !b) return;
  size_t loop = 0;
  while (loop < 20000 && putwc(L'w', a) != WEOF) ++loop;
  sync_buf<wchar_t> sb(b);
  const std::streamsize n = sb.sputn(many, 20000);
  CHECK(n < 20000);
  CHECK_EQ(n, (std::streamsize)loop);
  fclose(a);
  fclose(b);
}

template <class C>
void moves() {
  typedef std::char_traits<C> tr;
  const C text[] = {C('m'), C('n')};
  FILE* f = open_with(text, 2);
  sync_buf<C> a(f);
  CHECK(a.sbumpc() == C('m'));
  __zarn_cxx::stdio_sync_filebuf<C> b(std::move(a));
  CHECK(a.file() == nullptr && b.file() == f);
  // The remembered character moved with the FILE.
  CHECK(b.sungetc() == C('m'));
  CHECK(b.sbumpc() == C('m'));
  FILE* g = tmpfile();
  __zarn_cxx::stdio_sync_filebuf<C> c(g);
  c = std::move(b);
  CHECK(c.file() == f && b.file() == nullptr);
  CHECK(c.sungetc() == C('m'));
  CHECK(c.sbumpc() == C('m') && c.sbumpc() == C('n') && c.sgetc() == tr::eof());
  fclose(f);
  fclose(g);
}

// Wide text under a UTF-8 locale reaches the file as UTF-8 and reads back.
void wide_utf8() {
  if (!setlocale(LC_ALL, "C.UTF-8")) return;
  const wchar_t text[] = L"h\u00e9\u20ac\U0001F600";
  FILE* f = open_with(text, 4);
  fflush(f);
  char bytes[16] = {};
  CHECK(pread(fileno(f), bytes, sizeof bytes, 0) == 10);
  CHECK_STR(bytes, "h\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
  sync_buf<wchar_t> b(f);
  wchar_t back[5] = {};
  CHECK(b.sgetn(back, 5) == 4);
  CHECK(wcscmp(back, text) == 0);
  CHECK(b.sungetc() == 0x1F600u && b.sbumpc() == 0x1F600u);
  fclose(f);
  setlocale(LC_ALL, "C");
}

}  // namespace

int main() {
  reading<char>();
  reading<wchar_t>();
  positions<char>();
  positions<wchar_t>();
  writing<char>();
  writing<wchar_t>();
  wide_short_write();
  moves<char>();
  moves<wchar_t>();
  wide_utf8();
  return check::report();
}
