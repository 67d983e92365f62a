// Known answers for the hashes of strings, error codes and long double,
// computed by an independent implementation: std::hash of a string is the
// seeded byte hash of its characters and std::tr1::hash is 64-bit FNV-1a,
// the same under both string ABIs. Every integral type has a hash, the
// 128-bit ones included, and hashing is the value for the ones that fit.
#define _TESSEL_USE_CXX11_ABI 1
#include <__tessel/hash_bytes.h>
#include <float.h>
#include <math.h>
#include <string.h>

#include <new>
#include <string>
#include <system_error>
#include <type_traits>
#include <tr1/functional_hash.h>

#include "check.h"
#include "hash.h"

namespace {

template <class CharT>
struct StringCase {
  const char* label;
  const CharT* chars;
  size_t size;
  size_t murmur;  // std::hash
  size_t fnv;     // std::tr1::hash
};

const StringCase<char> kNarrow[] = {
    {"empty", "", 0, 0x553e93901e462a6eULL, 0xcbf29ce484222325ULL},
    {"hello", "hello", 5, 0x26553298fdbe39c8ULL, 0xa430d84680aabd0bULL},
    // Bytes >= 0x80: taken as unsigned, also where char is signed.
    {"high bytes", "\xff\x80 abc", 6, 0xd6f623d55acd76f9ULL, 0x42eef130e764007aULL},
    // Two words and a tail.
    {"17 bytes", "0123456789abcdef!", 17, 0x3342474da4e141faULL, 0x353d58cf45a6a154ULL},
};

// Each wchar_t is hashed as its four bytes in memory order: L"A" is
// 0x41, 0, 0, 0.
const StringCase<wchar_t> kWide[] = {
    {"L\"A\"", L"A", 1, 0xd3ab66d9e93ac6a5ULL, 0xabd5cc8cd5077ba4ULL},
    {"L\"\\xe9\\x80\"", L"\xe9\x80", 2, 0xbcc8f9363141ecb9ULL, 0xe109caed2f554cccULL},
    {"L\"hello\"", L"hello", 5, 0x15c63a11e7d57e6aULL, 0x8762b9d40c3d1dc7ULL},
};

template <class CharT>
void strings(const StringCase<CharT>* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const StringCase<CharT>& c = cases[i];
    const std::basic_string<CharT> s(c.chars, c.size);
    CHECK_AT(std::hash<std::basic_string<CharT>>()(s) == c.murmur, c.label);
    CHECK_AT(std::tr1::hash<std::basic_string<CharT>>()(s) == c.fnv, c.label);
    const Hashes cow = cow_unit::hashes(c.chars, c.size);
    CHECK_AT(cow.std_value == c.murmur && cow.std_ref == c.murmur, c.label);
    CHECK_AT(cow.tr1_value == c.fnv && cow.tr1_ref == c.fnv, c.label);
  }
}

void error_codes() {
  const std::error_category& gen = std::generic_category();
  const std::error_category& sys = std::system_category();
  const std::hash<std::error_code> h;

  // The value's four bytes, then the category pointer's eight seeded with
  // their hash.
  const int value = EACCES;
  const void* cat = &gen;
  const size_t want =
      std::_Hash_bytes(&cat, sizeof cat, std::_Hash_bytes(&value, sizeof value, 0xc70f6907));

  // Codes whose padding holds different garbage hash alike.
  alignas(std::error_code) unsigned char a[sizeof(std::error_code)], b[sizeof(std::error_code)];
  memset(a, 0xaa, sizeof a);
  memset(b, 0x55, sizeof b);
  const std::error_code* ca = ::new (a) std::error_code(value, gen);
  const std::error_code* cb = ::new (b) std::error_code(value, gen);
  CHECK(memcmp(a, b, sizeof a) != 0);
  CHECK(h(*ca) == want);
  CHECK(h(*cb) == want);

  CHECK(h(std::error_code(value, sys)) != want);
  CHECK(h(std::error_code(value + 1, gen)) != want);
}

struct LongDoubleCase {
  const char* label;
  long double value;
  size_t hash;
};

