// Static constant members bound to references, as std::max and std::min
// bind them: before C++17 such a use needs one definition of the member
// outside its class, either in a header (members of templates) or in the
// library (members it exports). Built at -O0 so that every binding stays a
// reference to the object, and linked, which is the check; the values are
// checked against the standard's figures too.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <ios>
#include <limits>
#include <locale>
#include <random>
#include <ratio>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "check.h"

namespace {

// Has no numeric_limits specialization, so it reaches the primary template, whose members are
// false or zero.
struct opaque {};

// The reference parameter is what odr-uses the member.
template <class T, class U>
void row(const T& member, U expected, const char* label) {
  // The expected value is converted to the member's type first, so a literal such as 4u can be
  // compared with a std::size_t or an enumeration without a mixed-sign comparison.
  CHECK_AT(member == T(expected), label);
}

// The label is the member's own spelling. An expression with a comma between template arguments
// needs its own parentheses, or the preprocessor would split it into several arguments; it still
// names the same object inside them.
#define ROW(member, expected) row(member, expected, #member)

// Every constant of one numeric_limits, bound and compared with the value
// read as a constant.
template <class T>
void limits(const char* type) {
  typedef std::numeric_limits<T> L;
  // Copying the values into an array reads them as constants, which needs no definition of the
  // members.
  const bool bools[] = {L::is_specialized,    L::is_signed,       L::is_integer,
                        L::is_exact,          L::has_infinity,    L::has_quiet_NaN,
                        L::has_signaling_NaN, L::has_denorm_loss, L::is_iec559,
                        L::is_bounded,        L::is_modulo,       L::traps,
                        L::tinyness_before};
  // Taking the addresses does need a definition. The order must match that of bools, because the
  // loop pairs the two arrays by index and takes its length from bools alone.
  const bool* bound_bools[] = {&L::is_specialized,    &L::is_signed,       &L::is_integer,
                               &L::is_exact,          &L::has_infinity,    &L::has_quiet_NaN,
                               &L::has_signaling_NaN, &L::has_denorm_loss, &L::is_iec559,
                               &L::is_bounded,        &L::is_modulo,       &L::traps,
                               &L::tinyness_before};
  for (unsigned i = 0; i != sizeof bools / sizeof bools[0]; ++i)
    CHECK_AT(*bound_bools[i] == bools[i], type);
  const int ints[] = {L::digits,       L::digits10,       L::max_digits10, L::radix,
                      L::min_exponent, L::min_exponent10, L::max_exponent, L::max_exponent10};
  // The same pairing for the int members: a new entry goes at the same index in both arrays.
  const int* bound_ints[] = {&L::digits,       &L::digits10,      &L::max_digits10,
                             &L::radix,        &L::min_exponent,  &L::min_exponent10,
                             &L::max_exponent, &L::max_exponent10};
  for (unsigned i = 0; i != sizeof ints / sizeof ints[0]; ++i)
    CHECK_AT(*bound_ints[i] == ints[i], type);
  // The two enumeration members fit neither array, so each is read as a constant and then bound
  // through row.
  const std::float_denorm_style denorm = L::has_denorm;
  const std::float_round_style round = L::round_style;
  row(L::has_denorm, denorm, type);
  row(L::round_style, round, type);
}

void numeric_limits() {
  limits<bool>("bool");
  limits<char>("char");
  limits<signed char>("signed char");
  limits<unsigned short>("unsigned short");
  limits<int>("int");
  // Qualified types have specializations of their own, so their members need definitions too, as
  // for volatile long double below.
  limits<const int>("const int");
  limits<unsigned long>("unsigned long");
  limits<long long>("long long");
  limits<wchar_t>("wchar_t");
  limits<char32_t>("char32_t");
  limits<float>("float");
  limits<double>("double");
  limits<volatile long double>("volatile long double");
  limits<opaque>("a type without limits");

  // std::max takes both arguments by reference, as ordinary programs do. A 64-bit long has 63
  // value bits, and 63 * 0.30103 is about 18.96, which rounds down to 18 digits.
  CHECK_EQ(std::max(0, std::numeric_limits<long>::digits10), 18);
  CHECK_EQ(std::min(100, std::numeric_limits<int>::digits), 31);
  // An unsigned type has no sign bit, so all its bits count as digits.
  ROW(std::numeric_limits<unsigned char>::digits, CHAR_BIT);
  ROW(std::numeric_limits<bool>::digits, 1);
  ROW(std::numeric_limits<bool>::is_modulo, false);
  ROW(std::numeric_limits<unsigned>::is_modulo, true);
  ROW(std::numeric_limits<long long>::digits10, 18);
  // With 64 value bits the product is about 19.27, one whole digit more than the signed type's 18.
  ROW(std::numeric_limits<unsigned long long>::digits10, 19);
  ROW(std::numeric_limits<float>::digits, 24);
  // Digits needed to read a value back exactly: 1 + 24 * 0.30103 is about 8.2, rounded up to 9.
  // For double, 53 bits give about 16.95, hence 17.
  ROW(std::numeric_limits<float>::max_digits10, 9);
  ROW(std::numeric_limits<double>::digits, 53);
  ROW(std::numeric_limits<double>::max_digits10, 17);
  ROW(std::numeric_limits<double>::max_exponent10, 308);
  ROW(std::numeric_limits<double>::is_iec559, true);
  ROW(std::numeric_limits<double>::has_denorm, std::denorm_present);
  ROW(std::numeric_limits<double>::round_style, std::round_to_nearest);
  // Integer division drops the fraction, unlike the rounding to nearest of double above.
  ROW(std::numeric_limits<int>::round_style, std::round_toward_zero);
  ROW(std::numeric_limits<opaque>::is_specialized, false);
  ROW(std::numeric_limits<opaque>::digits, 0);
}

void traits_and_ratios() {
  ROW(std::true_type::value, true);
  ROW((std::is_same<int, int>::value), true);
  // Dimensions count from 0, so index 1 is the inner 4, not the outer 3.
  ROW((std::extent<int[3][4], 1>::value), 4u);
  ROW(std::rank<int[3][4]>::value, 2u);
  ROW(std::alignment_of<std::int64_t>::value, alignof(std::int64_t));
  ROW((std::tuple_size<std::tuple<int, char, long>>::value), 3u);
  ROW((std::tuple_size<const std::pair<int, char>>::value), 2u);
  ROW(std::milli::num, 1);
  ROW(std::milli::den, 1000);
  // Ratios are stored in lowest terms with a positive denominator: 6/-4 is divided by 2 and the
  // sign moves to the numerator, giving -3/2.
  ROW((std::ratio<6, -4>::num), -3);
  ROW((std::ratio<6, -4>::den), 2);
  // 1/3 + 1/6 is 3/6, and the sum must come out reduced to 1/2.
  ROW((std::ratio_add<std::ratio<1, 3>, std::ratio<1, 6>>::num), 1);
  ROW((std::ratio_add<std::ratio<1, 3>, std::ratio<1, 6>>::den), 2);
  // 1/1000 is greater than 1/1000000, so "less" is false.
  ROW((std::ratio_less<std::milli, std::micro>::value), false);
  ROW(std::chrono::milliseconds::period::den, 1000);
#if __cplusplus >= 201703L
  // The member exists only from C++17 on, so earlier modes must skip the row.
  ROW(std::atomic<int>::is_always_lock_free, true);
#endif
}

// These parameters are fixed by the standard because they determine the sequence a seed produces;
// a wrong one would change the output of programs that rely on it.
void engines() {
  ROW(std::minstd_rand::multiplier, 48271u);
  ROW(std::minstd_rand::increment, 0u);
  // This is 2^31 - 1, the largest value of a signed 32-bit integer.
  ROW(std::minstd_rand::modulus, 2147483647u);
  ROW(std::minstd_rand0::default_seed, 1u);
  ROW(std::mt19937::word_size, 32u);
  ROW(std::mt19937::state_size, 624u);
  ROW(std::mt19937::shift_size, 397u);
  ROW(std::mt19937::mask_bits, 31u);
  ROW(std::mt19937::xor_mask, 0x9908b0dfu);
  ROW(std::mt19937::tempering_u, 11u);
  ROW(std::mt19937::tempering_d, 0xffffffffu);
  ROW(std::mt19937::tempering_s, 7u);
  ROW(std::mt19937::tempering_b, 0x9d2c5680u);
  ROW(std::mt19937::tempering_t, 15u);
  ROW(std::mt19937::tempering_c, 0xefc60000u);
  ROW(std::mt19937::tempering_l, 18u);
  ROW(std::mt19937::initialization_multiplier, 1812433253u);
  ROW(std::mt19937::default_seed, 5489u);
  // The 64-bit engine's constants don't fit in 32 bits, hence the ull suffix.
  ROW(std::mt19937_64::xor_mask, 0xb5026f5aa96619e9ull);
  ROW(std::mt19937_64::word_size, 64u);
  ROW(std::ranlux24_base::word_size, 24u);
  ROW(std::ranlux24_base::short_lag, 10u);
  ROW(std::ranlux48_base::long_lag, 12u);
  ROW(std::ranlux24_base::default_seed, 19780503u);
  // From here on the engines are adaptors: the block sizes and the table size belong to the
  // wrapper, not to the generator inside it.
  ROW(std::ranlux24::block_size, 223u);
  ROW(std::ranlux48::used_block, 11u);
  ROW(std::knuth_b::table_size, 256u);
}

// Members the library defines: exported objects.
void library_members() {
  // Each character type has its own npos object, so each needs its own row.
  ROW(std::string::npos, std::size_t(-1));
  ROW(std::wstring::npos, std::size_t(-1));
  ROW(std::u16string::npos, std::size_t(-1));
  ROW(std::u32string::npos, std::size_t(-1));
  // Compared with itself, because the bit values are the library's choice; the row matters for
  // binding the member, which must resolve at link time.
  ROW(std::ios_base::boolalpha, std::ios_base::boolalpha);
  ROW(std::ios_base::badbit, std::ios_base::badbit);
  ROW(std::ios_base::binary, std::ios_base::binary);
  ROW(std::ios_base::cur, std::ios_base::cur);
  // none is the empty mask, so the larger of the two is ctype.
  CHECK_EQ(std::max(std::locale::ctype, std::locale::none), std::locale::ctype);
  ROW(std::locale::all, std::locale::ctype | std::locale::numeric | std::locale::collate |
                            std::locale::time | std::locale::monetary | std::locale::messages);
  ROW(std::ctype_base::alnum, std::ctype_base::alpha | std::ctype_base::digit);
  ROW(std::ctype_base::graph, std::ctype_base::alnum | std::ctype_base::punct);
  // One entry for each value of an unsigned char: 1 << 8 is 256.
  ROW(std::ctype<char>::table_size, 1u << CHAR_BIT);
  // The value repeats the second template argument, so both settings are covered.
  ROW((std::moneypunct<char, true>::intl), true);
  ROW((std::moneypunct<wchar_t, false>::intl), false);
  ROW((std::moneypunct_byname<char, false>::intl), false);
#if __cplusplus < 201703L
  // From C++17 on these are inline as well, and a program's own copy would
  // stand beside the library's (which the sanitizer build reports).
  ROW(std::chrono::system_clock::is_steady, false);
  ROW(std::chrono::steady_clock::is_steady, true);
  // This library's high-resolution clock is not steady, so it may be adjusted while running.
  ROW(std::chrono::high_resolution_clock::is_steady, false);
#endif
}

}  // namespace

// A member without a definition stops the build at the link, so these calls run only once every
// binding has resolved; what is left to check is the values.
int main() {
  numeric_limits();
  traits_and_ratios();
  engines();
  library_members();
  return check::report();
}
