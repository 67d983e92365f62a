// The older std::error_category, as a program built against it sees it:
// its singletons and a category derived from it here. Its conditions and
// codes can only name the revised categories.
#define _TESSEL_USE_CXX11_ABI 0
#define _TESSEL_ERROR_CATEGORY_COMPAT
#include <string.h>

#include <string>
#include <system_error>

#include "category.h"
#include "error/error_category_compat.h"
#include "check.h"

namespace compat_unit {

namespace {

// Only the two pure virtual members are overridden, so default_error_condition and both equivalent
// overloads, as checked below for this category, come from the older base class.
struct OldUser : std::error_category {
  const char* name() const noexcept override { return "old user"; }
  std::string message(int) const override { return "old user message"; }
};

}  // namespace

void run() {
  const OldUser user;
  // In this unit the plain std names give the older categories and the _V2 names the revised ones.
  // The tables below ask the older objects and expect answers that name the revised ones.
  const std::error_category& gen = std::generic_category();
  const std::error_category& sys = std::system_category();
  const std::_V2::error_category& gen2 = std::_V2::generic_category();
  const std::_V2::error_category& sys2 = std::_V2::system_category();

  CHECK_STR(gen.name(), "generic");
  CHECK_STR(sys.name(), "system");
  CHECK(gen.message(EACCES) == strerror(EACCES));
  CHECK(sys.message(ENOENT) == strerror(ENOENT));
  // The two class types differ, so the addresses are compared as void pointers; each older
  // singleton must be an object separate from its revised counterpart.
  CHECK(&gen != static_cast<const void*>(&gen2) && &sys != static_cast<const void*>(&sys2));

  // The older system category maps to the revised system category, without
  // the errno table; everything else to the revised generic one.
  struct Default {
    const char* label;
    const std::error_category* cat;
    int value;
    const std::_V2::error_category* want;
  };
  // 5 is in the errno table of the revised mapping and 15 is not, yet both are expected to stay
  // system conditions here. This is what shows that the older category does not consult that
  // table.
  const Default defaults[] = {
      {"system 5", &sys, 5, &sys2},        {"system 15", &sys, 15, &sys2},
      {"system -1", &sys, -1, &sys2},      {"generic 5", &gen, 5, &gen2},
      {"generic 1000", &gen, 1000, &gen2}, {"user 5", &user, 5, &gen2},
  };
  for (const Default& d : defaults) {
    const std::error_condition c = d.cat->default_error_condition(d.value);
    CHECK_AT(c.value() == d.value && &c.category() == d.want, d.label);
  }

  struct ByCondition {
    const char* label;
    const std::error_category* cat;
    int value;
    std::error_condition cond;
    bool want;
  };
  // The results follow from the default mapping above: system 5 becomes {5, sys2}, which equals
  // the first condition but not {5, gen2}. The user category falls back to the generic one, so {5,
  // gen2} matches it.
  const ByCondition by_condition[] = {
      {"system, system condition", &sys, 5, {5, sys2}, true},
      {"system, generic condition", &sys, 5, {5, gen2}, false},
      {"generic, generic condition", &gen, 5, {5, gen2}, true},
      {"generic, other value", &gen, 5, {6, gen2}, false},
      {"user, generic condition", &user, 5, {5, gen2}, true},
      {"user, system condition", &user, 5, {5, sys2}, false},
  };
  for (const ByCondition& b : by_condition)
    CHECK_AT(b.cat->equivalent(b.value, b.cond) == b.want, b.label);

  struct ByCode {
    const char* label;
    const std::error_category* cat;
    std::error_code code;
    int value;
    bool want;
  };
  // For codes the category itself must correspond, not just the mapped condition. The older system
  // and generic categories accept codes of their revised counterparts, but a user category has
  // none, so {5, gen2} is refused here although the equal condition was accepted above.
  const ByCode by_code[] = {
      {"system, system code", &sys, {5, sys2}, 5, true},
      {"system, generic code", &sys, {5, gen2}, 5, false},
      {"system, other value", &sys, {5, sys2}, 6, false},
      {"generic, generic code", &gen, {5, gen2}, 5, true},
      {"generic, system code", &gen, {5, sys2}, 5, false},
      {"user, generic code", &user, {5, gen2}, 5, false},
  };
  for (const ByCode& b : by_code) CHECK_AT(b.cat->equivalent(b.code, b.value) == b.want, b.label);
}

}  // namespace compat_unit
