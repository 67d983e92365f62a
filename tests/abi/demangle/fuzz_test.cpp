// Mutation fuzzing of the demangler: valid names are truncated, spliced,
// salted with back-references and repeated. Every result must be status 0
// (with the same text the core prints), -1 or -2; nothing may crash or
// leak (the sanitizer build checks the latter). A fixed number of inputs,
// so a run with the seed it prints replays exactly.
//
//   abi-demangle-fuzz [INPUTS [SEED]]
#include <cxxabi.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "abi/demangle/demangle.h"
#include "cases.h"
#include "check.h"
#include "xorshift.h"

namespace {

check::xorshift64 next_random{0x9e3779b97f4a7c15ull};

size_t below(size_t n) { return n ? (size_t)(next_random() % n) : 0; }

// Names built from nested substitutions can print exponentially much
// text; the core's own run, capped here, tells which inputs to skip.
const size_t kTextCap = 1 << 18;

struct Capture {
  char text[kTextCap + 1];
  size_t len;
  bool stopped;
};

int capture(const char* s, size_t n, void* opaque) {
  Capture* c = static_cast<Capture*>(opaque);
  if (c->len + n > kTextCap) {
    c->stopped = true;
    return 0;
  }
  memcpy(c->text + c->len, s, n);
  c->len += n;
  c->text[c->len] = 0;
  return 1;
}

Capture g_capture;
int g_valid = 0, g_invalid = 0, g_skipped = 0;

void run_one(const char* in) {
  Capture& c = g_capture;
  c.len = 0;
  c.text[0] = 0;
  c.stopped = false;
  int ok = __zarn_cxx::demangle::demangle_with_callback(in, capture, &c);
  if (c.stopped) {
    ++g_skipped;
    return;
  }
  int status = 12345;
  char* text;
  if (next_random() & 1) {
    text = abi::__cxa_demangle(in, nullptr, nullptr, &status);
  } else {
    // A caller buffer that may or may not be large enough.
    size_t length = 1 + below(64);
    char* buf = static_cast<char*>(malloc(length));
    text = abi::__cxa_demangle(in, buf, &length, &status);
    if (!text) free(buf);
  }
  if (status != 0 && status != -1 && status != -2) {
    fprintf(stderr, "  status %d for \"%s\"\n", status, in);
    CHECK(false);
  }
  if (status == 0) {
    ++g_valid;
    CHECK_AT(ok > 0 && text, in);
    if (text && strcmp(text, c.text) != 0) {
      fprintf(stderr, "  \"%s\": \"%s\" vs core \"%s\"\n", in, text, c.text);
      CHECK(false);
    }
  } else {
    ++g_invalid;
    CHECK_AT(text == nullptr, in);
    if (status == -2) CHECK_AT(ok == 0, in);
  }
  free(text);
}

const char kAlphabet[] = "_0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.$";
const char* const kSalt[] = {"S_",  "S0_", "S1_", "SA_", "T_",  "T0_", "I",  "J",
                             "E",   "Dp",  "fp_", "RT_", "OT_", "St",  "Sa", "Ul",
                             "Ut_", "Z",   "N",   "L",   "X",   "F",   "K",  "B3tag"};

const size_t kMaxLen = 1100;  // a little past the input limit

void mutate(char* buf, size_t* len, const char* other) {
  size_t n = *len;
  char tmp[kMaxLen + 1];
  switch (below(7)) {
    case 0:  // truncate
      n = below(n + 1);
      break;
    case 1: {  // splice: our prefix, their suffix
      size_t on = strlen(other);
      size_t cut = below(n + 1), from = below(on + 1);
      size_t take = on - from;
      if (cut + take > kMaxLen) take = kMaxLen - cut;
      memcpy(buf + cut, other + from, take);
      n = cut + take;
      break;
    }
    case 2: {  // insert a back-reference or a grammar fragment
      const char* s = kSalt[below(sizeof kSalt / sizeof kSalt[0])];
      size_t sl = strlen(s), at = below(n + 1);
      if (n + sl > kMaxLen) break;
      memmove(buf + at + sl, buf + at, n - at);
      memcpy(buf + at, s, sl);
      n += sl;
      break;
    }
    case 3: {  // repeat a piece
      if (!n) break;
      size_t at = below(n), pl = 1 + below(n - at < 12 ? n - at : 12);
      size_t times = 1 + below(40);
      memcpy(tmp, buf + at, pl);
      for (size_t i = 0; i < times && n + pl <= kMaxLen; ++i) {
        memmove(buf + at + pl, buf + at, n - at);
        memcpy(buf + at, tmp, pl);
        n += pl;
      }
      break;
    }
    case 4:  // replace a byte
      if (n) buf[below(n)] = kAlphabet[below(sizeof kAlphabet - 1)];
      break;
    case 5: {  // delete a range
      if (!n) break;
      size_t at = below(n), dl = 1 + below(n - at);
      memmove(buf + at, buf + at + dl, n - at - dl);
      n -= dl;
      break;
    }
    default:  // a raw byte, including high ones
      if (n) buf[below(n)] = (char)(1 + below(255));
      break;
  }
  buf[n] = 0;
  *len = n;
}

}  // namespace

int main(int argc, char** argv) {
  long inputs = argc > 1 ? atol(argv[1]) : 200000;
  if (argc > 2) next_random.state = strtoull(argv[2], nullptr, 0) | 1;
  printf("seed 0x%llx, %ld inputs\n", (unsigned long long)next_random.state, inputs);

  const size_t nseeds = sizeof kCases / sizeof kCases[0];
  for (const DemangleCase& c : kCases) run_one(c.in);

  static char buf[kMaxLen + 1];
  for (long i = 0; i < inputs; ++i) {
    const char* seed = kCases[below(nseeds)].in;
    size_t len = strlen(seed);
    memcpy(buf, seed, len + 1);
    int rounds = 1 + (int)below(4);
    for (int r = 0; r < rounds; ++r) mutate(buf, &len, kCases[below(nseeds)].in);
    run_one(buf);
  }
  printf("%d valid, %d invalid, %d skipped as too large\n", g_valid, g_invalid, g_skipped);
  return check::report();
}
