#define _TESSEL_USE_CXX11_ABI 0
// Allocation by the copy-on-write string, seen through a test-replaced
// operator new: the growth rule (doubling, then rounding blocks beyond a
// page up to fill it), the new block taken before the old one is let go,
// and the strong guarantee when any allocation fails.
#include <new>
#include <stdexcept>
#include <string.h>
#include <string>

#include "alloc_log.h"
#include "check.h"
#include "cow_test_util.h"

namespace {

using cow::chars;
using cow::count;

const size_t kHeader = 24;

template <class S>
S make(size_t length, size_t capacity) {
  S s(length, typename S::value_type('a'));
  if (capacity > length) {
    s.reserve(capacity);
    // reserve() may round up; rebuild exactly when it did.
    if (s.capacity() != capacity) {
      S t(capacity, typename S::value_type('a'));
      S u(chars(t), length);  // fresh: exact length capacity
      s = u;
    }
  }
  return s;
}

// How a string is prepared, then what is done to it.
enum Setup { kFresh, kPrivate, kShared };
enum Op { kConstruct, kReserve };

struct Row {
  const char* name;
  int char_size;  // 1: string, 4: wstring
  Setup setup;
  size_t length, capacity;  // of the prepared string (kFresh: length only)
  Op op;
  size_t arg;            // constructed length, or reserve argument
  size_t want_capacity;  // 0: no allocation expected
};

const Row rows[] = {
    {"fresh 10", 1, kFresh, 0, 0, kConstruct, 10, 10},
    // A fresh string beyond a page is rounded up to fill it:
    // 5001 + 24 + 32 = 5057 bytes, 3135 more to the page boundary.
    {"fresh 5000", 1, kFresh, 0, 0, kConstruct, 5000, 8135},
    // Exactly a page multiple with the heap header: a whole page more.
    {"fresh 8135", 1, kFresh, 0, 0, kConstruct, 8135, 8135 + 4096},
    {"fresh 4039 (page exactly not exceeded)", 1, kFresh, 0, 0, kConstruct, 4039, 4039},
    {"fresh 4040", 1, kFresh, 0, 0, kConstruct, 4040, 4040 + 4095},
    {"grow 4000 by one: doubled, then page-rounded", 1, kPrivate, 4000, 4000, kReserve, 4001, 8135},
    {"grow 10 by one: doubled", 1, kPrivate, 10, 10, kReserve, 11, 20},
    {"grow 10 past double", 1, kPrivate, 10, 10, kReserve, 25, 25},
    {"reserve below length shrinks to length", 1, kPrivate, 10, 100, kReserve, 5, 10},
    {"reserve at capacity: nothing", 1, kPrivate, 10, 100, kReserve, 100, 0},
    {"reserve at capacity, shared: private copy", 1, kShared, 10, 100, kReserve, 100, 100},
    {"wide fresh 1000 fits the page", 4, kFresh, 0, 0, kConstruct, 1000, 1000},
    // 1011 * 4 + 24 + 32 = 4100: 4092 bytes, 1023 characters, to fill.
    {"wide fresh 1010", 4, kFresh, 0, 0, kConstruct, 1010, 2033},
    {"wide grow 10 by one: doubled", 4, kPrivate, 10, 10, kReserve, 11, 20},
    {"wide reserve below length", 4, kPrivate, 10, 100, kReserve, 0, 10},
};

template <class S>
void run(const Row& row) {
  typedef typename S::value_type C;
  S s = row.setup == kFresh ? S() : make<S>(row.length, row.capacity);
  S other = row.setup == kShared ? s : S();
  if (row.setup != kFresh) CHECK_AT(s.capacity() == row.capacity, row.name);
  const void* old_block = row.setup == kFresh ? nullptr : chars(s) - kHeader / sizeof(C);

  alloc_log::start();
  S made;
  if (row.op == kConstruct)
    made = S(row.arg, C('z'));
  else
    s.reserve(row.arg);
  alloc_log::stop();
  const S& r = row.op == kConstruct ? made : s;

  if (row.want_capacity == 0) {
    CHECK_AT(alloc_log::news() == 0, row.name);
    CHECK_AT(r.capacity() == row.capacity, row.name);
    return;
  }
  CHECK_AT(r.capacity() == row.want_capacity, row.name);
  CHECK_AT(alloc_log::news() == 1, row.name);
  if (alloc_log::count() < 1) return;
  const alloc_log::Event& e = alloc_log::at(0);
  CHECK_AT(e.is_new, row.name);
  CHECK_AT(e.size == (row.want_capacity + 1) * sizeof(C) + kHeader, row.name);
  CHECK_AT(e.ptr == chars(r) - kHeader / sizeof(C), row.name);
  // A private old block is released, and only after the new one exists.
  if (row.setup == kPrivate) {
    CHECK_AT(alloc_log::count() == 2, row.name);
    CHECK_AT(
        alloc_log::count() == 2 && !alloc_log::at(1).is_new && alloc_log::at(1).ptr == old_block,
        row.name);
  } else {
    CHECK_AT(alloc_log::deletes() == 0, row.name);
  }
  CHECK_AT(count(r) == 0, row.name);
  CHECK_AT(r.size() == (row.op == kConstruct ? row.arg : row.length), row.name);
  CHECK_AT(r[r.size()] == C(), row.name);
}

// The capacity limit: one beyond it is a length_error before anything is
// allocated; the limit itself passes the checks and asks for capacity + 1
// characters and the header (which the test heap refuses).
template <class S>
void limits() {
  typedef typename S::value_type C;
  const size_t max = S().max_size();
  CHECK_EQ(max, sizeof(C) == 1 ? 0x3FFFFFFFFFFFFFF9UL : 0x0FFFFFFFFFFFFFFEUL);
  S s;
  alloc_log::start();
  bool length_error = false;
  try {
    s.reserve(max + 1);
  } catch (const std::length_error& e) {
    length_error = strcmp(e.what(), "basic_string::_S_create") == 0;
  }
  alloc_log::stop();
  CHECK(length_error);
  // The only allocation is the exception's message.
  CHECK(alloc_log::news() == 1 &&
        alloc_log::at(0).size == kHeader + sizeof "basic_string::_S_create");
  alloc_log::start();
  bool bad_alloc = false;
  try {
    s.reserve(max);
  } catch (const std::bad_alloc&) {
    bad_alloc = true;
  }
  alloc_log::stop();
  CHECK(bad_alloc);
  CHECK(alloc_log::count() == 1 && alloc_log::at(0).size == (max + 1) * sizeof(C) + kHeader);
  CHECK(s.capacity() == 0 && s.size() == 0);
}

// Strong guarantee: whichever allocation fails, the string keeps its
// characters, length, capacity, count and block.
struct Snapshot {
  const void* data;
  size_t size, capacity;
  int count;
  char text[64];
};

template <class S>
Snapshot snap(const S& s) {
  Snapshot n{chars(s), s.size(), s.capacity(), count(s), {}};
  memcpy(n.text, chars(s),
         s.size() * sizeof(typename S::value_type) < 64 ? s.size() * sizeof(typename S::value_type)
                                                        : 64);
  return n;
}

template <class S>
bool same(const Snapshot& a, const Snapshot& b) {
  return a.data == b.data && a.size == b.size && a.capacity == b.capacity && a.count == b.count &&
         memcmp(a.text, b.text, sizeof a.text) == 0;
}

enum Mutation {
  kGrow,
  kShrink,
  kUnshareByAccess,
  kCopyLeaked,
  kAssignLeaked,
  kReserveShared,
  kShrinkToFit
};
const char* const mutation_names[] = {"grow",         "shrink",        "unshare by access",
                                      "copy leaked",  "assign leaked", "reserve shared",
                                      "shrink_to_fit"};

template <class S>
void strong_guarantee() {
  typedef typename S::value_type C;
  for (int m = kGrow; m <= kShrinkToFit; ++m) {
    bool completed = false;
    for (int n = 1; n < 8 && !completed; ++n) {
      S s(20, C('q'));
      s.reserve(40);
      S sharer;
      if (m == kUnshareByAccess || m == kReserveShared) sharer = s;
      if (m == kCopyLeaked || m == kAssignLeaked) (void)&s[0];
      S target(3, C('t'));
      const Snapshot before = snap(s), target_before = snap(target);
      alloc_log::fail_at(n);
      try {
        switch (m) {
          case kGrow:
            s.reserve(1000);
            break;
          case kShrink:
            s.reserve(0);
            break;
          case kUnshareByAccess:
            (void)&s[1];
            break;
          case kCopyLeaked: {
            S copy(s);
          } break;
          case kAssignLeaked:
            target = s;
            break;
          case kReserveShared:
            s.reserve(s.capacity());
            break;
          case kShrinkToFit:
            s.shrink_to_fit();
            break;
        }
        completed = true;
      } catch (const std::bad_alloc&) {
        CHECK_AT(same<S>(snap(s), before), mutation_names[m]);
        CHECK_AT(same<S>(snap(target), target_before), mutation_names[m]);
      }
      alloc_log::fail_at(0);
      // shrink_to_fit swallows the failure: then nothing may have changed.
      if (m == kShrinkToFit && n == 1) CHECK_AT(same<S>(snap(s), before), "shrink_to_fit");
    }
    CHECK_AT(completed, mutation_names[m]);
  }
}

}  // namespace

int main() {
  for (const Row& row : rows) {
    if (row.char_size == 1)
      run<std::string>(row);
    else
      run<std::wstring>(row);
  }
  limits<std::string>();
  limits<std::wstring>();
  strong_guarantee<std::string>();
  strong_guarantee<std::wstring>();
  return check::report();
}
