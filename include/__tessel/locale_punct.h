// The numeric and monetary punctuation facets and the caches that number
// and money parsing and formatting read instead of calling the facets.
// The caches hold no string and are shared by both string ABIs' facets;
// their layouts are read by programs' inline template code and are fixed.
#ifndef _TESSEL_LOCALE_PUNCT_H
#define _TESSEL_LOCALE_PUNCT_H

#include <__tessel/abi_mode.h>
#include <__tessel/c_locale.h>
#include <__tessel/config.h>
#include <__tessel/locale_classes.h>
#include <cstddef>
#include <string>

namespace std {

// The forward declaration is enough here, because ios_base appears below only as a reference
// parameter of _S_format_float.
class ios_base;

// The digit alphabets of number formatting and parsing, and the printf
// conversion both floating-point directions start from.
class __num_base {
 public:
  // Indices into _S_atoms_out.
  enum {
    // The enumerators are offsets into the string below: '-', '+', 'x' and 'X' take 0 to 3 and the
    // digits start at 4. A hexadecimal digit d stands at _S_odigits + d or _S_oudigits + d, so 11
    // gives index 15, 'b', or index 31, 'B'.
    _S_ominus,
    _S_oplus,
    _S_ox,
    _S_oX,
    _S_odigits,
    // 20 both ends the lower-case run and begins the upper-case one, so the two digit tables must
    // stay 16 long and adjacent.
    _S_odigits_end = _S_odigits + 16,
    _S_oudigits = _S_odigits_end,
    _S_oudigits_end = _S_oudigits + 16,
    // The exponent letters are digit 14 of their tables: 4 + 14 = 18 is 'e' and 20 + 14 = 34 is
    // 'E'.
    _S_oe = _S_odigits + 14,
    _S_oE = _S_oudigits + 14,
    // 36 is the length of the string without its NUL; it also sizes _M_atoms_out in the cache,
    // whose layout is fixed.
    _S_oend = _S_oudigits_end
  };
  // "-+xX0123456789abcdef0123456789ABCDEF"
  static const char* _S_atoms_out;

  // Indices into _S_atoms_in.
  enum {
    // The parsing alphabet has the decimal digits once, followed by 'a' to 'f' at 14 to 19 and 'A'
    // to 'F' at 20 to 25. An upper-case letter therefore lies 6 past its lower-case twin: 'e' at
    // 18, 'E' at 24.
    _S_iminus,
    _S_iplus,
    _S_ix,
    _S_iX,
    _S_izero,
    _S_ie = _S_izero + 14,
    _S_iE = _S_izero + 20,
    _S_iend = 26
  };
  // "-+xX0123456789abcdefABCDEF"
  static const char* _S_atoms_in;

  // Writes "%[+][#][.*][mod]conv" for the stream's flags: at most 8 bytes.
  static void _S_format_float(const ios_base& __io, char* __fptr, char __mod) throw();
};

class money_base {
 public:
  // none must stay 0: a value-initialised pattern, such as a new cache holds, then reads as four
  // none parts.
  enum part { none, space, symbol, sign, value };
  // Four part values stored as char, in the order in which the pieces of an amount stand, for
  // example symbol, sign, none, value.
  struct pattern {
    char field[4];
  };

  static const pattern _S_default_pattern;

  // The minus sign is at 0 and decimal digit d at _S_zero + d, so '7' is at index 8; the 11
  // characters also size the money cache's _M_atoms.
  enum { _S_minus, _S_zero, _S_end = 11 };
  // "-0123456789"
  static const char* _S_atoms;

  // The pattern of the C library's cs_precedes, sep_by_space and sign_posn.
  __attribute__((__const__)) static pattern _S_construct_pattern(char __precedes, char __space,
                                                                 char __posn) throw();
};

// The numeric punctuation as plain data. A facet's own cache holds
// NUL-terminated texts it does not own (_M_allocated false); a locale's
// cache holds exactly-sized arrays it owns.
template <class _CharT>
struct __numpunct_cache : public locale::facet {
  // The chars are numbers, not digit characters: the value 3, not '3', stands for a group of
  // three.
  const char* _M_grouping;
  // An owned array has no NUL to stop at, so readers of a locale's cache must take the length from
  // the size fields, not from strlen.
  size_t _M_grouping_size;
  bool _M_use_grouping;
  const _CharT* _M_truename;
  size_t _M_truename_size;
  const _CharT* _M_falsename;
  size_t _M_falsename_size;
  _CharT _M_decimal_point;
  _CharT _M_thousands_sep;
  // There is room for exactly the 36 characters and no terminator, so this is read by index and
  // must not be handed on as a string.
  _CharT _M_atoms_out[__num_base::_S_oend];
  _CharT _M_atoms_in[__num_base::_S_iend];
  // This flag alone decides who frees the three texts. It must not be true while one of the
  // pointers refers to a literal or to the C library's data.
  bool _M_allocated;

