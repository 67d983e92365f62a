// ctype<char> over the C library's tables, ctype<wchar_t> over its
// wide-character classes, and their by-name forms.
#ifndef _TESSEL_USE_CXX11_ABI
#define _TESSEL_USE_CXX11_ABI 1
#endif

#include <ctype.h>
#include <locale.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>
#include <wctype.h>

#include "locale/locale_core.h"

namespace std {

// The masks are the C library's classification bits.
static_assert(ctype_base::upper == _ISupper && ctype_base::lower == _ISlower &&
                  ctype_base::alpha == _ISalpha && ctype_base::digit == _ISdigit &&
                  ctype_base::xdigit == _ISxdigit && ctype_base::space == _ISspace &&
                  ctype_base::print == _ISprint && ctype_base::cntrl == _IScntrl &&
                  ctype_base::punct == _ISpunct && ctype_base::blank == _ISblank,
              "ctype_base masks are the C library's bits");

// Out-of-class definitions give these constants storage, needed where a program binds a reference
// to one or takes its address.
const ctype_base::mask ctype_base::upper;
const ctype_base::mask ctype_base::lower;
const ctype_base::mask ctype_base::alpha;
const ctype_base::mask ctype_base::digit;
const ctype_base::mask ctype_base::xdigit;
const ctype_base::mask ctype_base::space;
const ctype_base::mask ctype_base::print;
const ctype_base::mask ctype_base::graph;
const ctype_base::mask ctype_base::cntrl;
const ctype_base::mask ctype_base::punct;
const ctype_base::mask ctype_base::alnum;
const ctype_base::mask ctype_base::blank;

// Storage for the category masks, for the same reason.
const locale::category locale::none;
const locale::category locale::ctype;
const locale::category locale::numeric;
const locale::category locale::collate;
const locale::category locale::time;
const locale::category locale::monetary;
const locale::category locale::messages;
const locale::category locale::all;

// An id starts at zero, which means that no index has been drawn; locale::id::_M_id assigns one on
// first use.
locale::id ctype<char>::id;
locale::id ctype<wchar_t>::id;
const size_t ctype<char>::table_size;

namespace {

// The fields programs' inline code reads, at their fixed offsets.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winvalid-offsetof"
struct ctype_char_layout : ctype<char> {
  // Deriving from the facet gives the checks access to its protected members. The asserts are
  // evaluated at compile time, so the function needs no call.
  static void check();
};
void ctype_char_layout::check() {
  // The offsets chain together: the widen table starts at 57 and takes 256 bytes to 313, the
  // narrow table another 256 to 569, and the state byte after it is padded to 576 for pointer
  // alignment.
  static_assert(sizeof(ctype<char>) == 576, "ctype<char> size");
  static_assert(__builtin_offsetof(ctype_char_layout, _M_c_locale_ctype) == 16, "handle");
  static_assert(__builtin_offsetof(ctype_char_layout, _M_del) == 24, "delete flag");
  static_assert(__builtin_offsetof(ctype_char_layout, _M_toupper) == 32, "upper table");
  static_assert(__builtin_offsetof(ctype_char_layout, _M_tolower) == 40, "lower table");
  static_assert(__builtin_offsetof(ctype_char_layout, _M_table) == 48, "class table");
  static_assert(__builtin_offsetof(ctype_char_layout, _M_widen_ok) == 56, "widen state");
  static_assert(__builtin_offsetof(ctype_char_layout, _M_widen) == 57, "widen table");
  static_assert(__builtin_offsetof(ctype_char_layout, _M_narrow) == 313, "narrow table");
  static_assert(__builtin_offsetof(ctype_char_layout, _M_narrow_ok) == 569, "narrow state");
}
struct ctype_wchar_layout : ctype<wchar_t> {
  static void check();
};
void ctype_wchar_layout::check() {
  // The 256 wide entries of 4 bytes run from 156 to 1180. A change to one member's size or order
  // shifts those behind it and trips an assert here.
  static_assert(sizeof(ctype<wchar_t>) == 1344, "ctype<wchar_t> size");
  static_assert(__builtin_offsetof(ctype_wchar_layout, _M_c_locale_ctype) == 16, "handle");
  static_assert(__builtin_offsetof(ctype_wchar_layout, _M_narrow_ok) == 24, "narrow flag");
  static_assert(__builtin_offsetof(ctype_wchar_layout, _M_narrow) == 25, "narrow table");
  static_assert(__builtin_offsetof(ctype_wchar_layout, _M_widen) == 156, "widen table");
  static_assert(__builtin_offsetof(ctype_wchar_layout, _M_bit) == 1180, "mask bits");
  static_assert(__builtin_offsetof(ctype_wchar_layout, _M_wmask) == 1216, "class handles");
}
#pragma clang diagnostic pop

using __zarn_cxx::checked;
using __zarn_cxx::thread_locale;

}  // namespace

// ctype<char>

ctype<char>::ctype(const mask* __table, bool __del, size_t __refs)
    : facet(__refs),
      _M_c_locale_ctype(_S_get_c_locale()),
      _M_del(__table != 0 && __del),
      _M_toupper(_M_c_locale_ctype->__ctype_toupper),
      _M_tolower(_M_c_locale_ctype->__ctype_tolower),
      _M_table(__table ? __table : _M_c_locale_ctype->__ctype_b),
      _M_widen_ok(0),
      _M_narrow_ok(0) {
  // State 0 marks both tables as not yet computed; _M_widen_init and _M_narrow_init fill them and
  // set the state to 1 or 2.
  memset(_M_widen, 0, sizeof(_M_widen));
  memset(_M_narrow, 0, sizeof(_M_narrow));
}

// The table pointers lead into the clone, so the handle has to be initialised first; the member
// order fixed by the offsets above ensures that. A null __table selects the C library's own and
// forces _M_del to false, so ctype(cloc, 0, true) will not delete memory it does not own.
ctype<char>::ctype(__c_locale __cloc, const mask* __table, bool __del, size_t __refs)
    : facet(__refs),
      _M_c_locale_ctype(checked(_S_clone_c_locale(__cloc))),
      _M_del(__table != 0 && __del),
      _M_toupper(_M_c_locale_ctype->__ctype_toupper),
      _M_tolower(_M_c_locale_ctype->__ctype_tolower),
      _M_table(__table ? __table : _M_c_locale_ctype->__ctype_b),
      _M_widen_ok(0),
      _M_narrow_ok(0) {
  memset(_M_widen, 0, sizeof(_M_widen));
  memset(_M_narrow, 0, sizeof(_M_narrow));
}

// Without a caller's table, _M_table points into the handle's data and goes with it. The array is
// deleted only if the caller passed one and handed over its ownership.
ctype<char>::~ctype() {
  _S_destroy_c_locale(_M_c_locale_ctype);
  if (_M_del) delete[] _M_table;
}

// The table belongs to the C library's handle; callers must not free it.
const ctype_base::mask* ctype<char>::classic_table() noexcept {
  return _S_get_c_locale()->__ctype_b;
}

// The cast keeps the index in 0 to 255. Where char is signed, 0xFF would otherwise be -1, the C
// library's slot for EOF.
char ctype<char>::do_toupper(char __c) const {
  return static_cast<char>(_M_toupper[static_cast<unsigned char>(__c)]);
}

// Converts in place and returns the end of the range; an empty range is left untouched.
const char* ctype<char>::do_toupper(char* __lo, const char* __hi) const {
  for (; __lo < __hi; ++__lo)
    *__lo = static_cast<char>(_M_toupper[static_cast<unsigned char>(*__lo)]);
  return __hi;
}

char ctype<char>::do_tolower(char __c) const {
  return static_cast<char>(_M_tolower[static_cast<unsigned char>(__c)]);
}

const char* ctype<char>::do_tolower(char* __lo, const char* __hi) const {
  for (; __lo < __hi; ++__lo)
    *__lo = static_cast<char>(_M_tolower[static_cast<unsigned char>(*__lo)]);
  return __hi;
}

char ctype<char>::do_widen(char __c) const { return __c; }

// The test skips memcpy for an empty range, whose pointers may be null, which memcpy does not
// allow. Source and destination must not overlap.
const char* ctype<char>::do_widen(const char* __lo, const char* __hi, char* __to) const {
  if (__lo != __hi) memcpy(__to, __lo, static_cast<size_t>(__hi - __lo));
  return __hi;
}

// A char narrows to itself, so the default is ignored.
char ctype<char>::do_narrow(char __c, char) const { return __c; }

const char* ctype<char>::do_narrow(const char* __lo, const char* __hi, char, char* __to) const {
  if (__lo != __hi) memcpy(__to, __lo, static_cast<size_t>(__hi - __lo));
  return __hi;
}

// The state is computed in full and then published once with release, so
// a reader that sees it non-zero also sees the table behind it.
void ctype<char>::_M_widen_init() const {
  // The input is the identity, bytes 0 to 255 in order. Passing it through the virtual do_widen
  // records what a derived class's override does.
  char __tmp[table_size];
  for (size_t __i = 0; __i < table_size; ++__i) __tmp[__i] = static_cast<char>(__i);
  do_widen(__tmp, __tmp + table_size, _M_widen);
  // State 1 says that the table is the identity, 2 that at least one byte widens to something
  // else.
  const char __state = memcmp(__tmp, _M_widen, table_size) != 0 ? 2 : 1;
  __atomic_store_n(&_M_widen_ok, __state, __ATOMIC_RELEASE);
}

void ctype<char>::_M_narrow_init() const {
  char __tmp[table_size];
  for (size_t __i = 0; __i < table_size; ++__i) __tmp[__i] = static_cast<char>(__i);
  // With 0 as the default, a byte without a narrow form leaves 0 in the table, the same value a
  // real 0 gives. For byte 0 the comparison cannot tell the two apart, so a second call with
  // default 1 does.
  do_narrow(__tmp, __tmp + table_size, 0, _M_narrow);
  char __state = 1;
  if (memcmp(__tmp, _M_narrow, table_size) != 0)
    __state = 2;
  else if (do_narrow(0, 1) == 1)
    __state = 2;  // 0 does not narrow, so a zero entry cannot mean "0"
  __atomic_store_n(&_M_narrow_ok, __state, __ATOMIC_RELEASE);
}

// ctype<wchar_t>

ctype<wchar_t>::ctype(size_t __refs)
    : __ctype_abstract_base<wchar_t>(__refs),
      _M_c_locale_ctype(_S_get_c_locale()),
      _M_narrow_ok(false) {
  // Runs in the body because it reads the handle set by the initialiser list.
  _M_initialize_ctype();
}

ctype<wchar_t>::ctype(__c_locale __cloc, size_t __refs)
    : __ctype_abstract_base<wchar_t>(__refs),
      _M_c_locale_ctype(checked(_S_clone_c_locale(__cloc))),
      _M_narrow_ok(false) {
  _M_initialize_ctype();
}

ctype<wchar_t>::~ctype() { _S_destroy_c_locale(_M_c_locale_ctype); }

// Turns one class bit into the C library's handle for that class in this locale. The match is on
// the exact value: alpha gives a handle, while upper | digit falls to the default and gives 0.
// do_is takes compound masks apart bit by bit instead.
ctype<wchar_t>::__wmask_type ctype<wchar_t>::_M_convert_to_wmask(const mask __m) const noexcept {
  const char* __name;
  switch (__m) {
    case blank:
      __name = "blank";
      break;
    case cntrl:
      __name = "cntrl";
      break;
    case punct:
      __name = "punct";
      break;
    case upper:
      __name = "upper";
      break;
    case lower:
      __name = "lower";
      break;
    case alpha:
      __name = "alpha";
      break;
    case digit:
      __name = "digit";
      break;
    case alnum:
      __name = "alnum";
      break;
    case graph:
      __name = "graph";
      break;
    case xdigit:
      __name = "xdigit";
      break;
    case space:
      __name = "space";
      break;
    case print:
      __name = "print";
      break;
    default:
      return 0;  // matches nothing
  }
  return wctype_l(__name, _M_c_locale_ctype);
}

// Fills the lookup tables from the current handle. It may run twice on one object: once from the
// base constructor and again after ctype_byname has put in a named handle, so it resets what it
// sets.
void ctype<wchar_t>::_M_initialize_ctype() noexcept {
  // wctob and btowc take no locale argument and read the calling thread's, so the facet's handle
  // has to be the thread's locale for this scope.
  const thread_locale __sentry(_M_c_locale_ctype);
  size_t __c = 0;
  // Stops at the first code without a single-byte form, leaving the rest of the table unset.
  for (; __c < sizeof(_M_narrow); ++__c) {
    const int __n = wctob(static_cast<wint_t>(__c));
    if (__n == EOF) break;
    _M_narrow[__c] = static_cast<char>(__n);
  }
  // The flag is set only for a complete table; otherwise do_narrow asks wctob for each character.
  _M_narrow_ok = __c == sizeof(_M_narrow);
  // btowc gives WEOF for a byte that is no character by itself; the entry keeps that value and
  // do_widen returns it converted to wchar_t.
  for (size_t __i = 0; __i < 256; ++__i) _M_widen[__i] = btowc(static_cast<int>(__i));
  memset(_M_bit, 0, sizeof(_M_bit));
  memset(_M_wmask, 0, sizeof(_M_wmask));
  for (int __i = 0; __i < 12; ++__i) {
    // Rebuilds the C library's bit order for little-endian targets, where the two bytes of the
    // mask are swapped: index 0 gives 0x100, index 5 gives 0x2000 (space), index 8 gives 0x1 and
    // index 11 gives 0x8.
    _M_bit[__i] = static_cast<mask>(__i < 8 ? (1 << __i) << 8 : (1 << __i) >> 8);
    _M_wmask[__i] = _M_convert_to_wmask(_M_bit[__i]);
  }
}

bool ctype<wchar_t>::do_is(mask __m, wchar_t __c) const {
  // The streams' whitespace test: one class call.
  if (__m == _M_bit[5]) return iswctype_l(static_cast<wint_t>(__c), _M_wmask[5], _M_c_locale_ctype);
  // A compound mask matches when any of its classes does.
  for (int __i = 0; __i < 12; ++__i) {
    // Classes absent from the mask are skipped, so a mask of 0 matches nothing.
    if (!(__m & _M_bit[__i])) continue;
    if (_M_wmask[__i] && iswctype_l(static_cast<wint_t>(__c), _M_wmask[__i], _M_c_locale_ctype))
      return true;
    // A mask of this one bit has no further class to try, which saves the rest of the loop.
    if (__m == _M_bit[__i]) break;
  }
  return false;
}

// Writes one mask per character, the union of its classes, so __vec needs as many elements as the
// range. For 'A' in the "C" locale the bits at indices 0, 2, 4, 6, 7 and 11 combine to 0xD508.
const wchar_t* ctype<wchar_t>::do_is(const wchar_t* __lo, const wchar_t* __hi, mask* __vec) const {
  for (; __lo < __hi; ++__lo, ++__vec) {
    mask __m = 0;
    for (int __i = 0; __i < 12; ++__i)
      if (_M_wmask[__i] && iswctype_l(static_cast<wint_t>(*__lo), _M_wmask[__i], _M_c_locale_ctype))
        __m = static_cast<mask>(__m | _M_bit[__i]);
    *__vec = __m;
  }
  return __hi;
}

// Returns the first character that matches, or __hi if there is none. The test goes through the
// virtual do_is, so a derived class's override counts here too.
const wchar_t* ctype<wchar_t>::do_scan_is(mask __m, const wchar_t* __lo,
                                          const wchar_t* __hi) const {
  while (__lo < __hi && !this->do_is(__m, *__lo)) ++__lo;
  return __lo;
}

const wchar_t* ctype<wchar_t>::do_scan_not(mask __m, const wchar_t* __lo,
                                           const wchar_t* __hi) const {
  while (__lo < __hi && this->do_is(__m, *__lo)) ++__lo;
  return __lo;
}

// The _l form takes the handle directly, so the thread's locale need not be switched.
wchar_t ctype<wchar_t>::do_toupper(wchar_t __c) const {
  return static_cast<wchar_t>(towupper_l(static_cast<wint_t>(__c), _M_c_locale_ctype));
}

const wchar_t* ctype<wchar_t>::do_toupper(wchar_t* __lo, const wchar_t* __hi) const {
  for (; __lo < __hi; ++__lo)
    *__lo = static_cast<wchar_t>(towupper_l(static_cast<wint_t>(*__lo), _M_c_locale_ctype));
  return __hi;
}

wchar_t ctype<wchar_t>::do_tolower(wchar_t __c) const {
  return static_cast<wchar_t>(towlower_l(static_cast<wint_t>(__c), _M_c_locale_ctype));
}

const wchar_t* ctype<wchar_t>::do_tolower(wchar_t* __lo, const wchar_t* __hi) const {
  for (; __lo < __hi; ++__lo)
    *__lo = static_cast<wchar_t>(towlower_l(static_cast<wint_t>(*__lo), _M_c_locale_ctype));
  return __hi;
}

// The cast prevents a negative index: byte 0xE9 is -23 as a signed char, but its entry is 233.
wchar_t ctype<wchar_t>::do_widen(char __c) const {
  return static_cast<wchar_t>(_M_widen[static_cast<unsigned char>(__c)]);
}

const char* ctype<wchar_t>::do_widen(const char* __lo, const char* __hi, wchar_t* __to) const {
  for (; __lo < __hi; ++__lo, ++__to)
    *__to = static_cast<wchar_t>(_M_widen[static_cast<unsigned char>(*__lo)]);
  return __hi;
}

char ctype<wchar_t>::do_narrow(wchar_t __wc, char __dfault) const {
  // wchar_t is signed on some targets: compare as unsigned.
  if (static_cast<unsigned>(__wc) < sizeof(_M_narrow) && _M_narrow_ok)
    return _M_narrow[static_cast<unsigned>(__wc)];
  // Reached only when the table cannot answer, so the common case avoids the cost of switching the
  // thread's locale.
  const thread_locale __sentry(_M_c_locale_ctype);
  const int __c = wctob(static_cast<wint_t>(__wc));
  return __c == EOF ? __dfault : static_cast<char>(__c);
}

const wchar_t* ctype<wchar_t>::do_narrow(const wchar_t* __lo, const wchar_t* __hi, char __dfault,
                                         char* __to) const {
  // Switched once for the whole range instead of once per character that misses the table.
  const thread_locale __sentry(_M_c_locale_ctype);
  for (; __lo < __hi; ++__lo, ++__to) {
    if (static_cast<unsigned>(*__lo) < sizeof(_M_narrow) && _M_narrow_ok) {
      *__to = _M_narrow[static_cast<unsigned>(*__lo)];
    } else {
      const int __c = wctob(static_cast<wint_t>(*__lo));
      *__to = __c == EOF ? __dfault : static_cast<char>(__c);
    }
  }
  return __hi;
}

// By-name forms: built as for "C", then re-initialised from the named
// C-library locale. A rejected name throws after the base is destroyed.

ctype_byname<char>::ctype_byname(const char* __s, size_t __refs) : ctype<char>(0, false, __refs) {
  // The null table given to the base left _M_table on the C library's own. On a false result the
  // pointers stay as the base set them.
  if (!__zarn_cxx::core::adopt_byname(_M_c_locale_ctype, __s)) return;
  // The three pointers still lead into the earlier handle's data and must be reloaded together
  // from the new one.
  _M_toupper = _M_c_locale_ctype->__ctype_toupper;
  _M_tolower = _M_c_locale_ctype->__ctype_tolower;
  _M_table = _M_c_locale_ctype->__ctype_b;
}

// The base destructor releases the handle the member holds by then, whichever constructor put it
// there.
ctype_byname<char>::~ctype_byname() {}

ctype_byname<wchar_t>::ctype_byname(const char* __s, size_t __refs) : ctype<wchar_t>(__refs) {
  // The narrow, widen and class tables were computed for the first handle, so a new one requires
  // computing them again.
  if (__zarn_cxx::core::adopt_byname(_M_c_locale_ctype, __s)) _M_initialize_ctype();
}

ctype_byname<wchar_t>::~ctype_byname() {}

template const ctype<char>& use_facet<ctype<char> >(const locale&);
template bool has_facet<ctype<char> >(const locale&) noexcept;
template const ctype<wchar_t>& use_facet<ctype<wchar_t> >(const locale&);
template bool has_facet<ctype<wchar_t> >(const locale&) noexcept;

}  // namespace std
