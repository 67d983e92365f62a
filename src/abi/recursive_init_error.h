// Thrown when the initialiser of a function-local static reaches the same
// static again before it has finished.
#ifndef TESSEL_SRC_ABI_RECURSIVE_INIT_ERROR_H
#define TESSEL_SRC_ABI_RECURSIVE_INIT_ERROR_H

#include <exception>

namespace __zarn_cxx {

class recursive_init_error : public std::exception {
 public:
  recursive_init_error() noexcept {}
  virtual ~recursive_init_error() noexcept;
};

}  // namespace __zarn_cxx

#endif
