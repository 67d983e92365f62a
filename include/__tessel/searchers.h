// The searchers of std::search(first, last, searcher): the plain one, and
// Boyer-Moore and Boyer-Moore-Horspool with their tables built once per
// pattern. Keys of one byte with the default hash and equality index a flat
// table instead of hashing.
#ifndef _TESSEL_SEARCHERS_H
#define _TESSEL_SEARCHERS_H

#include <__tessel/config.h>
#include <__tessel/function_objects.h>
#include <__tessel/functional_hash.h>
#include <__tessel/iterator_base.h>
#include <__tessel/move.h>
#include <__tessel/pair.h>
#include <__tessel/string_search.h>
#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace std {

namespace __srch {

// Arrays of the same byte type compared with plain equality: searched by
// the strings' search core, which scans with memchr and memcmp.
template <class _It1, class _It2, class _Pred>
struct __bytes : false_type {};
template <class _Tp, class _Up, class _Pred>
struct __bytes<_Tp*, _Up*, _Pred>
    : integral_constant<bool, sizeof(_Tp) == 1 && is_integral<remove_cv_t<_Tp>>::value &&
                                  !is_same<remove_cv_t<_Tp>, bool>::value &&
                                  is_same<remove_cv_t<_Tp>, remove_cv_t<_Up>>::value &&
                                  (is_same<_Pred, equal_to<>>::value ||
                                   is_same<_Pred, equal_to<remove_cv_t<_Tp>>>::value)> {};

template <class _Tp>
struct __byte_traits {
  static constexpr bool eq(_Tp __a, _Tp __b) noexcept { return __a == __b; }
  static const _Tp* find(const _Tp* __s, size_t __n, _Tp __c) noexcept {
    return static_cast<const _Tp*>(__builtin_memchr(__s, static_cast<unsigned char>(__c), __n));
  }
  static int compare(const _Tp* __s1, const _Tp* __s2, size_t __n) noexcept {
    return __n == 0 ? 0 : __builtin_memcmp(__s1, __s2, __n);
  }
};

}  // namespace __srch

template <class _FwdIt1, class _Pred = equal_to<>>
class default_searcher {
  _FwdIt1 _M_first;
  _FwdIt1 _M_last;
  _Pred _M_pred;

  template <class _FwdIt2>
  _TESSEL_CONSTEXPR20 _FwdIt2 _M_find(_FwdIt2 __first, _FwdIt2 __last, false_type) const {
    return std::search(__first, __last, _M_first, _M_last, _M_pred);
  }
  template <class _Tp>
  _TESSEL_CONSTEXPR20 _Tp* _M_find(_Tp* __first, _Tp* __last, true_type) const {
#if __cplusplus >= 202002L
    if (__builtin_is_constant_evaluated()) return _M_find(__first, __last, false_type());
#endif
    typedef remove_cv_t<_Tp> _Byte;
    const size_t __n = static_cast<size_t>(__last - __first);
    const size_t __i = __zarn_cxx::__str_find<__srch::__byte_traits<_Byte>, _Byte>(
        __first, __n, _M_first, 0, static_cast<size_t>(_M_last - _M_first));
    return __i == __zarn_cxx::__str_npos ? __last : __first + __i;
  }

 public:
  _TESSEL_CONSTEXPR20 default_searcher(_FwdIt1 __pat_first, _FwdIt1 __pat_last,
                                       _Pred __pred = _Pred())
      : _M_first(__pat_first), _M_last(__pat_last), _M_pred(std::move(__pred)) {}

  template <class _FwdIt2>
  _TESSEL_CONSTEXPR20 pair<_FwdIt2, _FwdIt2> operator()(_FwdIt2 __first, _FwdIt2 __last) const {
    _FwdIt2 __i = _M_find(__first, __last, __srch::__bytes<_FwdIt1, _FwdIt2, _Pred>());
    if (__i == __last) return pair<_FwdIt2, _FwdIt2>(__i, __i);
    return pair<_FwdIt2, _FwdIt2>(__i, std::next(__i, std::distance(_M_first, _M_last)));
  }
};

namespace __srch {

template <class _Key, class _Hash, class _Pred>
struct __flat
    : integral_constant<
          bool, sizeof(_Key) == 1 && (is_integral<_Key>::value || is_enum<_Key>::value) &&
                    is_same<_Hash, hash<_Key>>::value &&
                    (is_same<_Pred, equal_to<>>::value || is_same<_Pred, equal_to<_Key>>::value)> {
};

// A map from the pattern's values to a distance, with a default for the
// values the pattern lacks.
template <class _Key, class _Hash, class _Pred, bool = __flat<_Key, _Hash, _Pred>::value>
class __table {
  struct _Slot {
    _Key _M_key;
    bool _M_used;
    ptrdiff_t _M_val;
  };
  vector<_Slot> _M_slots;
  size_t _M_mask;
  ptrdiff_t _M_default;
  _Hash _M_hash;
  _Pred _M_pred;

