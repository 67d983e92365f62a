// __timepunct set up from the C library's locale data, time_put, and their
// instances for char and wchar_t. Nothing here names a string.
#define _TESSEL_USE_CXX11_ABI 0

#include <langinfo.h>
#include <locale.h>
#include <wchar.h>

#include <locale>

#include "locale/locale_core.h"

namespace std {

// A name does not identify one entry: "CST" stands at index 5 and again at index 12, so a search
// from the front finds the first.
template <>
const char* __timepunct_cache<char>::_S_timezones[14] = {"GMT", "HST", "AKST", "PST", "MST",
                                                         "CST", "EST", "AST",  "NST", "CET",
                                                         "IST", "EET", "CST",  "JST"};

// The same names at the same indexes as the narrow table, so an index means the same in both.
template <>
const wchar_t* __timepunct_cache<wchar_t>::_S_timezones[14] = {
    L"GMT", L"HST", L"AKST", L"PST", L"MST", L"CST", L"EST",
    L"AST", L"NST", L"CET",  L"IST", L"EET", L"CST", L"JST"};

// With 8-byte pointers: 16 bytes for the facet, 47 texts of 8 bytes make 376, and the flag is
// padded to 8, giving 400. The 47 texts are 9 formats and day-half names, 7 + 7 day names and 12 +
// 12 month names.
static_assert(sizeof(__timepunct_cache<char>) == 400, "time cache: facet, 47 texts, flag");
static_assert(sizeof(__timepunct_cache<wchar_t>) == 400, "time cache: facet, 47 texts, flag");
// 16 bytes for the facet and three pointers of 8 bytes give 40. A new member would break this
// check, and with it the layout that other binaries rely on.
static_assert(sizeof(__timepunct<char>) == 40, "__timepunct: facet, cache, locale, name");
static_assert(sizeof(__timepunct<wchar_t>) == 40, "__timepunct: facet, cache, locale, name");
// A time_put keeps no data of its own beyond the facet base.
static_assert(sizeof(time_put<char>) == sizeof(locale::facet), "time_put holds nothing");

namespace {

// The "C" locale's texts and the C library's items, per character type.
template <class _CharT>
struct time_texts;

// P is pasted in front of each literal: empty for char, L for wchar_t, so "AM" becomes L"AM". One
// list thus serves both types and they cannot drift apart. The enclosing struct must define _CharT
// before it uses the macro.
#define TESSEL_TIME_TEXTS(P)                                                                    \
  static constexpr const _CharT* date = P##"%m/%d/%y";                                          \
  static constexpr const _CharT* time = P##"%H:%M:%S";                                          \
  static constexpr const _CharT* date_time = P##"%a %b %e %H:%M:%S %Y";                         \
  static constexpr const _CharT* empty = P##"";                                                 \
  static constexpr const _CharT* am = P##"AM";                                                  \
  static constexpr const _CharT* pm = P##"PM";                                                  \
  static constexpr const _CharT* days[7] = {P##"Sunday",    P##"Monday",   P##"Tuesday",        \
                                            P##"Wednesday", P##"Thursday", P##"Friday",         \
                                            P##"Saturday"};                                     \
  static constexpr const _CharT* adays[7] = {P##"Sun", P##"Mon", P##"Tue", P##"Wed",            \
                                             P##"Thu", P##"Fri", P##"Sat"};                     \
  static constexpr const _CharT* months[12] = {                                                 \
      P##"January", P##"February", P##"March",     P##"April",   P##"May",      P##"June",      \
      P##"July",    P##"August",   P##"September", P##"October", P##"November", P##"December"}; \
  static constexpr const _CharT* amonths[12] = {P##"Jan", P##"Feb", P##"Mar", P##"Apr",         \
                                                P##"May", P##"Jun", P##"Jul", P##"Aug",         \
                                                P##"Sep", P##"Oct", P##"Nov", P##"Dec"};

// The items are listed in the order of the cache members in fill_named; the two lists are matched
// by index alone.
template <>
struct time_texts<char> {
  // A full specialization has no template parameter to name, so the macro's _CharT is supplied
  // here.
  typedef char _CharT;
  TESSEL_TIME_TEXTS()
  static constexpr nl_item items[9] = {D_FMT,       ERA_D_FMT, T_FMT,  ERA_T_FMT, D_T_FMT,
                                       ERA_D_T_FMT, AM_STR,    PM_STR, T_FMT_AMPM};
  // The first item of each run. The C library numbers the days and the months consecutively, so
  // DAY_1 + 1 is DAY_2, Monday.
  static constexpr nl_item day1 = DAY_1, abday1 = ABDAY_1, mon1 = MON_1, abmon1 = ABMON_1;
  static const char* item(nl_item __i, __c_locale __cloc) { return nl_langinfo_l(__i, __cloc); }
};

template <>
struct time_texts<wchar_t> {
  typedef wchar_t _CharT;
  TESSEL_TIME_TEXTS(L)
  static constexpr nl_item items[9] = {_NL_WD_FMT,     _NL_WERA_D_FMT, _NL_WT_FMT,
                                       _NL_WERA_T_FMT, _NL_WD_T_FMT,   _NL_WERA_D_T_FMT,
                                       _NL_WAM_STR,    _NL_WPM_STR,    _NL_WT_FMT_AMPM};
  // The wide runs are consecutive too, so fill_named can add an index to them in the same way.
  static constexpr nl_item day1 = _NL_WDAY_1, abday1 = _NL_WABDAY_1, mon1 = _NL_WMON_1,
                           abmon1 = _NL_WABMON_1;
  // The wide items are wide texts behind the same interface.
  static const wchar_t* item(nl_item __i, __c_locale __cloc) {
    // Only the pointer's type changes; no text is converted or copied. This holds for the wide
    // text items listed here, not for items that deliver a character as the pointer's value.
    return reinterpret_cast<const wchar_t*>(nl_langinfo_l(__i, __cloc));
  }
};

#undef TESSEL_TIME_TEXTS

// Points the cache at static literals, so nothing is allocated and no step can fail.
template <class _CharT>
void fill_classic(__timepunct_cache<_CharT>* __c) {
  typedef time_texts<_CharT> __t;
  __c->_M_date_format = __t::date;
  // The classic locale has no era calendar, so each era format repeats the plain one.
  __c->_M_date_era_format = __t::date;
  __c->_M_time_format = __t::time;
  __c->_M_time_era_format = __t::time;
  __c->_M_date_time_format = __t::date_time;
  __c->_M_date_time_era_format = __t::date_time;
  __c->_M_am = __t::am;
  __c->_M_pm = __t::pm;
  // The 12-hour format is an empty text, not null, so it can still be read as a string.
  __c->_M_am_pm_format = __t::empty;
  for (int __i = 0; __i < 7; ++__i) __c->_M_day[__i] = __t::days[__i];
  for (int __i = 0; __i < 7; ++__i) __c->_M_aday[__i] = __t::adays[__i];
  for (int __i = 0; __i < 12; ++__i) __c->_M_month[__i] = __t::months[__i];
  for (int __i = 0; __i < 12; ++__i) __c->_M_amonth[__i] = __t::amonths[__i];
}

// Stores the C library's pointers without copying the texts. The handle must therefore outlive the
// cache's use, which is why the caller passes the facet's own duplicate and not the locale it was
// given.
template <class _CharT>
void fill_named(__timepunct_cache<_CharT>* __c, __c_locale __cloc) {
  typedef time_texts<_CharT> __t;
  // The addresses of the nine single texts, in the order of time_texts::items. Index 6, for
  // example, pairs _M_am with AM_STR. A member moved in one list and not in the other would
  // receive the wrong text.
  const _CharT** __first[9] = {&__c->_M_date_format,
                               &__c->_M_date_era_format,
                               &__c->_M_time_format,
                               &__c->_M_time_era_format,
                               &__c->_M_date_time_format,
                               &__c->_M_date_time_era_format,
                               &__c->_M_am,
                               &__c->_M_pm,
                               &__c->_M_am_pm_format};
  for (int __i = 0; __i < 9; ++__i) *__first[__i] = __t::item(__t::items[__i], __cloc);
  // Index 0 is Sunday, as in tm_wday, so the arrays can be indexed with that field directly.
  for (int __i = 0; __i < 7; ++__i) __c->_M_day[__i] = __t::item(__t::day1 + __i, __cloc);
  for (int __i = 0; __i < 7; ++__i) __c->_M_aday[__i] = __t::item(__t::abday1 + __i, __cloc);
  // Index 0 is January, as in tm_mon.
  for (int __i = 0; __i < 12; ++__i) __c->_M_month[__i] = __t::item(__t::mon1 + __i, __cloc);
  for (int __i = 0; __i < 12; ++__i) __c->_M_amonth[__i] = __t::item(__t::abmon1 + __i, __cloc);
}

}  // namespace

// The texts point into the facet's duplicate of cloc, which lives as long
// as the facet.
#define TESSEL_INITIALIZE_TIMEPUNCT(C)                              \
  template <>                                                       \
  void __timepunct<C>::_M_initialize_timepunct(__c_locale __cloc) { \
    __timepunct_cache<C>* __fresh = 0;                              \
    if (!_M_data) _M_data = __fresh = new __timepunct_cache<C>;     \
    if (!__cloc) {                                                  \
      _M_c_locale_timepunct = _S_get_c_locale();                    \
      fill_classic(_M_data);                                        \
      return;                                                       \
    }                                                               \
    _M_c_locale_timepunct = _S_clone_c_locale(__cloc);              \
    if (!_M_c_locale_timepunct) {                                   \
      _M_data = 0;                                                  \
      delete __fresh;                                               \
      __throw_bad_alloc();                                          \
    }                                                               \
    fill_named(_M_data, _M_c_locale_timepunct);                     \
  }
// __fresh records whether the cache was made in this call. If the clone fails, only such a cache
// is deleted, while one passed in by the constructor is left to its owner; _M_data is cleared in
// both cases. The cache is allocated before the clone, so a failed allocation leaves no duplicate
// behind. A null handle uses the shared "C" locale and the literals, without a clone.
TESSEL_INITIALIZE_TIMEPUNCT(char)
TESSEL_INITIALIZE_TIMEPUNCT(wchar_t)
#undef TESSEL_INITIALIZE_TIMEPUNCT

template <>
void __timepunct<char>::_M_put(char* __s, size_t __maxlen, const char* __format,
                               const tm* __tm) const throw() {
  // strftime_l returns 0 when the result does not fit, and the buffer's content is then
  // unspecified, so it is made an empty string. A four-digit year with "%Y" needs 5 chars; with
  // __maxlen 4 the caller gets "". A result that is truly empty also returns 0 and looks the same.
  // The buffer must hold at least one char, since the NUL is written whatever __maxlen says.
  if (!strftime_l(__s, __maxlen, __format, __tm, _M_c_locale_timepunct)) __s[0] = '\0';
}

template <>
void __timepunct<wchar_t>::_M_put(wchar_t* __s, size_t __maxlen, const wchar_t* __format,
                                  const tm* __tm) const throw() {
  // As in the narrow form, but __maxlen counts wide characters, not bytes, so "%Y" needs 5 here
  // too.
  if (!wcsftime_l(__s, __maxlen, __format, __tm, _M_c_locale_timepunct)) __s[0] = L'\0';
}

// Placed after the specializations of the tables, the set-up and _M_put, which must be declared
// before anything instantiates them.
template struct __timepunct_cache<char>;
template struct __timepunct_cache<wchar_t>;
template class __timepunct<char>;
template class __timepunct<wchar_t>;
template class time_put<char>;
template class time_put<wchar_t>;

// The lookup functions for these facets, instantiated here so that users of the library can link
// to them.
template const __timepunct<char>& use_facet<__timepunct<char> >(const locale&);
template const __timepunct<wchar_t>& use_facet<__timepunct<wchar_t> >(const locale&);
template const time_put<char>& use_facet<time_put<char> >(const locale&);
template const time_put<wchar_t>& use_facet<time_put<wchar_t> >(const locale&);
template bool has_facet<__timepunct<char> >(const locale&) noexcept;
template bool has_facet<__timepunct<wchar_t> >(const locale&) noexcept;
template bool has_facet<time_put<char> >(const locale&) noexcept;
template bool has_facet<time_put<wchar_t> >(const locale&) noexcept;

}  // namespace std
