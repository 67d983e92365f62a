// std::locale("") reads LC_ALL, then LANG and the category variables.
#include <locale>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <utility>

#include "check.h"

namespace {

// The order matters: composite() joins the categories in it, and the numbers in the rows of main
// are indexes into it.
const char* const cats[12] = {"LC_CTYPE",    "LC_NUMERIC",   "LC_TIME",        "LC_COLLATE",
                              "LC_MONETARY", "LC_MESSAGES",  "LC_PAPER",       "LC_NAME",
                              "LC_ADDRESS",  "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};
const char* const D = "de_DE.UTF-8";
const char* const F = "fr_FR.UTF-8";

struct Var {
  const char* name;
  const char* value;
};

// `base` for every category but the listed (C-library index, value) ones.
std::string composite(const char* base, std::initializer_list<std::pair<int, const char*>> at) {
  std::string s;
  for (int k = 0; k < 12; ++k) {
    // Starts from the base value, which a listed pair for this index replaces. composite("C", {{1,
    // F}}) gives LC_CTYPE=C;LC_NUMERIC=fr_FR.UTF-8;LC_TIME=C and so on, with C for the other nine.
    const char* v = base;
    for (auto& p : at)
      if (p.first == k) v = p.second;
    if (k) s += ';';
    s += cats[k];
    s += '=';
    s += v;
  }
  return s;
}

// Clears all fourteen variables first, so neither the caller's environment nor the previous row
// leaks into this one. A variable listed with an empty value is set but empty, which differs from
// unset.
void set_env(std::initializer_list<Var> vars) {
  unsetenv("LC_ALL");
  unsetenv("LANG");
  for (const char* c : cats) unsetenv(c);
  for (const Var& v : vars) setenv(v.name, v.value, 1);
}

}  // namespace

int main() {
  const char* const invalid = "locale::facet::_S_create_c_locale name not valid";
  // One environment and its expected outcome. POSIX in a variable is expected back as C, and a
  // locale whose categories all agree has the plain name instead of the composite one.
  struct Row {
    const char* label;
    std::initializer_list<Var> env;
    std::string name;  // "" for the classic locale itself
    // Null when construction must succeed, else the exact text of the exception.
    const char* error;
  } rows[] = {
      {"nothing set", {}, "", nullptr},
      {"empty LC_ALL and LANG", {{"LC_ALL", ""}, {"LANG", ""}}, "", nullptr},
      {"LANG", {{"LANG", D}}, D, nullptr},
      {"LANG C", {{"LANG", "C"}}, "", nullptr},
      {"LC_ALL over LANG", {{"LC_ALL", F}, {"LANG", D}}, F, nullptr},
      {"LC_ALL POSIX over LANG", {{"LC_ALL", "POSIX"}, {"LANG", D}}, "", nullptr},
      {"LC_ALL over categories", {{"LC_ALL", D}, {"LC_NUMERIC", F}}, D, nullptr},
      {"LC_NUMERIC alone", {{"LC_NUMERIC", F}}, composite("C", {{1, F}}), nullptr},
      {"category C under C", {{"LC_NUMERIC", "C"}, {"LC_TIME", "POSIX"}}, "", nullptr},
      {"category equal to LANG", {{"LANG", D}, {"LC_NUMERIC", D}}, D, nullptr},
      {"empty category", {{"LANG", D}, {"LC_MESSAGES", ""}}, D, nullptr},
      {"category C under LANG",
       {{"LANG", D}, {"LC_NUMERIC", "C"}},
       composite(D, {{1, "C"}}),
       nullptr},
      {"first as found, later C",
       {{"LANG", D}, {"LC_TIME", F}, {"LC_MONETARY", "POSIX"}},
       composite(D, {{2, F}, {4, "C"}}),
       nullptr},
      {"later empty takes LANG",
       {{"LANG", D}, {"LC_CTYPE", F}, {"LC_NUMERIC", ""}},
       composite(D, {{0, F}}),
       nullptr},
      {"LANG POSIX, ctype named",
       {{"LANG", "POSIX"}, {"LC_CTYPE", D}, {"LC_COLLATE", F}},
       composite("C", {{0, D}, {3, F}}),
       nullptr},
      {"last category", {{"LC_IDENTIFICATION", D}}, composite("C", {{11, D}}), nullptr},
      {"invalid LC_ALL", {{"LC_ALL", "xx_XX.bogus"}, {"LANG", D}}, "", invalid},
      {"invalid LANG", {{"LANG", "xx_XX.bogus"}}, "", invalid},
      {"invalid category", {{"LANG", D}, {"LC_TIME", "xx_XX.bogus"}}, "", invalid},
  };
  for (const Row& r : rows) {
    set_env(r.env);
    try {
      const std::locale l("");
      // Getting here means nothing was thrown, which is wrong for a row that expects an error.
      CHECK_AT(!r.error, r.label);
      if (r.name.empty())
        CHECK_AT(l == std::locale::classic() && l.name() == "C", r.label);
      else
        CHECK_AT(l.name() == r.name, r.label);
    } catch (const std::runtime_error& e) {
      // The null test comes first, so an unexpected exception fails the row instead of handing
      // strcmp a null pointer.
      CHECK_AT(r.error && strcmp(e.what(), r.error) == 0, r.label);
    }
  }
  return check::report();
}
