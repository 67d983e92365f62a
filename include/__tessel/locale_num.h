// num_get and num_put: numbers, bools and pointers read from and written
// to stream-buffer iterators under a stream's flags and its locale's
// numeric punctuation, which they take from the locale's cache.
#ifndef _TESSEL_LOCALE_NUM_H
#define _TESSEL_LOCALE_NUM_H

#include <__tessel/c_locale.h>
#include <__tessel/config.h>
#include <__tessel/ctype.h>
#include <__tessel/ios_base.h>
#include <__tessel/locale_classes.h>
#include <__tessel/locale_punct.h>
#include <__tessel/streambuf.h>
#include <__tessel/streambuf_iterator.h>
#include <limits>
#include <locale.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <type_traits>

namespace std {

// The value of a digit of a numeral with n candidate digits (the base, or
// 22 for hexadecimal), the character compared as plain ASCII; -1 when it
// is none.
template <class _CharT>
inline int __digit_value_for_base(int __n, _CharT __c) {
  // Widening to unsigned long lets one comparison test both ends of a range. A character below '0'
  // wraps to a huge difference and fails, as does a negative char, and ':' gives 10 and fails too.
  const unsigned long __u = static_cast<unsigned long>(__c);
  // The base itself is the limit here, so '8' yields 8 in decimal but -1 in octal.
  if (__n <= 10)
    return __u - '0' < static_cast<unsigned long>(__n) ? static_cast<int>(__u - '0') : -1;
  if (__u - '0' < 10) return static_cast<int>(__u - '0');
  if (__u - 'a' < 6) return static_cast<int>(__u - 'a' + 10);
  if (__u - 'A' < 6) return static_cast<int>(__u - 'A' + 10);
  return -1;
}

// The position of c among the n characters at p, or -1.
template <class _CharT>
inline int __find_atom(const _CharT* __p, int __n, _CharT __c) {
  // The first match wins. The result is an index, not yet a digit value: in the 22-entry digit
  // table the second set of hexadecimal letters lands at 16 to 21, and the caller folds it back.
  for (int __i = 0; __i < __n; ++__i)
    if (__p[__i] == __c) return __i;
  return -1;
}

// One group count of a parser's record: saturates rather than wraps.
inline char __group_count(size_t __n) {
  // A run of 300 digits is recorded as 255; a plain conversion would wrap it to 44, which could
  // pass for a real group size.
  return static_cast<char>(static_cast<unsigned char>(__n > 255 ? 255 : __n));
}

// vsnprintf under the given C-library locale on the calling thread.
inline int __format_in_c_locale(const __c_locale& __cloc, char* __out, int __size,
                                const char* __fmt, ...) {
  // uselocale changes the locale of the calling thread alone, so other threads' C-library calls
  // are unaffected. The handle it returns must be put back before returning, or the caller would
  // go on running under cloc.
  const __c_locale __old = uselocale(__cloc);
  va_list __args;
  va_start(__args, __fmt);
  // The result is the length the whole text needs without its terminator, even when it was cut to
  // fit size, and negative on failure. _M_insert_float relies on this to size its second attempt.
  const int __ret = vsnprintf(__out, static_cast<size_t>(__size), __fmt, __args);
  va_end(__args);
  uselocale(__old);
  return __ret;
}

// Writes digits backwards so that they end at end; returns their count.
template <class _CharT, class _ValueT>
inline int __unsigned_to_digits(_CharT* __end, _ValueT __v, const _CharT* __lit,
                                ios_base::fmtflags __flags, bool __dec) {
  // No terminator or sign is written, and the buffer must have room below end for the longest
  // numeral of the type.
  _CharT* __p = __end;
  if (__dec) {
    const _CharT* __d = __lit + __num_base::_S_odigits;
    // Two digits per round halve the number of divisions by a variable value. 12345 writes 5 and
    // 4, leaves 123, writes 3 and 2, leaves 1, and the code after the loop writes that last digit.
    while (__v >= 100) {
      const unsigned __r = static_cast<unsigned>(__v % 100);
      __v /= 100;
      *--__p = __d[__r % 10];
      *--__p = __d[__r / 10];
    }
    // What is left is 0 to 99. One digit is written for anything below 10, so zero comes out as a
    // single 0 and no numeral gets a leading zero.
    if (__v >= 10) {
      *--__p = __d[__v % 10];
      *--__p = __d[__v / 10];
    } else {
      *--__p = __d[__v];
    }
  } else if ((__flags & ios_base::basefield) == ios_base::oct) {
    // Testing at the end gives zero its one digit.
    do {
      *--__p = __lit[(__v & 7) + __num_base::_S_odigits];
      __v >>= 3;
    } while (__v != 0);
  } else {
    // The table holds lower-case and upper-case digits at two offsets, so the letter case is
    // settled once, before the loop.
    const int __off =
        (__flags & ios_base::uppercase) ? __num_base::_S_oudigits : __num_base::_S_odigits;
    do {
      *--__p = __lit[(__v & 0xf) + __off];
      __v >>= 4;
    } while (__v != 0);
  }
  return static_cast<int>(__end - __p);
}

// Copies [first, last) to out with separators after each group split off
// the right under the grouping (the last size repeating; a size of 0 or
// of 128 and above ends grouping); returns the end of the output.
template <class _CharT>
_CharT* __insert_group_separators(_CharT* __out, _CharT __sep, const char* __gbeg, size_t __gsize,
                                  const _CharT* __first, const _CharT* __last) {
  // __idx counts the sizes used once each, __ctr the extra uses of the last size. With sizes 3 and
  // 2, 1234567 loses 567 (idx 1), then 45 would be too few for another group after 34 is taken
  // (ctr 1), leaving 12 in front: 12,34,567.
  size_t __idx = 0;
  size_t __ctr = 0;
  // The comparison is strict, so a number that exactly fills a group gets no separator in front:
  // 123 stays 123 under size 3. The grouping needs at least one entry, since the first is read
  // before the size is looked at.
  while (__last - __first > static_cast<unsigned char>(__gbeg[__idx]) &&
         static_cast<signed char>(__gbeg[__idx]) > 0) {
    __last -= static_cast<unsigned char>(__gbeg[__idx]);
    if (__idx < __gsize - 1)
      ++__idx;
    else
      ++__ctr;
  }
  while (__first != __last) *__out++ = *__first++;
  // The split went from right to left but the output goes from left to right, so the repeats of
  // the last size, which lie furthest left, come out first. If __idx stopped at a size that was
  // not used, __ctr is still 0 and that size is skipped here.
  while (__ctr--) {
    *__out++ = __sep;
    for (int __i = static_cast<signed char>(__gbeg[__idx]); __i > 0; --__i) *__out++ = *__first++;
  }
  // The sizes used once follow in reverse order, ending with the first size at the right end of
  // the number. The output must not overlap the input, because the separators push it ahead of the
  // reading position.
  while (__idx--) {
    *__out++ = __sep;
    for (int __i = static_cast<signed char>(__gbeg[__idx]); __i > 0; --__i) *__out++ = *__first++;
  }
  return __out;
}

// Where the fill goes in a padded text of len characters: after the sign
// or the 0x prefix with internal, after the text with left, else first.
template <class _CharT>
inline streamsize __pad_position(ios_base& __io, const _CharT* __text, streamsize __len) {
  const ios_base::fmtflags __adjust = __io.flags() & ios_base::adjustfield;
  if (__adjust == ios_base::left) return __len;
  // The length test guards the read of the first character. With internal, -42 in a width of 6 and
  // a fill of * becomes -***42.
  if (__adjust == ios_base::internal && __len > 0) {
    const ctype<_CharT>& __ct = use_facet<ctype<_CharT> >(__io._M_getloc());
    if (__text[0] == __ct.widen('-') || __text[0] == __ct.widen('+')) return 1;
    // 0x1f in a width of 6 becomes 0x**1f. An octal prefix is a lone 0 and is not split off, so
    // the fill goes before it.
    if (__len >= 2 && __text[0] == __ct.widen('0') &&
        (__text[1] == __ct.widen('x') || __text[1] == __ct.widen('X')))
      return 2;
  }
  return 0;
}

// The text padded to width into out, which holds width characters.
template <class _CharT>
void __pad_by_adjustfield(ios_base& __io, _CharT __fill, _CharT* __out, const _CharT* __text,
                          streamsize __width, streamsize __len) {
  // The width must be at least the length, as the difference is converted to size_t. For -42 in
  // width 6 with internal, one character is copied, three fills follow at offset 1, and the other
  // two characters land at offset 4.
  const streamsize __at = __pad_position(__io, __text, __len);
  char_traits<_CharT>::copy(__out, __text, static_cast<size_t>(__at));
  char_traits<_CharT>::assign(__out + __at, static_cast<size_t>(__width - __len), __fill);
  char_traits<_CharT>::copy(__out + __at + (__width - __len), __text + __at,
                            static_cast<size_t>(__len - __at));
}

// Writing n characters: through sputn for a stream buffer, else one by one.
template <class _CharT, class _OutIter>
inline _OutIter __ostreambuf_write(_OutIter __s, const _CharT* __p, streamsize __n) {
  // The cast to void keeps an iterator type's own comma operator from being picked up.
  for (streamsize __i = 0; __i < __n; ++__i, (void)++__s) *__s = __p[__i];
  return __s;
}
// Partial ordering prefers this overload for stream-buffer iterators. The iterator is passed by
// value, so callers must go on with the returned one, not the one they passed in.
template <class _CharT, class _Traits>
inline ostreambuf_iterator<_CharT, _Traits> __ostreambuf_write(
    ostreambuf_iterator<_CharT, _Traits> __s, const _CharT* __p, streamsize __n) {
  __s._M_put(__p, __n);
  return __s;
}

// n fill characters, written in blocks.
template <class _CharT, class _OutIter>
_OutIter __write_fill(_OutIter __s, _CharT __fill, streamsize __n) {
  enum { __block = 64 };
  _CharT __buf[__block];
  // The buffer is filled once and reused for each block; a short fill sets just the characters it
  // needs. n must not be negative, and the callers here pass width minus length after checking
  // that it is positive.
  char_traits<_CharT>::assign(__buf, __n < __block ? static_cast<size_t>(__n) : __block, __fill);
  while (__n > 0) {
    // A fill of 150 goes out as 64, 64 and 22.
    const streamsize __k = __n < __block ? __n : __block;
    __s = __ostreambuf_write(__s, __buf, __k);
    __n -= __k;
  }
  return __s;
}

// A working array on the stack up to N elements, on the heap beyond.
template <class _Tp, size_t _Np>
class __num_scratch {
  // Neither this array nor the heap one is initialised for character types, so callers must write
  // an element before reading it.
  _Tp _M_local[_Np];
  _Tp* _M_p;

