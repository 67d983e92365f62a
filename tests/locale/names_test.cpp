// Locale names, equality and the combination of categories.
#include <locale>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "check.h"

// Builds locales by name, by combining categories and by adding a facet, then checks what they
// report, how they compare and which facets they hold. The two functions declared here are
// compiled for the other string ABI, so they exchange plain chars and a caller's buffer instead of
// a std::string. The four groups of checks build their own locales and can run in any order; main
// returns the report's result as exit status. The German and French UTF-8 locales must be
// installed, because constructing a missing one throws.
void cow_name(const std::locale& l, char* out, std::size_t size);
char cow_thousands_sep(const std::locale& l);

namespace {

const char* const de = "de_DE.UTF-8";
const char* const fr = "fr_FR.UTF-8";
// The order is that of the fields in a composite name. The first six positions equal the C
// library's category numbers; in glibc LC_ALL takes number 6, so from LC_PAPER on its numbers are
// one higher than the index here.
const char* const cats[12] = {"LC_CTYPE",    "LC_NUMERIC",   "LC_TIME",        "LC_COLLATE",
                              "LC_MONETARY", "LC_MESSAGES",  "LC_PAPER",       "LC_NAME",
                              "LC_ADDRESS",  "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};

// All twelve fields: `base` everywhere except the categories (by C-library
// index) in `other_at`, which get `other`.
std::string composite(const char* base, const char* other, std::initializer_list<int> other_at) {
  // composite(de, fr, {1}) starts
  // "LC_CTYPE=de_DE.UTF-8;LC_NUMERIC=fr_FR.UTF-8;LC_TIME=de_DE.UTF-8" and goes on with the German
  // name.
  std::string s;
  for (int k = 0; k < 12; ++k) {
    bool o = false;
    for (int i : other_at) o = o || i == k;
    // The separator goes before each field except the first, so none trails the last one.
    if (k) s += ';';
    s += cats[k];
    s += '=';
    s += o ? other : base;
  }
  return s;
}

// An empty facet with an id of its own. Adding it replaces no standard facet but still makes the
// resulting locale unnamed.
struct F : std::locale::facet {
  static std::locale::id id;
};
std::locale::id F::id;

void check_name(const std::locale& l, const std::string& want, const char* row) {
  CHECK_AT(l.name() == want, row);
  // The longest name expected here has 280 characters: 125 of category names, 23 separators and
  // twelve names of 11. cow_name cuts longer text silently, which would then show up as a
  // mismatch.
  char cow[512];
  cow_name(l, cow, sizeof cow);
  CHECK_AT(want == cow, row);
}

void names_of_combinations() {
  const std::locale c = std::locale::classic();
  const std::locale d(de), f(fr);
  // The facet is created with a reference count of zero, so the locales holding it own it and the
  // last one deletes it.
  const std::locale unnamed(d, new F);
  // The six standard mask bits reach only fields 0 to 5. That is why taking all of the French
  // locale still leaves fields 6 to 11 German, while mask 3 is ctype plus numeric, fields 0 and 1.
  // When all twelve fields agree again, the name shrinks back to the single one.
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
      {"all of the other", std::locale(d, f, std::locale::all),
       composite(fr, de, {6, 7, 8, 9, 10, 11})},
      {"mask 0", std::locale(d, f, std::locale::none), de},
      {"same name twice", std::locale(d, std::locale(de), std::locale::numeric), de},
      {"by name", std::locale(d, "C", std::locale::numeric), composite(de, "C", {1})},
      {"by std::string", std::locale(c, std::string(de), std::locale::time),
       composite("C", de, {2})},
      {"C-library category number as mask", std::locale(d, f, 3), composite(de, fr, {0, 1})},
      {"unnamed add, mask 0", std::locale(d, unnamed, std::locale::none), "*"},
      {"unnamed add", std::locale(d, unnamed, std::locale::numeric), "*"},
      {"unnamed base", std::locale(unnamed, d, std::locale::numeric), "*"},
      {"facet added", unnamed, "*"},
      {"combine", d.combine<F>(unnamed), "*"},
      {"numeric taken back",
       std::locale(std::locale(d, f, std::locale::numeric), d, std::locale::numeric), de},
  };
  for (const Row& r : rows) check_name(r.loc, r.name, r.label);

  // Every name a locale reports builds an equal locale.
  for (const Row& r : rows) {
    // An unnamed locale reports "*", from which no locale can be built.
    if (r.name == "*") continue;
    const std::locale again(r.name.c_str());
    CHECK_AT(again == r.loc, r.label);
    CHECK_AT(again.name() == r.name, r.label);
  }
}

void equality() {
  const std::locale d(de);
  const std::locale unnamed(d, new F);
  // A copy shares the implementation of its source, which is what makes two unnamed locales equal;
  // named ones are equal when their names are.
  const std::locale copy = unnamed;
  // The cast lets the facet type be deduced. A null facet installs nothing, yet the result is a
  // new unnamed locale.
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
  // Built separately, but with the same composite name.
  CHECK(mixed == std::locale(d, std::locale(fr), std::locale::numeric));
  // The same two locales are mixed here, but French sits in a different field.
  CHECK(mixed != std::locale(d, std::locale(fr), std::locale::time));
}

// Passes only if fn throws a runtime_error with exactly this text. An exception of an unrelated
// type is not caught and ends the test run.
template <class Fn>
void expect_runtime_error(Fn fn, const char* what, const char* row) {
  try {
    fn();
    CHECK_AT(false, row);
  } catch (const std::runtime_error& e) {
    CHECK_AT(strcmp(e.what(), what) == 0, row);
  }
}

// locale(base, name, cat) builds only the categories it takes: each taken
// facet behaves as the named locale's does (in both string ABIs), each
// other one is the base's own, and the name is that of the combination
// with the whole named locale.
void combination_by_name() {
  const std::locale& c = std::locale::classic();
  const std::locale named(de);
  using L = std::locale;
  const struct {
    const char* row;
    L::category cat;
  } rows[] = {{"none", L::none},
              {"ctype", L::ctype},
              {"numeric", L::numeric},
              {"collate", L::collate},
              {"time", L::time},
              {"monetary", L::monetary},
              {"messages", L::messages},
              {"numeric|collate", L::numeric | L::collate},
              {"all", L::all}};
  for (const auto& r : rows) {
    const L got(c, de, r.cat);
    // The reference result: the same categories taken from a complete named locale.
    const L want(c, named, r.cat);
    CHECK_AT(got.name() == want.name(), r.row);
    // The facet of the category, or the base's own one.
    auto from = [&](L::category k) -> const L& { return (r.cat & k) ? named : c; };
    // Compares facet addresses. A category not taken must give the very object of the base, a
    // taken one must give another object. The tag is a null pointer that only carries the facet
    // type and is never dereferenced.
    auto same = [&](auto* tag, L::category k) {
      typedef std::remove_pointer_t<decltype(tag)> F;
      if (!(r.cat & k)) return &std::use_facet<F>(got) == &std::use_facet<F>(c);
      return &std::use_facet<F>(got) != &std::use_facet<F>(c);
    };
    CHECK_AT(same((std::ctype<wchar_t>*)0, L::ctype), r.row);
    CHECK_AT(same((std::codecvt<wchar_t, char, std::mbstate_t>*)nullptr, L::ctype), r.row);
    CHECK_AT(same((std::numpunct<char>*)0, L::numeric), r.row);
    CHECK_AT(same((std::num_get<wchar_t>*)0, L::numeric), r.row);
    CHECK_AT(same((std::collate<char>*)0, L::collate), r.row);
    CHECK_AT(same((std::time_get<char>*)0, L::time), r.row);
    CHECK_AT(same((std::moneypunct<wchar_t, true>*)0, L::monetary), r.row);
    CHECK_AT(same((std::messages<char>*)0, L::messages), r.row);
    CHECK_AT(std::use_facet<std::ctype<wchar_t> >(got).toupper(L'\u00e4') ==
                 std::use_facet<std::ctype<wchar_t> >(from(L::ctype)).toupper(L'\u00e4'),
             r.row);
    // A macro argument is split at a comma enclosed only by angle brackets, so the type needs a
    // one-word name before it is used in a check.
    typedef std::codecvt<wchar_t, char, std::mbstate_t> wcvt;
    CHECK_AT(
        std::use_facet<wcvt>(got).max_length() == std::use_facet<wcvt>(from(L::ctype)).max_length(),
        r.row);
    CHECK_AT(std::use_facet<std::numpunct<char> >(got).decimal_point() ==
                 std::use_facet<std::numpunct<char> >(from(L::numeric)).decimal_point(),
             r.row);
    // Reads the numpunct of the other string ABI, which has to follow the numeric category as
    // well.
    CHECK_AT(cow_thousands_sep(got) == cow_thousands_sep(from(L::numeric)), r.row);
    // The literal is split because a hex escape takes every hex digit that follows, so "\xa4b"
    // would be read as one character. By bytes 0xc3 sorts after 'a'; German collation treats the
    // umlaut as an a first, and b comes before z.
    const std::string a = "\xc3\xa4"
                          "b",
                      b = "az";  // "äb" after "az" only by byte value
    const std::collate<char>& cg = std::use_facet<std::collate<char> >(got);
    const std::collate<char>& cw = std::use_facet<std::collate<char> >(from(L::collate));
    CHECK_AT(cg.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size()) ==
                 cw.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size()),
             r.row);
    typedef std::moneypunct<wchar_t, true> wmoney;
    CHECK_AT(std::use_facet<wmoney>(got).curr_symbol() ==
                 std::use_facet<wmoney>(from(L::monetary)).curr_symbol(),
             r.row);
    CHECK_AT(std::use_facet<std::time_get<char> >(got).date_order() ==
                 std::use_facet<std::time_get<char> >(from(L::time)).date_order(),
             r.row);
  }
  // The named locale's facets differ from the classic ones where it shows.
  CHECK(std::use_facet<std::numpunct<char> >(named).decimal_point() == ',');
  // If both locales answered alike, the comparisons above could not tell a taken facet from the
  // base's own.
  CHECK(std::use_facet<std::ctype<wchar_t> >(named).toupper(L'\u00e4') == L'\u00c4');
}

void bad_input() {
  const std::locale d(de);
  // The message texts are those of libstdc++ and are compared in full.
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
  // The valid bits add up to 0x3f. 0x40 is the first bit beyond them, 0x41 joins it to the valid
  // ctype bit, and -1 sets every bit, so one stray bit is enough for rejection.
  for (int cat : {0x40, -1, 0x41, 1 << 30}) {
    expect_runtime_error([&] { std::locale l(d, d, cat); }, category, "category");
    // The name is valid here, so only the category can be the cause of the error.
    expect_runtime_error([&] { std::locale l(d, fr, cat); }, category, "category by name");
  }
  // A bad name is reported before a bad category.
  expect_runtime_error([&] { std::locale l(d, "xx_XX", 0x40); }, name, "both bad");
  // A failed combination leaves its inputs alone.
  CHECK(d.name() == de);
}

}  // namespace

int main() {
  names_of_combinations();
  equality();
  combination_by_name();
  bad_input();
  return check::report();
}
