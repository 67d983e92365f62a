// std::ios_base: the formatting and state base of every stream, the
// iostream error category and the stream failure classes. Programs read and
// write the fields through the inline accessors, so the layout is fixed.
#ifndef _TESSEL_IOS_BASE_H
#define _TESSEL_IOS_BASE_H

#include <__tessel/abi_mode.h>
#include <__tessel/atomicity.h>
#include <__tessel/config.h>
#include <__tessel/ios_flags.h>
#include <__tessel/locale_classes.h>
#include <__tessel/postypes.h>
#include <system_error>

namespace std {

enum class io_errc { stream = 1 };

template <>
struct is_error_code_enum<io_errc> : true_type {};

const error_category& iostream_category() noexcept;

inline error_code make_error_code(io_errc __e) noexcept {
  return error_code(static_cast<int>(__e), iostream_category());
}

inline error_condition make_error_condition(io_errc __e) noexcept {
  return error_condition(static_cast<int>(__e), iostream_category());
}

class ios_base {
 public:
#if _TESSEL_USE_CXX11_ABI
  // A system_error with a code of the iostream category by default.
  class _TESSEL_ABI_TAG_CXX11 failure : public system_error {
   public:
    explicit failure(const string& __msg);
    explicit failure(const string& __msg, const error_code& __ec);
    explicit failure(const char* __msg, const error_code& __ec = io_errc::stream);
    virtual ~failure() noexcept;
    virtual const char* what() const noexcept;
  };
#else
  // The copy-on-write string's form: an exception with a message.
  class failure : public exception {
   public:
    explicit failure(const string& __msg);
    virtual ~failure() noexcept;
    virtual const char* what() const noexcept;

   private:
    string _M_msg;
  };
#endif

  typedef _Ios_Fmtflags fmtflags;
  static const fmtflags boolalpha = _S_boolalpha;
  static const fmtflags dec = _S_dec;
  static const fmtflags fixed = _S_fixed;
  static const fmtflags hex = _S_hex;
  static const fmtflags internal = _S_internal;
  static const fmtflags left = _S_left;
  static const fmtflags oct = _S_oct;
  static const fmtflags right = _S_right;
  static const fmtflags scientific = _S_scientific;
  static const fmtflags showbase = _S_showbase;
  static const fmtflags showpoint = _S_showpoint;
  static const fmtflags showpos = _S_showpos;
  static const fmtflags skipws = _S_skipws;
  static const fmtflags unitbuf = _S_unitbuf;
  static const fmtflags uppercase = _S_uppercase;
  static const fmtflags adjustfield = _S_adjustfield;
  static const fmtflags basefield = _S_basefield;
  static const fmtflags floatfield = _S_floatfield;

  typedef _Ios_Iostate iostate;
  static const iostate badbit = _S_badbit;
  static const iostate eofbit = _S_eofbit;
  static const iostate failbit = _S_failbit;
  static const iostate goodbit = _S_goodbit;

  typedef _Ios_Openmode openmode;
  static const openmode app = _S_app;
  static const openmode ate = _S_ate;
  static const openmode binary = _S_bin;
  static const openmode in = _S_in;
  static const openmode out = _S_out;
  static const openmode trunc = _S_trunc;

  typedef _Ios_Seekdir seekdir;
  static const seekdir beg = _S_beg;
  static const seekdir cur = _S_cur;
  static const seekdir end = _S_end;

  // The pre-standard names.
  typedef int io_state;
  typedef int open_mode;
  typedef int seek_dir;
  typedef std::streampos streampos;
  typedef std::streamoff streamoff;

  enum event { erase_event, imbue_event, copyfmt_event };
  typedef void (*event_callback)(event __e, ios_base& __b, int __i);

  void register_callback(event_callback __fn, int __index);

  // Counts the programs' ios_base::Init objects; the first builds the
  // standard streams.
  class Init {
   public:
    Init();
    ~Init();
    Init(const Init&) = default;
    Init& operator=(const Init&) = default;
  };

  fmtflags flags() const { return _M_flags; }
  fmtflags flags(fmtflags __fl) {
    const fmtflags __old = _M_flags;
    _M_flags = __fl;
    return __old;
  }
  fmtflags setf(fmtflags __fl) {
    const fmtflags __old = _M_flags;
    _M_flags |= __fl;
    return __old;
  }
  fmtflags setf(fmtflags __fl, fmtflags __mask) {
    const fmtflags __old = _M_flags;
    _M_flags &= ~__mask;
    _M_flags |= (__fl & __mask);
    return __old;
  }
  void unsetf(fmtflags __mask) { _M_flags &= ~__mask; }

  streamsize precision() const { return _M_precision; }
  streamsize precision(streamsize __prec) {
    const streamsize __old = _M_precision;
    _M_precision = __prec;
    return __old;
  }
  streamsize width() const { return _M_width; }
  // Stored only when it changes: every formatted operation spends the
  // width, and threads writing to one standard stream must not write its
  // state when it stays as it is.
  streamsize width(streamsize __wide) {
    const streamsize __old = _M_width;
    if (__wide != __old) _M_width = __wide;
    return __old;
  }

  static bool sync_with_stdio(bool __sync = true);

  locale imbue(const locale& __loc);
  locale getloc() const { return _M_ios_locale; }
  const locale& _M_getloc() const { return _M_ios_locale; }

  static int xalloc() throw();