 public:
  // A size of exactly N still fits on the stack, and a size of 0 costs no allocation; callers use
  // 0 for a buffer that turns out not to be needed.
  explicit __num_scratch(size_t __n) : _M_p(__n <= _Np ? _M_local : new _Tp[__n]) {}
  ~__num_scratch() {
    // Comparing the pointer with the local array is the whole record of ownership, so _M_p must
    // not be changed after construction.
    if (_M_p != _M_local) delete[] _M_p;
  }
  _Tp* get() { return _M_p; }
  // A copied pointer would refer to the other object's local array, or delete the same heap block
  // twice.
  __num_scratch(const __num_scratch&) = delete;
  __num_scratch& operator=(const __num_scratch&) = delete;
};

// The public get overloads are plain forwards to the virtual do_get ones, so a derived facet
// changes parsing by overriding do_get. Integers go through _M_extract_int, floating types through
// _M_get_float, and pointers straight to _M_extract_int_in. Each returns the iterator where
// reading stopped, and since the input may be single-pass, a consumed character cannot be given
// back.
template <class _CharT, class _InIter = istreambuf_iterator<_CharT> >
class num_get : public locale::facet {
 public:
  typedef _CharT char_type;
  typedef _InIter iter_type;

  // Each specialization has its own id, and a locale finds the facet by it.
  static locale::id id;
  typedef num_get __facet_id_owner;

  explicit num_get(size_t __refs = 0) : facet(__refs) {}

  iter_type get(iter_type __in, iter_type __end, ios_base& __io, ios_base::iostate& __err,
                bool& __v) const {
    return this->do_get(__in, __end, __io, __err, __v);
  }
  iter_type get(iter_type __in, iter_type __end, ios_base& __io, ios_base::iostate& __err,
                long& __v) const {
    return this->do_get(__in, __end, __io, __err, __v);
  }
  iter_type get(iter_type __in, iter_type __end, ios_base& __io, ios_base::iostate& __err,
                unsigned short& __v) const {
    return this->do_get(__in, __end, __io, __err, __v);
  }
  iter_type get(iter_type __in, iter_type __end, ios_base& __io, ios_base::iostate& __err,
                unsigned int& __v) const {
    return this->do_get(__in, __end, __io, __err, __v);
  }
  iter_type get(iter_type __in, iter_type __end, ios_base& __io, ios_base::iostate& __err,
                unsigned long& __v) const {
    return this->do_get(__in, __end, __io, __err, __v);
  }
  iter_type get(iter_type __in, iter_type __end, ios_base& __io, ios_base::iostate& __err,
                long long& __v) const {
    return this->do_get(__in, __end, __io, __err, __v);
  }
  iter_type get(iter_type __in, iter_type __end, ios_base& __io, ios_base::iostate& __err,
                unsigned long long& __v) const {
    return this->do_get(__in, __end, __io, __err, __v);
  }
  iter_type get(iter_type __in, iter_type __end, ios_base& __io, ios_base::iostate& __err,
                float& __v) const {
    return this->do_get(__in, __end, __io, __err, __v);
  }
  iter_type get(iter_type __in, iter_type __end, ios_base& __io, ios_base::iostate& __err,
                double& __v) const {
    return this->do_get(__in, __end, __io, __err, __v);
  }
  iter_type get(iter_type __in, iter_type __end, ios_base& __io, ios_base::iostate& __err,
                long double& __v) const {
    return this->do_get(__in, __end, __io, __err, __v);
  }
  iter_type get(iter_type __in, iter_type __end, ios_base& __io, ios_base::iostate& __err,
                void*& __v) const {
    return this->do_get(__in, __end, __io, __err, __v);
  }

