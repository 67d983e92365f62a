// The library's string buffers and string streams for char and wchar_t,
// once per string ABI, with the string stream operators; the complex
// stream operators once, formatting through the small-buffer string
// stream.
#include <complex>
#include <sstream>

namespace std {
// The ABI macro decides which string the classes hold, so the two builds produce different types
// under the same source names. The size checks at the end show it: a stringbuf takes 104 bytes in
// one build and 80 in the other.
_TESSEL_BEGIN_NAMESPACE_CXX11

template class basic_stringbuf<char>;
template class basic_stringbuf<wchar_t>;
template class basic_istringstream<char>;
template class basic_istringstream<wchar_t>;
template class basic_ostringstream<char>;
template class basic_ostringstream<wchar_t>;
template class basic_stringstream<char>;
template class basic_stringstream<wchar_t>;

_TESSEL_END_NAMESPACE_CXX11

template basic_istream<char>& operator>>(basic_istream<char>&, string&);
// string and wstring mean the type of the ABI being built, so each build emits its own set of
// these operators.
template basic_ostream<char>& operator<<(basic_ostream<char>&, const string&);
template basic_istream<char>& getline(basic_istream<char>&, string&, char);
// This overload has no delimiter parameter and stops at a newline.
template basic_istream<char>& getline(basic_istream<char>&, string&);
template basic_istream<wchar_t>& operator>>(basic_istream<wchar_t>&, wstring&);
template basic_ostream<wchar_t>& operator<<(basic_ostream<wchar_t>&, const wstring&);
template basic_istream<wchar_t>& getline(basic_istream<wchar_t>&, wstring&, wchar_t);
template basic_istream<wchar_t>& getline(basic_istream<wchar_t>&, wstring&);

#if _TESSEL_USE_CXX11_ABI
// str() assigns the text as a range.
template basic_string<char>& basic_string<char>::assign<char*, void>(char*, char*);
// The void fills the template's second parameter, which has to be spelled out to name this exact
// instance. The iterators are plain char* and wchar_t* because stream buffer pointers are not
// const.
template basic_string<wchar_t>& basic_string<wchar_t>::assign<wchar_t*, void>(wchar_t*, wchar_t*);

// No string appears in these signatures, so both builds would give them the same symbol names;
// keeping them under one ABI defines each once.
template istream& operator>>(istream&, complex<float>&);
template ostream& operator<<(ostream&, const complex<float>&);
template istream& operator>>(istream&, complex<double>&);
template ostream& operator<<(ostream&, const complex<double>&);
template istream& operator>>(istream&, complex<long double>&);
template ostream& operator<<(ostream&, const complex<long double>&);
template wistream& operator>>(wistream&, complex<float>&);
template wostream& operator<<(wostream&, const complex<float>&);
template wistream& operator>>(wistream&, complex<double>&);
template wostream& operator<<(wostream&, const complex<double>&);
template wistream& operator>>(wistream&, complex<long double>&);
template wostream& operator<<(wostream&, const complex<long double>&);

// Each stream is the buffer plus a fixed part: 384 - 104 = 280 for input, 272 for output and 288
// for both.
static_assert(sizeof(stringbuf) == 104 && sizeof(wstringbuf) == 104, "programs embed the buffer");
static_assert(sizeof(istringstream) == 384 && sizeof(ostringstream) == 376 &&
                  sizeof(stringstream) == 392,
              "and the streams");
static_assert(sizeof(wistringstream) == 384 && sizeof(wostringstream) == 376 &&
                  sizeof(wstringstream) == 392,
              "");
#else
// All of these are 24 bytes below the small-buffer sizes, and the stream parts stay the same: 360
// - 80 is again 280.
static_assert(sizeof(stringbuf) == 80 && sizeof(wstringbuf) == 80, "programs embed the buffer");
static_assert(sizeof(istringstream) == 360 && sizeof(ostringstream) == 352 &&
                  sizeof(stringstream) == 368,
              "and the streams");
static_assert(sizeof(wistringstream) == 360 && sizeof(wostringstream) == 352 &&
                  sizeof(wstringstream) == 368,
              "");
#endif

}  // namespace std
