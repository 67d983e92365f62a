// The by-name codecvt constructors from a string, once per string ABI.

#include <locale>

namespace std {

codecvt_byname<char, char, mbstate_t>::codecvt_byname(const string& __s, size_t __refs)
    : codecvt_byname(__s.c_str(), __refs) {}

codecvt_byname<wchar_t, char, mbstate_t>::codecvt_byname(const string& __s, size_t __refs)
    : codecvt_byname(__s.c_str(), __refs) {}

}  // namespace std
