#define _TESSEL_USE_CXX11_ABI 0
// Edits whose source lies inside the string being edited: insert, replace,
// assign and append at every offset and length on short strings, in every
// count state (sole, leaked, shared), with the block tight (the edit must
// reallocate) or roomy. Each result is compared with one computed on plain
// arrays from the original characters. Also the leak marks the iterator
// forms leave behind.
#include <string.h>
#include <string>

#include "check.h"
#include "cow_test_util.h"

namespace {

using cow::chars;
using cow::count;

template <class C>
struct Ref {
  C buf[64];
  size_t len = 0;
  void add(const C* p, size_t n) {
    for (size_t i = 0; i < n; ++i) buf[len++] = p[i];
  }
};

template <class S>
S widen(const char* a) {
  S s;
  for (; *a; ++a) s.push_back(typename S::value_type(*a));
  return s;
}

enum State { kSole, kLeaked, kShared };
const char* const kStateNames[] = {"sole", "leaked", "shared"};

// Ops: which member, and through which overload.
enum Op {
  kInsertPtr,    // insert(pos, s + off, n)
  kInsertStr,    // insert(pos, *this, off, n)
  kReplacePtr,   // replace(pos, n1, s + off, n2)
  kReplaceStr,   // replace(pos, n1, *this, off, n2)
  kReplaceIter,  // replace(begin + pos, begin + pos + n1, s + off, s + off + n2)
  kAssignPtr,    // assign(s + off, n)
  kAssignStr,    // assign(*this, off, n)
  kAppendPtr,    // append(s + off, n)
  kAppendStr,    // append(*this, off, n)
  kOps
};
const char* const kOpNames[] = {"insert(pos,s,n)",      "insert(pos,str,pos2,n)",
                                "replace(pos,n1,s,n2)", "replace(pos,n1,str,pos2,n2)",
                                "replace(it,it,s,s)",   "assign(s,n)",
                                "assign(str,pos,n)",    "append(s,n)",
                                "append(str,pos,n)"};

// A string of `len` characters in the given state; `roomy` leaves spare
// capacity so that growing edits need no new block (except when shared).
template <class S>
void prepare(S& s, S& other, const S& text, size_t len, State st, bool roomy) {
  typedef typename S::value_type C;
  s = S(chars(text), len);  // exact capacity
  if (roomy) s.reserve(2 * len + 8);
  other = S();
  if (st == kLeaked) {
    C& c = s[0];  // a mutable reference leaks
    (void)c;
  } else if (st == kShared) {
    other = s;
  }
}

template <class S>
void apply(S& s, Op op, size_t pos, size_t n1, size_t off, size_t n) {
  const typename S::value_type* p = chars(s);
  switch (op) {
    case kInsertPtr:
      s.insert(pos, p + off, n);
      break;
    case kInsertStr:
      s.insert(pos, s, off, n);
      break;
    case kReplacePtr:
      s.replace(pos, n1, p + off, n);
      break;
    case kReplaceStr:
      s.replace(pos, n1, s, off, n);
      break;
    case kReplaceIter: {
      // begin() would leak and so unshare before the edit: build the
      // iterators from positions of the same string after leaking it.
      typename S::iterator b = s.begin();
      p = chars(s);
      s.replace(b + pos, b + pos + n1, p + off, p + off + n);
      break;
    }
    case kAssignPtr:
      s.assign(p + off, n);
      break;
    case kAssignStr:
      s.assign(s, off, n);
      break;
    case kAppendPtr:
      s.append(p + off, n);
      break;
    case kAppendStr:
      s.append(s, off, n);
      break;
    default:
      break;
  }
}

template <class C>
Ref<C> expect(const C* t, size_t len, Op op, size_t pos, size_t n1, size_t off, size_t n) {
  Ref<C> r;
  switch (op) {
    case kInsertPtr:
    case kInsertStr:
      r.add(t, pos), r.add(t + off, n), r.add(t + pos, len - pos);
      break;
    case kReplacePtr:
    case kReplaceStr:
    case kReplaceIter:
      r.add(t, pos), r.add(t + off, n), r.add(t + pos + n1, len - pos - n1);
      break;
    case kAssignPtr:
    case kAssignStr:
      r.add(t + off, n);
      break;
    default:
      r.add(t, len), r.add(t + off, n);
      break;
  }
  return r;
}

template <class S>
void sweep(size_t max_len) {
  typedef typename S::value_type C;
  const S text = widen<S>("abcdefghijklmnop");
  char label[160];
  int cases = 0;
  for (int op = 0; op < kOps; ++op)
    for (int st = kSole; st <= kShared; ++st)
      for (int roomy = 0; roomy < 2; ++roomy)
        for (size_t len = 0; len <= max_len; ++len) {
          const bool takes_pos = op <= kReplaceIter;
          const bool takes_n1 = op >= kReplacePtr && op <= kReplaceIter;
          for (size_t pos = 0; pos <= (takes_pos ? len : 0); ++pos)
            for (size_t n1 = 0; n1 <= (takes_n1 ? len - pos : 0); ++n1)
              for (size_t off = 0; off <= len; ++off)
                for (size_t n = 0; n <= len - off; ++n) {
                  // The iterator form leaks first, so shared is moot there;
                  // an empty string cannot leak.
                  if (op == kReplaceIter && st == kShared) continue;
                  if (len == 0 && st == kLeaked) continue;
                  S s, other;
                  prepare(s, other, text, len, State(st), roomy);
                  const Ref<C> want = expect(chars(text), len, Op(op), pos, n1, off, n);
                  const int before = count(s);
                  apply(s, Op(op), pos, n1, off, n);
                  ++cases;
                  snprintf(label, sizeof label, "%s %s %s len=%zu pos=%zu n1=%zu off=%zu n=%zu",
                           kOpNames[op], kStateNames[st], roomy ? "roomy" : "tight", len, pos, n1,
                           off, n);
                  bool ok = s.size() == want.len &&
                            memcmp(chars(s), want.buf, want.len * sizeof(C)) == 0 &&
                            chars(s)[want.len] == C();
                  CHECK_AT(ok, label);
                  // Every edit leaves the string shareable (the empty
                  // representation keeps its zero count too); appending
                  // nothing does nothing at all.
                  const bool untouched = n == 0 && (op == kAppendPtr || op == kAppendStr);
                  CHECK_AT(count(s) == (untouched ? before : 0), label);
                  if (st == kShared) {
                    // The other owner still sees the original.
                    ok = other.size() == len &&
                         memcmp(chars(other), chars(text), len * sizeof(C)) == 0;
                    CHECK_AT(ok, label);
                  }
                  if (check::failures() > 20) return;
                }
        }
  CHECK(cases > 10000);
}

template <class S>
bool equals(const S& s, const char* want) {
  if (s.size() != strlen(want)) return false;
  for (size_t i = 0; i < s.size(); ++i)
    if (chars(s)[i] != typename S::value_type(want[i])) return false;
  return chars(s)[s.size()] == typename S::value_type();
}

// The cases worked through by hand, including doubling a string onto
// itself when it is full or shared.
template <class S>
void worked_cases() {
  {
    S s = widen<S>("abcdef");
    s.insert(2, chars(s) + 1, 3);  // straddles the insertion point
    CHECK(equals(s, "abbcdcdef"));
  }
  {
    S s = widen<S>("abcdef");
    s.replace(1, 2, chars(s), 4);  // overlaps the replaced range
    CHECK(equals(s, "aabcddef"));
  }
  {
    S s = widen<S>("abcd");  // full: capacity == size
    CHECK(s.capacity() == s.size());
    s.append(chars(s), s.size());
    CHECK(equals(s, "abcdabcd"));
    S t = s;  // shared
    s.append(chars(s), s.size());
    CHECK(equals(s, "abcdabcdabcdabcd") && equals(t, "abcdabcd"));
    s.append(s);
    CHECK(s.size() == 32);
    S u = s;
    u += u;
    CHECK(u.size() == 64 && s.size() == 32 && count(s) == 0);
  }
}

// insert(it, c), erase(it) and erase(first, last) return iterators into
// the string and leave it leaked: the next copy is deep. insert(it, n, c)
// returns nothing and leaves it shareable. The mutable data() hands out a
// writable pointer: it unshares and leaks.
template <class S>
void leak_marks() {
  typedef typename S::value_type C;
  struct Row {
    const char* name;
    int op;
    bool leaked;
    const char* result;
  };
  const Row rows[] = {
      {"insert(it,c)", 0, true, "aXbcdef"},
      {"insert(it,n,c)", 1, false, "aXXbcdef"},
      {"erase(it)", 2, true, "acdef"},
      {"erase(first,last)", 3, true, "adef"},
      {"erase(it,it) empty range", 4, true, "abcdef"},
      {"erase(pos,n)", 5, false, "adef"},
      {"data()", 6, true, "abcdef"},
  };
  for (const Row& r : rows) {
    S s = widen<S>("abcdef");
    S keep = s;  // shared until begin() unshares it
    typename S::iterator it;
    switch (r.op) {
      case 0:
        it = s.insert(s.begin() + 1, C('X'));
        break;
      case 1:
        s.insert(s.begin() + 1, 2, C('X'));
        break;
      case 2:
        it = s.erase(s.begin() + 1);
        break;
      case 3:
        it = s.erase(s.begin() + 1, s.begin() + 3);
        break;
      case 4:
        it = s.erase(s.begin() + 1, s.begin() + 1);
        break;  // begin() leaked
      case 5:
        s.erase(1, 2);
        break;
      case 6: {
        C* p = s.data();
        CHECK_AT(p != chars(keep), r.name);
        break;
      }
    }
    CHECK_AT(equals(s, r.result), r.name);
    CHECK_AT(equals(keep, "abcdef"), r.name);
    CHECK_AT((count(s) < 0) == r.leaked, r.name);
    if (r.op < 5 && r.op != 1) CHECK_AT(&*it == chars(s) + 1, r.name);
    S copy = s;
    CHECK_AT((chars(copy) != chars(s)) == r.leaked, r.name);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A longer sweep on request (for runs under valgrind by hand).
  const size_t max_len = argc > 1 ? size_t(atoi(argv[1])) : 8;
  sweep<std::string>(max_len);
  sweep<std::wstring>(max_len);
  worked_cases<std::string>();
  worked_cases<std::wstring>();
  leak_marks<std::string>();
  leak_marks<std::wstring>();
  return check::report();
}
