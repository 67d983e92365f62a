// The random number engines, the engine adaptors, seed_seq,
// generate_canonical and random_device (included by <random>).
#ifndef _TESSEL_RANDOM_ENGINES_H
#define _TESSEL_RANDOM_ENGINES_H

#include <__tessel/config.h>
#include <__tessel/functexcept.h>
#include <__tessel/move.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <limits>
#include <new>
#include <type_traits>

namespace std {

// Saves a stream's format state, sets what the random I/O needs (decimal,
// left-adjusted, no skipping of white space on input, a space fill) and
// restores the caller's on the way out. The stream is a template
// parameter, so nothing here needs <ios> until an operator is used.
template <class _Stream>
struct __random_io_state {
  // The guard holds a reference, so the stream must outlive it. The operators below declare it as
  // a local, which makes the destructor restore the caller's settings on every return path,
  // including early returns after a failed read.
  _Stream& _M_s;
  typename _Stream::fmtflags _M_flags;
  typename _Stream::char_type _M_fill;
  streamsize _M_precision;

  // The member initializers save the old flags, fill and precision before the body changes the
  // first two, so that order must stay. The flags are replaced, not merged, so a caller's hex or
  // showbase cannot leak into the text. Extraction operators pass skipws as __f, because the words
  // of a state are separated by spaces that >> has to step over.
  explicit __random_io_state(_Stream& __s,
                             typename _Stream::fmtflags __f = typename _Stream::fmtflags())
      : _M_s(__s), _M_flags(__s.flags()), _M_fill(__s.fill()), _M_precision(__s.precision()) {
    __s.flags(__f | _Stream::dec | _Stream::left);
    __s.fill(__s.widen(' '));
  }
  ~__random_io_state() {
    _M_s.flags(_M_flags);
    _M_s.fill(_M_fill);
    // Precision is not changed by the constructor, but it is restored here for code that calls
    // __random_real_precision while the guard is alive.
    _M_s.precision(_M_precision);
  }
  __random_io_state(const __random_io_state&) = delete;
  __random_io_state& operator=(const __random_io_state&) = delete;
};

// Reals are written in scientific notation with enough digits to read back
// the same value.
template <class _Real, class _Ostream>
inline void __random_real_precision(_Ostream& __os) {
  // This adds to the flags in force and sets the precision without saving either, so the caller
  // needs a live __random_io_state on the same stream to get its settings back.
  __os.flags(__os.flags() | _Ostream::scientific);
  __os.precision(numeric_limits<_Real>::max_digits10);
}

// The 128-bit type holds counts such as max - min + 1, which is 2^64 for an engine with a full
// 64-bit range and would wrap to 0 in 64 bits. __extension__ keeps pedantic builds from
// complaining about the non-standard type.
__extension__ typedef unsigned __int128 __random_uint128;

// (a * x + c) mod m without overflow, in 64 bits where the largest product
// fits (x < m); m == 0 means 2^w, the type's own wrap-around.
template <class _UInt, _UInt __a, _UInt __c, _UInt __m>
struct __lcg_step {
  // With m != 0 the largest intermediate is a * (m - 1) + c, and the test rearranges that into a
  // division so that it cannot overflow itself. For a = 16807, c = 0, m = 2147483647 the product
  // stays far below 2^64, so 64 bits do. With m == 0 wrapping at 64 bits is harmless, since the
  // result is cut to at most 64 bits anyway.
  static constexpr bool _S_narrow =
      __m == 0 ? numeric_limits<_UInt>::digits <= 64
               : __a == 0 || static_cast<uint64_t>(__m - 1) <= (~uint64_t(0) - __c) / __a;
  typedef typename conditional<_S_narrow, uint64_t, __random_uint128>::type _Wide;

  static _UInt _S_next(_UInt __x) {
    _Wide __r = static_cast<_Wide>(__a) * __x + __c;
    // The inner conditional gives the compiler a nonzero divisor when m == 0; that instantiation
    // still compiles the expression although the if skips it. For m == 0 the cast below does the
    // reduction modulo 2^w.
    if (__m != 0) __r %= (__m == 0 ? 1 : __m);
    return static_cast<_UInt>(__r);
  }
};

// A value of w low bits.
template <class _UInt, size_t __w>
struct __low_bits {
  // The shift count is taken modulo the type's digits so that the unselected branch is still a
  // valid constant expression when w equals the full width. For w = 24 the value is (1 << 24) - 1
  // = 0xffffff; for w = 32 in a 32-bit type it is max().
  static constexpr _UInt value = __w >= static_cast<size_t>(numeric_limits<_UInt>::digits)
                                     ? numeric_limits<_UInt>::max()
                                     : (_UInt(1) << (__w % numeric_limits<_UInt>::digits)) - 1;
};

// A seed sequence argument, not a number nor the engine itself.
template <class _Sseq, class _Engine, class _Result>
using __is_seed_seq = integral_constant<
    bool,
    !is_convertible<_Sseq, _Result>::value &&
        !is_same<typename remove_cv<typename remove_reference<_Sseq>::type>::type, _Engine>::value>;

// ---------------------------------------------------------------- engines

template <class _UIntType, _UIntType __a, _UIntType __c, _UIntType __m>
class linear_congruential_engine {
  // These checks cover the template arguments, while _S_reduce brings the run-time seed below m.
  // Together they give __lcg_step the x < m it relies on.
  static_assert(is_unsigned<_UIntType>::value, "result_type must be an unsigned integer type");
  static_assert(__m == 0u || (__a < __m && __c < __m), "a and c must be less than m");

 public:
  typedef _UIntType result_type;

  static constexpr result_type multiplier = __a;
  static constexpr result_type increment = __c;
  static constexpr result_type modulus = __m;
  // With c == 0 a state of 0 would repeat forever, so seeding avoids it and the smallest output is
  // 1. Adaptors and generate_canonical subtract min() from each draw, so this value has to match
  // what the engine can return.
  static constexpr result_type min() { return __c == 0u ? 1u : 0u; }
  // For m == 0 the subtraction wraps to the largest value of the type, which is the right maximum
  // for arithmetic modulo 2^w.
  static constexpr result_type max() { return __m - 1u; }
  static constexpr result_type default_seed = 1u;

  linear_congruential_engine() : linear_congruential_engine(default_seed) {}
  explicit linear_congruential_engine(result_type __s) { seed(__s); }
  // The constraint matters for overload choice: a non-const engine lvalue matches _Sseq& better
  // than the copy constructor's const reference, and a number would match it too. Excluding both
  // leaves copying and integer seeding to their own constructors.
  template <class _Sseq, class = typename enable_if<__is_seed_seq<_Sseq, linear_congruential_engine,
                                                                  result_type>::value>::type>
  explicit linear_congruential_engine(_Sseq& __q) {
    seed(__q);
  }

