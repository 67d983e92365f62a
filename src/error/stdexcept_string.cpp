// The exception classes' constructors from std::string, once per string
// family.
#include <stdexcept>
#include <string>

namespace std {

#if _TESSEL_USE_CXX11_ABI
// A new copy-on-write message of exactly size() characters, embedded NULs
// included.
logic_error::logic_error(const string& __arg) : _M_msg(__arg.data(), __arg.size()) {}
runtime_error::runtime_error(const string& __arg) : _M_msg(__arg.data(), __arg.size()) {}
#else
// Shares the argument's representation.
logic_error::logic_error(const string& __arg) : _M_msg(__arg) {}
runtime_error::runtime_error(const string& __arg) : _M_msg(__arg) {}
#endif

#define TESSEL_CHILD(_Class, _Base) \
  _Class::_Class(const string& __arg) : _Base(__arg) {}
TESSEL_CHILD(domain_error, logic_error)
TESSEL_CHILD(invalid_argument, logic_error)
TESSEL_CHILD(length_error, logic_error)
TESSEL_CHILD(out_of_range, logic_error)
TESSEL_CHILD(range_error, runtime_error)
TESSEL_CHILD(overflow_error, runtime_error)
TESSEL_CHILD(underflow_error, runtime_error)

}  // namespace std
