#define _TESSEL_USE_CXX11_ABI 0
// The strong guarantee of every mutating operation: operator new fails on
// its 1st, 2nd, ... call until the operation completes; after each failure
// the string (and the string sharing its block) is exactly as before and
// nothing is left allocated; the completed result equals an unfaulted run.
#include <new>
#include <string.h>
#include <string>

#include "alloc_log.h"
#include "check.h"
#include "cow_test_util.h"

namespace {

using cow::chars;
using cow::count;

const char kInput[] = "input";

// A single-pass iterator over a NUL-terminated char sequence, for the
// members that take any input range.
template <class C>
struct InputIt {
  typedef std::input_iterator_tag iterator_category;
  typedef C value_type;
  typedef long difference_type;
  typedef const C* pointer;
  typedef C reference;
  const char* p;
  C operator*() const { return C(*p); }
  InputIt& operator++() {
    ++p;
    return *this;
  }
  bool operator==(const InputIt& o) const { return p == o.p; }
  bool operator!=(const InputIt& o) const { return p != o.p; }
};

template <class S>
struct Op {
  const char* name;
  void (*run)(S& s, const S& arg);
};

template <class S>
const Op<S>* ops() {
  typedef typename S::value_type C;
  static const C kOut[] = {C('u'), C('v'), C('w'), C()};
  static C kMut[] = {C('m'), C('u'), C('t'), C()};
  typedef std::basic_string_view<C> V;
  static const Op<S> r[] = {
      {"assign(s,n)", [](S& s, const S&) { s.assign(kOut, 3); }},
      {"assign(self,n)", [](S& s, const S&) { s.assign(chars(s) + 1, 2); }},
      {"assign(n,c)", [](S& s, const S&) { s.assign(size_t(9), C('q')); }},
      {"assign(str,pos,n)", [](S& s, const S& a) { s.assign(a, 1, 2); }},
      {"operator=(s)", [](S& s, const S&) { s = kOut; }},
      {"operator=(c)", [](S& s, const S&) { s = C('c'); }},
      {"operator=(il)", [](S& s, const S&) { s = {C('i'), C('l')}; }},
      {"operator=(leaked str)",
       [](S& s, const S&) {
         S t(kOut);
         (void)&t[0];  // a leaked source is cloned, not shared
         s = t;
       }},
      {"assign(view)", [](S& s, const S&) { s.assign(V(kOut, 2)); }},
      {"assign(input range)", [](S& s, const S&) { s.assign(InputIt<C>{kInput}, InputIt<C>{kInput + 5}); }},
      {"append(str)", [](S& s, const S& a) { s.append(a); }},
      {"append(self)", [](S& s, const S&) { s.append(s); }},
      {"append(s,n)", [](S& s, const S&) { s.append(kOut, 3); }},
      {"append(self,n)", [](S& s, const S&) { s.append(chars(s), s.size()); }},
      {"append(n,c)", [](S& s, const S&) { s.append(size_t(20), C('q')); }},
      {"append(str,pos,n)", [](S& s, const S& a) { s.append(a, 1, 5); }},
      {"append(s)", [](S& s, const S&) { s.append(kOut); }},
      {"append(il)", [](S& s, const S&) { s.append({C('i'), C('l')}); }},
      {"append(view,pos,n)", [](S& s, const S&) { s.append(V(kOut), 1, 2); }},
      {"push_back", [](S& s, const S&) { s.push_back(C('p')); }},
      {"operator+=(str)", [](S& s, const S& a) { s += a; }},
      {"operator+=(s)", [](S& s, const S&) { s += kOut; }},
      {"operator+=(c)", [](S& s, const S&) { s += C('c'); }},
      {"operator+=(il)", [](S& s, const S&) { s += {C('i'), C('l')}; }},
      {"insert(pos,s,n)", [](S& s, const S&) { s.insert(2, kOut, 3); }},
      {"insert(pos,self,n)", [](S& s, const S&) { s.insert(2, chars(s) + 1, 4); }},
      {"insert(pos,s)", [](S& s, const S&) { s.insert(1, kOut); }},
      {"insert(pos,str)", [](S& s, const S& a) { s.insert(1, a); }},
      {"insert(pos,view)", [](S& s, const S&) { s.insert(1, V(kOut, 2)); }},
      {"insert(pos,n,c)", [](S& s, const S&) { s.insert(1, size_t(5), C('q')); }},
      {"insert(pos,str,pos2,n)", [](S& s, const S& a) { s.insert(0, a, 2, 3); }},
      {"insert(it,c)", [](S& s, const S&) { s.insert(s.begin() + 1, C('q')); }},
      {"insert(it,n,c)", [](S& s, const S&) { s.insert(s.begin() + 1, size_t(3), C('q')); }},
      {"insert(it,il)", [](S& s, const S&) { s.insert(s.begin() + 1, {C('i'), C('l')}); }},
      {"insert(it,input range)",
       [](S& s, const S&) { s.insert(s.begin() + 2, InputIt<C>{kInput}, InputIt<C>{kInput + 5}); }},
      {"erase(pos,n)", [](S& s, const S&) { s.erase(1, 2); }},
      {"erase(it)", [](S& s, const S&) { s.erase(s.begin() + 1); }},
      {"erase(first,last)", [](S& s, const S&) { s.erase(s.begin() + 1, s.begin() + 4); }},
      {"pop_back", [](S& s, const S&) { s.pop_back(); }},
      {"replace(pos,n1,s,n2)", [](S& s, const S&) { s.replace(1, 2, kOut, 3); }},
      {"replace(overlapping self)", [](S& s, const S&) { s.replace(1, 2, chars(s), 4); }},
      {"replace(self after)", [](S& s, const S&) { s.replace(0, 1, chars(s) + 3, 3); }},
      {"replace(self before)", [](S& s, const S&) { s.replace(3, 1, chars(s), 2); }},
      {"replace(pos,n1,str)", [](S& s, const S& a) { s.replace(1, 2, a); }},
      {"replace(pos,n1,str,pos2,n2)", [](S& s, const S& a) { s.replace(1, 2, a, 1, 3); }},
      {"replace(pos,n1,s)", [](S& s, const S&) { s.replace(1, 2, kOut); }},
      {"replace(pos,n1,view)", [](S& s, const S&) { s.replace(1, 2, V(kOut)); }},
      {"replace(pos,n1,n2,c)", [](S& s, const S&) { s.replace(1, 1, size_t(6), C('q')); }},
      {"replace(it,it,str)", [](S& s, const S& a) { s.replace(s.begin(), s.begin() + 1, a); }},
      {"replace(it,it,s,n)", [](S& s, const S&) { s.replace(s.begin(), s.begin() + 1, kOut, 3); }},
      {"replace(it,it,s)", [](S& s, const S&) { s.replace(s.begin(), s.begin() + 1, kOut); }},
      {"replace(it,it,n,c)", [](S& s, const S&) { s.replace(s.begin(), s.begin() + 1, size_t(4), C('q')); }},
      {"replace(it,it,const ptr range)", [](S& s, const S&) { s.replace(s.begin(), s.begin() + 1, kOut, kOut + 3); }},
      {"replace(it,it,ptr range)", [](S& s, const S&) { s.replace(s.begin(), s.begin() + 1, kMut, kMut + 3); }},
      {"replace(it,it,self iterator range)",
       [](S& s, const S&) { s.replace(s.begin(), s.begin() + 1, s.begin() + 2, s.begin() + 5); }},
      {"replace(it,it,const iterator range)",
       [](S& s, const S& a) { s.replace(s.begin(), s.begin() + 1, a.begin(), a.end()); }},
      {"replace(it,it,il)", [](S& s, const S&) { s.replace(s.begin(), s.begin() + 1, {C('i'), C('l')}); }},
      {"replace(it,it,input range)",
       [](S& s, const S&) { s.replace(s.begin(), s.begin() + 1, InputIt<C>{kInput}, InputIt<C>{kInput + 5}); }},
      {"resize(grow)", [](S& s, const S&) { s.resize(30, C('r')); }},
      {"resize(shrink)", [](S& s, const S&) { s.resize(2); }},
      {"reserve", [](S& s, const S&) { s.reserve(100); }},
      {"swap", [](S& s, const S& a) { S t(a); s.swap(t); }},
      {"operator+(s,str)", [](S& s, const S& a) { s = kOut + a; }},
      {"operator+(c,str)", [](S& s, const S& a) { s = C('c') + a; }},
      {"operator+(str,str)", [](S& s, const S& a) { s = s + a; }},
      {"substr", [](S& s, const S&) { s = s.substr(1, 3); }},
      {"data()", [](S& s, const S&) { (void)s.data(); }},
      {nullptr, nullptr},
  };
  return r;
}

enum State { kSoleTight, kSoleRoomy, kLeaked, kShared, kStates };
const char* const kStateNames[] = {"sole tight", "sole roomy", "leaked", "shared"};

template <class S>
void prepare(S& s, S& other, const S& text, State st) {
  s = S(text.data(), text.size());
  other = S();
  if (st == kSoleRoomy) s.reserve(64);
  if (st == kLeaked) (void)&s[0];
  if (st == kShared) other = s;
}

// Allocations still live among the logged events.
int live() {
  int n = 0;
  for (int i = 0; i < alloc_log::count(); ++i) {
    const alloc_log::Event& e = alloc_log::at(i);
    if (e.is_new && e.ptr) ++n;
    if (!e.is_new) --n;
  }
  return n;
}

template <class S>
void run() {
  typedef typename S::value_type C;
  const C hello[] = {C('h'), C('e'), C('l'), C('l'), C('o'), C('!'), C()};
  const S text(hello), arg(hello);
  char label[96];
  for (const Op<S>* op = ops<S>(); op->name; ++op)
    for (int st = 0; st < kStates; ++st) {
      snprintf(label, sizeof label, "%s, %s", op->name, kStateNames[st]);
      // The unfaulted result.
      S want, want_other;
      prepare(want, want_other, text, State(st));
      op->run(want, arg);

      bool done = false;
      for (int n = 1; !done && n < 20; ++n) {
        S s, other;
        prepare(s, other, text, State(st));
        // The iterator forms call begin() first, which leaks (and so
        // unshares) the string before the operation proper: do it here.
        if (strstr(op->name, "(it")) (void)s.begin();
        const C* data = chars(s);
        const C* other_data = chars(other);
        const size_t cap = s.capacity();
        const int cnt = count(s);
        alloc_log::start();
        alloc_log::fail_at(n);
        try {
          op->run(s, arg);
          done = true;
        } catch (const std::bad_alloc&) {
        }
        alloc_log::fail_at(0);
        alloc_log::stop();
        if (done) {
          CHECK_AT(s == want, label);
        } else {
          CHECK_AT(chars(s) == data && s.capacity() == cap && s == text, label);
          CHECK_AT(count(s) == cnt, label);
          CHECK_AT(live() == 0, label);
        }
        if (st == kShared) CHECK_AT(other == text && chars(other) == other_data, label);
      }
      CHECK_AT(done, label);
    }
}

}  // namespace

int main() {
  run<std::string>();
  run<std::wstring>();
  return check::report();
}
