// Paths: the component list and its parser, decomposition, appending and
// concatenation, comparison, hashing and the lexical forms. Built once per
// string ABI.
#include <__tessel/hash_bytes.h>
#include <__tessel/string_search.h>
#include <filesystem>
#include <new>
#include <string.h>

namespace std {
namespace filesystem {
_TESSEL_BEGIN_NAMESPACE_CXX11

#if _TESSEL_USE_CXX11_ABI
static_assert(sizeof(path) == 40, "a path is its string and one word");
static_assert(sizeof(path::iterator) == 24, "iterator layout");
#else
static_assert(sizeof(path) == 16, "a path is its string and one word");
#endif

// The heap block: two counts, then the component slots.
struct path::_List::_Impl {
  int _M_size;
  int _M_capacity;
  _Cmpt* _M_first() noexcept { return reinterpret_cast<_Cmpt*>(this + 1); }
};

struct path::_Parser {
  typedef basic_string_view<value_type> _Sv;
  typedef _List::_Impl _Impl;
  static_assert(sizeof(_Impl) == 8, "block header");

  // The type of a scanned component; 0 when there is none.
  enum : int { _None = 0, _Root_name = 1, _Root_dir = 2, _File = 3 };
  static constexpr size_t _S_done = size_t(-1);

  struct _Found {
    const char* _M_ptr;
    size_t _M_len;
    int _M_type;
  };

  // The index of the first '/' in the __n characters at __s, or __n. Names
  // are mostly short, where a loop beats a call; memchr takes long ones.
  static size_t _S_find_sep(const char* __s, size_t __n) noexcept {
    const size_t __short = __n < 32 ? __n : 32;
    for (size_t __i = 0; __i < __short; ++__i)
      if (__s[__i] == '/') return __i;
    if (__short == __n) return __n;
    const void* __sep = memchr(__s + __short, '/', __n - __short);
    return __sep ? size_t(static_cast<const char*>(__sep) - __s) : __n;
  }

  // The index of the first '/' in [__i, __n) of __s, or __n: eight
  // characters a step while eight remain, then the last four to seven as
  // two words of four that may overlap, then one at a time. In each word a
  // byte equal to '/' becomes zero; the lowest zero byte of a word is found
  // exactly, and on a little-endian machine it is the first in memory (the
  // second small word repeats only characters the first found no '/' in).
  static size_t _S_name_end(const char* __s, size_t __i, size_t __n) noexcept {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    typedef __UINT64_TYPE__ _W;
    const _W __ones = 0x0101010101010101ULL, __highs = 0x8080808080808080ULL;
    for (; __n - __i >= 8; __i += 8) {
      if (const _W __z = _S_zeros(_S_load<_W>(__s + __i), __ones, __highs))
        return __i + size_t(__builtin_ctzll(__z) >> 3);
    }
    if (__n - __i >= 4) {
      typedef __UINT32_TYPE__ _H;
      const _H __h1 = _H(__ones), __hh = _H(__highs);
      if (const _H __z = _S_zeros(_S_load<_H>(__s + __i), __h1, __hh))
        return __i + size_t(__builtin_ctz(__z) >> 3);
      if (const _H __z = _S_zeros(_S_load<_H>(__s + __n - 4), __h1, __hh))
        return __n - 4 + size_t(__builtin_ctz(__z) >> 3);
      return __n;
    }
#endif
    while (__i < __n && __s[__i] != '/') ++__i;
    return __i;
  }
  template <class _W>
  static _W _S_load(const char* __p) noexcept {
    _W __w;
    memcpy(&__w, __p, sizeof(_W));
    return __w;
  }
  // The high bit of each byte of __w that equals '/', exact up to the
  // lowest such byte.
  template <class _W>
  static _W _S_zeros(_W __w, _W __ones, _W __highs) noexcept {
    __w ^= __ones * _W('/');
    return (__w - __ones) & ~__w & __highs;
  }

  struct _Scanner {
    const char* _M_s;
    size_t _M_n;
    size_t _M_pos;
    int _M_last;

    _Scanner(const char* __s, size_t __n) noexcept
        : _M_s(__s), _M_n(__n), _M_pos(0), _M_last(_None) {}

    _Found root() noexcept {
      _M_pos = 0;
      _Found __r = {_M_s, 0, _None};
      if (_M_n != 0 && _M_s[0] == '/') {
        __r = {_M_s, 1, _Root_dir};
        while (_M_pos < _M_n && _M_s[_M_pos] == '/') ++_M_pos;
      }
      _M_last = __r._M_type;
      return __r;
    }

    _Found next() noexcept {
      _Found __r = {_M_s + _M_n, 0, _None};
      if (_M_pos == _S_done) return __r;
      const size_t __start = _M_pos;
      size_t __p = _M_pos;
      while (__p < _M_n && _M_s[__p] == '/') ++__p;
      if (__p < _M_n) {
        const size_t __end = __p + _S_find_sep(_M_s + __p, _M_n - __p);
        __r = {_M_s + __p, __end - __p, _File};
        _M_pos = __end != _M_n ? __end : _S_done;
      } else {
        _M_pos = _S_done;
        if (_M_last == _File || (__start == 0 && _M_n != 0)) __r._M_type = _File;
      }
      _M_last = __r._M_type;
      return __r;
    }
  };

  static _Impl* _S_impl(const _List& __l) noexcept {
    return __l._M_word < 4 ? nullptr : reinterpret_cast<_Impl*>(__l._M_word & ~_List::_Word(3));
  }

  // The most slots a block can have: its count is an int and its byte size
  // must not wrap.
  static int _S_max_slots() noexcept {
    const size_t __by_size = (size_t(-1) - sizeof(_Impl)) / sizeof(_Cmpt);
    return __by_size < size_t(__INT_MAX__) ? int(__by_size) : __INT_MAX__;
  }

  static _Impl* _S_allocate(int __n) {
    if (__n < 0 || __n > _S_max_slots()) throw bad_alloc();
    _Impl* __b = static_cast<_Impl*>(::operator new(sizeof(_Impl) + size_t(__n) * sizeof(_Cmpt)));
    __b->_M_size = 0;
    __b->_M_capacity = __n;
    return __b;
  }

