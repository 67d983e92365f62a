// The pool resources: requests up to a configurable size come from pools of
// equal blocks carved from upstream chunks, one bit per block; larger ones
// go upstream and are recorded so that they can be returned. The
// synchronized form keeps one set of pools per thread and a shared set; a
// thread works in its own set without locking, and other threads' frees
// reach it through a stack per pool that only the owner empties.
#include <memory_resource>

#include <errno.h>
#include <limits.h>
#include <new>
#include <pthread.h>
#include <stdint.h>
#include <string.h>

#include "support/concurrency/threads.h"

// Referenced weakly, like every platform thread function: without the
// thread library the synchronized resource works from its shared set.
#pragma weak pthread_key_create
#pragma weak pthread_key_delete
#pragma weak pthread_getspecific
#pragma weak pthread_setspecific
#pragma weak pthread_rwlock_rdlock
#pragma weak pthread_rwlock_wrlock
#pragma weak pthread_rwlock_unlock

using __zarn_cxx::__pool_resource_core;

namespace std {
namespace pmr {
namespace {

constexpr size_t pool_sizes[] = {8,     16,    24,     32,      48,      64,     80,   96,
                                 112,   128,   192,    256,     320,     384,    448,  512,
                                 768,   1024,  1536,   2048,    3072,    4096,   8192, 16384,
                                 32768, 65536, 131072, 1048576, 2097152, 4194304};
constexpr int table_entries = sizeof(pool_sizes) / sizeof(pool_sizes[0]);
static_assert(table_entries == 30, "pool-size table");

constexpr size_t default_max_blocks = 16384;
constexpr size_t max_blocks_limit = (1u << 19) - 1;  // the most blocks a chunk holds
constexpr size_t default_largest = 4096;
constexpr size_t largest_limit = 4194304;
constexpr size_t smallest_largest = 64;
constexpr uint64_t full_word = ~uint64_t(0);

// The steps of a pooled allocation or free with a block at hand, inlined
// into the resources' entry points: a call would cost about as much as
// the step itself.
#define TESSEL_INLINE_HOT inline __attribute__((always_inline))

inline bool is_pow2(size_t n) { return n != 0 && (n & (n - 1)) == 0; }

inline size_t pow2_ceil(size_t n) { return n <= 1 ? 1 : size_t(1) << (64 - __builtin_clzl(n - 1)); }

// Division of an offset within a chunk (below 2^32, the chunk's size
// field) by a block size, as a multiplication: exact for every such
// offset, since offset / 2^64 stays below 1 / block size.
struct block_divider {
  uint64_t magic;
  size_t block_size;

  explicit block_divider(size_t d) : magic(~uint64_t(0) / d + 1), block_size(d) {}
  constexpr block_divider(uint64_t m, size_t d) : magic(m), block_size(d) {}
  TESSEL_INLINE_HOT size_t quotient(size_t off) const {
    return static_cast<size_t>((unsigned __int128)off * magic >> 64);
  }
};

// One upstream allocation: the blocks, then one bit per block (set when in
// use; the bits past the last block are set too). Freed blocks go on a
// list in their chunk, so that a free and a later allocation cost a push
// and a pop rather than bitset searches. The chunk's size in bytes follows
// from the block count and size; the block count has a word of its own,
// which other threads read while the owner of a synchronized resource's
// set writes the fields beside it.
struct pool_chunk {
  // The chunk's freed blocks, linked through their first words, last
  // freed first. Their bits are clear, so a bitset search never runs while
  // the list holds any, and dropping the list loses nothing.
  void* freed;
  uint32_t nblocks;
  // Every word below this one is full but for the bits of listed blocks.
  uint32_t first_free;
  char* first;

  unsigned nwords() const { return (nblocks + 63) / 64; }
  size_t bytes(size_t block_size) const {
    return size_t(nblocks) * block_size + size_t(nwords()) * 8;
  }
  TESSEL_INLINE_HOT uint64_t* words(size_t block_size) const {
    return reinterpret_cast<uint64_t*>(first + size_t(nblocks) * block_size);
  }

  // The lowest block never handed out or freed since, from the bitset; for
  // a chunk whose list is empty. The index moves past full words when a
  // reservation needs it to, not after each one.
  void* reserve(size_t block_size) {
    uint64_t* const words = this->words(block_size);
    const unsigned n = nwords();
    unsigned w = first_free;
    while (w < n && words[w] == full_word) ++w;
    first_free = w;
    if (w >= n) return nullptr;
    const unsigned bit = __builtin_ctzll(~words[w]);
    words[w] |= uint64_t(1) << bit;
    return first + (size_t(w) * 64 + bit) * block_size;
  }

  // The bitset word of the block starting at p, which must lie within the
  // chunk, with the block's bit in `bit`; null when p is not a block's
  // start.
  TESSEL_INLINE_HOT uint64_t* block_word(const void* p, const block_divider& div,
                                         uint64_t& bit) const {
    const size_t off = static_cast<const char*>(p) - first;
    const size_t k = div.quotient(off);
    if (k * div.block_size != off) return nullptr;
    bit = uint64_t(1) << (k % 64);
    return words(div.block_size) + k / 64;
  }

