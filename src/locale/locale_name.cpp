// name(), once per string ABI.
#include "locale/locale_core.h"

namespace std {

using __zarn_cxx::core;

// A null first name gives "*"; a null second name, or names that are all equal, gives the first
// name alone; otherwise category=name pairs are joined by semicolons.
string locale::name() const {
  char* const* __names = _M_impl->_M_names;
  string __ret;
  if (!__names[0]) {
    __ret = "*";
  } else if (!__names[1] || core::names_all_equal(__names)) {
    __ret = __names[0];
  } else {
    __ret.reserve(128);
    for (int __k = 0; __k < core::category_count; ++__k) {
      if (__k) __ret += ';';
      __ret += core::category_names[__k];
      __ret += '=';
      __ret += __names[__k];
    }
  }
  return __ret;
}

}  // namespace std
