// Error categories, error codes and std::system_error. Built twice: this
// copy-on-write pass defines the category's small-buffer message slot as
// copy-on-write units see it; the small-buffer pass (system_error_cxx11.cpp)
// defines everything else.
#ifndef _TESSEL_USE_CXX11_ABI
#define _TESSEL_USE_CXX11_ABI 0
#endif
#include <errno.h>
#include <new>
#include <string.h>
#include <system_error>

namespace std {
_TESSEL_BEGIN_NAMESPACE_V2

#if !_TESSEL_USE_CXX11_ABI

// A category of this ABI defines message() (copy-on-write); callers of the
// other ABI reach it through here.
__zarn_cxx::__sso_string_slot error_category::_M_message(int __i) const {
  const string __s = message(__i);
  return __zarn_cxx::__sso_string_slot(__s.data(), __s.size());
}

#else

static_assert(sizeof(error_code) == 2 * sizeof(void*) && sizeof(error_condition) == 2 * sizeof(void*),
              "value, then the category pointer");
static_assert(sizeof(system_error) == 4 * sizeof(void*), "runtime_error, then the code");

error_category::~error_category() {}

// A category of this ABI defines message() (small-buffer); callers of the
// other ABI reach it through here.
__zarn_cxx::__cow_string error_category::_M_message(int __i) const {
  const string __s = message(__i);
  return __zarn_cxx::__cow_string(__s.data(), __s.size());
}

error_condition error_category::default_error_condition(int __i) const noexcept {
  return error_condition(__i, *this);
}

bool error_category::equivalent(int __i, const error_condition& __cond) const noexcept {
  return default_error_condition(__i) == __cond;
}

bool error_category::equivalent(const error_code& __code, int __i) const noexcept {
  return *this == __code.category() && __code.value() == __i;
}

namespace {

// Both categories' messages: the C library's text.
string strerror_message(int __e) { return string(strerror(__e)); }

struct generic_error_category final : error_category {
  constexpr generic_error_category() noexcept {}
  const char* name() const noexcept override { return "generic"; }
  string message(int __e) const override { return strerror_message(__e); }
};

struct system_error_category final : error_category {
  constexpr system_error_category() noexcept {}
  const char* name() const noexcept override { return "system"; }
  string message(int __e) const override { return strerror_message(__e); }
  error_condition default_error_condition(int __e) const noexcept override;
};

// Constant-initialised, so usable before any initialiser runs; never
// destroyed, so codes naming them stay usable while static destructors run.
[[clang::require_constant_initialization, clang::no_destroy]] generic_error_category generic_instance;
[[clang::require_constant_initialization, clang::no_destroy]] system_error_category system_instance;

// The system values that errc names mean the same as the generic
// condition; every other value (0 and negatives included) stays a system
// condition.
error_condition system_error_category::default_error_condition(int __e) const noexcept {
  switch (__e) {
    case EPERM: case ENOENT: case ESRCH: case EINTR: case EIO: case ENXIO: case E2BIG:
    case ENOEXEC: case EBADF: case ECHILD: case EAGAIN: case ENOMEM: case EACCES: case EFAULT:
    case EBUSY: case EEXIST: case EXDEV: case ENODEV: case ENOTDIR: case EISDIR: case EINVAL:
    case ENFILE: case EMFILE: case ENOTTY: case ETXTBSY: case EFBIG: case ENOSPC: case ESPIPE:
    case EROFS: case EMLINK: case EPIPE: case EDOM: case ERANGE: case EDEADLK: case ENAMETOOLONG:
    case ENOLCK: case ENOSYS: case ENOTEMPTY: case ELOOP:
    case ENOMSG: case EIDRM:
    case ENOSTR: case ENODATA: case ETIME: case ENOSR:
    case ENOLINK: case EPROTO: case EBADMSG: case EOVERFLOW:
    case EILSEQ:
    case ENOTSOCK: case EDESTADDRREQ: case EMSGSIZE: case EPROTOTYPE: case ENOPROTOOPT:
    case EPROTONOSUPPORT:
    case EOPNOTSUPP:
    case EAFNOSUPPORT: case EADDRINUSE: case EADDRNOTAVAIL: case ENETDOWN: case ENETUNREACH:
    case ENETRESET: case ECONNABORTED: case ECONNRESET: case ENOBUFS: case EISCONN: case ENOTCONN:
    case ETIMEDOUT: case ECONNREFUSED:
    case EHOSTUNREACH: case EALREADY: case EINPROGRESS:
    case ECANCELED:
    case EOWNERDEAD: case ENOTRECOVERABLE:
      return error_condition(__e, generic_instance);
    default:
      return error_condition(__e, *this);
  }
}

}  // namespace

const error_category& generic_category() noexcept { return generic_instance; }
const error_category& system_category() noexcept { return system_instance; }

#endif

_TESSEL_END_NAMESPACE_V2

#if _TESSEL_USE_CXX11_ABI

error_condition error_code::default_error_condition() const noexcept {
  return category().default_error_condition(value());
}

system_error::~system_error() noexcept {}

// The text is the generic category's message alone.
void __throw_system_error(int __e) { throw system_error(error_code(__e, generic_category())); }

#endif

}  // namespace std

#if _TESSEL_USE_CXX11_ABI
namespace __zarn_cxx {

static_assert(sizeof(__sso_string_slot) == sizeof(std::string) && alignof(__sso_string_slot) == alignof(std::string),
              "the slot is returned as the string is");

__sso_string_slot::__sso_string_slot(const char* __s, std::size_t __n) { ::new (this) std::string(__s, __n); }

__sso_string_slot::~__sso_string_slot() { reinterpret_cast<std::string*>(this)->~basic_string(); }

}  // namespace __zarn_cxx
#endif
