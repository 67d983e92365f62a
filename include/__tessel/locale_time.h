// The time facets: __timepunct with its cache of the locale's formats and
// names, time_put writing tm fields through the C library's strftime, and
// time_get reading them back by conversion directive.
#ifndef _TESSEL_LOCALE_TIME_H
#define _TESSEL_LOCALE_TIME_H

#include <__tessel/c_locale.h>
#include <__tessel/config.h>
#include <__tessel/ctype.h>
#include <__tessel/ios_base.h>
#include <__tessel/locale_classes.h>
#include <__tessel/locale_num.h>
#include <__tessel/streambuf_iterator.h>
#include <string.h>
#include <string>
#include <time.h>

namespace __zarn_cxx {

// "%", the modifier when there is one, and the directive: the one-directive
// format both time facets hand on.
template <class _CharT>
void __time_directive(const std::ctype<_CharT>& __ct, char __format, char __mod,
                      _CharT (&__fmt)[4]) {
  // The directive is built in the stream's character type. With 'E' and 'x' the four elements are
  // '%', 'E', 'x' and NUL, which is the longest case and fills the array.
  __fmt[0] = __ct.widen('%');
  if (!__mod) {
    // __format and __mod are assigned without widening, unlike the '%'; they come from
    // ctype::narrow or from the caller's char.
    __fmt[1] = __format;
    __fmt[2] = _CharT();
  } else {
    __fmt[1] = __mod;
    __fmt[2] = __format;
    __fmt[3] = _CharT();
  }
}

// get_weekday and get_monthname: one of the n abbreviated names or the n
// full ones (names holds both), its index stored in field on success.
template <class _Facet, class _Iter, class _CharT>
_Iter __time_get_name(const _Facet& __f, _Iter __beg, _Iter __end, std::ios_base& __io,
                      std::ios_base::iostate& __err, const _CharT** __names, size_t __n,
                      int& __field) {
  // A local result and a local error state keep __field unchanged on failure, and keep bits
  // already set in the caller's __err from being taken for a failure of this read.
  int __tmp = 0;
  std::ios_base::iostate __tmperr = std::ios_base::goodbit;
  __beg = __f._M_extract_wday_or_month(__beg, __end, __tmp, __names, __n, __io, __tmperr);
  if (!__tmperr)
    __field = __tmp;
  else
    __err |= std::ios_base::failbit;
  // Reaching the end is reported on success as well: "Mon" as the whole input stores the index and
  // sets eofbit without failbit.
  if (__beg == __end) __err |= std::ios_base::eofbit;
  return __beg;
}

// A number field of one to __len digits, as strptime reads it (leading
// zeros permitted, not required). The read stops before a digit that would
// take the value past __max, or leave it below __min with no digit to
// come, and then fails; it fails too when no digit is there. On success
// __count is the number of digits read, else 0.
template <class _CharT, class _Iter>
_Iter __time_digits(const std::ctype<_CharT>& __ct, _Iter __beg, _Iter __end, int __min, int __max,
                    size_t __len, int& __value, size_t& __count) {
  // __v stays at or below __max before each step, so __v * 10 + 9 cannot overflow for the limits
  // used here, the largest being 9999.
  int __v = 0;
  size_t __i = 0;
  bool __refused = false;
  for (; __beg != __end && __i < __len; ++__beg, (void)++__i) {
    // A character with no narrow form becomes '*', which is not a digit and so ends the number.
    const char __c = __ct.narrow(*__beg, '*');
    if (__c < '0' || __c > '9') break;
    const int __next = __v * 10 + (__c - '0');
    // With limits 1 to 31 and two digits, "45" is refused at the '5' because 45 > 31, and "00" at
    // its second '0' because no further digit could lift it to 1. The refused digit stays unread.
    if (__next > __max || (__i + 1 == __len && __next < __min)) {
      __refused = true;
      break;
    }
    __v = __next;
  }
  // "0/" under a minimum of 1 leaves the loop at the '/' without a refusal, so the minimum is
  // tested once more here. __count is 0 for a failure, and callers must test it before they use
  // __value.
  __count = __i && !__refused && __v >= __min ? __i : 0;
  __value = __v;
  return __beg;
}

// The year a two-digit %y names: 69-99 are 1969-1999, 00-68 are 2000-2068
// (POSIX), as tm_year.
inline int __time_two_digit_year(int __yy) { return __yy < 69 ? __yy + 100 : __yy; }

// Locale formats expand into others (%c, %x, %X, %D, %R, %T) at most this
// deep: a locale whose format names itself fails the parse.
const int __time_max_nesting = 4;

}  // namespace __zarn_cxx

namespace std {

// The enumerators are the possible answers of date_order; time_get inherits them from here.
class time_base {
 public:
  enum dateorder { no_order, dmy, mdy, ymd, ydm };
};

// The texts a locale formats and parses dates with. They belong to the C
// library's locale data or are static literals: the cache frees nothing.
template <class _CharT>
struct __timepunct_cache : public locale::facet {
  // Zone names time_get reads for %Z; "CST" stands twice.
  static const _CharT* _S_timezones[14];

  // The plain and era variants are handed out in pairs, plain first. Parsing uses the plain one.
  const _CharT* _M_date_format;
  const _CharT* _M_date_era_format;
  const _CharT* _M_time_format;
  const _CharT* _M_time_era_format;
  const _CharT* _M_date_time_format;
  const _CharT* _M_date_time_era_format;
  const _CharT* _M_am;
  const _CharT* _M_pm;
  const _CharT* _M_am_pm_format;
  // An index into these arrays becomes tm_wday or tm_mon directly, so day 0 has to be Sunday and
  // month 0 January, in the full and the abbreviated arrays alike.
  const _CharT* _M_day[7];
  const _CharT* _M_aday[7];
  const _CharT* _M_month[12];
  const _CharT* _M_amonth[12];
  bool _M_allocated;