 protected:
  virtual ~num_get() {}

  // Appends the numeral to the string as plain ASCII, with '.' for the point and no separators. It
  // reports a bad grouping in the state but leaves both the conversion and the end of input to
  // _M_get_float.
  iter_type _M_extract_float(iter_type, iter_type, ios_base&, ios_base::iostate&, string&) const;

  template <class _ValueT>
  iter_type _M_extract_int(iter_type, iter_type, ios_base&, ios_base::iostate&, _ValueT&) const;
  // _M_extract_int in the base given, not the stream's: a pointer is read
  // without changing the stream.
  template <class _ValueT>
  _TESSEL_NOT_EXPORTED iter_type _M_extract_int_in(iter_type, iter_type, ios_base&,
                                                   ios_base::iostate&, _ValueT&,
                                                   ios_base::fmtflags __basefield) const;

  // The three floating do_get overloads: extract, convert, note the end.
  template <class _ValueT>
  iter_type _M_get_float(iter_type __beg, iter_type __end, ios_base& __io, ios_base::iostate& __err,
                         _ValueT& __v) const {
    string __xtrc;
    // Reserving up front spares ordinary numerals repeated growth, as characters are appended one
    // at a time.
    __xtrc.reserve(32);
    __beg = _M_extract_float(__beg, __end, __io, __err, __xtrc);
    // The string no longer holds the stream locale's punctuation, so it is converted under the
    // locale from _S_get_c_locale and not under the stream's.
    __convert_to_v(__xtrc.c_str(), __v, __err, _S_get_c_locale());
    // The bit is added, not assigned, so that a failure noted by the extraction or the conversion
    // survives.
    if (__beg == __end) __err |= ios_base::eofbit;
    return __beg;
  }

