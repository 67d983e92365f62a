// The classic and a named locale hold all 48 facets, every id at its fixed
// index: the single and small-buffer forms first, in groups per character
// type, the copy-on-write twins last. The classic locale is built before
// anything else draws an index. Each twin has a stand-in of the other ABI
// that keeps the facet it wraps; combining categories takes every facet of
// them from the right locale, twins included.
#include <stddef.h>
#include <stdio.h>

#include <locale>
#include <stdexcept>
#include <string>

#include "check.h"
#include "layout_half.h"
#include "locale/locale_core.h"
#include "locale/punct_shims.h"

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
    &cow_numpunct_c,  &cow_collate_c,   &cow_moneypunct_c, &cow_moneypunct_ci,
    &cow_money_get_c, &cow_money_put_c, &cow_time_get_c,   &cow_messages_c,
    &cow_numpunct_w,  &cow_collate_w,   &cow_moneypunct_w, &cow_moneypunct_wi,
    &cow_money_get_w, &cow_money_put_w, &cow_time_get_w,   &cow_messages_w,
};

// Per index of per_char<C>::ids: the category mask bit of the facet.
const int category_of[14] = {1, 1, 2, 2, 2, 4, 16, 16, 16, 16, 8, 8, 8, 32};
// Per index of twins: the index of the small-buffer twin in per_char<C>::ids.
const size_t twin_of[8] = {2, 5, 6, 7, 8, 9, 11, 13};

// Every slot by index: its category, and for a twin the other form's slot.
struct slot_info {
  int category;
  bool cow;
  size_t twin;  // 48 for a facet that exists once
};
slot_info slot_table[48];

void fill_slot_table() {
  for (size_t c = 0; c < 2; ++c)
    for (size_t k = 0; k < 14; ++k) slot_table[c * 14 + k] = {category_of[k], false, 48};
  for (size_t k = 28; k < 32; ++k) slot_table[k] = {1, false, 48};
  for (size_t t = 0; t < 16; ++t) {
    const size_t sso = (t / 8) * 14 + twin_of[t % 8];
    slot_table[32 + t] = {slot_table[sso].category, true, sso};
    slot_table[sso].twin = 32 + t;
  }
}

const std::locale::facet* wrapped(const std::locale::facet* f) {
  return __zarn_cxx::facet_shims::wrapped(f);
}

void check_layout(const std::locale& l, const char* which) {
  const core::_Impl* impl = core::impl(l);
  CHECK_AT(core::slots(impl) == 48, which);
  for (size_t s = 0; s < core::slots(impl); ++s) {
    const std::locale::facet* f = core::facet_at(impl, s);
    // Both forms of every twin are the locale's own facets, not stand-ins.
    CHECK_AT(f != nullptr && !wrapped(f), which);
    if (slot_table[s].twin < 48) CHECK_AT(f != core::facet_at(impl, slot_table[s].twin), which);
  }
}

// The classic locale's punctuation caches are found under both twins' slots,
// the time caches under their one slot; nothing else has a cache yet.
void check_classic_caches() {
  const core::_Impl* impl = core::impl(std::locale::classic());
  for (size_t s = 0; s < 48; ++s) {
    char row[32];
    snprintf(row, sizeof row, "cache %zu", s);
    const size_t k = s < 28 ? s % 14 : 14;
    const bool punct = k == 2 || k == 6 || k == 7;
    const bool twin_of_punct =
        slot_table[s].cow && (slot_table[s].twin % 14 == 2 || slot_table[s].twin % 14 == 6 ||
                              slot_table[s].twin % 14 == 7);
    if (punct || twin_of_punct)
      CHECK_AT(core::cache_at(impl, s) &&
                   core::cache_at(impl, s) == core::cache_at(impl, slot_table[s].twin),
               row);
    else
      CHECK_AT((core::cache_at(impl, s) != nullptr) == (k == 10), row);
  }
}

// Every twinned facet has a stand-in of the other string ABI, made over a
// facet of each side: it holds the one reference to it, so the facet lives
// exactly as long as the stand-in. A stand-in of the stand-in is the
// facet itself; any other id is refused.
void shims() {
  typedef const std::locale::facet* (*maker)(const std::locale::facet*, const std::locale::id*);
  struct side {
    const char* name;
    const std::locale::facet* (*counted)(size_t);
    int (*dead)();
    maker to_other, to_own;
  } const sides[] = {
      {"cow", cow_unit::counted_facet, cow_unit::dead, core::make_new_abi_shim,
       core::make_old_abi_shim},
      {"sso", sso_unit::counted_facet, sso_unit::dead, core::make_old_abi_shim,
       core::make_new_abi_shim},
  };
  for (const side& s : sides)
    for (size_t t = 0; t < 16; ++t) {
      const std::locale::id* sso =
          (t < 8 ? per_char<char>::ids : per_char<wchar_t>::ids)[twin_of[t % 8]];
      const std::locale::id* cow = twins[t];
      const bool from_cow = s.to_other == core::make_new_abi_shim;
      char row[32];
      snprintf(row, sizeof row, "%s twin %zu", s.name, t);
      const std::locale::facet* f = s.counted(t);
      const int dead = s.dead();
      const std::locale::facet* shim = s.to_other(f, from_cow ? sso : cow);
      CHECK_AT(shim != nullptr && wrapped(shim) == f && core::count(f) == 1, row);
      CHECK_AT(s.to_own(shim, from_cow ? cow : sso) == f, row);
      {
        // Locales come and go around it; the stand-in keeps the facet.
        const std::locale l(std::locale::classic(), static_cast<std::ctype<char>*>(nullptr));
        core::install_facet(core::impl(l), from_cow ? cow : sso, f);
        const std::locale::facet* other =
            core::facet_at(core::impl(l), (from_cow ? sso : cow)->_M_id());
        CHECK_AT(core::count(f) == 3 && other != shim && wrapped(other) == f, row);
      }
      CHECK_AT(s.dead() == dead && core::count(f) == 1, row);
      core::add_ref(shim);
      core::remove_ref(shim);
      CHECK_AT(s.dead() == dead + 1, row);
    }
  const core::_Impl* impl = core::impl(std::locale::classic());
  try {
    core::make_old_abi_shim(core::facet_at(impl, std::ctype<char>::id._M_id()),
                            &std::ctype<char>::id);
    CHECK(false);
  } catch (const std::logic_error& e) {
    CHECK_STR(e.what(), "cannot create shim for unknown locale::facet");
  }
}