  // All pointers start null, and the accessors of __timepunct pass them on unchecked, so the cache
  // must be filled before a facet is used.
  explicit __timepunct_cache(size_t __refs = 0)
      : facet(__refs),
        _M_date_format(0),
        _M_date_era_format(0),
        _M_time_format(0),
        _M_time_era_format(0),
        _M_date_time_format(0),
        _M_date_time_era_format(0),
        _M_am(0),
        _M_pm(0),
        _M_am_pm_format(0),
        _M_day(),
        _M_aday(),
        _M_month(),
        _M_amonth(),
        _M_allocated(false) {}

  ~__timepunct_cache() {}

 private:
  __timepunct_cache(const __timepunct_cache&) = delete;
  __timepunct_cache& operator=(const __timepunct_cache&) = delete;
};

// Without an initialiser these are declarations; they tell the compiler that the tables are
// specialised and defined elsewhere, and they must precede any use.
template <>
const char* __timepunct_cache<char>::_S_timezones[14];
template <>
const wchar_t* __timepunct_cache<wchar_t>::_S_timezones[14];

// Answers the time facets' questions about formats and names from its
// cache, and formats one directive with the facet's C-library locale.
template <class _CharT>
class __timepunct : public locale::facet {
 public:
  typedef _CharT __char_type;
  typedef __timepunct_cache<_CharT> __cache_type;

 protected:
  __cache_type* _M_data;
  __c_locale _M_c_locale_timepunct;
  // This is either the very pointer returned by _S_get_c_name or an array the facet owns. The two
  // are told apart by comparing addresses, not text.
  const char* _M_name_timepunct;

 public:
  static locale::id id;
  typedef __timepunct __facet_id_owner;

  explicit __timepunct(size_t __refs = 0)
      : facet(__refs), _M_data(0), _M_c_locale_timepunct(0), _M_name_timepunct(_S_get_c_name()) {
    _M_initialize_timepunct();
  }

  explicit __timepunct(__cache_type* __cache, size_t __refs = 0)
      : facet(__refs),
        _M_data(__cache),
        _M_c_locale_timepunct(0),
        _M_name_timepunct(_S_get_c_name()) {
    _M_initialize_timepunct();
  }

  explicit __timepunct(__c_locale __cloc, const char* __s, size_t __refs = 0)
      : facet(__refs), _M_data(0), _M_c_locale_timepunct(0), _M_name_timepunct(0) {
    // A name equal to the C name is replaced by the shared pointer instead of being copied; a copy
    // of it would be freed like other names, but the shared pointer must not be.
    if (strcmp(__s, _S_get_c_name()) != 0) {
      // The length includes the NUL, so the memcpy copies the terminator too.
      const size_t __len = strlen(__s) + 1;
      char* __tmp = new char[__len];
      memcpy(__tmp, __s, __len);
      _M_name_timepunct = __tmp;
    } else {
      _M_name_timepunct = _S_get_c_name();
    }
    _TESSEL_TRY { _M_initialize_timepunct(__cloc); }
    _TESSEL_CATCH(...) {
      // The destructor does not run for an object whose constructor throws, so the copied name has
      // to be released here.
      if (_M_name_timepunct != _S_get_c_name()) delete[] _M_name_timepunct;
      _TESSEL_RETHROW;
    }
  }

  // Formats with the C library into buf; an empty text when the result
  // does not fit.
  void _M_put(_CharT* __s, size_t __maxlen, const _CharT* __format, const tm* __tm) const throw();

  // These accessors copy pointers, not text. The caller supplies room for 2, 7 or 12 entries, and
  // the texts remain valid only as long as the facet's data does.
  void _M_date_formats(const _CharT** __date) const {
    __date[0] = _M_data->_M_date_format;
    __date[1] = _M_data->_M_date_era_format;
  }
  void _M_time_formats(const _CharT** __time) const {
    __time[0] = _M_data->_M_time_format;
    __time[1] = _M_data->_M_time_era_format;
  }
  void _M_date_time_formats(const _CharT** __dt) const {
    __dt[0] = _M_data->_M_date_time_format;
    __dt[1] = _M_data->_M_date_time_era_format;
  }
  void _M_am_pm_format(const _CharT*) const {}
  void _M_am_pm(const _CharT** __ampm) const {
    __ampm[0] = _M_data->_M_am;
    __ampm[1] = _M_data->_M_pm;
  }
  void _M_days(const _CharT** __days) const {
    for (int __i = 0; __i < 7; ++__i) __days[__i] = _M_data->_M_day[__i];
  }
  void _M_days_abbreviated(const _CharT** __days) const {
    for (int __i = 0; __i < 7; ++__i) __days[__i] = _M_data->_M_aday[__i];
  }
  void _M_months(const _CharT** __months) const {
    for (int __i = 0; __i < 12; ++__i) __months[__i] = _M_data->_M_month[__i];
  }
  void _M_months_abbreviated(const _CharT** __months) const {
    for (int __i = 0; __i < 12; ++__i) __months[__i] = _M_data->_M_amonth[__i];
  }

 protected:
  // _M_data is deleted even when it was passed to the constructor. A facet that uses a cache in
  // static storage must therefore never be destroyed, which a nonzero __refs arranges for facets
  // held by locales.
  virtual ~__timepunct() {
    if (_M_name_timepunct != _S_get_c_name()) delete[] _M_name_timepunct;
    delete _M_data;
    _S_destroy_c_locale(_M_c_locale_timepunct);
  }

  // Fills the cache: the "C" texts for a null locale, else the C
  // library's texts of cloc, kept alive by the facet's duplicate of it.
  void _M_initialize_timepunct(__c_locale __cloc = 0);

