// __zarn_cxx::__mt_alloc: small objects from power-of-two bins carved out
// of chunks, with a free list per thread so that threads rarely contend.
// Each thread takes blocks from its own list without locking; the library
// moves blocks between a thread's list and the bin's global list under the
// bin's mutex, and hands surplus back when a thread frees much more than
// it uses. Threads beyond the pool's limit share the global list (id 0),
// which is only ever touched under the bin's mutex.
#ifndef _TESSEL_EXT_MT_ALLOCATOR_H
#define _TESSEL_EXT_MT_ALLOCATOR_H

#include <__tessel/allocator.h>
#include <__tessel/atomicity.h>
#include <__tessel/ext_alloc.h>
#include <__tessel/functexcept.h>
#include <cstddef>
#include <new>
#include <pthread.h>
#include <type_traits>

namespace __zarn_cxx {

typedef void (*__destroy_handler)(void*);

// What both pools share: the tuning record, the size-to-bin map and
// whether the pool has been set up.
struct __pool_base {
  typedef std::size_t size_t;
  typedef unsigned short int _Binmap_type;

  struct _Tune {
    // The defaults.
    enum { _S_align = 8 };
    enum { _S_max_bytes = 128 };
    enum { _S_min_bin = 8 };
    enum { _S_chunk_size = 4096 - 4 * sizeof(void*) };
    enum { _S_max_threads = 4096 };
    enum { _S_freelist_headroom = 10 };

    // Bytes before the caller's memory in each block (holds the link or
    // the owner's id), and the alignment of that memory.
    size_t _M_align;
    // Larger requests go to operator new.
    size_t _M_max_bytes;
    // The smallest bin; each next one is twice as large.
    size_t _M_min_bin;
    // Bytes taken from operator new at a time.
    size_t _M_chunk_size;
    // Threads with a list of their own; others share the global list.
    size_t _M_max_threads;
    // How far, in percent, a thread's free blocks may exceed its use
    // before the surplus returns to the global list.
    size_t _M_freelist_headroom;
    // Every request to operator new (to let a leak checker see them).
    bool _M_force_new;

    _Tune()
        : _M_align(_S_align),
          _M_max_bytes(_S_max_bytes),
          _M_min_bin(_S_min_bin),
          _M_chunk_size(_S_chunk_size),
          _M_max_threads(_S_max_threads),
          _M_freelist_headroom(_S_freelist_headroom),
          _M_force_new(false) {}
    _Tune(size_t __align, size_t __maxb, size_t __minbin, size_t __chunk, size_t __maxthreads,
          size_t __headroom, bool __force)
        : _M_align(__align),
          _M_max_bytes(__maxb),
          _M_min_bin(__minbin),
          _M_chunk_size(__chunk),
          _M_max_threads(__maxthreads),
          _M_freelist_headroom(__headroom),
          _M_force_new(__force) {}
  };

  // The header of each chunk.
  struct _Block_address {
    void* _M_initial;
    _Block_address* _M_next;
  };

  const _Tune& _M_get_options() const { return _M_options; }
  // Only before the first allocation: the bin map is sized by the options.
  void _M_set_options(_Tune __t) {
    if (!_M_init) _M_options = __t;
  }
  bool _M_check_threshold(size_t __bytes) const {
    return __bytes > _M_options._M_max_bytes || _M_options._M_force_new;
  }
  size_t _M_get_binmap(size_t __bytes) const { return _M_binmap[__bytes]; }
  size_t _M_get_align() const { return _M_options._M_align; }
  bool _M_initialized() const { return _M_init; }

  __pool_base() : _M_options(_Tune()), _M_binmap(nullptr), _M_init(false) {}
  explicit __pool_base(const _Tune& __options)
      : _M_options(__options), _M_binmap(nullptr), _M_init(false) {}

 private:
  __pool_base(const __pool_base&);
  __pool_base& operator=(const __pool_base&);

 protected:
  _Tune _M_options;
  _Binmap_type* _M_binmap;
  bool _M_init;
};

template <bool _Thread>
class __pool;

// One free list per bin, for programs without threads.
template <>
class __pool<false> : public __pool_base {
 public:
  union _Block_record {
    _Block_record* _M_next;
  };
  struct _Bin_record {
    _Block_record** _M_first;  // one head
    _Block_address* _M_address;
  };

  void _M_initialize_once() {
    if (!_M_init) _M_initialize();
  }
  void _M_destroy() noexcept;
  // Called when the list of __bytes' bin is empty.
  char* _M_reserve_block(size_t __bytes, const size_t __thread_id);
  void _M_reclaim_block(char* __p, size_t __bytes) noexcept;

  size_t _M_get_thread_id() { return 0; }
  bool _M_own_list(size_t) const { return true; }
  const _Bin_record& _M_get_bin(size_t __which) { return _M_bin[__which]; }
  void _M_adjust_freelist(const _Bin_record&, _Block_record*, size_t) {}

