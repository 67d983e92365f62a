// The classic and a named locale hold all 48 facets, every id at its fixed
// index: the single and small-buffer forms first, in groups per character
// type, the copy-on-write twins last. The classic locale is built before
// anything else draws an index. Each twin has a stand-in of the other ABI.
#include <stddef.h>

#include <locale>
#include <stdexcept>

#include "check.h"
#include "locale/locale_core.h"

using core = __zarn_cxx::__locale_core;

// The copy-on-write twins' ids, named by their symbols: this unit sees the
// small-buffer classes only.
#define COW_ID(name, sym) extern std::locale::id name __asm__(sym)
COW_ID(cow_numpunct_c, "_ZNSt8numpunctIcE2idE");
COW_ID(cow_collate_c, "_ZNSt7collateIcE2idE");
COW_ID(cow_moneypunct_c, "_ZNSt10moneypunctIcLb0EE2idE");
COW_ID(cow_moneypunct_ci, "_ZNSt10moneypunctIcLb1EE2idE");
COW_ID(cow_money_get_c, "_ZNSt9money_getIcSt19istreambuf_iteratorIcSt11char_traitsIcEEE2idE");
COW_ID(cow_money_put_c, "_ZNSt9money_putIcSt19ostreambuf_iteratorIcSt11char_traitsIcEEE2idE");
COW_ID(cow_time_get_c, "_ZNSt8time_getIcSt19istreambuf_iteratorIcSt11char_traitsIcEEE2idE");
COW_ID(cow_messages_c, "_ZNSt8messagesIcE2idE");
COW_ID(cow_numpunct_w, "_ZNSt8numpunctIwE2idE");
COW_ID(cow_collate_w, "_ZNSt7collateIwE2idE");
COW_ID(cow_moneypunct_w, "_ZNSt10moneypunctIwLb0EE2idE");
COW_ID(cow_moneypunct_wi, "_ZNSt10moneypunctIwLb1EE2idE");
COW_ID(cow_money_get_w, "_ZNSt9money_getIwSt19istreambuf_iteratorIwSt11char_traitsIwEEE2idE");
COW_ID(cow_money_put_w, "_ZNSt9money_putIwSt19ostreambuf_iteratorIwSt11char_traitsIwEEE2idE");
COW_ID(cow_time_get_w, "_ZNSt8time_getIwSt19istreambuf_iteratorIwSt11char_traitsIwEEE2idE");
COW_ID(cow_messages_w, "_ZNSt8messagesIwE2idE");

namespace {

template <class C>
struct per_char {
  static const std::locale::id* const ids[14];
};
template <class C>
const std::locale::id* const per_char<C>::ids[14] = {
    &std::ctype<C>::id,
    &std::codecvt<C, char, mbstate_t>::id,
    &std::numpunct<C>::id,
    &std::num_get<C>::id,
    &std::num_put<C>::id,
    &std::collate<C>::id,
    &std::moneypunct<C, false>::id,
    &std::moneypunct<C, true>::id,
    &std::money_get<C>::id,
    &std::money_put<C>::id,
    &std::__timepunct<C>::id,
    &std::time_get<C>::id,
    &std::time_put<C>::id,
    &std::messages<C>::id,
};

const std::locale::id* const converters[4] = {
    &std::codecvt<char16_t, char, mbstate_t>::id,
    &std::codecvt<char32_t, char, mbstate_t>::id,
    &std::codecvt<char16_t, char8_t, mbstate_t>::id,
    &std::codecvt<char32_t, char8_t, mbstate_t>::id,
};

const std::locale::id* const twins[16] = {
    &cow_numpunct_c,  &cow_collate_c,     &cow_moneypunct_c, &cow_moneypunct_ci,
    &cow_money_get_c, &cow_money_put_c,   &cow_time_get_c,   &cow_messages_c,
    &cow_numpunct_w,  &cow_collate_w,     &cow_moneypunct_w, &cow_moneypunct_wi,
    &cow_money_get_w, &cow_money_put_w,   &cow_time_get_w,   &cow_messages_w,
};

void check_layout(const std::locale& l, const char* which) {
  const core::_Impl* impl = core::impl(l);
  CHECK_AT(core::slots(impl) == 48, which);
  for (size_t s = 0; s < core::slots(impl); ++s)
    CHECK_AT(core::facet_at(impl, s) != nullptr, which);
}

// Every twinned facet has a stand-in of the other string ABI, made over
// the classic locale's facet of each side; any other id is refused.
void shims() {
  const core::_Impl* impl = core::impl(std::locale::classic());
  const size_t twin_of[8] = {2, 5, 6, 7, 8, 9, 11, 13};  // in per_char<C>::ids
  for (size_t t = 0; t < 16; ++t) {
    const std::locale::id* sso = (t < 8 ? per_char<char>::ids : per_char<wchar_t>::ids)[twin_of[t % 8]];
    const std::locale::id* cow = twins[t];
    char row[16];
    snprintf(row, sizeof row, "twin %zu", t);
    const std::locale::facet* old_side = core::make_old_abi_shim(core::facet_at(impl, sso->_M_id()), cow);
    const std::locale::facet* new_side = core::make_new_abi_shim(core::facet_at(impl, cow->_M_id()), sso);
    CHECK_AT(old_side != nullptr && new_side != nullptr, row);
    core::destroy(old_side);
    core::destroy(new_side);
  }
  try {
    core::make_old_abi_shim(core::facet_at(impl, std::ctype<char>::id._M_id()), &std::ctype<char>::id);
    CHECK(false);
  } catch (const std::logic_error& e) {
    CHECK_STR(e.what(), "cannot create shim for unknown locale::facet");
  }
}

}  // namespace

int main() {
  const std::locale& classic = std::locale::classic();
  const std::locale::id* order[48];
  size_t n = 0;
  for (const std::locale::id* i : per_char<char>::ids) order[n++] = i;
  for (const std::locale::id* i : per_char<wchar_t>::ids) order[n++] = i;
  for (const std::locale::id* i : converters) order[n++] = i;
  for (const std::locale::id* i : twins) order[n++] = i;
  for (size_t k = 0; k < 48; ++k) {
    char row[16];
    snprintf(row, sizeof row, "index %zu", k);
    CHECK_AT(order[k]->_M_id() == k, row);
  }
  check_layout(classic, "classic");
  check_layout(std::locale("de_DE.UTF-8"), "de_DE");
  shims();
  return check::report();
}
