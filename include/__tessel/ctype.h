// Character classification, case mapping, widening and narrowing.
// ctype<char> is table-driven and its tests are inline, so its layout is
// read by programs and fixed.
#ifndef _TESSEL_CTYPE_H
#define _TESSEL_CTYPE_H

#include <__tessel/c_locale.h>
#include <__tessel/config.h>
#include <__tessel/locale_classes.h>
#include <cstddef>
#include <string.h>
#include <wchar.h>
#include <wctype.h>

namespace std {

// The bits of the C library's classification table.
struct ctype_base {
  typedef const int* __to_type;
  // With a 16-bit unsigned short, the highest bit in use, print at 1 << 14, still fits. Classes
  // combine with |, and a test with & succeeds as soon as one bit is shared, so a composite class
  // means "any of its parts".
  typedef unsigned short mask;
  static const mask upper = 1 << 8;
  static const mask lower = 1 << 9;
  static const mask alpha = 1 << 10;
  static const mask digit = 1 << 11;
  static const mask xdigit = 1 << 12;
  static const mask space = 1 << 13;
  static const mask print = 1 << 14;
  // Has no bit of its own: it is punct, alpha and digit together, 4 + 1024 + 2048 = 3076. If one
  // of those three moves, this value and alnum (1024 + 2048 = 3072) have to move with it.
  static const mask graph = (1 << 2) | (1 << 10) | (1 << 11);
  static const mask cntrl = 1 << 1;
  static const mask punct = 1 << 2;
  static const mask alnum = (1 << 10) | (1 << 11);
  static const mask blank = 1 << 0;
};

// The public interface forwards to the hooks; every facet over a character
// type other than char derives from it.
template <class _CharT>
class __ctype_abstract_base : public locale::facet, public ctype_base {
 public:
  typedef _CharT char_type;

  // Not virtual. A derived facet changes the behaviour by overriding the do_ hook, and callers of
  // the public name pick that up without being touched.
  bool is(mask __m, char_type __c) const { return this->do_is(__m, __c); }
  const char_type* is(const char_type* __lo, const char_type* __hi, mask* __vec) const {
    return this->do_is(__lo, __hi, __vec);
  }
  const char_type* scan_is(mask __m, const char_type* __lo, const char_type* __hi) const {
    return this->do_scan_is(__m, __lo, __hi);
  }
  const char_type* scan_not(mask __m, const char_type* __lo, const char_type* __hi) const {
    return this->do_scan_not(__m, __lo, __hi);
  }
  char_type toupper(char_type __c) const { return this->do_toupper(__c); }
  // Converts in place, which is why __lo points to non-const while __hi does not.
  const char_type* toupper(char_type* __lo, const char_type* __hi) const {
    return this->do_toupper(__lo, __hi);
  }
  char_type tolower(char_type __c) const { return this->do_tolower(__c); }
  const char_type* tolower(char_type* __lo, const char_type* __hi) const {
    return this->do_tolower(__lo, __hi);
  }
  char_type widen(char __c) const { return this->do_widen(__c); }
  const char* widen(const char* __lo, const char* __hi, char_type* __to) const {
    return this->do_widen(__lo, __hi, __to);
  }
  char narrow(char_type __c, char __dfault) const { return this->do_narrow(__c, __dfault); }
  const char_type* narrow(const char_type* __lo, const char_type* __hi, char __dfault,
                          char* __to) const {
    return this->do_narrow(__lo, __hi, __dfault, __to);
  }

 protected:
  // __refs goes straight to the facet base: with 0 the last locale holding the facet deletes it,
  // otherwise its creator keeps it alive.
  explicit __ctype_abstract_base(size_t __refs = 0) : facet(__refs) {}
  virtual ~__ctype_abstract_base() {}

