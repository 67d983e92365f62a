// A monotonic buffer resource's buffer of several GiB, from an upstream
// that only reserves address space: its own program, so that where the
// reservation fails (an emulator's address space) only it reports skipped.
#include <cstdint>
#include <memory_resource>
#include <new>
#include <sys/mman.h>

#include "check.h"

namespace {

using std::pmr::memory_resource;

// Buffers of several GiB: an upstream that only reserves address space.
class reserving_resource : public memory_resource {
 public:
  std::size_t last_bytes = 0, freed_bytes = 0;

 private:
  void* do_allocate(std::size_t bytes, std::size_t alignment) override {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED || reinterpret_cast<std::uintptr_t>(p) % alignment) throw std::bad_alloc();
    last_bytes = bytes;
    return p;
  }
  void do_deallocate(void* p, std::size_t bytes, std::size_t) override {
    freed_bytes = bytes;
    munmap(p, bytes);
  }
  bool do_is_equal(const memory_resource& o) const noexcept override { return this == &o; }
};

void test_monotonic_huge() {
  reserving_resource up;
  std::pmr::monotonic_buffer_resource m(&up);
  const std::size_t gib = std::size_t(1) << 30;
  char* p;
  try {
    p = static_cast<char*>(m.allocate(5 * gib, 16));
  } catch (const std::bad_alloc&) {
    check::skip("no room to reserve 8 GiB of address space here");
    return;
  }
  CHECK_EQ(up.last_bytes, 8 * gib);
  p[0] = 1;
  p[5 * gib - 1] = 2;
  m.release();
  CHECK_EQ(up.freed_bytes, 8 * gib);
}

}  // namespace

int main() {
  test_monotonic_huge();
  return check::report();
}