  void seed(result_type __s = default_seed) { _M_x = _S_reduce(__s); }
  template <class _Sseq>
  typename enable_if<__is_seed_seq<_Sseq, linear_congruential_engine, result_type>::value>::type
  seed(_Sseq& __q) {
    // k is the number of 32-bit words needed to cover the modulus. For m = 2147483647 the ceiling
    // of log2 is 31, so k = (31 + 31) / 32 = 1 and four words are generated, of which the last is
    // used.
    constexpr size_t __bits = __m == 0 ? numeric_limits<_UIntType>::digits : _S_log2_ceil(__m);
    constexpr size_t __k = (__bits + 31) / 32;
    uint_least32_t __arr[__k + 3];
    __q.generate(__arr + 0, __arr + __k + 3);
    // The words from index 3 on are joined with the lowest first, each masked because
    // uint_least32_t may be wider than 32 bits. The sum is reduced modulo m while still 128 bits
    // wide, since narrowing it to result_type first could drop high words and change the
    // remainder.
    __random_uint128 __s = 0;
    for (size_t __j = 0; __j < __k; ++__j)
      __s += static_cast<__random_uint128>(__arr[__j + 3] & 0xffffffffu) << (32 * __j);
    if (__m != 0) __s %= (__m == 0 ? 1 : __m);
    _M_x = _S_reduce(static_cast<result_type>(__s));
  }

  // The new state is also the output, so one returned value fixes the rest of the sequence. From
  // the default seed 1, minstd_rand0 returns 16807 and then 16807 * 16807 = 282475249.
  result_type operator()() { return _M_x = __lcg_step<_UIntType, __a, __c, __m>::_S_next(_M_x); }
  // Steps one at a time, so the cost grows linearly with z.
  void discard(unsigned long long __z) {
    for (; __z != 0; --__z) (*this)();
  }

  friend bool operator==(const linear_congruential_engine& __x,
                         const linear_congruential_engine& __y) {
    return __x._M_x == __y._M_x;
  }
  friend bool operator!=(const linear_congruential_engine& __x,
                         const linear_congruential_engine& __y) {
    return !(__x == __y);
  }

  template <class _CharT, class _Traits>
  friend basic_ostream<_CharT, _Traits>& operator<<(basic_ostream<_CharT, _Traits>& __os,
                                                    const linear_congruential_engine& __e) {
    __random_io_state<basic_ostream<_CharT, _Traits>> __st(__os);
    return __os << __e._M_x;
  }
  template <class _CharT, class _Traits>
  friend basic_istream<_CharT, _Traits>& operator>>(basic_istream<_CharT, _Traits>& __is,
                                                    linear_congruential_engine& __e) {
    __random_io_state<basic_istream<_CharT, _Traits>> __st(__is, __is.skipws);
    // The value goes into a local first, so a failed extraction leaves the engine's state as it
    // was.
    result_type __x;
    if (__is >> __x) __e._M_x = __x;
    return __is;
  }

 private:
  // Recursive so that it can be a constant expression in C++11. Halving rounds up, which makes the
  // result a ceiling: 5 goes to 3, 2, 1 in three steps, and 2^3 is the least power of two not
  // below 5.
  static constexpr size_t _S_log2_ceil(_UIntType __v) {
    return __v <= 1 ? 0 : 1 + _S_log2_ceil(static_cast<_UIntType>((__v + 1) / 2));
  }
  // Brings a seed below m and replaces 0 by 1 when the increment is 0 modulo m, because a * 0 + 0
  // would keep the generator at 0. With a nonzero increment a zero state is fine and is kept.
  static result_type _S_reduce(result_type __s) {
    const result_type __r = __m == 0 ? __s : static_cast<result_type>(__s % (__m == 0 ? 1 : __m));
    const bool __zero_increment = __m == 0 ? __c == 0 : __c % (__m == 0 ? 1 : __m) == 0;
    return __zero_increment && __r == 0 ? 1u : __r;
  }

  _UIntType _M_x;
};

template <class _UIntType, size_t __w, size_t __n, size_t __m, size_t __r, _UIntType __a,
          size_t __u, _UIntType __d, size_t __s, _UIntType __b, size_t __t, _UIntType __c,
          size_t __l, _UIntType __f>
class mersenne_twister_engine {
  static_assert(is_unsigned<_UIntType>::value, "result_type must be an unsigned integer type");
  static_assert(0 < __m && __m <= __n, "0 < m <= n");
  static_assert(__w <= static_cast<size_t>(numeric_limits<_UIntType>::digits), "w too wide");
  static_assert(__r <= __w && __u <= __w && __s <= __w && __t <= __w && __l <= __w,
                "bad parameters");

  // The state type may be wider than w bits, as uint_fast32_t can be for mt19937, so words are
  // masked with this wherever they are stored from a seed or a stream and again on output.
  static constexpr _UIntType _S_mask = __low_bits<_UIntType, __w>::value;

 public:
  typedef _UIntType result_type;

  static constexpr size_t word_size = __w;
  static constexpr size_t state_size = __n;
  static constexpr size_t shift_size = __m;
  static constexpr size_t mask_bits = __r;
  static constexpr result_type xor_mask = __a;
  static constexpr size_t tempering_u = __u;
  static constexpr result_type tempering_d = __d;
  static constexpr size_t tempering_s = __s;
  static constexpr result_type tempering_b = __b;
  static constexpr size_t tempering_t = __t;
  static constexpr result_type tempering_c = __c;
  static constexpr size_t tempering_l = __l;
  static constexpr result_type initialization_multiplier = __f;
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return _S_mask; }
  static constexpr result_type default_seed = 5489u;

  mersenne_twister_engine() : mersenne_twister_engine(default_seed) {}
  explicit mersenne_twister_engine(result_type __value) { seed(__value); }
  template <class _Sseq, class = typename enable_if<__is_seed_seq<_Sseq, mersenne_twister_engine,
                                                                  result_type>::value>::type>
  explicit mersenne_twister_engine(_Sseq& __q) {
    seed(__q);
  }

  // Each word is derived from the one before it, so the loop must run upwards from word 0. Mixing
  // in the top two bits through the shift by w - 2 and adding i keeps a seed of 0 from producing
  // an all-zero state.
  void seed(result_type __value = default_seed) {
    _M_x[0] = __value & _S_mask;
    for (size_t __i = 1; __i < __n; ++__i) {
      _UIntType __prev = _M_x[__i - 1];
      _M_x[__i] = (__f * (__prev ^ (__prev >> (__w - 2))) + static_cast<_UIntType>(__i)) & _S_mask;
    }
    // n means that the whole array is history and the next word goes into slot 0; _M_next_word
    // does the wrap.
    _M_p = __n;
  }
  template <class _Sseq>
  typename enable_if<__is_seed_seq<_Sseq, mersenne_twister_engine, result_type>::value>::type seed(
      _Sseq& __q) {
    // Each state word takes k 32-bit seeds, low half first: one for w = 32, and two for w = 64,
    // where mt19937_64 asks for 312 * 2 = 624 seeds.
    constexpr size_t __k = (__w + 31) / 32;
    uint_least32_t __arr[__n * __k];
    __q.generate(__arr + 0, __arr + __n * __k);
    // An all-zero state would yield zeros forever. The recurrence uses just the top w - r bits of
    // the oldest word, so word 0 is tested on those bits alone while the other words must be zero
    // in full. For mt19937 that is the single bit 31.
    bool __zero = true;
    for (size_t __i = 0; __i < __n; ++__i) {
      _UIntType __v = 0;
      for (size_t __j = 0; __j < __k; ++__j)
        __v |= static_cast<_UIntType>(static_cast<_UIntType>(__arr[__k * __i + __j] & 0xffffffffu)
                                      << (32 * __j % __w));
      _M_x[__i] = __v & _S_mask;
      if (__i == 0) {
        if (__r < __w && (_M_x[0] >> __r) != 0) __zero = false;
      } else if (_M_x[__i] != 0) {
        __zero = false;
      }
    }
    // Setting the top bit of word 0 puts a one in the part the recurrence reads, which is enough
    // to leave the zero state.
    if (__zero) _M_x[0] = _UIntType(1) << (__w - 1);
    _M_p = __n;
  }