  virtual bool do_is(mask __m, char_type __c) const = 0;
  virtual const char_type* do_is(const char_type* __lo, const char_type* __hi,
                                 mask* __vec) const = 0;
  virtual const char_type* do_scan_is(mask __m, const char_type* __lo,
                                      const char_type* __hi) const = 0;
  virtual const char_type* do_scan_not(mask __m, const char_type* __lo,
                                       const char_type* __hi) const = 0;
  virtual char_type do_toupper(char_type __c) const = 0;
  virtual const char_type* do_toupper(char_type* __lo, const char_type* __hi) const = 0;
  virtual char_type do_tolower(char_type __c) const = 0;
  virtual const char_type* do_tolower(char_type* __lo, const char_type* __hi) const = 0;
  virtual char_type do_widen(char __c) const = 0;
  virtual const char* do_widen(const char* __lo, const char* __hi, char_type* __to) const = 0;
  virtual char do_narrow(char_type __c, char __dfault) const = 0;
  virtual const char_type* do_narrow(const char_type* __lo, const char_type* __hi, char __dfault,
                                     char* __to) const = 0;
};

// Character types without a facet of their own: the ASCII range is
// classified and case-mapped as in the classic locale, everything else
// belongs to no class, and only values 0 to 127 narrow.
template <class _CharT>
class ctype : public __ctype_abstract_base<_CharT> {
 public:
  typedef _CharT char_type;
  typedef typename __ctype_abstract_base<_CharT>::mask mask;

  static locale::id id;
  // A derived class such as ctype_byname inherits this together with id, so it still names the
  // ctype specialization whose id the derived class shares.
  typedef ctype __facet_id_owner;

  explicit ctype(size_t __refs = 0) : __ctype_abstract_base<_CharT>(__refs) {}

 protected:
  virtual ~ctype() {}

  static bool _S_ascii(char_type __c) {
    // A negative value becomes a huge unsigned long and fails the first test. The comparison back
    // in char_type catches a type wider than unsigned long: with 32 bits there, 2^32 + 65 is cut
    // to 65 and passes the first test, but char_type(65) differs from __c.
    return static_cast<unsigned long>(__c) < 128 &&
           __c == char_type(static_cast<unsigned long>(__c));
  }
  static mask _S_class(char_type __c);

  virtual bool do_is(mask __m, char_type __c) const { return (_S_class(__c) & __m) != 0; }
  virtual const char_type* do_is(const char_type* __lo, const char_type* __hi, mask* __vec) const {
    for (; __lo < __hi; ++__lo, ++__vec) *__vec = _S_class(*__lo);
    return __hi;
  }
  // Returns __hi when no character matches, and for an empty range. Each test goes through the
  // virtual do_is, so a class that overrides only that hook changes both scans too.
  virtual const char_type* do_scan_is(mask __m, const char_type* __lo,
                                      const char_type* __hi) const {
    while (__lo < __hi && !this->do_is(__m, *__lo)) ++__lo;
    return __lo;
  }
  virtual const char_type* do_scan_not(mask __m, const char_type* __lo,
                                       const char_type* __hi) const {
    while (__lo < __hi && this->do_is(__m, *__lo)) ++__lo;
    return __lo;
  }
  // Moves the 26 ASCII letters from `__from` on to `__to` on.
  static char_type _S_shift(char_type __c, char __from, char __to) {
    // For 'g' moved from 'a' to 'A': 103 - 97 + 65 = 71, which is 'G'. '{' is 123, above 97 + 25 =
    // 122, and comes back unchanged, as does any value outside ASCII.
    return _S_ascii(__c) && __c >= char_type(__from) && __c <= char_type(__from + 25)
               ? char_type(__c - char_type(__from) + char_type(__to))
               : __c;
  }

