// Strings with stateful allocators, in the string family that
// _TESSEL_USE_CXX11_ABI selects (the build compiles this file for both):
// copy and move assignment, assign() and swap follow the allocator's
// propagation traits, equality decides whether a block may change owner,
// and every block is freed by an allocator equal to the one that made it.
#include <string>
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
  static_assert(noexcept(std::declval<S&>().assign(std::declval<S&&>())) == Pocma, "assign(&&) likewise");
  static_assert(noexcept(std::declval<S&>().swap(std::declval<S&>())) == Pocs, "swap likewise");

  const char* const texts[] = {kShort, kLong};
  for (int op = kCopyAssign; op <= kStdSwap; ++op) {
    for (const char* dst_text : texts) {
      for (const char* src_text : texts) {
        for (int src_id : {1, 2}) {  // 1: equal allocators, 2: unequal
          char row[160];
          snprintf(row, sizeof row, "%s %s, %zu chars <- %zu chars, allocators %s", traits, kOpNames[op],
                   strlen(dst_text), strlen(src_text), src_id == 1 ? "equal" : "unequal");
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

}  // namespace

int main() {
  run<false, false, false>("none propagate:");
  run<true, false, false>("copy propagates:");
  run<false, true, false>("move propagates:");
  run<false, false, true>("swap propagates:");
  run<true, true, true>("all propagate:");
  reproduction();
  self_assignment();
  return check::report();
}
