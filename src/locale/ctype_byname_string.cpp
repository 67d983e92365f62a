// The by-name ctype constructors from a string, once per string ABI.

#include <locale>

namespace std {

ctype_byname<char>::ctype_byname(const string& __s, size_t __refs)
    : ctype_byname(__s.c_str(), __refs) {}

ctype_byname<wchar_t>::ctype_byname(const string& __s, size_t __refs)
    : ctype_byname(__s.c_str(), __refs) {}

}  // namespace std
