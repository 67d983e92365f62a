// <memory>'s raw-storage helpers and the allocator protocol names:
// std::align over a table of buffers, the raw storage iterator
// constructing into uninitialized storage, uses_allocator, the
// pointer-safety hooks and printing a shared_ptr.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "check.h"

namespace {

void align_table() {
  alignas(64) static char buffer[256];
  struct row {
    std::size_t offset, alignment, size, space;
    bool fits;
    std::size_t pad;  // bytes skipped when it fits
  };
  const row rows[] = {
      {0, 16, 16, 16, true, 0},  // already aligned, exact fit
      {1, 16, 1, 16, true, 15},  // padding leaves exactly one byte
      {1, 16, 2, 16, false, 0},  // one byte short after padding
      {1, 16, 0, 15, true, 15},  // nothing to place, padding fills the space
      {1, 16, 0, 14, false, 0},  // the padding alone does not fit
      {3, 1, 5, 5, true, 0},     // alignment 1 never pads
      {5, 8, 8, 100, true, 3},  {0, 64, 300, 256, false, 0},  // larger than the space
      {7, 64, 1, 0, false, 0},                                // no space at all
  };
  for (const row& r : rows) {
    void* p = buffer + r.offset;
    std::size_t space = r.space;
    void* got = std::align(r.alignment, r.size, p, space);
    const std::string label = "offset " + std::to_string(r.offset) + " align " +
                              std::to_string(r.alignment) + " size " + std::to_string(r.size) +
                              " space " + std::to_string(r.space);
    if (r.fits) {
      CHECK_AT(got == buffer + r.offset + r.pad && p == got, label.c_str());
      CHECK_AT(reinterpret_cast<std::uintptr_t>(got) % r.alignment == 0, label.c_str());
      CHECK_AT(space == r.space - r.pad, label.c_str());
    } else {
      CHECK_AT(got == nullptr && p == buffer + r.offset && space == r.space, label.c_str());
    }
  }
}

// Counts live objects; a copy and a move are told apart.
struct tracked {
  static int live;
  std::string text;
  bool moved_in;
  explicit tracked(const char* t) : text(t), moved_in(false) { ++live; }
  tracked(const tracked& o) : text(o.text), moved_in(false) { ++live; }
  tracked(tracked&& o) : text(std::move(o.text)), moved_in(true) { ++live; }
  ~tracked() { --live; }
};
int tracked::live = 0;

void raw_storage_iterator() {
  typedef std::aligned_storage<sizeof(tracked), alignof(tracked)>::type slot;
  slot storage[3];
  tracked* first = reinterpret_cast<tracked*>(storage);
  typedef std::raw_storage_iterator<tracked*, tracked> iter;
  static_assert(
      std::is_same<std::iterator_traits<iter>::iterator_category, std::output_iterator_tag>::value,
      "an output iterator");

  iter it(first);
  const tracked a("copied");
  *it = a;  // constructs, the storage held no object
  iter old = it++;
  CHECK(old.base() == first && it.base() == first + 1);
  *it = tracked("moved");
  ++it;
  const std::vector<tracked> more(1, tracked("by copy"));
  it = std::copy(more.begin(), more.end(), it);
  CHECK(it.base() == first + 3);
  CHECK(tracked::live == 5);  // a, more[0] and the three constructed
  CHECK(first[0].text == "copied" && !first[0].moved_in);
  CHECK(first[1].text == "moved" && first[1].moved_in);
  CHECK(first[2].text == "by copy" && !first[2].moved_in);
  std::destroy(first, first + 3);
  CHECK(tracked::live == 2);
}

struct with_alloc {
  typedef std::allocator<int> allocator_type;
};
struct with_other_alloc {
  typedef int* allocator_type;
};
struct no_alloc {};

void allocator_protocol() {
  static_assert(std::uses_allocator<with_alloc, std::allocator<int>>::value, "");
  static_assert(!std::uses_allocator<with_other_alloc, std::allocator<int>>::value, "");
  static_assert(!std::uses_allocator<no_alloc, std::allocator<int>>::value, "");
  static_assert(std::uses_allocator<std::vector<int>, std::allocator<int>>::value, "");
  static_assert(std::uses_allocator_v<std::string, std::allocator<char>>, "");
  static_assert(std::is_same<decltype(std::allocator_arg), const std::allocator_arg_t>::value, "");

  std::tuple<std::vector<int>> t(std::allocator_arg, std::allocator<int>(), std::vector<int>(2, 7));
  CHECK(std::get<0>(t).size() == 2 && std::get<0>(t)[1] == 7);
}

void pointer_safety_hooks() {
  int x = 1;
  std::declare_reachable(&x);
  CHECK(std::undeclare_reachable(&x) == &x);
  char bytes[8];
  std::declare_no_pointers(bytes, sizeof bytes);
  std::undeclare_no_pointers(bytes, sizeof bytes);
  CHECK(std::get_pointer_safety() == std::pointer_safety::relaxed);
  static_assert(noexcept(std::get_pointer_safety()), "");
}

void print_shared_ptr() {
  std::shared_ptr<int> p = std::make_shared<int>(3);
  std::ostringstream with, expected;
  with << p;
  expected << static_cast<const void*>(p.get());
  CHECK_STR(with.str().c_str(), expected.str().c_str());

  std::wostringstream wide, wide_expected;
  wide << std::shared_ptr<int>();
  wide_expected << static_cast<const void*>(nullptr);
  CHECK(wide.str() == wide_expected.str());
}

}  // namespace

int main() {
  align_table();
  raw_storage_iterator();
  allocator_protocol();
  pointer_safety_hooks();
  print_shared_ptr();
  return check::report();
}
