// ios_base::failure of the small-buffer string ABI, the iostream category,
// and the one thrown failure object that handlers of both ABIs catch.
#define _TESSEL_USE_CXX11_ABI 1
#include <cxxabi.h>
#include <ios>
#include <new>

#include "io/ios_failure.h"

namespace std {

namespace {

class io_error_category final : public error_category {
 public:
  constexpr io_error_category() noexcept = default;
  const char* name() const noexcept override { return "iostream"; }
  string message(int __e) const override {
    return __e == static_cast<int>(io_errc::stream) ? "iostream error" : "Unknown error";
  }
};

}  // namespace

const error_category& iostream_category() noexcept {
  static const io_error_category __category;
  return __category;
}

ios_base::failure::failure(const string& __msg) : system_error(io_errc::stream, __msg) {}

ios_base::failure::failure(const string& __msg, const error_code& __ec)
    : system_error(__ec, __msg) {}

ios_base::failure::failure(const char* __msg, const error_code& __ec) : system_error(__ec, __msg) {}

ios_base::failure::~failure() noexcept {}

const char* ios_base::failure::what() const noexcept { return runtime_error::what(); }

static_assert(sizeof(ios_base::failure) == 32, "system_error alone");

// What the library throws: the small-buffer failure, followed by an old
// one with the same text. Its type descriptor (ios_failure_type.cpp) hands
// the embedded object to handlers of the old type. No key function: the
// compiler's own descriptor stays weak and gives way to that one.
struct __ios_failure : ios_base::failure {
  __ios_failure(const char* __msg, const error_code& __ec) : ios_base::failure(__msg, __ec) {
    __zarn_cxx::__construct_old_ios_failure(_M_old, runtime_error::what());
  }
  ~__ios_failure() noexcept { __zarn_cxx::__destroy_old_ios_failure(_M_old); }

  alignas(void*) unsigned char _M_old[__zarn_cxx::__old_ios_failure_size];
};

static_assert(sizeof(__ios_failure) == 48, "the dual object");
static_assert(offsetof(__ios_failure, _M_old) == 32, "the old failure's place");

namespace {

void destroy_ios_failure(void* __p) { static_cast<__ios_failure*>(__p)->~__ios_failure(); }

[[noreturn]] void throw_ios_failure(const char* __msg, const error_code& __ec) {
  void* const __mem = __cxxabiv1::__cxa_allocate_exception(sizeof(__ios_failure));
  try {
    ::new (__mem) __ios_failure(__msg, __ec);
  } catch (...) {
    __cxxabiv1::__cxa_free_exception(__mem);
    throw;
  }
  __cxxabiv1::__cxa_throw(__mem, const_cast<type_info*>(&typeid(__ios_failure)),
                          destroy_ios_failure);
}

}  // namespace

void __throw_ios_failure(const char* __msg) { throw_ios_failure(__msg, io_errc::stream); }

void __throw_ios_failure(const char* __msg, int __err) {
  if (__err) throw_ios_failure(__msg, error_code(__err, system_category()));
  throw_ios_failure(__msg, io_errc::stream);
}

}  // namespace std
