// The C-library locale handles facets keep, and numerals in the "C" locale.
#include <locale>
#include <stdexcept>

#include "check.h"

namespace {

// Re-exports the static handle functions of std::locale::facet, which are protected there, so that
// the free functions below can call them by name. No Glue object is ever made.
struct Glue : std::locale::facet {
  using facet::_S_clone_c_locale;
  using facet::_S_create_c_locale;
  using facet::_S_destroy_c_locale;
  using facet::_S_get_c_locale;
  using facet::_S_get_c_name;
  using facet::_S_lc_ctype_c_locale;
};

void handles() {
  std::__c_locale shared = Glue::_S_get_c_locale();
  // The shared "C" handle is one object: a second call must give the same pointer, and the pointer
  // is compared again after the attempt to destroy it.
  CHECK(shared != nullptr);
  CHECK(shared == Glue::_S_get_c_locale());
  Glue::_S_destroy_c_locale(shared);  // refused: the shared handle stays
  CHECK(Glue::_S_get_c_locale() == shared);
  std::__c_locale none = nullptr;
  Glue::_S_destroy_c_locale(none);
  CHECK_STR(Glue::_S_get_c_name(), "C");

  // Starts non-null so that the null check after the handler proves the failed creation overwrote
  // it.
  std::__c_locale bad = reinterpret_cast<std::__c_locale>(1);
  try {
    Glue::_S_create_c_locale(bad, "xx_XX.bogus");
    CHECK(false);
  } catch (const std::runtime_error& e) {
    CHECK_STR(e.what(), "locale::facet::_S_create_c_locale name not valid");
  }
  CHECK(bad == nullptr);

  std::__c_locale c;
  Glue::_S_create_c_locale(c, "C.UTF-8");
  // The clone is a separate handle with its own lifetime: destroying it must leave c usable for
  // the next call.
  std::__c_locale copy = Glue::_S_clone_c_locale(c);
  CHECK(copy != nullptr && copy != c);
  Glue::_S_destroy_c_locale(copy);
  try {
    Glue::_S_lc_ctype_c_locale(c, "xx_XX.bogus");
    CHECK(false);
  } catch (const std::runtime_error& e) {
    CHECK_STR(e.what(), "locale::facet::_S_lc_ctype_c_locale newlocale error");
  }
  // The failed call above did not take c over, so it is still released here, once.
  Glue::_S_destroy_c_locale(c);
}

// Starting v at 99, which no row expects, shows that a result was stored even when parsing fails.
template <class T>
void convert(const char* s, T want, std::_Ios_Iostate want_err, const char* row) {
  T v = T(99);
  std::_Ios_Iostate err = std::_S_eofbit;  // only ever replaced by failbit
  std::__convert_to_v(s, v, err, Glue::_S_get_c_locale());
  CHECK_AT(v == want, row);
  CHECK_AT(err == want_err, row);
}

void numerals() {
  const std::_Ios_Iostate keep = std::_S_eofbit, fail = std::_S_failbit;
  convert<double>("0.5", 0.5, keep, "0.5");
  convert<double>("-2.25e2", -225.0, keep, "exponent");
  convert<double>("1e400", __DBL_MAX__, fail, "overflow");
  convert<double>("-1e400", -__DBL_MAX__, fail, "negative overflow");
  // The whole string must be a numeral: the leading 12 is dropped and 0 stored.
  convert<double>("12abc", 0.0, fail, "trailing text");
  convert<double>("", 0.0, fail, "empty");
  // Too small for a double gives 0 without failbit, unlike overflow, which clamps to the largest
  // finite value and fails.
  convert<double>("1e-400", 0.0, keep, "underflow");
  // 1e39 fits a double but exceeds the float maximum of about 3.4e38, so the range is that of the
  // target type.
  convert<float>("1e39", __FLT_MAX__, fail, "float overflow");
  convert<float>("-1e39", -__FLT_MAX__, fail, "float negative overflow");
  convert<float>("1.5", 1.5f, keep, "float");
  convert<long double>("1e5000", __LDBL_MAX__, fail, "long double overflow");
  convert<long double>("-1e5000", -__LDBL_MAX__, fail, "long double negative overflow");
  convert<long double>("0.25", 0.25L, keep, "long double");
  convert<long double>("x", 0.0L, fail, "long double junk");
  // inf and nan are numerals of the C library too; an explicit infinity
  // counts as out of range.
  convert<double>("inf", __DBL_MAX__, fail, "inf");
}

}  // namespace

int main() {
  handles();
  numerals();
  return check::report();
}