  // The tempering steps work on a copy, so the stored word stays untempered and the recurrence is
  // unaffected. Each step uses the result of the one before, so their order is part of the output
  // sequence.
  result_type operator()() {
    _UIntType __z = _M_next_word();
    __z ^= (__z >> __u) & __d;
    __z ^= (__z << __s) & __b;
    __z ^= (__z << __t) & __c;
    __z ^= (__z >> __l);
    return __z & _S_mask;
  }
  void discard(unsigned long long __z) {
    // Skipped words need no tempering, since tempering does not touch the state; advancing the
    // recurrence is sufficient.
    for (; __z != 0; --__z) _M_next_word();
  }

  // Equal states are the same last n words, wherever the ring starts.
  friend bool operator==(const mersenne_twister_engine& __x, const mersenne_twister_engine& __y) {
    // The two engines may have different _M_p, so words are compared by age and not by slot. An
    // engine that was read back from text starts at _M_p = n and still equals the one that was
    // written.
    for (size_t __back = __n; __back > 0; --__back)
      if (__x._M_word_back(__back) != __y._M_word_back(__back)) return false;
    return true;
  }
  friend bool operator!=(const mersenne_twister_engine& __x, const mersenne_twister_engine& __y) {
    return !(__x == __y);
  }

  // The text is the n words of the state, oldest first.
  template <class _CharT, class _Traits>
  friend basic_ostream<_CharT, _Traits>& operator<<(basic_ostream<_CharT, _Traits>& __os,
                                                    const mersenne_twister_engine& __e) {
    __random_io_state<basic_ostream<_CharT, _Traits>> __st(__os);
    const _CharT __space = __os.widen(' ');
    for (size_t __i = 0; __i < __n; ++__i) {
      if (__i) __os << __space;
      __os << __e._M_word_back(__n - __i);
    }
    return __os;
  }
  template <class _CharT, class _Traits>
  friend basic_istream<_CharT, _Traits>& operator>>(basic_istream<_CharT, _Traits>& __is,
                                                    mersenne_twister_engine& __e) {
    __random_io_state<basic_istream<_CharT, _Traits>> __st(__is, __is.skipws);
    // All n words are read into a temporary before the engine is touched, so a short or malformed
    // text leaves the engine unchanged.
    _UIntType __tmp[__n];
    for (size_t __i = 0; __i < __n; ++__i)
      if (!(__is >> __tmp[__i])) return __is;
    for (size_t __i = 0; __i < __n; ++__i) __e._M_x[__i] = __tmp[__i] & _S_mask;
    // The text is oldest first, so after the copy slot 0 holds the oldest word, which is the
    // layout that _M_p = n describes.
    __e._M_p = __n;
    return __is;
  }

  // Library use: the layout random_device shares.
  _UIntType _M_x[__n];
  // Slot of the oldest word, which the next step overwrites. It ranges from 0 to n inclusive, with
  // n standing for slot 0; _M_word_back and _M_next_word both accept either form.
  size_t _M_p;

 private:
  // X(i - back) for the next output i.
  _UIntType _M_word_back(size_t __back) const { return _M_x[(_M_p + __n - __back) % __n]; }
  // Words are made one at a time, each in the slot of the oldest, which
  // it replaces: the array always holds the last n words, so the state can
  // be written out at any point and read back to go on alike.
  _UIntType _M_next_word() {
    size_t __p = _M_p;
    if (__p >= __n) __p = 0;
    // q is the second oldest word and k the word m places after the oldest, both wrapped around
    // the ring. For mt19937 just after seeding p = 0, q = 1 and k = 397; at p = 300, k = 300 + 397
    // - 624 = 73.
    const size_t __q = __p + 1 == __n ? 0 : __p + 1;
    const size_t __k = __p + __m >= __n ? __p + __m - __n : __p + __m;
    constexpr _UIntType __lower = __low_bits<_UIntType, __r>::value;
    constexpr _UIntType __upper = ~__lower & _S_mask;
    // y joins the top w - r bits of the oldest word to the low r bits of the next one. It must be
    // built before slot p is overwritten below, because the oldest word is lost then.
    const _UIntType __y = (_M_x[__p] & __upper) | (_M_x[__q] & __lower);
    // Shifts y right by one and folds in the constant a when the bit shifted out was 1. The state
    // words are already within w bits, so the new one is too, provided a is, and needs no mask
    // here.
    const _UIntType __x = _M_x[__k] ^ (__y >> 1) ^ ((__y & 1u) ? __a : _UIntType(0));
    _M_x[__p] = __x;
    _M_p = __p + 1;
    return __x;
  }
};

template <class _UIntType, size_t __w, size_t __s, size_t __r>
class subtract_with_carry_engine {
  static_assert(is_unsigned<_UIntType>::value, "result_type must be an unsigned integer type");
  static_assert(0u < __s && __s < __r, "0 < s < r");
  static_assert(0u < __w && __w <= static_cast<size_t>(numeric_limits<_UIntType>::digits), "bad w");

  // Arithmetic is modulo 2^w; masking with this value performs the reduction when the type is
  // wider than w bits.
  static constexpr _UIntType _S_mask = __low_bits<_UIntType, __w>::value;

 public:
  typedef _UIntType result_type;

