// std::bad_function_call, thrown when an empty std::function is called.
#ifndef _TESSEL_BAD_FUNCTION_CALL_H
#define _TESSEL_BAD_FUNCTION_CALL_H

#include <exception>

namespace std {

class bad_function_call : public exception {
 public:
  bad_function_call() noexcept {}
  virtual ~bad_function_call() noexcept;
  virtual const char* what() const noexcept;
};

}  // namespace std

#endif