  // Null pointers and a false _M_allocated let a cache that was never filled be deleted safely,
  // which __use_cache relies on when filling throws. The two atom arrays are not initialised, so
  // they must not be read before the cache is filled.
  explicit __numpunct_cache(size_t __refs = 0)
      : facet(__refs),
        _M_grouping(0),
        _M_grouping_size(0),
        _M_use_grouping(false),
        _M_truename(0),
        _M_truename_size(0),
        _M_falsename(0),
        _M_falsename_size(0),
        _M_decimal_point(_CharT()),
        _M_thousands_sep(_CharT()),
        _M_allocated(false) {}

  ~__numpunct_cache();

  // Fills the cache from the locale's numpunct facet and ctype.
  void _M_cache(const locale& __loc);

 private:
  // A copy would share the owned arrays, and both destructors would then free them.
  __numpunct_cache(const __numpunct_cache&) = delete;
  __numpunct_cache& operator=(const __numpunct_cache&) = delete;
};

template <class _CharT>
__numpunct_cache<_CharT>::~__numpunct_cache() {
  if (_M_allocated) {
    delete[] _M_grouping;
    delete[] _M_truename;
    delete[] _M_falsename;
  }
}

// _Intl is part of the type, so the international and the local punctuation of one character type
// have separate caches, each paired with its own moneypunct.
template <class _CharT, bool _Intl>
struct __moneypunct_cache : public locale::facet {
  const char* _M_grouping;
  size_t _M_grouping_size;
  bool _M_use_grouping;
  _CharT _M_decimal_point;
  _CharT _M_thousands_sep;
  const _CharT* _M_curr_symbol;
  size_t _M_curr_symbol_size;
  const _CharT* _M_positive_sign;
  size_t _M_positive_sign_size;
  const _CharT* _M_negative_sign;
  size_t _M_negative_sign_size;
  int _M_frac_digits;
  // Until the cache is filled, both patterns hold zeros, which is four times none.
  money_base::pattern _M_pos_format;
  money_base::pattern _M_neg_format;
  _CharT _M_atoms[money_base::_S_end];
  bool _M_allocated;

  // As in __numpunct_cache, an unfilled object owns nothing, while _M_atoms stays uninitialised
  // until the cache is filled.
  explicit __moneypunct_cache(size_t __refs = 0)
      : facet(__refs),
        _M_grouping(0),
        _M_grouping_size(0),
        _M_use_grouping(false),
        _M_decimal_point(_CharT()),
        _M_thousands_sep(_CharT()),
        _M_curr_symbol(0),
        _M_curr_symbol_size(0),
        _M_positive_sign(0),
        _M_positive_sign_size(0),
        _M_negative_sign(0),
        _M_negative_sign_size(0),
        _M_frac_digits(0),
        _M_pos_format(),
        _M_neg_format(),
        _M_allocated(false) {}

  ~__moneypunct_cache();

  // Fills the cache from the locale's moneypunct facet and ctype.
  void _M_cache(const locale& __loc);

 private:
  __moneypunct_cache(const __moneypunct_cache&) = delete;
  __moneypunct_cache& operator=(const __moneypunct_cache&) = delete;
};

template <class _CharT, bool _Intl>
__moneypunct_cache<_CharT, _Intl>::~__moneypunct_cache() {
  // The grouping and the three strings are owned together or not at all; an array added to the
  // owned set needs its delete[] here as well.
  if (_M_allocated) {
    delete[] _M_grouping;
    delete[] _M_curr_symbol;
    delete[] _M_positive_sign;
    delete[] _M_negative_sign;
  }
}

_TESSEL_BEGIN_NAMESPACE_CXX11

template <class _CharT>
class numpunct : public locale::facet {
 public:
  typedef _CharT char_type;
  typedef basic_string<_CharT> string_type;
  typedef __numpunct_cache<_CharT> __cache_type;

 protected:
  // The default do_ members read through this pointer without testing it, so
  // _M_initialize_numpunct must leave it pointing to a filled cache.
  __cache_type* _M_data;