  virtual char_type do_toupper(char_type __c) const { return _S_shift(__c, 'a', 'A'); }
  virtual const char_type* do_toupper(char_type* __lo, const char_type* __hi) const {
    // Calls the single-character hook for each element, so the two forms agree even when a derived
    // class overrides only that one.
    for (; __lo < __hi; ++__lo) *__lo = this->do_toupper(*__lo);
    return __hi;
  }
  virtual char_type do_tolower(char_type __c) const { return _S_shift(__c, 'A', 'a'); }
  virtual const char_type* do_tolower(char_type* __lo, const char_type* __hi) const {
    for (; __lo < __hi; ++__lo) *__lo = this->do_tolower(*__lo);
    return __hi;
  }
  // Without the step through unsigned char, a negative char would be sign-extended: '\xE9' has to
  // become 233, not 0xFFE9 in a 16-bit type. Such a value does not come back through do_narrow,
  // which accepts only 0 to 127.
  virtual char_type do_widen(char __c) const { return char_type(static_cast<unsigned char>(__c)); }
  virtual const char* do_widen(const char* __lo, const char* __hi, char_type* __to) const {
    for (; __lo < __hi; ++__lo, ++__to) *__to = this->do_widen(*__lo);
    return __hi;
  }
  virtual char do_narrow(char_type __c, char __dfault) const {
    return _S_ascii(__c) ? static_cast<char>(static_cast<unsigned long>(__c)) : __dfault;
  }
  virtual const char_type* do_narrow(const char_type* __lo, const char_type* __hi, char __dfault,
                                     char* __to) const {
    // __to needs room for __hi - __lo characters. A character that does not narrow still takes its
    // place as __dfault, so positions in input and output correspond.
    for (; __lo < __hi; ++__lo, ++__to) *__to = this->do_narrow(*__lo, __dfault);
    return __hi;
  }
};

// Being a static member of a template, this gives each character type its own id, and so its own
// facet slot in a locale.
template <class _CharT>
locale::id ctype<_CharT>::id;

// Table-driven: classification, case mapping, widening and narrowing are
// lookups. The widen and narrow caches are filled lazily from const
// members; every writer stores the same values.
template <>
class ctype<char> : public locale::facet, public ctype_base {
 public:
  typedef char char_type;

 protected:
  __c_locale _M_c_locale_ctype;
  bool _M_del;
  __to_type _M_toupper;
  __to_type _M_tolower;
  const mask* _M_table;
  // Both states are read with acquire before the matching table is trusted as a whole. State 1
  // lets a range be copied with memcpy; state 2 sends it through the virtual hook.
  mutable char _M_widen_ok;  // 0 not built, 1 identity, 2 differs
  mutable char _M_widen[1 + static_cast<unsigned char>(-1)];
  // Because 0 marks an unknown entry, a character that narrows to '\0' is never remembered and
  // asks do_narrow each time.
  mutable char _M_narrow[1 + static_cast<unsigned char>(-1)];  // 0: not known yet
  mutable char _M_narrow_ok;                                   // 0 not built, 1 identity, 2 differs

 public:
  static locale::id id;
  typedef ctype __facet_id_owner;
  static const size_t table_size = 1 + static_cast<unsigned char>(-1);

  // A table passed in needs table_size entries, since the lookups index it with any unsigned char
  // value and check no bounds. __del hands the array over to the facet, which then deletes it.
  explicit ctype(const mask* __table = 0, bool __del = false, size_t __refs = 0);
  explicit ctype(__c_locale __cloc, const mask* __table = 0, bool __del = false, size_t __refs = 0);

  // The cast keeps the index in range where char is signed: char(-1) reads entry 255 instead of
  // the one before the table.
  bool is(mask __m, char __c) const { return _M_table[static_cast<unsigned char>(__c)] & __m; }
  const char* is(const char* __lo, const char* __hi, mask* __vec) const {
    while (__lo < __hi) *__vec++ = _M_table[static_cast<unsigned char>(*__lo++)];
    return __hi;
  }
  const char* scan_is(mask __m, const char* __lo, const char* __hi) const {
    while (__lo < __hi && !(_M_table[static_cast<unsigned char>(*__lo)] & __m)) ++__lo;
    return __lo;
  }
  const char* scan_not(mask __m, const char* __lo, const char* __hi) const {
    while (__lo < __hi && (_M_table[static_cast<unsigned char>(*__lo)] & __m) != 0) ++__lo;
    return __lo;
  }

