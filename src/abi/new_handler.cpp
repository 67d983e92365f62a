/*
 * Atomically swaps and reads one process-wide handler pointer; while it is null, failed allocation
 * throws std::bad_alloc.
 */
#include <new>

namespace {
std::new_handler handler;
}

namespace std {

const nothrow_t nothrow{};

new_handler set_new_handler(new_handler h) noexcept {
  return __atomic_exchange_n(&handler, h, __ATOMIC_ACQ_REL);
}

new_handler get_new_handler() noexcept { return __atomic_load_n(&handler, __ATOMIC_ACQUIRE); }

}  // namespace std
