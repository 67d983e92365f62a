// The base aligned allocation loop.
#include <cstdlib>
#include <new>

void* operator new(std::size_t size, std::align_val_t al) {
  std::size_t align = static_cast<std::size_t>(al);
  if (align == 0 || (align & (align - 1)) != 0) throw std::bad_alloc();
  if (size == 0) size = 1;
  std::size_t rounded = (size + align - 1) & ~(align - 1);
  if (rounded < size) {  // wrapped: no block can be that large
    rounded = 0;
  }
  for (;;) {
    if (rounded) {
      if (void* p = std::aligned_alloc(align, rounded)) return p;
    }
    std::new_handler h = std::get_new_handler();
    if (!h) throw std::bad_alloc();
    h();
  }
}
