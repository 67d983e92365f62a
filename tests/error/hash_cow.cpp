// The copy-on-write half of the hash test: the library's functors for this
// ABI's strings. Only characters cross the interface.
#define _TESSEL_USE_CXX11_ABI 0
#include <string>
#include <tr1/functional_hash.h>

#include "hash.h"

namespace cow_unit {

Hashes hashes(const char* s, size_t n) {
  const std::string str(s, n);
  return {std::hash<std::string>()(str), std::hash<const std::string&>()(str),
          std::tr1::hash<std::string>()(str), std::tr1::hash<const std::string&>()(str)};
}

Hashes hashes(const wchar_t* s, size_t n) {
  const std::wstring str(s, n);
  return {std::hash<std::wstring>()(str), std::hash<const std::wstring&>()(str),
          std::tr1::hash<std::wstring>()(str), std::tr1::hash<const std::wstring&>()(str)};
}

}  // namespace cow_unit