  static void _S_free(_Impl* __b) noexcept {
    ::operator delete(__b, sizeof(_Impl) + size_t(__b->_M_capacity) * sizeof(_Cmpt));
  }

  // Moves __n components to fresh storage as bytes; the old storage is
  // then freed without destroying them. A component holds no block, so only
  // its string needs care: a small-buffer string that keeps its characters
  // in its own buffer is pointed at the buffer's new place.
  static void _S_relocate(_Cmpt* __to, _Cmpt* __from, int __n) noexcept {
    memcpy(static_cast<void*>(__to), static_cast<const void*>(__from), size_t(__n) * sizeof(_Cmpt));
#if _TESSEL_USE_CXX11_ABI
    typedef __zarn_cxx::__sso_string_layout<char> _Layout;
    static_assert(sizeof(_Layout) == sizeof(string_type), "the string is its layout");
    for (int __i = 0; __i < __n; ++__i) {
      _Layout* __s = reinterpret_cast<_Layout*>(&__to[__i]._M_pathname);
      if (__s->_M_p == reinterpret_cast<_Layout*>(&__from[__i]._M_pathname)->_M_local_buf)
        __s->_M_p = __s->_M_local_buf;
    }
#endif
  }

  // A component never holds a block, so its string is all there is to
  // destroy (and the exported deleter need not be called for each one).
  static void _S_destroy(_Cmpt* __f, _Cmpt* __l) noexcept {
    for (; __f != __l; ++__f) __f->_M_pathname.~string_type();
  }

  // Constructs one more component at the end; the slot must exist.
  static void _S_push(_List& __l, _Sv __s, _Type __t, size_t __pos) {
    _Impl* __b = _S_impl(__l);
    _S_construct(__b->_M_first() + __b->_M_size, __s.data(), __s.size(), __t, __pos);
    ++__b->_M_size;
  }

  // A component in the slot at __to. A short name goes straight into the
  // small buffer of its string with word moves (inline at every caller);
  // the rest through the constructor.
  __attribute__((__always_inline__)) static void _S_construct(_Cmpt* __to, const char* __s,
                                                              size_t __n, _Type __t, size_t __pos) {
#if _TESSEL_USE_CXX11_ABI
    if (__n < 16) {
      _S_make_short(__to, __s, __n, __t, __pos);
      return;
    }
#endif
    _S_construct_any(__to, __s, __n, __t, __pos);
  }
  __attribute__((__noinline__)) static void _S_construct_any(_Cmpt* __to, const char* __s,
                                                             size_t __n, _Type __t, size_t __pos) {
    ::new (static_cast<void*>(__to)) _Cmpt(_Sv(__s, __n), __t, __pos);
  }

  static void _S_push(_List& __l, const char* __base, const _Found& __f) {
    _S_push(__l, _Sv(__f._M_ptr, __f._M_len), _Type(__f._M_type), size_t(__f._M_ptr - __base));
  }

  // Constructs the components of __f[0, __n) at the end of the list, whose
  // block has the slots. The size counts each component as it is made, so
  // a failure leaves the list valid.
  static void _S_push_found(_List& __l, const char* __base, const _Found* __f, int __n) {
    _Impl* __b = _S_impl(__l);
    _Cmpt* __to = __b->_M_first() + __b->_M_size;
    for (int __i = 0; __i < __n; ++__i, ++__to, ++__b->_M_size)
      _S_construct(__to, __f[__i]._M_ptr, __f[__i]._M_len, _Type(__f[__i]._M_type),
                   size_t(__f[__i]._M_ptr - __base));
  }

#if _TESSEL_USE_CXX11_ABI
  // A component whose name (at most 15 characters) fits the small buffer:
  // the string's fields are written directly. Each byte read lies inside
  // the name, so nothing past the path's characters is touched.
  static void _S_make_short(_Cmpt* __to, const char* __s, size_t __n, _Type __t,
                            size_t __pos) noexcept {
    typedef __zarn_cxx::__sso_string_layout<char> _Layout;
    static_assert(sizeof(_Layout) == sizeof(string_type), "the string is its layout");
    _Layout* __str = reinterpret_cast<_Layout*>(&__to->_M_pathname);
    char* __d = __str->_M_local_buf;
    __str->_M_p = __d;
    __str->_M_length = __n;
    if (__n >= 8) {
      _S_copy_ends<__UINT64_TYPE__>(__d, __s, __n);
    } else if (__n >= 4) {
      _S_copy_ends<__UINT32_TYPE__>(__d, __s, __n);
    } else if (__n != 0) {
      __d[0] = __s[0];
      __d[__n - 1] = __s[__n - 1];
      __d[__n >> 1] = __s[__n >> 1];
    }
    __d[__n] = '\0';
    ::new (static_cast<void*>(&__to->_M_cmpts)) _List(__t);
    __to->_M_pos = __pos;
  }

  // sizeof(_Word) <= __n <= 2 * sizeof(_Word): the first and the last word.
  template <class _Word>
  static void _S_copy_ends(char* __d, const char* __s, size_t __n) noexcept {
    _Word __x, __y;
    memcpy(&__x, __s, sizeof(_Word));
    memcpy(&__y, __s + __n - sizeof(_Word), sizeof(_Word));
    memcpy(__d, &__x, sizeof(_Word));
    memcpy(__d + __n - sizeof(_Word), &__y, sizeof(_Word));
  }
#endif

  // Whether __p lives inside __self: __self itself or one of its components.
  static bool _S_aliases(const path& __self, const path& __p) noexcept {
    if (&__p == &__self) return true;
    _Impl* __b = _S_impl(__self._M_cmpts);
    if (!__b) return false;
    const char* __a = reinterpret_cast<const char*>(&__p);
    const char* __f = reinterpret_cast<const char*>(__b->_M_first());
    return __a >= __f && __a < __f + size_t(__b->_M_size) * sizeof(_Cmpt);
  }