  // Linear probing in a table at most half full: the pattern's distinct
  // values are at most its length.
  size_t _M_find(const _Key& __k) const {
    size_t __i = static_cast<size_t>(_M_hash(__k)) & _M_mask;
    while (_M_slots[__i]._M_used && !_M_pred(__k, _M_slots[__i]._M_key)) __i = (__i + 1) & _M_mask;
    return __i;
  }

 public:
  __table(size_t __keys, ptrdiff_t __default, const _Hash& __hash, const _Pred& __pred)
      : _M_mask(0), _M_default(__default), _M_hash(__hash), _M_pred(__pred) {
    size_t __n = 2;
    while (__n / 2 < __keys) __n *= 2;
    _M_slots.resize(__n, _Slot{_Key(), false, 0});
    _M_mask = __n - 1;
  }
  const _Pred& __pred() const noexcept { return _M_pred; }
  void __set(const _Key& __k, ptrdiff_t __v) {
    _Slot& __s = _M_slots[_M_find(__k)];
    if (!__s._M_used) {
      __s._M_key = __k;
      __s._M_used = true;
    }
    __s._M_val = __v;
  }
  ptrdiff_t __get(const _Key& __k) const {
    const _Slot& __s = _M_slots[_M_find(__k)];
    return __s._M_used ? __s._M_val : _M_default;
  }
};

template <class _Key, class _Hash, class _Pred>
class __table<_Key, _Hash, _Pred, true> {
  ptrdiff_t _M_val[256];
  _Pred _M_pred;

 public:
  __table(size_t, ptrdiff_t __default, const _Hash&, const _Pred& __pred) : _M_pred(__pred) {
    for (ptrdiff_t& __v : _M_val) __v = __default;
  }
  const _Pred& __pred() const noexcept { return _M_pred; }
  void __set(_Key __k, ptrdiff_t __v) noexcept { _M_val[static_cast<unsigned char>(__k)] = __v; }
  ptrdiff_t __get(_Key __k) const noexcept { return _M_val[static_cast<unsigned char>(__k)]; }
};

// Whether __t[0, __n) matches __p[0, __n), comparing from the end.
template <class _It2, class _It1, class _Pred>
bool __match(_It2 __t, _It1 __p, ptrdiff_t __n, const _Pred& __pred) {
  while (__n > 0) {
    --__n;
    if (!__pred(__t[__n], __p[__n])) return false;
  }
  return true;
}
// Bytes compared with plain equality: a block compare.
template <class _Tp, class _Up, class _Pred,
          class = enable_if_t<is_same<remove_cv_t<_Tp>, remove_cv_t<_Up>>::value &&
                              __flat<remove_cv_t<_Tp>, hash<remove_cv_t<_Tp>>, _Pred>::value>>
bool __match(_Tp* __t, _Up* __p, ptrdiff_t __n, const _Pred&) noexcept {
  return __builtin_memcmp(__t, __p, static_cast<size_t>(__n)) == 0;
}

// Slides a window of __m values from the start of [__first, __last):
// __step gives 0 when the window matches, else how far to move it.
template <class _RAIt2, class _Step>
pair<_RAIt2, _RAIt2> __slide(_RAIt2 __first, _RAIt2 __last, ptrdiff_t __m, _Step __step) {
  if (__m == 0) return pair<_RAIt2, _RAIt2>(__first, __first);
  ptrdiff_t __room =
      static_cast<ptrdiff_t>(__last - __first) - __m;  // how far the window may still move
  for (_RAIt2 __p = __first; __room >= 0;) {
    const ptrdiff_t __skip = __step(__p);
    if (__skip == 0) return pair<_RAIt2, _RAIt2>(__p, __p + __m);
    if (__room < __skip) break;
    __room -= __skip;
    __p += __skip;
  }
  return pair<_RAIt2, _RAIt2>(__last, __last);
}

template <class _It1, class _It2>
using __same_values = is_same<remove_cv_t<typename iterator_traits<_It1>::value_type>,
                              remove_cv_t<typename iterator_traits<_It2>::value_type>>;

}  // namespace __srch

template <class _RAIt1, class _Hash = hash<typename iterator_traits<_RAIt1>::value_type>,
          class _Pred = equal_to<>>
class boyer_moore_horspool_searcher {
  typedef typename iterator_traits<_RAIt1>::value_type _Value;
  _RAIt1 _M_first;
  ptrdiff_t _M_len;
  // How far the window moves after its last value (the pattern's length
  // for a value not in the pattern before its last place).
  __srch::__table<_Value, _Hash, _Pred> _M_skip;

