// The engines: the standard's 10000th values of every predefined engine,
// seeding, discard, equality, and the adaptors' ranges.
#include <stdint.h>

#include <random>

#include "check.h"

namespace {

template <class E>
typename E::result_type ten_thousandth() {
  E e;
  for (int i = 1; i < 10000; ++i) e();
  return e();
}

void predefined() {
  CHECK_EQ(ten_thousandth<std::minstd_rand0>(), 1043618065u);
  CHECK_EQ(ten_thousandth<std::minstd_rand>(), 399268537u);
  CHECK_EQ(ten_thousandth<std::mt19937>(), 4123659995u);
  CHECK_EQ(ten_thousandth<std::mt19937_64>(), 9981545732273789042ull);
  CHECK_EQ(ten_thousandth<std::ranlux24_base>(), 7937952u);
  CHECK_EQ(ten_thousandth<std::ranlux48_base>(), 61839128582725ull);
  CHECK_EQ(ten_thousandth<std::ranlux24>(), 9901578u);
  CHECK_EQ(ten_thousandth<std::ranlux48>(), 249142670248501ull);
  CHECK_EQ(ten_thousandth<std::knuth_b>(), 1112339016u);
  CHECK_EQ(ten_thousandth<std::default_random_engine>(), ten_thousandth<std::minstd_rand0>());
}

template <class E>
void behaves() {
  E a, b;
  CHECK(a == b);
  a();
  CHECK(a != b);
  b.discard(1);
  CHECK(a == b);
  for (int i = 0; i < 1000; ++i) {
    typename E::result_type v = a();
    CHECK(v >= E::min() && v <= E::max());
    if (v < E::min() || v > E::max()) break;
  }
  a.seed(42);
  E c(42);
  CHECK(a == c);
  CHECK_EQ(a(), c());
  // The same seed sequence gives the same engine; a different one differs.
  std::seed_seq s1{1, 2, 3}, s2{1, 2, 3}, s3{3, 2, 1};
  E d(s1), e(s2), f(s3);
  CHECK(d == e);
  CHECK(d != f);
  d.seed(s3);
  CHECK(d == f);
}

void engines() {
  behaves<std::minstd_rand0>();
  behaves<std::mt19937>();
  behaves<std::mt19937_64>();
  behaves<std::ranlux24_base>();
  behaves<std::ranlux48>();
  behaves<std::knuth_b>();
  behaves<std::independent_bits_engine<std::minstd_rand, 64, uint64_t>>();
  behaves<std::independent_bits_engine<std::mt19937, 7, uint16_t>>();
  behaves<std::linear_congruential_engine<uint64_t, 6364136223846793005ull, 1442695040888963407ull,
                                          0>>();

  // A linear congruential engine seeded with a multiple of its modulus
  // starts from 1; its values stay inside [min, max].
  std::minstd_rand m(2147483647u);
  std::minstd_rand one(1u);
  CHECK(m == one);
  CHECK_EQ(std::minstd_rand::min(), 1u);

  // 64 independent bits from a 31-bit engine use every bit position.
  std::independent_bits_engine<std::minstd_rand, 64, uint64_t> wide;
  uint64_t ored = 0, anded = ~uint64_t(0);
  for (int i = 0; i < 64; ++i) {
    uint64_t v = wide();
    ored |= v;
    anded &= v;
  }
  CHECK_EQ(ored, ~uint64_t(0));
  CHECK_EQ(anded, 0u);
}

// seed_seq: what it keeps, and generate's output depends on every input.
void seeds() {
  std::seed_seq empty;
  CHECK_EQ(empty.size(), 0u);
  const uint64_t in[] = {0x100000001ull, 2, 3};
  std::seed_seq s(in, in + 3);
  CHECK_EQ(s.size(), 3u);
  uint32_t kept[3];
  s.param(kept);
  CHECK_EQ(kept[0], 1u);  // values are taken modulo 2^32
  uint32_t a[10], b[10];
  s.generate(a, a + 10);
  std::seed_seq t{1, 2, 4};
  t.generate(b, b + 10);
  int same = 0;
  for (int i = 0; i < 10; ++i) same += a[i] == b[i];
  CHECK(same < 3);
  uint32_t again[10];
  std::seed_seq u{1u, 2u, 3u};
  u.generate(again, again + 10);
  for (int i = 0; i < 10; ++i) CHECK_EQ(again[i], a[i]);
  s.generate(a, a);  // an empty range is left alone
}

struct MaxEngine {
  typedef uint32_t result_type;
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return 0xffffffffu; }
  result_type operator()() { return max(); }
};

void canonical() {
  std::minstd_rand g;
  for (int i = 0; i < 10000; ++i) {
    double x = std::generate_canonical<double, 53>(g);
    CHECK(x >= 0.0 && x < 1.0);
    if (!(x >= 0.0 && x < 1.0)) break;
  }
  // An engine whose every draw is its maximum must still give less than 1.
  MaxEngine top;
  CHECK((std::generate_canonical<float, 24>(top) < 1.0f));
  CHECK((std::generate_canonical<double, 53>(top) < 1.0));
}

}  // namespace

int main() {
  predefined();
  engines();
  seeds();
  canonical();
  return check::report();
}