  static void _S_split(path& __p);
  static void _S_update(path& __p, size_t __old_len);
  static bool _S_update_name(path& __p, size_t __old_len);
  static void _S_grow(path& __p, size_t __old_len, _Sv __s, bool __sep);
  static bool _S_add_name(path& __p, size_t __at, bool __sep);
  static bool _S_append_name(path& __p, _Sv __s);

  // Room for __need characters, growing geometrically so that repeated
  // appends stay linear.
  static void _S_room(string_type& __str, size_t __need) {
    if (__str.capacity() < __need)
      __str.reserve(__need > 2 * __str.capacity() ? __need : 2 * __str.capacity());
  }

  // has_root_directory(), has_filename() and operator/=, for the library's
  // own edits to use without a call through the exported names.
  static bool _S_has_root_dir(const path& __p) noexcept {
    if (__p._M_type() == _Type::_Root_dir) return true;
    if (__p._M_type() != _Type::_Multi) return false;
    const _Cmpt* __c = __p._M_cmpts.begin();
    if (__c->_M_type() == _Type::_Root_name) ++__c;
    return __c != __p._M_cmpts.end() && __c->_M_type() == _Type::_Root_dir;
  }
  static void _S_append(path& __r, const path& __p) {
    if (_S_has_root_dir(__p) || __r.empty()) {
      __r = __p;
      return;
    }
    const bool __sep = _S_has_filename(__r);
    if (!__sep && __p.empty()) return;
    _S_grow(__r, __r._M_pathname.size(), __p._M_pathname, __sep);
  }
  static bool _S_has_filename(const path& __p) noexcept {
    if (__p.empty()) return false;
    if (__p._M_type() == _Type::_Filename) return true;
    if (__p._M_type() != _Type::_Multi) return false;
    if (__p._M_pathname.back() == '/') return false;
    const _Cmpt& __last = __p._M_cmpts.back();
    return __last._M_type() == _Type::_Filename && !__last.empty();
  }

  // The relative part of a path: components from the first file name on.
  static const _Cmpt* _S_rel_begin(const path& __p) noexcept {
    const _Cmpt* __c = __p._M_cmpts.begin();
    const _Cmpt* __e = __p._M_cmpts.end();
    if (__c != __e && __c->_M_type() == _Type::_Root_name) ++__c;
    if (__c != __e && __c->_M_type() == _Type::_Root_dir) ++__c;
    return __c;
  }

  static _Sv _S_root_name(const path& __p) noexcept {
    if (__p._M_type() == _Type::_Root_name) return __p._M_pathname;
    if (__p._M_type() == _Type::_Multi && __p._M_cmpts.front()._M_type() == _Type::_Root_name)
      return __p._M_cmpts.front()._M_pathname;
    return _Sv();
  }

  static int _S_cmp(_Sv __a, _Sv __b) noexcept { return __a.compare(__b); }

