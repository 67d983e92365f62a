// The prime rehash policy and its prime table.
#include <__tessel/hashtable_policy.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "check.h"

namespace std {
namespace tr1 {
namespace __detail {
extern const unsigned long __prime_list[];
}
}  // namespace tr1
}  // namespace std

namespace {

using std::__detail::__prime_list;
using std::__detail::_Prime_rehash_policy;

constexpr int kPrimes = 305;
constexpr size_t kMax = static_cast<size_t>(-1);

uint64_t mul_mod(uint64_t a, uint64_t b, uint64_t m) {
  return static_cast<uint64_t>(static_cast<unsigned __int128>(a) * b % m);
}

uint64_t pow_mod(uint64_t a, uint64_t e, uint64_t m) {
  uint64_t r = 1;
  a %= m;
  for (; e; e >>= 1) {
    if (e & 1) r = mul_mod(r, a, m);
    a = mul_mod(a, a, m);
  }
  return r;
}

// Deterministic Miller-Rabin: these witnesses decide every 64-bit n.
bool is_prime(uint64_t n) {
  static const uint64_t witnesses[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
  if (n < 2) return false;
  for (uint64_t p : witnesses)
    if (n % p == 0) return n == p;
  uint64_t d = n - 1;
  int s = 0;
  while ((d & 1) == 0) {
    d >>= 1;
    ++s;
  }
  for (uint64_t a : witnesses) {
    uint64_t x = pow_mod(a, d, n);
    if (x == 1 || x == n - 1) continue;
    bool composite = true;
    for (int i = 1; i < s && composite; ++i) {
      x = mul_mod(x, x, n);
      composite = x != n - 1;
    }
    if (composite) return false;
  }
  return true;
}

// True when p is the largest prime below limit (no prime in (p, limit));
// limit 0 stands for 2^64.
bool largest_prime_below(uint64_t p, uint64_t limit) {
  if (!is_prime(p) || (limit != 0 && p >= limit)) return false;
  for (uint64_t q = p + 1; q < limit && q != 0; ++q)
    if (is_prime(q)) return false;
  return true;
}

void prime_table() {
  static const unsigned long first[] = {2, 3, 5, 7, 11, 13, 17};
  CHECK(memcmp(__prime_list, first, sizeof first) == 0);
  CHECK(memcmp(__prime_list, std::tr1::__detail::__prime_list, kPrimes * sizeof(unsigned long)) ==
        0);

  for (int i = 0; i < kPrimes; ++i) {
    char row[32];
    snprintf(row, sizeof row, "entry %d", i);
    CHECK_AT(is_prime(__prime_list[i]), row);
    if (i > 0 && i < kPrimes - 1) CHECK_AT(__prime_list[i - 1] < __prime_list[i], row);
  }
  CHECK_EQ(__prime_list[kPrimes - 2], __prime_list[kPrimes - 1]);
  CHECK(__prime_list[kPrimes - 1] == 18446744073709551557ul);

  // The rows compiled programs may rely on.
  const struct {
    int index;
    unsigned long value;
  } anchors[] = {{255, 4294967291ul},  {256, 6442450933ul},  {257, 8589934583ul},
                 {258, 12884901857ul}, {259, 17179869143ul}, {303, 18446744073709551557ul}};
  for (const auto& a : anchors) CHECK_AT(__prime_list[a.index] == a.value, "anchor");

  // ... then 257, 277, 293, 313 in a row, growing by about 8 % up to 2^32.
  int i257 = 0;
  while (i257 < 256 && __prime_list[i257] != 257) ++i257;
  CHECK(i257 < 252 && __prime_list[i257 + 1] == 277 && __prime_list[i257 + 2] == 293 &&
        __prime_list[i257 + 3] == 313);
  for (int i = i257 + 1; i < 256; ++i) {
    const double ratio =
        static_cast<double>(__prime_list[i]) / static_cast<double>(__prime_list[i - 1]);
    CHECK_AT(ratio > 1.05 && ratio < 1.11, "growth");
  }

  // From 281474976710597 on, the largest prime below each power of two.
  int i48 = 256;
  while (i48 < kPrimes && __prime_list[i48] != 281474976710597ul) ++i48;
  CHECK(i48 + 16 == 303);
  for (int k = 48; k <= 63 && i48 + (k - 48) < kPrimes; ++k)
    CHECK_AT(largest_prime_below(__prime_list[i48 + (k - 48)], uint64_t(1) << k), "2^k");
  CHECK(largest_prime_below(__prime_list[303], 0));
}

// What _M_next_bkt must answer, by a linear search of the table.
size_t brute_next_bkt(size_t n) {
  static const unsigned char small[] = {2, 2, 2, 3, 5, 5, 7, 7, 11, 11, 11, 11, 13, 13};
  if (n < sizeof small) return small[n];
  for (int i = 6; i <= 302; ++i)
    if (__prime_list[i] >= n) return __prime_list[i];
  return __prime_list[303];
}

void next_bkt() {
  // Results and thresholds; every product here is exact in double.
  const struct {
    float lf;
    size_t n, bkt, threshold;
  } rows[] = {
      {1.0f, 0, 2, 2},       {1.0f, 1, 2, 2},      {1.0f, 3, 3, 3},
      {1.0f, 4, 5, 5},       {1.0f, 8, 11, 11},    {1.0f, 13, 13, 13},
      {1.0f, 14, 17, 17},    {1.0f, 17, 17, 17},   {1.0f, 18, 19, 19},
      {1.0f, 22, 23, 23},    {1.0f, 98, 103, 103}, {1.0f, 4294967291ul, 4294967291ul, 4294967291ul},
      {0.5f, 14, 17, 8},     {0.5f, 4, 5, 2},      {2.0f, 14, 17, 34},
      {0.25f, 100, 103, 25}, {0.75f, 0, 2, 1},     {1.5f, 4294967292ul, 6442450933ul, 9663676399ul},
  };
  for (const auto& r : rows) {
    char row[64];
    snprintf(row, sizeof row, "lf %g, n %zu", static_cast<double>(r.lf), r.n);
    _Prime_rehash_policy p(r.lf);
    CHECK_AT(p._M_next_bkt(r.n) == r.bkt, row);
    CHECK_AT(p._M_state() == r.threshold, row);
  }

  // Past the searched entries: the final prime, and no further growth.
  const size_t past[] = {static_cast<size_t>(__prime_list[302]) + 1, kMax};
  for (size_t n : past) {
    _Prime_rehash_policy p;
    CHECK(p._M_next_bkt(n) == __prime_list[303]);
    CHECK(p._M_state() == kMax);
  }
  {
    _Prime_rehash_policy p;
    CHECK(p._M_next_bkt(__prime_list[302]) == __prime_list[302]);
  }

  // Against a linear search: every n up to 3000, both sides of every
  // searched entry, and scattered 64-bit values.
  _Prime_rehash_policy p;
  int bad = 0;
  for (size_t n = 0; n <= 3000; ++n) bad += p._M_next_bkt(n) != brute_next_bkt(n);
  for (int i = 6; i <= 303; ++i)
    for (size_t n = __prime_list[i] - 1; n != __prime_list[i] + 2; ++n)
      bad += p._M_next_bkt(n) != brute_next_bkt(n);
  uint64_t s = 0x243f6a8885a308d3u;
  for (int i = 0; i < 2000; ++i) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    const size_t n = static_cast<size_t>(s >> (s % 64));
    bad += p._M_next_bkt(n) != brute_next_bkt(n);
  }
  CHECK_EQ(bad, 0);
}

void need_rehash() {
  const struct {
    const char* what;
    float lf;
    size_t threshold, bkt, elt, ins;
    bool rehash;
    size_t new_bkt, new_threshold;
  } rows[] = {
      {"grow past the threshold", 1.0f, 11, 11, 11, 1, true, 23, 23},
      {"at the threshold", 1.0f, 11, 11, 10, 1, false, 0, 11},
      {"nothing inserted", 1.0f, 11, 11, 11, 0, false, 0, 11},
      {"enough buckets: threshold refreshed", 1.0f, 0, 97, 0, 5, false, 0, 97},
      {"minimum beats doubling", 1.0f, 0, 1, 0, 100, true, 103, 103},
      {"doubling beats minimum", 0.5f, 5, 11, 5, 1, true, 23, 11},
      {"fractional minimum", 2.0f, 10, 5, 10, 1, true, 11, 22},
      {"buckets equal to the minimum", 1.0f, 11, 12, 12, 0, true, 29, 29},
      {"load factor 0.25", 0.25f, 0, 8, 3, 0, true, 17, 4},
      // The count sum and the doubling saturate instead of wrapping.
      {"element count overflow", 1.0f, 100, 11, kMax, 1, true, 18446744073709551557ul, kMax},
      {"bucket doubling overflow", 1.0f, 0, size_t(1) << 63, kMax, 0, true, 18446744073709551557ul,
       kMax},
  };
  for (const auto& r : rows) {
    _Prime_rehash_policy p(r.lf);
    p._M_reset(r.threshold);
    const std::pair<bool, size_t> got = p._M_need_rehash(r.bkt, r.elt, r.ins);
    CHECK_AT(got.first == r.rehash, r.what);
    CHECK_AT(got.second == r.new_bkt, r.what);
    CHECK_AT(p._M_state() == r.new_threshold, r.what);
  }

  // A product past the count range saturates the threshold instead of
  // converting out of range.
  _Prime_rehash_policy big(1e30f);
  CHECK(big._M_next_bkt(1000) == 1021);
  CHECK(big._M_state() == kMax);
  big._M_reset(0);
  CHECK(!big._M_need_rehash(1021, 5, 1).first);
  CHECK(big._M_state() == kMax);
}

template <class A, class B>
struct same {
  static const bool value = false;
};
template <class A>
struct same<A, A> {
  static const bool value = true;
};

// The pair the policy returns, and make_pair's decay of its arguments.
void pair_basics() {
  static const int ci = 3;
  static int arr[2];
  static_assert(same<decltype(std::make_pair("ab", ci)), std::pair<const char*, int>>::value, "");
  static_assert(same<decltype(std::make_pair(arr, 1.0)), std::pair<int*, double>>::value, "");
  static_assert(
      same<decltype(std::make_pair(pair_basics, 'c')), std::pair<void (*)(), char>>::value, "");
  constexpr std::pair<bool, size_t> a(true, 5), b = std::make_pair(true, 6);
  static_assert(a < b && a != b && !(b <= a) && b >= a, "");
  std::pair<long, double> c = std::make_pair(1, 2.0f);  // converting
  CHECK(c.first == 1 && c.second == 2.0);
  int x = 1, y = 2;
  std::pair<int&, int&> refs(x, y);
  refs = std::pair<int&, int&>(y, x);  // assigns through the references
  CHECK(x == 2 && y == 2);
}

}  // namespace

int main() {
  pair_basics();
  prime_table();
  next_bkt();
  need_rehash();
  return check::report();
}
