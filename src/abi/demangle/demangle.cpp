// __cxa_demangle: the entry point, its buffer and status contract, and
// the growable output text, the only heap memory the demangler uses.
#include <cxxabi.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "abi/demangle/demangle.h"

namespace __zarn_cxx {
namespace demangle {

int demangle_with_callback(const char* mangled, Sink sink, void* opaque) {
  size_t n = strlen(mangled);
  if (n > kMaxInput) return 0;
  // Working storage for the longest accepted name, on the caller's stack.
  Node nodes[kMaxNodes];
  Node* subs[kMaxSubs];
  int node_count = 0;
  Node* root = parse(mangled, n, nodes, subs, &node_count);
  if (!root) return 0;
  return print(root, nodes, node_count, sink, opaque);
}

namespace {

struct Output {
  char* text;
  size_t used;  // without the terminator
  size_t allocated;
  int failed;
};

// Grows by doubling (from 2, so that an allocated size is never 1, the
// value reported for a failed allocation).
int output_append(const char* s, size_t n, void* opaque) {
  Output* out = static_cast<Output*>(opaque);
  if (out->failed) return 0;
  size_t need = out->used + n + 1;
  if (need > out->allocated) {
    size_t size = out->allocated ? out->allocated : 2;
    while (size < need) {
      if (size > SIZE_MAX / 2) {
        size = 0;
        break;
      }
      size <<= 1;
    }
    char* grown = size ? static_cast<char*>(realloc(out->text, size)) : nullptr;
    if (!grown) {
      free(out->text);
      out->text = nullptr;
      out->used = 0;
      out->allocated = 0;
      out->failed = 1;
      return 0;
    }
    out->text = grown;
    out->allocated = size;
  }
  memcpy(out->text + out->used, s, n);
  out->text[out->used + n] = 0;
  out->used += n;
  return 1;
}

}  // namespace
}  // namespace demangle
}  // namespace __zarn_cxx

namespace __cxxabiv1 {

extern "C" char* __cxa_demangle(const char* mangled, char* buffer,
                                std::size_t* length, int* status) {
  using namespace __zarn_cxx::demangle;
  if (!mangled || (buffer && !length)) {
    if (status) *status = -3;
    return nullptr;
  }
  Output out = {nullptr, 0, 0, 0};
  int ok = demangle_with_callback(mangled, output_append, &out);
  // Running out of memory stops the printer, which then reports failure;
  // the sink knows which of the two it was.
  if (out.failed) {
    if (status) *status = -1;
    return nullptr;
  }
  if (!ok || !out.text) {
    free(out.text);
    if (status) *status = -2;
    return nullptr;
  }
  char* result = out.text;
  if (!buffer) {
    if (length) *length = out.allocated;
  } else if (strlen(out.text) < *length) {
    memcpy(buffer, out.text, strlen(out.text) + 1);
    free(out.text);
    result = buffer;
  } else {
    // Too small: the caller's buffer came from malloc and is replaced.
    free(buffer);
    *length = out.allocated;
  }
  if (status) *status = 0;
  return result;
}

}  // namespace __cxxabiv1