  // "." and "..", tested without a call to memcmp for one or two bytes.
  static bool _S_is_dot(_Sv __s) noexcept { return __s.size() == 1 && __s[0] == '.'; }
  static bool _S_is_dotdot(_Sv __s) noexcept {
    return __s.size() == 2 && __s[0] == '.' && __s[1] == '.';
  }
};

// The component list.

path::_List::_List() : _M_word(_List::_Word(_Type::_Filename)) {}

path::_List::_List(const _List& __other) : _M_word(__other._M_word & 3) {
  _Impl* __src = _Parser::_S_impl(__other);
  if (!__src || __src->_M_size == 0) return;
  _Impl* __b = _Parser::_S_allocate(__src->_M_size);
  _Cmpt* __from = __src->_M_first();
  _Cmpt* __to = __b->_M_first();
  try {
    for (; __b->_M_size < __src->_M_size; ++__b->_M_size)
      ::new (static_cast<void*>(__to + __b->_M_size)) _Cmpt(__from[__b->_M_size]);
  } catch (...) {
    _Parser::_S_destroy(__to, __to + __b->_M_size);
    _Parser::_S_free(__b);
    throw;
  }
  _M_word = reinterpret_cast<_List::_Word>(__b);
}

path::_List& path::_List::operator=(const _List& __other) {
  _Impl* __src = _Parser::_S_impl(__other);
  const int __n = __src ? __src->_M_size : 0;
  if (__n == 0) {
    clear();
    type(__other.type());
    return *this;
  }
  _Impl* __b = _Parser::_S_impl(*this);
  if (!__b || __b->_M_capacity < __n) {
    _List __copy(__other);
    swap(__copy);
    return *this;
  }
  const int __c = __b->_M_size;
  _Cmpt* __to = __b->_M_first();
  const _Cmpt* __from = __src->_M_first();
  const int __common = __c < __n ? __c : __n;
  // Reserve first, so that the assignments below cannot fail.
  for (int __i = 0; __i < __common; ++__i)
    __to[__i]._M_pathname.reserve(__from[__i]._M_pathname.size());
  if (__n > __c) {
    try {
      for (; __b->_M_size < __n; ++__b->_M_size)
        ::new (static_cast<void*>(__to + __b->_M_size)) _Cmpt(__from[__b->_M_size]);
    } catch (...) {
      // The list must keep matching its path's string.
      _Parser::_S_destroy(__to + __c, __to + __b->_M_size);
      __b->_M_size = __c;
      throw;
    }
  } else {
    _M_erase_from(__to + __n);
  }
  for (int __i = 0; __i < __common; ++__i) {
    __to[__i]._M_pathname = __from[__i]._M_pathname;
    __to[__i]._M_cmpts.type(__from[__i]._M_type());
    __to[__i]._M_pos = __from[__i]._M_pos;
  }
  type(_Type::_Multi);
  return *this;
}

int path::_List::size() const noexcept {
  _Impl* __b = _Parser::_S_impl(*this);
  return __b ? __b->_M_size : 0;
}

bool path::_List::empty() const noexcept { return size() == 0; }

int path::_List::capacity() const noexcept {
  _Impl* __b = _Parser::_S_impl(*this);
  return __b ? __b->_M_capacity : 0;
}

void path::_List::clear() {
  if (_Impl* __b = _Parser::_S_impl(*this)) {
    _Parser::_S_destroy(__b->_M_first(), __b->_M_first() + __b->_M_size);
    __b->_M_size = 0;
  }
}

path::_List::const_iterator path::_List::begin() const noexcept {
  _Impl* __b = _Parser::_S_impl(*this);
  return __b ? __b->_M_first() : nullptr;
}

path::_List::const_iterator path::_List::end() const noexcept {
  _Impl* __b = _Parser::_S_impl(*this);
  return __b ? __b->_M_first() + __b->_M_size : nullptr;
}

void path::_List::pop_back() {
  _Impl* __b = _Parser::_S_impl(*this);
  _Cmpt* __last = __b->_M_first() + --__b->_M_size;
  _Parser::_S_destroy(__last, __last + 1);
}

void path::_List::_M_erase_from(const_iterator __pos) {
  _Impl* __b = _Parser::_S_impl(*this);
  if (!__b) return;
  _Cmpt* __first = __b->_M_first();
  _Cmpt* __p = const_cast<_Cmpt*>(__pos);
  _Parser::_S_destroy(__p, __first + __b->_M_size);
  __b->_M_size = int(__p - __first);
}

void path::_List::reserve(int __n, bool __exact) {
  _Impl* __old = _Parser::_S_impl(*this);
  const int __cap = __old ? __old->_M_capacity : 0;
  if (__cap >= __n) return;
  const int __max = _Parser::_S_max_slots();
  if (__n > __max) throw bad_alloc();
  if (!__exact) {
    // Double (at least four more slots), but never past what a block can
    // hold: a list of a few names grown by single names, the usual case,
    // then takes one new block rather than one for each name.
    const int __grown = __cap > __max / 2 ? __max : __cap + (__cap > 4 ? __cap : 4);
    if (__grown > __n) __n = __grown;
  }
  _Impl* __b = _Parser::_S_allocate(__n);
  if (__old) {
    _Parser::_S_relocate(__b->_M_first(), __old->_M_first(), __old->_M_size);
    __b->_M_size = __old->_M_size;
    _Parser::_S_free(__old);
  }
  _M_word = reinterpret_cast<_List::_Word>(__b);
}

void path::_List::_Impl_deleter::operator()(_Impl* __p) const noexcept {
  const _List::_Word __w = reinterpret_cast<_List::_Word>(__p);
  if (__w < 4) return;
  _Impl* __b = reinterpret_cast<_Impl*>(__w & ~_List::_Word(3));
  _Parser::_S_destroy(__b->_M_first(), __b->_M_first() + __b->_M_size);
  _Parser::_S_free(__b);
}

// Out of line beside the list, so that the parser's string construction
// is inlined into one place.
path::path(basic_string_view<value_type> __s, _Type __t)
    : _M_pathname(__s.data(), __s.size()), _M_cmpts(__t) {}

// Parsing.

void path::_Parser::_S_split(path& __p) {
  _List& __l = __p._M_cmpts;
  if (_S_impl(__l)) __l.clear();
  const string_type& __s = __p._M_pathname;
  if (__s.empty()) {
    __l.type(_Type::_Filename);
    return;
  }
  if (__s.size() == 1 && __s[0] == '/') {
    __l.type(_Type::_Root_dir);
    return;
  }
  // The scanner's steps run as one loop here: a root of any number of
  // separators, then names, and an empty name after trailing separators.
  const char* const __base = __s.data();
  const size_t __len = __s.size();
  _Found __buf[64];
  int __n = 0;
  size_t __i = 0;
  try {
    auto __add = [&](const char* __p, size_t __k, int __t) {
      if (__n == 64) {
        __l.type(_Type::_Multi);
        __l.reserve(__l.size() + 64, false);
        _S_push_found(__l, __base, __buf, 64);
        __n = 0;
      }
      __buf[__n++] = {__p, __k, __t};
    };
    if (__base[0] == '/') {
      __add(__base, 1, _Root_dir);
      do ++__i;
      while (__i < __len && __base[__i] == '/');
    }
    while (__i < __len) {
      const size_t __start = __i;
      __i = _S_name_end(__base, __i, __len);
      __add(__base + __start, __i - __start, _File);
      if (__i == __len) break;
      do ++__i;
      while (__i < __len && __base[__i] == '/');
      if (__i == __len) __add(__base + __len, 0, _File);
    }
    if (__n == 1 && __l.empty()) {
      __l.type(_Type(__buf[0]._M_type));
      return;
    }
    if (__l._M_word < 4) {
      // A new path: its block, exactly the size found, in one store.
      __l._M_word = reinterpret_cast<_List::_Word>(_S_allocate(__n));
    } else {
      __l.type(_Type::_Multi);
      __l.reserve(__l.size() + __n, true);
    }
    _S_push_found(__l, __base, __buf, __n);
  } catch (...) {
    __l.clear();
    __l.type(_Type::_Filename);
    throw;
  }
}

void path::_M_split_cmpts() { _Parser::_S_split(*this); }

// The string has grown from __old_len characters, its old text unchanged:
// brings the components in step by scanning again from the last component
// the new text can touch. When this fails the list is as it was.
void path::_Parser::_S_update(path& __p, size_t __old_len) {
  if (_S_update_name(__p, __old_len)) return;
  _List& __l = __p._M_cmpts;
  const _Type __old_type = __l.type();
  const string_type& __s = __p._M_pathname;
  if (__old_len == 0 || __old_type == _Type::_Root_name ||
      (__old_type == _Type::_Filename && __s[__old_len] != '/')) {
    // Nothing before the new text stays a component of its own.
    try {
      _S_split(__p);
    } catch (...) {
      __l.clear();
      __l.type(__old_type);
      throw;
    }
    return;
  }
  const char* const __base = __s.data();
  _Scanner __sc(__base, __s.size());
  bool __pop = false;  // the last component is scanned again
  _Found __first = {__base, 0, _None};
  if (__old_type == _Type::_Filename) {
    __first = {__base, __old_len, _File};
    __sc._M_pos = __old_len;
    __sc._M_last = _File;
  } else if (__old_type == _Type::_Root_dir) {
    __first = {__base, 1, _Root_dir};
    __sc._M_pos = __old_len;
    __sc._M_last = _Root_dir;
  } else {
    const _Cmpt& __last = __l.back();
    if (!__last.empty() && __s[__old_len] == '/') {
      __sc._M_pos = __old_len;
      __sc._M_last = _File;
    } else {
      __pop = true;
      const _Cmpt& __prev = __l.end()[-2];
      __sc._M_pos = __prev._M_pos + __prev._M_pathname.size();
      __sc._M_last = int(__prev._M_type());
    }
  }
  int __count = 0;
  for (_Scanner __c = __sc; __c.next()._M_type != _None;) ++__count;
  const int __kept = __l.size() - (__pop ? 1 : 0);
  const int __total = __kept + (__first._M_type != _None ? 1 : 0) + __count;
  if (__total == 1) return;  // separators after a root directory
  __l.reserve(__total > __l.size() ? __total : __l.size(), false);

  _Cmpt __saved;
  if (__pop) {
    __saved = std::move(__l.back());
    __l.pop_back();
  }
  try {
    if (__first._M_type != _None) {
      __l.type(_Type::_Multi);
      _S_push(__l, __base, __first);
    }
    for (_Found __f; (__f = __sc.next())._M_type != _None;) _S_push(__l, __base, __f);
  } catch (...) {
    if (__old_type != _Type::_Multi) {
      __l.clear();
      __l.type(__old_type);
    } else {
      __l._M_erase_from(__l.begin() + __kept);
      if (__pop) {
        _Impl* __b = _S_impl(__l);
        ::new (static_cast<void*>(__b->_M_first() + __b->_M_size)) _Cmpt(std::move(__saved));
        ++__b->_M_size;
      }
    }
    throw;
  }
}

// The common edit: the new text is one file name, after at most one
// separator. Its component is added (or joined to the last one) directly,
// with no scan of what was there. Returns false, having changed nothing,
// for any other text. When this fails the list is as it was.
bool path::_Parser::_S_update_name(path& __p, size_t __old_len) {
  _List& __l = __p._M_cmpts;
  const _Type __old_type = __l.type();
  const string_type& __s = __p._M_pathname;
  if (__old_len == 0 || __old_type == _Type::_Root_name) return false;
  const bool __slash = __s[__old_len] == '/';
  const size_t __at = __old_len + (__slash ? 1 : 0);
  const _Sv __name(__s.data() + __at, __s.size() - __at);
  if (_S_find_sep(__name.data(), __name.size()) != __name.size()) return false;
  if (__old_type != _Type::_Multi) {
    // A file name that only grew, or a root directory that only gained
    // separators, stays a single component.
    if (__old_type == _Type::_Filename ? !__slash : __name.empty()) return true;
    // Otherwise the old path becomes the first of two components.
    __l.reserve(2, false);
    __l.type(_Type::_Multi);
    try {
      _S_push(__l, _Sv(__s.data(), __old_type == _Type::_Root_dir ? 1 : __old_len), __old_type, 0);
      _S_push(__l, __name, _Type::_Filename, __at);
    } catch (...) {
      __l.clear();
      __l.type(__old_type);
      throw;
    }
    return true;
  }
  _Cmpt& __last = __l.back();
  if (__last._M_type() != _Type::_Filename) return false;
  if (!__slash) {
    // Joined to the last name (or to the empty one after a separator).
    __last._M_pathname.append(__name.data(), __name.size());
    return true;
  }
  if (__last.empty()) {
    // An empty last name moves past the added separator and takes the name.
    __last._M_pathname.assign(__name.data(), __name.size());
    __last._M_pos = __at;
    return true;
  }
  __l.reserve(__l.size() + 1, false);
  _S_push(__l, __name, _Type::_Filename, __at);
  return true;
}

// Appends __s, after a separator when __sep, and updates the components;
// the path keeps its value when this fails. __s may view the path's own
// string or one of its components: appending copes with that, and it is
// read before anything else changes.
void path::_Parser::_S_grow(path& __p, size_t __old_len, _Sv __s, bool __sep) {
  string_type& __str = __p._M_pathname;
  // The common edit, one name joined to a file name or added after a
  // separator, changes one component or adds one: no scan of the result.
  const _Type __t = __p._M_type();
  const bool __name = !__s.empty() &&
                      (__t == _Type::_Multi || (__t == _Type::_Filename && !__sep)) &&
                      _S_name_end(__s.data(), 0, __s.size()) == __s.size();
  try {
    const char* __d = __str.data();
    if (__sep && !(__s.data() >= __d && __s.data() <= __d + __str.size())) {
      // Room for the separator and the text in one step.
      _S_room(__str, __old_len + 1 + __s.size());
      __str.push_back('/');
      __str.append(__s.data(), __s.size());
    } else {
      __str.append(__s.data(), __s.size());
      if (__sep) __str.insert(__old_len, 1, '/');
    }
    if (!__name || !_S_add_name(__p, __old_len + __sep, __sep)) _S_update(__p, __old_len);
  } catch (...) {
    __str.resize(__old_len);
    throw;
  }
}

// The string has gained one name at __at, after a separator when __sep:
// a single file name has only grown; a list's last file name takes it, or
// it becomes a new last component. Returns false, having changed nothing,
// when the list does not end in a file name. When this fails the list is
// as it was.
bool path::_Parser::_S_add_name(path& __p, size_t __at, bool __sep) {
  _List& __l = __p._M_cmpts;
  if (__l.type() == _Type::_Filename) return true;
  _Impl* __b = _S_impl(__l);
  _Cmpt& __last = __b->_M_first()[__b->_M_size - 1];
  if (__last._M_type() != _Type::_Filename) return false;
  const char* const __name = __p._M_pathname.data() + __at;
  const size_t __n = __p._M_pathname.size() - __at;
  if (!__sep) {
    // Joined to the last name, or to the empty one after a separator.
    __last._M_pathname.append(__name, __n);
    return true;
  }
  if (__b->_M_size == __b->_M_capacity) {
    __l.reserve(__b->_M_size + 1, false);
    __b = _S_impl(__l);
  }
  _S_construct(__b->_M_first() + __b->_M_size, __name, __n, _Type::_Filename, __at);
  ++__b->_M_size;
  return true;
}

// The common append: one name after the last file name of a path of
// several components, whose string does not end in a separator. The
// characters go in first, read from the argument before the list can move
// (the argument may be one of its components), and the component is made
// from the path's own copy of them; a failure after that takes them out
// again. Returns false, having changed nothing, for any other append.
bool path::_Parser::_S_append_name(path& __p, _Sv __s) {
  string_type& __str = __p._M_pathname;
  const size_t __len = __str.size();
  const char* __d = __str.data();
  if (__s.data() >= __d && __s.data() <= __d + __len) return false;
  _Impl* __b = _S_impl(__p._M_cmpts);
  if (__b->_M_first()[__b->_M_size - 1]._M_type() != _Type::_Filename) return false;
  if (_S_name_end(__s.data(), 0, __s.size()) != __s.size()) return false;
  _S_room(__str, __len + 1 + __s.size());
  __str.push_back('/');
  __str.append(__s.data(), __s.size());
  try {
    if (__b->_M_size == __b->_M_capacity) {
      __p._M_cmpts.reserve(__b->_M_size + 1, false);
      __b = _S_impl(__p._M_cmpts);
    }
    _S_construct(__b->_M_first() + __b->_M_size, __str.data() + __len + 1, __s.size(),
                 _Type::_Filename, __len + 1);
  } catch (...) {
    __str.resize(__len);
    throw;
  }
  ++__b->_M_size;
  return true;
}

// Decomposition.

bool path::has_root_name() const noexcept {
  return !_Parser::_S_root_name(*this).empty() || _M_type() == _Type::_Root_name;
}

bool path::has_root_directory() const noexcept { return _Parser::_S_has_root_dir(*this); }

bool path::has_root_path() const noexcept {
  const _Type __t = _M_type();
  if (__t == _Type::_Root_name || __t == _Type::_Root_dir) return true;
  if (__t != _Type::_Multi) return false;
  const _Type __f = _M_cmpts.front()._M_type();
  return __f == _Type::_Root_name || __f == _Type::_Root_dir;
}

bool path::has_relative_path() const noexcept {
  if (_M_type() == _Type::_Filename) return !empty();
  if (_M_type() != _Type::_Multi) return false;
  const _Cmpt* __c = _Parser::_S_rel_begin(*this);
  return __c != _M_cmpts.end() && !__c->empty();
}

bool path::has_parent_path() const noexcept {
  if (has_relative_path()) return _M_cmpts.size() > 1;
  return !empty();
}

bool path::has_filename() const noexcept { return _Parser::_S_has_filename(*this); }

path path::root_name() const {
  if (_M_type() == _Type::_Root_name) return *this;
  if (_M_type() == _Type::_Multi && _M_cmpts.front()._M_type() == _Type::_Root_name)
    return _M_cmpts.front();
  return path();
}

path path::root_directory() const {
  if (_M_type() == _Type::_Root_dir) return path(_Parser::_Sv("/", 1), _Type::_Root_dir);
  if (_M_type() == _Type::_Multi) {
    const _Cmpt* __c = _M_cmpts.begin();
    if (__c->_M_type() == _Type::_Root_name) ++__c;
    if (__c != _M_cmpts.end() && __c->_M_type() == _Type::_Root_dir) return *__c;
  }
  return path();
}

path path::root_path() const {
  if (_M_type() == _Type::_Root_name) return *this;
  if (_M_type() == _Type::_Root_dir) return path(_Parser::_Sv("/", 1), _Type::_Root_dir);
  if (_M_type() == _Type::_Multi) {
    const _Cmpt* __c = _M_cmpts.begin();
    if (__c->_M_type() == _Type::_Root_name) {
      path __r = *__c;
      if (__c + 1 != _M_cmpts.end() && __c[1]._M_type() == _Type::_Root_dir) __r /= __c[1];
      return __r;
    }
    if (__c->_M_type() == _Type::_Root_dir) return *__c;
  }
  return path();
}

path path::relative_path() const {
  if (_M_type() == _Type::_Filename) return *this;
  if (_M_type() == _Type::_Multi) {
    const _Cmpt* __c = _Parser::_S_rel_begin(*this);
    if (__c != _M_cmpts.end()) return path(_Parser::_Sv(_M_pathname).substr(__c->_M_pos));
  }
  return path();
}

path path::parent_path() const {
  if (!has_relative_path()) return *this;
  if (_M_cmpts.size() > 1) {
    const _Cmpt& __c = _M_cmpts.end()[-2];
    return path(_Parser::_Sv(_M_pathname).substr(0, __c._M_pos + __c._M_pathname.size()));
  }
  return path();
}

pair<const path::string_type*, size_t> path::_M_find_extension() const noexcept {
  const string_type* __name = nullptr;
  if (_M_type() == _Type::_Filename)
    __name = &_M_pathname;
  else if (_M_type() == _Type::_Multi && _M_cmpts.back()._M_type() == _Type::_Filename)
    __name = &_M_cmpts.back()._M_pathname;
  if (!__name || __name->empty()) return {nullptr, 0};
  if (__name->size() <= 2 && (*__name)[0] == '.') return {__name, string_type::npos};
  const size_t __dot = __name->rfind('.');
  if (__dot == 0 || __dot == string_type::npos) return {__name, string_type::npos};
  return {__name, __dot};
}

// Modification.

path& path::operator=(const path& __p) {
  if (&__p == this) return *this;
  if (_Parser::_S_aliases(*this, __p)) {
    path __copy(__p);
    return *this = std::move(__copy);
  }
  _M_pathname.reserve(__p._M_pathname.size());
  _M_cmpts = __p._M_cmpts;
  _M_pathname = __p._M_pathname;
  return *this;
}

path& path::operator/=(const path& __p) {
  _Parser::_S_append(*this, __p);
  return *this;
}

void path::_M_append(basic_string_view<value_type> __s) {
  // (The tests that most often send an append elsewhere, such as a name
  // joined to a trailing separator in a directory walk, come first.)
  if (_M_type() == _Type::_Multi && !__s.empty() && native().back() != '/' &&
      _Parser::_S_append_name(*this, __s))
    return;
  if ((!__s.empty() && __s[0] == '/') || empty()) {
    path __p(__s);
    *this = std::move(__p);
    return;
  }
  const bool __sep = _Parser::_S_has_filename(*this);
  if (!__sep && __s.empty()) return;
  _Parser::_S_grow(*this, _M_pathname.size(), __s, __sep);
}

path& path::operator+=(const path& __p) {
  if (__p.empty()) return *this;
  if (empty()) return *this = __p;
  _Parser::_S_grow(*this, _M_pathname.size(), __p._M_pathname, false);
  return *this;
}

void path::_M_concat(basic_string_view<value_type> __s) {
  if (__s.empty()) return;
  if (empty()) {
    path __p(__s);
    *this = std::move(__p);
    return;
  }
  _Parser::_S_grow(*this, _M_pathname.size(), __s, false);
}

path& path::remove_filename() {
  if (_M_type() == _Type::_Filename) {
    clear();
    return *this;
  }
  if (_M_type() != _Type::_Multi) return *this;
  _Cmpt& __last = _M_cmpts.back();
  if (__last._M_type() != _Type::_Filename || __last.empty()) return *this;
  _M_pathname.erase(__last._M_pos);
  const _Cmpt& __prev = _M_cmpts.end()[-2];
  if (__prev._M_type() == _Type::_Filename) {
    string_type().swap(__last._M_pathname);
    return *this;
  }
  _M_cmpts.pop_back();
  if (_M_cmpts.size() == 1) {
    const _Type __t = _M_cmpts.front()._M_type();
    _M_cmpts.clear();
    _M_cmpts.type(__t);
  }
  return *this;
}

// The replacements edit a copy and swap it in, so a failure leaves the path
// as it was, and an argument inside the path stays intact while it is read.
path& path::replace_filename(const path& __p) {
  path __r(*this);
  __r.remove_filename();
  __r /= __p;
  swap(__r);
  return *this;
}

path& path::replace_extension(const path& __r) {
  path __n(*this);
  auto __ext = __n._M_find_extension();
  if (__ext.first && __ext.second != string_type::npos) {
    if (__ext.first == &__n._M_pathname) {
      __n._M_pathname.erase(__ext.second);
    } else {
      _Cmpt& __last = __n._M_cmpts.back();
      __last._M_pathname.erase(__ext.second);
      __n._M_pathname.erase(__last._M_pos + __ext.second);
    }
  }
  if (!__r.empty() && __r._M_pathname[0] != '.') __n._M_concat(_Parser::_Sv(".", 1));
  __n += __r;
  swap(__n);
  return *this;
}

path operator/(const path& __a, const path& __b) {
  path __r(__a);
  __r /= __b;
  return __r;
}

// Comparison and hashing.

int path::compare(const path& __p) const noexcept {
  if (_M_pathname.size() == __p._M_pathname.size() &&
      memcmp(_M_pathname.data(), __p._M_pathname.data(), _M_pathname.size()) == 0)
    return 0;
  if (int __c = _Parser::_S_cmp(_Parser::_S_root_name(*this), _Parser::_S_root_name(__p)))
    return __c;
  const bool __d1 = _Parser::_S_has_root_dir(*this), __d2 = _Parser::_S_has_root_dir(__p);
  if (__d1 != __d2) return __d1 ? 1 : -1;

  const bool __f1 = _M_type() == _Type::_Filename, __f2 = __p._M_type() == _Type::_Filename;
  const _Cmpt* __b1 = _M_type() == _Type::_Multi ? _Parser::_S_rel_begin(*this) : nullptr;
  const _Cmpt* __e1 = _M_type() == _Type::_Multi ? _M_cmpts.end() : nullptr;
  const _Cmpt* __b2 = __p._M_type() == _Type::_Multi ? _Parser::_S_rel_begin(__p) : nullptr;
  const _Cmpt* __e2 = __p._M_type() == _Type::_Multi ? __p._M_cmpts.end() : nullptr;
  if (__f1) {
    if (__f2) return _Parser::_S_cmp(_M_pathname, __p._M_pathname);
    if (__b2 == __e2) return 1;
    if (int __c = _Parser::_S_cmp(_M_pathname, __b2->_M_pathname)) return __c;
    return __b2 + 1 == __e2 ? 0 : -1;
  }
  if (__f2) {
    if (__b1 == __e1) return -1;
    if (int __c = _Parser::_S_cmp(__b1->_M_pathname, __p._M_pathname)) return __c;
    return __b1 + 1 == __e1 ? 0 : 1;
  }
  int __count = 1;
  for (; __b1 != __e1 && __b2 != __e2; ++__b1, ++__b2, ++__count)
    if (int __c = _Parser::_S_cmp(__b1->_M_pathname, __b2->_M_pathname)) return __c;
  if (__b1 == __e1) return __b2 == __e2 ? 0 : -__count;
  return __count;
}

int path::compare(basic_string_view<value_type> __s) const noexcept {
  if (__s.size() == _M_pathname.size() && memcmp(__s.data(), _M_pathname.data(), __s.size()) == 0)
    return 0;
  _Parser::_Scanner __sc(__s.data(), __s.size());
  _Parser::_Found __f = __sc.root();
  // No root names on this platform: the scanner gives none.
  if (int __c = _Parser::_S_cmp(_Parser::_S_root_name(*this), _Parser::_Sv())) return __c;
  const bool __d1 = _Parser::_S_has_root_dir(*this), __d2 = __f._M_type == _Parser::_Root_dir;
  if (__d1 != __d2) return __d1 ? 1 : -1;
  __f = __sc.next();
  if (_M_type() == _Type::_Filename) {
    if (__f._M_type == _Parser::_None) return 1;
    if (int __c = _Parser::_S_cmp(_M_pathname, _Parser::_Sv(__f._M_ptr, __f._M_len))) return __c;
    return __sc.next()._M_type == _Parser::_None ? 0 : -1;
  }
  const _Cmpt* __b = _M_type() == _Type::_Multi ? _Parser::_S_rel_begin(*this) : nullptr;
  const _Cmpt* __e = _M_type() == _Type::_Multi ? _M_cmpts.end() : nullptr;
  int __count = 1;
  for (; __b != __e && __f._M_type != _Parser::_None; ++__b, ++__count, __f = __sc.next())
    if (int __c = _Parser::_S_cmp(__b->_M_pathname, _Parser::_Sv(__f._M_ptr, __f._M_len)))
      return __c;
  if (__b != __e) return __count;
  return __f._M_type != _Parser::_None ? -__count : 0;
}

size_t hash_value(const path& __p) noexcept {
  size_t __seed = 0;
  for (const path& __e : __p) {
    // A root directory of any number of separators hashes as one, as it
    // compares.
    const size_t __len = __e._M_type() == path::_Type::_Root_dir ? 1 : __e.native().size();
    const size_t __h = _Hash_bytes(__e.native().data(), __len, 0xc70f6907UL);
    __seed ^= __h + 0x9e3779b9 + (__seed << 6) + (__seed >> 2);
  }
  return __seed;
}

// Lexical forms.

// One pass over the components: the kept ones are built straight into the
// result's block, which the input's count bounds (each "." or ".." that
// ends in a separator stands in for one it removes), used as the stack
// that ".." pops; the string is then written once, at its exact length.
path path::lexically_normal() const {
  typedef _Parser::_Sv _Sv;
  if (_M_type() != _Type::_Multi) {
    // A file name, ".", ".." and the empty path are their own normal form.
    if (_M_type() == _Type::_Root_dir) return path(_Sv("/", 1), _Type::_Root_dir);
    return *this;
  }
  const _Cmpt* __c = _M_cmpts.begin();
  const _Cmpt* const __e = _M_cmpts.end();
  path __r;
  _List::_Impl* const __b = _Parser::_S_allocate(int(__e - __c));
  __r._M_cmpts._M_word = reinterpret_cast<_List::_Word>(__b);
  _Cmpt* const __first = __b->_M_first();
  int __root = 0;        // components before the names: the root directory
  bool __trail = false;  // a separator follows the last name
  size_t __chars = 0;    // the kept components' characters
  for (; __c != __e; ++__c) {
    const _Sv __s = __c->_M_pathname;
    const bool __dotdot = _Parser::_S_is_dotdot(__s);
    if (__c->_M_type() != _Type::_Filename) {
      _Parser::_S_construct(__first + __b->_M_size, __s.data(), __s.size(), __c->_M_type(), 0);
      __root = ++__b->_M_size;
      __chars += __s.size();
    } else if (__s.empty() || _Parser::_S_is_dot(__s)) {
      __trail = true;
    } else if (__dotdot && __b->_M_size > __root &&
               !_Parser::_S_is_dotdot(__first[__b->_M_size - 1]._M_pathname)) {
      // ".." takes the name before it away, leaving the separator.
      _Cmpt& __last = __first[--__b->_M_size];
      __chars -= __last._M_pathname.size();
      _Parser::_S_destroy(&__last, &__last + 1);
      __trail = true;
    } else if (!(__dotdot && __root != 0 && __b->_M_size == __root)) {
      // (A ".." right after the root directory is dropped.)
      _Parser::_S_construct(__first + __b->_M_size, __s.data(), __s.size(), _Type::_Filename, 0);
      ++__b->_M_size;
      __chars += __s.size();
      __trail = false;
    }
  }
  const int __names = __b->_M_size - __root;
  if (__names == 0) {
    if (__root == 0) return path(_Sv(".", 1));
    __trail = false;
  } else if (_Parser::_S_is_dotdot(__first[__b->_M_size - 1]._M_pathname)) {
    __trail = false;
  }
  string_type& __str = __r._M_pathname;
  __str.reserve(__chars + size_t(__names > 0 ? __names - 1 : 0) + (__trail ? 1 : 0));
  for (int __i = 0; __i < __b->_M_size; ++__i) {
    if (__i > __root) __str.push_back('/');
    __first[__i]._M_pos = __str.size();
    __str.append(__first[__i]._M_pathname);
  }
  if (__trail) {
    __str.push_back('/');
    _Parser::_S_construct(__first + __b->_M_size, "", 0, _Type::_Filename, __str.size());
    ++__b->_M_size;
  }
  if (__b->_M_size == 1) {
    // One component: the path is that component alone, with no block.
    _List __single(__first->_M_type());
    __r._M_cmpts.swap(__single);
  }
  return __r;
}

path path::lexically_relative(const path& __base) const {
  path __ret;
  if (_Parser::_S_cmp(_Parser::_S_root_name(*this), _Parser::_S_root_name(__base)) != 0)
    return __ret;
  if (_Parser::_S_has_root_dir(*this) != _Parser::_S_has_root_dir(__base)) return __ret;
  iterator __a = begin(), __ae = end(), __b = __base.begin(), __be = __base.end();
  while (__a != __ae && __b != __be && __a->compare(*__b) == 0) ++__a, ++__b;
  const _Parser::_Sv __dot(".", 1), __dotdot("..", 2);
  if (__a == __ae && __b == __be) return path(__dot);
  long __n = 0;
  for (; __b != __be; ++__b) {
    const _Parser::_Sv __t = __b->_M_pathname;
    if (_Parser::_S_is_dotdot(__t))
      --__n;
    else if (!__t.empty() && !_Parser::_S_is_dot(__t))
      ++__n;
  }
  if (__n < 0) return __ret;
  if (__n == 0 && (__a == __ae || __a->empty())) return path(__dot);
  const path __up(__dotdot);
  for (; __n > 0; --__n) _Parser::_S_append(__ret, __up);
  for (; __a != __ae; ++__a) _Parser::_S_append(__ret, *__a);
  return __ret;
}

path path::lexically_proximate(const path& __base) const {
  path __r = lexically_relative(__base);
  if (__r.empty()) __r = *this;
  return __r;
}

_TESSEL_END_NAMESPACE_CXX11
}  // namespace filesystem
}  // namespace std
