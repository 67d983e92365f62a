// money_get and money_put: monetary amounts read from and written to
// stream-buffer iterators in the order of the locale's monetary patterns,
// with the punctuation taken from the locale's monetary cache. Amounts are
// digit strings in units of the smallest currency unit, or long doubles of
// the same value. Both exist once per string ABI.
#ifndef _TESSEL_LOCALE_MONEY_H
#define _TESSEL_LOCALE_MONEY_H

#include <__tessel/abi_mode.h>
#include <__tessel/c_locale.h>
#include <__tessel/config.h>
#include <__tessel/ctype.h>
#include <__tessel/ios_base.h>
#include <__tessel/locale_classes.h>
#include <__tessel/locale_num.h>
#include <__tessel/locale_punct.h>
#include <__tessel/streambuf_iterator.h>
#include <string>

namespace std {

// Reads and writes money by walking the four parts of a locale pattern, with one worker template
// for each direction, instantiated separately for international and local punctuation. Reading
// reduces the text to a narrow digit string such as "-123456", which is then converted to a long
// double or widened; writing takes digits, formatting a long double into them first, and splits
// them at the decimal point. Neither direction scales the number: with two fractional places,
// 123456 stands for 1,234.56. Punctuation, flags and width come from the stream passed in, and the
// writer leaves its width at zero.
_TESSEL_BEGIN_NAMESPACE_CXX11

template <class _CharT, class _InIter = istreambuf_iterator<_CharT> >
class money_get : public locale::facet {
 public:
  typedef _CharT char_type;
  typedef _InIter iter_type;
  typedef basic_string<_CharT> string_type;

  static locale::id id;
  // A derived facet inherits this typedef together with id, so in it the name still means
  // money_get, the class that declares the id.
  typedef money_get __facet_id_owner;

  // With refs at zero the locales holding the facet delete it when the last one lets go; a nonzero
  // count leaves its lifetime to the creator.
  explicit money_get(size_t __refs = 0) : facet(__refs) {}

  iter_type get(iter_type __s, iter_type __end, bool __intl, ios_base& __io,
                ios_base::iostate& __err, long double& __units) const {
    return this->do_get(__s, __end, __intl, __io, __err, __units);
  }
  iter_type get(iter_type __s, iter_type __end, bool __intl, ios_base& __io,
                ios_base::iostate& __err, string_type& __digits) const {
    return this->do_get(__s, __end, __intl, __io, __err, __digits);
  }

 protected:
  virtual ~money_get() {}

  // Both overloads run _M_extract themselves, so overriding one does not change what the other
  // reads.
  virtual iter_type do_get(iter_type __s, iter_type __end, bool __intl, ios_base& __io,
                           ios_base::iostate& __err, long double& __units) const;
  virtual iter_type do_get(iter_type __s, iter_type __end, bool __intl, ios_base& __io,
                           ios_base::iostate& __err, string_type& __digits) const;

