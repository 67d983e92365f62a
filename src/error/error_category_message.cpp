// The error category's second message slot, once per string family: a
// category of one ABI defines message() with its own string, and callers of
// the other ABI reach it through here.
#include <system_error>

namespace std {
_TESSEL_BEGIN_NAMESPACE_V2

#if _TESSEL_USE_CXX11_ABI
__zarn_cxx::__cow_string error_category::_M_message(int __i) const {
  const string __s = message(__i);
  return __zarn_cxx::__cow_string(__s.data(), __s.size());
}
#else
__zarn_cxx::__sso_string_slot error_category::_M_message(int __i) const {
  const string __s = message(__i);
  return __zarn_cxx::__sso_string_slot(__s.data(), __s.size());
}
#endif

_TESSEL_END_NAMESPACE_V2
}  // namespace std