  // The last freed block, marked in use again. The links live in free
  // blocks, where a caller writing after a free could have changed them: a
  // link that does not lead to a free block of this chunk drops the list,
  // and the bitset search finds its blocks from the start.
  TESSEL_INLINE_HOT void* take_freed(const block_divider& div) {
    char* const p = static_cast<char*>(freed);
    if (!p) return nullptr;
    uint64_t bit = 0;
    uint64_t* const word = contains(p, div.block_size) ? block_word(p, div, bit) : nullptr;
    if (!word || (*word & bit)) {
      freed = nullptr;
      first_free = 0;
      return nullptr;
    }
    void* next;
    memcpy(&next, p, sizeof next);
    freed = next;
    *word |= bit;
    return p;
  }

  TESSEL_INLINE_HOT bool contains(const void* p, size_t block_size) const {
    return uintptr_t(p) - uintptr_t(first) < size_t(nblocks) * block_size;
  }

  // Puts the block at p, in use, on the list.
  TESSEL_INLINE_HOT void put_freed(void* p, uint64_t* word, uint64_t bit) {
    *word &= ~bit;
    memcpy(p, &freed, sizeof freed);
    freed = p;
  }

  // Frees the block at p, which must lie within the chunk, onto the list.
  // An address that is not a block's start, or a block not in use,
  // changes nothing.
  TESSEL_INLINE_HOT void free_block(void* p, const block_divider& div) {
    uint64_t bit = 0;
    uint64_t* const word = block_word(p, div, bit);
    if (word && (*word & bit)) put_freed(p, word, bit);
  }

  bool in_use(size_t block_size) const {
    const uint64_t* const words = this->words(block_size);
    const unsigned n = nwords();
    for (unsigned w = 0; w + 1 < n; ++w)
      if (words[w] != 0) return true;
    const unsigned tail = nblocks % 64;
    const uint64_t padding = tail ? full_word << tail : 0;
    return n != 0 && words[n - 1] != padding;
  }
};
static_assert(sizeof(pool_chunk) == 24, "chunk record");

// The capacities a pool's chunk vector takes in turn: 8, then half as
// large again each time, within 32 bits. A pool records the step rather
// than the capacity, which leaves room for its stack of other threads'
// frees.
struct capacity_steps {
  uint32_t of[64];
  unsigned count;
  constexpr capacity_steps() : of(), count(1) {
    for (size_t c = 8; c <= UINT32_MAX; c = static_cast<size_t>(c * 1.5))
      of[count++] = static_cast<uint32_t>(c);
  }
};
constexpr capacity_steps capacities;

// The blocks of one size (the size comes from the pool's place in the
// table). Every chunk but the last two is sorted by address; the last is
// the newest, the one before it the second newest.
struct block_pool {
  pool_chunk* data;
  // The blocks of this pool that other threads freed into a synchronized
  // resource's thread set: a stack linked through the blocks' first words,
  // which they push onto under the resource's shared lock and only the
  // set's owner empties.
  void* remote;
  uint32_t size;
  uint32_t blocks_per_chunk : 24;
  uint32_t growth : 8;  // the vector's capacity, as a step of `capacities`

  uint32_t capacity() const { return capacities.of[growth]; }
  static size_t chunk_alignment(size_t block_size) { return pow2_ceil(block_size); }

  TESSEL_INLINE_HOT void* allocate(memory_resource* up, size_t max_blocks,
                                   const block_divider& div) {
    if (size != 0)
      if (void* p = data[size - 1].take_freed(div)) return p;
    return allocate_slow(up, max_blocks, div);
  }

  __attribute__((noinline)) void* allocate_slow(memory_resource* up, size_t max_blocks,
                                                const block_divider& div) {
    if (has_remote()) drain_remote(div);
    if (void* p = try_allocate(div)) return p;
    replenish(up, max_blocks, div.block_size);
    return data[size - 1].reserve(div.block_size);
  }

  // The owner of a synchronized resource's thread set, without a lock:
  // only from chunks the pool already has, taking back first what other
  // threads freed (the newest chunk's list was found empty).
  void* allocate_own(const block_divider& div) {
    if (has_remote()) drain_remote(div);
    return try_allocate(div);
  }

  // Only from chunks this pool already has. The newest chunk first, so
  // that blocks in use gather there and most frees find their chunk at
  // once; then the second newest's list, the others' lists from the lowest
  // address, and last every bitset (older chunks have free bits outside
  // their lists only when taken over from an exited thread or when their
  // list was dropped).
  TESSEL_INLINE_HOT void* try_allocate(const block_divider& div) {
    if (size == 0) return nullptr;
    if (void* p = data[size - 1].take_freed(div)) return p;
    return reserve_any(div);
  }

  __attribute__((noinline)) void* reserve_any(const block_divider& div) {
    const size_t block_size = div.block_size;
    if (void* p = data[size - 1].reserve(block_size)) return p;
    if (size >= 2)
      if (void* p = data[size - 2].take_freed(div)) return p;
    for (uint32_t i = 0; i + 2 < size; ++i)
      if (data[i].freed)
        if (void* p = data[i].take_freed(div)) return p;
    for (uint32_t i = 0; i + 1 < size; ++i)
      if (void* p = data[i].reserve(block_size)) return p;
    return nullptr;
  }

