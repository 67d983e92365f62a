// Locale names, equality and the combination of categories.
#include <locale>
#include <stdexcept>
#include <string>

#include "check.h"

void cow_name(const std::locale& l, char* out, std::size_t size);

namespace {

const char* const de = "de_DE.UTF-8";
const char* const fr = "fr_FR.UTF-8";
const char* const cats[12] = {"LC_CTYPE",     "LC_NUMERIC", "LC_TIME",     "LC_COLLATE",
                              "LC_MONETARY",  "LC_MESSAGES", "LC_PAPER",   "LC_NAME",
                              "LC_ADDRESS",   "LC_TELEPHONE", "LC_MEASUREMENT",
                              "LC_IDENTIFICATION"};

// All twelve fields: `base` everywhere except the categories (by C-library
// index) in `other_at`, which get `other`.
std::string composite(const char* base, const char* other, std::initializer_list<int> other_at) {
  std::string s;
  for (int k = 0; k < 12; ++k) {
    bool o = false;
    for (int i : other_at) o = o || i == k;
    if (k) s += ';';
    s += cats[k];
    s += '=';
    s += o ? other : base;
  }
  return s;
}

struct F : std::locale::facet {
  static std::locale::id id;
};
std::locale::id F::id;

void check_name(const std::locale& l, const std::string& want, const char* row) {
  CHECK_AT(l.name() == want, row);
  char cow[512];
  cow_name(l, cow, sizeof cow);
  CHECK_AT(want == cow, row);
}

void names_of_combinations() {
  const std::locale c = std::locale::classic();
  const std::locale d(de), f(fr);
  const std::locale unnamed(d, new F);
  struct Row {
    const char* label;
    std::locale loc;
    std::string name;
  } rows[] = {
      {"classic", c, "C"},
      {"POSIX is classic", std::locale("POSIX"), "C"},
      {"named", d, de},
      {"from std::string", std::locale(std::string(fr)), fr},
      // Mask bits: ctype 1, numeric 2, collate 4, time 8, monetary 16,
      // messages 32; the C library numbers time 2 and collate 3.
      {"numeric", std::locale(d, f, std::locale::numeric), composite(de, fr, {1})},
      {"collate", std::locale(d, f, std::locale::collate), composite(de, fr, {3})},
      {"time", std::locale(d, f, std::locale::time), composite(de, fr, {2})},
      {"ctype|monetary|messages",
       std::locale(d, f, std::locale::ctype | std::locale::monetary | std::locale::messages),
       composite(de, fr, {0, 4, 5})},
      {"all of the other", std::locale(d, f, std::locale::all), composite(fr, de, {6, 7, 8, 9, 10, 11})},
      {"mask 0", std::locale(d, f, std::locale::none), de},
      {"same name twice", std::locale(d, std::locale(de), std::locale::numeric), de},
      {"by name", std::locale(d, "C", std::locale::numeric), composite(de, "C", {1})},
      {"by std::string", std::locale(c, std::string(de), std::locale::time), composite("C", de, {2})},
      {"C-library category number as mask", std::locale(d, f, 3), composite(de, fr, {0, 1})},
      {"unnamed add, mask 0", std::locale(d, unnamed, std::locale::none), "*"},
      {"unnamed add", std::locale(d, unnamed, std::locale::numeric), "*"},
      {"unnamed base", std::locale(unnamed, d, std::locale::numeric), "*"},
      {"facet added", unnamed, "*"},
      {"combine", d.combine<F>(unnamed), "*"},
      {"numeric taken back", std::locale(std::locale(d, f, std::locale::numeric), d, std::locale::numeric), de},
  };
  for (const Row& r : rows) check_name(r.loc, r.name, r.label);

  // Every name a locale reports builds an equal locale.
  for (const Row& r : rows) {
    if (r.name == "*") continue;
    const std::locale again(r.name.c_str());
    CHECK_AT(again == r.loc, r.label);
    CHECK_AT(again.name() == r.name, r.label);
  }
}

void equality() {
  const std::locale d(de);
  const std::locale unnamed(d, new F);
  const std::locale copy = unnamed;
  const std::locale same_facets(unnamed, static_cast<F*>(nullptr));
  CHECK(unnamed == copy);
  CHECK(!(unnamed != copy));
  CHECK(unnamed != same_facets);  // distinct unnamed implementations
  CHECK(d == std::locale(de));
  CHECK(d != std::locale(fr));
  CHECK(d != unnamed);
  CHECK(std::locale::classic() == std::locale("C"));
  CHECK(std::locale::classic() != d);
  // Twelve equal names against a single one.
  const std::locale twelve(d, std::locale(de), std::locale::numeric);
  CHECK(twelve == d);
  const std::locale mixed(d, std::locale(fr), std::locale::numeric);
  CHECK(mixed != d);
  CHECK(mixed == std::locale(d, std::locale(fr), std::locale::numeric));
  CHECK(mixed != std::locale(d, std::locale(fr), std::locale::time));
}

template <class Fn>
void expect_runtime_error(Fn fn, const char* what, const char* row) {
  try {
    fn();
    CHECK_AT(false, row);
  } catch (const std::runtime_error& e) {
    CHECK_AT(strcmp(e.what(), what) == 0, row);
  }
}

void bad_input() {
  const std::locale d(de);
  const char* const category = "locale::_S_normalize_category category not found";
  const char* const name = "locale::facet::_S_create_c_locale name not valid";
  expect_runtime_error([] { std::locale l(static_cast<const char*>(nullptr)); },
                       "locale::locale null not valid", "null name");
  expect_runtime_error([] { std::locale l("xx_XX.no-such-charset"); }, name, "unknown name");
  expect_runtime_error([&] { std::locale l(d, "xx_XX", std::locale::numeric); }, name,
                       "unknown name to combine");
  // The C library takes a composite name only with all twelve fields.
  expect_runtime_error([] { std::locale l("LC_CTYPE=C;LC_NUMERIC=C"); }, name, "short composite");
  expect_runtime_error([] { std::locale l(";"); }, name, "bare separator");
  for (int cat : {0x40, -1, 0x41, 1 << 30}) {
    expect_runtime_error([&] { std::locale l(d, d, cat); }, category, "category");
  }
  // A failed combination leaves its inputs alone.
  CHECK(d.name() == de);
}

}  // namespace

int main() {
  names_of_combinations();
  equality();
  bad_input();
  return check::report();
}