 private:
  __timepunct(const __timepunct&) = delete;
  __timepunct& operator=(const __timepunct&) = delete;
};

template <class _CharT>
locale::id __timepunct<_CharT>::id;

// The character types differ in the C library calls and texts they need, so both members are
// specialised; the declarations must come before any implicit instantiation.
template <>
void __timepunct<char>::_M_initialize_timepunct(__c_locale __cloc);
template <>
void __timepunct<char>::_M_put(char*, size_t, const char*, const tm*) const throw();
template <>
void __timepunct<wchar_t>::_M_initialize_timepunct(__c_locale __cloc);
template <>
void __timepunct<wchar_t>::_M_put(wchar_t*, size_t, const wchar_t*, const tm*) const throw();

// Time formatting: each directive goes to the C library on its own; the
// stream's width and fill play no part.
template <class _CharT, class _OutIter = ostreambuf_iterator<_CharT> >
class time_put : public locale::facet {
 public:
  typedef _CharT char_type;
  typedef _OutIter iter_type;

  static locale::id id;
  typedef time_put __facet_id_owner;

  explicit time_put(size_t __refs = 0) : facet(__refs) {}

  iter_type put(iter_type __s, ios_base& __io, char_type __fill, const tm* __tm,
                const _CharT* __beg, const _CharT* __end) const;

  // A zero __mod means no modifier. The call goes through the virtual do_put, as do the directives
  // of the pattern overload, so one override covers both forms.
  iter_type put(iter_type __s, ios_base& __io, char_type __fill, const tm* __tm, char __format,
                char __mod = 0) const {
    return this->do_put(__s, __io, __fill, __tm, __format, __mod);
  }

 protected:
  virtual ~time_put() {}

  virtual iter_type do_put(iter_type __s, ios_base& __io, char_type __fill, const tm* __tm,
                           char __format, char __mod) const;
};

template <class _CharT, class _OutIter>
locale::id time_put<_CharT, _OutIter>::id;

template <class _CharT, class _OutIter>
_OutIter time_put<_CharT, _OutIter>::put(iter_type __s, ios_base& __io, char_type __fill,
                                         const tm* __tm, const _CharT* __beg,
                                         const _CharT* __end) const {
  // The stream's locale, not the one this facet was taken from, decides which character counts as
  // '%'.
  const ctype<_CharT>& __ctype = use_facet<ctype<_CharT> >(__io._M_getloc());
  for (; __beg != __end; ++__beg) {
    // For "%H:%M" the loop calls do_put for 'H', copies ':' and calls do_put for 'M'. A character
    // with no narrow form yields 0 here and is copied unchanged.
    if (__ctype.narrow(*__beg, 0) != '%') {
      *__s = *__beg;
      ++__s;
      continue;
    }
    // A trailing '%', or a modifier with nothing after it, writes nothing.
    if (++__beg == __end) break;
    char __format = __ctype.narrow(*__beg, 0);
    char __mod = 0;
    if (__format == 'E' || __format == 'O') {
      // In "%Ex" the 'E' becomes the modifier and 'x' the directive. The bound is tested after
      // each step because the range need not end in a NUL.
      if (++__beg == __end) break;
      __mod = __format;
      __format = __ctype.narrow(*__beg, 0);
    }
    // __beg still stands on the directive character; the loop's own increment moves past it.
    __s = this->do_put(__s, __io, __fill, __tm, __format, __mod);
  }
  return __s;
}

template <class _CharT, class _OutIter>
_OutIter time_put<_CharT, _OutIter>::do_put(iter_type __s, ios_base& __io, char_type,
                                            const tm* __tm, char __format, char __mod) const {
  const locale& __loc = __io._M_getloc();
  const ctype<_CharT>& __ctype = use_facet<ctype<_CharT> >(__loc);
  const __timepunct<_CharT>& __tp = use_facet<__timepunct<_CharT> >(__loc);

  // Four elements hold '%', an optional modifier, the directive and the NUL.
  _CharT __fmt[4];
  __zarn_cxx::__time_directive(__ctype, __format, __mod, __fmt);
  // A text that does not fit comes back empty and writes nothing.
  _CharT __res[128];
  // 128 is the capacity in characters including the NUL, not in bytes, and must match the size of
  // __res.
  __tp._M_put(__res, 128, __fmt, __tm);
  return __ostreambuf_write(__s, __res,
                            static_cast<streamsize>(char_traits<_CharT>::length(__res)));
}

template <class _CharT, class _OutIter = ostreambuf_iterator<_CharT> >
class time_put_byname : public time_put<_CharT, _OutIter> {
 public:
  typedef _CharT char_type;
  typedef _OutIter iter_type;

  // Formatting needs nothing of the name: the stream's locale decides.
  explicit time_put_byname(const char*, size_t __refs = 0) : time_put<_CharT, _OutIter>(__refs) {}
  // Delegation to the constructor above keeps the two forms alike; neither one looks at the text.
  explicit time_put_byname(const string& __s, size_t __refs = 0)
      : time_put_byname(__s.c_str(), __refs) {}

 protected:
  virtual ~time_put_byname() {}
};

_TESSEL_BEGIN_NAMESPACE_CXX11

// Time parsing by conversion directive, with the names and formats of the
// locale's __timepunct. Fields are written only by directives that
// succeed; nothing is normalised or cross-checked.
template <class _CharT, class _InIter = istreambuf_iterator<_CharT> >
class time_get : public locale::facet, public time_base {
 public:
  typedef _CharT char_type;
  typedef _InIter iter_type;

  static locale::id id;
  typedef time_get __facet_id_owner;

  explicit time_get(size_t __refs = 0) : facet(__refs) {}

  // The public members forward to virtual do_ members, so parsing is customised by overriding
  // those.
  dateorder date_order() const { return this->do_date_order(); }

