// The demangler on a 64 KiB thread stack (or the platform's minimum when
// that is larger): the deepest nestings of each kind that fit the input
// limit demangle or are refused (-2), never overflow the stack.
#include <cxxabi.h>
#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "check.h"

namespace {

// prefix, then `levels` copies of `level`, then `middle`, then as many of
// `close` as fit with `suffix` after them in the limit of 1024 characters
// (a longer name is refused by length alone, which would prove nothing).
struct shape {
  const char* label;
  const char* prefix;
  const char* level;
  const char* middle;
  const char* close;
  const char* suffix;
};

const shape shapes[] = {
    {"pointers", "_Z1f", "P", "i", "", ""},
    {"bare pointers", "", "P", "i", "", ""},
    {"arrays", "_Z1f", "A1_", "i", "", ""},
    {"references to arrays", "_Z1f", "RA1_", "i", "", ""},
    {"function pointers", "_Z1f", "PFv", "v", "E", ""},
    {"function pointers returning", "_Z1f", "PF", "v", "vE", ""},
    {"member function pointers", "_Z1f", "M1AFv", "i", "E", ""},
    {"local names", "_Z1f", "Z1g", "v", "E1h", ""},
    {"template arguments", "_Z1fI", "1AI", "i", "E", "Evv"},
    {"expressions", "_Z1fIXadL_Z1g", "IXadL_Z1g", "v", "EEEvv", "EEEvv"},
    {"cv-qualified pointers", "_Z1f", "PVK", "i", "", ""},
    {"parameter lists", "_Z1fPi", "S_", "", "", ""},
};

char input[1100];
int result_status;
size_t result_length;

void build(const shape& s, int levels) {
  size_t n = 0;
  const size_t room = 1024;
  auto add = [&](const char* t) {
    const size_t k = strlen(t);
    if (n + k > room) return false;
    memcpy(input + n, t, k);
    n += k;
    return true;
  };
  add(s.prefix);
  for (int i = 0; i < levels && n + strlen(s.level) + strlen(s.middle) + strlen(s.suffix) <= room;
       ++i)
    add(s.level);
  add(s.middle);
  const size_t tail = strlen(s.suffix);
  for (int i = 0; i < levels && *s.close && n + strlen(s.close) + tail <= room; ++i) add(s.close);
  add(s.suffix);
  input[n] = 0;
}

void* run(void*) {
  result_status = 1;
  char* out = abi::__cxa_demangle(input, nullptr, nullptr, &result_status);
  result_length = out ? strlen(out) : 0;
  free(out);
  return nullptr;
}

bool on_small_stack() {
  size_t size = 64 * 1024;
  if (size < (size_t)PTHREAD_STACK_MIN) size = PTHREAD_STACK_MIN;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, size);
  pthread_t t;
  const bool ok = pthread_create(&t, &attr, run, nullptr) == 0 && pthread_join(t, nullptr) == 0;
  pthread_attr_destroy(&attr);
  return ok;
}

void shapes_on_a_small_stack() {
  const int levels[] = {1, 8, 40, 100, 150, 250, 340, 500, 1023};
  for (const shape& s : shapes) {
    for (int l : levels) {
      build(s, l);
      char label[96];
      snprintf(label, sizeof label, "%s, %d levels", s.label, l);
      CHECK_AT(on_small_stack(), label);
      CHECK_AT(result_status == 0 || result_status == -2, label);
      // A few levels of each shape are ordinary names.
      if (l == 1) CHECK_AT(result_status == 0 && result_length > 0, label);
    }
  }
  // The reproducers: refused or demangled, and the thread lives on.
  build(shapes[0], 250);
  CHECK(strlen(input) == 255 && on_small_stack());
  CHECK(result_status == -2);
  // Moderate nesting still demangles on the small stack (also with the
  // sanitizers' larger frames).
  build(shapes[0], 20);
  CHECK(on_small_stack() && result_status == 0 && result_length == 26);
  build(shapes[2], 15);
  CHECK(on_small_stack() && result_status == 0);
}

}  // namespace

int main() {
  shapes_on_a_small_stack();
  return check::report();
}
