// Formatted output writes nothing of the stream's own state when nothing
// in it changes (the width already 0, the fill set at construction), so
// threads may share one stream, as they share the standard ones. The
// stream lives alone on pages made read-only right after construction:
// any write to its state faults. Numbers and strings of both character
// types, from 8 threads.
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <new>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "check.h"

namespace {

// Counts what it is given; no put area, so the buffer keeps no state of
// its own either.
template <class C>
struct counting_buf : std::basic_streambuf<C> {
  std::atomic<long> chars{0};
  typename std::basic_streambuf<C>::int_type overflow(
      typename std::basic_streambuf<C>::int_type c) override {
    ++chars;
    return std::char_traits<C>::not_eof(c);
  }
  std::streamsize xsputn(const C*, std::streamsize n) override {
    chars += long(n);
    return n;
  }
};

// One page-aligned block of whole pages.
struct pages {
  size_t size;
  void* at;
  explicit pages(size_t bytes) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    size = (bytes + page - 1) / page * page;
    at = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  }
  ~pages() { munmap(at, size); }
  bool protect(int how) { return mprotect(at, size, how) == 0; }
};

template <class C>
std::basic_string<C> text(const char* s) {
  return std::basic_string<C>(s, s + strlen(s));
}

template <class C>
void shared_by_threads() {
  typedef std::basic_ostream<C> stream;
  counting_buf<C> buf;
  pages block(sizeof(stream));
  CHECK(block.at != MAP_FAILED);
  if (block.at == MAP_FAILED) return;
  stream* os = new (block.at) stream(&buf);
  CHECK(block.protect(PROT_READ));
  const std::basic_string<C> word = text<C>("word");
  const C* const literal = word.c_str();
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        *os << i << C(' ') << -long(i) * t << C(' ') << 1u << C(' ') << 123456789012345LL << C(' ')
            << 2.5 * i << C(' ') << 1.25f << C(' ') << 3.0L << C(' ') << true << C(' ')
            << static_cast<const void*>(os) << C(' ') << word << C(' ') << literal << C(' ')
            << "narrow" << C('\n');
      }
    });
  for (std::thread& th : threads) th.join();
  CHECK(block.protect(PROT_READ | PROT_WRITE));
  CHECK(os->good() && buf.chars > 8 * 200 * 40);
  os->~stream();
}

}  // namespace

int main() {
  shared_by_threads<char>();
  shared_by_threads<wchar_t>();
  return check::report();
}
