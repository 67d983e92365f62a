// __zarn_cxx::bitmap_allocator: single objects come from blocks of many
// slots, each block with a bitmap of its free slots and a count of those in
// use; requests for several objects at once go to operator new. Blocks
// grow as more are needed, and one that empties goes to a process-wide
// free list of large blocks that every bitmap allocator draws on before
// asking operator new again.
#ifndef _TESSEL_EXT_BITMAP_ALLOCATOR_H
#define _TESSEL_EXT_BITMAP_ALLOCATOR_H

#include <__tessel/allocator.h>
#include <__tessel/ext_alloc.h>
#include <__tessel/functexcept.h>
#include <cstddef>
#include <new>
#include <pthread.h>
#include <string.h>
#include <type_traits>

namespace __zarn_cxx {

namespace __detail {

// The allocators' own bookkeeping: a growable array of trivially copyable
// values that allocates with operator new, so that it never reenters an
// allocator. Never freed: blocks may still be returned after exit begins.
template <class _Tp>
class __mini_vector {
 public:
  typedef _Tp value_type;
  typedef _Tp* iterator;
  typedef std::size_t size_type;

  constexpr __mini_vector() noexcept
      : _M_start(nullptr), _M_finish(nullptr), _M_end_of_storage(nullptr) {}
  __mini_vector(const __mini_vector&) = delete;
  __mini_vector& operator=(const __mini_vector&) = delete;

  size_type size() const noexcept { return static_cast<size_type>(_M_finish - _M_start); }
  iterator begin() const noexcept { return _M_start; }
  iterator end() const noexcept { return _M_finish; }
  _Tp& operator[](size_type __i) const noexcept { return _M_start[__i]; }

  // Strong guarantee: when growing fails nothing changes.
  void insert(iterator __pos, const _Tp& __x) {
    if (_M_finish == _M_end_of_storage) {
      const size_type __n = size();
      const size_type __cap = __n ? 2 * __n : 8;
      _Tp* __mem = static_cast<_Tp*>(::operator new(__cap * sizeof(_Tp)));
      const size_type __at = static_cast<size_type>(__pos - _M_start);
      if (__n) ::memcpy(static_cast<void*>(__mem), _M_start, __n * sizeof(_Tp));
      ::operator delete(_M_start);
      _M_start = __mem;
      _M_finish = __mem + __n;
      _M_end_of_storage = __mem + __cap;
      __pos = __mem + __at;
    }
    ::memmove(static_cast<void*>(__pos + 1), __pos,
              static_cast<size_type>(_M_finish - __pos) * sizeof(_Tp));
    *__pos = __x;
    ++_M_finish;
  }
  void erase(iterator __pos) noexcept {
    ::memmove(static_cast<void*>(__pos), __pos + 1,
              static_cast<size_type>(_M_finish - __pos - 1) * sizeof(_Tp));
    --_M_finish;
  }
  void clear() noexcept { _M_finish = _M_start; }

 private:
  _Tp* _M_start;
  _Tp* _M_finish;
  _Tp* _M_end_of_storage;
};

// The slots of one block: [first, last), objects of one size.
struct _Block_pair {
  char* _M_first;
  char* _M_last;
};

typedef __mini_vector<_Block_pair> _Block_vector;

// Where the last allocation found a free slot, so that the next one starts
// looking there.
struct _Bitmap_counter {
  constexpr explicit _Bitmap_counter(_Block_vector& __blocks) noexcept
      : _M_vbp(__blocks),
        _M_curr_bmap(nullptr),
        _M_last_bmap_in_block(nullptr),
        _M_curr_index(~std::size_t(0)) {}

  void _M_reset() noexcept {
    _M_curr_bmap = _M_last_bmap_in_block = nullptr;
    _M_curr_index = ~std::size_t(0);
  }

  _Block_vector& _M_vbp;
  std::size_t* _M_curr_bmap;
  std::size_t* _M_last_bmap_in_block;
  std::size_t _M_curr_index;  // all ones: none
};

}  // namespace __detail

// The process-wide list of large blocks given back by bitmap allocators,
// sorted by size. A block is a size word followed by the memory handed
// out; the list holds the addresses of the size words.
class free_list {
 public:
  typedef std::size_t* value_type;
  typedef __detail::__mini_vector<std::size_t*> vector_type;
  typedef vector_type::iterator iterator;

  // The list keeps only the largest of this many blocks.
  enum { _S_max_blocks = 64 };

  // Memory of at least __size bytes: a listed block wasting at most 35 %
  // of itself, else a new one.
  static std::size_t* _M_get(std::size_t __size);

