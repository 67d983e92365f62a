// Character conversion facets: the identity converter for char, the
// multibyte converter for wchar_t over the C library, and the Unicode
// converters for char16_t and char32_t (and char8_t where the language has
// it). File streams and path conversion call them.
#ifndef _TESSEL_CODECVT_H
#define _TESSEL_CODECVT_H

#include <__tessel/c_locale.h>
#include <__tessel/config.h>
#include <__tessel/locale_classes.h>
#include <cstddef>
#include <wchar.h>

namespace std {

class codecvt_base {
 public:
  // ok means the conversion completed, partial that it stopped for lack of input or output room,
  // error that an element could not be converted, and noconv that no conversion was needed.
  // Callers must treat noconv apart from ok, since the output buffer need not have been filled.
  enum result { ok, partial, error, noconv };
};

// The public interface forwards to the hooks, which every converter
// supplies.
template <class _InternT, class _ExternT, class _StateT>
class __codecvt_abstract_base : public locale::facet, public codecvt_base {
 public:
  typedef codecvt_base::result result;
  typedef _InternT intern_type;
  typedef _ExternT extern_type;
  typedef _StateT state_type;

  // Converts from the in-memory form to the external one. Progress comes back through the two next
  // references, which tell the caller how much was consumed and produced, so a partial conversion
  // can be resumed from there with the same state object.
  result out(state_type& __state, const intern_type* __from, const intern_type* __from_end,
             const intern_type*& __from_next, extern_type* __to, extern_type* __to_end,
             extern_type*& __to_next) const {
    return this->do_out(__state, __from, __from_end, __from_next, __to, __to_end, __to_next);
  }
  // Takes no source range: it only writes whatever is needed to bring the external sequence back
  // to its initial shift state.
  result unshift(state_type& __state, extern_type* __to, extern_type* __to_end,
                 extern_type*& __to_next) const {
    return this->do_unshift(__state, __to, __to_end, __to_next);
  }
  // The mirror image of out: reads external characters and writes in-memory ones, with the same
  // reporting through the next pointers.
  result in(state_type& __state, const extern_type* __from, const extern_type* __from_end,
            const extern_type*& __from_next, intern_type* __to, intern_type* __to_end,
            intern_type*& __to_next) const {
    return this->do_in(__state, __from, __from_end, __from_next, __to, __to_end, __to_next);
  }
  int encoding() const noexcept { return this->do_encoding(); }
  bool always_noconv() const noexcept { return this->do_always_noconv(); }
  // Measures without storing: the result counts external characters, while __max limits the
  // in-memory characters they would produce. The state is passed by reference because scanning may
  // advance it.
  int length(state_type& __state, const extern_type* __from, const extern_type* __end,
             size_t __max) const {
    return this->do_length(__state, __from, __end, __max);
  }
  int max_length() const noexcept { return this->do_max_length(); }

 protected:
  // The count goes to locale::facet, where 0 leaves the facet's lifetime to the locales holding it
  // and a nonzero value leaves deletion to the creator.
  explicit __codecvt_abstract_base(size_t __refs = 0) : locale::facet(__refs) {}
  // Protected, so code outside the hierarchy cannot delete a converter directly or create one as a
  // local variable; virtual, so that destruction through the facet base runs the derived
  // destructor.
  virtual ~__codecvt_abstract_base() {}

  // The hooks are protected and pure, so calls from outside arrive through the public functions
  // above. An overrider must repeat the parameter types and const exactly: a near match would
  // declare a separate function and leave the class abstract.
  virtual result do_out(state_type& __state, const intern_type* __from,
                        const intern_type* __from_end, const intern_type*& __from_next,
                        extern_type* __to, extern_type* __to_end,
                        extern_type*& __to_next) const = 0;
  virtual result do_unshift(state_type& __state, extern_type* __to, extern_type* __to_end,
                            extern_type*& __to_next) const = 0;
  virtual result do_in(state_type& __state, const extern_type* __from,
                       const extern_type* __from_end, const extern_type*& __from_next,
                       intern_type* __to, intern_type* __to_end, intern_type*& __to_next) const = 0;
  virtual int do_encoding() const noexcept = 0;
  virtual bool do_always_noconv() const noexcept = 0;
  virtual int do_length(state_type& __state, const extern_type* __from, const extern_type* __end,
                        size_t __max) const = 0;
  virtual int do_max_length() const noexcept = 0;
};

// Character types without a converter of their own: nothing converts, so a
// program deriving from it supplies the hooks it needs.
template <class _InternT, class _ExternT, class _StateT>
class codecvt : public __codecvt_abstract_base<_InternT, _ExternT, _StateT> {
 public:
  // The base class depends on the template parameters, so unqualified lookup does not search it.
  // The names are therefore declared again here, and the enumerators below are written with
  // codecvt_base:: in front. The full specializations have a non-dependent base and can use the
  // inherited result.
  typedef codecvt_base::result result;
  typedef _InternT intern_type;
  typedef _ExternT extern_type;
  typedef _StateT state_type;

