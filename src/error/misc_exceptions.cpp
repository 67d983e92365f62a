// The small library exceptions: no message of their own, or a fixed one.
#define _TESSEL_USE_CXX11_ABI 0
#include <__tessel/bad_function_call.h>
#include <__tessel/lock_error.h>
#include <__tessel/regex_error.h>

namespace std {

static_assert(sizeof(regex_error) == 3 * sizeof(void*), "runtime_error and the code");

regex_error::regex_error(regex_constants::error_type __ecode)
    : runtime_error("regex_error"), _M_code(__ecode) {}
regex_error::~regex_error() noexcept {}

bad_function_call::~bad_function_call() noexcept {}
const char* bad_function_call::what() const noexcept { return "bad_function_call"; }

lock_error::~lock_error() noexcept {}
const char* lock_error::what() const noexcept { return "std::lock_error"; }

}  // namespace std
