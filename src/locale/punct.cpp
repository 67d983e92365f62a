// The digit alphabets, money patterns, the grouping check, separator
// narrowing and the locales' punctuation caches (which read the facets of
// the copy-on-write string ABI, the one every locale holds).
#define _TESSEL_USE_CXX11_ABI 0

#include <errno.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <string.h>

#include <locale>

#include "locale/punct.h"

namespace std {

// Digits are picked by position, so the order is fixed: signs at 0 and 1, x and X at 2 and 3,
// lowercase hexadecimal digits from 4, uppercase ones from 20. The value ten is at 14 as 'a' and
// at 30 as 'A'. The decimal digits appear twice so that either case needs just one base offset.
const char* __num_base::_S_atoms_out = "-+xX0123456789abcdef0123456789ABCDEF";
// Input needs each character once: decimal digits from 4, a to f from 14, A to F from 20. An
// uppercase letter thus lies six places after its lowercase form.
const char* __num_base::_S_atoms_in = "-+xX0123456789abcdefABCDEF";
// The minus sign comes first, so digit d is at index d + 1.
const char* money_base::_S_atoms = "-0123456789";

const money_base::pattern money_base::_S_default_pattern = {{symbol, sign, none, value}};

// Turns the C library's three monetary layout values into a pattern. Any nonzero __precedes or
// __space counts as true. A pattern has four fields, so without a space the spare one becomes none
// at the end; a space is always placed in the middle. For example, 1, 0, 1 gives sign, symbol,
// value, none, as in -$5.
money_base::pattern money_base::_S_construct_pattern(char __precedes, char __space,
                                                     char __posn) throw() {
  const bool __p = __precedes != 0;
  const bool __s = __space != 0;
  pattern __ret;
  switch (__posn) {
    case 0:
    case 1:
      // The sign first.
      if (__p) {
        __ret = __s ? pattern{{sign, symbol, space, value}} : pattern{{sign, symbol, value, none}};
      } else {
        __ret = __s ? pattern{{sign, value, space, symbol}} : pattern{{sign, value, symbol, none}};
      }
      break;
    case 2:
      // The sign last.
      if (__p) {
        __ret = __s ? pattern{{symbol, space, value, sign}} : pattern{{symbol, value, sign, none}};
      } else {
        __ret = __s ? pattern{{value, space, symbol, sign}} : pattern{{value, symbol, sign, none}};
      }
      break;
    case 3:
      // The sign right before the symbol.
      if (__p) {
        __ret = __s ? pattern{{sign, symbol, space, value}} : pattern{{sign, symbol, value, none}};
      } else {
        __ret = __s ? pattern{{value, space, sign, symbol}} : pattern{{value, sign, symbol, none}};
      }
      break;
    case 4:
      // The sign right after the symbol.
      if (__p) {
        __ret = __s ? pattern{{symbol, sign, space, value}} : pattern{{symbol, sign, value, none}};
      } else {
        __ret = __s ? pattern{{value, space, symbol, sign}} : pattern{{value, symbol, sign, none}};
      }
      break;
    // Any other position, such as the CHAR_MAX the C library uses for an unspecified value, gives
    // a pattern of nothing but none.
    default:
      __ret = pattern{{none, none, none, none}};
  }
  return __ret;
}

}  // namespace std

