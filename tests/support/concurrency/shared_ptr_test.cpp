// Control blocks under concurrent owners, the pool locks of the atomic
// operations, and the make_shared tag.
#include <atomic>
#include <memory>
#include <pthread.h>
#include <string.h>

#include "check.h"

namespace {

std::atomic<int> disposed{0};
std::atomic<int> destroyed{0};

struct tracked {
  ~tracked() { ++disposed; }
};

// Counts the block's own release apart from the object's.
template <class T>
struct counting_alloc_of {
  typedef T value_type;
  counting_alloc_of() = default;
  template <class U>
  counting_alloc_of(const counting_alloc_of<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T))); }
  void deallocate(T* p, size_t) {
    ++destroyed;
    ::operator delete(p);
  }
  bool operator==(const counting_alloc_of&) const { return true; }
  bool operator!=(const counting_alloc_of&) const { return false; }
};

struct deleter {
  void operator()(tracked* p) const { delete p; }
};

struct race {
  std::shared_ptr<tracked> source;
  std::atomic<int> ready{0};
  std::atomic<int> lock_failures{0};  // checked by the main thread
};

void* copy_and_reset(void* p) {
  auto* r = static_cast<race*>(p);
  std::shared_ptr<tracked> mine = r->source;
  std::weak_ptr<tracked> weak = mine;
  ++r->ready;
  while (r->ready.load() < 9) {
  }
  for (int i = 0; i < 20000; ++i) {
    std::shared_ptr<tracked> copy = mine;
    std::shared_ptr<tracked> locked = weak.lock();
    if (!locked) ++r->lock_failures;
    std::weak_ptr<tracked> w2 = copy;
  }
  mine.reset();
  return nullptr;
}

// Eight threads copy and drop owners and weak references; the object and
// the block each go exactly once, the block only after the last weak one.
void test_release_races() {
  for (int round = 0; round < 4; ++round) {
    disposed = 0;
    destroyed = 0;
    race r;
    if (round % 2)
      r.source = std::allocate_shared<tracked>(counting_alloc_of<tracked>());
    else
      r.source = std::shared_ptr<tracked>(new tracked, deleter(), counting_alloc_of<tracked>());
    std::weak_ptr<tracked> observer = r.source;
    pthread_t t[8];
    for (auto& th : t) CHECK(pthread_create(&th, nullptr, copy_and_reset, &r) == 0);
    while (r.ready.load() < 8) {
    }
    ++r.ready;
    r.source.reset();
    for (auto& th : t) pthread_join(th, nullptr);
    CHECK_EQ(r.lock_failures.load(), 0);
    CHECK_EQ(disposed.load(), 1);
    CHECK_EQ(destroyed.load(), 0);  // the observer still holds the block
    CHECK(observer.expired());
    CHECK(observer.lock() == nullptr);
    observer.reset();
    CHECK_EQ(destroyed.load(), 1);
  }
}

struct locker_pair {
  std::shared_ptr<int>* a;
  std::shared_ptr<int>* b;
  bool reverse;
};

void* swap_loop(void* p) {
  auto* lp = static_cast<locker_pair*>(p);
  for (int i = 0; i < 20000; ++i) {
    std::shared_ptr<int>* x = lp->reverse ? lp->b : lp->a;
    std::shared_ptr<int>* y = lp->reverse ? lp->a : lp->b;
    std::shared_ptr<int> expected = std::atomic_load(x);
    std::atomic_compare_exchange_strong(x, &expected, std::atomic_load(x));
    std::atomic_compare_exchange_strong(y, &expected, std::make_shared<int>(i));
  }
  return nullptr;
}

unsigned char key(const std::_Sp_locker& l, int i) {
  unsigned char k[2];
  memcpy(k, &l, 2);
  return k[i];
}

// Two addresses taken in opposite orders lock in one order: no deadlock,
// whichever pool indices they land on.
void test_locker_order() {
  static std::shared_ptr<int> slots[64];
  for (auto& s : slots) s = std::make_shared<int>(0);
  int pairs = 0;
  bool equal_seen = false;
  for (int i = 1; i < 64 && pairs < 6; ++i) {
    unsigned char k0, k1;
    {
      std::_Sp_locker l(&slots[0], &slots[i]);
      k0 = key(l, 0);
      k1 = key(l, 1);
    }
    CHECK(k0 < 16 && k1 < 16);
    if (k0 == k1) {
      if (equal_seen) continue;  // one equal-index pair is enough
      equal_seen = true;
    }
    ++pairs;
    locker_pair fwd{&slots[0], &slots[i], false}, back{&slots[0], &slots[i], true};
    pthread_t t1, t2;
    pthread_create(&t1, nullptr, swap_loop, &fwd);
    pthread_create(&t2, nullptr, swap_loop, &back);
    pthread_join(t1, nullptr);
    pthread_join(t2, nullptr);
  }
  CHECK(pairs == 6);

  // The same address always maps to the same mutex, locked once.
  unsigned char k;
  {
    std::_Sp_locker a(&slots[3]);
    k = key(a, 0);
    CHECK_EQ(key(a, 1), k);
  }
  std::_Sp_locker again(&slots[3], &slots[3]);
  CHECK_EQ(key(again, 0), k);
  CHECK_EQ(key(again, 1), k);
}

struct fake_descriptor : std::type_info {
  explicit fake_descriptor(const char* n) : std::type_info(n) {}
};

void test_tags_and_errors() {
  CHECK(std::_Sp_make_shared_tag::_S_eq(typeid(std::_Sp_make_shared_tag)));
  static const char other_copy[] = "St19_Sp_make_shared_tag";  // another module's descriptor
  fake_descriptor other(other_copy);
  CHECK(std::_Sp_make_shared_tag::_S_eq(other));
  CHECK(!std::_Sp_make_shared_tag::_S_eq(typeid(int)));

  // make_shared's block hands out its object for the tag, nothing else.
  auto p = std::make_shared<int>(42);
  CHECK(std::get_deleter<std::_Sp_make_shared_tag>(p) == static_cast<void*>(p.get()));
  CHECK(std::get_deleter<deleter>(p) == nullptr);

  std::weak_ptr<int> w = p;
  p.reset();
  bool threw = false;
  try {
    std::shared_ptr<int> again(w);
  } catch (const std::bad_weak_ptr& e) {
    threw = true;
    CHECK_STR(e.what(), "bad_weak_ptr");
  }
  CHECK(threw);
  std::exception* heap = new std::bad_weak_ptr;
  delete heap;  // deleting destructor through the base
}

struct node : std::enable_shared_from_this<node> {};

void test_shared_from_this() {
  auto n = std::make_shared<node>();
  CHECK(n->shared_from_this() == n);
  CHECK_EQ(n.use_count(), 1);
  node plain;
  bool threw = false;
  try {
    plain.shared_from_this();
  } catch (const std::bad_weak_ptr&) {
    threw = true;
  }
  CHECK(threw);
}

}  // namespace

int main() {
  test_release_races();
  test_locker_order();
  test_tags_and_errors();
  test_shared_from_this();
  return check::report();
}