  void replenish(memory_resource* up, size_t max_blocks, size_t block_size) {
    const size_t blocks = blocks_per_chunk;
    const size_t nwords = (blocks + 63) / 64;
    const size_t bytes = blocks * block_size + nwords * 8;
    const size_t align = chunk_alignment(block_size);
    char* p = static_cast<char*>(up->allocate(bytes, align));
    pool_chunk c;
    c.freed = nullptr;
    c.nblocks = static_cast<uint32_t>(blocks);
    c.first_free = 0;
    c.first = p;
    uint64_t* const words = c.words(block_size);
    memset(words, 0, nwords * 8);
    if (blocks % 64) words[nwords - 1] = full_word << (blocks % 64);
    try {
      insert(up, c);
    } catch (...) {
      up->deallocate(p, bytes, align);
      throw;
    }
    if (blocks_per_chunk < max_blocks) {
      // The chunk's size in bytes must stay within 32 bits.
      const size_t by_bytes = static_cast<size_t>((4294967295.0 - 8) / (block_size + 0.125));
      size_t next = size_t(blocks_per_chunk) * 2;
      if (next > max_blocks) next = max_blocks;
      if (next > by_bytes) next = by_bytes;
      if (next > blocks_per_chunk) blocks_per_chunk = static_cast<uint32_t>(next);
    }
  }

  // Appends c as the newest chunk; the previous newest becomes the second
  // newest and the previous second newest goes to its sorted place.
  void insert(memory_resource* up, const pool_chunk& c) {
    if (size == capacity()) {
      if (growth + 1u >= capacities.count) __throw_bad_alloc();
      const size_t cap = capacities.of[growth + 1];
      pool_chunk* fresh = static_cast<pool_chunk*>(up->allocate(cap * sizeof(pool_chunk), 8));
      if (size != 0) {
        memcpy(fresh, data, size_t(size) * sizeof(pool_chunk));
        up->deallocate(data, size_t(capacity()) * sizeof(pool_chunk), 8);
      }
      data = fresh;
      ++growth;
    }
    if (size >= 3) {
      const pool_chunk second = data[size - 2];
      uint32_t i = size - 2;
      while (i > 0 && data[i - 1].first > second.first) {
        data[i] = data[i - 1];
        --i;
      }
      data[i] = second;
    }
    data[size++] = c;
  }

  // The chunk holding p, or null.
  TESSEL_INLINE_HOT pool_chunk* find(const void* p, size_t block_size) {
    if (size == 0) return nullptr;
    pool_chunk& newest = data[size - 1];
    if (newest.contains(p, block_size)) return &newest;
    return find_older(p, block_size);
  }

  // The second newest chunk, which is as large as all older ones together
  // (chunks grow by doubling) and so holds most of what the newest does
  // not, is tried before the search of the sorted ones.
  __attribute__((noinline)) pool_chunk* find_older(const void* p, size_t block_size) {
    if (size < 2) return nullptr;
    pool_chunk& second = data[size - 2];
    if (second.contains(p, block_size)) return &second;
    // The last sorted chunk starting at or below p, without branches on
    // the comparisons: frees in random order would mispredict them.
    if (size < 3) return nullptr;
    const char* c = static_cast<const char*>(p);
    pool_chunk* base = data;
    uint32_t n = size - 2;
    if (base->first > c) return nullptr;
    while (n > 1) {
      const uint32_t half = n / 2;
      base = base[half].first <= c ? base + half : base;
      n -= half;
    }
    return base->contains(p, block_size) ? base : nullptr;
  }

  // Frees p when one of the chunks holds it; false when none does.
  TESSEL_INLINE_HOT bool deallocate(void* p, const block_divider& div) {
    pool_chunk* const c = find(p, div.block_size);
    if (!c) return false;
    c->free_block(p, div);
    return true;
  }

  // The newest chunk if it holds p: the free the entry points inline.
  TESSEL_INLINE_HOT pool_chunk* newest_holding(const void* p, size_t block_size) {
    if (size == 0 || !data[size - 1].contains(p, block_size)) return nullptr;
    return &data[size - 1];
  }

  __attribute__((noinline)) bool deallocate_older(void* p, const block_divider& div) {
    pool_chunk* const c = find_older(p, div.block_size);
    if (!c) return false;
    c->free_block(p, div);
    return true;
  }

  bool has_remote() const { return __atomic_load_n(&remote, __ATOMIC_RELAXED) != nullptr; }

  // Another thread's free of p into this pool of a thread set, under the
  // resource's shared lock, so that the chunk records stay put: a block's
  // start goes on the stack for the owner. Only the chunk records are
  // read, never what the owner changes without a lock. True when one of
  // the chunks holds p (an address that is not a block's start is
  // ignored).
  bool push_remote(void* p, const block_divider& div) {
    pool_chunk* const c = find(p, div.block_size);
    if (!c) return false;
    const size_t off = static_cast<char*>(p) - c->first;
    if (div.quotient(off) * div.block_size != off) return true;
    void* head = __atomic_load_n(&remote, __ATOMIC_RELAXED);
    do {
      const uintptr_t link = uintptr_t(head) ^ stack_link_mask(p);
      memcpy(p, &link, sizeof link);
    } while (
        !__atomic_compare_exchange_n(&remote, &head, p, true, __ATOMIC_RELEASE, __ATOMIC_RELAXED));
    return true;
  }