  __pool() : _M_bin(nullptr), _M_bin_size(1) {}
  explicit __pool(const __pool_base::_Tune& __tune)
      : __pool_base(__tune), _M_bin(nullptr), _M_bin_size(1) {}

 private:
  void _M_initialize();

  _Bin_record* _M_bin;
  size_t _M_bin_size;
};

// Per-thread free lists; entry 0 of each bin is the global list.
template <>
class __pool<true> : public __pool_base {
 public:
  struct _Thread_record {
    _Thread_record* _M_next;
    size_t _M_id;
  };
  // While free, a link; while in use, the id of the thread that took it.
  union _Block_record {
    _Block_record* _M_next;
    size_t _M_thread_id;
  };
  struct _Bin_record {
    _Block_record** _M_first;  // per thread, max_threads + 1
    _Block_address* _M_address;
    size_t* _M_free;
    // Followed in the same allocation by a counter per thread of its
    // blocks that other threads freed (_Atomic_word).
    size_t* _M_used;
    pthread_mutex_t* _M_mutex;
  };

  void _M_initialize_once() {
    if (!_M_init) _M_initialize();
  }
  void _M_destroy() noexcept;
  // Called when this thread's list (or, for id 0, the global list) may be
  // empty.
  char* _M_reserve_block(size_t __bytes, const size_t __thread_id);
  void _M_reclaim_block(char* __p, size_t __bytes) noexcept;

  // This thread's list, 0 (the global one) past the thread limit.
  size_t _M_get_thread_id();
  // Whether the inline code may pop the list of __id without the bin's
  // mutex: the global list is shared while threads run.
  bool _M_own_list(size_t __id) const { return __id != 0 || !__threads_active(); }
  const _Bin_record& _M_get_bin(size_t __which) { return _M_bin[__which]; }
  void _M_adjust_freelist(const _Bin_record& __bin, _Block_record* __block, size_t __thread_id) {
    if (__threads_active()) {
      __block->_M_thread_id = __thread_id;
      --__bin._M_free[__thread_id];
      ++__bin._M_used[__thread_id];
    }
  }

  // Kept for older programs: the same set-up, the argument unused, and a
  // key destructor that does nothing.
  void _M_initialize(__destroy_handler);
  void _M_destroy_thread_key(void*) noexcept;

  __pool() : _M_bin(nullptr), _M_bin_size(1), _M_thread_records(nullptr) {}
  explicit __pool(const __pool_base::_Tune& __tune)
      : __pool_base(__tune), _M_bin(nullptr), _M_bin_size(1), _M_thread_records(nullptr) {}

 private:
  void _M_initialize();

  _Bin_record* _M_bin;
  size_t _M_bin_size;
  // The thread records this pool created; the process-wide id list owns them.
  _Thread_record* _M_thread_records;
};

// One pool for every type.
template <template <bool> class _PoolTp, bool _Thread>
struct __common_pool {
  typedef _PoolTp<_Thread> pool_type;
  static pool_type& _S_get_pool() {
    // Never destroyed: blocks may be freed by other statics' destructors.
    static pool_type _S_pool;
    return _S_pool;
  }
};

template <template <bool> class _PoolTp, bool _Thread>
struct __common_pool_policy : public __common_pool<_PoolTp, _Thread> {
  template <class _Tp1, template <bool> class _PoolTp1 = _PoolTp, bool _Thread1 = _Thread>
  struct _M_rebind {
    typedef __common_pool_policy<_PoolTp1, _Thread1> other;
  };
  using __common_pool<_PoolTp, _Thread>::_S_get_pool;
  static void _S_initialize_once() {
    // Set up once, on the first allocation, after any _M_set_options.
    static const bool __done = (_S_get_pool()._M_initialize_once(), true);
    (void)__done;
  }
};

// A pool per type, tuned for objects of that type.
template <class _Tp, template <bool> class _PoolTp, bool _Thread>
struct __per_type_pool {
  typedef _Tp value_type;
  typedef _PoolTp<_Thread> pool_type;
  static pool_type& _S_get_pool() {
    typedef typename pool_type::_Tune _Tune;
    // Bins from one object to 64 of them; each chunk holds at least four of
    // the largest blocks.
    const std::size_t __unit = sizeof(_Tp) < 8 ? 8 : sizeof(_Tp);
    const std::size_t __align = _Tune::_S_align;
    const std::size_t __least = 16 + 4 * (__unit * 64 + __align);
    const std::size_t __chunk = _Tune::_S_chunk_size;
    static pool_type _S_pool(_Tune(__align, __unit * 64, __unit,
                                   __chunk > __least ? __chunk : __least, _Tune::_S_max_threads,
                                   _Tune::_S_freelist_headroom, false));
    return _S_pool;
  }
};

template <class _Tp, template <bool> class _PoolTp, bool _Thread>
struct __per_type_pool_policy : public __per_type_pool<_Tp, _PoolTp, _Thread> {
  template <class _Tp1, template <bool> class _PoolTp1 = _PoolTp, bool _Thread1 = _Thread>
  struct _M_rebind {
    typedef __per_type_pool_policy<_Tp1, _PoolTp1, _Thread1> other;
  };
  using __per_type_pool<_Tp, _PoolTp, _Thread>::_S_get_pool;
  static void _S_initialize_once() {
    static const bool __done = (_S_get_pool()._M_initialize_once(), true);
    (void)__done;
  }
};

template <class _Tp>
class __mt_alloc_base : public __ext_alloc_base<_Tp> {};

template <class _Tp, class _Poolp = __common_pool_policy<__pool, true> >
class __mt_alloc : public __mt_alloc_base<_Tp> {
 public:
  typedef std::size_t size_type;
  typedef _Tp* pointer;
  typedef _Poolp __policy_type;
  typedef typename _Poolp::pool_type __pool_type;

