// The message-carrying exception classes. Built twice: under the
// copy-on-write ABI for everything, and again (stdexcept_cxx11.cpp) under
// the small-buffer ABI for the constructors that take that std::string.
#ifndef _TESSEL_USE_CXX11_ABI
#define _TESSEL_USE_CXX11_ABI 0
#endif
#include <stdexcept>
#include <string>

namespace std {

#if _TESSEL_USE_CXX11_ABI

// A new copy-on-write message of exactly size() characters, embedded NULs
// included.
logic_error::logic_error(const string& __arg) : _M_msg(__arg.data(), __arg.size()) {}
runtime_error::runtime_error(const string& __arg) : _M_msg(__arg.data(), __arg.size()) {}

#else

static_assert(sizeof(logic_error) == 2 * sizeof(void*), "vptr and message");
static_assert(sizeof(runtime_error) == 2 * sizeof(void*), "vptr and message");

// Shares the argument's representation.
logic_error::logic_error(const string& __arg) : _M_msg(__arg) {}
logic_error::logic_error(const char* __arg) : _M_msg(__arg) {}
logic_error::logic_error(const logic_error& __e) noexcept : exception(__e), _M_msg(__e._M_msg) {}
logic_error& logic_error::operator=(const logic_error& __e) noexcept {
  _M_msg = __e._M_msg;
  return *this;
}
logic_error::logic_error(logic_error&& __e) noexcept : exception(__e), _M_msg(std::move(__e._M_msg)) {}
logic_error& logic_error::operator=(logic_error&& __e) noexcept {
  _M_msg = std::move(__e._M_msg);
  return *this;
}
logic_error::~logic_error() noexcept {}
const char* logic_error::what() const noexcept { return _M_msg.c_str(); }

runtime_error::runtime_error(const string& __arg) : _M_msg(__arg) {}
runtime_error::runtime_error(const char* __arg) : _M_msg(__arg) {}
runtime_error::runtime_error(const runtime_error& __e) noexcept : exception(__e), _M_msg(__e._M_msg) {}
runtime_error& runtime_error::operator=(const runtime_error& __e) noexcept {
  _M_msg = __e._M_msg;
  return *this;
}
runtime_error::runtime_error(runtime_error&& __e) noexcept : exception(__e), _M_msg(std::move(__e._M_msg)) {}
runtime_error& runtime_error::operator=(runtime_error&& __e) noexcept {
  _M_msg = std::move(__e._M_msg);
  return *this;
}
runtime_error::~runtime_error() noexcept {}
const char* runtime_error::what() const noexcept { return _M_msg.c_str(); }

#endif

// The children: constructors forward; only the destructors are their own.
#define TESSEL_CHILD(_Class, _Base) _Class::_Class(const string& __arg) : _Base(__arg) {}
TESSEL_CHILD(domain_error, logic_error)
TESSEL_CHILD(invalid_argument, logic_error)
TESSEL_CHILD(length_error, logic_error)
TESSEL_CHILD(out_of_range, logic_error)
TESSEL_CHILD(range_error, runtime_error)
TESSEL_CHILD(overflow_error, runtime_error)
TESSEL_CHILD(underflow_error, runtime_error)

#if !_TESSEL_USE_CXX11_ABI
#define TESSEL_CHILD_REST(_Class, _Base)                   \
  _Class::_Class(const char* __arg) : _Base(__arg) {}      \
  _Class::~_Class() noexcept {}
TESSEL_CHILD_REST(domain_error, logic_error)
TESSEL_CHILD_REST(invalid_argument, logic_error)
TESSEL_CHILD_REST(length_error, logic_error)
TESSEL_CHILD_REST(out_of_range, logic_error)
TESSEL_CHILD_REST(range_error, runtime_error)
TESSEL_CHILD_REST(overflow_error, runtime_error)
TESSEL_CHILD_REST(underflow_error, runtime_error)
#endif

}  // namespace std