 public:
  boyer_moore_horspool_searcher(_RAIt1 __pat_first, _RAIt1 __pat_last, _Hash __hf = _Hash(),
                                _Pred __pred = _Pred())
      : _M_first(__pat_first),
        _M_len(static_cast<ptrdiff_t>(__pat_last - __pat_first)),
        _M_skip(static_cast<size_t>(_M_len), _M_len, __hf, __pred) {
    for (ptrdiff_t __i = 0; __i + 1 < _M_len; ++__i)
      _M_skip.__set(__pat_first[__i], _M_len - 1 - __i);
  }

  template <class _RAIt2>
  pair<_RAIt2, _RAIt2> operator()(_RAIt2 __first, _RAIt2 __last) const {
    static_assert(__srch::__same_values<_RAIt1, _RAIt2>::value,
                  "the pattern and the text hold the same type");
    const ptrdiff_t __m = _M_len;
    if (__m == 0) return pair<_RAIt2, _RAIt2>(__first, __first);
    const _Pred& __pred = _M_skip.__pred();
    const _RAIt1 __pat = _M_first;
    const auto& __pat_back = __pat[__m - 1];
    return __srch::__slide(__first, __last, __m, [&](_RAIt2 __p) -> ptrdiff_t {
      const auto& __back = __p[__m - 1];
      if (__pred(__back, __pat_back) && __srch::__match(__p, __pat, __m - 1, __pred)) return 0;
      return _M_skip.__get(__back);
    });
  }
};

template <class _RAIt1, class _Hash = hash<typename iterator_traits<_RAIt1>::value_type>,
          class _Pred = equal_to<>>
class boyer_moore_searcher {
  typedef typename iterator_traits<_RAIt1>::value_type _Value;
  _RAIt1 _M_first;
  ptrdiff_t _M_len;
  // The last place of each value in the pattern (-1 if absent).
  __srch::__table<_Value, _Hash, _Pred> _M_last;
  // The shift after a mismatch at each place with the rest matched.
  vector<ptrdiff_t> _M_good;

  void _M_build() {
    const ptrdiff_t __m = _M_len;
    const _RAIt1 __p = _M_first;
    const _Pred& __pred = _M_last.__pred();
    for (ptrdiff_t __i = 0; __i < __m; ++__i) _M_last.__set(__p[__i], __i);
    if (__m == 0) return;
    // __suff[i]: the length of the longest common suffix of the pattern
    // and of its prefix ending at i.
    vector<ptrdiff_t> __suff(static_cast<size_t>(__m));
    __suff[__m - 1] = __m;
    ptrdiff_t __g = __m - 1, __f = __m - 1;
    for (ptrdiff_t __i = __m - 2; __i >= 0; --__i) {
      if (__i > __g && __suff[__i + __m - 1 - __f] < __i - __g) {
        __suff[__i] = __suff[__i + __m - 1 - __f];
      } else {
        if (__i < __g) __g = __i;
        __f = __i;
        while (__g >= 0 && __pred(__p[__g], __p[__g + __m - 1 - __f])) --__g;
        __suff[__i] = __f - __g;
      }
    }
    _M_good.assign(static_cast<size_t>(__m), __m);
    ptrdiff_t __j = 0;
    for (ptrdiff_t __i = __m - 1; __i >= 0; --__i)
      if (__suff[__i] == __i + 1)
        for (; __j < __m - 1 - __i; ++__j)
          if (_M_good[__j] == __m) _M_good[__j] = __m - 1 - __i;
    for (ptrdiff_t __i = 0; __i + 1 < __m; ++__i) _M_good[__m - 1 - __suff[__i]] = __m - 1 - __i;
  }

 public:
  boyer_moore_searcher(_RAIt1 __pat_first, _RAIt1 __pat_last, _Hash __hf = _Hash(),
                       _Pred __pred = _Pred())
      : _M_first(__pat_first),
        _M_len(static_cast<ptrdiff_t>(__pat_last - __pat_first)),
        _M_last(static_cast<size_t>(_M_len), -1, __hf, __pred) {
    _M_build();
  }

  template <class _RAIt2>
  pair<_RAIt2, _RAIt2> operator()(_RAIt2 __first, _RAIt2 __last) const {
    static_assert(__srch::__same_values<_RAIt1, _RAIt2>::value,
                  "the pattern and the text hold the same type");
    const _Pred& __pred = _M_last.__pred();
    const _RAIt1 __pat = _M_first;
    return __srch::__slide(__first, __last, _M_len, [&](_RAIt2 __p) -> ptrdiff_t {
      ptrdiff_t __i = _M_len - 1;
      while (__i >= 0 && __pred(__p[__i], __pat[__i])) --__i;
      if (__i < 0) return 0;
      const ptrdiff_t __bad = __i - _M_last.__get(__p[__i]);
      const ptrdiff_t __good = _M_good[static_cast<size_t>(__i)];
      return __bad > __good ? __bad : __good;
    });
  }
};

}  // namespace std

#endif