  // Each specialization has its own id object, and that object is the key under which a locale
  // stores and finds the facet.
  static locale::id id;
  // Names the class that declares id. A derived class such as codecvt_byname inherits the typedef
  // unchanged, so it still refers to codecvt and shares its id, which lets a by-name converter
  // take the place of the plain one in a locale.
  typedef codecvt __facet_id_owner;

  explicit codecvt(size_t __refs = 0)
      : __codecvt_abstract_base<_InternT, _ExternT, _StateT>(__refs) {}

 protected:
  virtual ~codecvt() {}

  // Both next pointers are set back to the start of their ranges, so the caller sees nothing
  // consumed and nothing written along with the error. The ranges are not examined, so even an
  // empty input yields error.
  virtual result do_out(state_type&, const intern_type* __from, const intern_type*,
                        const intern_type*& __from_next, extern_type* __to, extern_type*,
                        extern_type*& __to_next) const {
    __from_next = __from;
    __to_next = __to;
    return codecvt_base::error;
  }
  // There is no shift state to undo, so nothing is written and noconv is returned rather than
  // error.
  virtual result do_unshift(state_type&, extern_type* __to, extern_type*,
                            extern_type*& __to_next) const {
    __to_next = __to;
    return codecvt_base::noconv;
  }
  // Fails just as do_out does, with both next pointers valid and at their starts.
  virtual result do_in(state_type&, const extern_type* __from, const extern_type*,
                       const extern_type*& __from_next, intern_type* __to, intern_type*,
                       intern_type*& __to_next) const {
    __from_next = __from;
    __to_next = __to;
    return codecvt_base::error;
  }
  // 0 says that the number of external characters per in-memory character is not fixed, so callers
  // cannot compute offsets by multiplication.
  virtual int do_encoding() const noexcept { return 0; }
  // Must stay false while do_out and do_in return error: true would tell callers that they may
  // skip the conversion and use the characters directly.
  virtual bool do_always_noconv() const noexcept { return false; }
  // Agrees with do_in, which consumes no input.
  virtual int do_length(state_type&, const extern_type*, const extern_type*, size_t) const {
    return 0;
  }
  virtual int do_max_length() const noexcept { return 1; }
};

// Defines the static member for instantiations of the primary template. It does not cover the full
// specializations below: each of those declares an id of its own that needs its own definition.
template <class _InternT, class _ExternT, class _StateT>
locale::id codecvt<_InternT, _ExternT, _StateT>::id;

// The seven hooks, as each converter of the library declares them; the
// Unicode converter templates of <codecvt> use them too.
#define _TESSEL_CODECVT_HOOKS                                                                     \
  virtual result do_out(state_type& __state, const intern_type* __from,                           \
                        const intern_type* __from_end, const intern_type*& __from_next,           \
                        extern_type* __to, extern_type* __to_end, extern_type*& __to_next) const; \
  virtual result do_unshift(state_type& __state, extern_type* __to, extern_type* __to_end,        \
                            extern_type*& __to_next) const;                                       \
  virtual result do_in(state_type& __state, const extern_type* __from,                            \
                       const extern_type* __from_end, const extern_type*& __from_next,            \
                       intern_type* __to, intern_type* __to_end, intern_type*& __to_next) const;  \
  virtual int do_encoding() const noexcept;                                                       \
  virtual bool do_always_noconv() const noexcept;                                                 \
  virtual int do_length(state_type& __state, const extern_type* __from, const extern_type* __end, \
                        size_t __max) const;                                                      \
  virtual int do_max_length() const noexcept;

// The converter of a named C-library locale; other character types ignore
// the name.
template <class _InternT, class _ExternT, class _StateT>
class codecvt_byname : public codecvt<_InternT, _ExternT, _StateT> {
 public:
  // The name is left unnamed and unread, so no value of it makes this constructor fail; the result
  // behaves as the plain codecvt.
  explicit codecvt_byname(const char*, size_t __refs = 0)
      : codecvt<_InternT, _ExternT, _StateT>(__refs) {}
  // Delegates to the constructor above, so both forms build the same object. The pointer from
  // c_str() is needed only during that call.
  explicit codecvt_byname(const string& __s, size_t __refs = 0)
      : codecvt_byname(__s.c_str(), __refs) {}