  iter_type get_time(iter_type __beg, iter_type __end, ios_base& __io, ios_base::iostate& __err,
                     tm* __tm) const {
    return this->do_get_time(__beg, __end, __io, __err, __tm);
  }
  iter_type get_date(iter_type __beg, iter_type __end, ios_base& __io, ios_base::iostate& __err,
                     tm* __tm) const {
    return this->do_get_date(__beg, __end, __io, __err, __tm);
  }
  iter_type get_weekday(iter_type __beg, iter_type __end, ios_base& __io, ios_base::iostate& __err,
                        tm* __tm) const {
    return this->do_get_weekday(__beg, __end, __io, __err, __tm);
  }
  iter_type get_monthname(iter_type __beg, iter_type __end, ios_base& __io,
                          ios_base::iostate& __err, tm* __tm) const {
    return this->do_get_monthname(__beg, __end, __io, __err, __tm);
  }
  iter_type get_year(iter_type __beg, iter_type __end, ios_base& __io, ios_base::iostate& __err,
                     tm* __tm) const {
    return this->do_get_year(__beg, __end, __io, __err, __tm);
  }
  iter_type get(iter_type __beg, iter_type __end, ios_base& __io, ios_base::iostate& __err,
                tm* __tm, char __format, char __mod = 0) const {
    return this->do_get(__beg, __end, __io, __err, __tm, __format, __mod);
  }
  // This overload walks a whole pattern and calls do_get for each directive; the pattern is a
  // range and needs no NUL.
  iter_type get(iter_type __beg, iter_type __end, ios_base& __io, ios_base::iostate& __err,
                tm* __tm, const char_type* __fmt, const char_type* __fmtend) const;

 protected:
  virtual ~time_get() {}

  // The answer is no_order whatever the locale's date format is, so callers cannot learn the order
  // of day, month and year from it.
  virtual dateorder do_date_order() const { return time_base::no_order; }
  virtual iter_type do_get_time(iter_type __beg, iter_type __end, ios_base& __io,
                                ios_base::iostate& __err, tm* __tm) const;
  virtual iter_type do_get_date(iter_type __beg, iter_type __end, ios_base& __io,
                                ios_base::iostate& __err, tm* __tm) const;
  virtual iter_type do_get_weekday(iter_type __beg, iter_type __end, ios_base& __io,
                                   ios_base::iostate& __err, tm* __tm) const;
  virtual iter_type do_get_monthname(iter_type __beg, iter_type __end, ios_base& __io,
                                     ios_base::iostate& __err, tm* __tm) const;
  virtual iter_type do_get_year(iter_type __beg, iter_type __end, ios_base& __io,
                                ios_base::iostate& __err, tm* __tm) const;
  // A virtual member of the small-buffer form only: the copy-on-write
  // form's table ends before it.
#if _TESSEL_USE_CXX11_ABI
  virtual
#endif
      iter_type
      do_get(iter_type __beg, iter_type __end, ios_base& __io, ios_base::iostate& __err, tm* __tm,
             char __format, char __mod) const;