  // Takes back memory that _M_get returned.
  static void _M_insert(std::size_t* __addr) noexcept {
    std::size_t* const __block = __addr - 1;
    vector_type& __list = _M_get_free_list();
    __ext_scoped_lock __lock(_M_get_mutex());
    if (__list.size() >= (std::size_t)_S_max_blocks) {
      if (*__list[0] >= *__block) {
        ::operator delete(__block);
        return;
      }
      ::operator delete(__list[0]);
      __list.erase(__list.begin());
    }
    const iterator __pos = _S_first_fitting(__list, *__block);
#if __cpp_exceptions
    _TESSEL_TRY { __list.insert(__pos, __block); }
    _TESSEL_CATCH(...) {
      ::operator delete(__block);  // no room to keep it
    }
#else
    __list.insert(__pos, __block);
#endif
  }

  // Gives every listed block back to operator delete.
  static void _M_clear();

 private:
  // The first listed block of at least __size bytes.
  static iterator _S_first_fitting(const vector_type& __list, std::size_t __size) noexcept {
    iterator __pos = __list.begin();
    std::size_t __n = __list.size();
    while (__n) {
      const std::size_t __half = __n / 2;
      if (*__pos[__half] < __size) {
        __pos += __half + 1;
        __n -= __half + 1;
      } else {
        __n = __half;
      }
    }
    return __pos;
  }
  static vector_type& _M_get_free_list() noexcept;
  static __concurrence_mutex& _M_get_mutex() noexcept;
};

template <class _Tp>
class bitmap_allocator;

template <>
class bitmap_allocator<void> {
 public:
  typedef void* pointer;
  typedef const void* const_pointer;
  typedef void value_type;
  template <class _Tp1>
  struct rebind {
    typedef bitmap_allocator<_Tp1> other;
  };
};

template <class _Tp>
class bitmap_allocator : public __ext_alloc_base<_Tp>, private free_list {
 public:
  typedef std::size_t size_type;
  typedef _Tp* pointer;
  typedef _Tp value_type;  // not the free list's

  template <class _Tp1>
  struct rebind {
    typedef bitmap_allocator<_Tp1> other;
  };

  // Every instance for one type shares its blocks.
  typedef std::true_type propagate_on_container_move_assignment;
  typedef std::true_type is_always_equal;

  bitmap_allocator() noexcept {}
  bitmap_allocator(const bitmap_allocator&) noexcept {}
  template <class _Tp1>
  bitmap_allocator(const bitmap_allocator<_Tp1>&) noexcept {}
  ~bitmap_allocator() noexcept {}

  _TESSEL_NODISCARD pointer allocate(size_type __n, const void* = nullptr) {
    if (__n > this->max_size()) std::__throw_bad_alloc();
    if (__n == 1 && _S_slotted) return _M_allocate_single_object();
    return __new_allocator<_Tp>().allocate(__n);
  }

  void deallocate(pointer __p, size_type __n) noexcept {
    if (__p == nullptr) return;
    if (__n == 1 && _S_slotted)
      _M_deallocate_single_object(__p);
    else
      __new_allocator<_Tp>().deallocate(__p, __n);
  }

 private:
  typedef __detail::_Block_pair _Block_pair;
  typedef __detail::_Block_vector _Block_vector;
  enum { _S_bits = sizeof(std::size_t) * 8 };

  // Slots sit 8 bytes into the memory free_list hands out.
  static constexpr bool _S_slotted = alignof(_Tp) <= sizeof(std::size_t);

  // A block: [count in use][bitmap words][slots]; a set bit is a free slot.
  static std::size_t _S_words(const _Block_pair& __b) noexcept {
    return static_cast<std::size_t>(__b._M_last - __b._M_first) / sizeof(_Tp) / _S_bits;
  }
  static std::size_t* _S_bitmap(const _Block_pair& __b) noexcept {
    return reinterpret_cast<std::size_t*>(__b._M_first) - _S_words(__b);
  }
  static std::size_t& _S_use_count(const _Block_pair& __b) noexcept { return _S_bitmap(__b)[-1]; }

  // Takes the lowest free slot of bitmap word __w of block __i.
  static pointer _S_take(std::size_t __i, std::size_t* __w) noexcept {
    const _Block_pair& __b = _S_mem_blocks[__i];
    const unsigned __bit = static_cast<unsigned>(__builtin_ctzl(*__w));
    *__w &= ~(std::size_t(1) << __bit);
    ++_S_use_count(__b);
    _S_last_request._M_curr_index = __i;
    _S_last_request._M_curr_bmap = __w;
    _S_last_request._M_last_bmap_in_block = reinterpret_cast<std::size_t*>(__b._M_first);
    const std::size_t __slot = static_cast<std::size_t>(__w - _S_bitmap(__b)) * _S_bits + __bit;
    return reinterpret_cast<pointer>(__b._M_first + __slot * sizeof(_Tp));
  }

