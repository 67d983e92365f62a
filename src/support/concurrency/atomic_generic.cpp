// The generic atomic calls the compiler emits for an object it cannot
// update with instructions of its own: a size other than 1, 2, 4, 8 or 16
// bytes, an alignment below the size, or 16 bytes on a target without a
// 16-byte compare-exchange in its base instruction set. The interface is
// the one every compiler targets (arguments by address, the size first).
// An object of an instruction-sized, aligned size is updated with the
// instructions, so that it agrees with code that inlines them; any other
// takes a mutex of the pool chosen by its address, the same for every
// access to the same object.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "support/concurrency/concurrence.h"
#include "support/concurrency/mutex_pool.h"

// The compiler reserves these names for its builtins: the definitions get
// them as assembler names.
extern "C" {
bool tessel_atomic_is_lock_free(size_t size, const void* ptr) noexcept
    __asm__("__atomic_is_lock_free");
void tessel_atomic_load(size_t size, const void* src, void* dst, int order) noexcept
    __asm__("__atomic_load");
void tessel_atomic_store(size_t size, void* dst, const void* src, int order) noexcept
    __asm__("__atomic_store");
void tessel_atomic_exchange(size_t size, void* ptr, const void* val, void* old, int order) noexcept
    __asm__("__atomic_exchange");
bool tessel_atomic_compare_exchange(size_t size, void* ptr, void* expected, const void* desired,
                                    int success, int failure) noexcept
    __asm__("__atomic_compare_exchange");
}

namespace {

#if defined(__x86_64__) && !defined(__GCC_HAVE_SYNC_COMPARE_AND_SWAP_16)
#error "atomic_generic.cpp needs the 16-byte compare-exchange (-mcx16)"
#endif
typedef unsigned __int128 u128;

// Whether an object of `size` bytes at p is updated by instructions; a null
// p asks about an object aligned to its size.
bool instruction_sized(size_t size, const void* p) noexcept {
  if (size != 1 && size != 2 && size != 4 && size != 8 && size != 16) return false;
  return reinterpret_cast<uintptr_t>(p) % size == 0;
}

class object_lock {
 public:
  explicit object_lock(const void* p) noexcept
      : m_(__zarn_cxx::get_pool_mutex(static_cast<unsigned char>(
            (reinterpret_cast<uintptr_t>(p) >> 4) % __zarn_cxx::mutex_pool_size))) {
    m_.lock();
  }
  ~object_lock() { m_.unlock(); }
  object_lock(const object_lock&) = delete;
  object_lock& operator=(const object_lock&) = delete;

 private:
  __zarn_cxx::__concurrence_mutex& m_;
};

// Every instruction path is sequentially consistent: at least as strong as
// any order asked for.
template <class T>
void load_as(const void* src, void* dst) noexcept {
  T v = __atomic_load_n(static_cast<const T*>(src), __ATOMIC_SEQ_CST);
  memcpy(dst, &v, sizeof v);
}
template <class T>
void store_as(void* dst, const void* src) noexcept {
  T v;
  memcpy(&v, src, sizeof v);
  __atomic_store_n(static_cast<T*>(dst), v, __ATOMIC_SEQ_CST);
}
template <class T>
void exchange_as(void* ptr, const void* val, void* old) noexcept {
  T v;
  memcpy(&v, val, sizeof v);
  v = __atomic_exchange_n(static_cast<T*>(ptr), v, __ATOMIC_SEQ_CST);
  memcpy(old, &v, sizeof v);
}
template <class T>
bool compare_exchange_as(void* ptr, void* expected, const void* desired) noexcept {
  T e, d;
  memcpy(&e, expected, sizeof e);
  memcpy(&d, desired, sizeof d);
  const bool ok = __atomic_compare_exchange_n(static_cast<T*>(ptr), &e, d, false, __ATOMIC_SEQ_CST,
                                              __ATOMIC_SEQ_CST);
  if (!ok) memcpy(expected, &e, sizeof e);
  return ok;
}

// Runs `call` with T the unsigned type of `size` (1, 2, 4, 8 or 16) bytes.
#define TESSEL_BY_SIZE(size, call) \
  switch (size) {                  \
    case 1: {                      \
      typedef uint8_t T;           \
      call;                        \
    }                              \
    case 2: {                      \
      typedef uint16_t T;          \
      call;                        \
    }                              \
    case 4: {                      \
      typedef uint32_t T;          \
      call;                        \
    }                              \
    case 8: {                      \
      typedef uint64_t T;          \
      call;                        \
    }                              \
    default: {                     \
      typedef u128 T;              \
      call;                        \
    }                              \
  }

}  // namespace

bool tessel_atomic_is_lock_free(size_t size, const void* ptr) noexcept {
  return instruction_sized(size, ptr);
}

void tessel_atomic_load(size_t size, const void* src, void* dst, int) noexcept {
  if (instruction_sized(size, src)) {
    TESSEL_BY_SIZE(size, return load_as<T>(src, dst))
  }
  object_lock lock(src);
  memcpy(dst, src, size);
}

void tessel_atomic_store(size_t size, void* dst, const void* src, int) noexcept {
  if (instruction_sized(size, dst)) {
    TESSEL_BY_SIZE(size, return store_as<T>(dst, src))
  }
  object_lock lock(dst);
  memcpy(dst, src, size);
}

void tessel_atomic_exchange(size_t size, void* ptr, const void* val, void* old, int) noexcept {
  if (instruction_sized(size, ptr)) {
    TESSEL_BY_SIZE(size, return exchange_as<T>(ptr, val, old))
  }
  object_lock lock(ptr);
  memcpy(old, ptr, size);
  memcpy(ptr, val, size);
}

bool tessel_atomic_compare_exchange(size_t size, void* ptr, void* expected, const void* desired,
                                    int, int) noexcept {
  if (instruction_sized(size, ptr)) {
    TESSEL_BY_SIZE(size, return compare_exchange_as<T>(ptr, expected, desired))
  }
  object_lock lock(ptr);
  if (memcmp(ptr, expected, size) == 0) {
    memcpy(ptr, desired, size);
    return true;
  }
  memcpy(expected, ptr, size);
  return false;
}