  static constexpr size_t word_size = __w;
  static constexpr size_t short_lag = __s;
  static constexpr size_t long_lag = __r;
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return _S_mask; }
  static constexpr result_type default_seed = 19780503u;

  subtract_with_carry_engine() : subtract_with_carry_engine(default_seed) {}
  explicit subtract_with_carry_engine(result_type __value) { seed(__value); }
  template <class _Sseq, class = typename enable_if<__is_seed_seq<_Sseq, subtract_with_carry_engine,
                                                                  result_type>::value>::type>
  explicit subtract_with_carry_engine(_Sseq& __q) {
    seed(__q);
  }

  void seed(result_type __value = default_seed) {
    // A small congruential engine expands the single seed into r words. Its increment is 0, so it
    // could not run from a state of 0; a seed of 0 is therefore swapped for the default, and
    // subtract_with_carry_engine(0) equals a default-constructed engine.
    linear_congruential_engine<uint_least32_t, 40014u, 0u, 2147483563u> __e(
        __value == 0u ? static_cast<uint_least32_t>(default_seed)
                      : static_cast<uint_least32_t>(__value));
    // Number of 32-bit draws per word: 1 for w = 24 and 2 for w = 48, the first draw supplying the
    // low bits. Surplus high bits are masked off when the word is stored.
    constexpr size_t __k = (__w + 31) / 32;
    for (size_t __i = 0; __i < __r; ++__i) {
      _UIntType __v = 0;
      for (size_t __j = 0; __j < __k; ++__j)
        __v += static_cast<_UIntType>(static_cast<_UIntType>(__e())
                                      << (32 * __j % numeric_limits<_UIntType>::digits));
      _M_x[__i] = __v & _S_mask;
    }
    // The starting carry is 1 when the newest word is 0, which keeps an all-zero array from being
    // a state that yields zeros forever.
    _M_carry = _M_x[__r - 1] == 0 ? 1 : 0;
    _M_p = 0;
  }
  template <class _Sseq>
  typename enable_if<__is_seed_seq<_Sseq, subtract_with_carry_engine, result_type>::value>::type
  seed(_Sseq& __q) {
    // Same packing as in the integer seed, but the words come from the seed sequence in one
    // generate call. The request length r * k affects every value a seed_seq returns, so it cannot
    // be split into smaller calls without changing the sequence.
    constexpr size_t __k = (__w + 31) / 32;
    uint_least32_t __arr[__r * __k];
    __q.generate(__arr + 0, __arr + __r * __k);
    for (size_t __i = 0; __i < __r; ++__i) {
      _UIntType __v = 0;
      for (size_t __j = 0; __j < __k; ++__j)
        __v += static_cast<_UIntType>(static_cast<_UIntType>(__arr[__k * __i + __j] & 0xffffffffu)
                                      << (32 * __j % numeric_limits<_UIntType>::digits));
      _M_x[__i] = __v & _S_mask;
    }
    _M_carry = _M_x[__r - 1] == 0 ? 1 : 0;
    _M_p = 0;
  }

  // _M_x[_M_p] is X(i - r); X(i - s) sits r - s places further on.
  result_type operator()() {
    // Since s < r, the sum is below 2r and one subtraction is enough to wrap it. For
    // ranlux24_base, r - s = 14, so the word at _M_p = 12 is paired with slot 26 - 24 = 2.
    size_t __ps = _M_p + (__r - __s);
    if (__ps >= __r) __ps -= __r;
    const _UIntType __xs = _M_x[__ps], __xr = _M_x[_M_p];
    _UIntType __y;
    // The extra test covers w equal to the full width of the type: there xr + carry wraps to 0
    // when xr is all ones and the carry is set, and the comparison would hold although the true
    // difference is negative.
    if (__xs >= __xr + _M_carry && !(__xr == _S_mask && _M_carry)) {
      __y = __xs - __xr - _M_carry;
      _M_carry = 0;
    } else {
      // A borrow: the difference wraps modulo 2^w and the carry goes into the next step. With w =
      // 24, xs = 5, xr = 9 and no carry, y is 16777212 and the carry becomes 1.
      __y = (__xs - __xr - _M_carry) & _S_mask;
      _M_carry = 1;
    }
    // The new value takes the slot of the oldest word, which has just been used for the last time,
    // and _M_p moves on to the next oldest.
    _M_x[_M_p] = __y;
    if (++_M_p >= __r) _M_p = 0;
    return __y;
  }
  void discard(unsigned long long __z) {
    for (; __z != 0; --__z) (*this)();
  }

  friend bool operator==(const subtract_with_carry_engine& __x,
                         const subtract_with_carry_engine& __y) {
    // The carry influences the next output, so equal words alone do not make equal engines. The
    // words are then compared from each engine's own oldest slot, as the rings may be rotated
    // differently.
    if (__x._M_carry != __y._M_carry) return false;
    for (size_t __i = 0; __i < __r; ++__i)
      if (__x._M_x[(__x._M_p + __i) % __r] != __y._M_x[(__y._M_p + __i) % __r]) return false;
    return true;
  }
  friend bool operator!=(const subtract_with_carry_engine& __x,
                         const subtract_with_carry_engine& __y) {
    return !(__x == __y);
  }

  // The text is the r words of the state, oldest first, then the carry.
  template <class _CharT, class _Traits>
  friend basic_ostream<_CharT, _Traits>& operator<<(basic_ostream<_CharT, _Traits>& __os,
                                                    const subtract_with_carry_engine& __e) {
    __random_io_state<basic_ostream<_CharT, _Traits>> __st(__os);
    const _CharT __space = __os.widen(' ');
    for (size_t __i = 0; __i < __r; ++__i) __os << __e._M_x[(__e._M_p + __i) % __r] << __space;
    return __os << __e._M_carry;
  }
  template <class _CharT, class _Traits>
  friend basic_istream<_CharT, _Traits>& operator>>(basic_istream<_CharT, _Traits>& __is,
                                                    subtract_with_carry_engine& __e) {
    __random_io_state<basic_istream<_CharT, _Traits>> __st(__is, __is.skipws);
    // Words and carry are read into locals and copied over once everything has been extracted, so
    // a failure part-way leaves the engine unchanged.
    _UIntType __tmp[__r];
    unsigned __carry;
    for (size_t __i = 0; __i < __r; ++__i)
      if (!(__is >> __tmp[__i])) return __is;
    if (!(__is >> __carry)) return __is;
    for (size_t __i = 0; __i < __r; ++__i) __e._M_x[__i] = __tmp[__i] & _S_mask;
    // The carry enters the subtraction directly and must be 0 or 1, so any other nonzero number in
    // the text is stored as 1.
    __e._M_carry = __carry ? 1 : 0;
    __e._M_p = 0;
    return __is;
  }

 private:
  _UIntType _M_x[__r];
  // Borrow from the previous step, 0 or 1.
  _UIntType _M_carry;
  // Slot of the oldest word, kept within 0 to r - 1; unlike the ring of mersenne_twister_engine,
  // this one wraps as soon as it is advanced.
  size_t _M_p;
};

template <class _Engine, size_t __p, size_t __r>
class discard_block_engine {
  static_assert(0u < __r && __r <= __p, "0 < r <= p");

 public:
  typedef typename _Engine::result_type result_type;

  static constexpr size_t block_size = __p;
  static constexpr size_t used_block = __r;
  static constexpr result_type min() { return _Engine::min(); }
  static constexpr result_type max() { return _Engine::max(); }

  discard_block_engine() : _M_b(), _M_n(0) {}
  // A base engine that is passed in is taken over in its present state, not reseeded, and a new
  // block starts from there.
  explicit discard_block_engine(const _Engine& __e) : _M_b(__e), _M_n(0) {}
  explicit discard_block_engine(_Engine&& __e) : _M_b(std::move(__e)), _M_n(0) {}
  explicit discard_block_engine(result_type __s) : _M_b(__s), _M_n(0) {}
  // Besides numbers and this adaptor, the base engine type is excluded: a non-const base lvalue
  // would otherwise prefer this template to the const _Engine& constructor.
  template <class _Sseq, class = typename enable_if<
                             __is_seed_seq<_Sseq, discard_block_engine, result_type>::value &&
                             !is_same<typename remove_cv<_Sseq>::type, _Engine>::value>::type>
  explicit discard_block_engine(_Sseq& __q) : _M_b(__q), _M_n(0) {}

