// The random number distributions (included by <random>).
#ifndef _TESSEL_RANDOM_DISTRIBUTIONS_H
#define _TESSEL_RANDOM_DISTRIBUTIONS_H

#include <__tessel/config.h>
#include <__tessel/random_engines.h>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <iosfwd>
#include <limits>
#include <type_traits>
#include <vector>

namespace std {

// A uniform draw in [0, 1) with the full precision of the type.
template <class _Real, class _URNG>
inline _Real __random_unit(_URNG& __g) {
  // Asking for all the digits may take several engine calls: double has 53, so a 32-bit engine is
  // called twice for each value.
  return generate_canonical<_Real, numeric_limits<_Real>::digits>(__g);
}

// A uniform draw in (0, 1]: never 0, so its logarithm is finite.
template <class _Real, class _URNG>
inline _Real __random_unit_open(_URNG& __g) {
  // The subtraction turns 0 into 1, and since the draw stays below 1 the difference stays above 0.
  return _Real(1) - __random_unit<_Real>(__g);
}

// The members every distribution has in the same form: param(), reset()
// for the stateless ones, the parameter set's comparisons, and the
// operator() that takes no parameter set.
#define _TESSEL_DISTRIBUTION_COMMON(_Dist)              \
  param_type param() const { return _M_param; }         \
  void param(const param_type& __p) { _M_param = __p; } \
  template <class _URNG>                                \
  result_type operator()(_URNG& __g) {                  \
    return (*this)(__g, _M_param);                      \
  }                                                     \
  friend bool operator!=(const _Dist& __x, const _Dist& __y) { return !(__x == __y); }

// The second argument is the equality expression, written in terms of __x and __y. It is variadic
// so that an expression containing commas would still arrive whole.
#define _TESSEL_PARAM_COMPARE(_Param, ...)                                             \
  friend bool operator==(const _Param& __x, const _Param& __y) { return __VA_ARGS__; } \
  friend bool operator!=(const _Param& __x, const _Param& __y) { return !(__x == __y); }

// A distribution's parameter set of one or two parameters (with their
// defaults), the distribution's constructors from them and its accessors.
#define _TESSEL_DISTRIBUTION_PARAMS1(_Dist, _T1, __n1, __d1) \
  class param_type {                                         \
   public:                                                   \
    typedef _Dist distribution_type;                         \
    explicit param_type(_T1 __x1 = __d1) : _M_1(__x1) {}     \
    _T1 __n1() const { return _M_1; }                        \
    _TESSEL_PARAM_COMPARE(param_type, __x._M_1 == __y._M_1)  \
                                                             \
   private:                                                  \
    _T1 _M_1;                                                \
  };                                                         \
  _Dist() : _Dist(__d1) {}                                   \
  explicit _Dist(_T1 __x1) : _M_param(__x1) {}               \
  explicit _Dist(const param_type& __p) : _M_param(__p) {}   \
  _T1 __n1() const { return _M_param.__n1(); }

// The names __n1 and __n2 become the accessors' names. The two-argument constructor gives its
// first parameter no default, so it does not compete with the default constructor, which delegates
// to it. The distribution's accessors read _M_param, so a later param(p) shows through them at
// once.
#define _TESSEL_DISTRIBUTION_PARAMS2(_Dist, _T1, __n1, __d1, _T2, __n2, __d2)         \
  class param_type {                                                                  \
   public:                                                                            \
    typedef _Dist distribution_type;                                                  \
    explicit param_type(_T1 __x1 = __d1, _T2 __x2 = __d2) : _M_1(__x1), _M_2(__x2) {} \
    _T1 __n1() const { return _M_1; }                                                 \
    _T2 __n2() const { return _M_2; }                                                 \
    _TESSEL_PARAM_COMPARE(param_type, __x._M_1 == __y._M_1 && __x._M_2 == __y._M_2)   \
                                                                                      \
   private:                                                                           \
    _T1 _M_1;                                                                         \
    _T2 _M_2;                                                                         \
  };                                                                                  \
  _Dist() : _Dist(__d1) {}                                                            \
  explicit _Dist(_T1 __x1, _T2 __x2 = __d2) : _M_param(__x1, __x2) {}                 \
  explicit _Dist(const param_type& __p) : _M_param(__p) {}                            \
  _T1 __n1() const { return _M_param.__n1(); }                                        \
  _T2 __n2() const { return _M_param.__n2(); }

// What a distribution without state of its own has: a reset() that does
// nothing, equality of the parameters, and I/O of the parameters alone.
#define _TESSEL_STATELESS_DISTRIBUTION1(_Dist, _Real, _T1, __n1)                          \
  void reset() {}                                                                         \
  friend bool operator==(const _Dist& __x, const _Dist& __y) {                            \
    return __x._M_param == __y._M_param;                                                  \
  }                                                                                       \
  template <class _CharT, class _Traits>                                                  \
  friend basic_ostream<_CharT, _Traits>& operator<<(basic_ostream<_CharT, _Traits>& __os, \
                                                    const _Dist& __d) {                   \
    return __random_write<_Real>(__os, __d.__n1());                                       \
  }                                                                                       \
  template <class _CharT, class _Traits>                                                  \
  friend basic_istream<_CharT, _Traits>& operator>>(basic_istream<_CharT, _Traits>& __is, \
                                                    _Dist& __d) {                         \
    _T1 __x1;                                                                             \
    if (__random_read(__is, __x1)) __d.param(param_type(__x1));                           \
    return __is;                                                                          \
  }

// The two-parameter form. Both values are read into locals first, so a failed read leaves the
// distribution as it was.
#define _TESSEL_STATELESS_DISTRIBUTION2(_Dist, _Real, _T1, __n1, _T2, __n2)               \
  void reset() {}                                                                         \
  friend bool operator==(const _Dist& __x, const _Dist& __y) {                            \
    return __x._M_param == __y._M_param;                                                  \
  }                                                                                       \
  template <class _CharT, class _Traits>                                                  \
  friend basic_ostream<_CharT, _Traits>& operator<<(basic_ostream<_CharT, _Traits>& __os, \
                                                    const _Dist& __d) {                   \
    return __random_write<_Real>(__os, __d.__n1(), __d.__n2());                           \
  }                                                                                       \
  template <class _CharT, class _Traits>                                                  \
  friend basic_istream<_CharT, _Traits>& operator>>(basic_istream<_CharT, _Traits>& __is, \
                                                    _Dist& __d) {                         \
    _T1 __x1;                                                                             \
    _T2 __x2;                                                                             \
    if (__random_read(__is, __x1, __x2)) __d.param(param_type(__x1, __x2));               \
    return __is;                                                                          \
  }

// What a distribution drawing through one other distribution (its member
// _M_inner, whose state it carries) has: equality of both, and I/O of the
// parameters followed by the inner distribution.
#define _TESSEL_NESTED_DISTRIBUTION1(_Dist, _Real, _T1, __n1)                             \
  friend bool operator==(const _Dist& __x, const _Dist& __y) {                            \
    return __x._M_param == __y._M_param && __x._M_inner == __y._M_inner;                  \
  }                                                                                       \
  template <class _CharT, class _Traits>                                                  \
  friend basic_ostream<_CharT, _Traits>& operator<<(basic_ostream<_CharT, _Traits>& __os, \
                                                    const _Dist& __d) {                   \
    __random_write<_Real>(__os, __d.__n1());                                              \
    return __os << __os.widen(' ') << __d._M_inner;                                       \
  }                                                                                       \
  template <class _CharT, class _Traits>                                                  \
  friend basic_istream<_CharT, _Traits>& operator>>(basic_istream<_CharT, _Traits>& __is, \
                                                    _Dist& __d) {                         \
    _T1 __x1;                                                                             \
    decltype(__d._M_inner) __inner;                                                       \
    if (__random_read(__is, __x1) && (__is >> __inner)) {                                 \
      __d.param(param_type(__x1));                                                        \
      __d._M_inner = __inner;                                                             \
    }                                                                                     \
    return __is;                                                                          \
  }

// The two-parameter form. The inner distribution is read into a local as well, and nothing is
// assigned until parameters and inner state have all arrived, so a failure part way does not leave
// new parameters beside old state.
#define _TESSEL_NESTED_DISTRIBUTION2(_Dist, _Real, _T1, __n1, _T2, __n2)                  \
  friend bool operator==(const _Dist& __x, const _Dist& __y) {                            \
    return __x._M_param == __y._M_param && __x._M_inner == __y._M_inner;                  \
  }                                                                                       \
  template <class _CharT, class _Traits>                                                  \
  friend basic_ostream<_CharT, _Traits>& operator<<(basic_ostream<_CharT, _Traits>& __os, \
                                                    const _Dist& __d) {                   \
    __random_write<_Real>(__os, __d.__n1(), __d.__n2());                                  \
    return __os << __os.widen(' ') << __d._M_inner;                                       \
  }                                                                                       \
  template <class _CharT, class _Traits>                                                  \
  friend basic_istream<_CharT, _Traits>& operator>>(basic_istream<_CharT, _Traits>& __is, \
                                                    _Dist& __d) {                         \
    _T1 __x1;                                                                             \
    _T2 __x2;                                                                             \
    decltype(__d._M_inner) __inner;                                                       \
    if (__random_read(__is, __x1, __x2) && (__is >> __inner)) {                           \
      __d.param(param_type(__x1, __x2));                                                  \
      __d._M_inner = __inner;                                                             \
    }                                                                                     \
    return __is;                                                                          \
  }

// Writes the values separated by spaces, in the random I/O format.
template <class _Real, class _CharT, class _Traits, class... _Values>
basic_ostream<_CharT, _Traits>& __random_write(basic_ostream<_CharT, _Traits>& __os,
                                               const _Values&... __v) {
  __random_io_state<basic_ostream<_CharT, _Traits>> __st(__os);
  __random_real_precision<_Real>(__os);
  // The space is widened once through the stream's locale, so the same code serves wide streams.
  const _CharT __space = __os.widen(' ');
  bool __first = true;
  // A braced list is evaluated left to right, so the values come out in argument order. The
  // leading 0 keeps the array from being empty, the casts to void rule out an overloaded comma,
  // and __first suppresses the space before the first value: 0 and 1 are written as "0 1".
  int __unused[] = {0, ((__first ? (void)0 : (void)(__os << __space)), __first = false,
                        (void)(__os << __v), 0)...};
  (void)__unused;
  return __os;
}

// Reads the values; they are stored only when all of them were read.
template <class _CharT, class _Traits, class... _Values>
bool __random_read(basic_istream<_CharT, _Traits>& __is, _Values&... __v) {
  // The values were written with spaces between them, so skipws is asked for here and not left to
  // the caller's flags.
  __random_io_state<basic_istream<_CharT, _Traits>> __st(__is, __is.skipws);
  // Reads in argument order. Once one extraction fails the later ones fail too, so callers may use
  // the values only when the function returns true.
  int __unused[] = {0, ((void)(__is >> __v), 0)...};
  (void)__unused;
  // Tests fail() and not good(), because reading the last number up to the end of the text sets
  // eofbit, which is no error.
  return !__is.fail();
}

// ------------------------------------------------------ uniform_int_distribution

template <class _IntType = int>
class uniform_int_distribution {
  static_assert(is_integral<_IntType>::value, "result_type must be an integer type");

