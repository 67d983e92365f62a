// The bitmap allocators' shared free list: which listed block a request
// reuses (at most 35 % of it unused), what the list keeps, and the one
// retry after clearing the list when operator new fails.
#include <ext/bitmap_allocator.h>
#include <new>

#include "alloc_log.h"
#include "check.h"

using __zarn_cxx::free_list;

namespace {

// A listed block of exactly `size` bytes.
std::size_t* listed(std::size_t size) {
  std::size_t* p = free_list::_M_get(size);
  free_list::_M_insert(p);
  return p;
}

void reuse_rule() {
  struct Row {
    const char* name;
    std::size_t listed[2];  // 0: none
    std::size_t request;
    int reused;  // index into listed, or -1 for a new block
  };
  const Row rows[] = {
      {"150 for 100: a third unused", {150, 0}, 100, 0},
      {"160 for 100: 37 % unused", {160, 0}, 100, -1},
      {"exact size", {100, 0}, 100, 0},
      {"the smallest that fits", {140, 150}, 100, 0},
      {"too small, then too large", {90, 160}, 100, -1},
      {"too small only", {90, 0}, 100, -1},
      {"an empty request takes an empty block", {0, 0}, 0, -2},
  };
  for (const Row& row : rows) {
    free_list::_M_clear();
    std::size_t* blocks[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i)
      if (row.listed[i]) blocks[i] = listed(row.listed[i]);
    if (row.reused == -2) blocks[0] = listed(0);
    alloc_log::start();
    std::size_t* got = free_list::_M_get(row.request);
    alloc_log::stop();
    if (row.reused == -1) {
      CHECK_AT(got != blocks[0] && got != blocks[1], row.name);
      // A new block: the size word and the request.
      CHECK_AT(alloc_log::news() == 1 && alloc_log::at(0).size == row.request + sizeof(std::size_t),
               row.name);
      CHECK_AT(got[-1] == row.request, row.name);
    } else {
      const int i = row.reused < 0 ? 0 : row.reused;
      CHECK_AT(got == blocks[i] && alloc_log::news() == 0, row.name);
    }
    free_list::_M_insert(got);
  }
  free_list::_M_clear();
}

// The list stays sorted whatever the order of insertion, and keeps the
// largest blocks when full.
void keeps_largest() {
  free_list::_M_clear();
  const std::size_t count = free_list::_S_max_blocks + 8;
  std::size_t* blocks[free_list::_S_max_blocks + 8];
  for (std::size_t i = 0; i < count; ++i)
    blocks[i] = free_list::_M_get(1000 + ((i * 37) % count) * 10);
  for (std::size_t i = 0; i < count; ++i) free_list::_M_insert(blocks[i]);
  // The smallest kept block is the 9th smallest inserted: 1080 bytes.
  alloc_log::start();
  std::size_t* p = free_list::_M_get(1080);
  std::size_t* q = free_list::_M_get(1070);  // 1090 is next: within 35 %
  alloc_log::stop();
  CHECK(alloc_log::news() == 0 && p[-1] == 1080 && q[-1] == 1090);
  free_list::_M_insert(p);
  free_list::_M_insert(q);
  // A block smaller than everything on a full list is not kept.
  alloc_log::start();
  listed(8);
  alloc_log::stop();
  CHECK(alloc_log::news() == 1 && alloc_log::deletes() == 1);
  free_list::_M_clear();
}

// operator new failing once: the list is emptied (its blocks deleted) and
// the request retried; failing twice: std::bad_alloc.
void retry_after_clear() {
  free_list::_M_clear();
  std::size_t* small = listed(16);
  alloc_log::watch(small - 1);
  alloc_log::fail_at(1);
  std::size_t* p = free_list::_M_get(4096);
  CHECK(p != nullptr && p[-1] == 4096 && alloc_log::watched_frees() == 1);
  free_list::_M_insert(p);

  // A size operator new always refuses fails both attempts, after the
  // listed blocks (4096 and 16 bytes) went back.
  listed(16);
  alloc_log::start();
  bool threw = false;
  try {
    free_list::_M_get(std::size_t(1) << 41);
  } catch (const std::bad_alloc&) {
    threw = true;
  }
  alloc_log::stop();
  CHECK(threw && alloc_log::news() == 2 && alloc_log::deletes() == 2);
  alloc_log::start();
  std::size_t* q = free_list::_M_get(16);  // nothing listed is left to reuse
  alloc_log::stop();
  CHECK(alloc_log::news() == 1);
  free_list::_M_insert(q);
}

// A size whose block cannot be represented is refused, not wrapped.
void huge_request() {
  bool threw = false;
  try {
    free_list::_M_get(~std::size_t(0) - 4);
  } catch (const std::bad_alloc&) {
    threw = true;
  }
  CHECK(threw);
}

}  // namespace

int main() {
  reuse_rule();
  keeps_largest();
  retry_after_clear();
  huge_request();
  return check::report();
}
