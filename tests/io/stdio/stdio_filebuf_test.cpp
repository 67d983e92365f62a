// The file buffer over an open FILE or descriptor: what it adopts and
// what it owns, what a closed one does, and that reading and writing are
// the file buffer's, with its own buffer in front of the descriptor.
#include <ext/stdio_filebuf.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "check.h"

namespace {

char scratch[] = "/tmp/tessel-stdio-filebuf-XXXXXX";

bool fd_open(int fd) { return fcntl(fd, F_GETFD) != -1; }

off_t size_of(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 ? st.st_size : -1;
}

std::string contents(int fd) {
  char buf[256];
  const ssize_t n = pread(fd, buf, sizeof buf, 0);
  return std::string(buf, n > 0 ? size_t(n) : 0);
}

// A FILE is adopted, not owned: what its own buffer held goes out first,
// the buffer's pending output reaches the descriptor at destruction, and
// the FILE stays open.
void over_a_file() {
  FILE* f = tmpfile();
  fputs("held ", f);
  {
    __zarn_cxx::stdio_filebuf<char> b(f, std::ios_base::out, 8192);
    CHECK(b.is_open() && b.file() == f && b.fd() == fileno(f));
    CHECK(contents(fileno(f)) == "held ");
    CHECK(b.sputn("and buffered", 12) == 12);
    CHECK(size_of(fileno(f)) == 5);  // still in the buffer's own area
  }
  CHECK(fd_open(fileno(f)));
  CHECK(contents(fileno(f)) == "held and buffered");
  fclose(f);

  FILE* w = tmpfile();
  {
    __zarn_cxx::stdio_filebuf<wchar_t> b(w, std::ios_base::out, 8192);
    CHECK(b.sputn(L"wide", 4) == 4);
    CHECK(b.pubsync() == 0);
    CHECK(contents(fileno(w)) == "wide");
  }
  fclose(w);
}

// A descriptor is owned once adopted: the buffer closes it.
void over_a_descriptor() {
  const int fd = mkstemp(scratch);
  CHECK(fd >= 0);
  CHECK(write(fd, "hello world", 11) == 11);
  CHECK(lseek(fd, 0, SEEK_SET) == 0);
  {
    __zarn_cxx::stdio_filebuf<char> b(fd, std::ios_base::in | std::ios_base::out, 8192);
    CHECK(b.is_open() && b.fd() == fd);
    char word[6] = {};
    CHECK(b.sgetn(word, 5) == 5 && strcmp(word, "hello") == 0);
    CHECK(b.pubseekoff(0, std::ios_base::end) == std::streamoff(11));
    CHECK(b.sputn("!", 1) == 1);
    CHECK(b.pubseekoff(6, std::ios_base::beg) == std::streamoff(6));
    CHECK(b.sgetc() == 'w');
  }
  CHECK(!fd_open(fd));
  const int again = open(scratch, O_RDONLY);
  CHECK(contents(again) == "hello world!");
  close(again);
  unlink(scratch);
}

// Nothing to adopt: a closed buffer that fails every transfer, throws
// nothing and leaves a descriptor it could not adopt to its caller.
void closed_buffers() {
  {
    __zarn_cxx::stdio_filebuf<char> b(static_cast<FILE*>(nullptr), std::ios_base::out, 8192);
    CHECK(!b.is_open() && b.fd() == -1 && b.file() == nullptr);
    CHECK(b.sputc('x') == EOF && b.sgetc() == EOF);
    CHECK(b.close() == nullptr);
  }
  int fds[2];
  CHECK(pipe(fds) == 0);
  {
    // trunc alone is no fopen mode.
    __zarn_cxx::stdio_filebuf<char> b(fds[1], std::ios_base::trunc, 8192);
    CHECK(!b.is_open() && b.sputn("x", 1) == 0);
  }
  CHECK(fd_open(fds[1]));
  close(fds[0]);
  close(fds[1]);
  {
    __zarn_cxx::stdio_filebuf<char> b(-1, std::ios_base::out, 8192);
    CHECK(!b.is_open());
  }
}

// A size of 0 is unbuffered: each character reaches the descriptor.
void unbuffered() {
  FILE* f = tmpfile();
  {
    __zarn_cxx::stdio_filebuf<char> b(f, std::ios_base::out, 0);
    CHECK(b.sputc('a') == 'a' && size_of(fileno(f)) == 1);
    CHECK(b.sputc('b') == 'b' && size_of(fileno(f)) == 2);
  }
  fclose(f);
}

}  // namespace

int main() {
  over_a_file();
  over_a_descriptor();
  closed_buffers();
  unbuffered();
  return check::report();
}