namespace __zarn_cxx {
namespace punct {

namespace {

// One conversion of sep through iconv into a single byte; 0 when the
// conversion is unavailable, fails or produces nothing.
char iconv_one_byte(const char* to, const char* from, const char* in, size_t in_len) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
  char out = 0;
  char* inp = const_cast<char*>(in);
  char* outp = &out;
  // Room for exactly one byte; whether it was used tells below if anything was produced.
  size_t out_left = 1;
  const size_t r = iconv(cd, &inp, &in_len, &outp, &out_left);
  // Saved before iconv_close, which may change errno.
  const int err = errno;
  iconv_close(cd);
  // A transliteration longer than one byte fails with a full buffer
  // before anything is written.
  if (out_left != 0) return 0;
  // E2BIG is accepted here because the one byte has been written and merely the rest did not fit.
  // Any other error discards the byte.
  if (r == static_cast<size_t>(-1) && err != E2BIG) return 0;
  return out;
}

}  // namespace

// Finds a single char to stand for a separator that takes several bytes in the locale's character
// set, or 0 if there is none. The UTF-8 separators compared first get a fixed answer that does not
// depend on iconv's transliteration tables.
char narrow_multibyte_separator(const char* sep, __locale_struct* cloc) {
  const char* cs = nl_langinfo_l(CODESET, cloc);
  if (strcmp(cs, "UTF-8") == 0) {
    if (strcmp(sep, "\xe2\x80\xaf") == 0) return ' ';  // narrow no-break space
    if (strcmp(sep, "\xe2\x80\x99") == 0 || strcmp(sep, "\xd9\xac") == 0) return '\'';
  }
  const char ascii = iconv_one_byte("ASCII//TRANSLIT", cs, sep, strlen(sep));
  if (!ascii) return 0;
  // The second conversion expresses the ASCII character in the locale's own character set, where
  // its byte value could differ.
  return iconv_one_byte(cs, "ASCII", &ascii, 1);
}

// Checks the group sizes read, tmp, stored left to right, against grouping, which runs right to
// left. For 12,34,567 with grouping {3, 2}, tmp is {2, 2, 3}: the 3 matches grouping[0], the
// middle 2 matches grouping[1], and the leading 2 passes as it is no larger than grouping[1]. If
// the last grouping value used is zero or negative, the leftmost group has no limit.
bool verify_grouping(const char* grouping, size_t size, const char* tmp, size_t n) noexcept {
  // Both n and size must be at least 1, or these subtractions wrap around.
  const size_t last = n - 1;
  const size_t min = last < size - 1 ? last : size - 1;
  size_t i = last;
  bool ok = true;
  // The groups next to the decimal point match the grouping one to one.
  for (size_t j = 0; j < min && ok; --i, ++j) ok = tmp[i] == grouping[j];
  // The remaining inner groups repeat the last size.
  for (; i > 0 && ok; --i) ok = tmp[i] == grouping[min];
  // The leftmost group may be short.
  if (static_cast<signed char>(grouping[min]) > 0)
    ok = ok && static_cast<unsigned char>(tmp[0]) <= static_cast<unsigned char>(grouping[min]);
  return ok;
}

}  // namespace punct
}  // namespace __zarn_cxx

