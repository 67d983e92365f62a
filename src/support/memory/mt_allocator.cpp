// The multi-threaded allocator's pools: bins of power-of-two blocks carved
// from chunks, and, with threads, a free list per thread id with the
// process-wide list of ids.
#include <ext/mt_allocator.h>

#include <stdint.h>
#include <string.h>

#include "support/concurrency/concurrence.h"
#include "support/concurrency/threads.h"

// Referenced weakly, like every platform thread function: they are called
// only when threads_active().
#pragma weak pthread_key_create
#pragma weak pthread_key_delete
#pragma weak pthread_getspecific
#pragma weak pthread_setspecific
#pragma weak pthread_mutex_lock
#pragma weak pthread_mutex_unlock

namespace __zarn_cxx {

static_assert(sizeof(__pool<false>::_Bin_record) == 16, "single-threaded bin record");
static_assert(sizeof(__pool<true>::_Bin_record) == 40, "multi-threaded bin record");
static_assert(sizeof(__pool_base::_Block_address) == 16, "chunk header");

namespace {

typedef __pool<true>::_Thread_record thread_record;

// Every thread id in use or free, shared by all threaded pools. Ids run
// from 1 to the size of the largest pool's thread limit; each thread keeps
// its id in the key until it exits.
struct thread_id_list {
  thread_record* free;
  thread_record* records;
  std::size_t size;
  pthread_key_t key;
  bool have_key;
  bool gone;  // destroyed at exit; every thread is on the global list then
  __concurrence_mutex mutex;