  // Reads an amount in the order of the negative pattern into units: an
  // optional '-' and the digits, leading zeros dropped. Left unchanged on
  // failure.
  template <bool _Intl>
  iter_type _M_extract(iter_type __s, iter_type __end, ios_base& __io, ios_base::iostate& __err,
                       string& __units) const;
};

template <class _CharT, class _InIter>
locale::id money_get<_CharT, _InIter>::id;

// Makes a single pass, since an input iterator cannot go back: characters taken before a mismatch
// stay consumed. With the pattern sign, symbol, none, value and two fractional places,
// "-$1,234.56" gives "-123456".
template <class _CharT, class _InIter>
template <bool _Intl>
_InIter money_get<_CharT, _InIter>::_M_extract(iter_type __beg, iter_type __end, ios_base& __io,
                                               ios_base::iostate& __err, string& __units) const {
  typedef money_base __mb;
  const locale& __loc = __io._M_getloc();
  const ctype<_CharT>& __ctype = use_facet<ctype<_CharT> >(__loc);
  const __moneypunct_cache<_CharT, _Intl>& __lc = __use_moneypunct_cache<_CharT, _Intl>(__loc);
  const bool __showbase = (__io.flags() & ios_base::showbase) != 0;
  // When both signs have a spelling, the text must show one of them; with an empty spelling, a
  // missing sign has a meaning of its own.
  const bool __mandatory_sign = __lc._M_positive_sign_size && __lc._M_negative_sign_size;
  // The sign is unknown until it has been read, so one pattern has to serve positive amounts too.
  const __mb::pattern __p = __lc._M_neg_format;

  bool __negative = false;
  size_t __sign_size = 0;
  // Digits counted since the last separator, and before the decimal point.
  size_t __n = 0;
  size_t __last_pos = 0;
  bool __valid = true;
  bool __dec_found = false;
  string __groups;
  if (__lc._M_use_grouping) __groups.reserve(32);
  string __res;
  __res.reserve(32);

  for (int __i = 0; __i < 4 && __valid; ++__i) {
    const __mb::part __which = static_cast<__mb::part>(__p.field[__i]);
    switch (__which) {
      case __mb::symbol: {
        // Examined where it may stand between other parts; elsewhere an
        // optional symbol is not looked for.
        const bool __examine =
            __showbase || __sign_size > 1 || __i == 0 ||
            (__i == 1 && (__mandatory_sign || __p.field[0] == static_cast<char>(__mb::sign) ||
                          __p.field[2] == static_cast<char>(__mb::space))) ||
            (__i == 2 && (__p.field[3] == static_cast<char>(__mb::value) ||
                          (__mandatory_sign && __p.field[3] == static_cast<char>(__mb::sign))));
        // Suppose the pattern is sign, value, none, symbol and showbase is off. After a
        // one-character sign a trailing "$" is left unread, but if the sign is "()" the symbol has
        // to be taken here, or the closing parenthesis behind it could not be matched.
        if (__examine) {
          const size_t __len = __lc._M_curr_symbol_size;
          size_t __j = 0;
          for (; __beg != __end && __j < __len && *__beg == __lc._M_curr_symbol[__j];
               ++__beg, (void)++__j) {
          }
          // A symbol that matched in part fails even when it is optional, because its characters
          // are already consumed. One that is wholly absent fails only under showbase.
          if (__j != __len && (__j != 0 || __showbase)) __valid = false;
        }
        break;
      }
      case __mb::sign:
        // Only the first character of a sign is matched here; the size is kept so that the rest
        // can be checked at the end. The positive sign is tried first and wins if both begin
        // alike.
        if (__lc._M_positive_sign_size && __beg != __end && *__beg == __lc._M_positive_sign[0]) {
          __sign_size = __lc._M_positive_sign_size;
          ++__beg;
        } else if (__lc._M_negative_sign_size && __beg != __end &&
                   *__beg == __lc._M_negative_sign[0]) {
          __negative = true;
          __sign_size = __lc._M_negative_sign_size;
          ++__beg;
        } else if (__lc._M_positive_sign_size && !__lc._M_negative_sign_size) {
          // Only the positive sign is spelled: its absence means negative.
          __negative = true;
        } else if (__mandatory_sign) {
          __valid = false;
        }
        break;
      case __mb::value:
        // The breaks in this loop leave the loop, not the switch, and the character that caused
        // them stays unread for the next part.
        for (; __beg != __end; ++__beg) {
          const _CharT __c = *__beg;
          const int __d = __find_atom(__lc._M_atoms + __mb::_S_zero, 10, __c);
          if (__d >= 0) {
            // Digits are stored as narrow characters whatever the stream's type, which the zero
            // stripping and the conversion to long double rely on.
            __res += __mb::_S_atoms[__mb::_S_zero + __d];
            ++__n;
          } else if (__c == __lc._M_decimal_point && !__dec_found) {
            // In a locale without fractional places the decimal point ends the amount.
            if (__lc._M_frac_digits <= 0) break;
            // The last integral group is set aside so that the count can start again for the
            // fraction: in "1,234.56" this saves 3, and the count ends at 2.
            __last_pos = __n;
            __n = 0;
            __dec_found = true;
          } else if (__lc._M_use_grouping && __c == __lc._M_thousands_sep && !__dec_found) {
            // A separator needs digits before it, so a leading one or two in a row, as in "1,,2",
            // fail.
            if (__n == 0) {
              __valid = false;
              break;
            }
            __groups += __group_count(__n);
            __n = 0;
          } else {
            break;
          }
        }
        // One digit on either side of the decimal point is enough: ".50" is accepted as 50.
        if (__res.empty()) __valid = false;
        break;
      case __mb::space:
      case __mb::none:
        // A space part needs one space; both take further ones.
        if (__which == __mb::space) {
          if (__beg != __end && __ctype.is(ctype_base::space, *__beg))
            ++__beg;
          else
            __valid = false;
        }
        // After the last part, white space beyond what the pattern requires is left in the input
        // for the next read.
        if (__i != 3)
          for (; __beg != __end && __ctype.is(ctype_base::space, *__beg); ++__beg) {
          }
        break;
    }
  }

  // The rest of a sign longer than one character follows everything.
  if (__sign_size > 1 && __valid) {
    const _CharT* __sign = __negative ? __lc._M_negative_sign : __lc._M_positive_sign;
    size_t __j = 1;
    for (; __beg != __end && __j < __sign_size && *__beg == __sign[__j]; ++__beg, (void)++__j) {
    }
    if (__j != __sign_size) __valid = false;
  }

  if (__valid) {
    if (__res.size() > 1) {
      // "0012" becomes "12". A text of zeros finds no other digit and keeps its last one, so the
      // amount never becomes empty.
      const size_t __first = __res.find_first_not_of('0');
      __res.erase(0, __first == string::npos ? __res.size() - 1 : __first);
    }
    // A negative zero is zero.
    if (__negative && __res[0] != '0') __res.insert(__res.begin(), '-');
    // Grouping is checked only if a separator was read, so "1234.56" passes without any. The group
    // still open is added first: the one saved at the decimal point, or the running count if there
    // was no point.
    if (!__groups.empty()) {
      __groups += __group_count(__dec_found ? __last_pos : __n);
      // A mismatch is reported, and the amount still delivered.
      if (!__verify_grouping(__lc._M_grouping, __lc._M_grouping_size, __groups))
        __err |= ios_base::failbit;
    }
    // A decimal point demands the exact number of places: with two, "1.5" fails. Without a point
    // nothing is scaled, so "12" is 12 of the smallest unit while "12.00" is 1200.
    if (__dec_found && __n != static_cast<size_t>(__lc._M_frac_digits)) __valid = false;
  }

  if (!__valid)
    __err |= ios_base::failbit;
  else
    __units.swap(__res);
  // Reaching the end is reported for good and failed reads alike, on top of the bits already set.
  if (__beg == __end) __err |= ios_base::eofbit;
  return __beg;
}

template <class _CharT, class _InIter>
_InIter money_get<_CharT, _InIter>::do_get(iter_type __beg, iter_type __end, bool __intl,
                                           ios_base& __io, ios_base::iostate& __err,
                                           long double& __units) const {
  string __str;
  __beg = __intl ? _M_extract<true>(__beg, __end, __io, __err, __str)
                 : _M_extract<false>(__beg, __end, __io, __err, __str);
  // An empty text (a failed read) stores 0 and sets failbit alone.
  __convert_to_v(__str.c_str(), __units, __err, _S_get_c_locale());
  return __beg;
}

template <class _CharT, class _InIter>
_InIter money_get<_CharT, _InIter>::do_get(iter_type __beg, iter_type __end, bool __intl,
                                           ios_base& __io, ios_base::iostate& __err,
                                           string_type& __digits) const {
  const ctype<_CharT>& __ctype = use_facet<ctype<_CharT> >(__io._M_getloc());
  string __str;
  __beg = __intl ? _M_extract<true>(__beg, __end, __io, __err, __str)
                 : _M_extract<false>(__beg, __end, __io, __err, __str);
  // A successful read has at least one digit, so empty means failure, and the caller's string is
  // then left as it was.
  if (!__str.empty()) {
    __digits.resize(__str.size());
    __ctype.widen(__str.data(), __str.data() + __str.size(), &__digits[0]);
  }
  return __beg;
}

// The long double overload formats its amount and then shares _M_insert with the string overload.
// It does not go through the virtual string overload, so overriding that one leaves it unaffected.
template <class _CharT, class _OutIter = ostreambuf_iterator<_CharT> >
class money_put : public locale::facet {
 public:
  typedef _CharT char_type;
  typedef _OutIter iter_type;
  typedef basic_string<_CharT> string_type;

