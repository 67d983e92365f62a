// bitset: shifts and the word-wise operations against a bit-by-bit model
// at sizes around the word boundaries, the string conversions and their
// errors, the bits above N kept clear, and the stream operators.
#include <bitset>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>

#include "check.h"
#include "fixtures.h"
#include "stream_fixtures.h"

namespace {

template <size_t N>
struct Bits {
  bool b[N + 1];
};

template <size_t N>
bool same(const std::bitset<N>& x, const Bits<N>& m) {
  size_t n = 0;
  for (size_t i = 0; i < N; ++i) {
    if (x[i] != m.b[i]) return false;
    n += m.b[i];
  }
  return x.count() == n && x.any() == (n > 0) && x.all() == (n == N);
}

template <size_t N>
void random_ops(unsigned seed) {
  fx::Rng r(seed);
  std::bitset<N> x;
  Bits<N> m = {};
  bool ok = true;
  for (int step = 0; step < 2000 && ok; ++step) {
    const size_t pos = N ? size_t(r.below(int(N))) : 0;
    const size_t shift = size_t(r.below(int(N) + 3));
    switch (r.below(7)) {
      case 0:
        if (N) x.set(pos), m.b[pos] = true;
        break;
      case 1:
        if (N) x.reset(pos), m.b[pos] = false;
        break;
      case 2:
        x.flip();
        for (size_t i = 0; i < N; ++i) m.b[i] = !m.b[i];
        break;
      case 3: {
        x <<= shift;
        for (size_t i = N; i-- > 0;) m.b[i] = i >= shift ? m.b[i - shift] : false;
        break;
      }
      case 4: {
        x >>= shift;
        for (size_t i = 0; i < N; ++i) m.b[i] = i + shift < N ? m.b[i + shift] : false;
        break;
      }
      case 5: {
        std::bitset<N> y;
        Bits<N> my = {};
        for (size_t i = 0; i < N; ++i)
          if (r.below(2)) y.set(i), my.b[i] = true;
        const int how = r.below(3);
        if (how == 0) x &= y;
        if (how == 1) x |= y;
        if (how == 2) x ^= y;
        for (size_t i = 0; i < N; ++i)
          m.b[i] = how == 0 ? m.b[i] && my.b[i] : how == 1 ? m.b[i] || my.b[i] : m.b[i] != my.b[i];
        break;
      }
      case 6:
        x.set();
        for (size_t i = 0; i < N; ++i) m.b[i] = true;
        break;
    }
    // The string round trip agrees too, and ~~x is x (no stray high bits).
    ok = same(x, m) && std::bitset<N>(x.to_string()) == x && ~~x == x;
  }
  CHECK_AT(ok, std::to_string(N).c_str());
}

void test_model() {
  random_ops<1>(1);
  random_ops<63>(2);
  random_ops<64>(3);
  random_ops<65>(4);
  random_ops<130>(5);
  random_ops<200>(6);
}

void test_conversions_and_errors() {
  CHECK(std::bitset<8>(0x1FF).to_ulong() == 0xFF);
  CHECK(std::bitset<64>(~0ULL).count() == 64 && std::bitset<64>(~0ULL).all());
  std::bitset<100> big;
  big.set(70);
  bool threw = false;
  try {
    big.to_ullong();
  } catch (std::overflow_error&) {
    threw = true;
  }
  CHECK(threw);
  // The first characters give the highest bits; extra ones are ignored but
  // must still be zeros and ones.
  CHECK(std::bitset<4>(std::string("110011"), 1).to_string() == "1001");
  CHECK(std::bitset<4>("xxyx", std::string::npos, 'x', 'y').to_ulong() == 2);
  struct Row {
    const char* what;
    void (*fn)();
  } rows[] = {
      {"bad character", [] { std::bitset<4>(std::string("10201")); }},
      {"bad character past N", [] { std::bitset<2>(std::string("1102")); }},
      {"position past the string", [] { std::bitset<4>(std::string("10"), 3); }},
      {"set out of range", [] { std::bitset<4>().set(4); }},
      {"test out of range", [] { (void)std::bitset<70>().test(70); }},
      {"flip out of range", [] { std::bitset<0>().flip(0); }},
  };
  for (const Row& row : rows) {
    bool caught = false;
    try {
      row.fn();
    } catch (std::invalid_argument&) {
      caught = row.what[0] == 'b';
    } catch (std::out_of_range&) {
      caught = row.what[0] != 'b';
    }
    CHECK_AT(caught, row.what);
  }
  std::bitset<70> a, b;
  a.set(69);
  b = a;
  CHECK(std::hash<std::bitset<70>>()(a) == std::hash<std::bitset<70>>()(b) && (a ^ b).none() &&
        (a | b) == a);
}

}  // namespace

// Written highest bit first and padded as one string; read back up to N
// digits, stopping before any other character, through a chunked buffer.
template <class C>
void test_streams() {
  typedef std::char_traits<C> T;
  for (size_t area : fixtures::area_sizes) {
    fixtures::chunked_buf<C> out(std::basic_string<C>(), area);
    std::basic_ostream<C> os(&out);
    os << std::bitset<5>(0x13);
    os.width(8);
    os.fill(C('*'));
    os << std::bitset<3>(6) << C(' ');
    CHECK(out.sink() == fixtures::widen_ascii<C>("10011*****110 "));
    CHECK_EQ(os.width(), 0);

    fixtures::chunked_buf<C> in_buf(fixtures::widen_ascii<C>("  1011x 111111 2 01"), area);
    std::basic_istream<C> is(&in_buf);
    std::bitset<8> a(0xff);
    is >> a;
    CHECK(a == std::bitset<8>(11) && is.good() && T::eq_int_type(in_buf.sgetc(), C('x')));
    is.ignore();
    std::bitset<4> b;
    is >> b;  // four of the six digits
    CHECK(b == std::bitset<4>(15) && is.good() && T::eq_int_type(in_buf.sgetc(), C('1')));
    is.ignore(3);
    std::bitset<4> c(5);
    is >> c;  // no digit: failbit, the bits kept
    CHECK(c == std::bitset<4>(5) && is.rdstate() == std::ios_base::failbit);
    is.clear();
    is.ignore(2);
    std::bitset<4> d;
    is >> d;  // the end of the input cuts it short
    CHECK(d == std::bitset<4>(1) && is.rdstate() == std::ios_base::eofbit);
  }
}

int main() {
  test_model();
  test_conversions_and_errors();
  test_streams<char>();
  test_streams<wchar_t>();
  return check::report();
}