  // Unlike widen and narrow, case mapping has no inline cache here: each call goes to the virtual
  // hook.
  char_type toupper(char_type __c) const { return this->do_toupper(__c); }
  const char_type* toupper(char_type* __lo, const char_type* __hi) const {
    return this->do_toupper(__lo, __hi);
  }
  char_type tolower(char_type __c) const { return this->do_tolower(__c); }
  const char_type* tolower(char_type* __lo, const char_type* __hi) const {
    return this->do_tolower(__lo, __hi);
  }

  char_type widen(char __c) const {
    // Acquire: the table is complete once the state is seen non-zero.
    if (__atomic_load_n(&_M_widen_ok, __ATOMIC_ACQUIRE))
      return _M_widen[static_cast<unsigned char>(__c)];
    // Taken until the state is set. Afterwards the answer comes from _M_widen alone, so do_widen
    // has to give the same result for a character every time.
    this->_M_widen_init();
    return this->do_widen(__c);
  }
  const char* widen(const char* __lo, const char* __hi, char_type* __to) const {
    const char __state = __atomic_load_n(&_M_widen_ok, __ATOMIC_ACQUIRE);
    if (__state == 1) {
      // An empty range may consist of null pointers, which memcpy does not accept even for a
      // length of 0.
      if (__lo != __hi) memcpy(__to, __lo, __hi - __lo);
      return __hi;
    }
    // __state still holds the old value after this, so the call that builds the table goes through
    // do_widen even if the mapping proves to be the identity; later calls can use memcpy.
    if (!__state) _M_widen_init();
    return this->do_widen(__lo, __hi, __to);
  }

  char narrow(char_type __c, char __dfault) const {
    if (_M_narrow[static_cast<unsigned char>(__c)])
      return _M_narrow[static_cast<unsigned char>(__c)];
    const char __t = do_narrow(__c, __dfault);
    // A result equal to __dfault may mean that __c has no narrow form, so it is not stored. If
    // narrow(c, '?') cached '?', a later narrow(c, '*') would wrongly return '?' again.
    if (__t != __dfault) _M_narrow[static_cast<unsigned char>(__c)] = __t;
    return __t;
  }
  const char_type* narrow(const char_type* __lo, const char_type* __hi, char __dfault,
                          char* __to) const {
    const char __state = __atomic_load_n(&_M_narrow_ok, __ATOMIC_ACQUIRE);
    if (__state == 1) {
      if (__lo != __hi) memcpy(__to, __lo, __hi - __lo);
      return __hi;
    }
    if (!__state) _M_narrow_init();
    return this->do_narrow(__lo, __hi, __dfault, __to);
  }

  const mask* table() const noexcept { return _M_table; }
  // Static, so it needs no facet object; the generic ctype classifies its ASCII characters with
  // it.
  static const mask* classic_table() noexcept;

 protected:
  virtual ~ctype();

  virtual char_type do_toupper(char_type __c) const;
  virtual const char_type* do_toupper(char_type* __lo, const char_type* __hi) const;
  virtual char_type do_tolower(char_type __c) const;
  virtual const char_type* do_tolower(char_type* __lo, const char_type* __hi) const;
  virtual char_type do_widen(char __c) const;
  virtual const char* do_widen(const char* __lo, const char* __hi, char_type* __to) const;
  virtual char do_narrow(char_type __c, char __dfault) const;
  virtual const char_type* do_narrow(const char_type* __lo, const char_type* __hi, char __dfault,
                                     char* __to) const;

 private:
  // Const because widen and narrow call these from const members; the tables and states they fill
  // are mutable for that reason.
  void _M_narrow_init() const;
  void _M_widen_init() const;
};

// Classification through the C library's wide-character classes; the
// characters 0 to 127 narrow through a table.
template <>
class ctype<wchar_t> : public __ctype_abstract_base<wchar_t> {
 public:
  typedef wchar_t char_type;
  typedef wctype_t __wmask_type;