 public:
  // These helpers are public because the free function templates in __zarn_cxx call them on the
  // facet.
  iter_type _M_extract_num(iter_type __beg, iter_type __end, int& __member, int __min, int __max,
                           size_t __len, ios_base& __io, ios_base::iostate& __err) const;
  iter_type _M_extract_name(iter_type __beg, iter_type __end, int& __member, const _CharT** __names,
                            size_t __indexlen, ios_base& __io, ios_base::iostate& __err) const;
  iter_type _M_extract_wday_or_month(iter_type __beg, iter_type __end, int& __member,
                                     const _CharT** __names, size_t __indexlen, ios_base& __io,
                                     ios_base::iostate& __err) const;
  iter_type _M_extract_via_format(iter_type __beg, iter_type __end, ios_base& __io,
                                  ios_base::iostate& __err, tm* __tm, const _CharT* __format) const;
};

template <class _CharT, class _InIter>
locale::id time_get<_CharT, _InIter>::id;

template <class _CharT, class _InIter>
_InIter time_get<_CharT, _InIter>::_M_extract_num(iter_type __beg, iter_type __end, int& __member,
                                                  int __min, int __max, size_t __len,
                                                  ios_base& __io, ios_base::iostate& __err) const {
  // The value is read into a local so that __member keeps its old contents on failure. Characters
  // consumed by a failed read are not given back.
  int __value = 0;
  size_t __count = 0;
  __beg = __zarn_cxx::__time_digits(use_facet<ctype<_CharT> >(__io._M_getloc()), __beg, __end,
                                    __min, __max, __len, __value, __count);
  if (__count)
    __member = __value;
  else
    __err |= ios_base::failbit;
  return __beg;
}

template <class _CharT, class _InIter>
_InIter time_get<_CharT, _InIter>::_M_extract_name(iter_type __beg, iter_type __end, int& __member,
                                                   const _CharT** __names, size_t __indexlen,
                                                   ios_base& __io, ios_base::iostate& __err) const {
  typedef char_traits<_CharT> __traits_type;
  const ctype<_CharT>& __ctype = use_facet<ctype<_CharT> >(__io._M_getloc());
  // There is one entry for each name, which suffices because an index is entered at most once.
  __num_scratch<int, 32> __scratch(__indexlen);
  int* __matches = __scratch.get();
  size_t __nmatches = 0;
  size_t __pos = 0;
  bool __valid = true;

  if (__beg != __end) {
    // The first letter may be in the name's own case or in upper case; the letters after it must
    // match exactly. "Monday" stored as "monday" is thus accepted in both forms, but "MONDAY" is
    // not.
    const _CharT __c = *__beg;
    for (size_t __i = 0; __i < __indexlen; ++__i)
      if (__c == __names[__i][0] || __c == __ctype.toupper(__names[__i][0]))
        __matches[__nmatches++] = static_cast<int>(__i);
  }

  // Candidates are narrowed one character at a time. For "Jun" among the English abbreviations,
  // 'J' keeps Jan, Jun and Jul, 'u' drops Jan and 'n' drops Jul. On leaving with one candidate,
  // __beg still stands on a character that has matched at __pos.
  while (__nmatches > 1) {
    // The shortest candidate bounds __pos, so the comparison below does not read beyond the end of
    // a name.
    size_t __minlen = __traits_type::length(__names[__matches[0]]);
    for (size_t __i = 1; __i < __nmatches; ++__i) {
      const size_t __l = __traits_type::length(__names[__matches[__i]]);
      if (__l < __minlen) __minlen = __l;
    }
    ++__beg;
    ++__pos;
    if (__pos < __minlen && __beg != __end) {
      const _CharT __c = *__beg;
      for (size_t __i = 0; __i < __nmatches;) {
        // A dropped entry is overwritten by the last one and __i stays put, because the entry
        // moved in has not been compared yet. The order of the candidates is lost, which does not
        // matter here.
        if (__names[__matches[__i]][__pos] != __c)
          __matches[__i] = __matches[--__nmatches];
        else
          ++__i;
      }
    } else {
      // Several candidates remain although the shortest name or the input has ended; nothing can
      // separate them any more, so the read fails.
      __valid = false;
      break;
    }
  }

  if (__valid && __nmatches == 1) {
    // This steps over the character already matched during the narrowing, or over the first letter
    // when that alone left one candidate.
    ++__beg;
    ++__pos;
    const _CharT* __name = __names[__matches[0]];
    const size_t __len = __traits_type::length(__name);
    while (__pos < __len && __beg != __end && __name[__pos] == *__beg) {
      ++__beg;
      ++__pos;
    }
    // The whole name is required: "Mo" for "Mon" fails, with both characters consumed.
    if (__len == __pos)
      __member = __matches[0];
    else
      __valid = false;
  } else {
    __valid = false;
  }
  if (!__valid) __err |= ios_base::failbit;
  return __beg;
}

template <class _CharT, class _InIter>
_InIter time_get<_CharT, _InIter>::_M_extract_wday_or_month(iter_type __beg, iter_type __end,
                                                            int& __member, const _CharT** __names,
                                                            size_t __indexlen, ios_base& __io,
                                                            ios_base::iostate& __err) const {
  typedef char_traits<_CharT> __traits_type;
  const ctype<_CharT>& __ctype = use_facet<ctype<_CharT> >(__io._M_getloc());
  // The abbreviated names first, then the full ones.
  const size_t __count = 2 * __indexlen;
  // Matches and lengths are parallel arrays of 2 * __indexlen entries, 14 for weekdays and 24 for
  // months, and must be changed together.
  __num_scratch<int, 32> __match_scratch(__count);
  __num_scratch<size_t, 32> __len_scratch(__count);
  int* __matches = __match_scratch.get();
  size_t* __lengths = __len_scratch.get();
  size_t __nmatches = 0;
  size_t __pos = 0;

  if (__beg != __end) {
    const _CharT __c = *__beg;
    for (size_t __i = 0; __i < __count; ++__i)
      if (__c == __names[__i][0] || __c == __ctype.toupper(__names[__i][0]))
        __matches[__nmatches++] = static_cast<int>(__i);
  }
  if (__nmatches) {
    // The first letter has been checked by the selection above, so matching goes on from position
    // 1. Without a candidate nothing is consumed.
    ++__beg;
    __pos = 1;
    for (size_t __i = 0; __i < __nmatches; ++__i)
      __lengths[__i] = __traits_type::length(__names[__matches[__i]]);
  }

  for (; __beg != __end; ++__beg, (void)++__pos) {
    const _CharT __c = *__beg;
    size_t __complete = 0;
    for (size_t __i = 0; __i < __nmatches;) {
      // A name that is already complete stays in the list while longer ones go on matching, as
      // "Mon" does while "Monday" is being read.
      if (__lengths[__i] <= __pos) {
        ++__complete;
        ++__i;
      } else if (__names[__matches[__i]][__pos] != __c) {
        // The last entry fills the gap, its length included, and is examined next because __i does
        // not advance.
        --__nmatches;
        __matches[__i] = __matches[__nmatches];
        __lengths[__i] = __lengths[__nmatches];
      } else {
        ++__i;
      }
    }
    // The loop ends before consuming the character when no unfinished name wants it. In "Mon 3"
    // the space removes "Monday", leaves the complete "Mon" and stays unread. An empty list ends
    // the loop here too.
    if (__complete == __nmatches) break;
  }

  // Exactly the characters read must form a name. "Monday" leaves two candidates of lengths 3 and
  // 6 with __pos 6 and is accepted; "Mond " leaves only "Mon" with length 3 against __pos 4 and
  // fails.
  if ((__nmatches == 1 && __lengths[0] == __pos) ||
      (__nmatches == 2 && (__lengths[0] == __pos || __lengths[1] == __pos))) {
    // With two candidates the first is taken, on the footing that they are the short and full form
    // of one name. Both halves reduce to the same index: 8 for "Monday" gives 8 - 7 = 1, the index
    // of "Mon".
    const size_t __m = static_cast<size_t>(__matches[0]);
    __member = static_cast<int>(__m >= __indexlen ? __m - __indexlen : __m);
  } else {
    __err |= ios_base::failbit;
  }
  return __beg;
}

_TESSEL_END_NAMESPACE_CXX11
}  // namespace std