 public:
  static locale::id id;
  // numpunct_byname declares neither this typedef nor an id, so looking up either name through it
  // gives numpunct's.
  typedef numpunct __facet_id_owner;

  explicit numpunct(size_t __refs = 0) : facet(__refs), _M_data(0) { _M_initialize_numpunct(); }
  // The classic locale's facets fill a cache in static storage.
  explicit numpunct(__cache_type* __cache, size_t __refs = 0) : facet(__refs), _M_data(__cache) {
    _M_initialize_numpunct();
  }
  explicit numpunct(__c_locale __cloc, size_t __refs = 0) : facet(__refs), _M_data(0) {
    _M_initialize_numpunct(__cloc);
  }

  // The public members are not virtual and only forward, so a derived facet changes the result by
  // overriding the do_ member.
  char_type decimal_point() const { return this->do_decimal_point(); }
  char_type thousands_sep() const { return this->do_thousands_sep(); }
  string grouping() const { return this->do_grouping(); }
  string_type truename() const { return this->do_truename(); }
  string_type falsename() const { return this->do_falsename(); }

 protected:
  virtual ~numpunct();

  virtual char_type do_decimal_point() const { return _M_data->_M_decimal_point; }
  virtual char_type do_thousands_sep() const { return _M_data->_M_thousands_sep; }
  // The string is built from a bare pointer and ends at the first NUL. That works for the facet's
  // own NUL-terminated texts; _M_data must not point to a locale's cache of exactly-sized arrays.
  virtual string do_grouping() const { return _M_data->_M_grouping; }
  virtual string_type do_truename() const { return _M_data->_M_truename; }
  virtual string_type do_falsename() const { return _M_data->_M_falsename; }

  // From the C library's locale object, or the "C" punctuation when null.
  void _M_initialize_numpunct(__c_locale __cloc = 0);
};

template <class _CharT>
locale::id numpunct<_CharT>::id;

// These specialisations must be declared before anything instantiates the members implicitly; a
// later declaration would make the program ill-formed.
template <>
numpunct<char>::~numpunct();
template <>
void numpunct<char>::_M_initialize_numpunct(__c_locale __cloc);
template <>
numpunct<wchar_t>::~numpunct();
template <>
void numpunct<wchar_t>::_M_initialize_numpunct(__c_locale __cloc);

template <class _CharT>
class numpunct_byname : public numpunct<_CharT> {
 public:
  typedef _CharT char_type;
  typedef basic_string<_CharT> string_type;

  // The base constructor has already set up the "C" punctuation, so for "C" and "POSIX" nothing
  // remains to be done. Another name runs the initialisation a second time over that state.
  explicit numpunct_byname(const char* __s, size_t __refs = 0) : numpunct<_CharT>(__refs) {
    if (__builtin_strcmp(__s, "C") != 0 && __builtin_strcmp(__s, "POSIX") != 0) {
      __c_locale __tmp;
      // Creation stands before the try block, so the handler destroys __tmp only after it has been
      // created.
      this->_S_create_c_locale(__tmp, __s);
      _TESSEL_TRY { this->_M_initialize_numpunct(__tmp); }
      _TESSEL_CATCH(...) {
        this->_S_destroy_c_locale(__tmp);
        _TESSEL_RETHROW;
      }
      // __tmp ends here on the normal path too, so whatever the initialisation keeps in the facet
      // must outlive this locale object.
      this->_S_destroy_c_locale(__tmp);
    }
  }
  explicit numpunct_byname(const string& __s, size_t __refs = 0)
      : numpunct_byname(__s.c_str(), __refs) {}

 protected:
  virtual ~numpunct_byname() {}
};

template <class _CharT, bool _Intl = false>
class moneypunct : public locale::facet, public money_base {
 public:
  typedef _CharT char_type;
  typedef basic_string<_CharT> string_type;
  typedef __moneypunct_cache<_CharT, _Intl> __cache_type;

 protected:
  // This is filled by _M_initialize_moneypunct before a constructor returns and is read unchecked
  // by the do_ members.
  __cache_type* _M_data;

 public:
  static const bool intl = _Intl;
  static locale::id id;
  typedef moneypunct __facet_id_owner;

