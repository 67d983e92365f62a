// std::lock_error: kept for programs that name it; the library never
// throws it.
#ifndef _TESSEL_LOCK_ERROR_H
#define _TESSEL_LOCK_ERROR_H

#include <exception>

namespace std {

class lock_error : public exception {
 public:
  lock_error() noexcept {}
  virtual ~lock_error() noexcept;
  virtual const char* what() const noexcept;
};

}  // namespace std

#endif
