// The pool allocator's sixteen free lists and the carving of the chunks
// that stock them. The inline allocator members hold the mutex around
// every call here.
#include <ext/pool_allocator.h>

#include "support/concurrency/concurrence.h"

namespace __zarn_cxx {

__pool_alloc_base::_Obj* volatile __pool_alloc_base::_S_free_list[_S_free_list_size];
char* __pool_alloc_base::_S_start_free;
char* __pool_alloc_base::_S_end_free;
std::size_t __pool_alloc_base::_S_heap_size;

namespace {

// Objects each request takes from the carving area at once.
constexpr int kBatch = 20;

struct pool_base : __pool_alloc_base {
  typedef __pool_alloc_base::_Obj Obj;

  static void push(std::size_t bytes, char* p) {
    Obj* volatile* list = _M_get_free_list(bytes);
    Obj* o = reinterpret_cast<Obj*>(p);
    o->_M_free_list_link = *list;
    *list = o;
  }

  // count objects of n bytes from the carving area, fewer (at least one)
  // when only those fit; refills the area from operator new, or from a
  // free object at least n large when operator new fails.
  static char* carve_chunk(std::size_t n, int& count) {
    for (;;) {
      const std::size_t total = n * static_cast<std::size_t>(count);
      const std::size_t left = static_cast<std::size_t>(_S_end_free - _S_start_free);
      if (left >= n) {
        if (left < total) count = static_cast<int>(left / n);
        char* result = _S_start_free;
        _S_start_free += n * static_cast<std::size_t>(count);
        return result;
      }
      // Left over: less than n, a multiple of 8.
      if (left > 0) push(left, _S_start_free);
      // Emptied first, so that no exception leaves it pointing at memory
      // now on a list.
      _S_start_free = _S_end_free = nullptr;
      const std::size_t bytes = 2 * total + _M_round_up(_S_heap_size >> 4);
      char* area;
      try {
        area = static_cast<char*>(::operator new(bytes));
      } catch (const std::bad_alloc&) {
        for (std::size_t size = n; size <= static_cast<std::size_t>(_S_max_bytes);
             size += _S_align) {
          Obj* volatile* list = _M_get_free_list(size);
          Obj* p = *list;
          if (p != nullptr) {
            *list = p->_M_free_list_link;
            _S_start_free = reinterpret_cast<char*>(p);
            _S_end_free = _S_start_free + size;
            break;
          }
        }
        if (_S_start_free == nullptr) throw;
        continue;
      }
      _S_heap_size += bytes;
      _S_start_free = area;
      _S_end_free = area + bytes;
    }
  }
};

}  // namespace

__pool_alloc_base::_Obj* volatile* __pool_alloc_base::_M_get_free_list(std::size_t bytes) noexcept {
  // No bytes share the list of 8.
  return _S_free_list + (bytes ? (bytes + _S_align - 1) / _S_align - 1 : 0);
}

__concurrence_mutex& __pool_alloc_base::_M_get_mutex() noexcept {
  static __concurrence_mutex mutex;
  return mutex;
}

void* __pool_alloc_base::_M_refill(std::size_t n) {
  int count = kBatch;
  char* chunk = pool_base::carve_chunk(n, count);
  if (count == 1) return chunk;
  // The rest go in front of whatever the list holds (nothing, when the
  // inline code calls).
  _Obj* volatile* list = _M_get_free_list(n);
  _Obj* tail = *list;
  for (int i = count - 1; i >= 1; --i) {
    _Obj* o = reinterpret_cast<_Obj*>(chunk + n * static_cast<std::size_t>(i));
    o->_M_free_list_link = tail;
    tail = o;
  }
  *list = tail;
  return chunk;
}

}  // namespace __zarn_cxx
