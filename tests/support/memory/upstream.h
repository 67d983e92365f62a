// An upstream resource for the resource tests: it records every block it
// hands out, checks that each comes back once with the size and alignment
// it was asked for, and can be told to fail.
#ifndef TESSEL_TESTS_SUPPORT_MEMORY_UPSTREAM_H
#define TESSEL_TESTS_SUPPORT_MEMORY_UPSTREAM_H

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <mutex>
#include <new>

#include "check.h"

class tracking_resource : public std::pmr::memory_resource {
 public:
  struct block {
    void* p;
    std::size_t bytes;
    std::size_t alignment;
  };
  static constexpr int capacity = 4096;

  // Calls that succeed before every further allocation fails; -1: never.
  long fail_after = -1;
  long allocations = 0;
  long mismatches = 0;  // deallocations of a block not live, or with other figures
  block last{};

  // Whether an allocation since the count `mark` asked for these figures.
  bool took_since(long mark, std::size_t bytes, std::size_t alignment) {
    std::lock_guard<std::mutex> l(m_);
    for (long n = allocations; n > mark && allocations - n < history; --n) {
      const block& b = recent_[n % history];
      if (b.bytes == bytes && b.alignment == alignment) return true;
    }
    return false;
  }

  int live() {
    std::lock_guard<std::mutex> l(m_);
    return live_;
  }
  std::size_t live_bytes() {
    std::lock_guard<std::mutex> l(m_);
    std::size_t n = 0;
    for (int i = 0; i < live_; ++i) n += blocks_[i].bytes;
    return n;
  }
  // The live block holding p, if any.
  bool holds(const void* p) {
    std::lock_guard<std::mutex> l(m_);
    for (int i = 0; i < live_; ++i) {
      const char* b = static_cast<const char*>(blocks_[i].p);
      if (p >= b && static_cast<const char*>(p) < b + blocks_[i].bytes) return true;
    }
    return false;
  }
  // Frees what is still live, as a test that leaves blocks on purpose
  // must; returns how many there were.
  int reclaim() {
    std::lock_guard<std::mutex> l(m_);
    const int n = live_;
    while (live_) {
      const block& b = blocks_[--live_];
      ::operator delete(b.p, b.bytes, std::align_val_t(b.alignment));
    }
    return n;
  }
  ~tracking_resource() override { CHECK_EQ(live(), 0); }

 private:
  void* do_allocate(std::size_t bytes, std::size_t alignment) override {
    std::lock_guard<std::mutex> l(m_);
    if (fail_after == 0 || live_ == capacity) throw std::bad_alloc();
    if (fail_after > 0) --fail_after;
    void* p = ::operator new(bytes, std::align_val_t(alignment));
    blocks_[live_++] = block{p, bytes, alignment};
    ++allocations;
    last = block{p, bytes, alignment};
    recent_[allocations % history] = last;
    return p;
  }
  void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override {
    std::lock_guard<std::mutex> l(m_);
    for (int i = 0; i < live_; ++i) {
      if (blocks_[i].p != p) continue;
      if (blocks_[i].bytes != bytes || blocks_[i].alignment != alignment) ++mismatches;
      ::operator delete(p, blocks_[i].bytes, std::align_val_t(blocks_[i].alignment));
      blocks_[i] = blocks_[--live_];
      return;
    }
    ++mismatches;
  }
  bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }

  static constexpr long history = 16;
  std::mutex m_;
  block recent_[history];
  block blocks_[capacity];
  int live_ = 0;
};

// A small deterministic generator, the same on every target.
struct rng {
  std::uint64_t s;
  std::uint64_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  std::size_t below(std::size_t n) { return next() % n; }
};

#endif
