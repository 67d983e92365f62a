// Error categories, error codes and std::system_error. The categories'
// message() returns the small-buffer string, so this is built under that
// ABI; the other family's message slot is error_category_message.cpp.
#define _TESSEL_USE_CXX11_ABI 1
#include <errno.h>
#include <new>
#include <string.h>
#include <system_error>

namespace std {
_TESSEL_BEGIN_NAMESPACE_V2

static_assert(sizeof(error_code) == 2 * sizeof(void*) &&
                  sizeof(error_condition) == 2 * sizeof(void*),
              "value, then the category pointer");
static_assert(sizeof(system_error) == 4 * sizeof(void*), "runtime_error, then the code");

error_category::~error_category() {}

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
[[clang::require_constant_initialization,
  clang::no_destroy]] generic_error_category generic_instance;
[[clang::require_constant_initialization, clang::no_destroy]] system_error_category system_instance;

// The system values that errc names mean the same as the generic
// condition; every other value (0 and negatives included) stays a system
// condition.
error_condition system_error_category::default_error_condition(int __e) const noexcept {
  switch (__e) {
    case EPERM:
    case ENOENT:
    case ESRCH:
    case EINTR:
    case EIO:
    case ENXIO:
    case E2BIG:
    case ENOEXEC:
    case EBADF:
    case ECHILD:
    case EAGAIN:
    case ENOMEM:
    case EACCES:
    case EFAULT:
    case EBUSY:
    case EEXIST:
    case EXDEV:
    case ENODEV:
    case ENOTDIR:
    case EISDIR:
    case EINVAL:
    case ENFILE:
    case EMFILE:
    case ENOTTY:
    case ETXTBSY:
    case EFBIG:
    case ENOSPC:
    case ESPIPE:
    case EROFS:
    case EMLINK:
    case EPIPE:
    case EDOM:
    case ERANGE:
    case EDEADLK:
    case ENAMETOOLONG:
    case ENOLCK:
    case ENOSYS:
    case ENOTEMPTY:
    case ELOOP:
    case ENOMSG:
    case EIDRM:
    case ENOSTR:
    case ENODATA:
    case ETIME:
    case ENOSR:
    case ENOLINK:
    case EPROTO:
    case EBADMSG:
    case EOVERFLOW:
    case EILSEQ:
    case ENOTSOCK:
    case EDESTADDRREQ:
    case EMSGSIZE:
    case EPROTOTYPE:
    case ENOPROTOOPT:
    case EPROTONOSUPPORT:
    case EOPNOTSUPP:
    case EAFNOSUPPORT:
    case EADDRINUSE:
    case EADDRNOTAVAIL:
    case ENETDOWN:
    case ENETUNREACH:
    case ENETRESET:
    case ECONNABORTED:
    case ECONNRESET:
    case ENOBUFS:
    case EISCONN:
    case ENOTCONN:
    case ETIMEDOUT:
    case ECONNREFUSED:
    case EHOSTUNREACH:
    case EALREADY:
    case EINPROGRESS:
    case ECANCELED:
    case EOWNERDEAD:
    case ENOTRECOVERABLE:
      return error_condition(__e, generic_instance);
    default:
      return error_condition(__e, *this);
  }
}

}  // namespace

const error_category& generic_category() noexcept { return generic_instance; }
const error_category& system_category() noexcept { return system_instance; }

_TESSEL_END_NAMESPACE_V2

error_condition error_code::default_error_condition() const noexcept {
  return category().default_error_condition(value());
}

system_error::~system_error() noexcept {}

// The text is the generic category's message alone.
void __throw_system_error(int __e) { throw system_error(error_code(__e, generic_category())); }

}  // namespace std

namespace __zarn_cxx {

static_assert(sizeof(__sso_string_slot) == sizeof(std::string) &&
                  alignof(__sso_string_slot) == alignof(std::string),
              "the slot is returned as the string is");

__sso_string_slot::__sso_string_slot(const char* __s, std::size_t __n) {
  ::new (this) std::string(__s, __n);
}

__sso_string_slot::~__sso_string_slot() { reinterpret_cast<std::string*>(this)->~basic_string(); }

}  // namespace __zarn_cxx