  explicit moneypunct(size_t __refs = 0) : facet(__refs), _M_data(0) { _M_initialize_moneypunct(); }
  explicit moneypunct(__cache_type* __cache, size_t __refs = 0) : facet(__refs), _M_data(__cache) {
    _M_initialize_moneypunct();
  }
  // The name is not used.
  explicit moneypunct(__c_locale __cloc, const char* __s, size_t __refs = 0)
      : facet(__refs), _M_data(0) {
    _M_initialize_moneypunct(__cloc, __s);
  }

  char_type decimal_point() const { return this->do_decimal_point(); }
  char_type thousands_sep() const { return this->do_thousands_sep(); }
  string grouping() const { return this->do_grouping(); }
  string_type curr_symbol() const { return this->do_curr_symbol(); }
  string_type positive_sign() const { return this->do_positive_sign(); }
  string_type negative_sign() const { return this->do_negative_sign(); }
  int frac_digits() const { return this->do_frac_digits(); }
  pattern pos_format() const { return this->do_pos_format(); }
  pattern neg_format() const { return this->do_neg_format(); }

 protected:
  virtual ~moneypunct();

  virtual char_type do_decimal_point() const { return _M_data->_M_decimal_point; }
  virtual char_type do_thousands_sep() const { return _M_data->_M_thousands_sep; }
  virtual string do_grouping() const { return _M_data->_M_grouping; }
  // As in numpunct, the three strings are made from NUL-terminated pointers and the stored sizes
  // are not used.
  virtual string_type do_curr_symbol() const { return _M_data->_M_curr_symbol; }
  virtual string_type do_positive_sign() const { return _M_data->_M_positive_sign; }
  virtual string_type do_negative_sign() const { return _M_data->_M_negative_sign; }
  virtual int do_frac_digits() const { return _M_data->_M_frac_digits; }
  virtual pattern do_pos_format() const { return _M_data->_M_pos_format; }
  virtual pattern do_neg_format() const { return _M_data->_M_neg_format; }

  void _M_initialize_moneypunct(__c_locale __cloc = 0, const char* __name = 0);
};

template <class _CharT, bool _Intl>
locale::id moneypunct<_CharT, _Intl>::id;
// An in-class initialiser is only a declaration before C++17; taking the address of intl or
// binding a reference to it needs this definition.
template <class _CharT, bool _Intl>
const bool moneypunct<_CharT, _Intl>::intl;

template <>
moneypunct<char, true>::~moneypunct();
template <>
moneypunct<char, false>::~moneypunct();
template <>
moneypunct<wchar_t, true>::~moneypunct();
template <>
moneypunct<wchar_t, false>::~moneypunct();
template <>
void moneypunct<char, true>::_M_initialize_moneypunct(__c_locale, const char*);
template <>
void moneypunct<char, false>::_M_initialize_moneypunct(__c_locale, const char*);
template <>
void moneypunct<wchar_t, true>::_M_initialize_moneypunct(__c_locale, const char*);
template <>
void moneypunct<wchar_t, false>::_M_initialize_moneypunct(__c_locale, const char*);

template <class _CharT, bool _Intl = false>
class moneypunct_byname : public moneypunct<_CharT, _Intl> {
 public:
  typedef _CharT char_type;
  typedef basic_string<_CharT> string_type;

  // This redeclares the base's constant as a member of its own, which is why it has a separate
  // definition below.
  static const bool intl = _Intl;

  explicit moneypunct_byname(const char* __s, size_t __refs = 0)
      : moneypunct<_CharT, _Intl>(__refs) {
    if (__builtin_strcmp(__s, "C") != 0 && __builtin_strcmp(__s, "POSIX") != 0) {
      __c_locale __tmp;
      this->_S_create_c_locale(__tmp, __s);
      // Only the locale object is passed, leaving the name at its null default. Success and
      // failure both release __tmp, as in numpunct_byname.
      _TESSEL_TRY { this->_M_initialize_moneypunct(__tmp); }
      _TESSEL_CATCH(...) {
        this->_S_destroy_c_locale(__tmp);
        _TESSEL_RETHROW;
      }
      this->_S_destroy_c_locale(__tmp);
    }
  }
  explicit moneypunct_byname(const string& __s, size_t __refs = 0)
      : moneypunct_byname(__s.c_str(), __refs) {}

