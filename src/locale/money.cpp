// money_get and money_put for char and wchar_t, once per string ABI: their
// digit strings are the ABI's strings.
#include <locale>

namespace std {

// The facets are instantiated inside the ABI's namespace because their templates live there;
// use_facet and has_facet belong to std itself and follow after it closes.
_TESSEL_BEGIN_NAMESPACE_CXX11
template class money_get<char>;
template class money_get<wchar_t>;
template class money_put<char>;
template class money_put<wchar_t>;

// Instantiating a class template does not instantiate its member templates, so _M_extract and
// _M_insert need a line for each value of their bool parameter. With two character types that
// makes four uses of the macro, each emitting one reader and one writer.
#define TESSEL_MONEY(C, I)                                                                         \
  template istreambuf_iterator<C> money_get<C>::_M_extract<I>(                                     \
      istreambuf_iterator<C>, istreambuf_iterator<C>, ios_base&, ios_base::iostate&, string&)      \
      const;                                                                                       \
  template ostreambuf_iterator<C> money_put<C>::_M_insert<I>(ostreambuf_iterator<C>, ios_base&, C, \
                                                             const basic_string<C>&) const;
TESSEL_MONEY(char, true)
TESSEL_MONEY(char, false)
TESSEL_MONEY(wchar_t, true)
TESSEL_MONEY(wchar_t, false)
_TESSEL_END_NAMESPACE_CXX11

template const money_get<char>& use_facet<money_get<char> >(const locale&);
template const money_get<wchar_t>& use_facet<money_get<wchar_t> >(const locale&);
template const money_put<char>& use_facet<money_put<char> >(const locale&);
template const money_put<wchar_t>& use_facet<money_put<wchar_t> >(const locale&);
template bool has_facet<money_get<char> >(const locale&) noexcept;
template bool has_facet<money_get<wchar_t> >(const locale&) noexcept;
template bool has_facet<money_put<char> >(const locale&) noexcept;
template bool has_facet<money_put<wchar_t> >(const locale&) noexcept;

}  // namespace std
