// The file layer under the file buffers: adopting and closing a FILE,
// short writes continued or reported with their exact count, and the
// estimate of what can be read without blocking.
#include <signal.h>
#include <sys/resource.h>

#include <fstream>

#include "check.h"
#include "files.h"

namespace {

typedef std::ios_base I;
typedef std::__basic_file<char> layer;

files::scratch_dir scratch;

void adopt_and_close() {
  const std::string path = scratch.path("adopt");
  FILE* f = fopen(path.c_str(), "a");
  fputs("kept", f);  // the owner's buffered bytes go out on adoption
  layer l;
  CHECK(l.sys_open(f, I::out) == &l && l.is_open() && l.file() == f && l.fd() == fileno(f));
  CHECK(files::contents(path) == "kept" && l.sys_open(f, I::out) == nullptr);
  CHECK(l.xsputn("!", 1) == 1 && l.close() == &l && !l.is_open() && l.close() == nullptr);
  // Still the owner's: neither flushed nor closed by the layer.
  CHECK(fputs("+", f) >= 0 && fclose(f) == 0 && files::contents(path) == "kept!+");

  layer n;
  CHECK(n.sys_open(static_cast<FILE*>(nullptr), I::out) == nullptr && !n.is_open());
  const int fd = open(path.c_str(), O_RDONLY);
  CHECK(n.sys_open(fd, I::in | I::trunc) == nullptr && n.sys_open(fd, I::in) == &n);
  char buf[8] = {};
  CHECK(n.xsgetn(buf, 8) == 6 && memcmp(buf, "kept!+", 6) == 0 && n.xsgetn(buf, 8) == 0);
  CHECK(n.seekoff(-2, I::end) == 4 && n.xsgetn(buf, 8) == 2 && n.seekoff(0, I::cur) == 6);
  CHECK(n.close() == &n && fcntl(fd, F_GETFD) == -1);  // made here, so closed here
}

// A file size limit stops writes at an exact place: the part written is
// the result, and a later call is refused outright.
void short_writes() {
  const std::string path = scratch.path("short");
  signal(SIGXFSZ, SIG_IGN);
  rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  const struct {
    long limit;
    long n1, n2;
    long want;
  } cases[] = {
      {4, 10, 0, 4},   // a single block
      {4, 3, 7, 4},    // the first block whole, the second cut
      {2, 3, 7, 2},    // the first block cut
      {20, 3, 7, 10},  // all of it
      {0, 3, 0, 0},    // nothing at all
  };
  const char text[] = "0123456789";
  for (const auto& c : cases) {
    layer l;
    l.open(path.c_str(), I::out | I::trunc);
    rlimit lim = old;
    lim.rlim_cur = rlim_t(c.limit);
    CHECK(setrlimit(RLIMIT_FSIZE, &lim) == 0);
    const long got = c.n2 ? l.xsputn_2(text, c.n1, text + c.n1, c.n2) : l.xsputn(text, c.n1);
    setrlimit(RLIMIT_FSIZE, &old);
    l.close();
    char label[32];
    snprintf(label, sizeof label, "limit %ld", c.limit);
    CHECK_AT(got == c.want && files::contents(path) == std::string(text, size_t(c.want)), label);
  }
  signal(SIGXFSZ, SIG_DFL);
}

void available() {
  const std::string path = scratch.path("avail");
  files::write_file(path, std::string(300, 'x'));
  layer l;
  l.open(path.c_str(), I::in);
  CHECK(l.seekoff(200, I::beg) == 200 && l.showmanyc() == 100);
  l.close();

  int p[2];
  CHECK(pipe(p) == 0);
  layer r;
  r.sys_open(p[0], I::in);
  CHECK(r.showmanyc() == 0 && write(p[1], "abc", 3) == 3 && r.showmanyc() == 3);
  r.close();
  close(p[1]);
}

}  // namespace

int main() {
  adopt_and_close();
  short_writes();
  available();
  return check::report();
}
