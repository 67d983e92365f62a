#define _TESSEL_USE_CXX11_ABI 0
// An edit whose source lies in a block shared with another string, while
// that other string lets go of the block during the edit (as another thread
// may at any time). The edit drops its own reference when it moves to a new
// block; the source must still be readable afterwards. The interleaving is
// forced: the test's operator new releases the other string, and operator
// delete poisons what it frees.
#include <malloc.h>
#include <new>
#include <stdlib.h>
#include <string.h>
#include <string>

#include "check.h"

namespace {
std::string* release_on_new;
std::wstring* wrelease_on_new;
}  // namespace

void* operator new(size_t size) {
  if (std::string* s = release_on_new) {
    release_on_new = nullptr;
    delete s;
  }
  if (std::wstring* s = wrelease_on_new) {
    wrelease_on_new = nullptr;
    delete s;
  }
  void* p = malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  return p;
}

void operator delete(void* p) noexcept {
  if (p) {
    memset(p, 0xA5, malloc_usable_size(p));
    // Keep the poison: the compiler may drop stores right before free().
    __asm__ __volatile__("" : : "r"(p) : "memory");
  }
  free(p);
}

namespace {

template <class S>
const typename S::value_type* chars(const S& s) {
  return s.data();
}

void arm(std::string* s) { release_on_new = s; }
void arm(std::wstring* s) { wrelease_on_new = s; }

template <class S>
void run() {
  typedef typename S::value_type C;
  struct Row {
    const char* name;
    void (*op)(S&);
    const char* want;
  };
  const Row rows[] = {
      {"assign(s,n)", [](S& s) { s.assign(chars(s) + 1, 3); }, "bcd"},
      {"insert(pos,s,n)", [](S& s) { s.insert(1, chars(s) + 2, 3); }, "acdebcdef"},
      {"replace(pos,n1,s,n2)", [](S& s) { s.replace(0, 2, chars(s) + 3, 3); }, "defcdef"},
      {"replace(overlapping)", [](S& s) { s.replace(1, 2, chars(s), 4); }, "aabcddef"},
      {"append(s,n)", [](S& s) { s.append(chars(s) + 4, 2); }, "abcdefef"},
  };
  const C text[] = {C('a'), C('b'), C('c'), C('d'), C('e'), C('f'), C()};
  for (const Row& r : rows) {
    S s(text);
    S* other = new S(s);  // shares s's block
    CHECK_AT(chars(*other) == chars(s), r.name);
    arm(other);
    r.op(s);
    arm(static_cast<S*>(nullptr));
    bool ok = s.size() == strlen(r.want);
    for (size_t i = 0; ok && i < s.size(); ++i) ok = chars(s)[i] == C(r.want[i]);
    CHECK_AT(ok, r.name);
  }
}

}  // namespace

int main() {
  run<std::string>();
  run<std::wstring>();
  return check::report();
}
