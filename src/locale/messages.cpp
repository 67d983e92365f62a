// messages<char> and messages<wchar_t> over the C library's gettext and the
// catalog registry, and their instances; once per string ABI.
#include <langinfo.h>
#include <libintl.h>
#include <string.h>

#include <locale>
#include <memory>

#include "locale/catalogs.h"
#include "locale/locale_core.h"

namespace std {

static_assert(sizeof(messages<char>) == 32 && sizeof(messages<wchar_t>) == 32,
              "messages: facet base, handle and name");
static_assert(sizeof(messages_base::catalog) == 4, "a catalog is a 32-bit int");

namespace {

typedef codecvt<char, char, mbstate_t> codecvt_char;
typedef codecvt<wchar_t, char, mbstate_t> codecvt_wchar;

// The C-library locale a converter works in.
template <class _Codecvt>
struct codecvt_c_locale : _Codecvt {
  static __c_locale of(const _Codecvt& __cvt) {
    return __cvt.*(&codecvt_c_locale::_M_c_locale_codecvt);
  }
};

// Translations arrive in the character set of the converter's locale.
template <class _Codecvt>
messages_base::catalog open_catalog(const string& __name, const locale& __loc) {
  const _Codecvt& __cvt = use_facet<_Codecvt>(__loc);
  bind_textdomain_codeset(__name.c_str(),
                          nl_langinfo_l(CODESET, codecvt_c_locale<_Codecvt>::of(__cvt)));
  return __zarn_cxx::catalog_registry_add(__name.c_str(), __loc);
}

// The translation of a NUL-terminated text, or the text itself, looked up
// in the facet's locale. The empty text is the key of the catalog's header,
// never a message: it is not looked up.
const char* translate(const Catalog_info* __info, const char* __text, __c_locale __cloc) {
  if (!*__text) return __text;
  const __zarn_cxx::thread_locale __sentry(__cloc);
  return dgettext(__info->_M_domain, __text);
}

}  // namespace

template <>
messages_base::catalog messages<char>::do_open(const string& __name, const locale& __loc) const {
  return open_catalog<codecvt_char>(__name, __loc);
}

template <>
string messages<char>::do_get(catalog __c, int, int, const string& __dfault) const {
  if (__c < 0 || __dfault.empty()) return __dfault;
  const Catalog_info* __info = __zarn_cxx::catalog_registry_get(__c);
  if (!__info) return __dfault;
  const char* __text = __dfault.c_str();
  const char* __msg = translate(__info, __text, _M_c_locale_messages);
  // Untranslated: the default as it was, embedded NULs and all.
  if (__msg == __text) return __dfault;
  return string(__msg);
}

template <>
void messages<char>::do_close(catalog __c) const {
  __zarn_cxx::catalog_registry_erase(__c);
}

template <>
messages_base::catalog messages<wchar_t>::do_open(const string& __name, const locale& __loc) const {
  return open_catalog<codecvt_wchar>(__name, __loc);
}

// The default goes to gettext in the multibyte form of the catalog's
// locale and the translation comes back through the same converter. The
// buffers are on the heap: their sizes follow the texts.
template <>
wstring messages<wchar_t>::do_get(catalog __c, int, int, const wstring& __dfault) const {
  if (__c < 0 || __dfault.empty()) return __dfault;
  const Catalog_info* __info = __zarn_cxx::catalog_registry_get(__c);
  if (!__info) return __dfault;
  const codecvt_wchar& __conv = use_facet<codecvt_wchar>(__info->_M_locale);
  const int __max = __conv.max_length();
  const size_t __m = __max > 0 ? static_cast<size_t>(__max) : 1;
  if (__dfault.size() > (static_cast<size_t>(-1) - 1) / __m)
    __throw_length_error("messages::do_get");

  const size_t __bytes = __dfault.size() * __m;
  const unique_ptr<char[]> __text(new char[__bytes + 1]);
  mbstate_t __state = mbstate_t();
  const wchar_t* __wnext = __dfault.data();
  char* __next = __text.get();
  __conv.out(__state, __dfault.data(), __dfault.data() + __dfault.size(), __wnext, __text.get(),
             __text.get() + __bytes, __next);
  *__next = '\0';

  const char* __msg = translate(__info, __text.get(), _M_c_locale_messages);
  if (__msg == __text.get()) return __dfault;

  const size_t __len = strlen(__msg);
  const unique_ptr<wchar_t[]> __wide(new wchar_t[__len + 1]);
  __state = mbstate_t();
  const char* __mnext = __msg;
  wchar_t* __to_next = __wide.get();
  __conv.in(__state, __msg, __msg + __len, __mnext, __wide.get(), __wide.get() + __len, __to_next);
  return wstring(__wide.get(), __to_next);
}

template <>
void messages<wchar_t>::do_close(catalog __c) const {
  __zarn_cxx::catalog_registry_erase(__c);
}

template class messages<char>;
template class messages<wchar_t>;
template class messages_byname<char>;
template class messages_byname<wchar_t>;

template const messages<char>& use_facet<messages<char> >(const locale&);
template const messages<wchar_t>& use_facet<messages<wchar_t> >(const locale&);
template bool has_facet<messages<char> >(const locale&) noexcept;
template bool has_facet<messages<wchar_t> >(const locale&) noexcept;

}  // namespace std
