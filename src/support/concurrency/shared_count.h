// Releasing a reference to a shared_ptr control block from library code
// (the filesystem iterators, futures made ready at thread exit).
#ifndef TESSEL_SRC_SUPPORT_CONCURRENCY_SHARED_COUNT_H
#define TESSEL_SRC_SUPPORT_CONCURRENCY_SHARED_COUNT_H

#include <memory>

namespace __zarn_cxx {

typedef std::_Sp_counted_base<_S_atomic> control_block;

// Drops one owner: the last one disposes of the object, and the block goes
// when no weak reference remains either.
inline void control_block_release(control_block* cb) noexcept { cb->_M_release(); }

inline void control_block_ptr_release(control_block** cb) noexcept {
  if (*cb) control_block_release(*cb);
}

}  // namespace __zarn_cxx

#endif
