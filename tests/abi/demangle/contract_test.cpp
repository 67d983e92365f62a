// The buffer, length and status contract of __cxa_demangle, its input
// limit, resource limits on crafted names, failure when memory runs out,
// and the terminate message on a thread with a small stack.
#include <cxxabi.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdexcept>
#include <stdlib.h>
#include <string.h>

#include "check.h"

// Output memory comes from realloc, working memory for long names from
// malloc; test-side replacements can refuse blocks above a limit.
// Everything else passes through to the C library.
extern "C" void* __libc_realloc(void*, size_t) noexcept;
extern "C" void* __libc_malloc(size_t) noexcept;
static size_t g_realloc_limit = 0;  // 0: no limit
static int g_realloc_refused = 0;
static size_t g_malloc_limit = 0;  // 0: no limit

extern "C" void* realloc(void* p, size_t n) noexcept {
  if (g_realloc_limit && n > g_realloc_limit) {
    ++g_realloc_refused;
    return nullptr;
  }
  return __libc_realloc(p, n);
}

extern "C" void* malloc(size_t n) noexcept {
  if (g_malloc_limit && n > g_malloc_limit) return nullptr;
  return __libc_malloc(n);
}

namespace {

char* dm(const char* in, int* status) { return abi::__cxa_demangle(in, nullptr, nullptr, status); }

void invalid_arguments() {
  int status = 0;
  CHECK(abi::__cxa_demangle(nullptr, nullptr, nullptr, &status) == nullptr);
  CHECK_EQ(status, -3);
  // A buffer without a length is refused before anything is touched.
  char buf[8];
  memcpy(buf, "XXXXXXX", 8);
  status = 0;
  CHECK(abi::__cxa_demangle("_Z1fv", buf, nullptr, &status) == nullptr);
  CHECK_EQ(status, -3);
  CHECK_STR(buf, "XXXXXXX");
  // No status pointer: the results alone tell.
  CHECK(abi::__cxa_demangle(nullptr, nullptr, nullptr, nullptr) == nullptr);
  CHECK(abi::__cxa_demangle("_Z", nullptr, nullptr, nullptr) == nullptr);
  char* t = abi::__cxa_demangle("_Z1fv", nullptr, nullptr, nullptr);
  CHECK_STR(t, "f()");
  free(t);
}

void fresh_block() {
  int status = 1;
  size_t length = 999;
  char* t = abi::__cxa_demangle("_Z1fv", nullptr, &length, &status);
  CHECK_STR(t, "f()");
  CHECK_EQ(status, 0);
  CHECK_EQ(length, 4u);  // the block's size, not the text's length
  free(t);
  // Sizes are powers of two from 2: "f(long)" needs 8, "f(short)" 16.
  t = abi::__cxa_demangle("_Z1fl", nullptr, &length, &status);
  CHECK_STR(t, "f(long)");
  CHECK_EQ(length, 8u);
  free(t);
  t = abi::__cxa_demangle("_Z1fs", nullptr, &length, &status);
  CHECK_STR(t, "f(short)");
  CHECK_EQ(length, 16u);
  free(t);
}

void caller_buffer() {
  // Fits (7 characters in 8 bytes): written in place, length unchanged.
  char* buf = static_cast<char*>(malloc(8));
  size_t length = 8;
  int status = 1;
  char* t = abi::__cxa_demangle("_Z1fl", buf, &length, &status);
  CHECK(t == buf);
  CHECK_STR(t, "f(long)");
  CHECK_EQ(length, 8u);
  CHECK_EQ(status, 0);
  // Too small (8 characters): the buffer is freed and replaced.
  t = abi::__cxa_demangle("_Z1fs", buf, &length, &status);
  CHECK(t != nullptr);
  CHECK_STR(t, "f(short)");
  CHECK_EQ(length, 16u);
  CHECK_EQ(status, 0);
  // An invalid name leaves the caller's buffer alone.
  buf = t;
  status = 0;
  CHECK(abi::__cxa_demangle("_Z1fS_", buf, &length, &status) == nullptr);
  CHECK_EQ(status, -2);
  CHECK_STR(buf, "f(short)");
  free(buf);
}

// "_Z1" + name of n characters, total length 3 + digits + n.
char* long_name(size_t total) {
  char* s = static_cast<char*>(malloc(total + 1));
  size_t n = total - 6;  // "_Z" + 4 digits
  snprintf(s, total + 1, "_Z%04zu", n);
  memset(s + 6, 'a', n);
  s[total] = 0;
  return s;
}

// The reported size stays the least power of two that holds the text,
// whatever block the text was built in, for texts printed in one piece or
// several.
void long_text_sizes() {
  static const struct {
    size_t text;
    size_t length;
  } rows[] = {{127, 128}, {128, 256}, {255, 256}, {256, 512}, {600, 1024}, {1018, 1024}};
  for (const auto& row : rows) {
    char label[32];
    snprintf(label, sizeof label, "%zu characters", row.text);
    char* s = long_name(row.text + 6);
    int status = 1;
    size_t length = 0;
    char* t = abi::__cxa_demangle(s, nullptr, &length, &status);
    CHECK_AT(status == 0 && t && strlen(t) == row.text, label);
    CHECK_AT(length == row.length, label);
    // Replacing a caller's buffer that is too small reports the same.
    char* small = static_cast<char*>(malloc(2));
    length = 2;
    char* u = abi::__cxa_demangle(s, small, &length, &status);
    CHECK_AT(status == 0 && u && strcmp(u, t) == 0, label);
    CHECK_AT(length == row.length, label);
    free(u);
    free(t);
    free(s);
  }
}

void input_limit() {
  int status = 0;
  char* s = long_name(1024);
  char* t = dm(s, &status);
  CHECK_EQ(status, 0);
  CHECK(t && strlen(t) == 1018);
  free(t);
  free(s);
  s = long_name(1025);
  CHECK(dm(s, &status) == nullptr);
  CHECK_EQ(status, -2);
  free(s);
}

void nesting_limits() {
  // 100 pointers: deep but within every limit.
  static char in[1100], want[1100];
  memset(in, 'P', 100);
  in[100] = 'i';
  in[101] = 0;
  memcpy(want, "int", 3);
  memset(want + 3, '*', 100);
  want[103] = 0;
  int status = 1;
  char* t = dm(in, &status);
  CHECK_EQ(status, 0);
  CHECK_STR(t, want);
  free(t);
  // 1023 pointers nest past the recursion's stack budget: refused.
  memset(in, 'P', 1023);
  in[1023] = 'i';
  in[1024] = 0;
  status = 1;
  CHECK(dm(in, &status) == nullptr);
  CHECK_EQ(status, -2);
  // A parameter list of 509 substitutions: one node per two characters.
  size_t n = 0;
  n += (size_t)snprintf(in, sizeof in, "_Z1fPi");
  while (n + 3 <= 1024) {
    memcpy(in + n, "S_", 2);
    n += 2;
  }
  in[n] = 0;
  t = dm(in, &status);
  CHECK_EQ(status, 0);
  free(t);
}

void conversion_backtracking() {
  // A conversion operator's type reads "T_ I...E" tentatively and the
  // enclosing name may read the same arguments again: nested 60 deep that
  // would be 2^60 parses. The work is capped and the name refused.
  static char in[1100];
  strcpy(in, "_Z1fI");
  for (int i = 0; i < 60; ++i) strcat(in, "N1AcvT_I");
  strcat(in, "i");
  for (int i = 0; i < 60; ++i) strcat(in, "EE");
  strcat(in, "Evv");
  int status = 0;
  CHECK(dm(in, &status) == nullptr);
  CHECK_EQ(status, -2);
  // Three levels are within the cap and demangle.
  strcpy(in, "_Z1fIN1AcvT_IN1BcvT_IiEEEEEvv");
  char* t = dm(in, &status);
  CHECK_EQ(status, 0);
  CHECK_STR(t, "void f<A::operator B::operator int<int><B::operator int<int> > >()");
  free(t);
}

// Names whose text doubles with every few input characters.
size_t doubling_name(char* out, int steps) {
  size_t n = (size_t)sprintf(out, "_Z1f1AIS_S_E");
  for (int i = 1; i <= steps; ++i) {
    char id[8];
    int v = i - 1, k = 0;  // S<v>_ in base 36 (S_ is entry 0)
    char digits[8];
    do {
      int d = v % 36;
      digits[k++] = (char)(d < 10 ? '0' + d : 'A' + d - 10);
      v /= 36;
    } while (v);
    for (int j = 0; j < k; ++j) id[j] = digits[k - 1 - j];
    id[k] = 0;
    n += (size_t)sprintf(out + n, "S_IS%s_S%s_E", id, id);
  }
  return n;
}

void out_of_memory() {
  static char in[1100];
  int status = 0;
  // A modest expansion prints in full.
  doubling_name(in, 8);
  char* t = dm(in, &status);
  CHECK_EQ(status, 0);
  CHECK(t && strlen(t) > 1000);
  free(t);
  // 2^90 copies of "A<": the output cannot be held. With realloc limited
  // to 16 MiB the call stops at the first refusal and reports -1.
  doubling_name(in, 90);
  CHECK(strlen(in) <= 1024);
  g_realloc_limit = 16u << 20;
  g_realloc_refused = 0;
  status = 0;
  t = dm(in, &status);
  g_realloc_limit = 0;
  CHECK(t == nullptr);
  CHECK_EQ(status, -1);
  CHECK_EQ(g_realloc_refused, 1);
  // The very first block refused: -1 as well.
  g_realloc_limit = 1;
  status = 0;
  t = dm("_Z1fv", &status);
  g_realloc_limit = 0;
  CHECK(t == nullptr);
  CHECK_EQ(status, -1);
  // A name with more nodes than a call keeps in its frame parses again
  // with arrays from the heap; refused, that is -1 too, not -2.
  size_t n = (size_t)sprintf(in, "_Z1f");
  for (int i = 0; i < 300; ++i) in[n++] = 'i';
  in[n] = 0;
  g_malloc_limit = 1024;
  status = 0;
  t = dm(in, &status);
  g_malloc_limit = 0;
  CHECK(t == nullptr);
  CHECK_EQ(status, -1);
  t = dm(in, &status);
  CHECK_EQ(status, 0);
  CHECK(t && strncmp(t, "f(int, int, ", 12) == 0);
  free(t);
}

void crafted_scopes() {
  // X1 = A<T&, T&>, X2 = A<X1, X1>, ...: the T& node is reached 2^k times
  // through substitutions. Sizing the scope arrays by a walk that counts
  // each reference would overflow; the text itself is still printed.
  static char in[1100];
  size_t n = (size_t)sprintf(in, "_Z1fIiEvRT_1AIS1_S1_E");
  for (int sub = 3; sub <= 9; ++sub)  // S3_ is X1, S4_ X2, ...
    n += (size_t)sprintf(in + n, "S2_IS%d_S%d_E", sub, sub);
  for (char sub = 'A'; sub < 'L'; ++sub) n += (size_t)sprintf(in + n, "S2_IS%c_S%c_E", sub, sub);
  int status = 1;
  char* t = dm(in, &status);
  CHECK_EQ(status, 0);
  static const char kHead[] = "void f<int>(int&, A<int&, int&>, A<A<int&, int&>, A<int&, int&> >, ";
  CHECK(t && strncmp(t, kHead, sizeof kHead - 1) == 0);
  free(t);
}

void deep_scopes() {
  // g<int>(A<&g<int>(A<...>)>) nested 20 deep (about as deep as the
  // recursion's stack budget allows), with 100 distinct T& at the bottom:
  // each T& saves the template stack of its moment, 21 deep. Copied one by
  // one that is 2,100 entries; the saves share the one stack, so it is
  // copied once.
  static char in[1100], want[2100];
  const int depth = 20, refs = 100;
  size_t n = (size_t)sprintf(in, "_Z");
  size_t w = 0;
  for (int i = 0; i < depth; ++i) {
    n += (size_t)sprintf(in + n, "1gIiEv1AIXadL_Z");
    w += (size_t)sprintf(want + w, "void g<int>(A<&(");
  }
  n += (size_t)sprintf(in + n, "1gIiEv");
  w += (size_t)sprintf(want + w, "void g<int>(");
  for (int i = 0; i < refs; ++i) {
    n += (size_t)sprintf(in + n, "RT_");
    w += (size_t)sprintf(want + w, i ? ", int&" : "int&");
  }
  w += (size_t)sprintf(want + w, ")");
  for (int i = 0; i < depth; ++i) {
    n += (size_t)sprintf(in + n, "EEE");
    w += (size_t)sprintf(want + w, ")>)");
  }
  CHECK(n <= 1024);
  int status = 1;
  char* t = dm(in, &status);
  CHECK_EQ(status, 0);
  CHECK_STR(t, want);
  free(t);
}

// The verbose terminate handler names the exception through the
// demangler, on the stack of the thread that threw.
void* throw_uncaught(void*) { throw std::runtime_error("small stack"); }

void small_stack_terminate() {
  CHECK_DEATH(
      [] {
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        size_t size = 64 * 1024;
        if (size < (size_t)PTHREAD_STACK_MIN) size = PTHREAD_STACK_MIN;
        pthread_attr_setstacksize(&attr, size);
        pthread_t t;
        if (pthread_create(&t, &attr, throw_uncaught, nullptr) == 0) pthread_join(t, nullptr);
      },
      SIGABRT, 0,
      "terminate called after throwing an instance of "
      "'std::runtime_error'\n  what():  small stack\n");
}

}  // namespace

int main() {
  invalid_arguments();
  fresh_block();
  long_text_sizes();
  caller_buffer();
  input_limit();
  nesting_limits();
  conversion_backtracking();
  out_of_memory();
  crafted_scopes();
  deep_scopes();
  small_stack_terminate();
  return check::report();
}
