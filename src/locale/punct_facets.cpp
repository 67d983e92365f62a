// numpunct and moneypunct, once per string ABI: their set-up from the C
// library's locale data, their destructors and their instances.
#include <langinfo.h>
#include <locale.h>
#include <stdint.h>
#include <string.h>
#include <wchar.h>

#include <locale>

#include "locale/punct.h"

namespace std {

namespace {

// Single-byte items (flags, digit counts) are read as unsigned values,
// whatever the signedness of char.
inline char byte_item(nl_item __item, __c_locale __cloc) {
  // The value passes through unsigned char but is returned as char, so a caller that wants a
  // number converts it once more. moneypunct_named does so for the digit count: a byte of 2 gives
  // 2, and a byte of 0xFF gives 255 rather than -1.
  return static_cast<char>(static_cast<unsigned char>(*nl_langinfo_l(__item, __cloc)));
}

// The wide-character items deliver the character as the pointer's value.
inline wchar_t wide_item(nl_item __item, __c_locale __cloc) {
  // The pointer is a number here and must not be dereferenced: a comma arrives as the pointer
  // value 0x2C. The step through uint32_t keeps the low 32 bits, which hold the character, and
  // drops the upper half of a 64-bit pointer.
  return static_cast<wchar_t>(
      static_cast<uint32_t>(reinterpret_cast<uintptr_t>(nl_langinfo_l(__item, __cloc))));
}

// A separator of several bytes is reduced to one char, or 0.
char narrow_separator(nl_item __item, __c_locale __cloc) {
  // The first byte is tested before the second, so an empty text is not read past its NUL. ","
  // gives ',' and "" gives 0, which grouping_from takes as "no separator". A UTF-8 no-break space
  // has two bytes and goes to the multibyte routine.
  const char* __s = nl_langinfo_l(__item, __cloc);
  if (__s[0] && __s[1]) return __zarn_cxx::punct::narrow_multibyte_separator(__s, __cloc);
  return __s[0];
}

// A new[] copy of a non-empty text with its NUL; null for the empty text.
char* copy_text(const char* __s) {
  // Null for the empty text saves an allocation. Callers put a static empty literal in its place
  // and record size 0, which later tells the free functions that there is nothing to delete.
  const size_t __n = strlen(__s);
  if (!__n) return 0;
  char* __p = new char[__n + 1];
  memcpy(__p, __s, __n + 1);
  return __p;
}

// The thread's current C-library locale for a scope.
class use_c_locale {
  // What uselocale returned on entry. It can be the special handle for the global locale, which
  // uselocale accepts back.
  __c_locale _M_old;