 public:
  typedef _IntType result_type;

  _TESSEL_DISTRIBUTION_PARAMS2(uniform_int_distribution, _IntType, a, 0, _IntType, b,
                               numeric_limits<_IntType>::max())

  // Values of the engine's range are scaled down by division, rejecting
  // the top partial bucket; a range wider than the engine's is built from
  // several draws, rejecting what overshoots.
  template <class _URNG>
  result_type operator()(_URNG& __g, const param_type& __p) {
    // The arithmetic is done in unsigned types, where wrapping is defined, and in the wider of the
    // value's and the engine's type, so neither range is cut short.
    typedef typename make_unsigned<_IntType>::type _UInt;
    typedef typename _URNG::result_type _GUInt;
    typedef typename conditional<(sizeof(_UInt) > sizeof(_GUInt)), _UInt, _GUInt>::type _Common;
    // The engine's largest value once its minimum is subtracted. It is the number of values less
    // one, which still fits when the engine covers its whole type.
    const _Common __grange = static_cast<_Common>(__g.max()) - static_cast<_Common>(__g.min());
    const _Common __urange =
        static_cast<_Common>(static_cast<_UInt>(__p.b()) - static_cast<_UInt>(__p.a()));
    const _Common __r = _S_draw<_Common>(__g, __urange, __grange);
    // Adding in unsigned arithmetic wraps back into range for a negative lower bound: for int with
    // a = -5 and a draw of 7, 4294967291 + 7 wraps to 2.
    return static_cast<result_type>(
        static_cast<_UInt>(static_cast<_UInt>(__p.a()) + static_cast<_UInt>(__r)));
  }

  result_type min() const { return a(); }
  result_type max() const { return b(); }

  _TESSEL_DISTRIBUTION_COMMON(uniform_int_distribution)
  _TESSEL_STATELESS_DISTRIBUTION2(uniform_int_distribution, double, _IntType, a, _IntType, b)

 private:
  // A uniform value in [0, urange] from an engine giving [min, min + grange].
  template <class _Common, class _URNG>
  static _Common _S_draw(_URNG& __g, _Common __urange, _Common __grange) {
    // Subtracted from each raw draw so that the draws start at 0.
    const _Common __gmin = static_cast<_Common>(__g.min());
    // Equal ranges need one draw and no rejection.
    if (__grange == __urange) return static_cast<_Common>(__g()) - __gmin;
    // In this branch __urange is below __grange, so adding 1 to it cannot wrap to 0 and the
    // divisions have a non-zero divisor.
    if (__grange > __urange) {
      // urange + 1 buckets of scale values; a limit that wraps to 0 means
      // the buckets cover the engine's whole range.
      const _Common __count = __urange + 1;
      // Computes (grange + 1) / count without forming grange + 1, which could wrap. With 16 engine
      // values and 6 wanted, 15 / 6 = 2 and the remainder 3 is not 5, so the scale is 2. With 4
      // wanted, 15 / 4 = 3 and the remainder is 3, so the scale rises to 4.
      const _Common __scale = __grange / __count + (__grange % __count == __count - 1 ? 1 : 0);
      const _Common __limit = __count * __scale;
      _Common __ret;
      // With 16 engine values, 6 wanted and a scale of 2, the limit is 12: draws 12 to 15 are
      // repeated, as keeping them would favour some results. A draw of 11 gives 11 / 2 = 5.
      do __ret = static_cast<_Common>(__g()) - __gmin;
      while (__limit != 0 && __ret >= __limit);
      return __ret / __scale;
    }
    // __grange is below __urange here, so this addition cannot wrap.
    const _Common __gcount = __grange + 1;
    _Common __hi, __ret;
    do {
      // Treats the result as a number in base gcount: the high part is drawn by the same function
      // over a smaller range, and one engine call supplies the low digit. For an engine giving 0
      // or 1 and a range of 4, the high part is 0, 2 or 4 and the sum is 0 to 5, of which 5 is
      // drawn again.
      __hi = _S_draw<_Common>(__g, static_cast<_Common>(__urange / __gcount), __grange) * __gcount;
      // The sum can pass the type's largest value and wrap to something small. The test against
      // __hi catches that case, which the test against __urange alone would let through.
      __ret = __hi + (static_cast<_Common>(__g()) - __gmin);
    } while (__ret > __urange || __ret < __hi);
    return __ret;
  }

  param_type _M_param;
};

// ----------------------------------------------------- uniform_real_distribution

template <class _RealType = double>
class uniform_real_distribution {
  static_assert(is_floating_point<_RealType>::value, "result_type must be a floating-point type");

 public:
  typedef _RealType result_type;

  _TESSEL_DISTRIBUTION_PARAMS2(uniform_real_distribution, _RealType, a, 0.0, _RealType, b, 1.0)

  template <class _URNG>
  result_type operator()(_URNG& __g, const param_type& __p) {
    // For a = 2, b = 5 and a draw of 0.5 the result is 3.5. The span b - a must itself be finite
    // in _RealType.
    return __p.a() + (__p.b() - __p.a()) * __random_unit<_RealType>(__g);
  }

  result_type min() const { return a(); }
  result_type max() const { return b(); }

  _TESSEL_DISTRIBUTION_COMMON(uniform_real_distribution)
  _TESSEL_STATELESS_DISTRIBUTION2(uniform_real_distribution, _RealType, _RealType, a, _RealType, b)

 private:
  param_type _M_param;
};

// ------------------------------------------------------- bernoulli_distribution

class bernoulli_distribution {
 public:
  typedef bool result_type;

  _TESSEL_DISTRIBUTION_PARAMS1(bernoulli_distribution, double, p, 0.5)

  template <class _URNG>
  result_type operator()(_URNG& __g, const param_type& __p) {
    // The draw lies in [0, 1), so the strict comparison makes p = 0 never true and p = 1 always
    // true.
    return __random_unit<double>(__g) < __p.p();
  }

  result_type min() const { return false; }
  result_type max() const { return true; }

  _TESSEL_DISTRIBUTION_COMMON(bernoulli_distribution)
  _TESSEL_STATELESS_DISTRIBUTION1(bernoulli_distribution, double, double, p)

 private:
  param_type _M_param;
};

// ------------------------------------------------------ normal_distribution

// The polar method: two values per accepted pair, the second kept for the
// next call (reset() forgets it).
template <class _RealType = double>
class normal_distribution {
  static_assert(is_floating_point<_RealType>::value, "result_type must be a floating-point type");

 public:
  typedef _RealType result_type;

  // Clearing the flag is enough: the old value stays in _M_saved but is not read while the flag is
  // off.
  _TESSEL_DISTRIBUTION_PARAMS2(normal_distribution, _RealType, mean, 0.0, _RealType, stddev, 1.0)
  void reset() { _M_saved_available = false; }

  template <class _URNG>
  result_type operator()(_URNG& __g, const param_type& __p) {
    _RealType __z;
    // The spare is kept before scaling, as a draw with mean 0 and deviation 1, so it stays right
    // even if this call uses other parameters than the one that made it. This path calls the
    // engine not at all.
    if (_M_saved_available) {
      _M_saved_available = false;
      __z = _M_saved;
    } else {
      _RealType __x, __y, __r2;
      // Draws points in the square from -1 to 1 and keeps those in the unit circle, about 79
      // percent of them. The centre is refused because the next step takes the logarithm of __r2
      // and divides by it.
      do {
        __x = _RealType(2) * __random_unit<_RealType>(__g) - _RealType(1);
        __y = _RealType(2) * __random_unit<_RealType>(__g) - _RealType(1);
        __r2 = __x * __x + __y * __y;
      } while (__r2 > _RealType(1) || __r2 == _RealType(0));
      // Turns the point into two independent normal values. For x = 0.6 and y = 0, __r2 is 0.36
      // and the factor about 2.38, which gives 1.43 and 0.
      const _RealType __mult = sqrt(_RealType(-2) * log(__r2) / __r2);
      _M_saved = __x * __mult;
      _M_saved_available = true;
      __z = __y * __mult;
    }
    // Scaling comes last and is shared by both paths, so fresh and saved values are treated alike.
    return __z * __p.stddev() + __p.mean();
  }