namespace std {

namespace {

// The copy has no terminating NUL, so its length must be kept beside it. The caller owns it and
// frees it with delete[].
template <class _CharT>
_CharT* copy_array(const _CharT* __s, size_t __n) {
  _CharT* __p = new _CharT[__n];
  char_traits<_CharT>::copy(__p, __s, __n);
  return __p;
}

// Grouping is in use if the first group has a positive size: "\3" says yes, while an empty string
// or a leading zero or negative value says no.
bool use_grouping(const string& __g) {
  return !__g.empty() && static_cast<signed char>(__g[0]) > 0;
}

}  // namespace

// Copies everything the numpunct facet reports into flat members, so later formatting can read
// them without virtual calls. Sizes, flags and characters go straight into the cache, but the
// three arrays stay in locals until nothing more can throw.
template <class _CharT>
void __numpunct_cache<_CharT>::_M_cache(const locale& __loc) {
  const numpunct<_CharT>& __np = use_facet<numpunct<_CharT> >(__loc);
  // Null from the start, so the handler may delete all three however far the block got; delete[]
  // on null does nothing.
  char* __grouping = 0;
  _CharT* __truename = 0;
  _CharT* __falsename = 0;
  try {
    const string __g = __np.grouping();
    _M_grouping_size = __g.size();
    __grouping = copy_array(__g.data(), __g.size());
    _M_use_grouping = use_grouping(__g);

    const basic_string<_CharT> __t = __np.truename();
    _M_truename_size = __t.size();
    __truename = copy_array(__t.data(), __t.size());

    const basic_string<_CharT> __f = __np.falsename();
    _M_falsename_size = __f.size();
    __falsename = copy_array(__f.data(), __f.size());

    _M_decimal_point = __np.decimal_point();
    _M_thousands_sep = __np.thousands_sep();

    const ctype<_CharT>& __ct = use_facet<ctype<_CharT> >(__loc);
    // Widening the whole table in one call keeps each character at its index, which the
    // position-based lookups depend on.
    __ct.widen(__num_base::_S_atoms_out, __num_base::_S_atoms_out + __num_base::_S_oend,
               _M_atoms_out);
    __ct.widen(__num_base::_S_atoms_in, __num_base::_S_atoms_in + __num_base::_S_iend, _M_atoms_in);
  } catch (...) {
    delete[] __grouping;
    delete[] __truename;
    delete[] __falsename;
    throw;
  }
  // Last, so that a cache abandoned part way owns nothing.
  _M_grouping = __grouping;
  _M_truename = __truename;
  _M_falsename = __falsename;
  _M_allocated = true;
}

// Follows the same scheme as the numeric cache, with four arrays. The three calls before the try
// block need no cleanup, as nothing has been allocated when they run.
template <class _CharT, bool _Intl>
void __moneypunct_cache<_CharT, _Intl>::_M_cache(const locale& __loc) {
  const moneypunct<_CharT, _Intl>& __mp = use_facet<moneypunct<_CharT, _Intl> >(__loc);
  _M_decimal_point = __mp.decimal_point();
  _M_thousands_sep = __mp.thousands_sep();
  _M_frac_digits = __mp.frac_digits();

  char* __grouping = 0;
  _CharT* __curr_symbol = 0;
  _CharT* __positive_sign = 0;
  _CharT* __negative_sign = 0;
  try {
    const string __g = __mp.grouping();
    _M_grouping_size = __g.size();
    __grouping = copy_array(__g.data(), __g.size());
    _M_use_grouping = use_grouping(__g);

    const basic_string<_CharT> __cs = __mp.curr_symbol();
    _M_curr_symbol_size = __cs.size();
    __curr_symbol = copy_array(__cs.data(), __cs.size());

    const basic_string<_CharT> __ps = __mp.positive_sign();
    _M_positive_sign_size = __ps.size();
    __positive_sign = copy_array(__ps.data(), __ps.size());

    const basic_string<_CharT> __ns = __mp.negative_sign();
    _M_negative_sign_size = __ns.size();
    __negative_sign = copy_array(__ns.data(), __ns.size());

    // These calls belong inside the try block: they may throw while the four arrays are held by
    // locals alone.
    _M_pos_format = __mp.pos_format();
    _M_neg_format = __mp.neg_format();

    const ctype<_CharT>& __ct = use_facet<ctype<_CharT> >(__loc);
    __ct.widen(money_base::_S_atoms, money_base::_S_atoms + money_base::_S_end, _M_atoms);
  } catch (...) {
    delete[] __grouping;
    delete[] __curr_symbol;
    delete[] __positive_sign;
    delete[] __negative_sign;
    throw;
  }
  // Past the last call that can throw, ownership moves from the locals to the cache in one run of
  // plain assignments.
  _M_grouping = __grouping;
  _M_curr_symbol = __curr_symbol;
  _M_positive_sign = __positive_sign;
  _M_negative_sign = __negative_sign;
  _M_allocated = true;
}

// The _M_cache bodies are defined in this file, so each combination used elsewhere has to be
// instantiated here.
template struct __numpunct_cache<char>;
template struct __numpunct_cache<wchar_t>;
template struct __moneypunct_cache<char, false>;
template struct __moneypunct_cache<char, true>;
template struct __moneypunct_cache<wchar_t, false>;
template struct __moneypunct_cache<wchar_t, true>;

// Programs' inline template code reads these layouts.
static_assert(sizeof(__numpunct_cache<char>) == 144, "numeric cache, char");
// The wide cache is 192 bytes larger: 36 output atoms, 26 input atoms and two separators make 64
// characters, each growing from one byte to four.
static_assert(sizeof(__numpunct_cache<wchar_t>) == 336, "numeric cache, wchar_t");
static_assert(sizeof(__moneypunct_cache<char, false>) == 112, "monetary cache, char");
static_assert(sizeof(__moneypunct_cache<wchar_t, true>) == 160, "monetary cache, wchar_t");
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winvalid-offsetof"
static_assert(__builtin_offsetof(__numpunct_cache<char>, _M_grouping) == 16, "grouping");
static_assert(__builtin_offsetof(__numpunct_cache<char>, _M_truename) == 40, "truename");
static_assert(__builtin_offsetof(__numpunct_cache<char>, _M_decimal_point) == 72, "point");
// Two single-byte separators from 72 and 36 output atoms from 74 lead to 110; the 26 input atoms
// then end at 136, where the flag is.
static_assert(__builtin_offsetof(__numpunct_cache<char>, _M_atoms_in) == 110, "atoms in");
static_assert(__builtin_offsetof(__numpunct_cache<char>, _M_allocated) == 136, "allocated");
static_assert(__builtin_offsetof(__numpunct_cache<wchar_t>, _M_allocated) == 328, "allocated");
static_assert(__builtin_offsetof(__moneypunct_cache<char, true>, _M_curr_symbol) == 40, "symbol");
static_assert(__builtin_offsetof(__moneypunct_cache<char, true>, _M_frac_digits) == 88, "frac");
// The four-byte digit count at 88 and two four-byte patterns put the atoms at 100.
static_assert(__builtin_offsetof(__moneypunct_cache<char, true>, _M_atoms) == 100, "atoms");
static_assert(__builtin_offsetof(__moneypunct_cache<wchar_t, true>, _M_frac_digits) == 96, "frac");
// With the digit count at 96 the atoms begin at 108, and eleven wide characters of four bytes
// reach 152.
static_assert(__builtin_offsetof(__moneypunct_cache<wchar_t, true>, _M_allocated) == 152, "alloc");
#pragma clang diagnostic pop

}  // namespace std