  virtual iter_type do_get(iter_type, iter_type, ios_base&, ios_base::iostate&, bool&) const;
  virtual iter_type do_get(iter_type __beg, iter_type __end, ios_base& __io,
                           ios_base::iostate& __err, long& __v) const {
    return _M_extract_int(__beg, __end, __io, __err, __v);
  }
  virtual iter_type do_get(iter_type __beg, iter_type __end, ios_base& __io,
                           ios_base::iostate& __err, unsigned short& __v) const {
    // The limits are those of the target type, so 65536 is an overflow here and stores 65535 with
    // failbit. A minus sign is accepted for unsigned types and negates modulo the range: -1 stores
    // 65535 without an error.
    return _M_extract_int(__beg, __end, __io, __err, __v);
  }
  virtual iter_type do_get(iter_type __beg, iter_type __end, ios_base& __io,
                           ios_base::iostate& __err, unsigned int& __v) const {
    return _M_extract_int(__beg, __end, __io, __err, __v);
  }
  virtual iter_type do_get(iter_type __beg, iter_type __end, ios_base& __io,
                           ios_base::iostate& __err, unsigned long& __v) const {
    return _M_extract_int(__beg, __end, __io, __err, __v);
  }
  virtual iter_type do_get(iter_type __beg, iter_type __end, ios_base& __io,
                           ios_base::iostate& __err, long long& __v) const {
    return _M_extract_int(__beg, __end, __io, __err, __v);
  }
  virtual iter_type do_get(iter_type __beg, iter_type __end, ios_base& __io,
                           ios_base::iostate& __err, unsigned long long& __v) const {
    return _M_extract_int(__beg, __end, __io, __err, __v);
  }
  virtual iter_type do_get(iter_type, iter_type, ios_base&, ios_base::iostate&, float&) const;
  virtual iter_type do_get(iter_type, iter_type, ios_base&, ios_base::iostate&, double&) const;
  virtual iter_type do_get(iter_type, iter_type, ios_base&, ios_base::iostate&, long double&) const;
  virtual iter_type do_get(iter_type, iter_type, ios_base&, ios_base::iostate&, void*&) const;
};

template <class _CharT, class _InIter>
locale::id num_get<_CharT, _InIter>::id;

template <class _CharT, class _InIter>
template <class _ValueT>
_InIter num_get<_CharT, _InIter>::_M_extract_int(_InIter __beg, _InIter __end, ios_base& __io,
                                                 ios_base::iostate& __err, _ValueT& __v) const {
  // With no base flag set this passes 0, which makes the parser work out the base from the prefix.
  return _M_extract_int_in(__beg, __end, __io, __err, __v, __io.flags() & ios_base::basefield);
}

template <class _CharT, class _InIter>
template <class _ValueT>
_InIter num_get<_CharT, _InIter>::_M_extract_int_in(_InIter __beg, _InIter __end, ios_base& __io,
                                                    ios_base::iostate& __err, _ValueT& __v,
                                                    ios_base::fmtflags __basefield) const {
  typedef __numpunct_cache<_CharT> __cache_type;
  // The value is built up as an unsigned magnitude, because the smallest signed value has no
  // positive counterpart in its own type.
  typedef typename make_unsigned<_ValueT>::type _UnsignedT;
  const bool __signed_type = numeric_limits<_ValueT>::is_signed;
  const __cache_type& __lc = __use_numpunct_cache<_CharT>(__io._M_getloc());
  const _CharT* __lit = __lc._M_atoms_in;
  const bool __grouped = __lc._M_use_grouping;
  const _CharT __sep = __lc._M_thousands_sep;
  const _CharT __point = __lc._M_decimal_point;

  // 10 is only a starting point when no flag is set: a leading zero then turns it into 8, and a
  // following x into 16.
  int __base = __basefield == ios_base::oct ? 8 : __basefield == ios_base::hex ? 16 : 10;

  bool __testeof = __beg == __end;
  _CharT __c = _CharT();
  // The iterator is read only after the end test, here and at each later step. __c has no meaning
  // once __testeof is true.
  if (!__testeof) __c = *__beg;

  bool __negative = false;
  // Punctuation takes precedence: if the locale uses the sign character as its separator or
  // decimal point, it is not read as a sign.
  if (!__testeof && (__c == __lit[__num_base::_S_iminus] || __c == __lit[__num_base::_S_iplus]) &&
      !(__grouped && __c == __sep) && !(__c == __point)) {
    __negative = __c == __lit[__num_base::_S_iminus];
    ++__beg;
    __testeof = __beg == __end;
    if (!__testeof) __c = *__beg;
  }

  // Leading zeros and a base prefix.
  bool __found_zero = false;
  // Counts the digits since the last separator. The main loop carries on from this count, so
  // leading zeros belong to the first group.
  size_t __sep_pos = 0;
  while (!__testeof) {
    if ((__grouped && __c == __sep) || __c == __point) break;
    // In decimal any number of zeros is skipped here. In octal and hexadecimal just one is, as a
    // possible prefix; a second zero ends this loop and is read as an ordinary digit below.
    if (__c == __lit[__num_base::_S_izero] && (!__found_zero || __base == 10)) {
      __found_zero = true;
      ++__sep_pos;
      if (__basefield == 0) __base = 8;
      // The leading zero of an octal numeral is a prefix and does not count towards a group.
      // __found_zero still records it, so a lone 0 is a valid number.
      if (__base == 8) __sep_pos = 0;
    } else if (__found_zero &&
               (__c == __lit[__num_base::_S_ix] || __c == __lit[__num_base::_S_iX])) {
      if (__basefield == 0) __base = 16;
      // In decimal or octal the x is left unread, so 0x1 gives 0 and stops at the x.
      if (__base != 16) break;
      // After the prefix a digit is still owed: clearing both the flag and the count makes a bare
      // 0x fail at the end. With no base flag, 0x1F goes from 10 to 8 at the zero and to 16 at the
      // x, then reads 1 and F as 31.
      __found_zero = false;
      __sep_pos = 0;
    } else {
      break;
    }
    ++__beg;
    __testeof = __beg == __end;
    if (__testeof) break;
    __c = *__beg;
    if (!__found_zero) break;
  }

  const int __len = __base == 16 ? __num_base::_S_iend - __num_base::_S_izero : __base;
  string __found_grouping;
  if (__grouped) __found_grouping.reserve(32);
  bool __testfail = false;
  bool __testoverflow = false;
  // The largest magnitude allowed. For a 64-bit signed type that is 9223372036854775807, or
  // 9223372036854775808 after a minus sign. The minimum is negated as an unsigned value, since
  // negating it in the signed type would overflow.
  const _UnsignedT __max =
      (__negative && __signed_type)
          ? static_cast<_UnsignedT>(-static_cast<_UnsignedT>(numeric_limits<_ValueT>::min()))
          : static_cast<_UnsignedT>(numeric_limits<_ValueT>::max());
  // Up to this value the result can be multiplied by the base without exceeding __max.
  const _UnsignedT __smax = static_cast<_UnsignedT>(__max / __base);
  _UnsignedT __result = 0;
  int __digit = 0;
  // When the cache is not marked allocated, digits are recognised by ASCII arithmetic, and a
  // separator or point ends the number like any other non-digit. Otherwise the punctuation is
  // tested first and the digits are looked up in the cache's table.
  const bool __c_path = !__lc._M_allocated;
  while (!__testeof) {
    if (__c_path) {
      __digit = __digit_value_for_base(__len, __c);
      if (__digit == -1) break;
    } else {
      if (__grouped && __c == __sep) {
        // A separator first or twice in a row.
        if (__sep_pos == 0) {
          __testfail = true;
          break;
        }
        __found_grouping += __group_count(__sep_pos);
        __sep_pos = 0;
        // No digit to add, but the separator must still be consumed by the step at the end of the
        // loop.
        __digit = -1;
      } else if (__c == __point) {
        break;
      } else {
        __digit = __find_atom(__lit + __num_base::_S_izero, __len, __c);
        if (__digit == -1) break;
        // Indexes 16 to 21 are the second set of letters, so 16 becomes 10 and 21 becomes 15.
        if (__digit > 15) __digit -= 6;
      }
    }
    if (__digit != -1) {
      // Digits past an overflow still count, for the grouping.
      ++__sep_pos;
      // Both tests are made before anything can wrap unnoticed. For an unsigned short, __smax is
      // 6553; reading 65536, the result 6553 passes, becomes 65530, and exceeds 65535 - 6, so the
      // last digit sets the flag. The flag is never cleared, so later values of __result do not
      // matter.
      if (__result > __smax) {
        __testoverflow = true;
      } else {
        __result = static_cast<_UnsignedT>(__result * __base);
        __testoverflow |= __result > static_cast<_UnsignedT>(__max - __digit);
        __result = static_cast<_UnsignedT>(__result + __digit);
      }
    }
    ++__beg;
    __testeof = __beg == __end;
    if (!__testeof) __c = *__beg;
  }

  // Grouping is checked only if a separator was seen, so 1234567 is accepted even in a grouping
  // locale. The last group has no separator after it and is added here: 1,234,567 is recorded as
  // 1, 3, 3. On a mismatch failbit is set, yet the parsed value is still stored below.
  if (!__found_grouping.empty()) {
    __found_grouping += __group_count(__sep_pos);
    if (!__verify_grouping(__lc._M_grouping, __lc._M_grouping_size, __found_grouping))
      __err = ios_base::failbit;
  }

  // True when no digit was read at all, as for an empty input, a lone sign or a bare 0x.
  if ((__sep_pos == 0 && !__found_zero && __found_grouping.empty()) || __testfail) {
    __v = 0;
    __err = ios_base::failbit;
  } else if (__testoverflow) {
    // An overflow stores the nearest limit of the type, chosen by the sign; for unsigned types
    // that is the maximum even after a minus.
    __v = (__negative && __signed_type) ? numeric_limits<_ValueT>::min()
                                        : numeric_limits<_ValueT>::max();
    __err = ios_base::failbit;
  } else {
    // Negation is done modulo the unsigned type, which also reaches the smallest signed value
    // correctly.
    __v = static_cast<_ValueT>(__negative ? static_cast<_UnsignedT>(-__result) : __result);
  }
  // This must come after the assignments of failbit above, which would erase it. A successful
  // parse sets no other state, so the caller has to pass in a state that is already good.
  if (__testeof) __err |= ios_base::eofbit;
  return __beg;
}

template <class _CharT, class _InIter>
_InIter num_get<_CharT, _InIter>::_M_extract_float(_InIter __beg, _InIter __end, ios_base& __io,
                                                   ios_base::iostate& __err, string& __xtrc) const {
  typedef __numpunct_cache<_CharT> __cache_type;
  const __cache_type& __lc = __use_numpunct_cache<_CharT>(__io._M_getloc());
  const _CharT* __lit = __lc._M_atoms_in;
  const bool __grouped = __lc._M_use_grouping;
  const _CharT __sep = __lc._M_thousands_sep;
  const _CharT __point = __lc._M_decimal_point;

  bool __testeof = __beg == __end;
  _CharT __c = _CharT();
  if (!__testeof) __c = *__beg;

  if (!__testeof && (__c == __lit[__num_base::_S_iminus] || __c == __lit[__num_base::_S_iplus]) &&
      !(__grouped && __c == __sep) && !(__c == __point)) {
    // Characters are appended without clearing the string, so it must be empty on entry.
    __xtrc += __c == __lit[__num_base::_S_iplus] ? '+' : '-';
    ++__beg;
    __testeof = __beg == __end;
    if (!__testeof) __c = *__beg;
  }

  // Leading zeros: the numeral keeps one.
  bool __found_mantissa = false;
  // Every leading zero is counted for the grouping although the numeral keeps a single one: 000123
  // becomes 0123 with a count of 6.
  size_t __sep_pos = 0;
  while (!__testeof) {
    if ((__grouped && __c == __sep) || __c == __point || __c != __lit[__num_base::_S_izero]) break;
    if (!__found_mantissa) {
      __xtrc += '0';
      __found_mantissa = true;
    }
    ++__sep_pos;
    ++__beg;
    __testeof = __beg == __end;
    if (!__testeof) __c = *__beg;
  }

  bool __found_dec = false;
  bool __found_sci = false;
  string __found_grouping;
  if (__grouped) __found_grouping.reserve(32);
  const _CharT __e = __lit[__num_base::_S_ie];
  const _CharT __E = __lit[__num_base::_S_iE];
  const _CharT __plus = __lit[__num_base::_S_iplus];
  const _CharT __minus = __lit[__num_base::_S_iminus];

  while (!__testeof) {
    // Worked out for each character, but consulted only after the separator and point tests, so
    // punctuation wins over digits when the cache is allocated.
    const int __digit = !__lc._M_allocated ? __digit_value_for_base(10, __c)
                                           : __find_atom(__lit + __num_base::_S_izero, 10, __c);
    if (__lc._M_allocated && __grouped && __c == __sep) {
      // Separators belong to the integer part alone; one after the point or the exponent ends the
      // number and stays unread.
      if (__found_dec || __found_sci) break;
      if (__sep_pos == 0) {
        // The conversion then fails.
        __xtrc.clear();
        break;
      }
      __found_grouping += __group_count(__sep_pos);
      __sep_pos = 0;
    } else if (__lc._M_allocated && __c == __point) {
      if (__found_dec || __found_sci) break;
      // The point closes the last integer group. Digits after it still raise __sep_pos, but that
      // count is not recorded again.
      if (!__found_grouping.empty()) __found_grouping += __group_count(__sep_pos);
      // The conversion expects '.', whatever character the locale uses.
      __xtrc += '.';
      __found_dec = true;
    } else if (__digit != -1) {
      __xtrc += static_cast<char>('0' + __digit);
      __found_mantissa = true;
      ++__sep_pos;
    } else if (!__lc._M_allocated && __c == __point && !__found_dec && !__found_sci) {
      __xtrc += '.';
      __found_dec = true;
    } else if ((__c == __e || __c == __E) && !__found_sci && __found_mantissa) {
      // Without a point, the exponent closes the last group: 1,234e5 is recorded as 1, 3.
      if (!__found_grouping.empty() && !__found_dec) __found_grouping += __group_count(__sep_pos);
      __xtrc += 'e';
      __found_sci = true;
      // A sign is allowed only directly after the e, so the next character is examined right here
      // and not in another round of the loop.
      ++__beg;
      __testeof = __beg == __end;
      if (__testeof) break;
      __c = *__beg;
      if ((__c == __plus || __c == __minus) && !(__lc._M_allocated && __grouped && __c == __sep) &&
          !(__lc._M_allocated && __c == __point)) {
        __xtrc += __c == __plus ? '+' : '-';
      } else {
        // The character after the e is already loaded and has not been handled. Going round
        // without the step below lets the loop judge it; in 1e5 the 5 would otherwise be skipped.
        continue;
      }
    } else {
      break;
    }
    ++__beg;
    __testeof = __beg == __end;
    if (!__testeof) __c = *__beg;
  }

  if (!__found_grouping.empty()) {
    // The last group is added once: here, unless the point or the exponent has already done it.
    if (!__found_dec && !__found_sci) __found_grouping += __group_count(__sep_pos);
    // The string keeps the numeral after a mismatch, so the caller still converts it, with failbit
    // already noted.
    if (!__verify_grouping(__lc._M_grouping, __lc._M_grouping_size, __found_grouping))
      __err = ios_base::failbit;
  }
  return __beg;
}

template <class _CharT, class _InIter>
_InIter num_get<_CharT, _InIter>::do_get(_InIter __beg, _InIter __end, ios_base& __io,
                                         ios_base::iostate& __err, bool& __v) const {
  if (!(__io.flags() & ios_base::boolalpha)) {
    long __l = -1;
    // If no digits are found this stores 0 and sets failbit, so the result below is false and the
    // failure is kept.
    __beg = _M_extract_int(__beg, __end, __io, __err, __l);
    if (__l == 0 || __l == 1) {
      __v = __l == 1;
    } else {
      __v = true;
      // Any number other than 0 and 1 gives true with failbit. The assignment drops the eofbit set
      // by the integer parser, hence the new end test.
      __err = ios_base::failbit;
      if (__beg == __end) __err |= ios_base::eofbit;
    }
    return __beg;
  }

  // Both names matched in lock step; the longer one wins while the input
  // goes on matching it.
  const __numpunct_cache<_CharT>& __lc = __use_numpunct_cache<_CharT>(__io._M_getloc());
  // __testf and __testt say whether a name has matched so far; __donef and __donet say that it
  // needs no more characters, by mismatch or by being complete. __n is the number of characters
  // consumed.
  bool __testf = true;
  bool __testt = true;
  bool __donef = __lc._M_falsename_size == 0;
  bool __donet = __lc._M_truename_size == 0;
  size_t __n = 0;
  for (;; ++__n) {
    if (__beg == __end || (__donef && __donet)) break;
    const _CharT __c = *__beg;
    if (!__donef) __testf = __c == __lc._M_falsename[__n];
    // The loop breaks before the iterator moves, so a character that extends neither name stays
    // unread. With names no and nope, nox stops at the x with __n at 2 and yields no; but nop
    // fails, because the p has been consumed in the hope of the longer name.
    if (!__testf && __donet) break;
    if (!__donet) __testt = __c == __lc._M_truename[__n];
    if (!__testt && __donef) break;
    if (!__testt && !__testf) break;
    ++__beg;
    __donef = !__testf || __n + 1 >= __lc._M_falsename_size;
    __donet = !__testt || __n + 1 >= __lc._M_truename_size;
  }
  const bool __testeof = __beg == __end;
  // The length test tells a complete name from one that was matched and then left behind by the
  // longer one. The test for a nonzero __n keeps an empty name from matching nothing.
  if (__testf && __n == __lc._M_falsename_size && __n) {
    __v = false;
    // Both names are the same text, so the input cannot decide between them.
    if (__testt && __n == __lc._M_truename_size)
      __err = ios_base::failbit;
    else
      __err = __testeof ? ios_base::eofbit : ios_base::goodbit;
  } else if (__testt && __n == __lc._M_truename_size && __n) {
    __v = true;
    __err = __testeof ? ios_base::eofbit : ios_base::goodbit;
  } else {
    __v = false;
    __err = ios_base::failbit;
    if (__testeof) __err |= ios_base::eofbit;
  }
  return __beg;
}

template <class _CharT, class _InIter>
_InIter num_get<_CharT, _InIter>::do_get(_InIter __beg, _InIter __end, ios_base& __io,
                                         ios_base::iostate& __err, float& __v) const {
  // The three overloads differ only in the type handed to the conversion.
  return _M_get_float(__beg, __end, __io, __err, __v);
}

template <class _CharT, class _InIter>
_InIter num_get<_CharT, _InIter>::do_get(_InIter __beg, _InIter __end, ios_base& __io,
                                         ios_base::iostate& __err, double& __v) const {
  return _M_get_float(__beg, __end, __io, __err, __v);
}

template <class _CharT, class _InIter>
_InIter num_get<_CharT, _InIter>::do_get(_InIter __beg, _InIter __end, ios_base& __io,
                                         ios_base::iostate& __err, long double& __v) const {
  return _M_get_float(__beg, __end, __io, __err, __v);
}

template <class _CharT, class _InIter>
_InIter num_get<_CharT, _InIter>::do_get(_InIter __beg, _InIter __end, ios_base& __io,
                                         ios_base::iostate& __err, void*& __v) const {
  // Needs no initial value, since each outcome of the integer parser stores something, including
  // failures.
  unsigned long __ul;
  // With base 16 the prefix is optional: 0x1f and 1f give the same pointer.
  __beg = _M_extract_int_in(__beg, __end, __io, __err, __ul, ios_base::hex);
  // This requires unsigned long to be wide enough for a pointer.
  __v = reinterpret_cast<void*>(__ul);
  return __beg;
}

// The put overloads forward to the virtual do_put ones. Integers and pointers meet in
// _M_insert_int_as, floating types in _M_insert_float, and both finish in _M_write_padded; bool
// names are padded in do_put itself. Each path here reads the stream's width and resets it to 0,
// so a width applies to one item.
template <class _CharT, class _OutIter = ostreambuf_iterator<_CharT> >
class num_put : public locale::facet {
 public:
  typedef _CharT char_type;
  typedef _OutIter iter_type;