  void seed() {
    _M_b.seed();
    // Reseeding also restarts the block. A count left over from the old sequence would make the
    // first discard come too early.
    _M_n = 0;
  }
  void seed(result_type __s) {
    _M_b.seed(__s);
    _M_n = 0;
  }
  template <class _Sseq>
  typename enable_if<__is_seed_seq<_Sseq, discard_block_engine, result_type>::value>::type seed(
      _Sseq& __q) {
    _M_b.seed(__q);
    _M_n = 0;
  }

  result_type operator()() {
    // Out of every p base values the first r are returned and the other p - r dropped. The drop is
    // put off until the next value is wanted: ranlux24 returns 23 values, and the 24th call first
    // skips 223 - 23 = 200.
    if (_M_n >= __r) {
      _M_b.discard(__p - __r);
      _M_n = 0;
    }
    ++_M_n;
    return _M_b();
  }
  void discard(unsigned long long __z) {
    // This counts values returned by the adaptor, so it goes through operator() to have the block
    // skips included; forwarding z to the base engine would land elsewhere in the sequence.
    for (; __z != 0; --__z) (*this)();
  }

  const _Engine& base() const noexcept { return _M_b; }

  friend bool operator==(const discard_block_engine& __x, const discard_block_engine& __y) {
    return __x._M_n == __y._M_n && __x._M_b == __y._M_b;
  }
  friend bool operator!=(const discard_block_engine& __x, const discard_block_engine& __y) {
    return !(__x == __y);
  }

  template <class _CharT, class _Traits>
  friend basic_ostream<_CharT, _Traits>& operator<<(basic_ostream<_CharT, _Traits>& __os,
                                                    const discard_block_engine& __e) {
    __random_io_state<basic_ostream<_CharT, _Traits>> __st(__os);
    return __os << __e._M_b << __os.widen(' ') << __e._M_n;
  }
  template <class _CharT, class _Traits>
  friend basic_istream<_CharT, _Traits>& operator>>(basic_istream<_CharT, _Traits>& __is,
                                                    discard_block_engine& __e) {
    __random_io_state<basic_istream<_CharT, _Traits>> __st(__is, __is.skipws);
    // Reading goes through a default-constructed base engine, so a failure in either part leaves
    // both members of the target alone.
    _Engine __b;
    size_t __n;
    if (__is >> __b >> __n) {
      __e._M_b = __b;
      // Counts beyond r are clamped to r, the state in which the block is used up and the next
      // call skips.
      __e._M_n = __n < __r ? __n : __r;
    }
    return __is;
  }

 private:
  _Engine _M_b;
  // Values already returned from the current block, 0 to r. The value r is a resting state,
  // because the skip happens on the following call.
  size_t _M_n;
};

template <class _Engine, size_t __w, class _UIntType>
class independent_bits_engine {
  static_assert(is_unsigned<_UIntType>::value, "result_type must be an unsigned integer type");
  static_assert(0u < __w && __w <= static_cast<size_t>(numeric_limits<_UIntType>::digits), "bad w");

 public:
  typedef _UIntType result_type;

  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return __low_bits<_UIntType, __w>::value; }

  independent_bits_engine() : _M_b() {}
  explicit independent_bits_engine(const _Engine& __e) : _M_b(__e) {}
  explicit independent_bits_engine(_Engine&& __e) : _M_b(std::move(__e)) {}
  explicit independent_bits_engine(result_type __s) : _M_b(__s) {}
  template <class _Sseq, class = typename enable_if<
                             __is_seed_seq<_Sseq, independent_bits_engine, result_type>::value &&
                             !is_same<typename remove_cv<_Sseq>::type, _Engine>::value>::type>
  explicit independent_bits_engine(_Sseq& __q) : _M_b(__q) {}

  // Seeding just forwards to the base: bits left over from a draw are thrown away, so the adaptor
  // has no buffer to reset.
  void seed() { _M_b.seed(); }
  void seed(result_type __s) { _M_b.seed(__s); }
  template <class _Sseq>
  typename enable_if<__is_seed_seq<_Sseq, independent_bits_engine, result_type>::value>::type seed(
      _Sseq& __q) {
    _M_b.seed(__q);
  }

  // The standard's construction: n draws, n0 of w0 bits and the rest of
  // w0 + 1, each taken from below a bound y that keeps them uniform.
  result_type operator()() {
    typedef __random_uint128 _Wide;
    // R is the number of distinct base values and m its floored log2, the whole bits one draw can
    // supply. For minstd_rand0, R = 2147483646 and m = 30.
    const _Wide __R = static_cast<_Wide>(_Engine::max()) - _Engine::min() + 1;
    size_t __m = 0;
    while (__m < 127 && (_Wide(1) << (__m + 1)) <= __R) ++__m;
    // First estimate: n is w / m rounded up, with w0 bits per draw; y0 is the largest multiple of
    // 2^w0 not above R. For w = 64 and m = 30 this gives n = 3 and w0 = 21.
    size_t __n = __w / __m + (__w % __m != 0);
    size_t __w0 = __w / __n;
    _Wide __y0 = __w0 < 128 ? (__R >> __w0) << __w0 : 0;
    // If too large a share of base values would fall at or above y0 and be rejected, one more draw
    // is used, so that each needs fewer bits and y0 comes closer to R. In the example R - y0 is
    // 2097150, far below y0 / 3, so n stays 3.
    if (__R - __y0 > __y0 / __n) {
      ++__n;
      __w0 = __w / __n;
      __y0 = __w0 < 128 ? (__R >> __w0) << __w0 : 0;
    }
    // The first n0 draws give w0 bits and the others w0 + 1, adding up to w. For w = 64 and n = 3,
    // n0 = 3 - 1 = 2, and 21 + 21 + 22 = 64.
    const size_t __n0 = __n - __w % __n;
    const _Wide __y1 = __w0 + 1 < 128 ? (__R >> (__w0 + 1)) << (__w0 + 1) : 0;
    _Wide __s = 0;
    for (size_t __k = 0; __k < __n; ++__k) {
      const bool __first = __k < __n0;
      const size_t __bits = __first ? __w0 : __w0 + 1;
      const _Wide __y = __first ? __y0 : __y1;
      _Wide __u;
      // Draws at or above y are rejected, since keeping them would favour some low-bit patterns.
      // One call may therefore use more than n base values. The test for y != 0 prevents a zero
      // bound from rejecting every draw.
      do {
        __u = static_cast<_Wide>(_M_b()) - _Engine::min();
      } while (__y != 0 && __u >= __y);
      const _Wide __mask = __bits >= 128 ? ~_Wide(0) : (_Wide(1) << __bits) - 1;
      // Earlier draws move up and the new one fills the low bits, so the first draw ends up in the
      // most significant part of the result.
      __s = (__bits >= 128 ? 0 : __s << __bits) + (__u & __mask);
    }
    return static_cast<result_type>(__s) & max();
  }
  void discard(unsigned long long __z) {
    // The number of base draws per value varies with rejection, so z cannot be turned into a base
    // discard and each value has to be produced.
    for (; __z != 0; --__z) (*this)();
  }

  const _Engine& base() const noexcept { return _M_b; }

  friend bool operator==(const independent_bits_engine& __x, const independent_bits_engine& __y) {
    return __x._M_b == __y._M_b;
  }
  friend bool operator!=(const independent_bits_engine& __x, const independent_bits_engine& __y) {
    return !(__x == __y);
  }

  template <class _CharT, class _Traits>
  friend basic_ostream<_CharT, _Traits>& operator<<(basic_ostream<_CharT, _Traits>& __os,
                                                    const independent_bits_engine& __e) {
    // The text is that of the base engine alone, because the adaptor holds no other state; setting
    // up the stream format is left to the base engine's operator.
    return __os << __e._M_b;
  }
  template <class _CharT, class _Traits>
  friend basic_istream<_CharT, _Traits>& operator>>(basic_istream<_CharT, _Traits>& __is,
                                                    independent_bits_engine& __e) {
    return __is >> __e._M_b;
  }

 private:
  _Engine _M_b;
};

