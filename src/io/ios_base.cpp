// std::ios_base: construction, callbacks, the extensible words, moving and
// swapping, and its exported constants.
#define _TESSEL_USE_CXX11_ABI 1
#include <climits>
#include <cstring>
#include <ios>
#include <new>

namespace std {

// Inline code of programs reads these offsets.
namespace {
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winvalid-offsetof"
// Derived from ios_base to reach its protected members. check() is never called; its assertions
// are settled at compile time.
struct ios_base_layout : ios_base {
  static void check();
};
void ios_base_layout::check() {
  static_assert(sizeof(ios_base) == 216, "ios_base size");
  static_assert(sizeof(_Callback_list) == 24, "callback node");
  static_assert(sizeof(_Words) == 16, "word record");
  static_assert(__builtin_offsetof(ios_base_layout, _M_precision) == 8, "precision");
  static_assert(__builtin_offsetof(ios_base_layout, _M_width) == 16, "width");
  static_assert(__builtin_offsetof(ios_base_layout, _M_flags) == 24, "flags");
  static_assert(__builtin_offsetof(ios_base_layout, _M_exception) == 28, "mask");
  static_assert(__builtin_offsetof(ios_base_layout, _M_streambuf_state) == 32, "state");
  static_assert(__builtin_offsetof(ios_base_layout, _M_callbacks) == 40, "callbacks");
  static_assert(__builtin_offsetof(ios_base_layout, _M_word_zero) == 48, "fallback word");
  // The local array fills 192 - 64 = 128 bytes, which is 8 records of 16.
  static_assert(__builtin_offsetof(ios_base_layout, _M_local_word) == 64, "local words");
  static_assert(__builtin_offsetof(ios_base_layout, _M_word_size) == 192, "word count");
  static_assert(__builtin_offsetof(ios_base_layout, _M_word) == 200, "words");
  static_assert(__builtin_offsetof(ios_base_layout, _M_ios_locale) == 208, "locale");
}
#pragma clang diagnostic pop
}  // namespace

// The exported constants: one read-only object each.
const ios_base::fmtflags ios_base::boolalpha;
// The values stand in the class; these definitions give each constant the storage that a program
// needs when it takes an address or binds a reference.
const ios_base::fmtflags ios_base::dec;
const ios_base::fmtflags ios_base::fixed;
const ios_base::fmtflags ios_base::hex;
const ios_base::fmtflags ios_base::internal;
const ios_base::fmtflags ios_base::left;
const ios_base::fmtflags ios_base::oct;
const ios_base::fmtflags ios_base::right;
const ios_base::fmtflags ios_base::scientific;
const ios_base::fmtflags ios_base::showbase;
const ios_base::fmtflags ios_base::showpoint;
const ios_base::fmtflags ios_base::showpos;
const ios_base::fmtflags ios_base::skipws;
const ios_base::fmtflags ios_base::unitbuf;
const ios_base::fmtflags ios_base::uppercase;
const ios_base::fmtflags ios_base::adjustfield;
const ios_base::fmtflags ios_base::basefield;
const ios_base::fmtflags ios_base::floatfield;
const ios_base::iostate ios_base::badbit;
const ios_base::iostate ios_base::eofbit;
const ios_base::iostate ios_base::failbit;
const ios_base::iostate ios_base::goodbit;
const ios_base::openmode ios_base::app;
const ios_base::openmode ios_base::ate;
const ios_base::openmode ios_base::binary;
const ios_base::openmode ios_base::in;
const ios_base::openmode ios_base::out;
const ios_base::openmode ios_base::trunc;
const ios_base::seekdir ios_base::beg;
const ios_base::seekdir ios_base::cur;
const ios_base::seekdir ios_base::end;

// _M_word points into the object itself until a larger index is asked for, so a plain copy of the
// members would point at the wrong object; _M_move() and _M_swap() handle this case. The
// formatting values are placeholders until _M_init().
ios_base::ios_base() throw()
    : _M_precision(0),
      _M_width(0),
      _M_flags(),
      _M_exception(),
      _M_streambuf_state(),
      _M_callbacks(nullptr),
      _M_word_zero(),
      _M_local_word(),
      _M_word_size(_S_local_word_size),
      _M_word(_M_local_word),
      _M_ios_locale() {}

ios_base::~ios_base() {
  // Runs first, while the words are still there, so that callbacks can release what they stored in
  // them.
  _M_call_callbacks(erase_event);
  _M_dispose_callbacks();
  if (_M_word != _M_local_word) {
    delete[] _M_word;
    _M_word = nullptr;
  }
}

// Sets the formatting defaults and takes the current global locale. Callbacks, words and stream
// state are left alone.
void ios_base::_M_init() throw() {
  _M_precision = 6;
  _M_width = 0;
  _M_flags = skipws | dec;
  _M_ios_locale = locale();
}

locale ios_base::imbue(const locale& __loc) {
  locale __old = _M_ios_locale;
  // Stored before the callbacks run, so they see the new locale in the stream.
  _M_ios_locale = __loc;
  _M_call_callbacks(imbue_event);
  return __old;
}

int ios_base::xalloc() throw() {
  // Indices 0 to 3 are never handed out.
  static __zarn_cxx::_Atomic_word __top;
  // The addition returns the value before it, so callers get 4, 5, 6 and so on, and two threads
  // never get the same index. Indices 4 to 7 still fit the local array.
  return __zarn_cxx::__exchange_and_add_dispatch(&__top, 1) + 4;
}

void ios_base::register_callback(event_callback __fn, int __index) {
  _Callback_list* const __node =
      static_cast<_Callback_list*>(::operator new(sizeof(_Callback_list)));
  // New nodes go to the front, so callbacks run in the reverse order of registration. The
  // allocation above may throw, but the list is unchanged then.
  __node->_M_next = _M_callbacks;
  __node->_M_fn = __fn;
  __node->_M_index = __index;
  // The count is of further owners: 0 means this list alone holds the node.
  __node->_M_refcount = 0;
  _M_callbacks = __node;
}

void ios_base::_M_call_callbacks(event __ev) throw() {
  for (_Callback_list* __p = _M_callbacks; __p; __p = __p->_M_next) {
    try {
      __p->_M_fn(__ev, *this, __p->_M_index);
    } catch (...) {
      // A failing callback does not keep the others from their event.
    }
  }
}

void ios_base::_M_dispose_callbacks() throw() {
  _Callback_list* __p = _M_callbacks;
  // The old count is returned, so 0 means the last owner let go and the node is deleted. At a
  // higher count another list still holds the node and all that follow it, and the walk stops
  // there.
  while (__p && __zarn_cxx::__exchange_and_add_dispatch(&__p->_M_refcount, -1) == 0) {
    _Callback_list* const __next = __p->_M_next;
    ::operator delete(__p);
    __p = __next;
  }
  _M_callbacks = nullptr;
}

// The returned reference lasts only until the words are next moved to a larger array. On failure
// it is the shared fallback word.
ios_base::_Words& ios_base::_M_grow_words(int __ix, bool __iword) {
  const char* __error;
  // As unsigned, a negative index becomes larger than the limit, so one test covers both ends.
  // INT_MAX is refused too, because __ix + 1 would overflow.
  if (static_cast<unsigned>(__ix) > static_cast<unsigned>(INT_MAX) - 1) {
    __error = "ios_base::_M_grow_words is not valid";
  } else if (__ix < _S_local_word_size) {
    _M_word = _M_local_word;
    _M_word_size = _S_local_word_size;
    return _M_word[__ix];
  } else {
    // Without an exception, running out of memory can be reported through the stream state like a
    // bad index. Index 8 gives an array of 9.
    _Words* const __words = new (nothrow) _Words[__ix + 1];
    if (__words) {
      for (int __i = 0; __i <= __ix; ++__i) __words[__i] = _Words();
      // The old values must be copied before the old array is deleted.
      for (int __i = 0; __i < _M_word_size; ++__i) __words[__i] = _M_word[__i];
      if (_M_word && _M_word != _M_local_word) delete[] _M_word;
      _M_word = __words;
      _M_word_size = __ix + 1;
      return _M_word[__ix];
    }
    __error = "ios_base::_M_grow_words allocation failed";
  }
  // Set before the test, so that a mask containing badbit makes this very failure throw.
  _M_streambuf_state |= badbit;
  if (_M_streambuf_state & _M_exception) __throw_ios_failure(__error);
  // Cleared on each failure, so a value stored through an earlier failed access does not show up
  // again.
  if (__iword)
    _M_word_zero._M_iword = 0;
  else
    _M_word_zero._M_pword = nullptr;
  return _M_word_zero;
}

void ios_base::_M_move(ios_base& __rhs) noexcept {
  _M_precision = __rhs._M_precision;
  _M_width = __rhs._M_width;
  _M_flags = __rhs._M_flags;
  _M_exception = __rhs._M_exception;
  _M_streambuf_state = __rhs._M_streambuf_state;
  _M_callbacks = __rhs._M_callbacks;
  // The nodes now have one owner; otherwise both destructors would release them.
  __rhs._M_callbacks = nullptr;
  if (_M_word != _M_local_word) delete[] _M_word;
  // Local records lie inside the source object and have to be copied one by one, while a heap
  // array changes hands by its pointer.
  if (__rhs._M_word == __rhs._M_local_word) {
    _M_word = _M_local_word;
    _M_word_size = _S_local_word_size;
    for (int __i = 0; __i < _S_local_word_size; ++__i) {
      _M_word[__i] = __rhs._M_word[__i];
      __rhs._M_word[__i] = _Words();
    }
  } else {
    _M_word = __rhs._M_word;
    _M_word_size = __rhs._M_word_size;
    // The source falls back to its local array, so its destructor does not delete the array just
    // taken.
    __rhs._M_word = __rhs._M_local_word;
    __rhs._M_word_size = _S_local_word_size;
  }
  _M_ios_locale = __rhs._M_ios_locale;
}

namespace {
template <class _Tp>
void exchange(_Tp& __a, _Tp& __b) {
  _Tp __t = __a;
  __a = __b;
  __b = __t;
}
}  // namespace

void ios_base::_M_swap(ios_base& __rhs) noexcept {
  exchange(_M_precision, __rhs._M_precision);
  exchange(_M_width, __rhs._M_width);
  exchange(_M_flags, __rhs._M_flags);
  exchange(_M_exception, __rhs._M_exception);
  exchange(_M_streambuf_state, __rhs._M_streambuf_state);
  exchange(_M_callbacks, __rhs._M_callbacks);
  // Both are noted before any pointer changes, since the branches below overwrite _M_word.
  const bool __local = _M_word == _M_local_word;
  const bool __rhs_local = __rhs._M_word == __rhs._M_local_word;
  // Each side keeps pointing at its own array; only the records trade places.
  if (__local && __rhs_local) {
    for (int __i = 0; __i < _S_local_word_size; ++__i)
      exchange(_M_local_word[__i], __rhs._M_local_word[__i]);
  } else if (__local) {
    // The local records move into the partner's local array, which it
    // uses from now on; this side takes the partner's heap array.
    for (int __i = 0; __i < _S_local_word_size; ++__i)
      __rhs._M_local_word[__i] = _M_local_word[__i];
    // The heap pointer has to be taken before the next line overwrites it. The sizes then trade as
    // well, for example 8 and 12.
    _M_word = __rhs._M_word;
    __rhs._M_word = __rhs._M_local_word;
    exchange(_M_word_size, __rhs._M_word_size);
  } else if (__rhs_local) {
    // The same in mirror image: the partner's local records come here, and this side's heap array
    // goes there.
    for (int __i = 0; __i < _S_local_word_size; ++__i)
      _M_local_word[__i] = __rhs._M_local_word[__i];
    __rhs._M_word = _M_word;
    _M_word = _M_local_word;
    exchange(_M_word_size, __rhs._M_word_size);
  } else {
    exchange(_M_word, __rhs._M_word);
    exchange(_M_word_size, __rhs._M_word_size);
  }
  locale __tmp = _M_ios_locale;
  _M_ios_locale = __rhs._M_ios_locale;
  __rhs._M_ios_locale = __tmp;
}

}  // namespace std