  // lowest() and not min(), which for a floating-point type is the smallest positive normal value.
  result_type min() const { return numeric_limits<_RealType>::lowest(); }
  result_type max() const { return numeric_limits<_RealType>::max(); }

  _TESSEL_DISTRIBUTION_COMMON(normal_distribution)
  friend bool operator==(const normal_distribution& __x, const normal_distribution& __y) {
    // A waiting spare is part of the state: with one, the next call returns it; without, the next
    // call uses the engine. Two objects that differ in this give different sequences.
    if (!(__x._M_param == __y._M_param) || __x._M_saved_available != __y._M_saved_available)
      return false;
    // Without a spare the stored numbers are leftovers and must not affect the comparison.
    return !__x._M_saved_available || __x._M_saved == __y._M_saved;
  }
  template <class _CharT, class _Traits>
  friend basic_ostream<_CharT, _Traits>& operator<<(basic_ostream<_CharT, _Traits>& __os,
                                                    const normal_distribution& __d) {
    // The text is mean, deviation and a flag, followed by the spare value when the flag is 1.
    // Writing the spare lets a restored object continue the same sequence.
    if (__d._M_saved_available)
      return __random_write<_RealType>(__os, __d.mean(), __d.stddev(), 1, __d._M_saved);
    return __random_write<_RealType>(__os, __d.mean(), __d.stddev(), 0);
  }
  template <class _CharT, class _Traits>
  friend basic_istream<_CharT, _Traits>& operator>>(basic_istream<_CharT, _Traits>& __is,
                                                    normal_distribution& __d) {
    // The spare starts at 0 so that it has a value when the text carries none.
    _RealType __mean, __stddev, __saved = 0;
    int __has;
    // The flag decides whether a fourth value is expected, so the read is done in two steps.
    // Either failure returns before __d is changed.
    if (!__random_read(__is, __mean, __stddev, __has)) return __is;
    if (__has && !__random_read(__is, __saved)) return __is;
    // All input has been read at this point, so parameters, flag and spare are replaced together.
    __d.param(param_type(__mean, __stddev));
    __d._M_saved_available = __has != 0;
    __d._M_saved = __saved;
    return __is;
  }

 private:
  param_type _M_param;
  // Meaningful only while _M_saved_available is true.
  _RealType _M_saved = 0;
  bool _M_saved_available = false;
};

// ---------------------------------------------------- lognormal_distribution

template <class _RealType = double>
class lognormal_distribution {
  static_assert(is_floating_point<_RealType>::value, "result_type must be a floating-point type");

 public:
  typedef _RealType result_type;

  // reset() passes to the inner normal distribution, which may hold a spare value.
  _TESSEL_DISTRIBUTION_PARAMS2(lognormal_distribution, _RealType, m, 0.0, _RealType, s, 1.0)
  void reset() { _M_inner.reset(); }

  template <class _URNG>
  result_type operator()(_URNG& __g, const param_type& __p) {
    // The inner distribution keeps its default mean 0 and deviation 1, and the parameters are
    // applied here. Its spare therefore remains valid when the next call brings another parameter
    // set. An inner draw of 0 gives exp(m).
    return exp(__p.s() * _M_inner(__g) + __p.m());
  }

  result_type min() const { return 0; }
  result_type max() const { return numeric_limits<_RealType>::max(); }

  _TESSEL_DISTRIBUTION_COMMON(lognormal_distribution)
  _TESSEL_NESTED_DISTRIBUTION2(lognormal_distribution, _RealType, _RealType, m, _RealType, s)

 private:
  param_type _M_param;
  // Kept as a member because each accepted pair yields two values; a local one would throw the
  // second away.
  normal_distribution<_RealType> _M_inner;
};

// -------------------------------------------------------- gamma_distribution

// Marsaglia and Tsang's squeeze method; alpha below 1 is boosted by one and
// scaled back with a uniform power.
template <class _RealType = double>
class gamma_distribution {
  static_assert(is_floating_point<_RealType>::value, "result_type must be a floating-point type");

 public:
  typedef _RealType result_type;

  // reset() drops the spare value held by the inner normal distribution.
  _TESSEL_DISTRIBUTION_PARAMS2(gamma_distribution, _RealType, alpha, 1.0, _RealType, beta, 1.0)
  void reset() { _M_inner.reset(); }

  template <class _URNG>
  result_type operator()(_URNG& __g, const param_type& __p) {
    // The method below works on a shape of at least 1. A smaller shape is raised by one and
    // corrected after the loop: alpha = 0.5 is drawn as 1.5.
    const _RealType __alpha = __p.alpha();
    const bool __boost = __alpha < _RealType(1);
    const _RealType __a = __boost ? __alpha + _RealType(1) : __alpha;
    // For a shape of 1.5, d is about 1.167 and c about 0.309. Both depend on the shape alone and
    // so are computed outside the loop.
    const _RealType __d = __a - _RealType(1) / _RealType(3);
    const _RealType __c = _RealType(1) / sqrt(_RealType(9) * __d);
    _RealType __v;
    for (;;) {
      _RealType __x;
      // Repeats until 1 + c x is positive; its cube is both the candidate and the argument of a
      // logarithm below.
      do {
        __x = _M_inner(__g);
        __v = _RealType(1) + __c * __x;
      } while (__v <= _RealType(0));
      __v = __v * __v * __v;
      // Taken from (0, 1] because log(__u) may follow.
      const _RealType __u = __random_unit_open<_RealType>(__g);
      const _RealType __x2 = __x * __x;
      // A cheap test that accepts most candidates without a logarithm: for x = 1 it passes when u
      // is below 0.9669.
      if (__u < _RealType(1) - _RealType(0.0331) * __x2 * __x2) break;
      // The full acceptance test, reached when the cheap one does not settle it. If it fails too,
      // the loop starts again with a new normal value and a new uniform one.
      if (log(__u) < _RealType(0.5) * __x2 + __d * (_RealType(1) - __v + log(__v))) break;
    }
    _RealType __r = __d * __v;
    // Undoes the raised shape: a draw of shape alpha + 1 times U^(1/alpha) has shape alpha. For
    // alpha = 0.5 the factor is U squared.
    if (__boost) __r *= pow(__random_unit_open<_RealType>(__g), _RealType(1) / __alpha);
    // beta is a scale, not a rate: doubling it doubles the result.
    return __r * __p.beta();
  }

  result_type min() const { return 0; }
  result_type max() const { return numeric_limits<_RealType>::max(); }

  _TESSEL_DISTRIBUTION_COMMON(gamma_distribution)
  _TESSEL_NESTED_DISTRIBUTION2(gamma_distribution, _RealType, _RealType, alpha, _RealType, beta)

 private:
  param_type _M_param;
  // Holds the spare normal value between calls, so it belongs to the state that is compared and
  // written out.
  normal_distribution<_RealType> _M_inner;
};

// ---------------------------------------------------- chi_squared_distribution

template <class _RealType = double>
class chi_squared_distribution {
  static_assert(is_floating_point<_RealType>::value, "result_type must be a floating-point type");

 public:
  typedef _RealType result_type;

  // reset() reaches through the gamma distribution to the spare value of its normal distribution.
  _TESSEL_DISTRIBUTION_PARAMS1(chi_squared_distribution, _RealType, n, 1)
  void reset() { _M_inner.reset(); }

  template <class _URNG>
  result_type operator()(_URNG& __g, const param_type& __p) {
    // A chi-squared value with n degrees of freedom is twice a gamma value of shape n / 2. The
    // gamma parameters are passed with the call, so those stored in _M_inner stay at their
    // defaults and changing n needs no update there. n is floating-point, so n = 1 gives 0.5.
    return _RealType(2) *
           _M_inner(__g, typename gamma_distribution<_RealType>::param_type(__p.n() / 2, 1));
  }

  result_type min() const { return 0; }
  result_type max() const { return numeric_limits<_RealType>::max(); }

  _TESSEL_DISTRIBUTION_COMMON(chi_squared_distribution)
  _TESSEL_NESTED_DISTRIBUTION1(chi_squared_distribution, _RealType, _RealType, n)

 private:
  param_type _M_param;
  gamma_distribution<_RealType> _M_inner;
};

// -------------------------------------------------------- cauchy_distribution

template <class _RealType = double>
class cauchy_distribution {
  static_assert(is_floating_point<_RealType>::value, "result_type must be a floating-point type");

 public:
  typedef _RealType result_type;

  _TESSEL_DISTRIBUTION_PARAMS2(cauchy_distribution, _RealType, a, 0.0, _RealType, b, 1.0)

  template <class _URNG>
  result_type operator()(_URNG& __g, const param_type& __p) {
    // Written to more digits than double holds, as a long double literal, and then rounded to
    // _RealType.
    const _RealType __pi = _RealType(3.14159265358979323846264338327950288L);
    _RealType __u;
    do __u = __random_unit<_RealType>(__g);
    while (__u == _RealType(0.5));
    // Inverts the distribution function: a draw of 0.75 gives tan(pi / 4) = 1 and so a + b, and
    // one of 0.25 gives a - b.
    return __p.a() + __p.b() * tan(__pi * (__u - _RealType(0.5)));
  }

