// The pool resources: option adjustment, chunk sizes, alignment of every
// block, blocks never handed out twice, everything back upstream after
// release() and destruction, foreign frees ignored, upstream failures
// leaving the resource whole, and the synchronized form across threads
// that exit with blocks still live.
#include <cstdint>
#include <cstring>
#include <memory_resource>
#include <new>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "check.h"
#include "upstream.h"

namespace {

using std::pmr::memory_resource;
using std::pmr::pool_options;

bool aligned(const void* p, std::size_t a) { return reinterpret_cast<std::uintptr_t>(p) % a == 0; }

void test_options() {
  tracking_resource up;
  const struct {
    const char* label;
    pool_options in, out;
  } rows[] = {
      {"defaults", {0, 0}, {16384, 4096}},
      {"kept", {100, 5000}, {100, 5000}},
      {"rounded to 8", {1, 1001}, {1, 1008}},
      {"raised to 64", {1, 1}, {1, 64}},
      {"capped", {std::size_t(-1), std::size_t(-1)}, {524287, 4194304}},
  };
  for (const auto& r : rows) {
    std::pmr::unsynchronized_pool_resource u(r.in, &up);
    std::pmr::synchronized_pool_resource s(r.in, &up);
    CHECK_AT(u.options().max_blocks_per_chunk == r.out.max_blocks_per_chunk &&
                 u.options().largest_required_pool_block == r.out.largest_required_pool_block,
             r.label);
    CHECK_AT(s.options().max_blocks_per_chunk == r.out.max_blocks_per_chunk &&
                 s.options().largest_required_pool_block == r.out.largest_required_pool_block,
             r.label);
    CHECK_AT(u.upstream_resource() == &up && s.upstream_resource() == &up, r.label);
  }
  CHECK_EQ(up.live(), 0);
}

// What one request takes from upstream, for a fresh resource.
template <class Resource>
void test_chunks() {
  tracking_resource up;
  const struct {
    const char* label;
    pool_options opts;
    std::size_t bytes, align;
    std::size_t up_bytes, up_align;  // the chunk or block it takes upstream
  } rows[] = {
      // 128 blocks less room for the bitset: 126 of 8 bytes, two words.
      {"8-byte pool", {0, 0}, 8, 8, 126 * 8 + 16, 8},
      // The 32-byte pool serves 24 bytes aligned to 32.
      {"24 aligned to 32", {0, 0}, 24, 32, 32 * 31 + 8, 32},
      // 20 bytes aligned to 16 skip the 24-byte pool, whose blocks are not.
      {"20 aligned to 16", {0, 0}, 20, 16, 32 * 31 + 8, 32},
      {"largest pooled", {0, 0}, 4096, 8, 4096 * 15 + 8, 4096},
      {"just above: upstream, rounded to 64", {0, 0}, 4097, 8, 4160, 8},
      {"alignment beyond every pool", {0, 0}, 16, 8192, 64, 8192},
      {"custom last pool", {0, 5000}, 4500, 8, 5000 * 15 + 8, 8192},
      {"custom last pool, too large", {0, 5000}, 5001, 8, 5056, 8},
      {"one block per chunk", {1, 0}, 8, 8, 8 + 8, 8},
  };
  for (const auto& r : rows) {
    {
      Resource res(r.opts, &up);
      const long before = up.allocations;
      void* p = res.allocate(r.bytes, r.align);
      CHECK_AT(aligned(p, r.align), r.label);
      std::memset(p, 0x3c, r.bytes);
      CHECK_AT(up.took_since(before, r.up_bytes, r.up_align), r.label);
      res.deallocate(p, r.bytes, r.align);
    }
    CHECK_AT(up.live() == 0 && up.mismatches == 0, r.label);
  }
}

// Chunks double: the 8-byte pool's second chunk has 252 blocks.
void test_growth() {
  tracking_resource up;
  std::pmr::unsynchronized_pool_resource res(&up);
  void* p[126 + 1];
  for (auto& q : p) q = res.allocate(8, 8);
  // Pool array, chunk vector and two chunks.
  CHECK(up.last.bytes == 252 * 8 + 32 && up.live() == 4);
  for (auto& q : p) res.deallocate(q, 8, 8);
  // Freed blocks are reused before anything new is asked of upstream.
  const long before = up.allocations;
  for (auto& q : p) q = res.allocate(8, 8);
  CHECK_EQ(up.allocations, before);
}

// Random requests, freed in random order, each checked for its alignment
// and its fill pattern; a block is never handed out twice. Returns whether
// all held, for the caller to check (checks stay on the main thread).
template <class Resource>
bool stress(Resource& res, std::uint64_t seed, int rounds) {
  struct live_block {
    unsigned char* p;
    std::size_t bytes, align;
    unsigned char fill;
  };
  constexpr int slots = 512;
  live_block live[slots] = {};
  rng g{seed};
  bool ok = true;
  for (int i = 0; i < rounds; ++i) {
    live_block& b = live[g.below(slots)];
    if (b.p) {
      for (std::size_t k = 0; k < b.bytes; ++k) ok &= b.p[k] == b.fill;
      res.deallocate(b.p, b.bytes, b.align);
      b.p = nullptr;
      continue;
    }
    const std::size_t r = g.below(100);
    b.bytes = r < 70 ? g.below(129) : r < 95 ? g.below(4200) : g.below(70000);
    b.align = std::size_t(1) << g.below(r < 90 ? 5 : 13);
    b.fill = static_cast<unsigned char>(i);
    b.p = static_cast<unsigned char*>(res.allocate(b.bytes, b.align));
    ok &= aligned(b.p, b.align);
    std::memset(b.p, b.fill, b.bytes);
  }
  for (auto& b : live) {
    if (!b.p) continue;
    for (std::size_t k = 0; k < b.bytes; ++k) ok &= b.p[k] == b.fill;
  }
  return ok;
}

template <class Resource>
void test_stress() {
  tracking_resource up;
  const pool_options opts[] = {{0, 0}, {4, 200}, {0, 5000}, {1000, 1 << 20}};
  for (const auto& o : opts) {
    {
      Resource res(o, &up);
      CHECK(stress(res, 0x9e3779b97f4a7c15ull ^ o.largest_required_pool_block, 20000));
      res.release();
      CHECK(up.live() == 0 && up.mismatches == 0);
      // Serves again after release, and gives it all back at destruction.
      CHECK(stress(res, 42, 3000));
    }
    CHECK(up.live() == 0 && up.mismatches == 0);
  }
}

// Addresses the resource never handed out, interior addresses and double
// frees change nothing: every block is still handed out once.
template <class Resource>
void test_foreign_frees() {
  tracking_resource up;
  Resource res(&up);
  constexpr int n = 300;
  void* p[n];
  for (auto& q : p) q = res.allocate(16, 8);
  res.deallocate(p[5], 16, 8);
  res.deallocate(p[5], 16, 8);  // again
  long stack_word = 0;
  res.deallocate(&stack_word, 16, 8);
  res.deallocate(static_cast<char*>(p[7]) + 8, 16, 8);  // inside a live block
  res.deallocate(&stack_word, 100000, 8);               // unpooled, unknown
  res.deallocate(p[8], 16, 3);                          // no valid alignment
  p[5] = nullptr;
  void* a = res.allocate(16, 8);
  void* b = res.allocate(16, 8);
  bool distinct = a != b;
  for (auto& q : p) distinct &= q != a && q != b;
  CHECK(distinct && up.mismatches == 0);
}

// Freed blocks are reused from per-chunk lists linked through the blocks
// themselves. Frees repeated in any order, over several chunks, must not
// put a block on a list twice; a link written over after the free (by a
// caller's fault) must not make the resource hand out a block in use or a
// misplaced address. Every block handed out afterwards is distinct from
// the live ones, lies on a block boundary and is reused before upstream is
// asked again.
template <class Resource>
void test_freed_lists() {
  constexpr std::size_t size = 24;
  constexpr int n = 600;  // four chunks of the 24-byte pool: 41, 82, 164, 328 blocks
  const struct {
    const char* label;
    int overwrite;  // 0: none; 1: a live block; 2: inside a block; 3: foreign
  } rows[] = {{"repeated frees", 0},
              {"link to a live block", 1},
              {"link inside a block", 2},
              {"link to foreign memory", 3}};
  for (const auto& r : rows) {
    tracking_resource up;
    {
      Resource res(&up);
      unsigned char* p[n];
      for (int i = 0; i < n; ++i) {
        p[i] = static_cast<unsigned char*>(res.allocate(size, 8));
        std::memset(p[i], 0x11, size);
      }
      // Free every third block twice, interleaved, newest and oldest chunks alike.
      for (int i = 0; i < n; i += 3) res.deallocate(p[i], size, 8);
      for (int i = n - 3; i >= 0; i -= 3) res.deallocate(p[i], size, 8);
      for (int i = 0; i < n; i += 6) res.deallocate(p[i], size, 8);
      long stack_word = 0;
      void* link = r.overwrite == 1   ? static_cast<void*>(p[1])
                   : r.overwrite == 2 ? static_cast<void*>(p[1] + 8)
                                      : static_cast<void*>(&stack_word);
      if (r.overwrite)
        for (int i = 0; i < n; i += 3) std::memcpy(p[i], &link, sizeof link);
      const long before = up.allocations;
      unsigned char* q[n / 3];
      bool ok = true;
      for (auto& b : q) {
        b = static_cast<unsigned char*>(res.allocate(size, 8));
        std::memset(b, 0x22, size);
      }
      for (int i = 0; i < n; ++i) {
        if (i % 3 == 0) continue;
        for (std::size_t k = 0; k < size; ++k) ok &= p[i][k] == 0x11;
      }
      for (int a = 0; a < n / 3; ++a) {
        ok &= aligned(q[a], 8) && up.holds(q[a]);
        for (int b = a + 1; b < n / 3; ++b) ok &= q[a] + size <= q[b] || q[a] >= q[b] + size;
        for (int i = 0; i < n; ++i)
          if (i % 3) ok &= q[a] + size <= p[i] || q[a] >= p[i] + size;
      }
      CHECK_AT(ok, r.label);
      CHECK_AT(up.allocations == before, r.label);
    }
    CHECK_AT(up.live() == 0 && up.mismatches == 0, r.label);
  }
}

// An upstream failure reaches the caller and leaves nothing behind: the
// next requests succeed and release returns every block.
template <class Resource>
void test_upstream_failures() {
  for (long fail = 0; fail < 12; ++fail) {
    tracking_resource up;
    {
      Resource res(&up);
      up.fail_after = fail;
      int failures = 0;
      for (int i = 0; i < 40; ++i) {
        try {
          void* p = res.allocate(i % 4 == 3 ? 10000 : 8 + 24 * (i % 5), 8);
          std::memset(p, 1, 8);
        } catch (const std::bad_alloc&) {
          ++failures;
        }
      }
      CHECK(failures > 0);
      up.fail_after = -1;
      void* p = res.allocate(10000, 64);
      void* q = res.allocate(8, 8);
      CHECK(aligned(p, 64) && q);
      res.release();
      CHECK(up.live() == 0 && up.mismatches == 0);
    }
    CHECK(up.live() == 0);
  }
  bool threw = false;
  tracking_resource up;
  std::pmr::unsynchronized_pool_resource res(&up);
  try {
    (void)res.allocate(8, 24);
  } catch (const std::bad_alloc&) {
    threw = true;
  }
  CHECK(threw);
}

#ifndef TESSEL_TEST_NO_THREADS
// Threads allocate, keep some blocks past their end and hand them to the
// main thread, which frees them after they have exited.
void test_threads() {
  tracking_resource up;
  {
    std::pmr::synchronized_pool_resource res(&up);
    constexpr int threads = 8, per_thread = 400;
    struct kept {
      unsigned char* p;
      std::size_t bytes;
      unsigned char fill;
    };
    static kept handed[threads][per_thread];
    std::thread t[threads];
    for (int i = 0; i < threads; ++i) {
      t[i] = std::thread([&res, i] {
        rng g{std::uint64_t(i + 1) * 7919};
        for (int k = 0; k < per_thread; ++k) {
          const std::size_t bytes = 1 + g.below(i % 2 ? 300 : 6000);
          unsigned char* p = static_cast<unsigned char*>(res.allocate(bytes, 8));
          const unsigned char fill = static_cast<unsigned char>(i * 31 + k);
          std::memset(p, fill, bytes);
          handed[i][k] = kept{p, bytes, fill};
          // Half of what it took, the thread frees itself.
          if (k % 2) {
            kept& prev = handed[i][k - 1];
            res.deallocate(prev.p, prev.bytes, 8);
            prev.p = nullptr;
          }
        }
      });
    }
    for (auto& th : t) th.join();
    bool intact = true;
    for (auto& row : handed)
      for (auto& b : row) {
        if (!b.p) continue;
        for (std::size_t k = 0; k < b.bytes; ++k) intact &= b.p[k] == b.fill;
        res.deallocate(b.p, b.bytes, 8);
      }
    CHECK(intact && up.mismatches == 0);
    // The exited threads' empty chunks went back upstream; what their
    // blocks used now serves anyone.
    void* p = res.allocate(8, 8);
    res.deallocate(p, 8, 8);
    res.release();
    CHECK_EQ(up.live(), 0);

    // Threads allocating and freeing each other's blocks at once.
    std::thread u[threads];
    bool ok[threads];
    for (int i = 0; i < threads; ++i)
      u[i] = std::thread([&res, &ok, i] { ok[i] = stress(res, 1000 + i, 4000); });
    for (auto& th : u) th.join();
    for (bool b : ok) CHECK(b);
  }
  CHECK(up.live() == 0 && up.mismatches == 0);
}

// Blocks one thread took and another freed go back to the taker's pools,
// which take them again without asking upstream. Frees from the other
// thread that are the caller's fault (twice, inside a block, of foreign
// memory, or a freed block written over before the owner takes it back)
// must not make the resource hand out a block in use.
void test_remote_frees() {
  constexpr int n = 300;
  constexpr std::size_t size = 40;  // the 48-byte pool
  const struct {
    const char* label;
    int fault;  // 0: none; 1: freed twice; 2: interior and foreign; 3: link written over; 4: zeroed
  } rows[] = {{"plain", 0},
              {"freed twice", 1},
              {"interior and foreign", 2},
              {"link to a live block", 3},
              {"freed block zeroed", 4}};
  for (const auto& r : rows) {
    tracking_resource up;
    {
      std::pmr::synchronized_pool_resource res(&up);
      unsigned char* p[n];
      for (auto& q : p) {
        q = static_cast<unsigned char*>(res.allocate(size, 8));
        std::memset(q, 0x11, size);
      }
      const long before = up.allocations;
      // Another thread frees the even blocks (and its faults), then exits.
      std::thread([&] {
        for (int i = 0; i < n; i += 2) res.deallocate(p[i], size, 8);
        long stack_word = 0;
        switch (r.fault) {
          case 1:
            for (int i = 0; i < n; i += 4) res.deallocate(p[i], size, 8);
            break;
          case 2:
            res.deallocate(p[1] + 8, size, 8);
            res.deallocate(&stack_word, size, 8);
            break;
          case 3:
            std::memcpy(p[n / 2], &p[1], sizeof p[1]);
            break;
          case 4:
            std::memset(p[n / 2], 0, size);
            break;
        }
      }).join();
      unsigned char* q[n / 2];
      for (auto& b : q) {
        b = static_cast<unsigned char*>(res.allocate(size, 8));
        std::memset(b, 0x22, size);
      }
      bool ok = true;
      for (int i = 1; i < n; i += 2)
        for (std::size_t k = 0; k < size; ++k) ok &= p[i][k] == 0x11;
      for (int a = 0; a < n / 2; ++a) {
        for (int b = a + 1; b < n / 2; ++b) ok &= q[a] != q[b];
        for (int i = 1; i < n; i += 2) ok &= q[a] != p[i];
      }
      CHECK_AT(ok, r.label);
      // Without a block freed twice or a damaged link every freed block
      // came back (a block on the owner's stack twice cuts the stack).
      if (r.fault == 0 || r.fault == 2) CHECK_AT(up.allocations == before, r.label);
    }
    CHECK_AT(up.live() == 0 && up.mismatches == 0, r.label);
  }
}

// Threads exit while others free their blocks: each block is freed once,
// onto the exiting thread's pools or, after the exit, the shared set, and
// everything goes back upstream.
void test_frees_racing_exits() {
  tracking_resource up;
  {
    std::pmr::synchronized_pool_resource res(&up);
    constexpr int pairs = 4, per_thread = 400;
    struct handed {
      std::atomic<unsigned char*> p;
      std::size_t bytes;
      unsigned char fill;
    };
    static handed slots[pairs][per_thread];
    for (int round = 0; round < 3; ++round) {
      for (auto& row : slots)
        for (auto& h : row) h.p.store(nullptr);
      bool ok[pairs] = {};
      std::thread producers[pairs], consumers[pairs];
      for (int i = 0; i < pairs; ++i) {
        producers[i] = std::thread([&res, i, round] {
          rng g{std::uint64_t(round * pairs + i + 1) * 104729};
          for (int k = 0; k < per_thread; ++k) {
            handed& h = slots[i][k];
            h.bytes = 1 + g.below(k % 8 ? 200 : 3000);
            h.fill = static_cast<unsigned char>(i * 37 + k);
            unsigned char* p = static_cast<unsigned char*>(res.allocate(h.bytes, 8));
            std::memset(p, h.fill, h.bytes);
            h.p.store(p, std::memory_order_release);
          }
        });
        consumers[i] = std::thread([&res, &ok, i] {
          bool good = true;
          for (int k = 0; k < per_thread; ++k) {
            handed& h = slots[i][k];
            unsigned char* p;
            while (!(p = h.p.load(std::memory_order_acquire))) std::this_thread::yield();
            for (std::size_t b = 0; b < h.bytes; ++b) good &= p[b] == h.fill;
            res.deallocate(p, h.bytes, 8);
          }
          ok[i] = good;
        });
      }
      for (auto& t : producers) t.join();
      for (auto& t : consumers) t.join();
      for (bool b : ok) CHECK(b);
    }
    res.release();
    CHECK_EQ(up.live(), 0);
  }
  CHECK(up.live() == 0 && up.mismatches == 0);
}

// release() while another thread holds blocks is the caller's fault, but
// the resource stays sound: that thread's frees of the released blocks
// change nothing and its next requests are served afresh.
void test_release_under_threads() {
  tracking_resource up;
  {
    std::pmr::synchronized_pool_resource res(&up);
    std::mutex m;
    std::condition_variable cv;
    int stage = 0;
    bool ok = true;
    std::thread t([&] {
      constexpr int n = 64;
      unsigned char* held[n];
      for (auto& p : held) p = static_cast<unsigned char*>(res.allocate(24, 8));
      {
        std::unique_lock<std::mutex> l(m);
        stage = 1;
        cv.notify_all();
        cv.wait(l, [&] { return stage == 2; });
      }
      for (auto& p : held) res.deallocate(p, 24, 8);
      unsigned char* fresh[n];
      for (int i = 0; i < n; ++i) {
        fresh[i] = static_cast<unsigned char*>(res.allocate(24, 8));
        std::memset(fresh[i], i, 24);
      }
      for (int i = 0; i < n; ++i) {
        ok &= up.holds(fresh[i]);
        for (int k = 0; k < 24; ++k) ok &= fresh[i][k] == i;
        for (int j = i + 1; j < n; ++j) ok &= fresh[i] != fresh[j];
      }
      for (int i = 0; i < n; i += 2) res.deallocate(fresh[i], 24, 8);
    });
    {
      std::unique_lock<std::mutex> l(m);
      cv.wait(l, [&] { return stage == 1; });
      res.release();
      CHECK_EQ(up.live(), 0);
      stage = 2;
      cv.notify_all();
    }
    t.join();
    CHECK(ok && up.mismatches == 0);
  }
  CHECK(up.live() == 0 && up.mismatches == 0);
}
#endif

// pmr strings grow through a pool and give everything back.
void test_strings() {
  tracking_resource up;
  {
    std::pmr::unsynchronized_pool_resource res(&up);
    std::pmr::string s(&res);
    for (int i = 0; i < 1000; ++i) s.push_back(char('a' + i % 26));
    std::pmr::string t(s, &res);
    CHECK(s == t && s.size() == 1000);
    std::hash<std::pmr::string> h;
    CHECK(h(s) == std::hash<std::string>()(std::string(s.data(), s.size())));
  }
  CHECK(up.live() == 0 && up.mismatches == 0);
}

}  // namespace

int main() {
  test_options();
  test_chunks<std::pmr::unsynchronized_pool_resource>();
  test_chunks<std::pmr::synchronized_pool_resource>();
  test_growth();
  test_stress<std::pmr::unsynchronized_pool_resource>();
  test_stress<std::pmr::synchronized_pool_resource>();
  test_foreign_frees<std::pmr::unsynchronized_pool_resource>();
  test_foreign_frees<std::pmr::synchronized_pool_resource>();
  test_freed_lists<std::pmr::unsynchronized_pool_resource>();
  test_freed_lists<std::pmr::synchronized_pool_resource>();
  test_upstream_failures<std::pmr::unsynchronized_pool_resource>();
  test_upstream_failures<std::pmr::synchronized_pool_resource>();
#ifndef TESSEL_TEST_NO_THREADS
  test_threads();
  test_remote_frees();
  test_frees_racing_exits();
  test_release_under_threads();
#endif
  test_strings();
  return check::report();
}