  // An index the array does not hold yet (a negative one included, as it
  // compares above every count unsigned) goes to _M_grow_words.
  long& iword(int __ix) {
    _Words& __word = static_cast<unsigned>(__ix) < static_cast<unsigned>(_M_word_size)
                         ? _M_word[__ix]
                         : _M_grow_words(__ix, true);
    return __word._M_iword;
  }
  void*& pword(int __ix) {
    _Words& __word = static_cast<unsigned>(__ix) < static_cast<unsigned>(_M_word_size)
                         ? _M_word[__ix]
                         : _M_grow_words(__ix, false);
    return __word._M_pword;
  }

  virtual ~ios_base();

  ios_base(const ios_base&) = delete;
  ios_base& operator=(const ios_base&) = delete;

 protected:
  // One registered callback. A count of n means n + 1 streams share this
  // node and what follows it (copyfmt shares a whole list).
  struct _Callback_list {
    _Callback_list* _M_next;
    event_callback _M_fn;
    int _M_index;
    __zarn_cxx::_Atomic_word _M_refcount;
  };

  // One pointer word and one integer word.
  struct _Words {
    void* _M_pword;
    long _M_iword;
  };

  enum { _S_local_word_size = 8 };

  streamsize _M_precision;
  streamsize _M_width;
  fmtflags _M_flags;
  iostate _M_exception;
  iostate _M_streambuf_state;
  _Callback_list* _M_callbacks;
  _Words _M_word_zero;  // handed out when an index cannot be stored
  _Words _M_local_word[_S_local_word_size];
  int _M_word_size;
  _Words* _M_word;
  locale _M_ios_locale;

  ios_base() throw();

  void _M_init() throw();
  void _M_call_callbacks(event __ev) throw();
  void _M_dispose_callbacks() throw();
  _Words& _M_grow_words(int __ix, bool __iword);

  void _M_move(ios_base& __rhs) noexcept;
  void _M_swap(ios_base& __rhs) noexcept;
};

// Throws the failure object that handlers of both string ABIs catch: the
// code is (1, iostream_category()), or (err, system_category()) for a
// non-zero err.
[[noreturn]] void __throw_ios_failure(const char* __msg);
[[noreturn]] void __throw_ios_failure(const char* __msg, int __err);

// The standard manipulators.
inline ios_base& boolalpha(ios_base& __b) {
  __b.setf(ios_base::boolalpha);
  return __b;
}
inline ios_base& noboolalpha(ios_base& __b) {
  __b.unsetf(ios_base::boolalpha);
  return __b;
}
inline ios_base& showbase(ios_base& __b) {
  __b.setf(ios_base::showbase);
  return __b;
}
inline ios_base& noshowbase(ios_base& __b) {
  __b.unsetf(ios_base::showbase);
  return __b;
}
inline ios_base& showpoint(ios_base& __b) {
  __b.setf(ios_base::showpoint);
  return __b;
}
inline ios_base& noshowpoint(ios_base& __b) {
  __b.unsetf(ios_base::showpoint);
  return __b;
}
inline ios_base& showpos(ios_base& __b) {
  __b.setf(ios_base::showpos);
  return __b;
}
inline ios_base& noshowpos(ios_base& __b) {
  __b.unsetf(ios_base::showpos);
  return __b;
}
inline ios_base& skipws(ios_base& __b) {
  __b.setf(ios_base::skipws);
  return __b;
}
inline ios_base& noskipws(ios_base& __b) {
  __b.unsetf(ios_base::skipws);
  return __b;
}
inline ios_base& uppercase(ios_base& __b) {
  __b.setf(ios_base::uppercase);
  return __b;
}
inline ios_base& nouppercase(ios_base& __b) {
  __b.unsetf(ios_base::uppercase);
  return __b;
}
inline ios_base& unitbuf(ios_base& __b) {
  __b.setf(ios_base::unitbuf);
  return __b;
}
inline ios_base& nounitbuf(ios_base& __b) {
  __b.unsetf(ios_base::unitbuf);
  return __b;
}
inline ios_base& internal(ios_base& __b) {
  __b.setf(ios_base::internal, ios_base::adjustfield);
  return __b;
}
inline ios_base& left(ios_base& __b) {
  __b.setf(ios_base::left, ios_base::adjustfield);
  return __b;
}
inline ios_base& right(ios_base& __b) {
  __b.setf(ios_base::right, ios_base::adjustfield);
  return __b;
}
inline ios_base& dec(ios_base& __b) {
  __b.setf(ios_base::dec, ios_base::basefield);
  return __b;
}
inline ios_base& hex(ios_base& __b) {
  __b.setf(ios_base::hex, ios_base::basefield);
  return __b;
}
inline ios_base& oct(ios_base& __b) {
  __b.setf(ios_base::oct, ios_base::basefield);
  return __b;
}
inline ios_base& fixed(ios_base& __b) {
  __b.setf(ios_base::fixed, ios_base::floatfield);
  return __b;
}
inline ios_base& scientific(ios_base& __b) {
  __b.setf(ios_base::scientific, ios_base::floatfield);
  return __b;
}
inline ios_base& hexfloat(ios_base& __b) {
  __b.setf(ios_base::fixed | ios_base::scientific, ios_base::floatfield);
  return __b;
}
inline ios_base& defaultfloat(ios_base& __b) {
  __b.unsetf(ios_base::floatfield);
  return __b;
}

}  // namespace std

#endif