 public:
  // uselocale changes the calling thread alone, so other threads keep their own locale meanwhile.
  explicit use_c_locale(__c_locale __cloc) : _M_old(uselocale(__cloc)) {}
  // Runs on unwinding too, so a failed allocation inside moneypunct_named still puts the thread's
  // locale back.
  ~use_c_locale() { uselocale(_M_old); }
  use_c_locale(const use_c_locale&) = delete;
  use_c_locale& operator=(const use_c_locale&) = delete;
};

// A wide copy of a multibyte text converted in the current locale; null
// when it is empty or nothing converts.
wchar_t* widen_text(const char* __s) {
  // The byte count bounds the result, since each wide character uses up at least one byte. A euro
  // sign in UTF-8 has 3 bytes: 4 slots are allocated, and one character and the terminator are
  // written.
  const size_t __n = strlen(__s);
  if (!__n) return 0;
  wchar_t* __p = new wchar_t[__n + 1]();
  mbstate_t __state = mbstate_t();
  // On full conversion mbsrtowcs sets the local __s to null, so it must not be used as the source
  // text after this call.
  const size_t __r = mbsrtowcs(__p, &__s, __n + 1, &__state);
  // An invalid sequence gives size_t(-1) and may leave a partly written array. It is dropped
  // whole, and the caller falls back to the empty literal instead of showing half a text.
  if (__r == static_cast<size_t>(-1) || __r == 0 || !__p[0]) {
    delete[] __p;
    return 0;
  }
  return __p;
}

// The static texts per character type. Their addresses matter as well as their contents:
// free_moneypunct compares pointers with parens and minus to tell these literals from heap copies,
// so the code that stores them and the code that frees must use the same members.
template <class _CharT>
struct texts;
template <>
struct texts<char> {
  static constexpr const char* empty = "";
  static constexpr const char* truename = "true";
  static constexpr const char* falsename = "false";
  static constexpr const char* parens = "()";
  static constexpr const char* minus = "-";
  static size_t length(const char* __s) { return strlen(__s); }
};
template <>
struct texts<wchar_t> {
  static constexpr const wchar_t* empty = L"";
  static constexpr const wchar_t* truename = L"true";
  static constexpr const wchar_t* falsename = L"false";
  static constexpr const wchar_t* parens = L"()";
  static constexpr const wchar_t* minus = L"-";
  static size_t length(const wchar_t* __s) { return wcslen(__s); }
};

// The fixed "C" values, used when no C-library locale is given. The grouping is a literal with
// size 0, so free_numpunct leaves it alone. The names for true and false are set by numpunct_setup
// for both branches.
template <class _CharT>
void numpunct_c(__numpunct_cache<_CharT>* __c) {
  __c->_M_grouping = "";
  __c->_M_grouping_size = 0;
  __c->_M_use_grouping = false;
  __c->_M_decimal_point = _CharT('.');
  __c->_M_thousands_sep = _CharT(',');
  // The atoms are converted by a plain cast, with no locale lookup, which also gives the wide
  // form.
  for (size_t __i = 0; __i < __num_base::_S_oend; ++__i)
    __c->_M_atoms_out[__i] = static_cast<_CharT>(__num_base::_S_atoms_out[__i]);
  for (size_t __i = 0; __i < __num_base::_S_iend; ++__i)
    __c->_M_atoms_in[__i] = static_cast<_CharT>(__num_base::_S_atoms_in[__i]);
}

// The grouping of a locale whose separator is sep (0 when it has none).
template <class _Cache, class _CharT>
void grouping_from(_Cache* __c, _CharT& __sep, nl_item __item, __c_locale __cloc) {
  // The separator comes by reference because it may be replaced here: callers read it first, call
  // this, and only then store it in the cache.
  __c->_M_use_grouping = false;
  // Without a separator there is nothing to put between groups, so the locale's grouping text is
  // not even read. The separator becomes a comma, as in the "C" set-up, rather than a NUL
  // character.
  if (__sep == _CharT()) {
    __c->_M_grouping = "";
    __c->_M_grouping_size = 0;
    __sep = _CharT(',');
    return;
  }
  const char* __g = nl_langinfo_l(__item, __cloc);
  const size_t __n = strlen(__g);
  // Keeps the rule that the free functions rely on: a non-zero size means a new[] copy, and size 0
  // means the static literal. A grouping of two bytes, 3 and 3, gives a heap copy and size 2.
  __c->_M_grouping = __n ? copy_text(__g) : "";
  __c->_M_grouping_size = __n;
}

// Fills the facet's cache, allocating one if the constructor was given none. The cache pointer is
// taken by reference so that both the new cache and the reset after a failure reach the facet.
template <class _CharT, class _Cache>
void numpunct_setup(_Cache*& __data, __c_locale __cloc) {
  if (!__data) __data = new _Cache;
  try {
    if (!__cloc) {
      numpunct_c(__data);
    } else {
      _CharT __sep;
      // An ordinary if, so both branches are compiled for both character types; the casts to
      // _CharT keep each branch valid for the type that does not run it.
      if (sizeof(_CharT) == 1) {
        __data->_M_decimal_point = static_cast<_CharT>(*nl_langinfo_l(RADIXCHAR, __cloc));
        __sep = static_cast<_CharT>(narrow_separator(THOUSEP, __cloc));
      } else {
        __data->_M_decimal_point =
            static_cast<_CharT>(wide_item(_NL_NUMERIC_DECIMAL_POINT_WC, __cloc));
        __sep = static_cast<_CharT>(wide_item(_NL_NUMERIC_THOUSANDS_SEP_WC, __cloc));
      }
      // Must come before the separator is stored, because a missing one is replaced by a comma in
      // this call.
      grouping_from(__data, __sep, GROUPING, __cloc);
      __data->_M_thousands_sep = __sep;
    }
    // Literals in every locale, with lengths counted in characters, not bytes. free_numpunct does
    // not delete them.
    __data->_M_truename = texts<_CharT>::truename;
    __data->_M_truename_size = 4;
    __data->_M_falsename = texts<_CharT>::falsename;
    __data->_M_falsename_size = 5;
  } catch (...) {
    // The grouping copy is the last step that can throw, so no text is left to release here. The
    // facet's pointer is cleared so that nothing reaches the deleted cache.
    delete __data;
    __data = 0;
    throw;
  }
}

// The "C" values, the same for the local and the international form. Every text is a literal, so
// nothing here allocates.
template <class _CharT, bool _Intl, class _Cache>
void moneypunct_c(_Cache* __c) {
  __c->_M_decimal_point = _CharT('.');
  __c->_M_thousands_sep = _CharT(',');
  __c->_M_grouping = "";
  __c->_M_grouping_size = 0;
  __c->_M_use_grouping = false;
  __c->_M_curr_symbol = texts<_CharT>::empty;
  __c->_M_curr_symbol_size = 0;
  __c->_M_positive_sign = texts<_CharT>::empty;
  __c->_M_positive_sign_size = 0;
  // A negative amount keeps its sign.
  __c->_M_negative_sign = texts<_CharT>::minus;
  // Size 1 although the text is a literal. For the negative sign a non-zero size therefore does
  // not prove ownership, and free_moneypunct checks the address as well.
  __c->_M_negative_sign_size = 1;
  __c->_M_frac_digits = 0;
  __c->_M_pos_format = money_base::_S_default_pattern;
  __c->_M_neg_format = money_base::_S_default_pattern;
  for (size_t __i = 0; __i < money_base::_S_end; ++__i)
    __c->_M_atoms[__i] = static_cast<_CharT>(money_base::_S_atoms[__i]);
}

// The C library's item numbers that differ between the local and the international form, so that
// one function can serve both.
struct money_items {
  nl_item curr_symbol, frac_digits, p_cs_precedes, p_sep_by_space, p_sign_posn, n_cs_precedes,
      n_sep_by_space, n_sign_posn;
};
// Initialized by position: the entries must keep the order of the fields above, or an item would
// silently be read as another.
const money_items local_items = {CURRENCY_SYMBOL, FRAC_DIGITS,   P_CS_PRECEDES,  P_SEP_BY_SPACE,
                                 P_SIGN_POSN,     N_CS_PRECEDES, N_SEP_BY_SPACE, N_SIGN_POSN};
const money_items intl_items = {INT_CURR_SYMBOL,    INT_FRAC_DIGITS, INT_P_CS_PRECEDES,
                                INT_P_SEP_BY_SPACE, INT_P_SIGN_POSN, INT_N_CS_PRECEDES,
                                INT_N_SEP_BY_SPACE, INT_N_SIGN_POSN};

// Gives a new[] text in the facet's character type, or null if there is none: char copies the
// bytes, wchar_t converts them.
template <class _CharT>
_CharT* money_text(const char* __s);
template <>
char* money_text<char>(const char* __s) {
  return copy_text(__s);
}
template <>
wchar_t* money_text<wchar_t>(const char* __s) {
  // The conversion uses the thread's current locale, so moneypunct_setup installs the text's own
  // locale before this runs.
  return widen_text(__s);
}

// Reads a named locale into the cache. Single characters and numbers are read first, then the
// texts that need memory, and last the two patterns.
template <class _CharT, bool _Intl, class _Cache>
void moneypunct_named(_Cache* __c, __c_locale __cloc) {
  const money_items& __it = _Intl ? intl_items : local_items;
  _CharT __sep;
  if (sizeof(_CharT) == 1) {
    __c->_M_decimal_point = static_cast<_CharT>(*nl_langinfo_l(MON_DECIMAL_POINT, __cloc));
    __sep = static_cast<_CharT>(narrow_separator(MON_THOUSANDS_SEP, __cloc));
  } else {
    __c->_M_decimal_point = static_cast<_CharT>(wide_item(_NL_MONETARY_DECIMAL_POINT_WC, __cloc));
    __sep = static_cast<_CharT>(wide_item(_NL_MONETARY_THOUSANDS_SEP_WC, __cloc));
  }
  // No decimal point means that the locale defines no fraction for money: it becomes '.' with 0
  // digits, and the locale's digit count is ignored.
  if (__c->_M_decimal_point == _CharT()) {
    __c->_M_decimal_point = _CharT('.');
    __c->_M_frac_digits = 0;
  } else {
    __c->_M_frac_digits = static_cast<unsigned char>(byte_item(__it.frac_digits, __cloc));
  }
  const char* __pos = nl_langinfo_l(POSITIVE_SIGN, __cloc);
  const char* __neg = nl_langinfo_l(NEGATIVE_SIGN, __cloc);
  const char* __sym = nl_langinfo_l(__it.curr_symbol, __cloc);
  // Read once, as it is needed twice: it chooses the negative sign's text below and shapes the
  // negative pattern at the end.
  const char __nposn = byte_item(__it.n_sign_posn, __cloc);

  // All start null so that the handler can delete them whatever step failed; delete[] on null does
  // nothing.
  _CharT* __p = 0;
  _CharT* __n = 0;
  _CharT* __s = 0;
  const char* __grouping = 0;
  try {
    grouping_from(__c, __sep, MON_GROUPING, __cloc);
    // Remembers only a heap copy. The literal "" must not reach the delete[] in the handler.
    __grouping = __c->_M_grouping_size ? __c->_M_grouping : 0;
    __c->_M_thousands_sep = __sep;

    __p = money_text<_CharT>(__pos);
    // The size is measured on the text actually stored, so the literal fallback gets size 0 and
    // the free function skips it.
    __c->_M_positive_sign = __p ? __p : texts<_CharT>::empty;
    __c->_M_positive_sign_size = texts<_CharT>::length(__c->_M_positive_sign);

    // Position 0 asks for parentheses, and the locale's own sign text is then not used. The
    // literal "()" has size 2 but is not owned.
    if (__nposn == 0) {
      // Parentheses around the quantity.
      __c->_M_negative_sign = texts<_CharT>::parens;
    } else {
      __n = money_text<_CharT>(__neg);
      __c->_M_negative_sign = __n ? __n : texts<_CharT>::empty;
    }
    __c->_M_negative_sign_size = texts<_CharT>::length(__c->_M_negative_sign);

    // The last allocation in the block. If it throws, __s is still null, which is why the handler
    // does not list it.
    __s = money_text<_CharT>(__sym);
    __c->_M_curr_symbol = __s ? __s : texts<_CharT>::empty;
    __c->_M_curr_symbol_size = texts<_CharT>::length(__c->_M_curr_symbol);
  } catch (...) {
    // Frees the texts made so far; the rethrow lets moneypunct_setup delete the cache itself.
    delete[] __grouping;
    delete[] __p;
    delete[] __n;
    throw;
  }
  __c->_M_pos_format = money_base::_S_construct_pattern(byte_item(__it.p_cs_precedes, __cloc),
                                                        byte_item(__it.p_sep_by_space, __cloc),
                                                        byte_item(__it.p_sign_posn, __cloc));
  __c->_M_neg_format = money_base::_S_construct_pattern(
      byte_item(__it.n_cs_precedes, __cloc), byte_item(__it.n_sep_by_space, __cloc), __nposn);
}

template <class _CharT, bool _Intl, class _Cache>
void moneypunct_setup(_Cache*& __data, __c_locale __cloc) {
  // Outside the try block: if this allocation fails, the pointer is still null and there is
  // nothing to undo.
  if (!__data) __data = new _Cache;
  try {
    if (!__cloc) {
      moneypunct_c<_CharT, _Intl>(__data);
    } else if (sizeof(_CharT) == 1) {
      // The char form copies bytes unchanged, so it needs no change of the thread's locale.
      moneypunct_named<_CharT, _Intl>(__data, __cloc);
    } else {
      // The multibyte texts convert in the locale's own character set.
      use_c_locale __scope(__cloc);
      moneypunct_named<_CharT, _Intl>(__data, __cloc);
    }
  } catch (...) {
    delete __data;
    __data = 0;
    throw;
  }
}

template <class _CharT, class _Cache>
void free_numpunct(_Cache* __data) {
  if (!__data) return;
  // The size acts as the ownership flag. numpunct_shim sets it to 0 in its own destructor, which
  // runs before the base destructor that calls this.
  if (__data->_M_grouping_size) delete[] __data->_M_grouping;
  delete __data;
}

template <class _CharT, class _Cache>
void free_moneypunct(_Cache* __data) {
  if (!__data) return;
  if (__data->_M_grouping_size) delete[] __data->_M_grouping;
  if (__data->_M_positive_sign_size) delete[] __data->_M_positive_sign;
  if (__data->_M_curr_symbol_size) delete[] __data->_M_curr_symbol;
  // "()" and "-" have sizes 2 and 1 but are static, so the size test alone would delete a literal.
  // The comparison is by address, not by content.
  if (__data->_M_negative_sign_size && __data->_M_negative_sign != texts<_CharT>::parens &&
      __data->_M_negative_sign != texts<_CharT>::minus)
    delete[] __data->_M_negative_sign;
  delete __data;
}

}  // namespace

_TESSEL_BEGIN_NAMESPACE_CXX11

template <>
void numpunct<char>::_M_initialize_numpunct(__c_locale __cloc) {
  numpunct_setup<char>(_M_data, __cloc);
}
template <>
void numpunct<wchar_t>::_M_initialize_numpunct(__c_locale __cloc) {
  numpunct_setup<wchar_t>(_M_data, __cloc);
}
template <>
numpunct<char>::~numpunct() {
  free_numpunct<char>(_M_data);
}
template <>
numpunct<wchar_t>::~numpunct() {
  free_numpunct<wchar_t>(_M_data);
}

template <>
void moneypunct<char, false>::_M_initialize_moneypunct(__c_locale __cloc, const char*) {
  // The name parameter is ignored; the values come from the locale handle alone.
  moneypunct_setup<char, false>(_M_data, __cloc);
}
template <>
void moneypunct<char, true>::_M_initialize_moneypunct(__c_locale __cloc, const char*) {
  moneypunct_setup<char, true>(_M_data, __cloc);
}
template <>
void moneypunct<wchar_t, false>::_M_initialize_moneypunct(__c_locale __cloc, const char*) {
  moneypunct_setup<wchar_t, false>(_M_data, __cloc);
}
template <>
void moneypunct<wchar_t, true>::_M_initialize_moneypunct(__c_locale __cloc, const char*) {
  moneypunct_setup<wchar_t, true>(_M_data, __cloc);
}
template <>
moneypunct<char, false>::~moneypunct() {
  free_moneypunct<char>(_M_data);
}
template <>
moneypunct<char, true>::~moneypunct() {
  free_moneypunct<char>(_M_data);
}
template <>
moneypunct<wchar_t, false>::~moneypunct() {
  free_moneypunct<wchar_t>(_M_data);
}
template <>
moneypunct<wchar_t, true>::~moneypunct() {
  free_moneypunct<wchar_t>(_M_data);
}

// These follow the specializations above, which the instances then use for set-up and destruction.
template class numpunct<char>;
template class numpunct<wchar_t>;
template class numpunct_byname<char>;
template class numpunct_byname<wchar_t>;
template class moneypunct<char, false>;
template class moneypunct<char, true>;
template class moneypunct<wchar_t, false>;
template class moneypunct<wchar_t, true>;
template class moneypunct_byname<char, false>;
template class moneypunct_byname<char, true>;
template class moneypunct_byname<wchar_t, false>;
template class moneypunct_byname<wchar_t, true>;

_TESSEL_END_NAMESPACE_CXX11

template const numpunct<char>& use_facet<numpunct<char> >(const locale&);
template const numpunct<wchar_t>& use_facet<numpunct<wchar_t> >(const locale&);
template bool has_facet<numpunct<char> >(const locale&) noexcept;
template bool has_facet<numpunct<wchar_t> >(const locale&) noexcept;
template const moneypunct<char, false>& use_facet<moneypunct<char, false> >(const locale&);
template const moneypunct<char, true>& use_facet<moneypunct<char, true> >(const locale&);
template const moneypunct<wchar_t, false>& use_facet<moneypunct<wchar_t, false> >(const locale&);
template const moneypunct<wchar_t, true>& use_facet<moneypunct<wchar_t, true> >(const locale&);
template bool has_facet<moneypunct<char, false> >(const locale&) noexcept;
template bool has_facet<moneypunct<wchar_t, false> >(const locale&) noexcept;

bool __verify_grouping(const char* __grouping, size_t __grouping_size,
                       const string& __tmp) throw() {
  // Passes the length along with the data, because the group sizes are byte values and not a
  // NUL-terminated text.
  return __zarn_cxx::punct::verify_grouping(__grouping, __grouping_size, __tmp.data(),
                                            __tmp.size());
}

}  // namespace std