  template <class _Tp1, class _Poolp1 = _Poolp>
  struct rebind {
    typedef typename _Poolp1::template _M_rebind<_Tp1>::other pol_type;
    typedef __mt_alloc<_Tp1, pol_type> other;
  };

  // Instances of one policy share their pool.
  typedef std::true_type propagate_on_container_move_assignment;
  typedef std::true_type is_always_equal;

  __mt_alloc() noexcept {}
  __mt_alloc(const __mt_alloc&) noexcept {}
  template <class _Tp1, class _Poolp1>
  __mt_alloc(const __mt_alloc<_Tp1, _Poolp1>&) noexcept {}
  ~__mt_alloc() noexcept {}

  _TESSEL_NODISCARD pointer allocate(size_type __n, const void* = nullptr);
  void deallocate(pointer __p, size_type __n);

  const __pool_base::_Tune _M_get_options() {
    return __policy_type::_S_get_pool()._M_get_options();
  }
  // Takes effect only before the pool's first allocation.
  void _M_set_options(__pool_base::_Tune __t) { __policy_type::_S_get_pool()._M_set_options(__t); }

 private:
  // Blocks are aligned to the pool's alignment only.
  static bool _S_direct(__pool_type& __pool, std::size_t __bytes) {
    return __pool._M_check_threshold(__bytes) || alignof(_Tp) > __pool._M_get_align() ||
           alignof(_Tp) > 16;
  }
};

template <class _Tp, class _Poolp>
typename __mt_alloc<_Tp, _Poolp>::pointer __mt_alloc<_Tp, _Poolp>::allocate(size_type __n,
                                                                            const void*) {
  if (__n > this->max_size()) std::__throw_bad_alloc();
  __policy_type::_S_initialize_once();
  __pool_type& __pool = __policy_type::_S_get_pool();
  // Again after an explicit _M_destroy.
  if (__builtin_expect(!__pool._M_initialized(), false)) __pool._M_initialize_once();
  const std::size_t __bytes = __n * sizeof(_Tp);
  if (_S_direct(__pool, __bytes)) return __new_allocator<_Tp>().allocate(__n);

  typedef typename __pool_type::_Bin_record _Bin_record;
  typedef typename __pool_type::_Block_record _Block_record;
  const std::size_t __which = __pool._M_get_binmap(__bytes);
  const std::size_t __thread_id = __pool._M_get_thread_id();
  const _Bin_record& __bin = __pool._M_get_bin(__which);
  if (__pool._M_own_list(__thread_id) && __bin._M_first[__thread_id] != nullptr) {
    _Block_record* __block = __bin._M_first[__thread_id];
    __bin._M_first[__thread_id] = __block->_M_next;
    __pool._M_adjust_freelist(__bin, __block, __thread_id);
    return reinterpret_cast<_Tp*>(reinterpret_cast<char*>(__block) + __pool._M_get_align());
  }
  return reinterpret_cast<_Tp*>(__pool._M_reserve_block(__bytes, __thread_id));
}

template <class _Tp, class _Poolp>
void __mt_alloc<_Tp, _Poolp>::deallocate(pointer __p, size_type __n) {
  if (__p == nullptr) return;
  __pool_type& __pool = __policy_type::_S_get_pool();
  const std::size_t __bytes = __n * sizeof(_Tp);
  if (_S_direct(__pool, __bytes))
    __new_allocator<_Tp>().deallocate(__p, __n);
  else
    __pool._M_reclaim_block(reinterpret_cast<char*>(__p), __bytes);
}

template <class _Tp, class _Poolp>
inline bool operator==(const __mt_alloc<_Tp, _Poolp>&, const __mt_alloc<_Tp, _Poolp>&) noexcept {
  return true;
}
template <class _Tp, class _Poolp>
inline bool operator!=(const __mt_alloc<_Tp, _Poolp>&, const __mt_alloc<_Tp, _Poolp>&) noexcept {
  return false;
}

}  // namespace __zarn_cxx

#endif