  // A block on the stack is in use as far as its bit says, like a block a
  // caller holds: a link a caller wrote over after the free could lead to
  // one. Links are kept scrambled by the address holding them, so that
  // what a caller writes (a pointer, zeros, data) decodes to no block of
  // the pool and ends the walk.
  static uintptr_t stack_link_mask(const void* at) { return uintptr_t(at) * 0x9e3779b97f4a7c15u; }

  // The owner (or the exiting owner under the exclusive lock) takes the
  // stack and frees its blocks onto their chunks' lists. Each node is
  // checked before its link is read: one that is not a block in use of
  // this pool comes only from a caller's double free or write after a
  // free, and ends the walk; the blocks behind it then stay unavailable
  // (until release()) rather than be handed out twice.
  __attribute__((noinline)) void drain_remote(const block_divider& div) {
    void* p = __atomic_exchange_n(&remote, nullptr, __ATOMIC_ACQUIRE);
    while (p) {
      pool_chunk* const c = find(p, div.block_size);
      uint64_t bit = 0;
      uint64_t* const word = c ? c->block_word(p, div, bit) : nullptr;
      if (!word || !(*word & bit)) return;
      uintptr_t link;
      memcpy(&link, p, sizeof link);
      c->put_freed(p, word, bit);
      p = reinterpret_cast<void*>(link ^ stack_link_mask(p));
    }
  }

  void release(memory_resource* up, size_t block_size) {
    const size_t align = chunk_alignment(block_size);
    for (uint32_t i = 0; i < size; ++i)
      up->deallocate(data[i].first, data[i].bytes(block_size), align);
    if (data) up->deallocate(data, size_t(capacity()) * sizeof(pool_chunk), 8);
    data = nullptr;
    remote = nullptr;
    size = 0;
    growth = 0;
  }
};
static_assert(sizeof(block_pool) == 24, "pool record");

// A block too large for the pools: its address, its size in units of 64
// bytes (all ones for the largest) and log2 of its alignment in the top six
// bits.
struct unpooled_block {
  void* addr;
  uint64_t word;

  static constexpr uint64_t size_mask = (uint64_t(1) << 58) - 1;

  static uint64_t encode(size_t bytes, size_t alignment) {
    const uint64_t units = bytes > size_t(-1) - 63 ? size_mask : (bytes + 63) / 64;
    return units | uint64_t(__builtin_ctzl(alignment)) << 58;
  }
  size_t size() const {
    return (word & size_mask) == size_mask ? size_t(-1) : (word & size_mask) * 64;
  }
  size_t alignment() const { return size_t(1) << (word >> 58); }
};
static_assert(sizeof(unpooled_block) == 16, "unpooled record");

// The first table entry not below n, for n up to 512, looked up by n's
// eighths: mixed request sizes would mispredict a chain of comparisons.
constexpr size_t small_class_limit = 512;
struct size_class_table {
  unsigned char of[small_class_limit / 8];
  constexpr size_class_table() : of() {
    int i = 0;
    for (size_t k = 0; k < small_class_limit / 8; ++k) {
      while (pool_sizes[i] < (k + 1) * 8) ++i;
      of[k] = static_cast<unsigned char>(i);
    }
  }
};
constexpr size_class_table small_classes;
constexpr int first_large_class = small_classes.of[small_class_limit / 8 - 1] + 1;
static_assert(pool_sizes[first_large_class - 1] == small_class_limit, "the table ends at an entry");

// The pool of a request: the first whose blocks are large enough and keep
// the alignment (blocks sit at multiples of their size from an aligned
// chunk); -1 when the request goes upstream.
int pool_index(const __pool_resource_core& core, size_t bytes, size_t alignment) {
  const size_t size = bytes > alignment ? bytes : alignment;
  const size_t largest = core._M_opts.largest_required_pool_block;
  if (size > largest) return -1;
  int i;
  if (size <= small_class_limit)
    i = small_classes.of[(size - 1) >> 3];
  else
    for (i = first_large_class; pool_sizes[i] < size; ++i) {
    }
  // Every block size is a multiple of 8: that pool keeps such alignments.
  if (alignment <= 8) return i;
  for (; i < core._M_npools; ++i) {
    const size_t bs = i == core._M_npools - 1 ? largest : pool_sizes[i];
    if (bs >= size && (bs & (alignment - 1)) == 0) return i;
  }
  return -1;
}

// The divider of pool i's block size: from a table for the table's sizes,
// by one division for a last pool of another size.
struct divider_table {
  uint64_t of[table_entries];
  constexpr divider_table() : of() {
    for (int i = 0; i < table_entries; ++i) of[i] = ~uint64_t(0) / pool_sizes[i] + 1;
  }
};
constexpr divider_table dividers;

// Pool i's block size: the table's, but the adjusted largest block for the
// last pool.
TESSEL_INLINE_HOT size_t pool_block_size(const __pool_resource_core& core, int i) {
  return i == core._M_npools - 1 ? core._M_opts.largest_required_pool_block : pool_sizes[i];
}

TESSEL_INLINE_HOT block_divider pool_divider(const __pool_resource_core& core, int i) {
  const size_t block_size = pool_block_size(core, i);
  return block_size == pool_sizes[i] ? block_divider(dividers.of[i], block_size)
                                     : block_divider(block_size);
}

// The resource's pools, each still without chunks; _Set is the pool record
// type the resource's header names.
template <class _Set>
_Set* create_block_pools(const __pool_resource_core& core) {
  static_assert(sizeof(_Set) == sizeof(block_pool), "a pool record only");
  memory_resource* up = core._M_upstream();
  const int n = core._M_npools;
  _Set* pools = static_cast<_Set*>(up->allocate(size_t(n) * sizeof(_Set), 8));
  const size_t max_blocks = core._M_opts.max_blocks_per_chunk;
  for (int i = 0; i < n; ++i) {
    const size_t bs = pool_block_size(core, i);
    size_t blocks = 1024 / bs;
    if (blocks < 16) blocks = 16;
    if (blocks > max_blocks) blocks = max_blocks;
    // Room for the bitset within what the plain count would take.
    blocks = static_cast<size_t>(double(blocks) * (1.0 - 1.0 / (8.0 * double(bs))));
    if (blocks == 0) blocks = 1;
    block_pool& pool = *::new (static_cast<void*>(pools + i)) _Set();
    pool.blocks_per_chunk = static_cast<uint32_t>(blocks);
  }
  return pools;
}

template <class _Set>
void release_block_pools(const __pool_resource_core& core, _Set*& pools) {
  if (!pools) return;
  memory_resource* up = core._M_upstream();
  for (int i = 0; i < core._M_npools; ++i) pools[i].release(up, pool_block_size(core, i));
  up->deallocate(pools, size_t(core._M_npools) * sizeof(_Set), 8);
  pools = nullptr;
}

// The record vector of the unpooled blocks, kept sorted by address; its
// storage comes from upstream.
struct unpooled_records {
  __pool_resource_core::_Unpooled& v;