  result_type min() const { return numeric_limits<_RealType>::lowest(); }
  result_type max() const { return numeric_limits<_RealType>::max(); }

  _TESSEL_DISTRIBUTION_COMMON(cauchy_distribution)
  _TESSEL_STATELESS_DISTRIBUTION2(cauchy_distribution, _RealType, _RealType, a, _RealType, b)

 private:
  param_type _M_param;
};

// ------------------------------------------------------ fisher_f_distribution

template <class _RealType = double>
class fisher_f_distribution {
  static_assert(is_floating_point<_RealType>::value, "result_type must be a floating-point type");

 public:
  typedef _RealType result_type;

  // reset() has two inner distributions to clear, since each may hold a spare normal value.
  _TESSEL_DISTRIBUTION_PARAMS2(fisher_f_distribution, _RealType, m, 1, _RealType, n, 1)
  void reset() {
    _M_gm.reset();
    _M_gn.reset();
  }

  template <class _URNG>
  result_type operator()(_URNG& __g, const param_type& __p) {
    // The two gamma draws are separate statements, so the engine serves the numerator first.
    // Evaluating both inside one expression would leave that order, and with it the sequence for a
    // given seed, to the compiler.
    typedef typename gamma_distribution<_RealType>::param_type _Gp;
    const _RealType __x = _M_gm(__g, _Gp(__p.m() / 2, 1));
    const _RealType __y = _M_gn(__g, _Gp(__p.n() / 2, 1));
    // The ratio of two chi-squared values, each over its degrees of freedom. The factors of 2
    // cancel, leaving x n / (y m): for x = 2, y = 3, m = 4, n = 6 that is 12 / 12 = 1.
    return (__x * __p.n()) / (__y * __p.m());
  }

  result_type min() const { return 0; }
  result_type max() const { return numeric_limits<_RealType>::max(); }

  _TESSEL_DISTRIBUTION_COMMON(fisher_f_distribution)
  friend bool operator==(const fisher_f_distribution& __x, const fisher_f_distribution& __y) {
    // Both inner distributions take part, as a spare in either changes later results.
    return __x._M_param == __y._M_param && __x._M_gm == __y._M_gm && __x._M_gn == __y._M_gn;
  }
  template <class _CharT, class _Traits>
  friend basic_ostream<_CharT, _Traits>& operator<<(basic_ostream<_CharT, _Traits>& __os,
                                                    const fisher_f_distribution& __d) {
    // The order is m, n, the numerator's gamma distribution, then the denominator's; operator>>
    // must read them in the same order.
    __random_write<_RealType>(__os, __d.m(), __d.n());
    const _CharT __space = __os.widen(' ');
    return __os << __space << __d._M_gm << __space << __d._M_gn;
  }
  template <class _CharT, class _Traits>
  friend basic_istream<_CharT, _Traits>& operator>>(basic_istream<_CharT, _Traits>& __is,
                                                    fisher_f_distribution& __d) {
    // Everything goes into locals and is assigned once the whole text has been read, so a failure
    // leaves __d unchanged.
    _RealType __m, __n;
    gamma_distribution<_RealType> __gm, __gn;
    if (__random_read(__is, __m, __n) && (__is >> __gm >> __gn)) {
      __d.param(param_type(__m, __n));
      __d._M_gm = __gm;
      __d._M_gn = __gn;
    }
    return __is;
  }

 private:
  param_type _M_param;
  // Two separate objects, each with a normal spare of its own.
  gamma_distribution<_RealType> _M_gm, _M_gn;
};

// ----------------------------------------------------- student_t_distribution

template <class _RealType = double>
class student_t_distribution {
  static_assert(is_floating_point<_RealType>::value, "result_type must be a floating-point type");

 public:
  typedef _RealType result_type;

  // reset() clears both inner distributions; each can hold a spare normal value.
  _TESSEL_DISTRIBUTION_PARAMS1(student_t_distribution, _RealType, n, 1)
  void reset() {
    _M_nd.reset();
    _M_gd.reset();
  }

  template <class _URNG>
  result_type operator()(_URNG& __g, const param_type& __p) {
    typedef typename gamma_distribution<_RealType>::param_type _Gp;
    // The chi-squared value is drawn in a statement of its own, before the normal one, which fixes
    // the order of the engine calls. It is built as twice a gamma value of shape n / 2.
    const _RealType __chi2 = _RealType(2) * _M_gd(__g, _Gp(__p.n() / 2, 1));
    // The normal value over sqrt(chi2 / n), written as a product. With n = 4 and chi2 = 4 the
    // normal value passes unchanged.
    return _M_nd(__g) * sqrt(__p.n() / __chi2);
  }

  result_type min() const { return numeric_limits<_RealType>::lowest(); }
  result_type max() const { return numeric_limits<_RealType>::max(); }

  _TESSEL_DISTRIBUTION_COMMON(student_t_distribution)
  friend bool operator==(const student_t_distribution& __x, const student_t_distribution& __y) {
    // Compares the state of both inner distributions besides the parameter, because a spare in
    // either shapes the next results.
    return __x._M_param == __y._M_param && __x._M_nd == __y._M_nd && __x._M_gd == __y._M_gd;
  }
  template <class _CharT, class _Traits>
  friend basic_ostream<_CharT, _Traits>& operator<<(basic_ostream<_CharT, _Traits>& __os,
                                                    const student_t_distribution& __d) {
    // Written as n, the normal distribution, then the gamma distribution, the order in which
    // operator>> takes them.
    __random_write<_RealType>(__os, __d.n());
    const _CharT __space = __os.widen(' ');
    return __os << __space << __d._M_nd << __space << __d._M_gd;
  }
  template <class _CharT, class _Traits>
  friend basic_istream<_CharT, _Traits>& operator>>(basic_istream<_CharT, _Traits>& __is,
                                                    student_t_distribution& __d) {
    _RealType __n;
    normal_distribution<_RealType> __nd;
    gamma_distribution<_RealType> __gd;
    // The parameter and both inner distributions are replaced together or, when the read fails,
    // not at all.
    if (__random_read(__is, __n) && (__is >> __nd >> __gd)) {
      __d.param(param_type(__n));
      __d._M_nd = __nd;
      __d._M_gd = __gd;
    }
    return __is;
  }

 private:
  param_type _M_param;
  normal_distribution<_RealType> _M_nd;
  // Has a normal distribution inside it, separate from _M_nd; the two do not share spares.
  gamma_distribution<_RealType> _M_gd;
};

// ---------------------------------------------------- exponential_distribution

template <class _RealType = double>
class exponential_distribution {
  static_assert(is_floating_point<_RealType>::value, "result_type must be a floating-point type");

 public:
  typedef _RealType result_type;

  _TESSEL_DISTRIBUTION_PARAMS1(exponential_distribution, _RealType, lambda, 1.0)

  template <class _URNG>
  result_type operator()(_URNG& __g, const param_type& __p) {
    // Inverts the distribution function. The draw is in (0, 1], so the logarithm is finite: a draw
    // of 1 gives 0, and a draw of 0.5 with lambda = 1 gives about 0.693.
    return -log(__random_unit_open<_RealType>(__g)) / __p.lambda();
  }

  result_type min() const { return 0; }
  result_type max() const { return numeric_limits<_RealType>::max(); }

  _TESSEL_DISTRIBUTION_COMMON(exponential_distribution)
  _TESSEL_STATELESS_DISTRIBUTION1(exponential_distribution, _RealType, _RealType, lambda)

 private:
  param_type _M_param;
};

// ------------------------------------------------------- weibull_distribution

template <class _RealType = double>
class weibull_distribution {
  static_assert(is_floating_point<_RealType>::value, "result_type must be a floating-point type");

 public:
  typedef _RealType result_type;

  _TESSEL_DISTRIBUTION_PARAMS2(weibull_distribution, _RealType, a, 1.0, _RealType, b, 1.0)

  template <class _URNG>
  result_type operator()(_URNG& __g, const param_type& __p) {
    // An exponential value raised to 1 / a and scaled by b; with a = 1 it is b times an
    // exponential value. The draw is never 0, so the logarithm is finite.
    return __p.b() * pow(-log(__random_unit_open<_RealType>(__g)), _RealType(1) / __p.a());
  }

  result_type min() const { return 0; }
  result_type max() const { return numeric_limits<_RealType>::max(); }

  _TESSEL_DISTRIBUTION_COMMON(weibull_distribution)
  _TESSEL_STATELESS_DISTRIBUTION2(weibull_distribution, _RealType, _RealType, a, _RealType, b)

 private:
  param_type _M_param;
};

// -------------------------------------------------- extreme_value_distribution

template <class _RealType = double>
class extreme_value_distribution {
  static_assert(is_floating_point<_RealType>::value, "result_type must be a floating-point type");

 public:
  typedef _RealType result_type;

  _TESSEL_DISTRIBUTION_PARAMS2(extreme_value_distribution, _RealType, a, 0.0, _RealType, b, 1.0)

