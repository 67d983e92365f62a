// time_get for char and wchar_t, once per string ABI (the small-buffer form
// has do_get in its virtual table), and the by-name constructors that take
// a string.
#include <locale>

namespace std {

_TESSEL_BEGIN_NAMESPACE_CXX11
template class time_get<char>;
template class time_get<wchar_t>;
template class time_get_byname<char>;
template class time_get_byname<wchar_t>;
_TESSEL_END_NAMESPACE_CXX11

template const time_get<char>& use_facet<time_get<char> >(const locale&);
template const time_get<wchar_t>& use_facet<time_get<wchar_t> >(const locale&);
template bool has_facet<time_get<char> >(const locale&) noexcept;
template bool has_facet<time_get<wchar_t> >(const locale&) noexcept;

// time_put is one class for both string ABIs; only its by-name
// constructor from a string exists per ABI, and the wide one for the
// copy-on-write string alone.
#if _TESSEL_USE_CXX11_ABI
template time_put_byname<char>::time_put_byname(const string&, size_t);
#else
template class time_put_byname<char>;
template class time_put_byname<wchar_t>;
#endif

}  // namespace std