  ~thread_id_list() {
    __concurrence_scoped_lock lock(mutex);
    if (have_key) pthread_key_delete(key);
    ::operator delete(records);
    free = records = nullptr;
    size = 0;
    have_key = false;
    gone = true;
  }
};

thread_id_list& id_list() {
  static thread_id_list list;
  return list;
}

// At thread exit: the id goes to the front of the free list.
void return_id(void* value) {
  const std::size_t id = reinterpret_cast<uintptr_t>(value);
  thread_id_list& list = id_list();
  __concurrence_scoped_lock lock(list.mutex);
  if (list.gone || id == 0 || id > list.size) return;
  thread_record* r = &list.records[id - 1];
  r->_M_next = list.free;
  list.free = r;
}

// count * each bytes from operator new; a size that does not fit is too
// large to allocate.
void* allocate_array(std::size_t count, std::size_t each) {
  std::size_t bytes;
  if (__builtin_mul_overflow(count, each, &bytes)) std::__throw_bad_alloc();
  return ::operator new(bytes);
}

// A zero smallest bin would never grow.
std::size_t smallest_bin(const __pool_base::_Tune& o) { return o._M_min_bin ? o._M_min_bin : 1; }

// The number of bins and the size-to-bin map of a pool's options.
__pool_base::_Binmap_type* make_binmap(const __pool_base::_Tune& o, std::size_t& bins) {
  const std::size_t smallest = smallest_bin(o);
  bins = 1;
  for (std::size_t size = smallest; o._M_max_bytes > size && size <= SIZE_MAX / 2; size <<= 1)
    ++bins;
  std::size_t entries;
  if (__builtin_add_overflow(o._M_max_bytes, 1, &entries)) std::__throw_bad_alloc();
  auto* map = static_cast<__pool_base::_Binmap_type*>(
      allocate_array(entries, sizeof(__pool_base::_Binmap_type)));
  __pool_base::_Binmap_type bin = 0;
  std::size_t size = smallest;
  for (std::size_t s = 0; s < entries; ++s) {
    while (s > size) {
      size <<= 1;
      ++bin;
    }
    map[s] = bin;
  }
  return map;
}

// A block: its bin's size plus the alignment offset, rounded up so that
// every block's link word is aligned whatever the tuning.
std::size_t block_size(const __pool_base::_Tune& o, std::size_t bin) {
  const std::size_t word = sizeof(void*);
  return ((smallest_bin(o) << bin) + o._M_align + word - 1) & ~(word - 1);
}

// A chunk always holds at least one block, whatever its configured size.
std::size_t chunk_bytes(const __pool_base::_Tune& o, std::size_t block) {
  const std::size_t least = sizeof(__pool_base::_Block_address) + block;
  return o._M_chunk_size < least ? least : o._M_chunk_size;
}

std::size_t blocks_per_chunk(const __pool_base::_Tune& o, std::size_t block) {
  return (chunk_bytes(o, block) - sizeof(__pool_base::_Block_address)) / block;
}

// A new chunk linked into a bin's chunk list; its blocks are linked in
// order, the last one to tail. Returns the first.
template <class Bin, class Block>
Block* carve_new_chunk(Bin& bin, const __pool_base::_Tune& o, std::size_t block, Block* tail) {
  const std::size_t bytes = chunk_bytes(o, block);
  const std::size_t count = blocks_per_chunk(o, block);
  char* mem = static_cast<char*>(::operator new(bytes));
  auto* address = reinterpret_cast<__pool_base::_Block_address*>(mem);
  address->_M_initial = mem;
  address->_M_next = bin._M_address;
  bin._M_address = address;
  char* first = mem + sizeof(__pool_base::_Block_address);
  for (std::size_t i = count; i-- > 0;) {
    Block* b = reinterpret_cast<Block*>(first + i * block);
    b->_M_next = tail;
    tail = b;
  }
  return tail;
}

template <class Bin>
void free_chunks(Bin& bin) {
  for (__pool_base::_Block_address* a = bin._M_address; a != nullptr;) {
    __pool_base::_Block_address* next = a->_M_next;
    ::operator delete(a->_M_initial);
    a = next;
  }
  bin._M_address = nullptr;
}

// The reclaimed counters follow the used counts.
inline _Atomic_word* reclaimed_counters(const __pool<true>::_Bin_record& bin,
                                        std::size_t max_threads) {
  return reinterpret_cast<_Atomic_word*>(bin._M_used + max_threads + 1);
}

// Blocks of other threads freed by this one, folded into its use count.
inline void resync(const __pool<true>::_Bin_record& bin, _Atomic_word* reclaimed, std::size_t id) {
  const _Atomic_word r = __atomic_load_n(&reclaimed[id], __ATOMIC_ACQUIRE);
  if (r != 0) {
    bin._M_used[id] -= static_cast<std::size_t>(r);
    __atomic_fetch_sub(&reclaimed[id], r, __ATOMIC_ACQ_REL);
  }
}

}  // namespace

// ---- The single-threaded pool ----

void __pool<false>::_M_initialize() {
  if (_M_options._M_force_new) {
    _M_init = true;
    return;
  }
  std::size_t bins;
  _Binmap_type* map = make_binmap(_M_options, bins);
  _Bin_record* records = nullptr;
  std::size_t made = 0;
  try {
    records = static_cast<_Bin_record*>(allocate_array(bins, sizeof(_Bin_record)));
    for (; made < bins; ++made) {
      records[made]._M_first = static_cast<_Block_record**>(::operator new(sizeof(_Block_record*)));
      records[made]._M_first[0] = nullptr;
      records[made]._M_address = nullptr;
    }
  } catch (...) {
    while (made > 0) ::operator delete(records[--made]._M_first);
    ::operator delete(records);
    ::operator delete(map);
    throw;
  }
  _M_binmap = map;
  _M_bin = records;
  _M_bin_size = bins;
  _M_init = true;
}

char* __pool<false>::_M_reserve_block(std::size_t bytes, const std::size_t) {
  const std::size_t which = _M_binmap[bytes];
  _Bin_record& bin = _M_bin[which];
  if (bin._M_first[0] == nullptr)
    bin._M_first[0] = carve_new_chunk(bin, _M_options, block_size(_M_options, which),
                                      static_cast<_Block_record*>(nullptr));
  _Block_record* block = bin._M_first[0];
  bin._M_first[0] = block->_M_next;
  return reinterpret_cast<char*>(block) + _M_options._M_align;
}

void __pool<false>::_M_reclaim_block(char* p, std::size_t bytes) noexcept {
  if (!_M_init) return;  // destroyed: its chunks are gone
  _Bin_record& bin = _M_bin[_M_binmap[bytes]];
  _Block_record* block = reinterpret_cast<_Block_record*>(p - _M_options._M_align);
  block->_M_next = bin._M_first[0];
  bin._M_first[0] = block;
}

void __pool<false>::_M_destroy() noexcept {
  if (!_M_init || _M_options._M_force_new) return;
  for (std::size_t i = 0; i < _M_bin_size; ++i) {
    free_chunks(_M_bin[i]);
    ::operator delete(_M_bin[i]._M_first);
  }
  ::operator delete(_M_bin);
  ::operator delete(_M_binmap);
  _M_bin = nullptr;
  _M_binmap = nullptr;
  _M_bin_size = 1;
  _M_init = false;
}

// ---- The multi-threaded pool ----

void __pool<true>::_M_initialize() {
  if (_M_options._M_force_new) {
    _M_init = true;
    return;
  }
  const bool threads = threads_active();
  const std::size_t slots = threads ? _M_options._M_max_threads + 1 : 1;
  if (threads && slots == 0) std::__throw_bad_alloc();  // the limit wrapped

  if (threads) {
    // Ids for this pool's limit, before anything of the pool exists.
    thread_id_list& list = id_list();
    __concurrence_scoped_lock lock(list.mutex);
    const std::size_t max = _M_options._M_max_threads;
    if (!list.gone && (list.records == nullptr || list.size < max)) {
      auto* records = static_cast<thread_record*>(allocate_array(max, sizeof(thread_record)));
      for (std::size_t i = 0; i < max; ++i) {
        records[i]._M_id = i + 1;
        records[i]._M_next = i + 1 < max ? &records[i + 1] : nullptr;
      }
      thread_record* first_new = list.size < max ? &records[list.size] : nullptr;
      if (list.records == nullptr) {
        if (pthread_key_create(&list.key, return_id) == 0) list.have_key = true;
        list.free = first_new;
      } else {
        // The free ids keep their order, then come the new ones.
        thread_record* head = nullptr;
        thread_record** link = &head;
        for (thread_record* r = list.free; r != nullptr; r = r->_M_next) {
          *link = &records[r->_M_id - 1];
          link = &(*link)->_M_next;
        }
        *link = first_new;
        list.free = head;
        ::operator delete(list.records);
      }
      list.records = records;
      list.size = max;
      _M_thread_records = records;
    }
  }

  std::size_t bins;
  _Binmap_type* map = make_binmap(_M_options, bins);
  _Bin_record* records = nullptr;
  std::size_t made = 0;
  try {
    records = static_cast<_Bin_record*>(allocate_array(bins, sizeof(_Bin_record)));
    for (; made < bins; ++made) {
      _Bin_record& bin = records[made];
      bin._M_first = nullptr;
      bin._M_free = bin._M_used = nullptr;
      bin._M_mutex = nullptr;
      bin._M_address = nullptr;
      try {
        bin._M_first = static_cast<_Block_record**>(allocate_array(slots, sizeof(_Block_record*)));
        ::memset(bin._M_first, 0, slots * sizeof(_Block_record*));
        if (threads) {
          bin._M_free = static_cast<std::size_t*>(allocate_array(slots, sizeof(std::size_t)));
          ::memset(bin._M_free, 0, slots * sizeof(std::size_t));
          // Used counts, then the reclaimed counters.
          const std::size_t each = sizeof(std::size_t) + sizeof(_Atomic_word);
          bin._M_used = static_cast<std::size_t*>(allocate_array(slots, each));
          ::memset(bin._M_used, 0, slots * each);
          bin._M_mutex = static_cast<pthread_mutex_t*>(::operator new(sizeof(pthread_mutex_t)));
          *bin._M_mutex = PTHREAD_MUTEX_INITIALIZER;
        }
      } catch (...) {
        ::operator delete(bin._M_first);
        ::operator delete(bin._M_free);
        ::operator delete(bin._M_used);
        throw;
      }
    }
  } catch (...) {
    while (made > 0) {
      _Bin_record& bin = records[--made];
      ::operator delete(bin._M_first);
      ::operator delete(bin._M_free);
      ::operator delete(bin._M_used);
      ::operator delete(bin._M_mutex);
    }
    ::operator delete(records);
    ::operator delete(map);
    throw;
  }
  _M_binmap = map;
  _M_bin = records;
  _M_bin_size = bins;
  _M_init = true;
}

void __pool<true>::_M_initialize(__destroy_handler) { _M_initialize(); }

void __pool<true>::_M_destroy_thread_key(void*) noexcept {}

std::size_t __pool<true>::_M_get_thread_id() {
  if (!threads_active()) return 0;
  thread_id_list& list = id_list();
  if (!list.have_key) return 0;
  std::size_t id = reinterpret_cast<uintptr_t>(pthread_getspecific(list.key));
  if (id == 0) {
    {
      __concurrence_scoped_lock lock(list.mutex);
      if (list.gone || list.free == nullptr) return 0;
      id = list.free->_M_id;
      list.free = list.free->_M_next;
    }
    pthread_setspecific(list.key, reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
  }
  return id >= _M_options._M_max_threads ? 0 : id;
}

char* __pool<true>::_M_reserve_block(std::size_t bytes, const std::size_t thread_id) {
  const std::size_t which = _M_binmap[bytes];
  _Bin_record& bin = _M_bin[which];
  const std::size_t size = block_size(_M_options, which);
  const std::size_t align = _M_options._M_align;

  if (!threads_active()) {
    if (bin._M_first[0] == nullptr)
      bin._M_first[0] =
          carve_new_chunk(bin, _M_options, size, static_cast<_Block_record*>(nullptr));
    _Block_record* block = bin._M_first[0];
    bin._M_first[0] = block->_M_next;
    return reinterpret_cast<char*>(block) + align;
  }

  const std::size_t per_chunk = blocks_per_chunk(_M_options, size);
  _Atomic_word* const reclaimed = reclaimed_counters(bin, _M_options._M_max_threads);
  // The global list is shared by every thread past the limit: all of its
  // bookkeeping happens under the bin's mutex.
  if (thread_id == 0) {
    __ext_scoped_lock lock(bin._M_mutex);
    resync(bin, reclaimed, 0);
    if (bin._M_first[0] == nullptr) {
      bin._M_first[0] =
          carve_new_chunk(bin, _M_options, size, static_cast<_Block_record*>(nullptr));
      bin._M_free[0] += per_chunk;
    }
    _Block_record* block = bin._M_first[0];
    bin._M_first[0] = block->_M_next;
    block->_M_thread_id = 0;
    --bin._M_free[0];
    ++bin._M_used[0];
    return reinterpret_cast<char*>(block) + align;
  }

  resync(bin, reclaimed, thread_id);
  {
    __ext_scoped_lock lock(bin._M_mutex);
    _Block_record* moved = bin._M_first[0];
    if (moved == nullptr) {
      // The chunk is this thread's alone once linked into the chunk list.
      bin._M_first[thread_id] = carve_new_chunk(bin, _M_options, size, bin._M_first[thread_id]);
      bin._M_free[thread_id] += per_chunk;
    } else {
      std::size_t count = bin._M_free[0] <= per_chunk ? bin._M_free[0] : per_chunk;
      if (count == 0) count = 1;  // a non-empty list holds at least one
      _Block_record* last = moved;
      std::size_t taken = 1;
      for (; taken < count && last->_M_next != nullptr; ++taken) last = last->_M_next;
      bin._M_first[0] = last->_M_next;
      last->_M_next = bin._M_first[thread_id];
      bin._M_first[thread_id] = moved;
      bin._M_free[0] = bin._M_free[0] >= taken ? bin._M_free[0] - taken : 0;
      bin._M_free[thread_id] += taken;
    }
  }
  _Block_record* block = bin._M_first[thread_id];
  bin._M_first[thread_id] = block->_M_next;
  block->_M_thread_id = thread_id;
  --bin._M_free[thread_id];
  ++bin._M_used[thread_id];
  return reinterpret_cast<char*>(block) + align;
}

void __pool<true>::_M_reclaim_block(char* p, std::size_t bytes) noexcept {
  if (!_M_init) return;  // destroyed: its chunks are gone
  const std::size_t which = _M_binmap[bytes];
  _Bin_record& bin = _M_bin[which];
  _Block_record* block = reinterpret_cast<_Block_record*>(p - _M_options._M_align);

  if (!threads_active()) {
    block->_M_next = bin._M_first[0];
    bin._M_first[0] = block;
    return;
  }

  const std::size_t max = _M_options._M_max_threads;
  _Atomic_word* const reclaimed = reclaimed_counters(bin, max);
  const std::size_t id = _M_get_thread_id();
  std::size_t owner = block->_M_thread_id;
  if (owner > max) owner = 0;  // not an id this pool wrote

  if (id == 0) {
    __ext_scoped_lock lock(bin._M_mutex);
    if (owner == 0)
      --bin._M_used[0];
    else
      __atomic_fetch_add(&reclaimed[owner], 1, __ATOMIC_ACQ_REL);
    block->_M_next = bin._M_first[0];
    bin._M_first[0] = block;
    ++bin._M_free[0];
    return;
  }

  const std::size_t headroom = _M_options._M_freelist_headroom;
  const std::size_t limit = 100 * (_M_bin_size - which) * headroom;
  std::size_t remove = bin._M_free[id] * headroom;
  // Resynchronised only now and then, to spare atomic operations.
  if (__atomic_load_n(&reclaimed[id], __ATOMIC_RELAXED) > 1024) resync(bin, reclaimed, id);
  const long long net_used =
      static_cast<long long>(bin._M_used[id]) -
      static_cast<long long>(__atomic_load_n(&reclaimed[id], __ATOMIC_RELAXED));
  if (net_used > 0)
    remove = remove > static_cast<std::size_t>(net_used)
                 ? remove - static_cast<std::size_t>(net_used)
                 : 0;
  if (remove > limit && remove > bin._M_free[id]) {
    std::size_t count = remove / headroom;
    _Block_record* first = bin._M_first[id];
    if (count > 0 && first != nullptr) {
      _Block_record* last = first;
      std::size_t taken = 1;
      for (; taken < count && last->_M_next != nullptr; ++taken) last = last->_M_next;
      bin._M_first[id] = last->_M_next;
      bin._M_free[id] = bin._M_free[id] >= taken ? bin._M_free[id] - taken : 0;
      __ext_scoped_lock lock(bin._M_mutex);
      last->_M_next = bin._M_first[0];
      bin._M_first[0] = first;
      bin._M_free[0] += taken;
    }
  }

  if (owner == id)
    --bin._M_used[id];
  else
    __atomic_fetch_add(&reclaimed[owner], 1, __ATOMIC_ACQ_REL);
  block->_M_next = bin._M_first[id];
  bin._M_first[id] = block;
  ++bin._M_free[id];
}

void __pool<true>::_M_destroy() noexcept {
  if (!_M_init || _M_options._M_force_new) return;
  for (std::size_t i = 0; i < _M_bin_size; ++i) {
    _Bin_record& bin = _M_bin[i];
    free_chunks(bin);
    ::operator delete(bin._M_first);
    ::operator delete(bin._M_free);
    ::operator delete(bin._M_used);
    ::operator delete(bin._M_mutex);
  }
  ::operator delete(_M_bin);
  ::operator delete(_M_binmap);
  _M_bin = nullptr;
  _M_binmap = nullptr;
  _M_bin_size = 1;
  _M_init = false;
}

}  // namespace __zarn_cxx
