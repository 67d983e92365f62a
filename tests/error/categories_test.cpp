// The category test's driver: categories of either ABI (category_half.cpp,
// built under each) answer through both message slots, the system
// category's mapping to generic conditions, system_error's texts.
#define _TESSEL_USE_CXX11_ABI 1
#include <stdio.h>
#include <string.h>

#include <string>

#include "category.h"
#include "check.h"

#include <__tessel/functexcept.h>

namespace {

// The size is compared before the bytes, and memcmp reads past an embedded NUL, so "nul\0inside"
// has to match in all 10 characters; strcmp would be satisfied after "nul".
bool same(const Text& t, const char* want, size_t want_size) {
  return t.size == want_size && memcmp(t.chars, want, want_size) == 0;
}

void both_slots() {
  struct Row {
    const char* label;
    const std::error_category* cat;
    int value;
    const char* want;  // null: strerror(value)
    size_t want_size;
  };
  const Row rows[] = {
      {"cow user 7", &cow_unit::user_category(), 7, "cow user 7", 10},
      {"cow user 0", &cow_unit::user_category(), 0, "nul\0inside", 10},
      {"sso user 7", &sso_unit::user_category(), 7, "sso user 7", 10},
      {"sso user 0", &sso_unit::user_category(), 0, "nul\0inside", 10},
      {"generic 2", &std::generic_category(), 2, nullptr, 0},
      {"generic 1000", &std::generic_category(), 1000, nullptr, 0},
      {"system 13", &std::system_category(), 13, nullptr, 0},
  };
  for (const Row& r : rows) {
    // strerror's text for an unknown value lives only until its next call.
    char text[256];
    snprintf(text, sizeof text, "%s", r.want ? "" : strerror(r.value));
    const char* want = r.want ? r.want : text;
    // The table has to carry the length of its own literals, since strlen("nul\0inside") would
    // give 3. Only strerror's text, which has no embedded NUL, is measured here.
    const size_t want_size = r.want ? r.want_size : strlen(want);
    // Every row is asked through both units, so a category built under one ABI also has to answer
    // a caller built under the other, and the library's own categories have to answer both.
    CHECK_AT(same(cow_unit::message(*r.cat, r.value), want, want_size), r.label);
    CHECK_AT(same(sso_unit::message(*r.cat, r.value), want, want_size), r.label);
  }
  CHECK_STR(cow_unit::user_category().name(), "cow user");
  CHECK_STR(sso_unit::user_category().name(), "sso user");
}

// The errno values errc names; every other value stays a system condition.
bool in_errc_set(int e) {
  // Inclusive pairs in ascending order. For 15 the first pair fails on its upper bound and the
  // second on its lower, so it falls in a gap and stays a system condition; 0 and negative values
  // lie below every pair.
  static const int ranges[][2] = {{1, 14},   {16, 40},   {42, 43},   {60, 63},   {67, 67},
                                  {71, 71},  {74, 75},   {84, 84},   {88, 93},   {95, 95},
                                  {97, 107}, {110, 111}, {113, 115}, {125, 125}, {130, 131}};
  for (const auto& r : ranges)
    if (e >= r[0] && e <= r[1]) return true;
  return false;
}

void system_to_generic() {
  const std::error_category& gen = std::generic_category();
  const std::error_category& sys = std::system_category();
  int mapped = 0;
  // The range starts below zero and ends past 131, the highest value in the table, so values
  // outside the set are tried at both ends as well as in its gaps.
  for (int e = -1; e <= 140; ++e) {
    char label[32];
    snprintf(label, sizeof label, "errno %d", e);
    const std::error_condition c = sys.default_error_condition(e);
    const bool generic = in_errc_set(e);
    mapped += generic;
    CHECK_AT(c.value() == e && &c.category() == (generic ? &gen : &sys), label);
    // Comparing a system code with a generic condition goes through it.
    CHECK_AT((std::error_code(e, sys) == std::error_condition(e, gen)) == generic, label);
    // The generic category maps every value to itself.
    CHECK_AT(gen.default_error_condition(e) == std::error_condition(e, gen), label);
  }
  // Checks the table itself: the widths of its pairs, 14 + 25 + 2 + 4 and so on, add up to 76. A
  // value added or dropped changes this sum, so table and count must be edited together.
  CHECK_EQ(mapped, 76);
  CHECK(gen.default_error_condition(1000) == std::error_condition(1000, gen));

  // A system ENOENT equals the errc value because the system category maps it to a generic
  // condition, while a generic code matches by identity. The user category overrides neither
  // mapping nor comparison, so its code with the same number keeps its own category and differs.
  CHECK(std::error_code(ENOENT, sys) == std::errc::no_such_file_or_directory);
  CHECK(std::error_code(EACCES, gen) == std::errc::permission_denied);
  CHECK(std::error_code(EACCES, gen) != std::errc::no_such_file_or_directory);
  CHECK(std::error_code(ENOENT, cow_unit::user_category()) != std::errc::no_such_file_or_directory);
  const std::error_code made = std::make_error_code(std::errc::timed_out);
  CHECK(made.value() == ETIMEDOUT && &made.category() == &gen);
  CHECK(made.default_error_condition() == std::error_condition(ETIMEDOUT, gen));
  CHECK(std::error_code(EPIPE, sys).default_error_condition() == std::error_condition(EPIPE, gen));

  // Default construction picks different categories: a code starts in the system category, a
  // condition in the generic one. Both hold 0 and therefore test false.
  const std::error_code none;
  CHECK(!none && none.value() == 0 && &none.category() == &sys);
  const std::error_condition no_condition;
  CHECK(!no_condition && &no_condition.category() == &gen);
}

void system_error_texts() {
  // strerror's text is copied into a string first, so later strerror calls cannot change the
  // expected value. The expected form is the caller's text, then ": ", then the category's
  // message.
  const std::string open_eacces = std::string("open: ") + strerror(EACCES);
  CHECK(same(sso_unit::system_error_what(EACCES, std::generic_category(), "open"),
             open_eacces.data(), open_eacces.size()));
  CHECK(same(cow_unit::system_error_what(EACCES, std::generic_category(), "open"),
             open_eacces.data(), open_eacces.size()));
  // The message comes through the slot of the unit building the text.
  CHECK(same(cow_unit::system_error_what(5, sso_unit::user_category(), "read"), "read: sso user 5",
             16));
  CHECK(same(sso_unit::system_error_what(5, cow_unit::user_category(), "read"), "read: cow user 5",
             16));

  // Without a caller's text, what() is the bare message, with no ": " in front.
  const std::system_error plain(EINTR, std::system_category());
  CHECK_STR(plain.what(), strerror(EINTR));
  const std::system_error copy = plain;
  CHECK_STR(copy.what(), strerror(EINTR));
  CHECK(copy.code() == std::error_code(EINTR, std::system_category()));

  bool caught = false;
  try {
    std::__throw_system_error(ENOENT);
  } catch (const std::runtime_error& r) {
    // The handler takes the base class, so the cast tells a real system_error from another
    // runtime_error. For the latter it gives null, and the check below tests the pointer before
    // using it.
    const std::system_error* e = dynamic_cast<const std::system_error*>(&r);
    caught = e != nullptr;
    CHECK(e && e->code().value() == ENOENT && &e->code().category() == &std::generic_category());
    CHECK_STR(r.what(), strerror(ENOENT));
  }
  // Also fails when the helper returns without throwing.
  CHECK(caught);
}

}  // namespace

int main() {
  both_slots();
  system_to_generic();
  system_error_texts();
  compat_unit::run();
  return check::report();
}
