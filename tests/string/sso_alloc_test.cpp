// Allocation by the small-buffer string, seen through a test-replaced
// operator new: the local thresholds, doubling growth clamped to
// max_size, exact-fit copies, moves that allocate nothing, one
// reallocation for append(*this), the new block taken before the old one
// is freed, and the strong guarantee when any allocation fails.
#include <new>
#include <stdexcept>
#include <string>

#include "alloc_log.h"
#include "check.h"
#include "sso_test_util.h"

namespace {

// The new blocks (sizes) and frees of one step, in order.
struct Log {
  size_t sizes[8];
  int news = 0, deletes = 0;
  bool new_before_delete = true;
};

template <class F>
Log logged(F f) {
  alloc_log::start();
  f();
  alloc_log::stop();
  Log l;
  for (int i = 0; i < alloc_log::count(); ++i) {
    const alloc_log::Event& e = alloc_log::at(i);
    if (e.is_new) {
      if (l.news < 8) l.sizes[l.news] = e.size;
      ++l.news;
    } else {
      if (l.news == 0) l.new_before_delete = false;
      ++l.deletes;
    }
  }
  return l;
}

template <class S>
S exact(size_t n) {
  return S(n, typename S::value_type('e'));
}

// A full heap string: length and capacity n (n above the local capacity).
template <class S>
S full(size_t n) {
  S s = exact<S>(n);
  CHECK(s.capacity() == n);
  return s;
}

template <class S>
void thresholds_and_growth() {
  typedef typename S::value_type C;
  const size_t L = sso::local_capacity<C>(), W = sizeof(C);
  Log l = logged([&] {
    S a;
    S b(L, C('x'));
    S c = sso::letters<S>(L);
    S d(c);
    S e(std::move(c));
    CHECK(sso::is_local(a) && sso::is_local(b) && sso::is_local(d) && a.capacity() == L &&
          a.data()[0] == C());
  });
  CHECK_EQ(l.news, 0);
  l = logged([&] {
    S a(L + 1, C('x'));
    CHECK(a.capacity() == L + 1);
  });
  CHECK(l.news == 1 && l.sizes[0] == (L + 2) * W && l.deletes == 1);

  // One more character on a full heap string doubles; a bigger step gets
  // exactly what it needs.
  S s = full<S>(20);
  l = logged([&] { s.push_back(C('y')); });
  CHECK(l.news == 1 && l.sizes[0] == 41 * W && s.capacity() == 40 && l.deletes == 1 &&
        l.new_before_delete);
  s = full<S>(20);
  const S thirty = exact<S>(30);
  l = logged([&] { s.append(thirty); });
  CHECK(l.news == 1 && l.sizes[0] == 51 * W && s.capacity() == 50);

  // Appending the string to itself: one reallocation, to twice the length.
  s = full<S>(20);
  const S before = s;
  l = logged([&] { s.append(s); });
  CHECK(l.news == 1 && l.deletes == 1 && l.new_before_delete && s.capacity() == 40);
  CHECK(sso::same(s, before + before));

  // Inserting one character into a full local string.
  S f = sso::letters<S>(L);
  l = logged([&] { f.insert(f.begin(), C('x')); });
  CHECK(l.news == 1 && l.sizes[0] == (2 * L + 1) * W && l.deletes == 0);

  // Copies are exact-fit, whatever the source's capacity.
  S roomy = sso::letters<S>(40);
  roomy.reserve(100);
  l = logged([&] {
    S c(roomy);
    S d;
    d = roomy;
    CHECK(c.capacity() == 40 && d.capacity() == 40);
  });
  CHECK(l.news == 2 && l.sizes[0] == 41 * W && l.sizes[1] == 41 * W);

  // Moves allocate and free nothing; a heap target's block goes back to
  // the source.
  l = logged([&] {
    S a(std::move(roomy));
    S b = full<S>(30);
    const int frees = alloc_log::deletes();
    b = std::move(a);
    S c;
    c = std::move(b);
    a.swap(c);
    CHECK(alloc_log::deletes() == frees);
  });
  CHECK(l.news == 1 && l.deletes == 2);

  // Assignment reuses a big enough buffer and never shrinks it.
  S big = full<S>(40);
  l = logged([&] { big = sso::letters<S>(3); });
  CHECK(l.news == 0 && big.capacity() == 40 && !sso::is_local(big));
  const S fifty = exact<S>(50);
  l = logged([&] { big.assign(fifty); });
  CHECK(l.news == 1 && l.sizes[0] == 81 * W && big.capacity() == 80);

  // Fresh results of the library's concatenations are sized in one step.
  const S lhs = sso::letters<S>(40);
  const C* text = lhs.c_str();
  l = logged([&] { S r = text + lhs; });
  CHECK(l.news == 1 && l.sizes[0] == 81 * W);
  l = logged([&] { S r = C('x') + lhs; });
  CHECK(l.news == 1 && l.sizes[0] == 42 * W);

  // reserve: growth doubles, shrinking is exact, a fitting request comes
  // back into the object.
  S r = full<S>(20);
  l = logged([&] { r.reserve(21); });
  CHECK(l.news == 1 && r.capacity() == 40);
  r.resize(3);
  l = logged([&] { r.reserve(L); });
  CHECK(l.news == 0 && l.deletes == 1 && sso::is_local(r));
  r = sso::letters<S>(3);
  r.reserve(100);
  l = logged([&] { r.reserve(20); });
  CHECK(l.news == 1 && l.sizes[0] == 21 * W && r.capacity() == 20);
  l = logged([&] { r.shrink_to_fit(); });
  CHECK(l.news == 0 && sso::is_local(r) && sso::same(r, sso::letters<S>(3)));
}

// An allocator with a small max_size, to reach the clamp of the doubling.
template <class T>
struct Tiny {
  typedef T value_type;
  Tiny() = default;
  template <class U>
  Tiny(const Tiny<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T))); }
  void deallocate(T* p, size_t) { ::operator delete(p); }
  size_t max_size() const { return 101; }
  bool operator==(const Tiny&) const { return true; }
  bool operator!=(const Tiny&) const { return false; }
};

