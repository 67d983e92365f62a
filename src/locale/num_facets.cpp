// num_get and num_put for char and wchar_t over the stream-buffer
// iterators, and the printf conversion of floating-point output. Their
// only string is the numeral buffer of the copy-on-write form.
#define _TESSEL_USE_CXX11_ABI 0

#include <locale>

namespace std {

// Builds the printf format for one floating-point value from the stream's flags, in the order
// printf demands: flags, precision, length modifier, conversion. Fixed with showpos and a modifier
// of 'L' gives "%+.*Lf"; no flags and no modifier give "%.*g". The longest result is seven
// characters and the NUL, so __fptr needs room for eight.
void __num_base::_S_format_float(const ios_base& __io, char* __fptr, char __mod) throw() {
  const ios_base::fmtflags __flags = __io.flags();
  *__fptr++ = '%';
  if (__flags & ios_base::showpos) *__fptr++ = '+';
  if (__flags & ios_base::showpoint) *__fptr++ = '#';
  // Fixed and scientific set together mean hexadecimal. The ".*" written for the other cases makes
  // printf take an int precision argument before the value, so the caller has to pass one in
  // exactly those cases.
  const ios_base::fmtflags __fltfield = __flags & ios_base::floatfield;
  // Hexadecimal floating point takes no precision.
  if (__fltfield != (ios_base::fixed | ios_base::scientific)) {
    *__fptr++ = '.';
    *__fptr++ = '*';
  }
  // A zero modifier means none and must not be written, as it would end the format early.
  if (__mod) *__fptr++ = __mod;
  if (__fltfield == ios_base::fixed)
    *__fptr++ = 'f';
  else if (__fltfield == ios_base::scientific)
    *__fptr++ = (__flags & ios_base::uppercase) ? 'E' : 'e';
  else if (__fltfield == (ios_base::fixed | ios_base::scientific))
    *__fptr++ = (__flags & ios_base::uppercase) ? 'A' : 'a';
  else
    *__fptr++ = (__flags & ios_base::uppercase) ? 'G' : 'g';
  *__fptr = '\0';
}

template class num_get<char>;
template class num_get<wchar_t>;
template class num_put<char>;
template class num_put<wchar_t>;

// _M_extract_int is a member template, which the class instantiations above do not cover, so each
// value type is named here.
#define TESSEL_NUM_GET_INT(C, T)                              \
  template istreambuf_iterator<C> num_get<C>::_M_extract_int( \
      istreambuf_iterator<C>, istreambuf_iterator<C>, ios_base&, ios_base::iostate&, T&) const;
// There is no line for short or int because num_get has no do_get overload for them; streams read
// those through long.
#define TESSEL_NUM_GET(C)               \
  TESSEL_NUM_GET_INT(C, long)           \
  TESSEL_NUM_GET_INT(C, unsigned short) \
  TESSEL_NUM_GET_INT(C, unsigned int)   \
  TESSEL_NUM_GET_INT(C, unsigned long)  \
  TESSEL_NUM_GET_INT(C, long long)      \
  TESSEL_NUM_GET_INT(C, unsigned long long)
TESSEL_NUM_GET(char)
TESSEL_NUM_GET(wchar_t)

#define TESSEL_NUM_PUT_INT(C, T)                                                                  \
  template ostreambuf_iterator<C> num_put<C>::_M_insert_int(ostreambuf_iterator<C>, ios_base&, C, \
                                                            T) const;
#define TESSEL_NUM_PUT_FLOAT(C, T)                                                               \
  template ostreambuf_iterator<C> num_put<C>::_M_insert_float(ostreambuf_iterator<C>, ios_base&, \
                                                              C, char, T) const;
#define TESSEL_NUM_PUT(C)                   \
  TESSEL_NUM_PUT_INT(C, long)               \
  TESSEL_NUM_PUT_INT(C, unsigned long)      \
  TESSEL_NUM_PUT_INT(C, long long)          \
  TESSEL_NUM_PUT_INT(C, unsigned long long) \
  TESSEL_NUM_PUT_FLOAT(C, double)           \
  TESSEL_NUM_PUT_FLOAT(C, long double)
TESSEL_NUM_PUT(char)
TESSEL_NUM_PUT(wchar_t)

template const num_get<char>& use_facet<num_get<char> >(const locale&);
template const num_get<wchar_t>& use_facet<num_get<wchar_t> >(const locale&);
template const num_put<char>& use_facet<num_put<char> >(const locale&);
template const num_put<wchar_t>& use_facet<num_put<wchar_t> >(const locale&);
template bool has_facet<num_get<char> >(const locale&) noexcept;
template bool has_facet<num_get<wchar_t> >(const locale&) noexcept;
template bool has_facet<num_put<char> >(const locale&) noexcept;
template bool has_facet<num_put<wchar_t> >(const locale&) noexcept;

}  // namespace std