  template <class _URNG>
  result_type operator()(_URNG& __g, const param_type& __p) {
    _RealType __u;
    // Two logarithms are nested below. The open draw rules out 0 for the inner one, and this loop
    // rules out 1, for which the outer one would be taken of 0.
    do __u = __random_unit_open<_RealType>(__g);
    while (__u == _RealType(1));
    // For a draw of 1/e the inner logarithm is -1, the outer one 0, and the result a.
    return __p.a() - __p.b() * log(-log(__u));
  }

  result_type min() const { return numeric_limits<_RealType>::lowest(); }
  result_type max() const { return numeric_limits<_RealType>::max(); }

  _TESSEL_DISTRIBUTION_COMMON(extreme_value_distribution)
  _TESSEL_STATELESS_DISTRIBUTION2(extreme_value_distribution, _RealType, _RealType, a, _RealType, b)

 private:
  param_type _M_param;
};

// ------------------------------------------------------- poisson_distribution

// Small means multiply uniforms until the product drops below e^-mean;
// large ones use Hormann's transformed rejection with squeeze.
template <class _IntType = int>
class poisson_distribution {
  static_assert(is_integral<_IntType>::value, "result_type must be an integer type");

 public:
  typedef _IntType result_type;

  // The mean is a double even though the results are integers, so fractional means are allowed.
  _TESSEL_DISTRIBUTION_PARAMS1(poisson_distribution, double, mean, 1.0)

  template <class _URNG>
  result_type operator()(_URNG& __g, const param_type& __p) {
    const double __mean = __p.mean();
    // The cost of this path grows with the mean, at about mean + 1 draws for each result, so it is
    // kept for small means.
    if (__mean < 12.0) {
      // For a mean of 1 the limit is about 0.368. Draws of 0.8, 0.6 and 0.5 give products 0.8,
      // 0.48 and 0.24; the third is under the limit, so the result is 2.
      const double __limit = exp(-__mean);
      _IntType __k = 0;
      double __prod = __random_unit<double>(__g);
      // The bound on __k stops the count at the type's largest value, so the increment cannot
      // overflow a narrow type.
      while (__prod > __limit && __k < numeric_limits<_IntType>::max()) {
        ++__k;
        __prod *= __random_unit<double>(__g);
      }
      return __k;
    }
    // These values depend on the mean alone, so they are computed before the loop and not for each
    // candidate.
    const double __slam = sqrt(__mean);
    const double __loglam = log(__mean);
    const double __b = 0.931 + 2.53 * __slam;
    const double __a = -0.059 + 0.02483 * __b;
    const double __invalpha = 1.1239 + 1.1328 / (__b - 3.4);
    const double __vr = 0.9277 - 3.6224 / (__b - 2.0);
    for (;;) {
      // __u lies in [-0.5, 0.5) and __us is its distance from the nearer end. At __u = -0.5 that
      // distance is 0 and the division below gives infinity; __k becomes minus infinity and the
      // next test discards it.
      const double __u = __random_unit<double>(__g) - 0.5;
      const double __v = __random_unit_open<double>(__g);
      const double __us = 0.5 - fabs(__u);
      const double __k = floor((2.0 * __a / __us + __b) * __u + __mean + 0.43);
      // Both range tests come before the conversions to _IntType, since converting a double that
      // does not fit is undefined. Such candidates are drawn again and not clamped, so no extra
      // weight gathers at the ends.
      if (__k < 0.0) continue;
      if (__k > static_cast<double>(numeric_limits<_IntType>::max())) continue;
      // Accepts most candidates without computing a logarithm.
      if (__us >= 0.07 && __v <= __vr) return static_cast<_IntType>(__k);
      // Drops unlikely candidates near the ends of the range before the costly test.
      if (__us < 0.013 && __v > __us) continue;
      // The exact test on a logarithmic scale, where the factorial cannot overflow: lgamma(k + 1)
      // is log(k!), so the right side is the logarithm of the Poisson probability of k.
      if (log(__v) + log(__invalpha) - log(__a / (__us * __us) + __b) <=
          -__mean + __k * __loglam - lgamma(__k + 1.0))
        return static_cast<_IntType>(__k);
    }
  }

  result_type min() const { return 0; }
  result_type max() const { return numeric_limits<_IntType>::max(); }

  _TESSEL_DISTRIBUTION_COMMON(poisson_distribution)
  _TESSEL_STATELESS_DISTRIBUTION1(poisson_distribution, double, double, mean)

 private:
  param_type _M_param;
};

// ------------------------------------------------------ binomial_distribution

// Large trial counts are split through beta variates (the median order
// statistic of t uniforms) until few are left, which are counted one by
// one; the result is exact.
template <class _IntType = int>
class binomial_distribution {
  static_assert(is_integral<_IntType>::value, "result_type must be an integer type");

 public:
  typedef _IntType result_type;

  // reset() clears the spare held inside the gamma distribution, which only trial counts above 48
  // make use of.
  _TESSEL_DISTRIBUTION_PARAMS2(binomial_distribution, _IntType, t, 1, double, p, 0.5)
  void reset() { _M_inner.reset(); }

  template <class _URNG>
  result_type operator()(_URNG& __g, const param_type& __param) {
    typedef typename gamma_distribution<double>::param_type _Gp;
    // __t and __p describe the trials still undecided and __count the successes already certain.
    // Each pass of the loop keeps the final result's distribution the same while roughly halving
    // __t.
    _IntType __t = __param.t();
    double __p = __param.p();
    _IntType __count = 0;
    while (__t > 48) {
      // Splitting divides by __x or 1 - __x and can bring __p to 0 or 1 exactly; then the
      // remaining trials are all failures or all successes. The tests also cover such values given
      // by the caller.
      if (__p <= 0.0) return __count;
      if (__p >= 1.0) return static_cast<_IntType>(__count + __t);
      // Picks the middle of t sorted uniforms: for t = 100, a = 51 and b = 50. a + b is t + 1, as
      // the beta distribution of the a-th smallest needs.
      const _IntType __a = 1 + __t / 2;
      const _IntType __b = __t + 1 - __a;
      // Two gamma values of shapes a and b give a beta value as the first over their sum. This
      // yields the a-th smallest uniform without drawing the t values.
      const double __ga = _M_inner(__g, _Gp(static_cast<double>(__a), 1.0));
      const double __gb = _M_inner(__g, _Gp(static_cast<double>(__b), 1.0));
      const double __x = __ga / (__ga + __gb);
      // A trial succeeds when its uniform is below p. If the a-th smallest is at or above p,
      // successes can lie only among the a - 1 values below it, and those are uniform on [0, x),
      // so p is rescaled by x. For t = 100 that leaves 50 trials.
      if (__x >= __p) {
        __t = __a - 1;
        __p /= __x;
      } else {
        // Here the a smallest values are all below p and count as successes at once. The other b -
        // 1 are uniform above x, so p is measured from x as a part of 1 - x. For t = 100 this adds
        // 51 and leaves 49 trials.
        __count += __a;
        __t = __b - 1;
        __p = (__p - __x) / (1.0 - __x);
      }
    }
    // One draw for each remaining trial; a count of 0 or less skips the loop and returns what has
    // been gathered.
    for (; __t > 0; --__t)
      if (__random_unit<double>(__g) < __p) ++__count;
    return __count;
  }

  result_type min() const { return 0; }
  // The largest value follows the stored parameter, unlike the fixed limit of the unbounded
  // integer distributions.
  result_type max() const { return t(); }

  _TESSEL_DISTRIBUTION_COMMON(binomial_distribution)
  _TESSEL_NESTED_DISTRIBUTION2(binomial_distribution, double, _IntType, t, double, p)

 private:
  param_type _M_param;
  gamma_distribution<double> _M_inner;
};

// ----------------------------------------------------- geometric_distribution

template <class _IntType = int>
class geometric_distribution {
  static_assert(is_integral<_IntType>::value, "result_type must be an integer type");

 public:
  typedef _IntType result_type;

  _TESSEL_DISTRIBUTION_PARAMS1(geometric_distribution, double, p, 0.5)

  // The number of failures before the first success: floor(log U / log(1-p)).
  template <class _URNG>
  result_type operator()(_URNG& __g, const param_type& __p) {
    // For p = 1 the logarithm below would be of 0, so certain success is answered at once and the
    // engine is not called.
    if (__p.p() >= 1.0) return 0;
    // log1p keeps its accuracy for a small p, where 1 - p would round away most of p's digits. For
    // a draw of 0.2 and p = 0.5 the quotient is 2.32 and the result 2.
    const double __k = floor(log(__random_unit_open<double>(__g)) / log1p(-__p.p()));
    // The limit is tested with >= because the largest 64-bit value rounds up to 2^63 as a double.
    // A quotient equal to that would pass a strict comparison and then not fit the type. Larger
    // results become the type's maximum.
    const double __max = static_cast<double>(numeric_limits<_IntType>::max());
    return __k >= __max ? numeric_limits<_IntType>::max() : static_cast<_IntType>(__k);
  }

  result_type min() const { return 0; }
  result_type max() const { return numeric_limits<_IntType>::max(); }

  _TESSEL_DISTRIBUTION_COMMON(geometric_distribution)
  _TESSEL_STATELESS_DISTRIBUTION1(geometric_distribution, double, double, p)

 private:
  param_type _M_param;
};

// ----------------------------------------------- negative_binomial_distribution

// A Poisson draw whose mean is itself gamma distributed.
template <class _IntType = int>
class negative_binomial_distribution {
  static_assert(is_integral<_IntType>::value, "result_type must be an integer type");

 public:
  typedef _IntType result_type;