  // A new block, twice as large as the last up to 1 MiB of slots, kept in
  // address order. Returns its index.
  static std::size_t _M_refill_pool() {
    const std::size_t __blocks = _S_mem_blocks.size();
    std::size_t __slots = std::size_t(_S_bits) << (__blocks < 10 ? __blocks : 10);
    while (__slots > std::size_t(_S_bits) && __slots * sizeof(_Tp) > (std::size_t(1) << 20))
      __slots /= 2;
    const std::size_t __words = __slots / _S_bits;
    std::size_t __bytes;
    if (__builtin_mul_overflow(__slots, sizeof(_Tp), &__bytes) ||
        __builtin_add_overflow(__bytes, (__words + 1) * sizeof(std::size_t), &__bytes))
      std::__throw_bad_alloc();
    std::size_t* __mem = free_list::_M_get(__bytes);
    __mem[0] = 0;
    ::memset(__mem + 1, 0xff, __words * sizeof(std::size_t));
    char* __first = reinterpret_cast<char*>(__mem + 1 + __words);
    const _Block_pair __b = {__first, __first + __slots * sizeof(_Tp)};
    std::size_t __i = 0;
    while (__i < __blocks && _S_mem_blocks[__i]._M_first < __first) ++__i;
#if __cpp_exceptions
    _TESSEL_TRY { _S_mem_blocks.insert(_S_mem_blocks.begin() + __i, __b); }
    _TESSEL_CATCH(...) {
      free_list::_M_insert(__mem);
      _TESSEL_RETHROW;
    }
#else
    _S_mem_blocks.insert(_S_mem_blocks.begin() + __i, __b);
#endif
    _S_last_request._M_reset();
    return __i;
  }

  static pointer _M_allocate_single_object() {
    __ext_scoped_lock __lock(&_S_mut);
    // Where the last one was found, then every block with room.
    for (std::size_t* __w = _S_last_request._M_curr_bmap;
         __w != _S_last_request._M_last_bmap_in_block; ++__w)
      if (*__w) return _S_take(_S_last_request._M_curr_index, __w);
    const std::size_t __blocks = _S_mem_blocks.size();
    for (std::size_t __i = 0; __i < __blocks; ++__i) {
      const _Block_pair& __b = _S_mem_blocks[__i];
      const std::size_t __words = _S_words(__b);
      if (_S_use_count(__b) == __words * _S_bits) continue;
      std::size_t* __w = _S_bitmap(__b);
      for (std::size_t* const __end = __w + __words; __w != __end; ++__w)
        if (*__w) return _S_take(__i, __w);
    }
    const std::size_t __i = _M_refill_pool();
    return _S_take(__i, _S_bitmap(_S_mem_blocks[__i]));
  }

  // A pointer that is not a slot in use of this allocator's blocks is left
  // alone rather than corrupting the counts.
  static void _M_deallocate_single_object(pointer __p) noexcept {
    __ext_scoped_lock __lock(&_S_mut);
    const char* const __c = reinterpret_cast<const char*>(__p);
    std::size_t __lo = 0, __hi = _S_mem_blocks.size();
    while (__lo < __hi) {  // the last block starting at or below __p
      const std::size_t __mid = __lo + (__hi - __lo) / 2;
      if (_S_mem_blocks[__mid]._M_first <= __c)
        __lo = __mid + 1;
      else
        __hi = __mid;
    }
    if (__lo == 0) return;
    const std::size_t __i = __lo - 1;
    const _Block_pair& __b = _S_mem_blocks[__i];
    if (__c >= __b._M_last) return;
    const std::size_t __off = static_cast<std::size_t>(__c - __b._M_first);
    if (__off % sizeof(_Tp)) return;
    const std::size_t __slot = __off / sizeof(_Tp);
    std::size_t& __word = _S_bitmap(__b)[__slot / _S_bits];
    const std::size_t __mask = std::size_t(1) << (__slot % _S_bits);
    if (__word & __mask) return;  // already free
    __word |= __mask;
    // An empty block goes back to the free list, but the last one stays so
    // that a single object freed and taken again does not cycle a block.
    if (--_S_use_count(__b) == 0 && _S_mem_blocks.size() > 1) {
      std::size_t* const __mem = &_S_use_count(__b);
      _S_mem_blocks.erase(_S_mem_blocks.begin() + __i);
      _S_last_request._M_reset();
      free_list::_M_insert(__mem);
    }
  }

  static _Block_vector _S_mem_blocks;
  static __detail::_Bitmap_counter _S_last_request;
  static pthread_mutex_t _S_mut;
};

template <class _Tp>
__detail::_Block_vector bitmap_allocator<_Tp>::_S_mem_blocks;

template <class _Tp>
__detail::_Bitmap_counter bitmap_allocator<_Tp>::_S_last_request(_S_mem_blocks);

template <class _Tp>
pthread_mutex_t bitmap_allocator<_Tp>::_S_mut = PTHREAD_MUTEX_INITIALIZER;

template <class _Tp1, class _Tp2>
inline bool operator==(const bitmap_allocator<_Tp1>&, const bitmap_allocator<_Tp2>&) noexcept {
  return true;
}
template <class _Tp1, class _Tp2>
inline bool operator!=(const bitmap_allocator<_Tp1>&, const bitmap_allocator<_Tp2>&) noexcept {
  return false;
}

}  // namespace __zarn_cxx

#endif
