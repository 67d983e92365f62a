// Facets of one string ABI for every twinned id (built once per ABI).
#include "abi_half.h"

#include <locale>

#include "layout_half.h"

namespace ABI_HALF {

namespace {

// One counter for every facet type of this ABI; being internal to the unit, each build of the half
// has its own.
int dead_count;

template <class F>
struct counted : F {
  // Zero initial references leave ownership to the locales, so the last one to release the facet
  // deletes it.
  counted() : F(size_t(0)) {}
  ~counted() override { ++dead_count; }
};

template <class F>
F* make() {
  return new counted<F>;
}

template <class C>
const std::locale::facet* per_char(size_t t) {
  switch (t) {
    case 0:
      return make<std::numpunct<C> >();
    case 1:
      return make<std::collate<C> >();
    case 2:
      return make<std::moneypunct<C, false> >();
    case 3:
      return make<std::moneypunct<C, true> >();
    case 4:
      return make<std::money_get<C> >();
    case 5:
      return make<std::money_put<C> >();
    case 6:
      return make<std::time_get<C> >();
    default:
      return make<std::messages<C> >();
  }
}

template <class C>
std::locale install(const std::locale& l, size_t t) {
  // Repeats the switch of per_char because the locale constructor takes the id from the facet's
  // static type, which a plain facet pointer has lost. Both switches must keep the same order.
  switch (t) {
    case 0:
      return std::locale(l, make<std::numpunct<C> >());
    case 1:
      return std::locale(l, make<std::collate<C> >());
    case 2:
      return std::locale(l, make<std::moneypunct<C, false> >());
    case 3:
      return std::locale(l, make<std::moneypunct<C, true> >());
    case 4:
      return std::locale(l, make<std::money_get<C> >());
    case 5:
      return std::locale(l, make<std::money_put<C> >());
    case 6:
      return std::locale(l, make<std::time_get<C> >());
    default:
      return std::locale(l, make<std::messages<C> >());
  }
}

}  // namespace

const std::locale::facet* counted_facet(size_t t) {
  // Twins 0 to 7 are char and 8 to 15 wchar_t: 9 becomes case 1 of the wchar_t set, collate.
  return t < 8 ? per_char<char>(t) : per_char<wchar_t>(t - 8);
}

int dead() { return dead_count; }

std::locale with_own(const std::locale& l, size_t t) {
  return t < 8 ? install<char>(l, t) : install<wchar_t>(l, t - 8);
}

}  // namespace ABI_HALF