  // reset() clears the gamma distribution, the one part that keeps state between calls.
  _TESSEL_DISTRIBUTION_PARAMS2(negative_binomial_distribution, _IntType, k, 1, double, p, 0.5)
  void reset() { _M_inner.reset(); }

  template <class _URNG>
  result_type operator()(_URNG& __g, const param_type& __p) {
    // With p = 1 there are no failures to count, and the scale below would be 0.
    if (__p.p() >= 1.0) return 0;
    typedef typename gamma_distribution<double>::param_type _Gp;
    // Gamma of shape k and scale (1 - p) / p: for k = 2 and p = 0.25 the scale is 3 and the
    // average mean 6, the expected number of failures before the second success.
    const double __mean =
        _M_inner(__g, _Gp(static_cast<double>(__p.k()), (1.0 - __p.p()) / __p.p()));
    // A new Poisson distribution for each call costs no sequence, since that class holds nothing
    // but its parameter.
    poisson_distribution<_IntType> __pd(__mean);
    return __pd(__g);
  }

  result_type min() const { return 0; }
  result_type max() const { return numeric_limits<_IntType>::max(); }

  _TESSEL_DISTRIBUTION_COMMON(negative_binomial_distribution)
  _TESSEL_NESTED_DISTRIBUTION2(negative_binomial_distribution, double, _IntType, k, double, p)

 private:
  param_type _M_param;
  gamma_distribution<double> _M_inner;
};

// ------------------------------------------------------ discrete_distribution

// The index a uniform value __u in [0, 1) draws from running sums that end
// at exactly 1: the first sum above __u.
template <class _RealType>
size_t __random_cum_index(const vector<_RealType>& __cum, _RealType __u) {
  // The upper end is the last index and not the size, so the result is in range for any draw. The
  // vector must not be empty, or the subtraction would wrap.
  size_t __lo = 0, __hi = __cum.size() - 1;
  while (__lo < __hi) {
    // Halves the span without forming __lo + __hi, which could overflow.
    const size_t __mid = __lo + (__hi - __lo) / 2;
    // With <= a draw equal to a sum goes to the next entry: sums 0.25, 0.5, 1 and a draw of 0.25
    // give index 1. An entry of weight 0 repeats its predecessor's sum and is passed over: with
    // 0.5, 0.5, 1 index 1 is never returned.
    if (__cum[__mid] <= __u)
      __lo = __mid + 1;
    else
      __hi = __mid;
  }
  return __lo;
}

// Whether n weights already sum to 1 but for rounding. Such weights are
// kept as they are rather than divided by their sum again: parameters
// written to a stream and read back then come back bit for bit.
template <class _Real>
inline bool __random_sums_to_one(_Real __sum, size_t __n) {
  // The allowance grows with the number of terms, as the rounding error of a sum does: for four
  // doubles it is 8 epsilon, about 1.8e-15.
  const _Real __tolerance = 2 * static_cast<_Real>(__n) * numeric_limits<_Real>::epsilon();
  return __sum >= 1 - __tolerance && __sum <= 1 + __tolerance;
}

// Weights normalised to probabilities, with their running sums for the
// search; no weights is the single value 0, all-zero weights are equal.
template <class _IntType = int>
class discrete_distribution {
  static_assert(is_integral<_IntType>::value, "result_type must be an integer type");

 public:
  typedef _IntType result_type;

  // Keeps probabilities and their running sums as two vectors of equal length, neither ever empty.
  // The sums are derived from the probabilities, so comparison looks at the probabilities alone.
  class param_type {
   public:
    typedef discrete_distribution distribution_type;

    // One value of probability 1, the same state that an empty list of weights leads to.
    param_type() : _M_prob(1, 1.0), _M_cum(1, 1.0) {}
    template <class _InputIt>
    param_type(_InputIt __first, _InputIt __last) : _M_prob(__first, __last) {
      _M_init();
    }
    param_type(initializer_list<double> __wl) : _M_prob(__wl.begin(), __wl.end()) { _M_init(); }
    template <class _UnaryOperation>
    param_type(size_t __nw, double __xmin, double __xmax, _UnaryOperation __fw) {
      // No intervals count as one, which also keeps the division below from being by 0.
      if (__nw == 0) __nw = 1;
      const double __delta = (__xmax - __xmin) / static_cast<double>(__nw);
      _M_prob.reserve(__nw);
      // Calls __fw at the middle of each of __nw equal parts: from 0 to 4 in 4 parts that is 0.5,
      // 1.5, 2.5 and 3.5.
      for (size_t __k = 0; __k < __nw; ++__k)
        _M_prob.push_back(__fw(__xmin + static_cast<double>(__k) * __delta + __delta / 2));
      _M_init();
    }

    vector<double> probabilities() const { return _M_prob; }
    _TESSEL_PARAM_COMPARE(param_type, __x._M_prob == __y._M_prob)

   private:
    friend class discrete_distribution;
    // Every constructor that takes weights ends here. It brings _M_prob to probabilities and then
    // rebuilds _M_cum from them, in that order, because the sums must match the final values.
    void _M_init() {
      double __sum = 0;
      for (double __w : _M_prob) __sum += __w;
      // For an empty list __sum is still 0, so the next branch runs too and sets it to 1, the size
      // of the list.
      if (_M_prob.empty()) _M_prob.assign(1, 1.0);
      // Written as a negation so that a sum that is not a number is caught as well. Weights 0, 0
      // become 1, 1 with the sum 2, and then 0.5 each.
      if (!(__sum > 0)) {
        // No weight at all: every value equally likely.
        for (double& __w : _M_prob) __w = 1.0;
        __sum = static_cast<double>(_M_prob.size());
      }
      // Weights 1 and 3 have the sum 4 and become 0.25 and 0.75, with running sums 0.25 and 1.
      if (!__random_sums_to_one(__sum, _M_prob.size()))
        for (double& __w : _M_prob) __w /= __sum;
      _M_cum.clear();
      _M_cum.reserve(_M_prob.size());
      double __run = 0;
      for (double __w : _M_prob) _M_cum.push_back(__run += __w);
      // Rounding can leave the last running sum slightly off 1; it is set to the end value that
      // __random_cum_index is described by.
      _M_cum.back() = 1.0;
    }

    vector<double> _M_prob;
    vector<double> _M_cum;
  };

  discrete_distribution() {}
  template <class _InputIt>
  discrete_distribution(_InputIt __first, _InputIt __last) : _M_param(__first, __last) {}
  // Implicit, so a braced list of weights converts to a distribution.
  discrete_distribution(initializer_list<double> __wl) : _M_param(__wl) {}
  template <class _UnaryOperation>
  discrete_distribution(size_t __nw, double __xmin, double __xmax, _UnaryOperation __fw)
      : _M_param(__nw, __xmin, __xmax, __fw) {}
  explicit discrete_distribution(const param_type& __p) : _M_param(__p) {}
  // Each draw depends on the parameters and the engine alone, so there is nothing to forget.
  void reset() {}

  template <class _URNG>
  result_type operator()(_URNG& __g, const param_type& __p) {
    // Uses the running sums of the parameter set passed in, which may differ from the stored one.
    // One uniform value gives one index.
    return static_cast<result_type>(__random_cum_index(__p._M_cum, __random_unit<double>(__g)));
  }

  vector<double> probabilities() const { return _M_param.probabilities(); }
  result_type min() const { return 0; }
  // The indices run from 0 to the number of weights less one; the subtraction cannot wrap because
  // the vector holds at least one entry.
  result_type max() const { return static_cast<result_type>(_M_param._M_prob.size() - 1); }

  _TESSEL_DISTRIBUTION_COMMON(discrete_distribution)
  friend bool operator==(const discrete_distribution& __x, const discrete_distribution& __y) {
    return __x._M_param == __y._M_param;
  }
  template <class _CharT, class _Traits>
  friend basic_ostream<_CharT, _Traits>& operator<<(basic_ostream<_CharT, _Traits>& __os,
                                                    const discrete_distribution& __d) {
    const vector<double> __prob = __d.probabilities();
    // The count goes first so that operator>> knows how many values follow.
    __random_write<double>(__os, __prob.size());
    // __random_write keeps its stream state object for the length of its own call, so the loop
    // below sets up state and precision again.
    __random_io_state<basic_ostream<_CharT, _Traits>> __st(__os);
    __random_real_precision<double>(__os);
    for (double __w : __prob) __os << __os.widen(' ') << __w;
    return __os;
  }
  template <class _CharT, class _Traits>
  friend basic_istream<_CharT, _Traits>& operator>>(basic_istream<_CharT, _Traits>& __is,
                                                    discrete_distribution& __d) {
    size_t __n;
    // Each failure below returns before param() is called, so __d keeps its old weights.
    if (!__random_read(__is, __n)) return __is;
    vector<double> __w;
    // The vector grows as values arrive, so the memory taken follows the text really read and not
    // the count it states.
    for (size_t __i = 0; __i < __n; ++__i) {
      double __x;
      if (!__random_read(__is, __x)) return __is;
      __w.push_back(__x);
    }
    // Building the set runs _M_init again. Probabilities that were written out already sum to 1
    // but for rounding, so they are not divided and come back unchanged.
    __d.param(param_type(__w.begin(), __w.end()));
    return __is;
  }