  unpooled_block* begin() const { return static_cast<unpooled_block*>(v._M_start); }
  unpooled_block* end() const { return static_cast<unpooled_block*>(v._M_finish); }
  size_t size() const { return end() - begin(); }
  size_t capacity() const { return static_cast<unpooled_block*>(v._M_end_of_storage) - begin(); }

  unpooled_block* lower_bound(const void* p) const {
    unpooled_block* lo = begin();
    size_t n = size();
    while (n > 0) {
      const size_t half = n / 2;
      if (reinterpret_cast<uintptr_t>(lo[half].addr) < reinterpret_cast<uintptr_t>(p)) {
        lo += half + 1;
        n -= half + 1;
      } else {
        n = half;
      }
    }
    return lo;
  }

  void reserve_one() {
    if (end() != v._M_end_of_storage) return;
    const size_t cap = capacity();
    const size_t fresh_cap = cap == 0 ? 8 : cap * 2;
    if (fresh_cap > size_t(-1) / sizeof(unpooled_block)) __throw_bad_alloc();
    unpooled_block* fresh = static_cast<unpooled_block*>(
        v._M_resource->allocate(fresh_cap * sizeof(unpooled_block), 8));
    const size_t n = size();
    if (n) memcpy(fresh, begin(), n * sizeof(unpooled_block));
    if (begin()) v._M_resource->deallocate(begin(), cap * sizeof(unpooled_block), 8);
    v._M_start = fresh;
    v._M_finish = fresh + n;
    v._M_end_of_storage = fresh + fresh_cap;
  }

  void* allocate(size_t bytes, size_t alignment) {
    reserve_one();
    unpooled_block r{nullptr, unpooled_block::encode(bytes, alignment)};
    r.addr = v._M_resource->allocate(r.size(), r.alignment());
    unpooled_block* at = lower_bound(r.addr);
    memmove(at + 1, at, (end() - at) * sizeof(unpooled_block));
    *at = r;
    v._M_finish = end() + 1;
    return r.addr;
  }

  void deallocate(void* p) {
    unpooled_block* at = lower_bound(p);
    if (at == end() || at->addr != p) return;
    const unpooled_block r = *at;
    memmove(at, at + 1, (end() - at - 1) * sizeof(unpooled_block));
    v._M_finish = end() - 1;
    v._M_resource->deallocate(r.addr, r.size(), r.alignment());
  }

  void release() {
    for (unpooled_block* r = begin(); r != end(); ++r)
      v._M_resource->deallocate(r->addr, r->size(), r->alignment());
    if (begin()) v._M_resource->deallocate(begin(), capacity() * sizeof(unpooled_block), 8);
    v._M_start = v._M_finish = v._M_end_of_storage = nullptr;
  }
};

}  // namespace
}  // namespace pmr
}  // namespace std