template <class _Engine, size_t __k>
class shuffle_order_engine {
  static_assert(0u < __k, "k must be positive");

 public:
  typedef typename _Engine::result_type result_type;

  static constexpr size_t table_size = __k;
  static constexpr result_type min() { return _Engine::min(); }
  static constexpr result_type max() { return _Engine::max(); }

  // The table is filled in the constructor body, after _M_b has been initialized, because filling
  // draws from it. Every constructor here does so, and the base engine has thus already advanced k
  // + 1 steps.
  shuffle_order_engine() : _M_b() { _M_fill(); }
  explicit shuffle_order_engine(const _Engine& __e) : _M_b(__e) { _M_fill(); }
  explicit shuffle_order_engine(_Engine&& __e) : _M_b(std::move(__e)) { _M_fill(); }
  explicit shuffle_order_engine(result_type __s) : _M_b(__s) { _M_fill(); }
  template <class _Sseq, class = typename enable_if<
                             __is_seed_seq<_Sseq, shuffle_order_engine, result_type>::value &&
                             !is_same<typename remove_cv<_Sseq>::type, _Engine>::value>::type>
  explicit shuffle_order_engine(_Sseq& __q) : _M_b(__q) {
    _M_fill();
  }

  void seed() {
    _M_b.seed();
    // The refill must follow the base seeding. Without it the next outputs would still come from
    // the table of the old sequence.
    _M_fill();
  }
  void seed(result_type __s) {
    _M_b.seed(__s);
    _M_fill();
  }
  template <class _Sseq>
  typename enable_if<__is_seed_seq<_Sseq, shuffle_order_engine, result_type>::value>::type seed(
      _Sseq& __q) {
    _M_b.seed(__q);
    _M_fill();
  }

  result_type operator()() {
    typedef __random_uint128 _Wide;
    const _Wide __range = static_cast<_Wide>(max()) - min() + 1;
    // Scales the previous output to a table index: for _M_y within [min(), max()] the quotient is
    // in 0 to k - 1. The product is formed in 128 bits, as it may not fit in 64. For knuth_b with
    // _M_y = 1073741824, it is 256 * 1073741823 / 2147483646 = 128.
    const size_t __j =
        static_cast<size_t>(static_cast<_Wide>(__k) * (static_cast<_Wide>(_M_y) - min()) / __range);
    // The chosen entry becomes the output and also picks the index of the next call. It has to be
    // taken out before the slot is refilled from the base engine.
    _M_y = _M_v[__j];
    _M_v[__j] = _M_b();
    return _M_y;
  }
  void discard(unsigned long long __z) {
    for (; __z != 0; --__z) (*this)();
  }

  const _Engine& base() const noexcept { return _M_b; }

  friend bool operator==(const shuffle_order_engine& __x, const shuffle_order_engine& __y) {
    // The cheap comparisons come first. Base engine, table and last output all shape later values,
    // so all three must agree.
    if (!(__x._M_y == __y._M_y && __x._M_b == __y._M_b)) return false;
    for (size_t __i = 0; __i < __k; ++__i)
      if (__x._M_v[__i] != __y._M_v[__i]) return false;
    return true;
  }
  friend bool operator!=(const shuffle_order_engine& __x, const shuffle_order_engine& __y) {
    return !(__x == __y);
  }

  template <class _CharT, class _Traits>
  friend basic_ostream<_CharT, _Traits>& operator<<(basic_ostream<_CharT, _Traits>& __os,
                                                    const shuffle_order_engine& __e) {
    __random_io_state<basic_ostream<_CharT, _Traits>> __st(__os);
    const _CharT __space = __os.widen(' ');
    __os << __e._M_b;
    for (size_t __i = 0; __i < __k; ++__i) __os << __space << __e._M_v[__i];
    return __os << __space << __e._M_y;
  }
  template <class _CharT, class _Traits>
  friend basic_istream<_CharT, _Traits>& operator>>(basic_istream<_CharT, _Traits>& __is,
                                                    shuffle_order_engine& __e) {
    __random_io_state<basic_istream<_CharT, _Traits>> __st(__is, __is.skipws);
    // Base engine, table and last output are read into locals in the order they are written, and
    // assigned after the last extraction succeeds, so a truncated text does not leave a
    // half-updated engine.
    _Engine __b;
    result_type __v[__k], __y;
    if (!(__is >> __b)) return __is;
    for (size_t __i = 0; __i < __k; ++__i)
      if (!(__is >> __v[__i])) return __is;
    if (!(__is >> __y)) return __is;
    __e._M_b = __b;
    for (size_t __i = 0; __i < __k; ++__i) __e._M_v[__i] = __v[__i];
    __e._M_y = __y;
    return __is;
  }

 private:
  // Draws k table entries and then one more for _M_y, which picks the first index. That order
  // decides the sequence an engine gives for a seed.
  void _M_fill() {
    for (size_t __i = 0; __i < __k; ++__i) _M_v[__i] = _M_b();
    _M_y = _M_b();
  }

  _Engine _M_b;
  result_type _M_v[__k];
  // Last value returned, or the extra draw from _M_fill before the first call; it selects the
  // table slot of the next call.
  result_type _M_y;
};