  static locale::id id;
  typedef num_put __facet_id_owner;

  explicit num_put(size_t __refs = 0) : facet(__refs) {}

  iter_type put(iter_type __s, ios_base& __io, char_type __fill, bool __v) const {
    return this->do_put(__s, __io, __fill, __v);
  }
  iter_type put(iter_type __s, ios_base& __io, char_type __fill, long __v) const {
    return this->do_put(__s, __io, __fill, __v);
  }
  iter_type put(iter_type __s, ios_base& __io, char_type __fill, unsigned long __v) const {
    return this->do_put(__s, __io, __fill, __v);
  }
  iter_type put(iter_type __s, ios_base& __io, char_type __fill, long long __v) const {
    return this->do_put(__s, __io, __fill, __v);
  }
  iter_type put(iter_type __s, ios_base& __io, char_type __fill, unsigned long long __v) const {
    return this->do_put(__s, __io, __fill, __v);
  }
  iter_type put(iter_type __s, ios_base& __io, char_type __fill, double __v) const {
    return this->do_put(__s, __io, __fill, __v);
  }
  iter_type put(iter_type __s, ios_base& __io, char_type __fill, long double __v) const {
    return this->do_put(__s, __io, __fill, __v);
  }
  iter_type put(iter_type __s, ios_base& __io, char_type __fill, const void* __v) const {
    return this->do_put(__s, __io, __fill, __v);
  }