 protected:
  __c_locale _M_c_locale_ctype;
  bool _M_narrow_ok;
  char _M_narrow[128];
  wint_t _M_widen[1 + static_cast<unsigned char>(-1)];
  // Sixteen entries in each of the two arrays, one for each bit of a 16-bit mask.
  mask _M_bit[16];
  __wmask_type _M_wmask[16];

 public:
  static locale::id id;
  typedef ctype __facet_id_owner;

  explicit ctype(size_t __refs = 0);
  explicit ctype(__c_locale __cloc, size_t __refs = 0);

 protected:
  __wmask_type _M_convert_to_wmask(const mask __m) const noexcept;

  virtual ~ctype();

  // Reached through the inherited is(), so classifying a wchar_t costs a virtual call, where
  // ctype<char> reads its table inline.
  virtual bool do_is(mask __m, char_type __c) const;
  virtual const char_type* do_is(const char_type* __lo, const char_type* __hi, mask* __vec) const;
  virtual const char_type* do_scan_is(mask __m, const char_type* __lo, const char_type* __hi) const;
  virtual const char_type* do_scan_not(mask __m, const char_type* __lo,
                                       const char_type* __hi) const;
  virtual char_type do_toupper(char_type __c) const;
  virtual const char_type* do_toupper(char_type* __lo, const char_type* __hi) const;
  virtual char_type do_tolower(char_type __c) const;
  virtual const char_type* do_tolower(char_type* __lo, const char_type* __hi) const;
  virtual char_type do_widen(char __c) const;
  virtual const char* do_widen(const char* __lo, const char* __hi, char_type* __to) const;
  virtual char do_narrow(char_type __c, char __dfault) const;
  virtual const char_type* do_narrow(const char_type* __lo, const char_type* __hi, char __dfault,
                                     char* __to) const;

  void _M_initialize_ctype() noexcept;
};

// The ctype of a named C-library locale; other character types ignore the
// name.
template <class _CharT>
class ctype_byname : public ctype<_CharT> {
 public:
  typedef typename ctype<_CharT>::mask mask;

  // The name is left unnamed and never read, so any pointer gives the same classic-locale
  // behaviour as the base class.
  explicit ctype_byname(const char*, size_t __refs = 0) : ctype<_CharT>(__refs) {}
  explicit ctype_byname(const string& __s, size_t __refs = 0) : ctype_byname(__s.c_str(), __refs) {}

 protected:
  virtual ~ctype_byname() {}
};

// Declares no id and inherits ctype<char>::id. Installed in a locale it takes the place of the
// plain facet, and use_facet<ctype<char> > then returns it.
template <>
class ctype_byname<char> : public ctype<char> {
 public:
  explicit ctype_byname(const char* __s, size_t __refs = 0);
  explicit ctype_byname(const string& __s, size_t __refs = 0);

 protected:
  virtual ~ctype_byname();
};

// Shares the id of ctype<wchar_t> in the same way, so a locale holds either this facet or the
// plain one, not both.
template <>
class ctype_byname<wchar_t> : public ctype<wchar_t> {
 public:
  explicit ctype_byname(const char* __s, size_t __refs = 0);
  explicit ctype_byname(const string& __s, size_t __refs = 0);

 protected:
  virtual ~ctype_byname();
};

// Defined down here because it names ctype<char>: used inside the primary template, that would
// instantiate ctype<char> before its explicit specialization is declared, which is an error.
template <class _CharT>
typename ctype<_CharT>::mask ctype<_CharT>::_S_class(char_type __c) {
  return _S_ascii(__c) ? ctype<char>::classic_table()[static_cast<unsigned char>(
                             static_cast<unsigned long>(__c))]
                       : mask(0);
}

// These declarations stop each user from instantiating the lookups for itself; the program links
// to one explicit instantiation instead.
extern template const ctype<char>& use_facet<ctype<char> >(const locale&);
extern template bool has_facet<ctype<char> >(const locale&) noexcept;
extern template const ctype<wchar_t>& use_facet<ctype<wchar_t> >(const locale&);
extern template bool has_facet<ctype<wchar_t> >(const locale&) noexcept;

}  // namespace std

#endif
