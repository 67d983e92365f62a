// The copy-on-write handle's members. Built under the copy-on-write ABI:
// the handle and a std::basic_string are the same one pointer here, so each
// member is the string's own operation on the handle's storage.
#define _TESSEL_USE_CXX11_ABI 0
#include <__tessel/cow_handle.h>
#include <new>
#include <string>

namespace __zarn_cxx {

namespace {
template <class _CharT>
std::basic_string<_CharT>& __str(__cow_handle<_CharT>& __h) noexcept {
  return *reinterpret_cast<std::basic_string<_CharT>*>(&__h._M_p);
}
template <class _CharT>
const std::basic_string<_CharT>& __str(const __cow_handle<_CharT>& __h) noexcept {
  return *reinterpret_cast<const std::basic_string<_CharT>*>(&__h._M_p);
}
}  // namespace

static_assert(sizeof(__cow_handle<char>) == sizeof(std::string), "one pointer");
static_assert(sizeof(__cow_handle<wchar_t>) == sizeof(std::wstring), "one pointer");

template <class _CharT>
__cow_handle<_CharT>::__cow_handle() noexcept {
  ::new (&_M_p) std::basic_string<_CharT>();
}

template <class _CharT>
__cow_handle<_CharT>::__cow_handle(const _CharT* __s, std::size_t __n) {
  ::new (&_M_p) std::basic_string<_CharT>(__s, __n);
}

template <class _CharT>
__cow_handle<_CharT>::__cow_handle(const _CharT* __s) {
  ::new (&_M_p) std::basic_string<_CharT>(__s);
}

template <class _CharT>
__cow_handle<_CharT>::__cow_handle(const std::basic_string<_CharT>& __s) {
  ::new (&_M_p) std::basic_string<_CharT>(__s);
}

// A handle's representation is never leaked, so copying only counts.
template <class _CharT>
__cow_handle<_CharT>::__cow_handle(const __cow_handle& __h) noexcept {
  ::new (&_M_p) std::basic_string<_CharT>(__str(__h));
}

template <class _CharT>
__cow_handle<_CharT>::__cow_handle(__cow_handle&& __h) noexcept {
  ::new (&_M_p) std::basic_string<_CharT>(std::move(__str(__h)));
}

template <class _CharT>
__cow_handle<_CharT>& __cow_handle<_CharT>::operator=(const __cow_handle& __h) noexcept {
  __str(*this) = __str(__h);
  return *this;
}

template <class _CharT>
__cow_handle<_CharT>& __cow_handle<_CharT>::operator=(__cow_handle&& __h) noexcept {
  __str(*this).swap(__str(__h));
  return *this;
}

template <class _CharT>
__cow_handle<_CharT>::~__cow_handle() {
  __str(*this).~basic_string();
}

template <class _CharT>
std::basic_string<_CharT> __cow_handle<_CharT>::_M_str() const {
  return __str(*this);
}

template struct __cow_handle<char>;
template struct __cow_handle<wchar_t>;

}  // namespace __zarn_cxx
