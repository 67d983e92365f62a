// Start-up without <iostream>: the objects stay zero until an Init builds
// them, later Init objects only count, and the destruction of the last
// live one flushes the six output streams in order, an exception skipping
// the rest and going no further. Switching away from stdio before any
// Init builds the objects first.
#include <istream>
#include <ostream>
#include <stdio.h>
#include <string.h>

#include "check.h"
#include "child.h"

// What <iostream> declares; this program must not have its Init object.
namespace std {
extern istream cin;
extern ostream cout, cerr, clog;
extern wistream wcin;
extern wostream wcout, wcerr, wclog;
}  // namespace std

namespace {

char flush_log[128];

struct sync_error {};

template <class C>
struct spy : std::basic_streambuf<C> {
  const char* name;
  bool throws = false;
  explicit spy(const char* n) : name(n) {}
  int sync() override {
    strcat(flush_log, name);
    strcat(flush_log, " ");
    if (throws) throw sync_error();
    return 0;
  }
};

bool all_zero(const void* p, size_t n) {
  const unsigned char* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i)
    if (b[i]) return false;
  return true;
}

spy<char> out("cout"), err("cerr"), lg("clog");
spy<wchar_t> wout("wcout"), werr("wcerr"), wlog("wclog");

void spy_on_outputs() {
  std::cout.rdbuf(&out);
  std::cerr.rdbuf(&err);
  std::clog.rdbuf(&lg);
  std::wcout.rdbuf(&wout);
  std::wcerr.rdbuf(&werr);
  std::wclog.rdbuf(&wlog);
}

void counting_and_flushing() {
  CHECK(all_zero(&std::cout, sizeof std::cout) && all_zero(&std::wcin, sizeof std::wcin));
  {
    std::ios_base::Init first;
    CHECK(std::cout.rdbuf() != nullptr && std::cin.tie() == &std::cout);
    spy_on_outputs();
    {
      std::ios_base::Init second;
      // Only counted: the objects keep what the program gave them.
      CHECK(std::cout.rdbuf() == &out);
    }
    CHECK_STR(flush_log, "");
  }
  CHECK_STR(flush_log, "cout cerr clog wcout wcerr wclog ");

  // The objects are never rebuilt; an Init made later flushes again when
  // it is the only one.
  flush_log[0] = 0;
  {
    std::ios_base::Init again;
    CHECK(std::cout.rdbuf() == &out);
  }
  CHECK_STR(flush_log, "cout cerr clog wcout wcerr wclog ");

  // An exception from one flush skips the others and stays inside.
  flush_log[0] = 0;
  err.throws = true;
  std::cerr.exceptions(std::ios_base::badbit);
  bool escaped = false;
  try {
    std::ios_base::Init last;
  } catch (...) {
    escaped = true;
  }
  CHECK(!escaped);
  CHECK_STR(flush_log, "cout cerr ");
  std::cerr.exceptions(std::ios_base::goodbit);
  std::cerr.clear();
}

// Run in a child forked before anything built the objects.
void switch_first() {
  const bool was = std::ios_base::sync_with_stdio(false);
  std::cout << "built " << was << (std::cin.tie() == &std::cout)
            << (std::clog.rdbuf() == std::cerr.rdbuf()) << std::endl;
  std::cerr << "unitbuf " << bool(std::cerr.flags() & std::ios_base::unitbuf);
}

void unsync_before_any_init() {
  child::process p(switch_first);
  CHECK(p.finish() == 0);
  CHECK_STR(p.out.c_str(), "built 111\n");
  CHECK_STR(p.err.c_str(), "unitbuf 1");
}

}  // namespace

int main() {
  unsync_before_any_init();
  counting_and_flushing();
  return check::report();
}
