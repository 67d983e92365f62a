// The message-carrying exception classes: everything but the constructors
// from std::string, which stdexcept_string.cpp builds once per string ABI.
#define _TESSEL_USE_CXX11_ABI 0
#include <stdexcept>
#include <string>

namespace std {

// tm_clones.cpp reads and writes the message as the second word of the object, so this layout must
// hold.
static_assert(sizeof(logic_error) == 2 * sizeof(void*), "vptr and message");
// system_error and regex_error put their code after this base, and their own size assertions count
// on it.
static_assert(sizeof(runtime_error) == 2 * sizeof(void*), "vptr and message");

logic_error::logic_error(const char* __arg) : _M_msg(__arg) {}
// Nothing here may throw, since noexcept would turn that into std::terminate; the copy-on-write
// message is shared by reference count instead of being allocated anew.
logic_error::logic_error(const logic_error& __e) noexcept : exception(__e), _M_msg(__e._M_msg) {}
logic_error& logic_error::operator=(const logic_error& __e) noexcept {
  _M_msg = __e._M_msg;
  return *this;
}
logic_error::logic_error(logic_error&& __e) noexcept
    : exception(__e), _M_msg(std::move(__e._M_msg)) {}
logic_error& logic_error::operator=(logic_error&& __e) noexcept {
  _M_msg = std::move(__e._M_msg);
  return *this;
}
// The empty body still destroys _M_msg, which gives up this object's reference to the text.
logic_error::~logic_error() noexcept {}
// The pointer leads into _M_msg, so it holds only until the object is assigned to or destroyed.
const char* logic_error::what() const noexcept { return _M_msg.c_str(); }

runtime_error::runtime_error(const char* __arg) : _M_msg(__arg) {}
runtime_error::runtime_error(const runtime_error& __e) noexcept
    : exception(__e), _M_msg(__e._M_msg) {}
runtime_error& runtime_error::operator=(const runtime_error& __e) noexcept {
  _M_msg = __e._M_msg;
  return *this;
}
runtime_error::runtime_error(runtime_error&& __e) noexcept
    : exception(__e), _M_msg(std::move(__e._M_msg)) {}
runtime_error& runtime_error::operator=(runtime_error&& __e) noexcept {
  _M_msg = std::move(__e._M_msg);
  return *this;
}
runtime_error::~runtime_error() noexcept {}
const char* runtime_error::what() const noexcept { return _M_msg.c_str(); }

// The children: constructors forward; only the destructors are their own.
#define TESSEL_CHILD(_Class, _Base)                   \
  _Class::_Class(const char* __arg) : _Base(__arg) {} \
  _Class::~_Class() noexcept {}
// Each child passes its text to the base, which stores it and answers what(). A child must add no
// fields: the transaction clones destroy all of them through one function that expects the base's
// layout.
TESSEL_CHILD(domain_error, logic_error)
TESSEL_CHILD(invalid_argument, logic_error)
TESSEL_CHILD(length_error, logic_error)
TESSEL_CHILD(out_of_range, logic_error)
TESSEL_CHILD(range_error, runtime_error)
TESSEL_CHILD(overflow_error, runtime_error)
TESSEL_CHILD(underflow_error, runtime_error)

}  // namespace std
