// unordered_map, unordered_multimap, unordered_set and unordered_multiset:
// random operation sequences against a model of counts per key, with the
// bucket structure checked after every step (a hash that collides a lot
// so buckets hold several keys); bucket counts as the rehash policy gives
// them; exception safety under a throwing value, hasher and allocator;
// the footprint and the held hasher and equality.
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <stdint.h>

#include "check.h"
#include "fixtures.h"

namespace {

constexpr int kKeys = 64;

// Few distinct codes: many keys per bucket, and keys of one code in
// different buckets after a rehash.
struct Clumpy {
  size_t operator()(int k) const { return static_cast<size_t>(k / 3) * 7; }
};

int key_of(int k) { return k; }
int key_of(const std::pair<const int, int>& p) { return p.first; }
// A map's value from a key, or the key itself for a set.
template <class C>
auto make_value(int k, int) -> decltype(typename C::value_type(k, k)) {
  return typename C::value_type(k, k);
}
template <class C>
int make_value(int k, long) {
  return k;
}

// Element counts through the buckets and through the list, which must agree.
template <class C>
long check_table_counted(const C& c) {
  long n = 0;
  for (size_t b = 0; b < c.bucket_count(); ++b) n += static_cast<long>(c.bucket_size(b));
  return n == static_cast<long>(c.size()) && std::distance(c.begin(), c.end()) == n ? n : -1;
}

// Every element is reached once through the buckets and once through the
// list, each bucket's elements are consecutive in the list, equal keys
// are adjacent, and the load stays within the maximum.
template <class C>
long check_table(const C& c, const char* row) {
  long through_buckets = 0;
  bool ok = true;
  for (size_t b = 0; b < c.bucket_count(); ++b) {
    for (auto i = c.begin(b); i != c.end(b); ++i) {
      ok &= c.bucket(key_of(*i)) == b;
      ++through_buckets;
    }
    ok &= static_cast<long>(c.bucket_size(b)) == std::distance(c.begin(b), c.end(b));
  }
  long through_list = 0;
  size_t prev_bucket = static_cast<size_t>(-1);
  bool seen[1024] = {};
  for (auto i = c.begin(); i != c.end(); ++i, ++through_list) {
    const size_t b = c.bucket(key_of(*i));
    if (b != prev_bucket) {
      ok &= b < 1024 && !seen[b];  // a bucket's run starts only once
      if (b < 1024) seen[b] = true;
      prev_bucket = b;
    }
    auto next = std::next(i);
    // An equal key later on must follow directly.
    if (next != c.end() && key_of(*next) != key_of(*i))
      for (auto j = std::next(next); j != c.end(); ++j) ok &= key_of(*j) != key_of(*i);
  }
  CHECK_AT(ok, row);
  CHECK_AT(through_buckets == through_list && through_list == static_cast<long>(c.size()), row);
  CHECK_AT(c.load_factor() <= c.max_load_factor(), row);
  return through_list;
}

template <class C, bool Unique>
void random_ops(uint64_t seed) {
  fx::Rng rng{seed};
  C c;
  int count[kKeys] = {};
  char row[64];
  for (int step = 0; step < 3000; ++step) {
    snprintf(row, sizeof row, "seed %llu step %d", (unsigned long long)seed, step);
    const int k = rng.below(kKeys);
    switch (rng.below(7)) {
      case 0:
      case 1:
        c.insert(typename C::value_type(make_value<C>(k, 0)));
        if (!Unique || count[k] == 0) ++count[k];
        break;
      case 2:
        CHECK_AT(c.erase(k) == static_cast<size_t>(count[k]), row);
        count[k] = 0;
        break;
      case 3:
        if (!c.empty()) {
          auto i = c.begin();
          for (int j = rng.below(static_cast<int>(c.size())); j > 0; --j) ++i;
          const int key = key_of(*i);
          auto next = std::next(i);
          CHECK_AT(c.erase(i) == next, row);
          --count[key];
        }
        break;
      case 4: {
        auto r = c.equal_range(k);
        CHECK_AT(std::distance(r.first, r.second) == count[k], row);
        CHECK_AT(c.count(k) == static_cast<size_t>(count[k]), row);
        CHECK_AT((c.find(k) == c.end()) == (count[k] == 0), row);
        break;
      }
      case 5:
        if (rng.below(8) == 0) c.rehash(static_cast<size_t>(rng.below(200)));
        break;
      default: {
#if __cplusplus >= 201703L
        auto nh = c.extract(k);
        CHECK_AT(nh.empty() == (count[k] == 0), row);
        if (!nh.empty()) c.insert(std::move(nh));
#endif
      }
    }
    long total = 0;
    for (int j = 0; j < kKeys; ++j) total += count[j];
    CHECK_AT(check_table(c, row) == total, row);
    if (check::failures()) return;
  }
}

void random_sequences() {
  for (uint64_t seed : {3u, 99u, 2024u}) {
    random_ops<std::unordered_map<int, int, Clumpy>, true>(seed);
    random_ops<std::unordered_multimap<int, int, Clumpy>, false>(seed);
    random_ops<std::unordered_set<int, Clumpy>, true>(seed);
    random_ops<std::unordered_multiset<int, Clumpy>, false>(seed);
    random_ops<std::unordered_set<int>, true>(seed);
  }
}

// Growth one element at a time from an empty table: the bucket count
// changes exactly when the policy says, to the primes it names.
void bucket_counts() {
  std::unordered_set<int> s;
  CHECK(s.bucket_count() == 1);
  struct {
    int size;
    size_t buckets;
  } const rows[] = {{1, 2},   {2, 2},   {3, 5},   {5, 5},  {6, 11},
                    {11, 11}, {12, 23}, {23, 23}, {24, 47}};
  int n = 0;
  for (auto& r : rows) {
    while (n < r.size) s.insert(n++);
    char row[32];
    snprintf(row, sizeof row, "size %d", r.size);
    CHECK_AT(s.bucket_count() == r.buckets, row);
  }
  // A bucket-count request rounds up to the policy's next count.
  struct {
    size_t ask, get;
  } const asks[] = {{0, 1}, {4, 5}, {14, 17}, {100, 103}};
  for (auto& a : asks) {
    std::unordered_map<int, int> m(a.ask);
    char row[32];
    snprintf(row, sizeof row, "ask %zu", a.ask);
    CHECK_AT(m.bucket_count() == a.get, row);
  }
  std::unordered_set<int> r;
  r.reserve(100);  // 100 elements at load 1.0 fit without growing
  const size_t b = r.bucket_count();
  for (int i = 0; i < 100; ++i) r.insert(i);
  CHECK(b >= 100 && r.bucket_count() == b);
  r.max_load_factor(0.5f);
  r.insert(1000);
  CHECK(r.load_factor() <= 0.5f);
}

struct ThrowingHash {
  static int& left() {
    static int n = -1;
    return n;
  }
  size_t operator()(const fx::Elem& c) const {
    if (left() > 0 && --left() == 0) throw fx::Boom();
    return static_cast<size_t>(c.v);
  }
};

// One insertion that throws (value copy, allocation, hasher, or the table
// growth) changes nothing; a copy that throws leaks nothing.
void exception_safety() {
  fx::Heap heap;
  using Alloc = fx::FailAlloc<std::pair<const fx::Elem, int>>;
  using M = std::unordered_map<fx::Elem, int, ThrowingHash, std::equal_to<fx::Elem>, Alloc>;
  const int live0 = fx::Elem::live;
  {
    M src(0, ThrowingHash(), std::equal_to<fx::Elem>(), Alloc(&heap, 1));
    for (int i = 0; i < 30; ++i) src.emplace(fx::Elem(i), i);
    const int live1 = fx::Elem::live;
    const long blocks1 = heap.blocks;
    for (int n = 1;; ++n) {
      fx::Elem::fuse = n;
      bool threw = false;
      try {
        M copy(src);
        CHECK(copy == src);
      } catch (fx::Boom&) {
        threw = true;
      }
      fx::Elem::fuse = 0;
      CHECK(fx::Elem::live == live1 && heap.blocks == blocks1);
      if (!threw) break;
    }
    for (int n = 1;; ++n) {
      heap.fail_at = n;
      bool threw = false;
      try {
        M copy(src);
      } catch (std::bad_alloc&) {
        threw = true;
      }
      heap.fail_at = 0;
      CHECK(fx::Elem::live == live1 && heap.blocks == blocks1);
      if (!threw) break;
    }
    // Fill to the growth point, then fail each step of one insertion.
    while (src.size() + 1 <= src.bucket_count())
      src.emplace(fx::Elem(static_cast<int>(src.size())), 0);
    const size_t size = src.size(), buckets = src.bucket_count();
    const fx::Elem key(1000);
    const std::pair<const fx::Elem, int> value(key, 1);
    struct {
      const char* what;
      int copy, alloc, hash;
    } const rows[] = {
        {"copy", 1, 0, -1}, {"node", -1, 1, -1}, {"buckets", -1, 2, -1}, {"hash", -1, 0, 1}};
    for (auto& r : rows) {
      fx::Elem::fuse = r.copy;
      heap.fail_at = r.alloc;
      ThrowingHash::left() = r.hash;
      bool threw = false;
      try {
        src.insert(value);
      } catch (fx::Boom&) {
        threw = true;
      } catch (std::bad_alloc&) {
        threw = true;
      }
      fx::Elem::fuse = 0;
      heap.fail_at = 0;
      ThrowingHash::left() = -1;
      CHECK_AT(threw && src.size() == size && src.bucket_count() == buckets && src.count(key) == 0,
               r.what);
      CHECK_AT(check_table_counted(src) == static_cast<long>(size), r.what);
    }
    CHECK(src.insert(value).second && src.bucket_count() > buckets);
  }
  CHECK(fx::Elem::live == live0 && heap.blocks == 0 && heap.foreign == 0);
}

// Moves between unequal allocators move the values; propagation follows
// the traits; a moved-from table is empty and usable.
void allocators() {
  fx::Heap heap;
  using A = fx::FailAlloc<int>;
  using AP = fx::FailAlloc<int, true>;
  using S = std::unordered_set<int, std::hash<int>, std::equal_to<int>, A>;
  {
    S a({1, 2, 3}, 0, std::hash<int>(), std::equal_to<int>(), A(&heap, 1));
    S b(std::move(a), A(&heap, 2));
    CHECK(b.size() == 3 && b.get_allocator().id == 2 && b.count(2) == 1);
    S c(std::move(b));
    CHECK(c.size() == 3 && b.empty() && b.bucket_count() >= 1);
    b.insert(7);
    CHECK(b.count(7) == 1);
    S d(0, std::hash<int>(), std::equal_to<int>(), A(&heap, 3));
    d = std::move(c);
    CHECK(d.size() == 3 && d.get_allocator().id == 3);
  }
  {
    using P = std::unordered_multiset<int, std::hash<int>, std::equal_to<int>, AP>;
    P a({1, 1}, 0, std::hash<int>(), std::equal_to<int>(), AP(&heap, 1)),
        b({2}, 0, std::hash<int>(), std::equal_to<int>(), AP(&heap, 2));
    a.swap(b);
    CHECK(a.get_allocator().id == 2 && a.count(2) == 1 && b.get_allocator().id == 1 &&
          b.count(1) == 2);
    a = b;
    CHECK(a.get_allocator().id == 1 && a.count(1) == 2);
    P empty(0, std::hash<int>(), std::equal_to<int>(), AP(&heap, 4));
    a.swap(empty);  // one side without buckets of its own
    CHECK(a.empty() && empty.count(1) == 2);
  }
  CHECK(heap.blocks == 0 && heap.foreign == 0);
}

void map_members_and_equality() {
  std::unordered_map<std::string, int> m;
  m["a"] = 1;
  CHECK(m.at("a") == 1);
  bool threw = false;
  try {
    m.at("b");
  } catch (const std::out_of_range&) {
    threw = true;
  }
  CHECK(threw && m.size() == 1);
  std::string k = "k";
  CHECK(m.try_emplace(std::move(k), 5).second && m["k"] == 5);
  std::string again = "k";
  CHECK(!m.try_emplace(std::move(again), 6).second && again == "k" && m["k"] == 5);
  CHECK(!m.insert_or_assign("k", 7).second && m["k"] == 7);
  // Equality ignores order and bucket counts; multisets compare runs.
  std::unordered_multiset<int> a{1, 1, 2, 3}, b(100);
  b.insert({3, 2, 1, 1});
  CHECK(a == b && a.bucket_count() != b.bucket_count());
  b.erase(b.find(1));
  b.insert(2);
  CHECK(a != b);
#if __cplusplus >= 201703L
  std::unordered_set<int> u{1, 2};
  std::unordered_multiset<int> v{2, 3, 3};
  u.merge(v);
  CHECK(u.size() == 3 && v.size() == 2 && v.count(2) == 1 && v.count(3) == 1);
  std::unordered_map m2{std::pair{1, 2}};
  CHECK(m2.at(1) == 2);
#endif
}

// Footprint: seven words (bucket array, bucket count, list head, element
// count, the two-word rehash policy, the single bucket); an empty hasher,
// equality and allocator take no room, a stateful hasher adds its own.
struct Seeded {
  size_t seed;
  size_t operator()(int k) const { return static_cast<size_t>(k) ^ seed; }
};
// Both roles in one empty type: two bases of one type must still work.
struct HashAndEq {
  size_t operator()(int k) const { return static_cast<size_t>(k) * 31; }
  bool operator()(int a, int b) const { return a == b; }
};
#ifndef _TESSEL_DEBUG  // the checked containers add their bookkeeping
static_assert(sizeof(std::unordered_map<int, int>) == 7 * sizeof(void*), "footprint");
static_assert(sizeof(std::unordered_multiset<int>) == 7 * sizeof(void*), "footprint");
#endif
static_assert(sizeof(std::unordered_set<int, Clumpy>) == sizeof(std::unordered_set<int>),
              "an empty hasher takes no room");
static_assert(sizeof(std::unordered_set<int, Seeded>) ==
                  sizeof(std::unordered_set<int>) + sizeof(Seeded),
              "a stateful hasher takes its own");

void held_functors() {
  std::unordered_set<int, Seeded> a(8, Seeded{5}), b(8, Seeded{9});
  a.insert({1, 2, 3});
  b.insert(4);
  a.swap(b);
  CHECK(a.hash_function().seed == 9 && b.hash_function().seed == 5);
  std::unordered_set<int, Seeded> c(b);
  CHECK(c.hash_function().seed == 5 && c.count(2) == 1 && c.count(4) == 0);
  std::unordered_map<int, int, HashAndEq, HashAndEq> m;
  for (int i = 0; i < 100; ++i) m[i % 10] += i;
  CHECK(m.size() == 10 && m.at(3) == 3 + 13 + 23 + 33 + 43 + 53 + 63 + 73 + 83 + 93);
  CHECK(m.hash_function()(2) == 62 && m.key_eq()(4, 4) && !m.key_eq()(4, 5));
}

}  // namespace

int main() {
  random_sequences();
  bucket_counts();
  exception_safety();
  allocators();
  map_members_and_equality();
  held_functors();
  return check::report();
}
