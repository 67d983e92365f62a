// The file streams: opening and closing through the stream state, the
// mode each adds, moves and swaps, the embedded buffer, and the output a
// destroyed stream still writes; the same for the wide streams.
#include <fstream>
#include <string>
#include <utility>
#if __cplusplus >= 201703L
#include <filesystem>
#endif

#include "check.h"
#include "files.h"

namespace {

typedef std::ios_base I;

files::scratch_dir scratch;

void open_and_close() {
  const std::string path = scratch.path("open");
  std::ifstream in(path);
  CHECK(in.fail() && !in.is_open());
  files::write_file(path, "one two");
  in.open(path);
  CHECK(in.good() && in.is_open());
  std::string word;
  in >> word;
  CHECK(word == "one");

  // A second open fails and keeps the first file.
  const std::string other = scratch.path("other");
  files::write_file(other, "three");
  in.open(other.c_str());
  CHECK(in.fail() && in.is_open());
  in.clear();
  in >> word;
  CHECK(word == "two" && in.eof());
  // Only a successful open clears the state; a failed close sets failbit.
  in.close();
  CHECK(!in.is_open() && in.eof() && !in.fail());
  in.close();
  CHECK(in.fail());
  in.open(other);
  CHECK(in.good() && (in >> word) && word == "three");

  // An exception mask turns the failure into a throw.
  std::ifstream thrower;
  thrower.exceptions(I::failbit);
  bool threw = false;
  try {
    thrower.open(scratch.path("nothing"));
  } catch (const I::failure&) {
    threw = true;
  }
  CHECK(threw && !thrower.is_open());
}

// Each stream adds its own bit to the mode it is given.
void added_modes() {
  const std::string path = scratch.path("modes");
  files::write_file(path, "hello");
  {
    std::ofstream app(path, I::app);
    app << "!";
  }
  CHECK(files::contents(path) == "hello!");
  {
    std::ofstream rw(path, I::in);  // out added: read-write, no truncation
    CHECK(rw.is_open());
    rw << "J";
  }
  CHECK(files::contents(path) == "Jello!");
  std::fstream none(path, I::openmode(0));
  CHECK(!none.is_open() && none.fail());
  std::ifstream in(path, I::openmode(0));  // in added
  CHECK(in.is_open() && in.get() == 'J');
  std::fstream both(path);
  CHECK(both.is_open() && both.get() == 'J' && both.rdbuf()->sputc('E') == 'E');
  both.close();
  CHECK(both.good() && files::contents(path) == "JEllo!");
  {
    std::ofstream trunc(path);
    CHECK(files::contents(path) == "" && trunc.rdbuf()->sputc('x') == 'x');
    // Not written yet: the destructor writes it.
    CHECK(files::contents(path) == "");
  }
  CHECK(files::contents(path) == "x");
}

// A moved-to stream reads on where the source was; the source is closed
// and can open another file; rdbuf() is always the embedded buffer.
void moves_and_buffers() {
  const std::string path = scratch.path("moves");
  files::write_file(path, "alpha beta gamma");
  std::ifstream a(path);
  std::string word;
  a >> word;
  std::ifstream b(std::move(a));
  CHECK(!a.is_open() && b.is_open() && b.rdbuf() != a.rdbuf());
  CHECK((b >> word) && word == "beta");
  a.open(path);
  CHECK(a.good() && (a >> word) && word == "alpha");
  a.swap(b);
  CHECK((a >> word) && word == "gamma" && (b >> word) && word == "beta");
  std::ifstream c;
  c = std::move(b);
  CHECK(!b.is_open() && (c >> word) && word == "gamma");
  swap(a, c);
  CHECK(a.is_open() && c.is_open());

  std::filebuf other;
  std::filebuf* const own = c.rdbuf();
  c.std::ios::rdbuf(&other);
  CHECK(c.rdbuf() == own && c.std::ios::rdbuf() == &other);

  std::fstream f(path, I::in | I::out);
  std::fstream g(std::move(f));
  g.seekp(6);
  g << "BETA";
  g.seekg(0);
  CHECK(std::getline(g, word) && word == "alpha BETA gamma");
}

void wide_streams() {
  const std::string path = scratch.path("wide");
  {
    std::wofstream out(path);
    out << L"wide " << 42 << L'\n';
    CHECK(out.good());
  }
  CHECK(files::contents(path) == "wide 42\n");
  std::wifstream in(path);
  std::wstring word;
  int n = 0;
  CHECK((in >> word >> n) && word == L"wide" && n == 42);
  std::wfstream io(path, I::in | I::out);
  CHECK(io.is_open() && io.get() == L'w');
}

#if __cplusplus >= 201703L
void paths() {
  const std::filesystem::path p(scratch.path("path"));
  {
    std::ofstream out(p);
    out << "by path";
  }
  std::ifstream in;
  in.open(p);
  std::string line;
  CHECK(std::getline(in, line) && line == "by path");
  std::filebuf b;
  CHECK(b.open(p, I::in) == &b);
}
#endif

}  // namespace

int main() {
  open_and_close();
  added_modes();
  moves_and_buffers();
  wide_streams();
#if __cplusplus >= 201703L
  paths();
#endif
  return check::report();
}
