// std::hash: the primary template and the specialisations for the
// fundamental types. Strings, error codes and other library types add
// their own next to the type.
#ifndef _TESSEL_FUNCTIONAL_HASH_H
#define _TESSEL_FUNCTIONAL_HASH_H

#include <__tessel/config.h>
#include <__tessel/hash_bytes.h>
#include <cstddef>
#include <type_traits>

namespace std {

// Each specialisation names its argument and result types until C++20,
// which removes them.
#if __cplusplus <= 201703L
#define _TESSEL_HASH_TYPES(_Arg) \
  typedef size_t result_type;    \
  typedef _Arg argument_type;
#else
#define _TESSEL_HASH_TYPES(_Arg)
#endif

// A type without a hash gets a disabled specialisation: it cannot be
// constructed, so that code can detect that the type is not hashable.
template <class _Tp, bool = is_enum<_Tp>::value>
struct __hash_enum {
  __hash_enum() = delete;
  __hash_enum(const __hash_enum&) = delete;
  __hash_enum& operator=(const __hash_enum&) = delete;
};

template <class _Tp>
struct __hash_enum<_Tp, true> {
  _TESSEL_HASH_TYPES(_Tp)
  size_t operator()(_Tp __v) const noexcept {
    return static_cast<size_t>(static_cast<typename underlying_type<_Tp>::type>(__v));
  }
};

template <class _Tp>
struct hash : __hash_enum<_Tp> {};

template <class _Tp>
struct hash<_Tp*> {
  _TESSEL_HASH_TYPES(_Tp*)
  size_t operator()(_Tp* __p) const noexcept { return reinterpret_cast<size_t>(__p); }
};

// Integers hash to their own value.
#define _TESSEL_HASH_IDENTITY(_Tp)                                                 \
  template <>                                                                      \
  struct hash<_Tp> {                                                               \
    _TESSEL_HASH_TYPES(_Tp)                                                        \
    size_t operator()(_Tp __v) const noexcept { return static_cast<size_t>(__v); } \
  };
_TESSEL_HASH_IDENTITY(bool)
_TESSEL_HASH_IDENTITY(char)
_TESSEL_HASH_IDENTITY(signed char)
_TESSEL_HASH_IDENTITY(unsigned char)
_TESSEL_HASH_IDENTITY(wchar_t)
#if defined(__cpp_char8_t)
_TESSEL_HASH_IDENTITY(char8_t)
#endif
_TESSEL_HASH_IDENTITY(char16_t)
_TESSEL_HASH_IDENTITY(char32_t)
_TESSEL_HASH_IDENTITY(short)
_TESSEL_HASH_IDENTITY(int)
_TESSEL_HASH_IDENTITY(long)
_TESSEL_HASH_IDENTITY(long long)
_TESSEL_HASH_IDENTITY(unsigned short)
_TESSEL_HASH_IDENTITY(unsigned int)
_TESSEL_HASH_IDENTITY(unsigned long)
_TESSEL_HASH_IDENTITY(unsigned long long)
#undef _TESSEL_HASH_IDENTITY

// The 128-bit integers fold their high half in: small values still hash
// to themselves, and values differing above bit 63 differ.
template <>
struct hash<unsigned __int128> {
  _TESSEL_HASH_TYPES(unsigned __int128)
  size_t operator()(unsigned __int128 __v) const noexcept {
    return static_cast<size_t>(__v) ^ static_cast<size_t>(__v >> 64);
  }
};
template <>
struct hash<__int128> {
  _TESSEL_HASH_TYPES(__int128)
  size_t operator()(__int128 __v) const noexcept {
    return hash<unsigned __int128>()(static_cast<unsigned __int128>(__v));
  }
};

template <>
struct hash<decltype(nullptr)> {
  _TESSEL_HASH_TYPES(decltype(nullptr))
  size_t operator()(decltype(nullptr)) const noexcept { return 0; }
};

// The seed every hash of bytes in the library starts from.
enum : size_t { __hash_seed = 0xc70f6907UL };

// A string or a view: the bytes of its characters, so that a string hashes
// the same under both string ABIs and as its view.
template <class _Seq>
struct __char_seq_hash {
  _TESSEL_HASH_TYPES(_Seq)
  size_t operator()(const _Seq& __s) const noexcept {
    return _Hash_bytes(__s.data(), __s.size() * sizeof(typename _Seq::value_type), __hash_seed);
  }
};

// float and double hash their bytes; both zeros hash to 0, as they compare
// equal.
template <>
struct hash<float> {
  _TESSEL_HASH_TYPES(float)
  size_t operator()(float __v) const noexcept {
    return __v != 0.0f ? _Hash_bytes(&__v, sizeof(__v), __hash_seed) : 0;
  }
};

template <>
struct hash<double> {
  _TESSEL_HASH_TYPES(double)
  size_t operator()(double __v) const noexcept {
    return __v != 0.0 ? _Hash_bytes(&__v, sizeof(__v), __hash_seed) : 0;
  }
};

// Computed from the value (mantissa and exponent), not from its bytes: the
// 80-bit format has padding, and a value has more than one encoding.
template <>
struct hash<long double> {
  _TESSEL_HASH_TYPES(long double)
  size_t operator()(long double __v) const noexcept;
};

}  // namespace std

#endif
