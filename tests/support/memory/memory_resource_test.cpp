// The process-wide resources, the polymorphic allocator over a resource,
// and the monotonic buffer resource's growth, alignment and release.
#include <cstdint>
#include <cstring>
#include <memory_resource>
#include <new>
#include <string>
#include <utility>

#include "check.h"
#include "upstream.h"

namespace {

using std::pmr::memory_resource;

bool aligned(const void* p, std::size_t a) { return reinterpret_cast<std::uintptr_t>(p) % a == 0; }

void test_static_resources() {
  memory_resource* nd = std::pmr::new_delete_resource();
  memory_resource* null = std::pmr::null_memory_resource();
  CHECK(nd == std::pmr::new_delete_resource() && null == std::pmr::null_memory_resource());
  CHECK(*nd == *nd && *nd != *null && !null->is_equal(*nd) && null->is_equal(*null));
  tracking_resource other;
  CHECK(!nd->is_equal(other));

  void* p = nd->allocate(100, 256);
  CHECK(aligned(p, 256));
  std::memset(p, 0x5a, 100);
  nd->deallocate(p, 100, 256);

  bool threw = false;
  try {
    (void)null->allocate(1);
  } catch (const std::bad_alloc&) {
    threw = true;
  }
  CHECK(threw);
  null->deallocate(nullptr, 1);  // harmless

  CHECK(std::pmr::get_default_resource() == nd);
  CHECK(std::pmr::set_default_resource(&other) == nd);
  CHECK(std::pmr::get_default_resource() == &other);
  // A null resource installs the new-delete one.
  CHECK(std::pmr::set_default_resource(nullptr) == &other);
  CHECK(std::pmr::get_default_resource() == nd);
}

// Takes an allocator either way uses-allocator construction offers it.
struct leading {
  typedef std::pmr::polymorphic_allocator<char> allocator_type;
  memory_resource* r = nullptr;
  int v;
  leading(std::allocator_arg_t, const allocator_type& a, int x) : r(a.resource()), v(x) {}
};
struct trailing {
  typedef std::pmr::polymorphic_allocator<char> allocator_type;
  memory_resource* r = nullptr;
  int v;
  trailing(int x, const allocator_type& a) : r(a.resource()), v(x) {}
};
struct plain {
  int v;
  explicit plain(int x) : v(x) {}
};

void test_polymorphic_allocator() {
  tracking_resource up;
  std::pmr::polymorphic_allocator<int> a(&up);
  int* p = a.allocate(10);
  CHECK(up.last.bytes == 10 * sizeof(int) && up.last.alignment == alignof(int));
  a.deallocate(p, 10);
  CHECK_EQ(up.live(), 0);

  bool threw = false;
  try {
    (void)a.allocate(std::size_t(-1) / 2);
  } catch (const std::bad_array_new_length&) {
    threw = true;
  }
  CHECK(threw && up.allocations == 1);

  std::pmr::polymorphic_allocator<double> b(a);
  CHECK(b.resource() == &up && a == b);
  CHECK(a != std::pmr::polymorphic_allocator<int>());
  // Copies for a new container take the default resource.
  CHECK(a.select_on_container_copy_construction().resource() == std::pmr::get_default_resource());

  alignas(leading) unsigned char s1[sizeof(leading)];
  alignas(trailing) unsigned char s2[sizeof(trailing)];
  alignas(plain) unsigned char s3[sizeof(plain)];
  leading* l = reinterpret_cast<leading*>(s1);
  trailing* t = reinterpret_cast<trailing*>(s2);
  plain* q = reinterpret_cast<plain*>(s3);
  a.construct(l, 1);
  a.construct(t, 2);
  a.construct(q, 3);
  CHECK(l->r == &up && l->v == 1 && t->r == &up && t->v == 2 && q->v == 3);
  a.destroy(l);
  a.destroy(t);
  a.destroy(q);
}

// pmr strings allocate from their resource and hand every block back.
void test_pmr_string() {
  tracking_resource up;
  {
    std::pmr::string s("a string long enough to need a block of its own", &up);
    CHECK(up.live() == 1 && s.get_allocator().resource() == &up);
    s.append(200, 'x');
    CHECK_EQ(up.live(), 1);
    std::pmr::string copy(s);
    CHECK(copy == s && copy.get_allocator().resource() == std::pmr::get_default_resource());
    std::pmr::wstring w(L"wide characters from the same resource, long enough", &up);
    CHECK_EQ(up.live(), 2);
  }
  CHECK(up.live() == 0 && up.mismatches == 0);
}

// Allocating `bytes` from r: the pointer is aligned and the bytes can be
// written.
void* take(memory_resource& r, std::size_t bytes, std::size_t align) {
  void* p = r.allocate(bytes, align);
  CHECK(aligned(p, align));
  std::memset(p, 0xa5, bytes);
  return p;
}

void test_monotonic_growth() {
  tracking_resource up;
  {
    std::pmr::monotonic_buffer_resource m(&up);
    CHECK(m.upstream_resource() == &up);
    // Next size 1024: a 100-byte request takes 1024 + 11 rounded up.
    take(m, 100, 8);
    CHECK(up.last.bytes == 2048 && up.last.alignment == 16);
    // The rest of that buffer serves what fits (2037 usable bytes).
    take(m, 2037 - 100 - 4, 4);
    CHECK_EQ(up.allocations, 1);
    // Sizes grow by half each time, whatever size was just taken: 1536,
    // then 2304.
    take(m, 5000, 64);
    CHECK(up.last.bytes == 8192 && up.last.alignment == 64);
    take(m, 8000, 8);
    CHECK_EQ(up.last.bytes, 8192u);
    take(m, 1, 1);
    take(m, 4000, 4096);  // does not fit what is left: next buffer, 4096-aligned
    CHECK(up.last.bytes == 4096 && up.last.alignment == 4096);
    CHECK_EQ(up.allocations, 4);
    // Empty requests still get distinct addresses.
    void* a = m.allocate(0, 1);
    void* b = m.allocate(0, 1);
    CHECK(a != b);
    m.deallocate(a, 0, 1);  // nothing until release

    m.release();
    CHECK(up.live() == 0 && up.mismatches == 0);
    // After release the next buffer has the initial size again.
    take(m, 10, 8);
    CHECK_EQ(up.last.bytes, 2048u);
  }
  CHECK(up.live() == 0 && up.mismatches == 0);

  std::pmr::monotonic_buffer_resource sized(3000, &up);
  take(sized, 1, 1);
  CHECK_EQ(up.last.bytes, 4096u);
}

void test_monotonic_initial_buffer() {
  tracking_resource up;
  alignas(16) unsigned char buffer[256];
  std::pmr::monotonic_buffer_resource m(buffer, sizeof buffer, &up);
  unsigned char* p = static_cast<unsigned char*>(take(m, 100, 1));
  CHECK(p == buffer);
  CHECK(take(m, 16, 16) == buffer + 112);
  CHECK_EQ(up.allocations, 0);
  take(m, 200, 8);  // does not fit: upstream, sized from the buffer's 256
  CHECK(up.allocations == 1 && up.last.bytes == 512);
  m.release();
  CHECK_EQ(up.live(), 0);
  // The caller's buffer serves again after release.
  CHECK(take(m, 8, 8) == buffer);
}

// Failures: upstream's propagate and change nothing; requests that cannot
// be met, or alignments that are no power of two, are allocation failures.
void test_monotonic_failures() {
  tracking_resource up;
  std::pmr::monotonic_buffer_resource m(&up);
  up.fail_after = 0;
  bool threw = false;
  try {
    (void)m.allocate(10);
  } catch (const std::bad_alloc&) {
    threw = true;
  }
  CHECK(threw && up.live() == 0);
  up.fail_after = -1;
  take(m, 10, 8);
  CHECK_EQ(up.last.bytes, 2048u);  // the failed attempt did not grow anything

  const struct {
    const char* label;
    std::size_t bytes, align;
  } bad[] = {{"all ones", std::size_t(-1), 8},
             {"trailer overflows", std::size_t(-1) - 5, 16},
             {"above 2^63", (std::size_t(1) << 63) - 5, 8},
             {"alignment 3", 8, 3},
             {"alignment 0", 8, 0},
             {"alignment 24", 8, 24}};
  for (const auto& c : bad) {
    threw = false;
    try {
      (void)m.allocate(c.bytes, c.align);
    } catch (const std::bad_alloc&) {
      threw = true;
    }
    CHECK_AT(threw, c.label);
  }
  CHECK_EQ(up.live(), 1);
}

// A user overwriting a buffer's end: release stops at that buffer without
// touching the rest, and does not crash.
void test_monotonic_corrupted_trailer() {
  tracking_resource up;
  {
    std::pmr::monotonic_buffer_resource m(&up);
    take(m, 10, 8);
    void* first = up.last.p;
    take(m, 3000, 8);
    take(m, 5000, 8);
    void* third = up.last.p;
    const std::size_t third_size = up.last.bytes;
    // Break the newest buffer's check byte (the trailer's first byte).
    static_cast<unsigned char*>(third)[third_size - 11] ^= 0xff;
    m.release();
    CHECK(up.live() == 3 && up.holds(first));
  }
  CHECK_EQ(up.reclaim(), 3);
}

}  // namespace

int main() {
  test_static_resources();
  test_polymorphic_allocator();
  test_pmr_string();
  test_monotonic_growth();
  test_monotonic_initial_buffer();
  test_monotonic_failures();
  test_monotonic_corrupted_trailer();
  return check::report();
}
