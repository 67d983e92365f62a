#define _TESSEL_USE_CXX11_ABI 0
// The copy-on-write sharing protocol: reference counts read from the
// representation, pointer identity and allocations, for sequences of
// operations; the shared empty representation; concurrent copies of one
// representation.
#include <pthread.h>
#include <string.h>
#include <string>

#include "alloc_log.h"
#include "check.h"
#include "cow_test_util.h"

namespace {

using cow::chars;
using cow::count;

// Operations on the pair (a, b); a starts as a fresh "hello" (count 0),
// b as a default string.
//   c: b = a           L: mutable access to a (a[0])
//   x: a.clear()       s: a.swap(b)
//   m: b = move(a)     r: a.reserve(a.capacity())
//   k: a.reserve(0)    e: b = S() (b released)
//   a: a = "hello" (assigned in place)
//   p: a.append("hello")   i: a.insert(a.size(), "he")
//   d: a = S() (a released)
struct Row {
  const char* ops;
  int count_a, count_b;
  bool shared;  // a and b point at the same characters
  int news;     // allocations during the sequence
  int deletes;  // frees during the sequence
};

const Row rows[] = {
    {"c", 1, 1, true, 0, 0},
    {"cc", 1, 1, true, 0, 0},
    {"L", -1, 0, false, 0, 0},    // b is the empty representation
    {"cL", -1, 0, false, 1, 0},   // a unshares into a private copy first
    {"Lc", -1, 0, false, 1, 0},   // a leaked string is copied deep
    {"cLc", -1, 0, false, 2, 1},  // b drops the old block, clones a's
    {"Lxc", 1, 1, true, 0, 0},    // clear makes a leaked string shareable
    {"Lac", 1, 1, true, 0, 0},    // and so does an assignment
    {"Lrc", -1, 0, false, 1, 0},  // reserve at capacity keeps the leak
    {"cx", 0, 0, false, 0, 0},    // a lets go, b is the only owner
    {"cs", 1, 1, true, 0, 0},
    {"Ls", 0, 0, false, 0, 0},  // swap makes the leaked block shareable
    {"cr", 0, 0, false, 1, 0},  // reserve on a shared string unshares
    {"r", 0, 0, false, 0, 0},   // nothing to do
    {"ck", 0, 0, false, 1, 0},  // shrink to length: private copy
    {"Lm", 0, 0, false, 0, 0},  // move assignment swaps and unleaks
    {"cm", 1, 1, true, 0, 0},
    {"ce", 0, 0, false, 0, 0},
    {"cLe", -1, 0, false, 1, 1},  // the old block goes with b
    {"p", 0, 0, false, 1, 1},     // growing alone: the old block is freed
    {"cp", 0, 0, false, 1, 0},    // growing a shared block unshares
    {"ci", 0, 0, false, 1, 0},    // and so does inserting into one
    {"cpe", 0, 0, false, 1, 1},   // b, left the only owner, frees it
    {"cie", 0, 0, false, 1, 1},
    {"cd", 0, 0, false, 0, 0},   // a lets go of a shared block: b keeps it
    {"Lcd", 0, 0, false, 1, 1},  // a leaked block goes with a
    {"cLd", 0, 0, false, 1, 1},  // and so does a's private copy
};

template <class S>
void run(const Row& row, const typename S::value_type* hello) {
  S a(hello);
  S b;
  alloc_log::start();
  for (const char* op = row.ops; *op; ++op) {
    switch (*op) {
      case 'c':
        b = a;
        break;
      case 'L':
        (void)&a[0];
        break;
      case 'x':
        a.clear();
        break;
      case 's':
        a.swap(b);
        break;
      case 'm':
        b = std::move(a);
        break;
      case 'r':
        a.reserve(a.capacity());
        break;
      case 'k':
        a.reserve(0);
        break;
      case 'e':
        b = S();
        break;
      case 'a':
        a = hello;
        break;
      case 'p':
        a.append(hello);
        break;
      case 'i':
        a.insert(a.size(), hello, 2);
        break;
      case 'd':
        a = S();
        break;
    }
  }
  alloc_log::stop();
  CHECK_AT(count(a) == row.count_a, row.ops);
  CHECK_AT(count(b) == row.count_b, row.ops);
  CHECK_AT((chars(a) == chars(b)) == row.shared, row.ops);
  CHECK_AT(alloc_log::news() == row.news, row.ops);
  CHECK_AT(alloc_log::deletes() == row.deletes, row.ops);
  // The characters survive every sequence in one of the two strings.
  const S& holder =
      (row.ops[0] == 'L' && row.ops[1] == 'm') || strchr(row.ops, 's') || strchr(row.ops, 'd') ? b
                                                                                               : a;
  if (!strchr(row.ops, 'x')) CHECK_AT(holder.size() >= 5 && holder[4] == hello[4], row.ops);
}

template <class S>
void state_machine(const typename S::value_type* hello) {
  for (const Row& row : rows) run<S>(row, hello);
}

// Everything an empty string may do leaves the shared empty representation
// as it was: never counted, never written, never freed.
template <class S>
void empty_rep_untouched() {
  S e;
  const unsigned char* rep = reinterpret_cast<const unsigned char*>(chars(e)) - 24;
  unsigned char before[32];
  memcpy(before, rep, sizeof before);
  for (unsigned char byte : before) CHECK(byte == 0);

  alloc_log::start();
  {
    S a, b(a), c = S();
    S d(static_cast<const typename S::value_type*>(nullptr), 0);  // (nullptr, 0): empty
    S f(size_t(0), typename S::value_type('x'));
    b = a;
    a[0] = typename S::value_type();  // writing the terminator's own value is allowed
    (void)a.begin();
    a.clear();
    a.swap(b);
    a.reserve(0);
    a.shrink_to_fit();
    S g(std::move(a));
    CHECK(chars(d) == chars(e) && chars(f) == chars(e) && chars(g) == chars(e));
    CHECK(count(a) == 0 && count(g) == 0);
  }
  alloc_log::stop();
  CHECK(alloc_log::news() == 0 && alloc_log::deletes() == 0);
  CHECK(memcmp(before, rep, sizeof before) == 0);
}

// Copies and destructions of one representation from several threads
// at once: it is freed exactly once, by whoever drops the last reference.
struct Shared {
  const std::string* s;
};

void copy_loop(const std::string& s, int rounds) {
  for (int i = 0; i < rounds; ++i) {
    std::string a(s);
    std::string b(a);
    std::string c;
    c = b;
  }
}

void* copier(void* arg) {
  copy_loop(*static_cast<Shared*>(arg)->s, 20000);
  return nullptr;
}

void concurrent_copies() {
  const int kThreads = 4;
  std::string* s = new std::string("shared between threads");
  const void* block = chars(*s) - 24;
  alloc_log::watch(const_cast<void*>(block));
  Shared arg{s};
  pthread_t t[kThreads];
  for (pthread_t& th : t) CHECK(pthread_create(&th, nullptr, copier, &arg) == 0);
  std::string* keep = new std::string(*s);  // a copy that outlives the original
  for (pthread_t& th : t) pthread_join(th, nullptr);
  CHECK_EQ(count(*s), 1);
  delete s;
  CHECK_EQ(alloc_log::watched_frees(), 0);
  CHECK_EQ(count(*keep), 0);
  delete keep;
  CHECK_EQ(alloc_log::watched_frees(), 1);
  alloc_log::watch(nullptr);
}

// The release race: every thread holds its own copy of the block and drops
// it after its copy/destroy loop, while the original goes at once; whichever
// thread lets go last frees it, exactly once.
void* owner(void* arg) {
  std::string* own = static_cast<std::string*>(arg);
  copy_loop(*own, 5000);
  delete own;
  return nullptr;
}

void concurrent_last_release() {
  const int kThreads = 4;
  for (int round = 0; round < 8; ++round) {
    std::string* s = new std::string("released by the last of the threads");
    alloc_log::watch(const_cast<char*>(chars(*s)) - 24);
    pthread_t t[kThreads];
    for (pthread_t& th : t) CHECK(pthread_create(&th, nullptr, owner, new std::string(*s)) == 0);
    delete s;
    for (pthread_t& th : t) pthread_join(th, nullptr);
    CHECK_EQ(alloc_log::watched_frees(), 1);
    alloc_log::watch(nullptr);
  }
}

}  // namespace

int main() {
  state_machine<std::string>("hello");
  state_machine<std::wstring>(L"hello");
  empty_rep_untouched<std::string>();
  empty_rep_untouched<std::wstring>();
#ifndef TESSEL_TEST_NO_THREADS
  concurrent_copies();
  concurrent_last_release();
#endif
  return check::report();
}