namespace __zarn_cxx {

__pool_resource_core::__pool_resource_core(const std::pmr::pool_options& opts,
                                           std::pmr::memory_resource* up)
    : _M_opts(opts), _M_unpooled{up, nullptr, nullptr, nullptr}, _M_npools(0) {
  using namespace std::pmr;
  size_t& blocks = _M_opts.max_blocks_per_chunk;
  if (blocks == 0) blocks = default_max_blocks;
  if (blocks > max_blocks_limit) blocks = max_blocks_limit;
  size_t& largest = _M_opts.largest_required_pool_block;
  if (largest == 0) {
    largest = default_largest;
  } else {
    if (largest > largest_limit) largest = largest_limit;
    largest = (largest + 7) & ~size_t(7);
    if (largest < smallest_largest) largest = smallest_largest;
  }
  int i = 0;
  while (pool_sizes[i] < largest) ++i;
  _M_npools = i + 1;
}

__pool_resource_core::~__pool_resource_core() { std::pmr::unpooled_records{_M_unpooled}.release(); }

}  // namespace __zarn_cxx

namespace std {
namespace pmr {

static_assert(sizeof(__pool_resource_core) == 56, "options, record vector, pool count");

// unsynchronized_pool_resource

struct unsynchronized_pool_resource::_Pool : block_pool {};

unsynchronized_pool_resource::unsynchronized_pool_resource(const pool_options& opts,
                                                           memory_resource* up)
    : _M_impl(opts, up) {
  _M_pools = create_block_pools<_Pool>(_M_impl);
}

unsynchronized_pool_resource::~unsynchronized_pool_resource() { release(); }

void unsynchronized_pool_resource::release() {
  release_block_pools(_M_impl, _M_pools);
  unpooled_records{_M_impl._M_unpooled}.release();
}

// The common case (a pool with a freed block at hand) inline; the rest,
// which sets up pools and asks upstream, out of the way.
void* unsynchronized_pool_resource::do_allocate(size_t bytes, size_t alignment) {
  const int i = is_pow2(alignment) ? pool_index(_M_impl, bytes, alignment) : -1;
  if (i >= 0 && _M_pools) {
    _Pool& pool = _M_pools[i];
    return pool.allocate(_M_impl._M_upstream(), _M_impl._M_opts.max_blocks_per_chunk,
                         pool_divider(_M_impl, i));
  }
  return [ this, i, bytes, alignment ]() __attribute__((noinline))->void* {
    if (!is_pow2(alignment)) __throw_bad_alloc();
    if (i < 0) return unpooled_records{_M_impl._M_unpooled}.allocate(bytes, alignment);
    _M_pools = create_block_pools<_Pool>(_M_impl);
    _Pool& pool = _M_pools[i];
    return pool.allocate(_M_impl._M_upstream(), _M_impl._M_opts.max_blocks_per_chunk,
                         pool_divider(_M_impl, i));
  }
  ();
}

void unsynchronized_pool_resource::do_deallocate(void* p, size_t bytes, size_t alignment) {
  if (!is_pow2(alignment)) return;
  const int i = pool_index(_M_impl, bytes, alignment);
  if (i >= 0) {
    if (!_M_pools) return;
    _Pool& pool = _M_pools[i];
    const block_divider div = pool_divider(_M_impl, i);
    if (pool_chunk* c = pool.newest_holding(p, div.block_size))
      c->free_block(p, div);
    else
      pool.deallocate_older(p, div);
    return;
  }
  [ this, p ]() __attribute__((noinline)) { unpooled_records{_M_impl._M_unpooled}.deallocate(p); }
  ();
}

bool unsynchronized_pool_resource::do_is_equal(const memory_resource& other) const noexcept {
  return this == &other;
}

// synchronized_pool_resource

namespace {

// No thread key: the resource serves every thread from its shared set,
// under the exclusive lock.
constexpr pthread_key_t no_key = pthread_key_t(-1);
static_assert(PTHREAD_KEYS_MAX < no_key, "no key is distinct from every key");

// The resource's lock, held exclusively or shared for a scope. Only a
// deadlock is reported; a reader retries while the lock has too many.
// Without the thread library there is nothing to lock.
class rw_guard {
 public:
  rw_guard(pthread_rwlock_t& m, bool shared) : m_(m), locked_(__zarn_cxx::threads_active()) {
    if (!locked_) return;
    int e;
    if (!shared)
      e = pthread_rwlock_wrlock(&m_);
    else
      while ((e = pthread_rwlock_rdlock(&m_)) == EAGAIN) {
      }
    if (e == EDEADLK) __throw_system_error(e);
  }
  ~rw_guard() {
    if (locked_) pthread_rwlock_unlock(&m_);
  }
  rw_guard(const rw_guard&) = delete;
  rw_guard& operator=(const rw_guard&) = delete;