 private:
  param_type _M_param;
};

// The piecewise distributions' text: the boundary count, the boundaries,
// then the densities.
template <class _CharT, class _Traits, class _RealType>
basic_ostream<_CharT, _Traits>& __random_piecewise_write(basic_ostream<_CharT, _Traits>& __os,
                                                         const vector<_RealType>& __b,
                                                         const vector<_RealType>& __d) {
  __random_io_state<basic_ostream<_CharT, _Traits>> __st(__os);
  __random_real_precision<_RealType>(__os);
  const _CharT __space = __os.widen(' ');
  // Only the boundary count is written; the reader works out the number of densities from it.
  __os << __b.size();
  for (const _RealType& __x : __b) __os << __space << __x;
  for (const _RealType& __x : __d) __os << __space << __x;
  return __os;
}

// Reads n boundaries and n - less densities.
template <class _CharT, class _Traits, class _RealType>
bool __random_piecewise_read(basic_istream<_CharT, _Traits>& __is, vector<_RealType>& __b,
                             vector<_RealType>& __d, size_t __less) {
  size_t __n;
  // Fewer than two boundaries cannot form an interval. The number itself was read without error in
  // that case, so failbit is set by hand to let the stream show the failure.
  if (!__random_read(__is, __n) || __n < 2) {
    if (!__is.fail()) __is.setstate(__is.failbit);
    return false;
  }
  // Appends to the caller's vectors, which must be empty on entry. On failure they may be partly
  // filled and are not to be used.
  for (size_t __i = 0; __i < __n; ++__i) {
    _RealType __x;
    if (!__random_read(__is, __x)) return false;
    __b.push_back(__x);
  }
  // Adding __less to the index avoids the unsigned subtraction __n - __less. For 4 boundaries, a
  // __less of 1 reads 3 densities and one of 0 reads 4.
  for (size_t __i = 0; __i + __less < __n; ++__i) {
    _RealType __x;
    if (!__random_read(__is, __x)) return false;
    __d.push_back(__x);
  }
  return true;
}

// Marks the piecewise parameters' constructor from densities as a stream
// gives them back (already normalised).
struct __piecewise_densities {};

// The piecewise distributions' parameters: interval boundaries and
// densities, one per interval (constant) or one per boundary (linear, at
// the boundaries and straight between them), normalised so the areas sum
// to 1, with the running sums of the areas for the search. Fewer than two
// boundaries is the one interval [0, 1) of density 1. The weights given
// are densities at the boundaries for the linear form, but for the
// constant form each interval's share of the probability: its density is
// its weight over its width.
template <class _RealType, bool _AtBounds>
class __piecewise_param {
 public:
  // Starts from the single interval, so a default object is ready to draw from.
  __piecewise_param() { _M_default(); }
  template <class _InputItB, class _InputItW>
  __piecewise_param(_InputItB __firstB, _InputItB __lastB, _InputItW __firstW)
      : _M_b(__firstB, __lastB) {
    // With fewer than two boundaries the weights are not read at all, so __firstW may then point
    // at nothing.
    if (_M_b.size() < 2) {
      _M_default();
      return;
    }
    // Takes exactly as many weights as the form needs: 3 boundaries read 2 for the constant form
    // and 3 for the linear one. The weight range has no end to check, so it must hold that many.
    // The cast to void rules out an overloaded comma.
    for (size_t __i = 0; __i < _S_densities(_M_b.size()); ++__i, (void)++__firstW)
      _M_d.push_back(*__firstW);
    _M_init_weights();
  }
  // Constant weights are taken at the intervals' middles.
  template <class _UnaryOperation>
  __piecewise_param(initializer_list<_RealType> __bl, _UnaryOperation __fw)
      : _M_b(__bl.begin(), __bl.end()) {
    // __fw is not called in this case.
    if (_M_b.size() < 2) {
      _M_default();
      return;
    }
    // _AtBounds is fixed at compile time, and the entry at __i + 1 is evaluated for the constant
    // form alone, whose loop stops one short of the last boundary.
    for (size_t __i = 0; __i < _S_densities(_M_b.size()); ++__i)
      _M_d.push_back(__fw(_AtBounds ? _M_b[__i] : (_M_b[__i] + _M_b[__i + 1]) / 2));
    _M_init_weights();
  }
  template <class _UnaryOperation>
  __piecewise_param(size_t __nw, _RealType __xmin, _RealType __xmax, _UnaryOperation __fw) {
    // No intervals count as one, so the width is never divided by 0.
    if (__nw == 0) __nw = 1;
    const _RealType __delta = (__xmax - __xmin) / static_cast<_RealType>(__nw);
    // Runs to __nw inclusive, since n intervals have n + 1 boundaries: from 0 to 2 in 4 parts
    // gives 0, 0.5, 1, 1.5 and 2. Each is computed from __xmin and not from its predecessor, so
    // rounding does not pile up.
    for (size_t __k = 0; __k <= __nw; ++__k)
      _M_b.push_back(__xmin + static_cast<_RealType>(__k) * __delta);
    for (size_t __k = 0; __k < _S_densities(__nw + 1); ++__k)
      _M_d.push_back(__fw(
          _AtBounds ? _M_b[__k] : __xmin + static_cast<_RealType>(__k) * __delta + __delta / 2));
    _M_init_weights();
  }
  // The vectors are taken by value and moved in. The values are densities already, so this calls
  // _M_init and not _M_init_weights, which would divide them by the widths a second time.
  __piecewise_param(__piecewise_densities, vector<_RealType> __b, vector<_RealType> __d)
      : _M_b(std::move(__b)), _M_d(std::move(__d)) {
    // A count of densities that does not fit the boundaries also falls back to the default, so
    // later indexing into _M_d stays within range.
    if (_M_b.size() < 2 || _M_d.size() != _S_densities(_M_b.size())) {
      _M_default();
      return;
    }
    _M_init();
  }

  vector<_RealType> intervals() const { return _M_b; }
  vector<_RealType> densities() const { return _M_d; }

 protected:
  // The number of densities for a given number of boundaries: 4 boundaries need 4 at the
  // boundaries or 3 between them. The argument must be at least 1, or the subtraction wraps.
  static size_t _S_densities(size_t __bounds) { return _AtBounds ? __bounds : __bounds - 1; }
  // The probability held by interval i: a trapezoid between the two boundary densities for the
  // linear form, a rectangle for the constant one.
  _RealType _M_area(size_t __i) const {
    return _AtBounds ? (_M_d[__i] + _M_d[__i + 1]) * (_M_b[__i + 1] - _M_b[__i]) / 2
                     : _M_d[__i] * (_M_b[__i + 1] - _M_b[__i]);
  }
  // Replaces all three vectors, so it may also be called on an object whose boundaries are already
  // partly set.
  void _M_default() {
    _M_b.assign({_RealType(0), _RealType(1)});
    _M_d.assign(_S_densities(2), _RealType(1));
    _M_cum.assign(1, _RealType(1));
  }
  // For the constant form a weight is a share of the probability, so it is divided by the
  // interval's width to become a density. Boundaries 0, 2, 3 with weights 1, 1 give 0.5 and 1;
  // _M_init then halves them to 0.25 and 0.5.
  void _M_init_weights() {
    if (!_AtBounds)
      for (size_t __i = 0; __i < _M_d.size(); ++__i) _M_d[__i] /= _M_b[__i + 1] - _M_b[__i];
    _M_init();
  }
  // Scales the densities so the areas sum to 1.
  void _M_init() {
    // Sums areas and not densities, since intervals may differ in width.
    _RealType __sum = 0;
    for (size_t __i = 0; __i + 1 < _M_b.size(); ++__i) __sum += _M_area(__i);
    // The negated test also catches a sum that is not a number. With every density at 1 the total
    // area is the whole width, which is why the sum is set to the last boundary less the first.
    if (!(__sum > 0)) {
      // All weights zero: equal densities.
      for (_RealType& __w : _M_d) __w = 1;
      __sum = _M_b.back() - _M_b.front();
    }
    // Skipping the division when the areas already sum to 1 keeps densities read from a stream
    // exactly as they were.
    if (!__random_sums_to_one(__sum, _M_b.size()))
      for (_RealType& __w : _M_d) __w /= __sum;
    // Built after scaling, from the final densities, with one entry for each interval. For
    // boundaries 0, 2, 3 and densities 0.25, 0.5 the sums are 0.5 and 1.
    _M_cum.clear();
    _RealType __run = 0;
    for (size_t __i = 0; __i + 1 < _M_b.size(); ++__i) _M_cum.push_back(__run += _M_area(__i));
    // Removes what rounding left, so the sums end at exactly 1.
    _M_cum.back() = 1;
  }

  // The boundaries must be ascending, which no constructor checks; _M_cum is one shorter than _M_b
  // and is rebuilt whenever the densities are set.
  vector<_RealType> _M_b;
  vector<_RealType> _M_d;
  vector<_RealType> _M_cum;
};

// -------------------------------------------- piecewise_constant_distribution

// Interval boundaries and a weight per interval, its probability once
// divided by the weights' sum; no intervals is the one interval [0, 1).
template <class _RealType = double>
class piecewise_constant_distribution {
  static_assert(is_floating_point<_RealType>::value, "result_type must be a floating-point type");

 public:
  typedef _RealType result_type;

  // Inherits the constructors of the shared base in its constant form and adds the type name and
  // comparison. The running sums are left out of the comparison, as they follow from the other two
  // vectors.
  class param_type : public __piecewise_param<_RealType, false> {
   public:
    typedef piecewise_constant_distribution distribution_type;
    using __piecewise_param<_RealType, false>::__piecewise_param;
    _TESSEL_PARAM_COMPARE(param_type, __x._M_b == __y._M_b && __x._M_d == __y._M_d)

