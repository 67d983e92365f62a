// The bitmap allocators' process-wide free list of large blocks, and the
// statics of the char and wchar_t allocators.
#include <ext/bitmap_allocator.h>

#include "support/concurrency/concurrence.h"

namespace __zarn_cxx {

namespace {

// A listed block is reused when at most this share of it would go unused.
constexpr unsigned kMaxWastePercent = 35;

}  // namespace

free_list::vector_type& free_list::_M_get_free_list() noexcept {
  static vector_type list;
  return list;
}

__concurrence_mutex& free_list::_M_get_mutex() noexcept {
  static __concurrence_mutex mutex;
  return mutex;
}

std::size_t* free_list::_M_get(std::size_t size) {
  {
    vector_type& list = _M_get_free_list();
    __concurrence_scoped_lock lock(_M_get_mutex());
    iterator pos = _S_first_fitting(list, size);
    if (pos != list.end()) {
      const std::size_t block = **pos;
      if (block == size ||
          static_cast<unsigned __int128>(block - size) * 100 / block <= kMaxWastePercent) {
        std::size_t* found = *pos;
        list.erase(pos);
        return found + 1;
      }
    }
  }
  std::size_t bytes;
  if (__builtin_add_overflow(size, sizeof(std::size_t), &bytes)) std::__throw_bad_alloc();
  std::size_t* block;
  try {
    block = static_cast<std::size_t*>(::operator new(bytes));
  } catch (const std::bad_alloc&) {
    // What the list keeps may be what operator new lacks.
    _M_clear();
    try {
      block = static_cast<std::size_t*>(::operator new(bytes));
    } catch (const std::bad_alloc&) {
      std::__throw_bad_alloc();
    }
  }
  *block = size;
  return block + 1;
}

void free_list::_M_clear() {
  vector_type& list = _M_get_free_list();
  __concurrence_scoped_lock lock(_M_get_mutex());
  for (iterator i = list.begin(); i != list.end(); ++i) ::operator delete(*i);
  list.clear();
}

template __detail::_Block_vector bitmap_allocator<char>::_S_mem_blocks;
template __detail::_Bitmap_counter bitmap_allocator<char>::_S_last_request;
template pthread_mutex_t bitmap_allocator<char>::_S_mut;
template __detail::_Block_vector bitmap_allocator<wchar_t>::_S_mem_blocks;
template __detail::_Bitmap_counter bitmap_allocator<wchar_t>::_S_last_request;
template pthread_mutex_t bitmap_allocator<wchar_t>::_S_mut;

}  // namespace __zarn_cxx