  static locale::id id;
  typedef money_put __facet_id_owner;

  explicit money_put(size_t __refs = 0) : facet(__refs) {}

  iter_type put(iter_type __s, bool __intl, ios_base& __io, char_type __fill,
                long double __units) const {
    return this->do_put(__s, __intl, __io, __fill, __units);
  }
  iter_type put(iter_type __s, bool __intl, ios_base& __io, char_type __fill,
                const string_type& __digits) const {
    return this->do_put(__s, __intl, __io, __fill, __digits);
  }

 protected:
  virtual ~money_put() {}

  virtual iter_type do_put(iter_type __s, bool __intl, ios_base& __io, char_type __fill,
                           long double __units) const;
  virtual iter_type do_put(iter_type __s, bool __intl, ios_base& __io, char_type __fill,
                           const string_type& __digits) const {
    return __intl ? _M_insert<true>(__s, __io, __fill, __digits)
                  : _M_insert<false>(__s, __io, __fill, __digits);
  }

  // Writes the leading digits of digits (after an optional minus) in the
  // order of the positive or negative pattern, padded to the stream's
  // width, and resets the width.
  template <bool _Intl>
  iter_type _M_insert(iter_type __s, ios_base& __io, char_type __fill,
                      const string_type& __digits) const;
};

template <class _CharT, class _OutIter>
locale::id money_put<_CharT, _OutIter>::id;

template <class _CharT, class _OutIter>
template <bool _Intl>
_OutIter money_put<_CharT, _OutIter>::_M_insert(iter_type __s, ios_base& __io, char_type __fill,
                                                const string_type& __digits) const {
  typedef money_base __mb;
  const locale& __loc = __io._M_getloc();
  const ctype<_CharT>& __ctype = use_facet<ctype<_CharT> >(__loc);
  const __moneypunct_cache<_CharT, _Intl>& __lc = __use_moneypunct_cache<_CharT, _Intl>(__loc);
  // A width of zero or less pads nothing.
  const streamsize __w = __io.width();
  const size_t __width = __w > 0 ? static_cast<size_t>(__w) : 0;

  const _CharT* __beg = __digits.data();
  const _CharT* const __dend = __beg + __digits.size();
  __mb::pattern __p;
  const _CharT* __sign;
  size_t __sign_size;
  // Only a leading minus is recognized as a sign. A text such as "+5" therefore has no leading
  // digits and writes nothing.
  if (__beg != __dend && *__beg == __lc._M_atoms[__mb::_S_minus]) {
    __p = __lc._M_neg_format;
    __sign = __lc._M_negative_sign;
    __sign_size = __lc._M_negative_sign_size;
    ++__beg;
  } else {
    __p = __lc._M_pos_format;
    __sign = __lc._M_positive_sign;
    __sign_size = __lc._M_positive_sign_size;
  }

  const _CharT* __end = __beg;
  while (__end != __dend && __ctype.is(ctype_base::digit, *__end)) ++__end;
  const size_t __len = static_cast<size_t>(__end - __beg);

  // Without digits no sign, symbol or padding is written, but the width is still reset below.
  if (__len) {
    const int __frac = __lc._M_frac_digits;
    string_type __value;
    __value.reserve(2 * __len);
    // Digits before the decimal point; negative when there are fewer
    // digits than fractional places.
    long __integral = static_cast<long>(__len) - __frac;
    if (__integral > 0) {
      // A negative count of places is treated as none, so all digits are integral.
      if (__frac < 0) __integral = static_cast<long>(__len);
      if (__lc._M_grouping_size) {
        // Twice the digits is enough room even with a separator after every digit; the unused tail
        // is erased once the real end is known.
        __value.assign(2 * static_cast<size_t>(__integral), _CharT());
        _CharT* __vend =
            __insert_group_separators(&__value[0], __lc._M_thousands_sep, __lc._M_grouping,
                                      __lc._M_grouping_size, __beg, __beg + __integral);
        __value.erase(static_cast<size_t>(__vend - __value.data()));
      } else {
        __value.assign(__beg, static_cast<size_t>(__integral));
      }
    } else {
      // No integral digits: a zero stands before the decimal point.
      __value += __lc._M_atoms[__mb::_S_zero];
    }
    if (__frac > 0) {
      __value += __lc._M_decimal_point;
      // With two places, "123456" has 4 integral digits and its fraction starts at "56"; "56" has
      // none and gives "0.56".
      if (__integral >= 0) {
        __value.append(__beg + __integral, static_cast<size_t>(__frac));
      } else {
        // With two places, "5" gives -1 here, so one zero is put in front of it: "0.05".
        __value.append(static_cast<size_t>(-__integral), __lc._M_atoms[__mb::_S_zero]);
        __value.append(__beg, __len);
      }
    }

    const bool __showbase = (__io.flags() & ios_base::showbase) != 0;
    // The single fill character of a space part is not counted here; it enters the total further
    // down.
    const size_t __need =
        __value.size() + __sign_size + (__showbase ? __lc._M_curr_symbol_size : 0);
    const ios_base::fmtflags __adjust = __io.flags() & ios_base::adjustfield;
    const bool __internal = __adjust == ios_base::internal && __need < __width;

    // The text is built without its padding; each gap is a place and a
    // count of fill characters, written in blocks so that a wide field
    // allocates nothing.
    string_type __res;
    __res.reserve(2 * __need);
    // Room for a gap at each of the four parts and one more for the outer padding.
    size_t __gap_at[5];
    size_t __gap_len[5];
    int __gaps = 0;
    for (int __i = 0; __i < 4; ++__i) {
      const __mb::part __which = static_cast<__mb::part>(__p.field[__i]);
      switch (__which) {
        case __mb::symbol:
          if (__showbase) __res.append(__lc._M_curr_symbol, __lc._M_curr_symbol_size);
          break;
        case __mb::sign:
          // Only the first character goes here; the rest follows all parts, so a sign of "()"
          // encloses the amount.
          if (__sign_size) __res += __sign[0];
          break;
        case __mb::value:
          __res += __value;
          break;
        case __mb::space:
        case __mb::none:
          // Internal padding goes to every space and none part.
          if (__internal) {
            // With "$", "1.00" and a width of 10 the need is 5, so the gap is 5. Internal padding
            // requires the need to be below the width, so a space part gets at least one fill
            // character.
            __gap_at[__gaps] = __res.size();
            __gap_len[__gaps++] = __width - __need;
          } else if (__which == __mb::space) {
            __res += __fill;
          }
          break;
      }
    }
    if (__sign_size > 1) __res.append(__sign + 1, __sign_size - 1);

    size_t __total = __res.size();
    for (int __g = 0; __g < __gaps; ++__g) __total += __gap_len[__g];
    // Covers what the parts left unfilled: after the text for left adjustment, before it
    // otherwise.
    if (__width > __total) {
      const bool __left = __adjust == ios_base::left;
      __gap_at[__gaps] = __left ? __res.size() : 0;
      __gap_len[__gaps] = __width - __total;
      if (__left) {
        ++__gaps;
      } else {
        for (int __g = __gaps++; __g > 0; --__g) {
          __gap_at[__g] = __gap_at[__g - 1];
          __gap_len[__g] = __gap_len[__g - 1];
        }
        __gap_at[0] = 0;
        __gap_len[0] = __width - __total;
      }
    }

    size_t __done = 0;
    for (int __g = 0; __g < __gaps; ++__g) {
      // Each gap is preceded by the text since the previous one, so the gap positions must not
      // decrease.
      __s = __ostreambuf_write(__s, __res.data() + __done,
                               static_cast<streamsize>(__gap_at[__g] - __done));
      __s = __write_fill(__s, __fill, static_cast<streamsize>(__gap_len[__g]));
      __done = __gap_at[__g];
    }
    __s = __ostreambuf_write(__s, __res.data() + __done,
                             static_cast<streamsize>(__res.size() - __done));
  }
  __io.width(0);
  return __s;
}

template <class _CharT, class _OutIter>
_OutIter money_put<_CharT, _OutIter>::do_put(iter_type __s, bool __intl, ios_base& __io,
                                             char_type __fill, long double __units) const {
  // A copy, which keeps the ctype facet alive for the whole call.
  const locale __loc = __io.getloc();
  const ctype<_CharT>& __ctype = use_facet<ctype<_CharT> >(__loc);
  // Rounded to an integer by the C library: a minus and digits only.
  enum { __first = 64 };
  char __buf[__first];
  const __c_locale __cloc = _S_get_c_locale();
  int __len = __format_in_c_locale(__cloc, __buf, __first, "%.*Lf", 0, __units);
  // The formatted length excludes the terminating NUL, so 63 characters still fit in the first
  // buffer. From 64 on, the amount is formatted again into scratch space of the length plus one.
  __num_scratch<char, 1> __retry(__len >= __first ? static_cast<size_t>(__len) + 1 : 0);
  char* __cs = __buf;
  if (__len >= __first) {
    __cs = __retry.get();
    __len = __format_in_c_locale(__cloc, __cs, __len + 1, "%.*Lf", 0, __units);
  }
  string_type __digits(__len > 0 ? static_cast<size_t>(__len) : 0, _CharT());
  // An infinity or NaN comes out as letters, which _M_insert finds to have no leading digits, so
  // nothing is written for it.
  if (__len > 0) __ctype.widen(__cs, __cs + __len, &__digits[0]);
  return __intl ? _M_insert<true>(__s, __io, __fill, __digits)
                : _M_insert<false>(__s, __io, __fill, __digits);
}

_TESSEL_END_NAMESPACE_CXX11

extern template class money_get<char>;
extern template class money_get<wchar_t>;
extern template class money_put<char>;
extern template class money_put<wchar_t>;
// Like the class declarations above, these keep including code from instantiating the templates
// for the default iterators; other iterator types are instantiated from the definitions in this
// header.
extern template const money_get<char>& use_facet<money_get<char> >(const locale&);
extern template const money_get<wchar_t>& use_facet<money_get<wchar_t> >(const locale&);
extern template const money_put<char>& use_facet<money_put<char> >(const locale&);
extern template const money_put<wchar_t>& use_facet<money_put<wchar_t> >(const locale&);
extern template bool has_facet<money_get<char> >(const locale&) noexcept;
extern template bool has_facet<money_get<wchar_t> >(const locale&) noexcept;
extern template bool has_facet<money_put<char> >(const locale&) noexcept;
extern template bool has_facet<money_put<wchar_t> >(const locale&) noexcept;

}  // namespace std

#endif
