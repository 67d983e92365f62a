// __cxa_demangle: the entry point, its buffer and status contract, and
// the growable output text, the only heap memory the demangler uses.
#include <cxxabi.h>
#include <limits.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "abi/demangle/demangle.h"

namespace __zarn_cxx {
namespace demangle {

// Real names use far fewer nodes than the limit of two per character
// (about one per four; dense template-heavy ones about two per three), so
// a parse first gets arrays of a fixed size in this frame, small enough
// for a thread with a small stack and large enough for names of a few
// hundred characters. Only when they run out is the name parsed again
// with the full arrays from the heap (a large block, dear to get); the
// parse does not depend on the arrays' size otherwise.
enum { kFrameNodes = 256, kFrameSubs = 128 };

int demangle_with_callback(const char* mangled, Sink sink, void* opaque) {
  size_t n = strlen(mangled);
  if (n > kMaxInput) return 0;
  int node_limit = 2 * (int)n, sub_limit = (int)n;
  Node frame_nodes[kFrameNodes];
  Node* frame_subs[kFrameSubs];
  const StackFloor floor = TESSEL_DM_STACK_HERE() - kStackBudget;
  int node_cap = node_limit < kFrameNodes ? node_limit : kFrameNodes;
  int sub_cap = sub_limit < kFrameSubs ? sub_limit : kFrameSubs;
  Node* nodes = frame_nodes;
  ParseResult r = parse(mangled, n, nodes, node_cap, frame_subs, sub_cap, floor);
  Scratch<Node, 1> heap_nodes;
  Scratch<Node*, 1> heap_subs;
  if (r.exhausted && (node_cap < node_limit || sub_cap < sub_limit)) {
    nodes = heap_nodes.get((size_t)node_limit);
    Node** subs = heap_subs.get((size_t)sub_limit);
    if (nodes && subs) {
      r = parse(mangled, n, nodes, node_limit, subs, sub_limit, floor);
    } else {
      heap_subs.release();
      heap_nodes.release();
      return -1;
    }
    heap_subs.release();
  }
  int ok = r.root ? print(r, nodes, sink, opaque, floor) : 0;
  heap_nodes.release();
  return ok;
}

namespace {

struct Output {
  char* text;
  size_t used;  // without the terminator
  size_t capacity;
  int failed;
};

// The least power of two from 2 that holds `need` bytes, 0 past
// SIZE_MAX / 2 + 1. It is the size reported for the text (never 1, the
// value reported for a failed allocation), whatever the block's real size.
size_t block_size(size_t need) {
  if (need <= 2) return 2;
  if (need - 1 > SIZE_MAX / 2) return 0;
  return (size_t)2 << (sizeof(long long) * CHAR_BIT - 1 - __builtin_clzll(need - 1));
}

// The printer hands the text over in pieces of at most 255 bytes, and a
// long first piece often has more after it: it gets room for a few at
// once (a block size the allocator still keeps ready), so most names take
// one allocation. The text then grows by doubling.
enum { kLongPiece = 128, kFirstLongBlock = 1024 };

int output_append(const char* s, size_t n, void* opaque) {
  Output* out = static_cast<Output*>(opaque);
  if (out->failed) return 0;
  size_t need = out->used + n + 1;
  if (need > out->capacity) {
    size_t size = block_size(
        !out->text && need > kLongPiece && need < kFirstLongBlock ? kFirstLongBlock : need);
    char* grown = size ? static_cast<char*>(realloc(out->text, size)) : nullptr;
    if (!grown) {
      free(out->text);
      out->text = nullptr;
      out->used = 0;
      out->capacity = 0;
      out->failed = 1;
      return 0;
    }
    out->text = grown;
    out->capacity = size;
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

extern "C" char* __cxa_demangle(const char* mangled, char* buffer, std::size_t* length,
                                int* status) {
  using namespace __zarn_cxx::demangle;
  if (!mangled || (buffer && !length)) {
    if (status) *status = -3;
    return nullptr;
  }
  Output out = {nullptr, 0, 0, 0};
  int ok = demangle_with_callback(mangled, output_append, &out);
  // Running out of memory stops the printer, which then reports failure;
  // the sink knows which of the two it was.
  if (out.failed || ok < 0) {
    free(out.text);
    if (status) *status = -1;
    return nullptr;
  }
  if (ok == 0 || !out.text) {
    free(out.text);
    if (status) *status = -2;
    return nullptr;
  }
  char* result = out.text;
  if (!buffer) {
    if (length) *length = block_size(out.used + 1);
  } else if (strlen(out.text) < *length) {
    memcpy(buffer, out.text, strlen(out.text) + 1);
    free(out.text);
    result = buffer;
  } else {
    // Too small: the caller's buffer came from malloc and is replaced.
    free(buffer);
    *length = block_size(out.used + 1);
  }
  if (status) *status = 0;
  return result;
}

}  // namespace __cxxabiv1
