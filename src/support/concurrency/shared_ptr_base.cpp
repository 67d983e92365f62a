// Out-of-line support of shared_ptr: bad_weak_ptr, the make_shared tag
// test, and the pool mutexes behind the atomic operations.
#include <__tessel/hash_bytes.h>
#include <memory>

#include "support/concurrency/mutex_pool.h"
#include "support/concurrency/threads.h"

namespace __zarn_cxx {

static_assert(sizeof(std::_Sp_counted_base<_S_atomic>) == 16,
              "control block: table pointer, two counts");
static_assert(sizeof(std::_Sp_locker) == 2, "two pool indices");

__concurrence_mutex& get_pool_mutex(unsigned char i) noexcept {
  // Constant-initialised: usable from any static constructor.
  static __concurrence_mutex pool[mutex_pool_size];
  return pool[i];
}

}  // namespace __zarn_cxx

namespace {

constexpr unsigned char no_lock = __zarn_cxx::mutex_pool_size;

unsigned char pool_index(const void* p) noexcept {
  return static_cast<unsigned char>(std::_Hash_bytes(&p, sizeof(p), 0xc70f6907UL) &
                                    (__zarn_cxx::mutex_pool_size - 1));
}

}  // namespace

namespace std {

const char* bad_weak_ptr::what() const noexcept { return "bad_weak_ptr"; }
bad_weak_ptr::~bad_weak_ptr() noexcept {}

bool _Sp_make_shared_tag::_S_eq(const type_info& ti) noexcept {
  return ti == typeid(_Sp_make_shared_tag);
}

// The lock members are noexcept: a failing lock or unlock terminates.
_Sp_locker::_Sp_locker(const void* p) noexcept {
  if (!__zarn_cxx::threads_active()) {
    _M_key1 = _M_key2 = no_lock;
    return;
  }
  _M_key1 = _M_key2 = pool_index(p);
  __zarn_cxx::get_pool_mutex(_M_key1).lock();
}

_Sp_locker::_Sp_locker(const void* p1, const void* p2) noexcept {
  if (!__zarn_cxx::threads_active()) {
    _M_key1 = _M_key2 = no_lock;
    return;
  }
  _M_key1 = pool_index(p1);
  _M_key2 = pool_index(p2);
  if (_M_key2 < _M_key1) __zarn_cxx::get_pool_mutex(_M_key2).lock();
  __zarn_cxx::get_pool_mutex(_M_key1).lock();
  if (_M_key2 > _M_key1) __zarn_cxx::get_pool_mutex(_M_key2).lock();
}

_Sp_locker::~_Sp_locker() {
  if (_M_key1 == no_lock) return;
  __zarn_cxx::get_pool_mutex(_M_key1).unlock();
  if (_M_key2 != _M_key1) __zarn_cxx::get_pool_mutex(_M_key2).unlock();
}

}  // namespace std