 protected:
  template <class _ValueT>
  iter_type _M_insert_float(iter_type, ios_base& __io, char_type __fill, char __mod,
                            _ValueT __v) const;

  // __cs to __cs + __len is the source, __new the separate destination, and __p the decimal point
  // within the source or null. __len comes back as the grouped length.
  void _M_group_float(const char* __grouping, size_t __grouping_size, char_type __sep,
                      const char_type* __p, char_type* __new, char_type* __cs, int& __len) const;

  template <class _ValueT>
  iter_type _M_insert_int(iter_type, ios_base& __io, char_type __fill, _ValueT __v) const;

  void _M_group_int(const char* __grouping, size_t __grouping_size, char_type __sep, ios_base& __io,
                    char_type* __new, char_type* __cs, int& __len) const;

  void _M_pad(char_type __fill, streamsize __w, ios_base& __io, char_type* __new,
              const char_type* __cs, int& __len) const;

  virtual ~num_put() {}

  virtual iter_type do_put(iter_type __s, ios_base& __io, char_type __fill, bool __v) const;
  virtual iter_type do_put(iter_type __s, ios_base& __io, char_type __fill, long __v) const {
    return _M_insert_int(__s, __io, __fill, __v);
  }
  virtual iter_type do_put(iter_type __s, ios_base& __io, char_type __fill,
                           unsigned long __v) const {
    return _M_insert_int(__s, __io, __fill, __v);
  }
  virtual iter_type do_put(iter_type __s, ios_base& __io, char_type __fill, long long __v) const {
    return _M_insert_int(__s, __io, __fill, __v);
  }
  virtual iter_type do_put(iter_type __s, ios_base& __io, char_type __fill,
                           unsigned long long __v) const {
    return _M_insert_int(__s, __io, __fill, __v);
  }
  virtual iter_type do_put(iter_type __s, ios_base& __io, char_type __fill, double __v) const {
    // The zero character means no length modifier. _M_insert_float also uses it to choose the size
    // of the first formatting attempt.
    return _M_insert_float(__s, __io, __fill, char(), __v);
  }
  virtual iter_type do_put(iter_type __s, ios_base& __io, char_type __fill, long double __v) const {
    return _M_insert_float(__s, __io, __fill, 'L', __v);
  }
  virtual iter_type do_put(iter_type __s, ios_base& __io, char_type __fill, const void* __v) const;