 protected:
  virtual ~moneypunct_byname() {}
};

template <class _CharT, bool _Intl>
const bool moneypunct_byname<_CharT, _Intl>::intl;

_TESSEL_END_NAMESPACE_CXX11

// Checks the group sizes read by a parser (leftmost group first) against
// a non-empty grouping.
bool __verify_grouping(const char* __grouping, size_t __grouping_size, const string& __tmp) throw();

// The locale's punctuation cache of a facet type, built on first use from
// the locale's facets and shared with the twin facet of the other string
// ABI, whose slot the installation fills too.
template <class _Cache, class _Facet>
struct __use_cache {
  static const _Cache& __get(const locale& __loc) {
    // One slot number indexes both the facets and the caches of the locale, so a cache is found
    // through the id of its facet.
    const size_t __i = __facet_slot(_Facet::id);
    locale::_Impl* __impl = __loc._M_impl;
    // This test must come before _M_caches is indexed: a slot past the end means that the locale
    // has no such facet.
    if (__builtin_expect(__i >= __impl->_M_facets_size, 0)) __throw_bad_cast();
    // The acquire load lets a thread that sees a non-null pointer also see the finished contents,
    // provided the installer publishes it with release order.
    const locale::facet* __c = __atomic_load_n(&__impl->_M_caches[__i], __ATOMIC_ACQUIRE);
    if (__builtin_expect(__c == 0, 0)) {
      // The cache is filled while still private to this thread, so a throwing facet leaves the
      // slot empty and a later call can try again.
      _Cache* __tmp = new _Cache;
      _TESSEL_TRY { __tmp->_M_cache(__loc); }
      _TESSEL_CATCH(...) {
        delete __tmp;
        _TESSEL_RETHROW;
      }
      // Another thread may have installed one first: the slot decides.
      __impl->_M_install_cache(__tmp, __i);
      // After the installation __tmp may not be the cache that was kept, so the slot is read again
      // and __tmp is not touched any more.
      __c = __atomic_load_n(&__impl->_M_caches[__i], __ATOMIC_ACQUIRE);
    }
    // The cast is unchecked: _Cache must be the type that belongs to _Facet's slot. The two
    // functions below fix the valid pairings.
    return static_cast<const _Cache&>(*__c);
  }
};

template <class _CharT>
inline const __numpunct_cache<_CharT>& __use_numpunct_cache(const locale& __loc) {
  return __use_cache<__numpunct_cache<_CharT>, numpunct<_CharT> >::__get(__loc);
}

template <class _CharT, bool _Intl>
inline const __moneypunct_cache<_CharT, _Intl>& __use_moneypunct_cache(const locale& __loc) {
  return __use_cache<__moneypunct_cache<_CharT, _Intl>, moneypunct<_CharT, _Intl> >::__get(__loc);
}

// Explicit instantiation declarations keep including units from instantiating these members
// themselves; the definitions must come from one that is linked in, so a new specialisation listed
// here needs one too.
extern template struct __numpunct_cache<char>;
extern template struct __numpunct_cache<wchar_t>;
extern template struct __moneypunct_cache<char, false>;
extern template struct __moneypunct_cache<char, true>;
extern template struct __moneypunct_cache<wchar_t, false>;
extern template struct __moneypunct_cache<wchar_t, true>;

extern template class numpunct<char>;
extern template class numpunct<wchar_t>;
extern template class numpunct_byname<char>;
extern template class numpunct_byname<wchar_t>;
extern template class moneypunct<char, false>;
extern template class moneypunct<char, true>;
extern template class moneypunct<wchar_t, false>;
extern template class moneypunct<wchar_t, true>;
extern template class moneypunct_byname<char, false>;
extern template class moneypunct_byname<char, true>;
extern template class moneypunct_byname<wchar_t, false>;
extern template class moneypunct_byname<wchar_t, true>;

extern template const numpunct<char>& use_facet<numpunct<char> >(const locale&);
extern template const numpunct<wchar_t>& use_facet<numpunct<wchar_t> >(const locale&);
extern template bool has_facet<numpunct<char> >(const locale&) noexcept;
extern template bool has_facet<numpunct<wchar_t> >(const locale&) noexcept;
extern template const moneypunct<char, false>& use_facet<moneypunct<char, false> >(const locale&);
extern template const moneypunct<char, true>& use_facet<moneypunct<char, true> >(const locale&);
extern template const moneypunct<wchar_t, false>& use_facet<moneypunct<wchar_t, false> >(
    const locale&);
extern template const moneypunct<wchar_t, true>& use_facet<moneypunct<wchar_t, true> >(
    const locale&);
extern template bool has_facet<moneypunct<char, false> >(const locale&) noexcept;
extern template bool has_facet<moneypunct<wchar_t, false> >(const locale&) noexcept;

}  // namespace std

#endif
