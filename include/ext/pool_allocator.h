// __zarn_cxx::__pool_alloc: objects of up to 128 bytes come from sixteen
// process-wide free lists, one per multiple of 8 bytes, which the library
// stocks by carving chunks from operator new. Larger or over-aligned
// requests go straight to operator new. Memory on the lists is kept for
// reuse and never handed back to the system.
#ifndef _TESSEL_EXT_POOL_ALLOCATOR_H
#define _TESSEL_EXT_POOL_ALLOCATOR_H

#include <__tessel/allocator.h>
#include <__tessel/ext_alloc.h>
#include <cstddef>
#include <new>
#include <type_traits>

namespace __zarn_cxx {

class __pool_alloc_base {
 public:
  typedef std::size_t size_t;

 protected:
  enum { _S_align = 8 };
  enum { _S_max_bytes = 128 };
  enum { _S_free_list_size = (std::size_t)_S_max_bytes / (std::size_t)_S_align };

  // A free object's first word links it to the next one.
  union _Obj {
    union _Obj* _M_free_list_link;
    char _M_client_data[1];
  };

  static _Obj* volatile _S_free_list[_S_free_list_size];
  static char* _S_start_free;  // the carving area
  static char* _S_end_free;
  static size_t _S_heap_size;  // bytes taken from operator new so far

  static size_t _M_round_up(size_t __bytes) {
    return (__bytes + (size_t)_S_align - 1) & ~((size_t)_S_align - 1);
  }

  // The list of objects of __bytes rounded up to a multiple of 8.
  static _Obj* volatile* _M_get_free_list(size_t __bytes) noexcept;
  // Guards the lists and the carving area.
  static __concurrence_mutex& _M_get_mutex() noexcept;
  // One object of __n bytes (a multiple of 8); the rest of a fresh batch
  // goes on the list for __n.
  static void* _M_refill(size_t __n);
};

template <class _Tp>
class __pool_alloc : public __ext_alloc_base<_Tp>, private __pool_alloc_base {
 public:
  typedef std::size_t size_type;
  typedef _Tp* pointer;

  template <class _Tp1>
  struct rebind {
    typedef __pool_alloc<_Tp1> other;
  };

  // Every instance draws from the same lists.
  typedef std::true_type propagate_on_container_move_assignment;
  typedef std::true_type is_always_equal;

  __pool_alloc() noexcept {}
  __pool_alloc(const __pool_alloc&) noexcept {}
  template <class _Tp1>
  __pool_alloc(const __pool_alloc<_Tp1>&) noexcept {}
  ~__pool_alloc() noexcept {}

  // A null pointer for no objects, as deallocate expects.
  _TESSEL_NODISCARD pointer allocate(size_type __n, const void* = nullptr) {
    if (__n == 0) return nullptr;
    if (__n > this->max_size()) std::__throw_bad_alloc();
    const size_t __bytes = __n * sizeof(_Tp);
    if (_S_direct(__bytes)) return __new_allocator<_Tp>().allocate(__n);
    _Obj* volatile* __list = _M_get_free_list(__bytes);
    __ext_scoped_lock __lock(_M_get_mutex());
    _Obj* __result = *__list;
    if (__result == nullptr) return static_cast<_Tp*>(_M_refill(_M_round_up(__bytes)));
    *__list = __result->_M_free_list_link;
    return reinterpret_cast<_Tp*>(__result);
  }

  void deallocate(pointer __p, size_type __n) {
    if (__n == 0 || __p == nullptr) return;
    const size_t __bytes = __n * sizeof(_Tp);
    if (_S_direct(__bytes)) {
      __new_allocator<_Tp>().deallocate(__p, __n);
      return;
    }
    _Obj* volatile* __list = _M_get_free_list(__bytes);
    _Obj* __q = reinterpret_cast<_Obj*>(__p);
    __ext_scoped_lock __lock(_M_get_mutex());
    __q->_M_free_list_link = *__list;
    *__list = __q;
  }

 private:
  // The lists hold objects aligned to 8 only.
  static bool _S_direct(size_t __bytes) {
    return __bytes > (size_t)_S_max_bytes || alignof(_Tp) > (size_t)_S_align;
  }
};

template <class _Tp>
inline bool operator==(const __pool_alloc<_Tp>&, const __pool_alloc<_Tp>&) noexcept {
  return true;
}
template <class _Tp>
inline bool operator!=(const __pool_alloc<_Tp>&, const __pool_alloc<_Tp>&) noexcept {
  return false;
}

}  // namespace __zarn_cxx

#endif