 private:
  // Writes text padded to the stream's width and resets the width. Up to
  // a small width the padded text is built on the stack and written once;
  // beyond it the fill goes out in blocks.
  _TESSEL_NOT_EXPORTED iter_type _M_write_padded(iter_type __s, ios_base& __io, char_type __fill,
                                                 const char_type* __text, int __len) const;
  // _M_insert_int with the base and prefix flags given, not the stream's:
  // a pointer is written in its own form without changing the stream,
  // which other threads may be writing to.
  template <class _ValueT>
  _TESSEL_NOT_EXPORTED iter_type _M_insert_int_as(iter_type __s, ios_base& __io, char_type __fill,
                                                  _ValueT __v, ios_base::fmtflags __flags) const;
};

template <class _CharT, class _OutIter>
locale::id num_put<_CharT, _OutIter>::id;

template <class _CharT, class _OutIter>
void num_put<_CharT, _OutIter>::_M_pad(_CharT __fill, streamsize __w, ios_base& __io, _CharT* __new,
                                       const _CharT* __cs, int& __len) const {
  __pad_by_adjustfield(__io, __fill, __new, __cs, __w, __len);
  // The new length is the width, which therefore has to fit in an int; _M_write_padded calls this
  // only for widths up to 128.
  __len = static_cast<int>(__w);
}

template <class _CharT, class _OutIter>
void num_put<_CharT, _OutIter>::_M_group_int(const char* __grouping, size_t __grouping_size,
                                             _CharT __sep, ios_base&, _CharT* __new, _CharT* __cs,
                                             int& __len) const {
  _CharT* __p =
      __insert_group_separators(__new, __sep, __grouping, __grouping_size, __cs, __cs + __len);
  __len = static_cast<int>(__p - __new);
}

template <class _CharT, class _OutIter>
void num_put<_CharT, _OutIter>::_M_group_float(const char* __grouping, size_t __grouping_size,
                                               _CharT __sep, const _CharT* __p, _CharT* __new,
                                               _CharT* __cs, int& __len) const {
  // Only the part before the point is grouped. 1234567.5 splits into 7 and 2 characters, the 7
  // grow to 9 with two separators, and the .5 is copied behind them for a length of 11. Without a
  // point the whole text is grouped.
  const int __declen = __p ? static_cast<int>(__p - __cs) : __len;
  _CharT* __p2 =
      __insert_group_separators(__new, __sep, __grouping, __grouping_size, __cs, __cs + __declen);
  int __newlen = static_cast<int>(__p2 - __new);
  if (__p) {
    char_traits<_CharT>::copy(__p2, __p, static_cast<size_t>(__len - __declen));
    __newlen += __len - __declen;
  }
  __len = __newlen;
}

template <class _CharT, class _OutIter>
_OutIter num_put<_CharT, _OutIter>::_M_write_padded(_OutIter __s, ios_base& __io, _CharT __fill,
                                                    const _CharT* __text, int __len) const {
  enum { __stack_width = 128 };
  const streamsize __w = __io.width();
  if (__w > __len && __w <= __stack_width) {
    _CharT __padded[__stack_width];
    // __len is passed by reference and comes back as the full width, which is what the write below
    // sends.
    _M_pad(__fill, __w, __io, __padded, __text, __len);
    __io.width(0);
    return __ostreambuf_write(__s, __padded, __len);
  }
  if (__w > __len) {
    // A wide field needs no buffer of its own size: -42 in width 200 with internal is written as
    // the sign, 197 fill characters, and 42.
    const streamsize __at = __pad_position(__io, __text, __len);
    __io.width(0);
    __s = __ostreambuf_write(__s, __text, __at);
    __s = __write_fill(__s, __fill, __w - __len);
    return __ostreambuf_write(__s, __text + __at, __len - __at);
  }
  // A text as long as the width or longer is written whole; the width never cuts it.
  __io.width(0);
  return __ostreambuf_write(__s, __text, __len);
}

template <class _CharT, class _OutIter>
template <class _ValueT>
_OutIter num_put<_CharT, _OutIter>::_M_insert_int(_OutIter __s, ios_base& __io, _CharT __fill,
                                                  _ValueT __v) const {
  return _M_insert_int_as(__s, __io, __fill, __v, __io.flags());
}

template <class _CharT, class _OutIter>
template <class _ValueT>
_OutIter num_put<_CharT, _OutIter>::_M_insert_int_as(_OutIter __s, ios_base& __io, _CharT __fill,
                                                     _ValueT __v,
                                                     ios_base::fmtflags __flags) const {
  typedef typename make_unsigned<_ValueT>::type _UnsignedT;
  const __numpunct_cache<_CharT>& __lc = __use_numpunct_cache<_CharT>(__io._M_getloc());
  const _CharT* __lit = __lc._M_atoms_out;
  const ios_base::fmtflags __basefield = __flags & ios_base::basefield;
  // Anything but plain oct or plain hex counts as decimal, including no base flag.
  const bool __dec = __basefield != ios_base::oct && __basefield != ios_base::hex;
  const bool __neg = numeric_limits<_ValueT>::is_signed && __v < _ValueT();
  // Only decimal shows a sign. In octal and hexadecimal a negative value is written as its
  // unsigned bit pattern, so a 64-bit -1 in hex is sixteen f digits.
  const _UnsignedT __u = (__dec && __neg) ? static_cast<_UnsignedT>(-static_cast<_UnsignedT>(__v))
                                          : static_cast<_UnsignedT>(__v);

  // 22 octal digits at most, room in front for a prefix.
  enum { __ilen = 40 };
  _CharT __digits[__ilen];
  int __len = __unsigned_to_digits(__digits + __ilen, __u, __lit, __flags, __dec);
  _CharT* __cs = __digits + __ilen - __len;

  // Large enough for a separator between every two digits plus a prefix: 22 digits and 21
  // separators make 43 of the 82 characters.
  _CharT __grouped[2 * (__ilen + 1)];
  if (__lc._M_use_grouping) {
    // The two characters left free in front take the sign or the 0x, which are written backwards
    // from the start of the digits.
    _CharT* __out = __grouped + 2;
    _M_group_int(__lc._M_grouping, __lc._M_grouping_size, __lc._M_thousands_sep, __io, __out, __cs,
                 __len);
    __cs = __out;
  }

  // The sign and the prefix are added after grouping, so they are not counted as digits of a
  // group.
  if (__dec) {
    if (__neg) {
      *--__cs = __lit[__num_base::_S_ominus];
      ++__len;
    } else if (numeric_limits<_ValueT>::is_signed && (__flags & ios_base::showpos)) {
      *--__cs = __lit[__num_base::_S_oplus];
      ++__len;
    }
  } else if ((__flags & ios_base::showbase) && __v != _ValueT()) {
    if (__basefield == ios_base::oct) {
      *--__cs = __lit[__num_base::_S_odigits];
      ++__len;
    } else {
      *--__cs = __lit[(__flags & ios_base::uppercase) ? __num_base::_S_oX : __num_base::_S_ox];
      *--__cs = __lit[__num_base::_S_odigits];
      __len += 2;
    }
  }
  return _M_write_padded(__s, __io, __fill, __cs, __len);
}

template <class _CharT, class _OutIter>
template <class _ValueT>
_OutIter num_put<_CharT, _OutIter>::_M_insert_float(_OutIter __s, ios_base& __io, _CharT __fill,
                                                    char __mod, _ValueT __v) const {
  const __numpunct_cache<_CharT>& __lc = __use_numpunct_cache<_CharT>(__io._M_getloc());
  const streamsize __p0 = __io.precision() < 0 ? 6 : __io.precision();
  // The precision is passed through a printf argument list as an int, so a larger stream precision
  // is capped.
  const int __prec = __p0 > __INT_MAX__ ? __INT_MAX__ : static_cast<int>(__p0);
  // fixed and scientific together select hexadecimal floating point. No precision argument is
  // passed then, and the argument list must agree with the format that _S_format_float builds.
  const bool __hexfloat =
      (__io.flags() & ios_base::floatfield) == (ios_base::fixed | ios_base::scientific);

  char __fbuf[16];
  __num_base::_S_format_float(__io, __fbuf, __mod);

  // The size offered to the first attempt, larger for long double. The array holds the larger of
  // the two.
  const int __first = __mod ? 99 : 45;
  char __cs_first[99];
  __c_locale __cloc = _S_get_c_locale();
  int __len = __hexfloat ? __format_in_c_locale(__cloc, __cs_first, __first, __fbuf, __v)
                         : __format_in_c_locale(__cloc, __cs_first, __first, __fbuf, __prec, __v);
  char* __cs = __cs_first;
  // A returned length equal to the size already means the text was cut, as the terminator needs a
  // place as well. The retry buffer then gets the length plus one; otherwise its size is 0 and
  // nothing is allocated.
  __num_scratch<char, 1> __retry(__len >= __first ? static_cast<size_t>(__len) + 1 : 0);
  if (__len >= __first) {
    __cs = __retry.get();
    __len = __hexfloat ? __format_in_c_locale(__cloc, __cs, __len + 1, __fbuf, __v)
                       : __format_in_c_locale(__cloc, __cs, __len + 1, __fbuf, __prec, __v);
  }
  if (__len < 0) {
    // Too long for the C library: nothing is written.
    __io.width(0);
    return __s;
  }

  const ctype<_CharT>& __ctype = use_facet<ctype<_CharT> >(__io._M_getloc());
  __num_scratch<_CharT, 128> __wide(static_cast<size_t>(__len));
  _CharT* __ws = __wide.get();
  // Widening is one to one, so an offset in the narrow text is valid in the wide one. The code
  // below keeps testing the narrow characters for that reason.
  __ctype.widen(__cs, __cs + __len, __ws);

  _CharT* __wp = 0;
  if (const char* __p = static_cast<const char*>(memchr(__cs, '.', static_cast<size_t>(__len)))) {
    __wp = __ws + (__p - __cs);
    *__wp = __lc._M_decimal_point;
  }

  // Infinities, NaNs, an exponent right after the first digit and
  // hexadecimal floating point are not grouped.
  const bool __digits12 =
      __len >= 3 && __cs[1] >= '0' && __cs[1] <= '9' && __cs[2] >= '0' && __cs[2] <= '9';
  // Twice the length leaves room for a separator beside every character.
  __num_scratch<_CharT, 256> __grouped(
      __lc._M_use_grouping && !__hexfloat ? 2 * static_cast<size_t>(__len) : 0);
  if (__lc._M_use_grouping && !__hexfloat && (__wp || __len < 3 || __digits12)) {
    _CharT* __ws2 = __grouped.get();
    int __off = 0;
    // The sign is set aside so that it does not count as a digit; otherwise -123 in groups of
    // three would come out as -,123.
    if (__cs[0] == '-' || __cs[0] == '+') {
      __off = 1;
      __ws2[0] = __ws[0];
      __len -= 1;
    }
    _M_group_float(__lc._M_grouping, __lc._M_grouping_size, __lc._M_thousands_sep, __wp,
                   __ws2 + __off, __ws + __off, __len);
    // The sign was left out of the length for grouping and is added back.
    __len += __off;
    __ws = __ws2;
  }
  return _M_write_padded(__s, __io, __fill, __ws, __len);
}

template <class _CharT, class _OutIter>
_OutIter num_put<_CharT, _OutIter>::do_put(_OutIter __s, ios_base& __io, _CharT __fill,
                                           bool __v) const {
  // Written as the number 0 or 1 through the integer path, which takes care of width and fill.
  if (!(__io.flags() & ios_base::boolalpha)) return _M_insert_int(__s, __io, __fill, long(__v));
  const __numpunct_cache<_CharT>& __lc = __use_numpunct_cache<_CharT>(__io._M_getloc());
  const _CharT* __name = __v ? __lc._M_truename : __lc._M_falsename;
  const streamsize __len =
      static_cast<streamsize>(__v ? __lc._M_truename_size : __lc._M_falsename_size);
  const streamsize __w = __io.width();
  __io.width(0);
  if (__w > __len) {
    // A name has no sign or prefix to split at, so internal is treated like right and the fill
    // goes in front.
    if ((__io.flags() & ios_base::adjustfield) == ios_base::left) {
      __s = __ostreambuf_write(__s, __name, __len);
      return __write_fill(__s, __fill, __w - __len);
    }
    __s = __write_fill(__s, __fill, __w - __len);
  }
  return __ostreambuf_write(__s, __name, __len);
}

template <class _CharT, class _OutIter>
_OutIter num_put<_CharT, _OutIter>::do_put(_OutIter __s, ios_base& __io, _CharT __fill,
                                           const void* __v) const {
  // Base, case and prefix are fixed here, while the adjustment still comes from the stream when
  // the text is padded. A null pointer is written as 0, because zero gets no prefix. The pointer
  // do_get reads this form back.
  const ios_base::fmtflags __flags = (__io.flags() & ~(ios_base::basefield | ios_base::uppercase)) |
                                     ios_base::hex | ios_base::showbase;
  return _M_insert_int_as(__s, __io, __fill, reinterpret_cast<unsigned long>(__v), __flags);
}

// These specializations are instantiated elsewhere, so a changed member takes effect for them once
// that code is rebuilt too. Other character or iterator types are instantiated from this header
// where they are used.
extern template class num_get<char>;
extern template class num_get<wchar_t>;
extern template class num_put<char>;
extern template class num_put<wchar_t>;
extern template const num_get<char>& use_facet<num_get<char> >(const locale&);
extern template const num_get<wchar_t>& use_facet<num_get<wchar_t> >(const locale&);
extern template const num_put<char>& use_facet<num_put<char> >(const locale&);
extern template const num_put<wchar_t>& use_facet<num_put<wchar_t> >(const locale&);
extern template bool has_facet<num_get<char> >(const locale&) noexcept;
extern template bool has_facet<num_get<wchar_t> >(const locale&) noexcept;
extern template bool has_facet<num_put<char> >(const locale&) noexcept;
extern template bool has_facet<num_put<wchar_t> >(const locale&) noexcept;

}  // namespace std

#endif