// The first slot of r not holding what combining `cat` of add into base
// gives, or -1. Outside cat every slot keeps base's facet; inside, a slot
// takes add's, except the copy-on-write form of a twin, which is made from
// the small-buffer one: the facet it wraps when it is a stand-in, else a
// stand-in of it. With no add (a locale combined by name), the facets
// inside cat are new and none of the small-buffer forms is a stand-in.
int first_wrong_slot(const std::locale& r, const std::locale& base, const std::locale* add,
                     int cat) {
  const core::_Impl* ri = core::impl(r);
  const core::_Impl* bi = core::impl(base);
  const core::_Impl* ai = add ? core::impl(*add) : nullptr;
  if (core::slots(ri) != 48) return 48;
  for (size_t s = 0; s < 48; ++s) {
    const std::locale::facet* f = core::facet_at(ri, s);
    bool ok;
    if (!(slot_table[s].category & cat)) {
      ok = f == core::facet_at(bi, s);
    } else if (slot_table[s].cow) {
      const std::locale::facet* from = core::facet_at(ri, slot_table[s].twin);
      const std::locale::facet* inner = wrapped(from);
      ok = inner ? f == inner : wrapped(f) == from;
      if (ai) ok = ok && from == core::facet_at(ai, slot_table[s].twin);
    } else {
      ok = ai ? f == core::facet_at(ai, s) : f != core::facet_at(bi, s) && !wrapped(f);
    }
    if (!ok) return static_cast<int>(s);
  }
  return -1;
}

void combinations() {
  const std::locale c = std::locale::classic();
  const std::locale de("de_DE.UTF-8");
  const std::locale fr("fr_FR.UTF-8");
  // A locale holding a program's facet for every twin, half of them of
  // each string ABI, so half its small-buffer slots hold stand-ins.
  std::locale own(de);
  for (size_t t = 0; t < 16; ++t)
    own = t % 2 ? sso_unit::with_own(own, t) : cow_unit::with_own(own, t);
  struct named {
    const char* name;
    const std::locale* l;
  } const bases[] = {{"C", &c}, {"de", &de}}, adds[] = {{"fr", &fr}, {"own", &own}};
  for (const named& b : bases)
    for (const named& a : adds)
      for (int cat = 0; cat <= std::locale::all; ++cat) {
        char row[48];
        snprintf(row, sizeof row, "%s + %s, mask %#x", b.name, a.name, cat);
        const int wrong = first_wrong_slot(std::locale(*b.l, *a.l, cat), *b.l, a.l, cat);
        CHECK_AT(wrong == -1, row);
        if (wrong != -1) fprintf(stderr, "  first wrong slot: %d\n", wrong);
      }
  for (int cat = 0; cat <= std::locale::all; ++cat) {
    char row[48];
    snprintf(row, sizeof row, "de + \"fr\", mask %#x", cat);
    CHECK_AT(first_wrong_slot(std::locale(de, "fr_FR.UTF-8", cat), de, nullptr, cat) == -1, row);
    snprintf(row, sizeof row, "C + string \"de\", mask %#x", cat);
    CHECK_AT(
        first_wrong_slot(std::locale(c, std::string("de_DE.UTF-8"), cat), c, nullptr, cat) == -1,
        row);
  }

  // The caches of the combined locale are built anew from add's
  // punctuation and found under both twins' slots.
  const std::locale mixed(c, fr, std::locale::numeric | std::locale::monetary);
  CHECK(std::__use_numpunct_cache<char>(mixed)._M_decimal_point == ',');
  CHECK((std::__use_moneypunct_cache<wchar_t, true>(mixed)._M_decimal_point == L','));
  const core::_Impl* mi = core::impl(mixed);
  for (size_t s : {size_t(2), size_t(14 + 7)}) {
    CHECK(core::cache_at(mi, s) != nullptr &&
          core::cache_at(mi, s) == core::cache_at(mi, slot_table[s].twin));
    CHECK(core::cache_at(mi, s) != core::cache_at(core::impl(c), s));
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
  fill_slot_table();
  check_classic_caches();
  check_layout(classic, "classic");
  const std::locale de("de_DE.UTF-8");
  check_layout(de, "de_DE");
  for (size_t s = 0; s < 48; ++s) CHECK_AT(!core::cache_at(core::impl(de), s), "named, fresh");
  shims();
  combinations();
  return check::report();
}