   private:
    // The distribution reads the boundaries, densities and sums directly; the base keeps them
    // protected.
    friend class piecewise_constant_distribution;
  };

  piecewise_constant_distribution() {}
  template <class _InputItB, class _InputItW>
  piecewise_constant_distribution(_InputItB __firstB, _InputItB __lastB, _InputItW __firstW)
      : _M_param(__firstB, __lastB, __firstW) {}
  template <class _UnaryOperation>
  piecewise_constant_distribution(initializer_list<_RealType> __bl, _UnaryOperation __fw)
      : _M_param(__bl, __fw) {}
  template <class _UnaryOperation>
  piecewise_constant_distribution(size_t __nw, _RealType __xmin, _RealType __xmax,
                                  _UnaryOperation __fw)
      : _M_param(__nw, __xmin, __xmax, __fw) {}
  explicit piecewise_constant_distribution(const param_type& __p) : _M_param(__p) {}
  // No draw leaves anything behind for the next one.
  void reset() {}

  template <class _URNG>
  result_type operator()(_URNG& __g, const param_type& __p) {
    // One uniform value serves twice: it picks the interval, and what is left of it gives the
    // place inside.
    const _RealType __u = __random_unit<_RealType>(__g);
    const size_t __lo = __random_cum_index(__p._M_cum, __u);
    // The probability of all intervals before the chosen one, 0 for the first, which has no
    // earlier sum to read.
    const _RealType __before = __lo == 0 ? _RealType(0) : __p._M_cum[__lo - 1];
    // The remaining probability over the density is the distance into the interval. For boundaries
    // 0, 2, 3, densities 0.25, 0.5 and a draw of 0.75 the interval is the second, and 2 + 0.25 /
    // 0.5 = 2.5.
    const _RealType __r = __p._M_b[__lo] + (__u - __before) / __p._M_d[__lo];
    // Rounding can bring the result up to the upper boundary, which is not part of the interval;
    // the lower one is returned then.
    return __r < __p._M_b[__lo + 1] ? __r : __p._M_b[__lo];
  }

  vector<_RealType> intervals() const { return _M_param.intervals(); }
  vector<_RealType> densities() const { return _M_param.densities(); }
  // The limits are the outer boundaries of the stored parameters; the vector holds at least two.
  result_type min() const { return _M_param._M_b.front(); }
  result_type max() const { return _M_param._M_b.back(); }

  _TESSEL_DISTRIBUTION_COMMON(piecewise_constant_distribution)
  friend bool operator==(const piecewise_constant_distribution& __x,
                         const piecewise_constant_distribution& __y) {
    return __x._M_param == __y._M_param;
  }
  template <class _CharT, class _Traits>
  friend basic_ostream<_CharT, _Traits>& operator<<(basic_ostream<_CharT, _Traits>& __os,
                                                    const piecewise_constant_distribution& __d) {
    // Writes densities and not the weights first given, so reading must go through the constructor
    // that takes densities.
    return __random_piecewise_write(__os, __d.intervals(), __d.densities());
  }
  template <class _CharT, class _Traits>
  friend basic_istream<_CharT, _Traits>& operator>>(basic_istream<_CharT, _Traits>& __is,
                                                    piecewise_constant_distribution& __d) {
    vector<_RealType> __b, __w;
    // The 1 says there is one density fewer than there are boundaries. On failure __d is left
    // alone.
    if (__random_piecewise_read(__is, __b, __w, 1))
      __d.param(param_type(__piecewise_densities(), std::move(__b), std::move(__w)));
    return __is;
  }

 private:
  param_type _M_param;
};

// ---------------------------------------------- piecewise_linear_distribution

// Densities at the boundaries, linear between them, normalised so the
// trapezoids' areas sum to 1.
template <class _RealType = double>
class piecewise_linear_distribution {
  static_assert(is_floating_point<_RealType>::value, "result_type must be a floating-point type");

 public:
  typedef _RealType result_type;

  // The linear form of the shared base: as many densities as boundaries. The comparison omits the
  // running sums, which follow from the other two vectors.
  class param_type : public __piecewise_param<_RealType, true> {
   public:
    typedef piecewise_linear_distribution distribution_type;
    using __piecewise_param<_RealType, true>::__piecewise_param;
    _TESSEL_PARAM_COMPARE(param_type, __x._M_b == __y._M_b && __x._M_d == __y._M_d)

   private:
    friend class piecewise_linear_distribution;
  };

  // One interval from 0 to 1 with density 1 at both ends, which makes the draw uniform.
  piecewise_linear_distribution() {}
  template <class _InputItB, class _InputItW>
  piecewise_linear_distribution(_InputItB __firstB, _InputItB __lastB, _InputItW __firstW)
      : _M_param(__firstB, __lastB, __firstW) {}
  template <class _UnaryOperation>
  piecewise_linear_distribution(initializer_list<_RealType> __bl, _UnaryOperation __fw)
      : _M_param(__bl, __fw) {}
  template <class _UnaryOperation>
  piecewise_linear_distribution(size_t __nw, _RealType __xmin, _RealType __xmax,
                                _UnaryOperation __fw)
      : _M_param(__nw, __xmin, __xmax, __fw) {}
  explicit piecewise_linear_distribution(const param_type& __p) : _M_param(__p) {}
  void reset() {}

  // Picks the interval by area, then inverts the trapezoid's distribution
  // function within it.
  template <class _URNG>
  result_type operator()(_URNG& __g, const param_type& __p) {
    // As in the constant form, one uniform value both picks the interval and gives the place
    // within it.
    const _RealType __u = __random_unit<_RealType>(__g);
    const size_t __lo = __random_cum_index(__p._M_cum, __u);
    // The area still to be covered inside the chosen interval, counted from its left boundary.
    const _RealType __area = __u - (__lo == 0 ? _RealType(0) : __p._M_cum[__lo - 1]);
    const _RealType __b0 = __p._M_b[__lo], __w = __p._M_b[__lo + 1] - __b0;
    const _RealType __d0 = __p._M_d[__lo], __d1 = __p._M_d[__lo + 1];
    // The change of density over the interval divided by its width; negative where the density
    // falls.
    const _RealType __slope = (__d1 - __d0) / __w;
    _RealType __x;
    // The other branch divides by the slope, which loses all accuracy as the slope nears 0. When
    // the density changes by no more than rounding over the interval, it is treated as constant.
    if (fabs(__slope) * __w <= numeric_limits<_RealType>::epsilon() * (__d0 + __d1)) {
      // With a density of 0 there is nothing to divide by, so the left boundary is returned.
      __x = __d0 > 0 ? __area / __d0 : _RealType(0);
    } else {
      // d0 x + slope x^2 / 2 = area
      const _RealType __disc = __d0 * __d0 + 2 * __slope * __area;
      // Where the density falls to 0 at the right end, rounding can put the discriminant just
      // below 0; it is taken as 0 so that the root is defined.
      __x = (sqrt(__disc > 0 ? __disc : _RealType(0)) - __d0) / __slope;
    }
    // Rounding in the root can give a tiny negative distance, which would land before the
    // interval.
    if (__x < 0) __x = 0;
    const _RealType __r = __b0 + __x;
    // Keeps the upper boundary out of the result, as the constant form does.
    return __r < __p._M_b[__lo + 1] ? __r : __b0;
  }

  vector<_RealType> intervals() const { return _M_param.intervals(); }
  vector<_RealType> densities() const { return _M_param.densities(); }
  // The outer boundaries of the stored parameters, not of a set passed to a single call.
  result_type min() const { return _M_param._M_b.front(); }
  result_type max() const { return _M_param._M_b.back(); }

  _TESSEL_DISTRIBUTION_COMMON(piecewise_linear_distribution)
  friend bool operator==(const piecewise_linear_distribution& __x,
                         const piecewise_linear_distribution& __y) {
    return __x._M_param == __y._M_param;
  }
  template <class _CharT, class _Traits>
  friend basic_ostream<_CharT, _Traits>& operator<<(basic_ostream<_CharT, _Traits>& __os,
                                                    const piecewise_linear_distribution& __d) {
    // The text has the same layout as the constant form's, but with a density for each boundary,
    // so the two cannot be read as one another.
    return __random_piecewise_write(__os, __d.intervals(), __d.densities());
  }
  template <class _CharT, class _Traits>
  friend basic_istream<_CharT, _Traits>& operator>>(basic_istream<_CharT, _Traits>& __is,
                                                    piecewise_linear_distribution& __d) {
    vector<_RealType> __b, __w;
    // The 0 says there are as many densities as boundaries. The vectors are moved into the new
    // parameter set only after a complete read.
    if (__random_piecewise_read(__is, __b, __w, 0))
      __d.param(param_type(__piecewise_densities(), std::move(__b), std::move(__w)));
    return __is;
  }

 private:
  param_type _M_param;
};

#undef _TESSEL_PARAM_COMPARE
#undef _TESSEL_DISTRIBUTION_COMMON
#undef _TESSEL_DISTRIBUTION_PARAMS1
#undef _TESSEL_DISTRIBUTION_PARAMS2
#undef _TESSEL_STATELESS_DISTRIBUTION1
#undef _TESSEL_STATELESS_DISTRIBUTION2
#undef _TESSEL_NESTED_DISTRIBUTION1
#undef _TESSEL_NESTED_DISTRIBUTION2

}  // namespace std

#endif