// hi + e * 0x3ffffffffffff + lo, with v = m * 2^e, hi and lo the first and
// second 64 bits of the mantissa (a negative one folded by -(m + 0.5)).
const LongDoubleCase kLongDouble[] = {
    {"0", 0.0L, 0},
    {"-0", -0.0L, 0},
    {"1", 1.0L, 0x8003ffffffffffffULL},
    {"-1", -1.0L, 0x0003ffffffffffffULL},
    {"2", 2.0L, 0x8007fffffffffffeULL},
    {"3", 3.0L, 0xc007fffffffffffeULL},
    {"-3", -3.0L, 0x4007fffffffffffeULL},
    {"0.5", 0.5L, 0x8000000000000000ULL},
    {"2^-10", 0x1p-10L, 0x7fdc000000000009ULL},
    {"-2^-10", -0x1p-10L, 0xffdc000000000009ULL},
    {"2^100", 0x1p100L, 0x8193ffffffffff9bULL},
#if __LDBL_MANT_DIG__ == 113
    // More than 64 significant bits: only the 128-bit format holds them.
    {"1 + 2^-100", 1.0L + 0x1p-100L, 0x8004000007ffffffULL},
    {"-(1 + 2^-100)", -(1.0L + 0x1p-100L), 0x0004000007ffffffULL},
    {"0.1 (113 bits)", 0.1L, 0x998d99999999cccfULL},
#elif __LDBL_MANT_DIG__ == 64
    {"0.1 (64 bits)", 0.1L, 0xccc0ccccccccccd0ULL},
#endif
};

void long_doubles() {
  for (const LongDoubleCase& c : kLongDouble) {
    CHECK_AT(std::hash<long double>()(c.value) == c.hash, c.label);
    CHECK_AT(std::tr1::hash<long double>()(c.value) == c.hash, c.label);
  }
  // No mantissa to take: any answer, but a steady one and a normal return.
  const long double odd[] = {HUGE_VALL, -HUGE_VALL, __builtin_nanl(""), -__builtin_nanl("")};
  for (long double v : odd) CHECK(std::hash<long double>()(v) == std::hash<long double>()(v));
}

// Each type is_integral accepts: enabled, noexcept, the identity for the
// types that fit in size_t.
template <class T>
void integral_hash(const char* label) {
  static_assert(std::is_integral<T>::value, "");
  static_assert(std::is_default_constructible<std::hash<T>>::value, "");
  static_assert(noexcept(std::hash<T>()(T())), "");
  static_assert(std::is_same<decltype(std::hash<T>()(T())), size_t>::value, "");
  CHECK_AT(std::hash<T>()(T(1)) == 1 && std::hash<T>()(T(0)) == 0, label);
}

void integrals() {
  integral_hash<bool>("bool");
  integral_hash<char>("char");
  integral_hash<signed char>("signed char");
  integral_hash<unsigned char>("unsigned char");
  integral_hash<wchar_t>("wchar_t");
  integral_hash<char16_t>("char16_t");
  integral_hash<char32_t>("char32_t");
  integral_hash<short>("short");
  integral_hash<unsigned short>("unsigned short");
  integral_hash<int>("int");
  integral_hash<unsigned>("unsigned");
  integral_hash<long>("long");
  integral_hash<unsigned long>("unsigned long");
  integral_hash<long long>("long long");
  integral_hash<unsigned long long>("unsigned long long");
  integral_hash<__int128>("__int128");
  integral_hash<unsigned __int128>("unsigned __int128");
  // The high half counts.
  const unsigned __int128 one = 1;
  CHECK(std::hash<unsigned __int128>()(one << 64) != std::hash<unsigned __int128>()(0));
  CHECK(std::hash<unsigned __int128>()(one << 64 | 5) != std::hash<unsigned __int128>()(5));
  CHECK(std::hash<__int128>()(-1) == std::hash<unsigned __int128>()(~(one - 1)));
}

}  // namespace

int main() {
  integrals();
  strings(kNarrow, sizeof kNarrow / sizeof kNarrow[0]);
  strings(kWide, sizeof kWide / sizeof kWide[0]);
  error_codes();
  long_doubles();
  return check::report();
}