void growth_clamped_to_max_size() {
  typedef std::basic_string<char, std::char_traits<char>, Tiny<char>> T;
  T s(30, 'x');
  CHECK_EQ(s.max_size(), 50u);
  s.push_back('y');
  CHECK_EQ(s.capacity(), 50u);
  s.append(19, 'z');
  bool said = false;  // the text dies with the exception
  try {
    s.push_back('!');
  } catch (const std::length_error& e) {
    said = *e.what() != 0;
    CHECK_STR(e.what(), "basic_string::_M_create");
  }
  CHECK(said && s.size() == 50);
}

// Every mutating operation, made to fail at each of its allocations in
// turn, leaves the string as it was and leaks nothing.
template <class S>
void strong_guarantee() {
  typedef typename S::value_type C;
  const size_t L = sso::local_capacity<C>();
  static S src;
  src = sso::letters<S>(40, 5);
  struct Op {
    const char* name;
    void (*f)(S& s);
    bool swallows = false;  // reports failure by leaving the string as it was
  };
  const Op ops[] = {
      {"append(s, n)", [](S& s) { s.append(src.data(), 30); }},
      {"append(*this)", [](S& s) { s.append(s); }},
      {"append(n, c)", [](S& s) { s.append(30, C('q')); }},
      {"push_back", [](S& s) { s.push_back(C('q')); }},
      {"insert(pos, s)", [](S& s) { s.insert(1, src.data(), 30); }},
      {"insert(it, c)", [](S& s) { s.insert(s.cbegin(), C('q')); }},
      {"insert self", [](S& s) { s.insert(1, s.data(), s.size()); }},
      {"replace", [](S& s) { s.replace(1, 1, src.data(), 30); }},
      {"replace self", [](S& s) { s.replace(0, 1, s.data(), s.size()); }},
      {"replace(n, c)", [](S& s) { s.replace(0, 1, 40, C('q')); }},
      {"replace(range)", [](S& s) { s.replace(s.cbegin(), s.cend(), src.cbegin(), src.cend()); }},
      {"assign(s, n)", [](S& s) { s.assign(src.data(), 40); }},
      {"operator=(copy)", [](S& s) { s = src; }},
      {"assign(n, c)", [](S& s) { s.assign(40, C('q')); }},
      {"resize", [](S& s) { s.resize(60, C('q')); }},
      {"reserve", [](S& s) { s.reserve(200); }},
      {"reserve smaller", [](S& s) { s.reserve(s.size() + 1); }},
      {"shrink_to_fit", [](S& s) { s.shrink_to_fit(); }, true},
      {"operator+", [](S& s) { S t = s + src; }},
      {"substr", [](S&) { S t = src.substr(1); }},
  };
  // Local, full heap, and heap with spare room.
  const S states[] = {sso::letters<S>(L - 1), exact<S>(L + 4), [] {
                        S s = sso::letters<S>(L + 2);
                        s.reserve(L + 30);
                        return s;
                      }()};
  for (const Op& op : ops)
    for (const S& state : states)
      for (int n = 1;; ++n) {
        S s = state;
        const C* data = s.data();
        const size_t cap = s.capacity();
        bool threw = false, failed = false;
        int leaked = 0;
        alloc_log::start();
        alloc_log::fail_at(n);
        try {
          op.f(s);
        } catch (const std::bad_alloc&) {
          threw = true;
        }
        alloc_log::fail_at(0);
        alloc_log::stop();
        for (int i = 0; i < alloc_log::count(); ++i) {
          const alloc_log::Event& e = alloc_log::at(i);
          if (e.is_new && !e.ptr) failed = true;
          leaked += e.is_new ? (e.ptr != nullptr) : -1;
        }
        // Fewer than n allocations: the operation is done.
        if (!failed) break;
        char row[96];
        snprintf(row, sizeof row, "%s, width %zu, length %zu, failing allocation %d", op.name,
                 sizeof(C), state.size(), n);
        // Thrown, or swallowed (shrink_to_fit): nothing changed either way.
        CHECK_AT(threw != op.swallows, row);
        CHECK_AT(sso::same(s, state) && s.data() == data && s.capacity() == cap, row);
        CHECK_AT(leaked == 0, row);
      }
}

}  // namespace

int main() {
  thresholds_and_growth<std::string>();
  thresholds_and_growth<std::wstring>();
  growth_clamped_to_max_size();
  strong_guarantee<std::string>();
  strong_guarantee<std::wstring>();
  return check::report();
}