#if __cplusplus < 201703L
// Out-of-class definitions of the static constant members odr-used before
// C++17 made them inline.
#define _TESSEL_LCG_TPL template <class _UIntType, _UIntType __a, _UIntType __c, _UIntType __m>
// The macros shorten the repeated template headers and are undefined after use. Their parameter
// lists must match the class template's exactly, so a change to the parameters of the class has to
// be made here as well.
#define _TESSEL_LCG linear_congruential_engine<_UIntType, __a, __c, __m>
_TESSEL_LCG_TPL constexpr _UIntType _TESSEL_LCG::multiplier;
_TESSEL_LCG_TPL constexpr _UIntType _TESSEL_LCG::increment;
_TESSEL_LCG_TPL constexpr _UIntType _TESSEL_LCG::modulus;
_TESSEL_LCG_TPL constexpr _UIntType _TESSEL_LCG::default_seed;
#undef _TESSEL_LCG_TPL
#undef _TESSEL_LCG
// min() and max() are functions and need no definition here; the list covers the public data
// constants, which need one when bound to a reference, for example as an argument of std::max.
#define _TESSEL_MT_TPL                                                                       \
  template <class _UIntType, size_t __w, size_t __n, size_t __m, size_t __r, _UIntType __a,  \
            size_t __u, _UIntType __d, size_t __s, _UIntType __b, size_t __t, _UIntType __c, \
            size_t __l, _UIntType __f>
#define _TESSEL_MT                                                                               \
  mersenne_twister_engine<_UIntType, __w, __n, __m, __r, __a, __u, __d, __s, __b, __t, __c, __l, \
                          __f>
_TESSEL_MT_TPL constexpr size_t _TESSEL_MT::word_size;
_TESSEL_MT_TPL constexpr size_t _TESSEL_MT::state_size;
_TESSEL_MT_TPL constexpr size_t _TESSEL_MT::shift_size;
_TESSEL_MT_TPL constexpr size_t _TESSEL_MT::mask_bits;
_TESSEL_MT_TPL constexpr _UIntType _TESSEL_MT::xor_mask;
_TESSEL_MT_TPL constexpr size_t _TESSEL_MT::tempering_u;
_TESSEL_MT_TPL constexpr _UIntType _TESSEL_MT::tempering_d;
_TESSEL_MT_TPL constexpr size_t _TESSEL_MT::tempering_s;
_TESSEL_MT_TPL constexpr _UIntType _TESSEL_MT::tempering_b;
_TESSEL_MT_TPL constexpr size_t _TESSEL_MT::tempering_t;
_TESSEL_MT_TPL constexpr _UIntType _TESSEL_MT::tempering_c;
_TESSEL_MT_TPL constexpr size_t _TESSEL_MT::tempering_l;
_TESSEL_MT_TPL constexpr _UIntType _TESSEL_MT::initialization_multiplier;
_TESSEL_MT_TPL constexpr _UIntType _TESSEL_MT::default_seed;
#undef _TESSEL_MT_TPL
#undef _TESSEL_MT
// independent_bits_engine is absent from these definitions because it declares no static data
// members.
template <class _UIntType, size_t __w, size_t __s, size_t __r>
constexpr size_t subtract_with_carry_engine<_UIntType, __w, __s, __r>::word_size;
template <class _UIntType, size_t __w, size_t __s, size_t __r>
constexpr size_t subtract_with_carry_engine<_UIntType, __w, __s, __r>::short_lag;
template <class _UIntType, size_t __w, size_t __s, size_t __r>
constexpr size_t subtract_with_carry_engine<_UIntType, __w, __s, __r>::long_lag;
template <class _UIntType, size_t __w, size_t __s, size_t __r>
constexpr _UIntType subtract_with_carry_engine<_UIntType, __w, __s, __r>::default_seed;
template <class _Engine, size_t __p, size_t __r>
constexpr size_t discard_block_engine<_Engine, __p, __r>::block_size;
template <class _Engine, size_t __p, size_t __r>
constexpr size_t discard_block_engine<_Engine, __p, __r>::used_block;
template <class _Engine, size_t __k>
constexpr size_t shuffle_order_engine<_Engine, __k>::table_size;
#endif

// The increment is 0 here and in minstd_rand, so outputs run from 1 to 2147483646 and the state is
// not allowed to be 0.
typedef linear_congruential_engine<uint_fast32_t, 16807, 0, 2147483647> minstd_rand0;
typedef linear_congruential_engine<uint_fast32_t, 48271, 0, 2147483647> minstd_rand;
// The word size is given apart from the type because uint_fast32_t may have more than 32 bits; the
// masks in the engine keep the sequence the same either way.
typedef mersenne_twister_engine<uint_fast32_t, 32, 624, 397, 31, 0x9908b0df, 11, 0xffffffff, 7,
                                0x9d2c5680, 15, 0xefc60000, 18, 1812433253>
    mt19937;
typedef mersenne_twister_engine<uint_fast64_t, 64, 312, 156, 31, 0xb5026f5aa96619e9ULL, 29,
                                0x5555555555555555ULL, 17, 0x71d67fffeda60000ULL, 37,
                                0xfff7eee000000000ULL, 43, 6364136223846793005ULL>
    mt19937_64;
typedef subtract_with_carry_engine<uint_fast32_t, 24, 10, 24> ranlux24_base;
typedef subtract_with_carry_engine<uint_fast64_t, 48, 5, 12> ranlux48_base;
// The adaptor keeps 23 of every 223 base values, and ranlux48 keeps 11 of every 389, so one
// returned value costs roughly 10 and 35 base steps on average.
typedef discard_block_engine<ranlux24_base, 223, 23> ranlux24;
typedef discard_block_engine<ranlux48_base, 389, 11> ranlux48;
typedef shuffle_order_engine<minstd_rand0, 256> knuth_b;
// An alias, not a distinct type, so a function cannot be overloaded on both names.
typedef minstd_rand0 default_random_engine;

// ---------------------------------------------------------------- seed_seq

class seed_seq {
 public:
  typedef uint_least32_t result_type;

  // The null pointer is fine for an empty sequence: no element is read while _M_n is 0, and
  // operator delete accepts null.
  seed_seq() noexcept : _M_v(nullptr), _M_n(0) {}
  template <class _Tp>
  seed_seq(initializer_list<_Tp> __il) : seed_seq(__il.begin(), __il.end()) {}
  template <class _InputIt>
  seed_seq(_InputIt __begin, _InputIt __end) : _M_v(nullptr), _M_n(0) {
    // Capacity lives in this local and not in the object, because elements are appended in this
    // constructor alone. The input may be single-pass, so its length is not measured first and the
    // array grows as needed.
    size_t __cap = 0;
    _TESSEL_TRY {
      for (; __begin != __end; ++__begin) {
        if (_M_n == __cap) _M_grow(__cap);
        // Keeps the low 32 bits of each element: -1 becomes 0xffffffff.
        _M_v[_M_n++] = static_cast<result_type>(*__begin) & 0xffffffffu;
      }
    }
    // The destructor does not run for an object whose constructor throws, so the array has to be
    // released here if an iterator operation or _M_grow throws.
    _TESSEL_CATCH(...) {
      ::operator delete(_M_v);
      _TESSEL_RETHROW;
    }
  }
  ~seed_seq() { ::operator delete(_M_v); }
  // The object owns a raw allocation that the destructor frees, so a member-wise copy would free
  // it twice.
  seed_seq(const seed_seq&) = delete;
  seed_seq& operator=(const seed_seq&) = delete;