namespace __zarn_cxx {
// The body of time_get's _M_extract_via_format, at a nesting depth of
// expanded formats.
template <class _Facet, class _InIter, class _CharT>
_InIter __time_extract_via_format(const _Facet& __facet, _InIter __beg, _InIter __end,
                                  std::ios_base& __io, std::ios_base::iostate& __err, tm* __tm,
                                  const _CharT* __format, int __depth) {
  using namespace std;
  // Depth 0 is the caller's format, so depths 0 to 4 are parsed and depth 5 fails. A "%c" whose
  // locale format contains "%T" reaches depth 2.
  if (__depth > __zarn_cxx::__time_max_nesting) {
    __err |= ios_base::failbit;
    return __beg;
  }
  const locale& __loc = __io._M_getloc();
  const __timepunct<_CharT>& __tp = use_facet<__timepunct<_CharT> >(__loc);
  const ctype<_CharT>& __ctype = use_facet<ctype<_CharT> >(__loc);
  const size_t __len = char_traits<_CharT>::length(__format);

  // Errors are gathered apart from __err, so bits the caller had set do not stop the loop before
  // it starts.
  ios_base::iostate __tmperr = ios_base::goodbit;
  size_t __i = 0;
  // The loop also ends when the input runs out, so the body may read *__beg at least once without
  // testing it.
  for (; __beg != __end && __i < __len && !__tmperr; ++__i) {
    if (__ctype.narrow(__format[__i], 0) != '%') {
      // Literal format characters match exactly.
      if (__format[__i] == *__beg)
        ++__beg;
      else
        __tmperr |= ios_base::failbit;
      continue;
    }
    // The format is NUL-terminated: a trailing '%' or modifier reads the
    // NUL, which no directive matches.
    char __c = __ctype.narrow(__format[++__i], 0);
    // A modifier is skipped and has no further effect: "%Ey" is parsed as "%y".
    if (__c == 'E' || __c == 'O') __c = __ctype.narrow(__format[++__i], 0);
    int __mem = 0;
    // Twelve entries serve the months; the weekdays use the first seven.
    const _CharT* __names[12];
    const _CharT* __formats[2];
    _CharT __wfmt[10];
    switch (__c) {
      case 'a':
      case 'A':
        if (__c == 'a')
          __tp._M_days_abbreviated(__names);
        else
          __tp._M_days(__names);
        // The directive fixes the form: "%a" looks at the abbreviations and "%A" at the full
        // names, unlike get_weekday, which accepts either.
        __beg = __facet._M_extract_name(__beg, __end, __mem, __names, 7, __io, __tmperr);
        if (!__tmperr) __tm->tm_wday = __mem;
        break;
      case 'h':
      case 'b':
      case 'B':
        if (__c == 'B')
          __tp._M_months(__names);
        else
          __tp._M_months_abbreviated(__names);
        __beg = __facet._M_extract_name(__beg, __end, __mem, __names, 12, __io, __tmperr);
        if (!__tmperr) __tm->tm_mon = __mem;
        break;
      case 'c':
      case 'x':
      case 'X':
        // The locale's own formats.
        if (__c == 'c')
          __tp._M_date_time_formats(__formats);
        else if (__c == 'x')
          __tp._M_date_formats(__formats);
        else
          __tp._M_time_formats(__formats);
        // The recursion reports into __tmperr, so a failure in the nested format stops this loop
        // as well. Fields stored before the failure keep their new values.
        __beg = __time_extract_via_format(__facet, __beg, __end, __io, __tmperr, __tm, __formats[0],
                                          __depth + 1);
        break;
      case 'C':
        // A century alone.
        __beg = __facet._M_extract_num(__beg, __end, __mem, 0, 99, 2, __io, __tmperr);
        // "20" gives 20 * 100 - 1900 = 100, the year 2000; the field is overwritten as a whole.
        if (!__tmperr) __tm->tm_year = __mem * 100 - 1900;
        break;
      case 'y':
        __beg = __facet._M_extract_num(__beg, __end, __mem, 0, 99, 2, __io, __tmperr);
        if (!__tmperr) __tm->tm_year = __zarn_cxx::__time_two_digit_year(__mem);
        break;
      case 'Y':
        // The year as written: "23" is the year 23.
        __beg = __facet._M_extract_num(__beg, __end, __mem, 0, 9999, 4, __io, __tmperr);
        if (!__tmperr) __tm->tm_year = __mem - 1900;
        break;
      case 'd':
        __beg = __facet._M_extract_num(__beg, __end, __mem, 1, 31, 2, __io, __tmperr);
        if (!__tmperr) __tm->tm_mday = __mem;
        break;
      case 'e':
        // %d with leading spaces allowed.
        while (__beg != __end && __ctype.is(ctype_base::space, *__beg)) ++__beg;
        __beg = __facet._M_extract_num(__beg, __end, __mem, 1, 31, 2, __io, __tmperr);
        if (!__tmperr) __tm->tm_mday = __mem;
        break;
      case 'D':
      case 'R':
      case 'T': {
        // Fixed combinations of other directives.
        const char* const __f = __c == 'D' ? "%m/%d/%y" : __c == 'R' ? "%H:%M" : "%H:%M:%S";
        // The count strlen + 1 widens the NUL too, which the nested call needs to find the end.
        // The longest of the three formats takes 9 of the 10 elements.
        __ctype.widen(__f, __f + strlen(__f) + 1, __wfmt);
        __beg = __time_extract_via_format(__facet, __beg, __end, __io, __tmperr, __tm, __wfmt,
                                          __depth + 1);
        break;
      }
      case 'H':
      case 'I':
        // 'H' accepts 0 to 23 and 'I' 1 to 12; both are stored in tm_hour as read.
        __beg = __facet._M_extract_num(__beg, __end, __mem, __c == 'H' ? 0 : 1,
                                       __c == 'H' ? 23 : 12, 2, __io, __tmperr);
        if (!__tmperr) __tm->tm_hour = __mem;
        break;
      case 'm':
        __beg = __facet._M_extract_num(__beg, __end, __mem, 1, 12, 2, __io, __tmperr);
        // Months are written from 1 but tm_mon counts from 0, so "12" is stored as 11.
        if (!__tmperr) __tm->tm_mon = __mem - 1;
        break;
      case 'M':
        __beg = __facet._M_extract_num(__beg, __end, __mem, 0, 59, 2, __io, __tmperr);
        if (!__tmperr) __tm->tm_min = __mem;
        break;
      case 'n':
      case 't':
        if (__ctype.narrow(*__beg, 0) == (__c == 'n' ? '\n' : '\t'))
          ++__beg;
        else
          __tmperr |= ios_base::failbit;
        break;
      case 'S':
        // The limit of 60 rather than 59 admits a leap second.
        __beg = __facet._M_extract_num(__beg, __end, __mem, 0, 60, 2, __io, __tmperr);
        if (!__tmperr) __tm->tm_sec = __mem;
        break;
      case 'Z':
        // The zone and a GMT offset are read and dropped.
        if (__ctype.is(ctype_base::upper, *__beg)) {
          int __tmp = 0;
          __beg = __facet._M_extract_name(
              __beg, __end, __tmp, __timepunct_cache<_CharT>::_S_timezones, 14, __io, __tmperr);
          // An offset is looked for only after the table's first zone. Its hours and minutes
          // follow each other without a separator, so "+0530" is read as 05 and then 30.
          if (__beg != __end && !__tmperr && __tmp == 0 &&
              (*__beg == __ctype.widen('-') || *__beg == __ctype.widen('+'))) {
            ++__beg;
            __beg = __facet._M_extract_num(__beg, __end, __tmp, 0, 23, 2, __io, __tmperr);
            __beg = __facet._M_extract_num(__beg, __end, __tmp, 0, 59, 2, __io, __tmperr);
          }
        } else {
          __tmperr |= ios_base::failbit;
        }
        break;
      default:
        __tmperr |= ios_base::failbit;
    }
  }
  // A format with characters left over is a failure: "12" against "%H:%M" stores the hour, then
  // stops at index 2 of 5. An empty format matches without reading anything.
  if (__tmperr || __i != __len) __err |= ios_base::failbit;
  return __beg;
}
}  // namespace __zarn_cxx

