// Strings with stateful allocators, in the string family that
// _TESSEL_USE_CXX11_ABI selects (the build compiles this file for both):
// copy and move assignment, assign() and swap follow the allocator's
// propagation traits, equality decides whether a block may change owner,
// and every block is freed by an allocator equal to the one that made it;
// a copy assignment whose allocation fails leaves the target as it was.
// The iterator-pair constructors take part only for iterators.
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "check.h"
#include "tracked_alloc.h"

namespace {

const char kShort[] = "x";
const char kLong[] = "a text well beyond any small buffer, 48 characters";

enum Op { kCopyAssign, kAssign, kMoveAssign, kMoveAssignFn, kSwap, kStdSwap };
const char* const kOpNames[] = {"operator=(const&)", "assign(const&)", "operator=(&&)",
                                "assign(&&)",        "swap",           "std::swap"};

template <bool Pocca, bool Pocma, bool Pocs>
void run(const char* traits) {
  typedef tracked::Alloc<char, Pocca, Pocma, Pocs> A;
  typedef std::basic_string<char, std::char_traits<char>, A> S;

  static_assert(noexcept(std::declval<S&>() = std::declval<S&&>()) == Pocma,
                "move assignment is noexcept when the allocator propagates");
  static_assert(noexcept(std::declval<S&>().assign(std::declval<S&&>())) == Pocma,
                "assign(&&) likewise");
  static_assert(noexcept(std::declval<S&>().swap(std::declval<S&>())) == Pocs, "swap likewise");

  const char* const texts[] = {kShort, kLong};
  for (int op = kCopyAssign; op <= kStdSwap; ++op) {
    for (const char* dst_text : texts) {
      for (const char* src_text : texts) {
        for (int src_id : {1, 2}) {  // 1: equal allocators, 2: unequal
          char row[160];
          snprintf(row, sizeof row, "%s %s, %zu chars <- %zu chars, allocators %s", traits,
                   kOpNames[op], strlen(dst_text), strlen(src_text),
                   src_id == 1 ? "equal" : "unequal");
          tracked::reset();
          {
            S dst(dst_text, A(1));
            S src(src_text, A(src_id));
            // A second owner of the source's characters (shared by the
            // copy-on-write string), which the operations must not disturb.
            S keep(src);
            int want_dst = 1, want_src = src_id;
            switch (op) {
              case kCopyAssign:
                dst = src;
                if (Pocca) want_dst = src_id;
                break;
              case kAssign:
                dst.assign(src);
                if (Pocca) want_dst = src_id;
                break;
              case kMoveAssign:
                dst = std::move(src);
                if (Pocma) want_dst = src_id;
                break;
              case kMoveAssignFn:
                dst.assign(std::move(src));
                if (Pocma) want_dst = src_id;
                break;
              case kSwap:
              case kStdSwap:
                if (op == kSwap)
                  dst.swap(src);
                else
                  std::swap(dst, src);
                if (Pocs) std::swap(want_dst, want_src);
                CHECK_AT(src == dst_text, row);
                break;
            }
            CHECK_AT(dst == src_text && keep == src_text, row);
            CHECK_AT(dst.get_allocator().id == want_dst, row);
            CHECK_AT(src.get_allocator().id == want_src, row);
            // The strings stay usable with the allocators they now have.
            dst += kLong;
            src += kLong;
            dst = src;
            src.clear();
          }
          CHECK_AT(tracked::ledger().count == 0, row);
          CHECK_AT(tracked::ledger().strays == 0, row);
        }
      }
    }
  }
}

// The issue's own reproduction: copy assignment under a propagating
// allocator takes the source's allocator.
void reproduction() {
  typedef tracked::Alloc<char, true, false, false> A;
  typedef std::basic_string<char, std::char_traits<char>, A> S;
  tracked::reset();
  {
    S a("x", A(1)), b("y", A(2));
    a = b;
    CHECK(a.get_allocator().id == 2 && a == "y");
    S c(kLong, A(3)), d(kLong, A(4));
    c = std::move(d);  // not propagating, unequal: a copy
    CHECK(c.get_allocator().id == 3 && c == kLong);
  }
  CHECK(tracked::ledger().count == 0 && tracked::ledger().strays == 0);
}

// Self-assignment in every form leaves a string that can be used and
// freed; copy and assign() keep its text.
void self_assignment() {
  typedef tracked::Alloc<char, true, true, true> A;
  typedef std::basic_string<char, std::char_traits<char>, A> S;
  tracked::reset();
  {
    for (const char* text : {kShort, kLong}) {
      S s(text, A(5));
      S& alias = s;
      s = alias;
      s.assign(alias);
      CHECK(s == text);
      s = std::move(alias);
      s.swap(alias);
      s = kLong;
      CHECK(s == kLong && s.get_allocator().id == 5);
    }
  }
  CHECK(tracked::ledger().count == 0 && tracked::ledger().strays == 0);
}

// A copy-propagating allocator whose next allocation can be made to fail.
bool fail_next = false;
template <class T>
struct FailingAlloc {
  typedef T value_type;
  typedef std::true_type propagate_on_container_copy_assignment;
  int id;
  explicit FailingAlloc(int i) : id(i) {}
  template <class U>
  FailingAlloc(const FailingAlloc<U>& o) : id(o.id) {}
  T* allocate(size_t n) {
    if (fail_next) {
      fail_next = false;
      throw std::bad_alloc();
    }
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, size_t) { ::operator delete(p); }
  friend bool operator==(const FailingAlloc& a, const FailingAlloc& b) { return a.id == b.id; }
  friend bool operator!=(const FailingAlloc& a, const FailingAlloc& b) { return a.id != b.id; }
};

// The target keeps its text and allocator when the copy cannot be made (a
// copy-on-write string shares the source's text and never allocates here).
void failed_copy_assignment() {
  typedef FailingAlloc<char> A;
  typedef std::basic_string<char, std::char_traits<char>, A> S;
  for (const char* text : {kShort, kLong}) {
    S target(text, A(1));
    const S source(kLong, A(2));
    fail_next = true;
    bool threw = false;
    try {
      target = source;
    } catch (const std::bad_alloc&) {
      threw = true;
    }
    fail_next = false;
    CHECK_AT(threw ? target == text && target.get_allocator().id == 1
                   : target == source && target.get_allocator().id == 2,
             text);
    target = source;
    CHECK_AT(target == kLong && target.get_allocator().id == 2, text);
  }
}

struct NotAnIterator {};
void iterator_pair_constructor() {
  static_assert(!std::is_constructible<std::string, NotAnIterator, NotAnIterator>::value,
                "only iterators make a string from a pair");
  static_assert(std::is_constructible<std::string, const char*, const char*>::value, "");
  const std::string a(3, 65);  // a count and a character
  const char text[] = "pair";
  const std::string b(text, text + 4);
  CHECK(a == "AAA" && b == "pair");
}

}  // namespace

int main() {
  run<false, false, false>("none propagate:");
  run<true, false, false>("copy propagates:");
  run<false, true, false>("move propagates:");
  run<false, false, true>("swap propagates:");
  run<true, true, true>("all propagate:");
  reproduction();
  self_assignment();
  failed_copy_assignment();
  iterator_pair_constructor();
  return check::report();
}