 private:
  pthread_rwlock_t& m_;
  const bool locked_;
};

struct write_lock : rw_guard {
  explicit write_lock(pthread_rwlock_t& m) : rw_guard(m, false) {}
};
struct read_lock : rw_guard {
  explicit read_lock(pthread_rwlock_t& m) : rw_guard(m, true) {}
};

}  // namespace

namespace {

// The set a thread used last, of which resource, and in which of its
// epochs: found without a call, where the key's value takes one. Every
// construction and release() takes a new epoch from one counter, so a
// cache entry never names a set freed by release() or one of an earlier
// resource at the same address (until the counter wraps, 2^32 epochs on).
// Initial-exec: a load from the thread pointer, not a call.
struct set_cache {
  const synchronized_pool_resource* resource;
  synchronized_pool_resource::_TPools* set;
  unsigned epoch;
};
__thread set_cache cached_set __attribute__((tls_model("initial-exec")));
unsigned epochs;

unsigned next_epoch() { return __atomic_add_fetch(&epochs, 1, __ATOMIC_RELAXED); }

}  // namespace

// One set of pools: the shared one heads the list, each thread's own
// follows it. A thread allocates from and frees into its own set without
// locking; the set's chunk vectors change only under the exclusive lock,
// so that another thread holding the shared lock can find a block's chunk
// in them and push the block on the pool's stack for the owner.
struct synchronized_pool_resource::_TPools {
  synchronized_pool_resource* owner;
  block_pool* pools;
  _TPools* prev;
  _TPools* next;

  // The calling thread's set: from the thread's cache when it names this
  // resource in its current epoch, else the key's value (null: none yet).
  TESSEL_INLINE_HOT static _TPools* cached(const synchronized_pool_resource* r) {
    const set_cache& c = cached_set;
    return c.resource == r && c.epoch == r->_M_epoch ? c.set : nullptr;
  }

  static _TPools* of_thread(const synchronized_pool_resource* r) {
    if (_TPools* t = cached(r)) return t;
    return r->_M_key == no_key ? nullptr : from_key(r);
  }

  __attribute__((noinline)) static void* allocate_rest(synchronized_pool_resource* r, _TPools* own,
                                                       int i, size_t bytes, size_t alignment);
  __attribute__((noinline)) static void deallocate_rest(synchronized_pool_resource* r, _TPools* own,
                                                        void* p, int i);

  __attribute__((noinline)) static _TPools* from_key(const synchronized_pool_resource* r) {
    _TPools* t = static_cast<_TPools*>(pthread_getspecific(r->_M_key));
    if (t) cached_set = set_cache{r, t, r->_M_epoch};
    return t;
  }

  static _TPools* create(synchronized_pool_resource* owner) {
    memory_resource* up = owner->_M_impl._M_upstream();
    _TPools* t = static_cast<_TPools*>(up->allocate(sizeof(_TPools), 8));
    try {
      *t = _TPools{owner, create_block_pools<block_pool>(owner->_M_impl), nullptr, nullptr};
    } catch (...) {
      up->deallocate(t, sizeof(_TPools), 8);
      throw;
    }
    return t;
  }

  void destroy() {
    const __pool_resource_core& core = owner->_M_impl;
    release_block_pools(core, pools);
    core._M_upstream()->deallocate(this, sizeof(_TPools), 8);
  }

  // A thread ends: chunks with blocks still in use go to the shared set,
  // where other threads' frees find them; the rest goes upstream. Runs
  // from the C library's thread exit, so nothing may escape it; if the
  // shared set cannot take a chunk, this set stays on the list unowned
  // and keeps the rest until release().
  static void key_destructor(void* arg) noexcept {
    _TPools* t = static_cast<_TPools*>(arg);
    synchronized_pool_resource* r = t->owner;
    if (cached_set.set == t) cached_set.resource = nullptr;
    try {
      write_lock lock(r->_M_mx);
      t->hand_over();
    } catch (...) {
    }
  }

  void hand_over() {
    const __pool_resource_core& core = owner->_M_impl;
    memory_resource* up = core._M_upstream();
    block_pool* shared = owner->_M_tpools->pools;
    for (int i = 0; i < core._M_npools; ++i) {
      block_pool& pool = pools[i];
      const block_divider div = pool_divider(core, i);
      // What other threads freed counts as free: no one pushes while the
      // exclusive lock is held.
      pool.drain_remote(div);
      const size_t align = block_pool::chunk_alignment(div.block_size);
      // From the back, so that a failure leaves every chunk owned once.
      while (pool.size != 0) {
        const pool_chunk& c = pool.data[pool.size - 1];
        if (c.in_use(div.block_size))
          shared[i].insert(up, c);
        else
          up->deallocate(c.first, c.bytes(div.block_size), align);
        --pool.size;
      }
    }
    prev->next = next;
    if (next) next->prev = prev;
    destroy();
  }

