// Raw storage: std::align, the raw storage iterator, and the pointer-safety
// hooks of a garbage collector, which this library does not have: every
// pointer is reachable, so the hooks do nothing.
#ifndef _TESSEL_RAW_MEMORY_H
#define _TESSEL_RAW_MEMORY_H

#include <__tessel/config.h>
#include <__tessel/iterator_base.h>
#include <__tessel/move.h>
#include <cstddef>
#include <cstdint>
#include <new>

namespace std {

// The first address in [ptr, ptr + space) aligned to `alignment` with
// `size` bytes after it; ptr and space move past the padding. Nothing
// changes when the block is too small.
inline void* align(size_t __alignment, size_t __size, void*& __ptr, size_t& __space) {
  const size_t __pad = static_cast<size_t>(-reinterpret_cast<uintptr_t>(__ptr)) & (__alignment - 1);
  if (__size > __space || __pad > __space - __size) return nullptr;
  __space -= __pad;
  return __ptr = static_cast<char*>(__ptr) + __pad;
}

template <class _OutIter, class _Tp>
class raw_storage_iterator {
 public:
  typedef output_iterator_tag iterator_category;
  typedef void value_type;
  typedef void difference_type;
  typedef void pointer;
  typedef void reference;

  explicit raw_storage_iterator(_OutIter __x) : _M_iter(__x) {}
  raw_storage_iterator& operator*() { return *this; }
  raw_storage_iterator& operator=(const _Tp& __element) {
    ::new (static_cast<void*>(std::addressof(*_M_iter))) _Tp(__element);
    return *this;
  }
  raw_storage_iterator& operator=(_Tp&& __element) {
    ::new (static_cast<void*>(std::addressof(*_M_iter))) _Tp(std::move(__element));
    return *this;
  }
  raw_storage_iterator& operator++() {
    ++_M_iter;
    return *this;
  }
  raw_storage_iterator operator++(int) {
    raw_storage_iterator __old = *this;
    ++_M_iter;
    return __old;
  }
  _OutIter base() const { return _M_iter; }

 private:
  _OutIter _M_iter;
};

enum class pointer_safety { relaxed, preferred, strict };

inline void declare_reachable(void*) {}
template <class _Tp>
_Tp* undeclare_reachable(_Tp* __p) {
  return __p;
}
inline void declare_no_pointers(char*, size_t) {}
inline void undeclare_no_pointers(char*, size_t) {}
inline pointer_safety get_pointer_safety() noexcept { return pointer_safety::relaxed; }

}  // namespace std

#endif
