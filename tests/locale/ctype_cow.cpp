// By-name ctype facets built from a copy-on-write string, asked for one
// upper-case conversion and destroyed again.
#include <locale>
#include <string>

namespace {
template <class F>
struct Local : F {
  using F::F;
};
}  // namespace

char cow_toupper_byname(const char* name, char c) {
  const Local<std::ctype_byname<char>> f(std::string(name), 1);
  return f.toupper(c);
}

wchar_t cow_wtoupper_byname(const char* name, wchar_t c) {
  const Local<std::ctype_byname<wchar_t>> f(std::string(name), 1);
  return f.toupper(c);
}