 protected:
  virtual ~codecvt_byname() {}
};

// The converters over a C-library locale, with their by-name forms: for
// char the identity (char streams read and write bytes as they are), for
// wchar_t the multibyte encoding of the facet's locale.
#define _TESSEL_CODECVT_C_LOCALE(_InternT)                                                      \
  template <>                                                                                   \
  class codecvt<_InternT, char, mbstate_t>                                                      \
      : public __codecvt_abstract_base<_InternT, char, mbstate_t> {                             \
   public:                                                                                      \
    typedef _InternT intern_type;                                                               \
    typedef char extern_type;                                                                   \
    typedef mbstate_t state_type;                                                               \
                                                                                                \
   protected:                                                                                   \
    __c_locale _M_c_locale_codecvt;                                                             \
                                                                                                \
   public:                                                                                      \
    static locale::id id;                                                                       \
    typedef codecvt __facet_id_owner;                                                           \
                                                                                                \
    explicit codecvt(size_t __refs = 0);                                                        \
    explicit codecvt(__c_locale __cloc, size_t __refs = 0);                                     \
                                                                                                \
   protected:                                                                                   \
    virtual ~codecvt();                                                                         \
    _TESSEL_CODECVT_HOOKS                                                                       \
  };                                                                                            \
                                                                                                \
  template <>                                                                                   \
  class codecvt_byname<_InternT, char, mbstate_t> : public codecvt<_InternT, char, mbstate_t> { \
   public:                                                                                      \
    explicit codecvt_byname(const char* __s, size_t __refs = 0);                                \
    explicit codecvt_byname(const string& __s, size_t __refs = 0);                              \
                                                                                                \
   protected:                                                                                   \
    virtual ~codecvt_byname();                                                                  \
  };

// Each use declares two full specializations, codecvt and codecvt_byname, with char as the
// external type and mbstate_t as the state. They must come before anything that would instantiate
// the same types from the primary templates, including the use_facet declarations below. The
// constructors, destructors and hooks are only declared here, so their definitions must be
// supplied out of line, as must each id. The C locale handle is protected, which gives the by-name
// class access to it.
_TESSEL_CODECVT_C_LOCALE(char)
_TESSEL_CODECVT_C_LOCALE(wchar_t)
#undef _TESSEL_CODECVT_C_LOCALE

// The Unicode converters: UTF-16 or UTF-32 in memory, UTF-8 outside. No
// state is kept between calls.
#define _TESSEL_UNICODE_CODECVT(_InternT, _ExternT)                         \
  template <>                                                               \
  class codecvt<_InternT, _ExternT, mbstate_t>                              \
      : public __codecvt_abstract_base<_InternT, _ExternT, mbstate_t> {     \
   public:                                                                  \
    typedef _InternT intern_type;                                           \
    typedef _ExternT extern_type;                                           \
    typedef mbstate_t state_type;                                           \
                                                                            \
    static locale::id id;                                                   \
    typedef codecvt __facet_id_owner;                                       \
                                                                            \
    explicit codecvt(size_t __refs = 0)                                     \
        : __codecvt_abstract_base<_InternT, _ExternT, mbstate_t>(__refs) {} \
                                                                            \
   protected:                                                               \
    virtual ~codecvt();                                                     \
    _TESSEL_CODECVT_HOOKS                                                   \
  };

_TESSEL_UNICODE_CODECVT(char16_t, char)
_TESSEL_UNICODE_CODECVT(char32_t, char)
#if defined(__cpp_char8_t)
_TESSEL_UNICODE_CODECVT(char16_t, char8_t)
_TESSEL_UNICODE_CODECVT(char32_t, char8_t)
#endif
#undef _TESSEL_UNICODE_CODECVT

extern template const codecvt<char, char, mbstate_t>& use_facet<codecvt<char, char, mbstate_t> >(
    const locale&);
// Suppresses implicit instantiation in files that include this header; they link against one
// explicit instantiation instead. The signature and noexcept have to match the has_facet template.
extern template bool has_facet<codecvt<char, char, mbstate_t> >(const locale&) noexcept;
// Only the char and wchar_t converters to char are listed; use_facet and has_facet for the Unicode
// converters are instantiated by the code that uses them, unless declared likewise elsewhere.
extern template const codecvt<wchar_t, char, mbstate_t>&
use_facet<codecvt<wchar_t, char, mbstate_t> >(const locale&);
extern template bool has_facet<codecvt<wchar_t, char, mbstate_t> >(const locale&) noexcept;

}  // namespace std

#endif