namespace std {
_TESSEL_BEGIN_NAMESPACE_CXX11

template <class _CharT, class _InIter>
_InIter time_get<_CharT, _InIter>::_M_extract_via_format(iter_type __beg, iter_type __end,
                                                         ios_base& __io, ios_base::iostate& __err,
                                                         tm* __tm, const _CharT* __format) const {
  // Formats given from outside start at depth 0, so the whole nesting allowance is available.
  return __zarn_cxx::__time_extract_via_format(*this, __beg, __end, __io, __err, __tm, __format, 0);
}

template <class _CharT, class _InIter>
_InIter time_get<_CharT, _InIter>::do_get_time(iter_type __beg, iter_type __end, ios_base& __io,
                                               ios_base::iostate& __err, tm* __tm) const {
  const __timepunct<_CharT>& __tp = use_facet<__timepunct<_CharT> >(__io._M_getloc());
  const _CharT* __times[2];
  __tp._M_time_formats(__times);
  // Element 0 is the plain format; the era format at element 1 is fetched but not used. Errors are
  // added to __err, which is not cleared first.
  __beg = _M_extract_via_format(__beg, __end, __io, __err, __tm, __times[0]);
  if (__beg == __end) __err |= ios_base::eofbit;
  return __beg;
}

template <class _CharT, class _InIter>
_InIter time_get<_CharT, _InIter>::do_get_date(iter_type __beg, iter_type __end, ios_base& __io,
                                               ios_base::iostate& __err, tm* __tm) const {
  const __timepunct<_CharT>& __tp = use_facet<__timepunct<_CharT> >(__io._M_getloc());
  const _CharT* __dates[2];
  __tp._M_date_formats(__dates);
  __beg = _M_extract_via_format(__beg, __end, __io, __err, __tm, __dates[0]);
  if (__beg == __end) __err |= ios_base::eofbit;
  return __beg;
}

template <class _CharT, class _InIter>
_InIter time_get<_CharT, _InIter>::do_get_weekday(iter_type __beg, iter_type __end, ios_base& __io,
                                                  ios_base::iostate& __err, tm* __tm) const {
  const __timepunct<_CharT>& __tp = use_facet<__timepunct<_CharT> >(__io._M_getloc());
  // The layout is the one _M_extract_wday_or_month expects: abbreviations at 0 to 6 and full names
  // at 7 to 13, so that subtracting 7 maps the second half onto the first.
  const _CharT* __days[14];
  __tp._M_days_abbreviated(__days);
  __tp._M_days(__days + 7);
  return __zarn_cxx::__time_get_name(*this, __beg, __end, __io, __err, __days, 7, __tm->tm_wday);
}

template <class _CharT, class _InIter>
_InIter time_get<_CharT, _InIter>::do_get_monthname(iter_type __beg, iter_type __end,
                                                    ios_base& __io, ios_base::iostate& __err,
                                                    tm* __tm) const {
  const __timepunct<_CharT>& __tp = use_facet<__timepunct<_CharT> >(__io._M_getloc());
  // The same layout with 12 names in each half: abbreviations first, full names from index 12.
  const _CharT* __months[24];
  __tp._M_months_abbreviated(__months);
  __tp._M_months(__months + 12);
  return __zarn_cxx::__time_get_name(*this, __beg, __end, __io, __err, __months, 12, __tm->tm_mon);
}

template <class _CharT, class _InIter>
_InIter time_get<_CharT, _InIter>::do_get_year(iter_type __beg, iter_type __end, ios_base& __io,
                                               ios_base::iostate& __err, tm* __tm) const {
  // Four digits, or two read as %y reads them.
  int __year = 0;
  size_t __count = 0;
  __beg = __zarn_cxx::__time_digits(use_facet<ctype<_CharT> >(__io._M_getloc()), __beg, __end, 0,
                                    9999, 4, __year, __count);
  // The number of digits, not the value, selects the reading: "0023" is the year 23 and stores
  // -1877, while "23" is 2023 and stores 123. One or three digits fail, and tm_year is left alone.
  if (__count == 4)
    __tm->tm_year = __year - 1900;
  else if (__count == 2)
    __tm->tm_year = __zarn_cxx::__time_two_digit_year(__year);
  else
    __err |= ios_base::failbit;
  if (__beg == __end) __err |= ios_base::eofbit;
  return __beg;
}

template <class _CharT, class _InIter>
_InIter time_get<_CharT, _InIter>::do_get(iter_type __beg, iter_type __end, ios_base& __io,
                                          ios_base::iostate& __err, tm* __tm, char __format,
                                          char __mod) const {
  const ctype<_CharT>& __ctype = use_facet<ctype<_CharT> >(__io._M_getloc());
  // Unlike the get_ functions, this discards whatever __err held before, so afterwards the state
  // describes this directive alone.
  __err = ios_base::goodbit;
  _CharT __fmt[4];
  __zarn_cxx::__time_directive(__ctype, __format, __mod, __fmt);
  __beg = _M_extract_via_format(__beg, __end, __io, __err, __tm, __fmt);
  // End of input is reported whether the directive succeeded or not; get stops on it because the
  // state is then no longer goodbit.
  if (__beg == __end) __err |= ios_base::eofbit;
  return __beg;
}

template <class _CharT, class _InIter>
_InIter time_get<_CharT, _InIter>::get(iter_type __s, iter_type __end, ios_base& __io,
                                       ios_base::iostate& __err, tm* __tm, const char_type* __fmt,
                                       const char_type* __fmtend) const {
  const ctype<_CharT>& __ctype = use_facet<ctype<_CharT> >(__io._M_getloc());
  __err = ios_base::goodbit;
  // Any bit ends the loop, including an eofbit set by do_get after a successful last field.
  while (__fmt != __fmtend && __err == ios_base::goodbit) {
    if (__s == __end) {
      // Pattern characters are left but the input is used up, so both bits are set; *__s may then
      // be read below without a further test.
      __err = ios_base::eofbit | ios_base::failbit;
      break;
    }
    if (__ctype.narrow(*__fmt, 0) == '%') {
      // A '%' or a modifier at the end of the pattern is a failure here, whereas time_put::put
      // silently writes nothing for it.
      if (++__fmt == __fmtend) {
        __err = ios_base::failbit;
        break;
      }
      char __format = __ctype.narrow(*__fmt, 0);
      char __mod = 0;
      if (__format == 'E' || __format == 'O') {
        if (++__fmt == __fmtend) {
          __err = ios_base::failbit;
          break;
        }
        __mod = __format;
        __format = __ctype.narrow(*__fmt, 0);
      }
      // do_get clears __err first; no information is lost, since the loop condition has
      // established that it was goodbit.
      __s = this->do_get(__s, __end, __io, __err, __tm, __format, __mod);
      // With or without a modifier, __fmt stands on the directive character at this point and one
      // step passes it.
      ++__fmt;
    } else if (__ctype.is(ctype_base::space, *__fmt)) {
      // A run of format spaces matches any run of input spaces, also none.
      while (++__fmt != __fmtend && __ctype.is(ctype_base::space, *__fmt)) {
      }
      while (__s != __end && __ctype.is(ctype_base::space, *__s)) ++__s;
    } else if (__ctype.tolower(*__s) == __ctype.tolower(*__fmt) ||
               __ctype.toupper(*__s) == __ctype.toupper(*__fmt)) {
      // Literal characters match without regard to case, by lower or by upper form, so a 'T' in
      // the pattern accepts 't'. Literals in a locale's own formats must match exactly.
      ++__s;
      ++__fmt;
    } else {
      // The mismatching character stays unread, and the returned iterator points to it.
      __err = ios_base::failbit;
      break;
    }
  }
  return __s;
}

template <class _CharT, class _InIter = istreambuf_iterator<_CharT> >
class time_get_byname : public time_get<_CharT, _InIter> {
 public:
  typedef _CharT char_type;
  typedef _InIter iter_type;

