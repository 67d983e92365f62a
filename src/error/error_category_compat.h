// The older category base, std::error_category, as programs built against
// it see it. Include with _TESSEL_USE_CXX11_ABI 0 and
// _TESSEL_ERROR_CATEGORY_COMPAT defined, so that <system_error> leaves the
// name to it.
#ifndef TESSEL_SRC_ERROR_ERROR_CATEGORY_COMPAT_H
#define TESSEL_SRC_ERROR_ERROR_CATEGORY_COMPAT_H

#include <string>
#include <system_error>

namespace std {

class error_category {
 public:
  error_category() noexcept;
  virtual ~error_category();

  error_category(const error_category&) = delete;
  error_category& operator=(const error_category&) = delete;

  virtual const char* name() const noexcept = 0;
  virtual string message(int) const = 0;
  virtual error_condition default_error_condition(int __i) const noexcept;
  virtual bool equivalent(int __i, const error_condition& __cond) const noexcept;
  virtual bool equivalent(const error_code& __code, int __i) const noexcept;
};

const error_category& generic_category() noexcept;
const error_category& system_category() noexcept;

}  // namespace std

#endif
