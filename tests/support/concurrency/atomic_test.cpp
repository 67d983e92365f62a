// std::atomic of every kind of type the standard allows: a pointer to an
// incomplete type or to void, and trivially copyable objects of any size
// and alignment, which the compiler hands to the library's generic calls
// (locked where no instruction fits, instructions where one does) and
// which must link with the library alone. Concurrent read-modify-write
// loops lose no update.
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "check.h"

namespace {

struct Node {
  int value;
  std::atomic<Node*> next;
};

struct Three {
  char c[3];
};
struct Big {
  long a[4];
};
struct Pair {
  long a, b;
};
struct Bytes8 {
  char c[8];
};

template <class T>
bool same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// load, store, exchange and both compare-exchanges on one object.
template <class T>
void round_trip(T a, T b, const char* label) {
  std::atomic<T> x(a);
  CHECK_AT(same(x.load(), a), label);
  x.store(b);
  CHECK_AT(same(x.load(std::memory_order_acquire), b), label);
  CHECK_AT(same(x.exchange(a), b), label);
  T expected = b;
  CHECK_AT(!x.compare_exchange_strong(expected, b), label);
  CHECK_AT(same(expected, a), label);
  CHECK_AT(x.compare_exchange_strong(expected, b), label);
  expected = b;
  while (
      !x.compare_exchange_weak(expected, a, std::memory_order_acq_rel, std::memory_order_acquire)) {
  }
  CHECK_AT(same(std::atomic_load(&x), a), label);
  std::atomic_store_explicit(&x, b, std::memory_order_release);
  CHECK_AT(same(std::atomic_exchange(&x, a), b), label);
  if (std::atomic<T>::is_always_lock_free) CHECK_AT(x.is_lock_free(), label);
  CHECK_AT(std::atomic_is_lock_free(&x) == x.is_lock_free(), label);
}

// Four threads each add 1 to a[0] n times by compare-exchange.
template <class T>
long contend(int n) {
  std::atomic<T> x(T{});
  std::vector<std::thread> ts;
  for (int t = 0; t < 4; ++t)
    ts.emplace_back([&] {
      for (int i = 0; i < n; ++i) {
        T old = x.load(std::memory_order_relaxed);
        T next;
        do {
          next = old;
          ++next.a[0];
          next.a[sizeof(next.a) / sizeof(long) - 1] = next.a[0];
        } while (!x.compare_exchange_weak(old, next));
      }
    });
  for (std::thread& t : ts) t.join();
  const T r = x.load();
  CHECK(r.a[0] == r.a[sizeof(r.a) / sizeof(long) - 1]);
  return r.a[0];
}

struct Big2 {
  long a[4];
};
struct Pair2 {
  long a[2];
};

}  // namespace

int main() {
  Node n2{2, {nullptr}};
  Node n1{1, {&n2}};
  CHECK(n1.next.load()->value == 2);
  Node* expected = &n2;
  CHECK(n1.next.compare_exchange_strong(expected, nullptr));
  Node arr[3] = {{0, {nullptr}}, {1, {nullptr}}, {2, {nullptr}}};
  std::atomic<Node*> p(arr);
  CHECK(p.fetch_add(2) == arr);
  CHECK(p.load() == arr + 2);
  CHECK(--p == arr + 1);
  p -= 1;
  CHECK(p.load() == arr);
  CHECK(std::atomic_fetch_add(&p, 1) == arr);

  int i = 0;
  std::atomic<void*> v(nullptr);
  CHECK(v.exchange(&i) == nullptr);
  void* ve = &i;
  CHECK(v.compare_exchange_strong(ve, nullptr));
  CHECK(v.load() == nullptr);
  std::atomic<const void*> cv(&i);
  CHECK(cv.load() == &i);

  round_trip(Three{{1, 2, 3}}, Three{{4, 5, 6}}, "three bytes");
  round_trip(Big{{1, 2, 3, 4}}, Big{{5, 6, 7, 8}}, "32 bytes");
  round_trip(Pair{1, 2}, Pair{3, 4}, "16 bytes");
  round_trip(Bytes8{{1, 2, 3, 4, 5, 6, 7, 8}}, Bytes8{{8, 7, 6, 5, 4, 3, 2, 1}}, "8 bytes");
  round_trip<__int128>(1, static_cast<__int128>(-1), "__int128");

  CHECK(!std::atomic<Three>().is_lock_free());
  CHECK(!std::atomic<Big>().is_lock_free());
  CHECK(std::atomic<Bytes8>().is_lock_free());
  CHECK(std::atomic<Pair>().is_lock_free());

  CHECK_EQ(contend<Big2>(20000), 80000);
  CHECK_EQ(contend<Pair2>(20000), 80000);
  return check::report();
}