  template <class _RandomIt>
  void generate(_RandomIt __begin, _RandomIt __end) {
    // An empty range must return here, since the index arithmetic below divides by n.
    if (__begin == __end) return;
    typedef typename remove_reference<decltype(*__begin)>::type _Value;
    // Overwriting the range first makes the result depend on the stored seeds and the length
    // requested, not on what the caller's buffer held.
    for (_RandomIt __i = __begin; __i != __end; ++__i) *__i = static_cast<_Value>(0x8b8b8b8bu);
    const size_t __n = static_cast<size_t>(__end - __begin);
    const size_t __s = _M_n;
    // t sets the distance between the two positions p and q that each step also updates. For n =
    // 624, t = 11, p = 306 and q = 317; for n = 4, t = 1, p = 1 and q = 2.
    const size_t __t = __n >= 623  ? 11
                       : __n >= 68 ? 7
                       : __n >= 39 ? 5
                       : __n >= 7  ? 3
                                   : (__n - 1) / 2;
    const size_t __p = (__n - __t) / 2;
    const size_t __q = __p + __t;
    // At least s + 1 steps, so that every stored seed is mixed in, and at least n, so that every
    // output element is visited.
    const size_t __m = __s + 1 > __n ? __s + 1 : __n;
    auto __at = [&](size_t __k) -> uint_least32_t {
      return static_cast<uint_least32_t>(__begin[__k % __n]) & 0xffffffffu;
    };
    auto __set = [&](size_t __k, uint_least32_t __v) {
      __begin[__k % __n] = static_cast<_Value>(__v & 0xffffffffu);
    };
    auto __T = [](uint_least32_t __x) -> uint_least32_t {
      return (__x ^ (__x >> 27)) & 0xffffffffu;
    };
    // First pass: step 0 adds the number of seeds, steps 1 to s add one seed each, and later steps
    // add just the index. Index k + n - 1 means k - 1 modulo n without going below zero at k = 0.
    for (size_t __k = 0; __k < __m; ++__k) {
      const uint_least32_t __r1 =
          (1664525u * __T(__at(__k) ^ __at(__k + __p) ^ __at(__k + __n - 1))) & 0xffffffffu;
      uint_least32_t __r2 = __r1;
      if (__k == 0)
        __r2 += static_cast<uint_least32_t>(__s);
      else if (__k <= __s)
        __r2 += static_cast<uint_least32_t>(__k % __n) + _M_v[__k - 1];
      else
        __r2 += static_cast<uint_least32_t>(__k % __n);
      __r2 &= 0xffffffffu;
      // The three writes must keep this order. For small n the positions can coincide: with n = 1
      // they are all slot 0, and the last write decides.
      __set(__k + __p, __at(__k + __p) + __r1);
      __set(__k + __q, __at(__k + __q) + __r2);
      __set(__k, __r2);
    }
    // Second pass of n steps, with addition and exclusive or trading places. k carries on from m,
    // so the walk around the range continues where the first pass stopped.
    for (size_t __k = __m; __k < __m + __n; ++__k) {
      const uint_least32_t __r3 =
          (1566083941u * __T(__at(__k) + __at(__k + __p) + __at(__k + __n - 1))) & 0xffffffffu;
      const uint_least32_t __r4 = (__r3 - static_cast<uint_least32_t>(__k % __n)) & 0xffffffffu;
      __set(__k + __p, __at(__k + __p) ^ __r3);
      __set(__k + __q, __at(__k + __q) ^ __r4);
      __set(__k, __r4);
    }
  }

  size_t size() const noexcept { return _M_n; }
  template <class _OutputIt>
  void param(_OutputIt __dest) const {
    // The cast to void keeps an overloaded comma operator of the output iterator from being
    // picked.
    for (size_t __i = 0; __i < _M_n; ++__i, (void)++__dest) *__dest = _M_v[__i];
  }

 private:
  void _M_grow(size_t& __cap) {
    size_t __new = __cap ? 2 * __cap : 16;
    // Checks the element count before it is multiplied, so the byte size below cannot wrap to a
    // small allocation.
    if (__new > size_t(-1) / sizeof(result_type)) __throw_bad_alloc();
    // The new block is obtained before the old one is freed. If this throws, _M_v still points to
    // the old array for the constructor's handler to release.
    result_type* __v = static_cast<result_type*>(::operator new(__new * sizeof(result_type)));
    for (size_t __i = 0; __i < _M_n; ++__i) __v[__i] = _M_v[__i];
    ::operator delete(_M_v);
    _M_v = __v;
    __cap = __new;
  }

  result_type* _M_v;
  size_t _M_n;
};

// -------------------------------------------------------- generate_canonical

// The number of draws k from an engine of r values that gives b bits: the
// least k with r^k >= 2^b, which is ceil(b / log2 r).
constexpr size_t __canonical_calls(__random_uint128 __r, __random_uint128 __p,
                                   __random_uint128 __target, size_t __k) {
  // p is r^k so far. If p * r would exceed 128 bits it is surely past the target, which fits in
  // them, so one more draw suffices and the overflow is avoided. For r = 2^32 and a target of
  // 2^53, 2^32 is too small and 2^64 is enough, giving 2.
  return __p >= __target                    ? __k
         : __p > ~__random_uint128(0) / __r ? __k + 1
                                            : __canonical_calls(__r, __p * __r, __target, __k + 1);
}

// Enough draws from g to fill the mantissa, as a fraction in [0, 1).
template <class _RealType, size_t __bits, class _URNG>
_RealType generate_canonical(_URNG& __g) {
  constexpr size_t __digits = static_cast<size_t>(numeric_limits<_RealType>::digits);
  constexpr size_t __b = __bits < __digits ? __bits : __digits;
  static_assert(__b < 128, "more bits than a draw count can be computed for");
  constexpr __random_uint128 __range =
      static_cast<__random_uint128>(_URNG::max()) - static_cast<__random_uint128>(_URNG::min()) + 1;
  // A range of one value never grows when multiplied, so the recursion would not reach its target;
  // that case gets a fixed number of draws instead.
  constexpr size_t __k = __range <= 1
                             ? (__b ? __b : 1)
                             : __canonical_calls(__range, __range, __random_uint128(1) << __b, 1);
  const _RealType __r = static_cast<_RealType>(__range);
  _RealType __sum = 0;
  _RealType __mult = 1;
  // Draws are digits in base r, least significant first, and mult ends as r^k. With a range of 4
  // and draws 1 and 3, sum = 1 + 3 * 4 = 13, mult = 16 and the result is 0.8125.
  for (size_t __i = 0; __i < __k; ++__i) {
    __sum += static_cast<_RealType>(__g() - _URNG::min()) * __mult;
    __mult *= __r;
  }
  _RealType __ret = __sum / __mult;
  // Rounding may reach 1; the result must stay below it.
  if (__ret >= _RealType(1)) __ret = nextafter(_RealType(1), _RealType(0));
  return __ret;
}

}  // namespace std

#endif