  // The epoch lives in what was the key's padding: every other member of
  // the resource keeps its place.
  static_assert(__builtin_offsetof(synchronized_pool_resource, _M_tpools) ==
                    (__builtin_offsetof(synchronized_pool_resource, _M_key) +
                     sizeof(pthread_key_t) + alignof(void*) - 1) /
                        alignof(void*) * alignof(void*),
                "resource layout");
};
static_assert(sizeof(synchronized_pool_resource::_TPools) == 32, "set record");

synchronized_pool_resource::synchronized_pool_resource(const pool_options& opts,
                                                       memory_resource* up)
    : _M_impl(opts, up), _M_key(no_key), _M_epoch(next_epoch()), _M_mx() {
  if (__zarn_cxx::threads_active()) {
    const int e = pthread_key_create(&_M_key, &_TPools::key_destructor);
    if (e) __throw_system_error(e);
  }
  try {
    write_lock lock(_M_mx);
    _M_tpools = _TPools::create(this);
  } catch (...) {
    if (_M_key != no_key) pthread_key_delete(_M_key);
    throw;
  }
}

synchronized_pool_resource::~synchronized_pool_resource() {
  release();
  if (_M_key != no_key) pthread_key_delete(_M_key);
}

void synchronized_pool_resource::release() {
  write_lock lock(_M_mx);
  if (_M_tpools) {
    _M_epoch = next_epoch();
    // A new key: the threads' values of the old one name sets freed here.
    if (_M_key != no_key) {
      pthread_key_delete(_M_key);
      if (pthread_key_create(&_M_key, &_TPools::key_destructor) != 0) _M_key = no_key;
    }
    while (_TPools* t = _M_tpools) {
      _M_tpools = t->next;
      t->destroy();
    }
  }
  unpooled_records{_M_impl._M_unpooled}.release();
}

// The common case (a block on the list of the thread's newest chunk)
// inline and without a lock; the rest out of the way, in a call the
// compiler makes a jump.
void* synchronized_pool_resource::do_allocate(size_t bytes, size_t alignment) {
  const int i = is_pow2(alignment) ? pool_index(_M_impl, bytes, alignment) : -1;
  _TPools* const t = i >= 0 ? _TPools::cached(this) : nullptr;
  if (t) {
    block_pool& pool = t->pools[i];
    if (pool.size != 0)
      if (void* p = pool.data[pool.size - 1].take_freed(pool_divider(_M_impl, i))) return p;
  }
  return _TPools::allocate_rest(this, t, i, bytes, alignment);
}

// The rest of an allocation: the thread's other chunks and what other
// threads freed, without a lock; then, under the exclusive lock, its
// first set or a new chunk, or an unpooled block.
void* synchronized_pool_resource::_TPools::allocate_rest(synchronized_pool_resource* r,
                                                         _TPools* own, int i, size_t bytes,
                                                         size_t alignment) {
  if (i >= 0 && !own) own = of_thread(r);
  if (own)
    if (void* p = own->pools[i].allocate_own(pool_divider(r->_M_impl, i))) return p;
  if (!is_pow2(alignment)) __throw_bad_alloc();
  write_lock lock(r->_M_mx);
  if (i < 0) return unpooled_records{r->_M_impl._M_unpooled}.allocate(bytes, alignment);
  if (!r->_M_tpools) r->_M_tpools = create(r);
  _TPools* t = r->_M_tpools;
  if (r->_M_key != no_key) {
    t = static_cast<_TPools*>(pthread_getspecific(r->_M_key));
    if (!t) {
      t = create(r);
      if (const int e = pthread_setspecific(r->_M_key, t)) {
        t->destroy();
        __throw_system_error(e);
      }
      t->prev = r->_M_tpools;
      t->next = r->_M_tpools->next;
      if (t->next) t->next->prev = t;
      r->_M_tpools->next = t;
      cached_set = set_cache{r, t, r->_M_epoch};
    }
  }
  return t->pools[i].allocate_slow(r->_M_impl._M_upstream(),
                                   r->_M_impl._M_opts.max_blocks_per_chunk,
                                   pool_divider(r->_M_impl, i));
}

// A thread's own block is freed without a lock, inline when it lies in the
// newest chunk.
void synchronized_pool_resource::do_deallocate(void* p, size_t bytes, size_t alignment) {
  if (!is_pow2(alignment)) return;
  const int i = pool_index(_M_impl, bytes, alignment);
  _TPools* const t = i >= 0 ? _TPools::cached(this) : nullptr;
  if (t) {
    const block_divider div = pool_divider(_M_impl, i);
    if (pool_chunk* c = t->pools[i].newest_holding(p, div.block_size)) return c->free_block(p, div);
  }
  _TPools::deallocate_rest(this, t, p, i);
}

// The rest of a free: the thread's older chunks without a lock; another
// thread set's block onto its pool's stack under the shared lock; the
// shared set (chunks of exited threads) and the unpooled records under the
// exclusive lock.
void synchronized_pool_resource::_TPools::deallocate_rest(synchronized_pool_resource* r,
                                                          _TPools* own, void* p, int i) {
  if (own) {
    // The newest chunk was tried.
    if (own->pools[i].deallocate_older(p, pool_divider(r->_M_impl, i))) return;
  } else if (i >= 0) {
    own = of_thread(r);
    if (own && own->pools[i].deallocate(p, pool_divider(r->_M_impl, i))) return;
  }
  if (i >= 0 && r->_M_key != no_key) {
    read_lock lock(r->_M_mx);
    for (_TPools* t = r->_M_tpools ? r->_M_tpools->next : nullptr; t; t = t->next)
      if (t != own && t->pools[i].push_remote(p, pool_divider(r->_M_impl, i))) return;
  }
  write_lock lock(r->_M_mx);
  // Without a key the shared set is the only one.
  if (i >= 0 && r->_M_tpools && r->_M_tpools->pools[i].deallocate(p, pool_divider(r->_M_impl, i)))
    return;
  unpooled_records{r->_M_impl._M_unpooled}.deallocate(p);
}

bool synchronized_pool_resource::do_is_equal(const memory_resource& other) const noexcept {
  return this == &other;
}

}  // namespace pmr
}  // namespace std
