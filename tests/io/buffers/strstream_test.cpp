// The character-array buffer: dynamic growth, freezing and handing over,
// constant arrays, positioning, and the array bounds and ownership that
// callers' arrays and allocation functions rely on; the three stream
// classes over it.
#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <strstream>

#include "check.h"

namespace {

typedef std::char_traits<char> T;

struct probe : std::strstreambuf {
  using std::strstreambuf::strstreambuf;
  long room() const { return long(epptr() - pbase()); }
  long gpos() const { return long(gptr() - eback()); }
  long ppos() const { return long(pptr() - pbase()); }
  char* get_start() const { return eback(); }
  char* get_end() const { return egptr(); }
};

long put(std::streambuf& b, const char* s) {
  long n = 0;
  for (; *s; ++s, ++n)
    if (T::eq_int_type(b.sputc(*s), T::eof())) break;
  return n;
}

// Allocation functions that count, and fail on request.
int allocs, frees, fail_next;
void* counted_alloc(size_t n) {
  if (fail_next > 0) {
    --fail_next;
    return nullptr;
  }
  ++allocs;
  return malloc(n);
}
void counted_free(void* p) {
  ++frees;
  free(p);
}

void dynamic_growth() {
  probe b;
  CHECK(b.room() == 0 && b.pcount() == 0);  // no array before the first write
  CHECK(put(b, "0123456789abcdefg") == 17);
  CHECK(b.room() == 32 && b.pcount() == 17);
  CHECK(b.sgetc() == '0');  // what was written is readable
  char* s = b.str();
  CHECK(strncmp(s, "0123456789abcdefg", 17) == 0);
  // Frozen: fills the array, then refuses.
  CHECK(put(b, "ABCDEFGHIJKLMNOPQRS") == 15 && b.pcount() == 32);
  b.freeze(false);
  CHECK(put(b, "T") == 1 && b.room() == 64);
  CHECK(memcmp(b.str(), "0123456789abcdefgABCDEFGHIJKLMNOT", 33) == 0);
  b.freeze(false);  // the destructor frees it
}

void ownership() {
  allocs = frees = fail_next = 0;
  {
    probe b(counted_alloc, counted_free);
    put(b, "0123456789abcdefXYZ");  // one growth: two arrays, one freed
    CHECK(allocs == 2 && frees == 1);
  }
  CHECK(frees == 2);
  char* kept;
  {
    probe b(counted_alloc, counted_free);
    put(b, "abc");
    kept = b.str();
  }
  CHECK(allocs == 3 && frees == 2 && memcmp(kept, "abc", 3) == 0);  // handed over
  counted_free(kept);

  // The first allocation fails: the write is refused, and writing works
  // once an allocation succeeds; the array is neither lost nor leaked.
  allocs = frees = 0;
  fail_next = 1;
  {
    probe b(counted_alloc, counted_free);
    CHECK(T::eq_int_type(b.sputc('x'), T::eof()) && fail_next == 0);
    CHECK(b.pcount() == 0 && b.room() == 0 && T::eq_int_type(b.sgetc(), T::eof()));
    CHECK(put(b, "xy") == 2 && allocs == 1 && frees == 0);
    CHECK(b.str() != nullptr && memcmp(b.str(), "xy", 2) == 0 && b.sgetc() == 'x');
    b.freeze(false);
  }
  CHECK(allocs == frees);

  // A failing growth leaves the areas as they were.
  allocs = frees = 0;
  {
    probe b(counted_alloc, counted_free);
    put(b, "0123456789abcdef");
    fail_next = 1;
    CHECK(T::eq_int_type(b.sputc('!'), T::eof()) && b.room() == 16 && b.pcount() == 16);
    CHECK(b.sputc('!') == '!' && b.room() == 32);
  }
  CHECK(allocs == frees);
}

// A dynamic buffer has no array until its first write: str() of a fresh
// one is null (and freezes it, so that it refuses writing), the caller's
// allocation function has not run, and the first array has the initial
// size asked for.
void fresh_dynamic() {
  allocs = frees = fail_next = 0;
  {
    probe b(counted_alloc, counted_free);
    CHECK(allocs == 0 && b.str() == nullptr && b.pcount() == 0);
    CHECK(T::eq_int_type(b.sputc('x'), T::eof()) && allocs == 0);
    b.freeze(false);
    CHECK(b.sputc('x') == 'x' && allocs == 1 && b.room() == 16);
  }
  CHECK(frees == 1);
  {
    probe frozen;
    frozen.freeze();
    CHECK(T::eq_int_type(frozen.sputc('x'), T::eof()) && frozen.str() == nullptr);
  }
  probe sized(1000);
  CHECK(sized.room() == 0 && sized.sputc('x') == 'x' && sized.room() == 1000);
  probe small(3);
  CHECK(put(small, "0123456789abcdefg") == 17 && small.room() == 32);
  std::ostrstream os;
  std::strstream ios;
  CHECK(os.str() == nullptr && ios.str() == nullptr && os.pcount() == 0);
}

void caller_arrays() {
  // The put area ends with the array also when it starts inside it.
  struct {
    char arr[8];
    char canary[8];
  } mem;
  memcpy(mem.arr, "abc", 4);
  memset(mem.canary, '#', sizeof mem.canary);
  probe app(mem.arr, 8, mem.arr + 3);
  CHECK(put(app, "defghijk") == 5 && memcmp(mem.arr, "abcdefgh", 8) == 0);
  CHECK(mem.canary[0] == '#' && mem.canary[7] == '#');
  CHECK(app.get_end() == mem.arr + 3 && app.sgetc() == 'a');

  // Counted by strlen, unbounded, or exact.
  const char text[] = "hello";
  probe z(text, 0);
  CHECK(z.in_avail() == 5);
  probe unbounded(const_cast<char*>(text), -1, nullptr);
  CHECK(unbounded.in_avail() == INT_MAX);
  probe two(text, 2);
  CHECK(two.in_avail() == 2 && two.room() == 0 && T::eq_int_type(two.sputc('x'), T::eof()));

  // A constant array: stepping back over the same character only.
  probe c(text, 0);
  c.sbumpc();
  CHECK(T::eq_int_type(c.sputbackc('x'), T::eof()) && c.sputbackc('h') == 'h' && c.gpos() == 0);
  CHECK(T::eq_int_type(c.sungetc(), T::eof()));
  char buf[] = "hello";
  probe w(buf, 5, nullptr);
  w.sbumpc();
  CHECK(w.sputbackc('j') == 'j' && buf[0] == 'j');
  CHECK(w.pubsetbuf(nullptr, 0) == &w && w.in_avail() == 5);
  probe none(static_cast<char*>(nullptr), 4, nullptr);
  CHECK(none.in_avail() == 0 && T::eq_int_type(none.sputc('x'), T::eof()));
  signed char sbuf[4] = {1, 2, 3, 4};
  unsigned char ubuf[4] = {5, 6, 7, 8};
  probe sb(sbuf, 4), ub(ubuf, 4, ubuf + 2);
  CHECK(sb.in_avail() == 4 && ub.in_avail() == 2 && ub.sputc('z') == 'z' && ubuf[2] == 'z');
}

void positions() {
  typedef std::strstreambuf::pos_type pos;
  char buf[10];
  memcpy(buf, "0123456789", 10);
  probe b(buf, 10, buf);
  put(b, "abcd");
  // The result is the new position.
  CHECK(b.pubseekoff(3, std::ios_base::beg, std::ios_base::in) == pos(3) && b.gpos() == 3);
  CHECK(b.sgetc() == 'd');
  CHECK(b.pubseekoff(0, std::ios_base::cur, std::ios_base::out) == pos(4));
  CHECK(b.pubseekoff(-2, std::ios_base::end, std::ios_base::out) == pos(8) && b.ppos() == 8);
  CHECK(b.pubseekoff(1, std::ios_base::cur, std::ios_base::in | std::ios_base::out) == pos(4) &&
        b.gpos() == 4);
  CHECK(b.pubseekoff(11, std::ios_base::beg, std::ios_base::in) == pos(-1) && b.gpos() == 4);
  CHECK(b.pubseekoff(-1, std::ios_base::beg, std::ios_base::out) == pos(-1) && b.ppos() == 8);
  CHECK(b.pubseekpos(2, std::ios_base::in | std::ios_base::out) == pos(2) && b.gpos() == 2 &&
        b.ppos() == 2);
  CHECK(b.pubseekpos(10, std::ios_base::out) == pos(10) && b.ppos() == 10);
  CHECK(b.pubseekoff(-3, std::ios_base::cur, std::ios_base::in) == pos(-1) && b.gpos() == 2);
  CHECK(b.pubseekoff(0, std::ios_base::beg, std::ios_base::openmode(0)) == pos(-1));
  const char text[] = "abc";
  probe r(text, 0);
  CHECK(r.pubseekoff(0, std::ios_base::beg, std::ios_base::out) == pos(-1));
  CHECK(r.pubseekoff(0, std::ios_base::end, std::ios_base::in) == pos(3) && r.gpos() == 3);
}

// The streams: formatted reading of a counted or terminated array, writing
// into a growing or a caller's array (bounded, appending after the text),
// and reading back what was written.
void streams() {
  const char text[] = "12 abc 3.5";
  {
    std::istrstream all(text);
    int i = 0;
    std::string w;
    double d = 0;
    all >> i >> w >> d;
    CHECK(i == 12 && w == "abc" && d == 3.5 && all.eof() && !all.fail());
    CHECK(all.str() == text && all.rdbuf() == static_cast<std::istream&>(all).rdbuf());
    std::istrstream counted(text, 5);  // "12 ab"
    counted >> i >> w;
    CHECK(i == 12 && w == "ab" && counted.eof());
    CHECK(T::eq_int_type(counted.rdbuf()->sputc('x'), T::eof()));  // a constant array
  }
  {
    std::ostrstream os;
    os << 42 << ' ' << "abc" << std::ends;
    CHECK(os.pcount() == 7 && os.good());
    char* s = os.str();  // frozen from here: the array stays put
    CHECK(strcmp(s, "42 abc") == 0);
    os << "0123456789abcdefghijklmnopqrstuvwxyz";  // fills the array only
    CHECK(os.bad() && os.str() == s && os.pcount() == 16 && memcmp(s + 7, "012345678", 9) == 0);
    os.clear();
    os.freeze(false);  // growing again, and the destructor frees the array
    os << "0123456789abcdefghijklmnopqrstuvwxyz" << std::ends;
    CHECK(os.good() && os.pcount() == 16 + 37 &&
          strcmp(os.str() + 16, "0123456789abcdefghijklmnopqrstuvwxyz") == 0);
    os.freeze(false);
  }
  {
    struct {
      char arr[8];
      char canary[4];
    } mem;
    memcpy(mem.arr, "abc", 4);
    memset(mem.canary, '#', sizeof mem.canary);
    std::ostrstream app(mem.arr, 8, std::ios_base::app);
    app << "defghijk";
    CHECK(app.bad() && app.pcount() == 5 && app.str() == mem.arr);
    CHECK(memcmp(mem.arr, "abcdefgh", 8) == 0 && memcmp(mem.canary, "####", 4) == 0);
    std::ostrstream over(mem.arr, 4);
    over << 123456;
    CHECK(over.bad() && over.pcount() == 4 && memcmp(mem.arr, "1234efgh", 8) == 0);
  }
  {
    std::strstream ss;
    ss << 12 << ' ' << 34;
    int a = 0, b = 0;
    ss >> a >> b;
    CHECK(a == 12 && b == 34 && ss.pcount() == 5);
    ss.clear();
    ss.seekg(3);
    ss >> a;
    CHECK(a == 34);
    char buf[16] = "7 8";
    std::strstream app(buf, sizeof buf,
                       std::ios_base::in | std::ios_base::out | std::ios_base::app);
    app << " 9";
    int x = 0, y = 0, z = 0;
    app >> x >> y >> z;
    CHECK(x == 7 && y == 8 && z == 9 && memcmp(buf, "7 8 9", 5) == 0 && app.str() == buf);
  }
}

}  // namespace

int main() {
  dynamic_growth();
  ownership();
  fresh_dynamic();
  caller_arrays();
  positions();
  streams();
  return check::report();
}