  // Parsing reads the stream's locale: the name plays no part.
  explicit time_get_byname(const char*, size_t __refs = 0) : time_get<_CharT, _InIter>(__refs) {}
  // This only forwards the name, which the other constructor ignores.
  explicit time_get_byname(const string& __s, size_t __refs = 0)
      : time_get_byname(__s.c_str(), __refs) {}

 protected:
  virtual ~time_get_byname() {}
};

_TESSEL_END_NAMESPACE_CXX11

extern template struct __timepunct_cache<char>;
extern template struct __timepunct_cache<wchar_t>;
// Units that include this header link to the library's instantiations of these classes for char
// and wchar_t; other character or iterator types are instantiated where they are used.
extern template class __timepunct<char>;
extern template class __timepunct<wchar_t>;
extern template class time_put<char>;
extern template class time_put<wchar_t>;
extern template class time_put_byname<char>;
#if !_TESSEL_USE_CXX11_ABI
// The wide form's string constructor exists for the copy-on-write string
// only: a small-buffer unit builds its own copy of the class.
extern template class time_put_byname<wchar_t>;
#endif
extern template class time_get<char>;
extern template class time_get<wchar_t>;
extern template class time_get_byname<char>;
extern template class time_get_byname<wchar_t>;
// The lookup functions are declared extern along with the facets, so that ordinary calls do not
// generate code of their own in each unit.
extern template const __timepunct<char>& use_facet<__timepunct<char> >(const locale&);
extern template const __timepunct<wchar_t>& use_facet<__timepunct<wchar_t> >(const locale&);
extern template const time_put<char>& use_facet<time_put<char> >(const locale&);
extern template const time_put<wchar_t>& use_facet<time_put<wchar_t> >(const locale&);
extern template const time_get<char>& use_facet<time_get<char> >(const locale&);
extern template const time_get<wchar_t>& use_facet<time_get<wchar_t> >(const locale&);
extern template bool has_facet<__timepunct<char> >(const locale&) noexcept;
extern template bool has_facet<__timepunct<wchar_t> >(const locale&) noexcept;
extern template bool has_facet<time_put<char> >(const locale&) noexcept;
extern template bool has_facet<time_put<wchar_t> >(const locale&) noexcept;
extern template bool has_facet<time_get<char> >(const locale&) noexcept;
extern template bool has_facet<time_get<wchar_t> >(const locale&) noexcept;

}  // namespace std

#endif
