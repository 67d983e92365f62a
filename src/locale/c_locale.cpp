// The C library's locale objects as facets hold them, and the conversion
// of numerals in the "C" locale.
#ifndef _TESSEL_USE_CXX11_ABI
#define _TESSEL_USE_CXX11_ABI 1
#endif

#include <errno.h>
#include <locale.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>

#include "locale/locale_core.h"
#include "support/concurrency/threads.h"

// Called only when threads_active().
#pragma weak pthread_once

namespace {

// The handle facets without a name share; never freed.
__locale_struct* shared_c_locale;
pthread_once_t c_locale_once = PTHREAD_ONCE_INIT;

void c_locale_once_init() {
  // "C" is built into the C library; only a lack of memory fails here,
  // and then every facet built on the shared handle fails in its turn.
  __locale_struct* c = newlocale(1 << LC_ALL, "C", nullptr);
  __atomic_store_n(&shared_c_locale, c, __ATOMIC_RELEASE);
}

}  // namespace

namespace __zarn_cxx {

bool __locale_core::is_c_name(const char* s) noexcept {
  return strcmp(s, "C") == 0 || strcmp(s, "POSIX") == 0;
}

std::__c_locale __locale_core::byname_c_locale(const char* s) {
  if (s && is_c_name(s)) return nullptr;
  std::__c_locale c = nullptr;
  facet::_S_create_c_locale(c, s);
  return c;
}

bool __locale_core::adopt_byname(std::__c_locale& handle, const char* s) {
  const std::__c_locale named = byname_c_locale(s);
  if (!named) return false;
  facet::_S_destroy_c_locale(handle);
  handle = named;
  return true;
}

}  // namespace __zarn_cxx

namespace std {

__c_locale locale::facet::_S_get_c_locale() {
  if (__zarn_cxx::threads_active())
    pthread_once(&c_locale_once, c_locale_once_init);
  else if (!shared_c_locale)
    c_locale_once_init();
  __c_locale __c = __atomic_load_n(&shared_c_locale, __ATOMIC_ACQUIRE);
  if (!__c) __throw_bad_alloc();
  return __c;
}

const char* locale::facet::_S_get_c_name() noexcept { return "C"; }

void locale::facet::_S_create_c_locale(__c_locale& __cloc, const char* __s, __c_locale __old) {
  // 1 << LC_ALL asks for every category. A lack of memory is no verdict
  // on the name.
  errno = 0;
  __cloc = newlocale(1 << LC_ALL, __s, __old);
  if (!__cloc) {
    if (errno == ENOMEM) __throw_bad_alloc();
    __throw_runtime_error("locale::facet::_S_create_c_locale name not valid");
  }
}

void locale::facet::_S_destroy_c_locale(__c_locale& __cloc) {
  if (__cloc && __cloc != shared_c_locale) freelocale(__cloc);
}

__c_locale locale::facet::_S_clone_c_locale(__c_locale& __cloc) noexcept {
  return duplocale(__cloc);
}

__c_locale locale::facet::_S_lc_ctype_c_locale(__c_locale __cloc, const char* __s) {
  // A copy fails only for lack of memory.
  __c_locale __dup = duplocale(__cloc);
  if (!__dup) __throw_bad_alloc();
  errno = 0;
  __c_locale __changed = newlocale(LC_CTYPE_MASK, __s, __dup);
  if (!__changed) {
    const bool __no_memory = errno == ENOMEM;
    freelocale(__dup);
    if (__no_memory) __throw_bad_alloc();
    __throw_runtime_error("locale::facet::_S_lc_ctype_c_locale newlocale error");
  }
  return __changed;
}

namespace {
template <class _Tp>
void convert_checked(_Tp __v, const char* __s, const char* __end, _Tp __max, _Tp& __out,
                     _Ios_Iostate& __err) {
  if (__end == __s || *__end != '\0') {
    __out = 0;
    __err = _S_failbit;
  } else if (__v == __builtin_inf()) {
    // Out of range: the largest finite value of the type.
    __out = __max;
    __err = _S_failbit;
  } else if (__v == -__builtin_inf()) {
    __out = -__max;
    __err = _S_failbit;
  } else {
    __out = __v;
  }
}
}  // namespace

template <>
void __convert_to_v(const char* __s, float& __v, _Ios_Iostate& __err,
                    const __c_locale& __cloc) noexcept {
  char* __end;
  const float __f = strtof_l(__s, &__end, __cloc);
  convert_checked(__f, __s, __end, __FLT_MAX__, __v, __err);
}

template <>
void __convert_to_v(const char* __s, double& __v, _Ios_Iostate& __err,
                    const __c_locale& __cloc) noexcept {
  char* __end;
  const double __d = strtod_l(__s, &__end, __cloc);
  convert_checked(__d, __s, __end, __DBL_MAX__, __v, __err);
}

template <>
void __convert_to_v(const char* __s, long double& __v, _Ios_Iostate& __err,
                    const __c_locale& __cloc) noexcept {
  char* __end;
  const long double __ld = strtold_l(__s, &__end, __cloc);
  convert_checked(__ld, __s, __end, __LDBL_MAX__, __v, __err);
}

}  // namespace std
