// The C library's locale creation failing for lack of memory: a named
// locale is then refused with bad_alloc, never with the error of a name
// that is not valid, on every path that makes a C-library locale (a whole
// name, a category of one, a mixed name whose monetary category differs
// from its character type). This program stands in for newlocale and
// duplocale, failing the chosen call the way the C library does.
#include <dlfcn.h>
#include <errno.h>
#include <locale.h>

#include <locale>
#include <new>
#include <stdexcept>
#include <string>

#include "check.h"

namespace {

// Calls counted while armed; the one numbered fail_at fails.
int calls = 0;
int fail_at = 0;

bool fails_now() { return fail_at && ++calls == fail_at; }

template <class F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" locale_t newlocale(int mask, const char* name, locale_t base) {
  static const auto next = real<locale_t (*)(int, const char*, locale_t)>("newlocale");
  if (fails_now()) {
    errno = ENOMEM;
    return locale_t(0);
  }
  return next(mask, name, base);
}

extern "C" locale_t duplocale(locale_t l) {
  static const auto next = real<locale_t (*)(locale_t)>("duplocale");
  if (fails_now()) {
    errno = ENOMEM;
    return locale_t(0);
  }
  return next(l);
}

namespace {

enum outcome { made, no_memory, bad_name };

template <class F>
outcome making(F f, int fail) {
  calls = 0;
  fail_at = fail;
  outcome r = made;
  try {
    f();
  } catch (const std::bad_alloc&) {
    r = no_memory;
  } catch (const std::runtime_error&) {
    r = bad_name;
  }
  fail_at = 0;
  return r;
}

}  // namespace

int main() {
  std::locale::classic();
  const std::string mixed =
      "LC_CTYPE=de_DE.UTF-8;LC_NUMERIC=C;LC_TIME=C;LC_COLLATE=C;LC_MONETARY=en_US.UTF-8;LC_"
      "MESSAGES=C;"
      "LC_PAPER=C;LC_NAME=C;LC_ADDRESS=C;LC_TELEPHONE=C;LC_MEASUREMENT=C;LC_IDENTIFICATION=C";
  const struct {
    const char* label;
    void (*make)(const std::string&);
    std::string name;
  } rows[] = {
      {"whole", [](const std::string& n) { std::locale l(n); }, "de_DE.UTF-8"},
      {"category",
       [](const std::string& n) { std::locale l(std::locale::classic(), n, std::locale::numeric); },
       "de_DE.UTF-8"},
      {"mixed", [](const std::string& n) { std::locale l(n); }, mixed},
      {"byname facet",
       [](const std::string& n) {
         std::locale l(std::locale::classic(), new std::numpunct_byname<char>(n));
       },
       "de_DE.UTF-8"},
  };
  for (const auto& r : rows) {
    const std::string name = r.name;
    auto make = [&] { r.make(name); };
    // Every call the creation makes, failed in turn, until one past the
    // last lets it through.
    int n = 1;
    for (outcome o; (o = making(make, n)) != made && n < 200; ++n)
      CHECK_AT(o == no_memory, r.label);
    CHECK_AT(n > 1 && n < 200, r.label);
  }
  // A name that is not valid is still told apart.
  CHECK(making([] { std::locale l("xx_NOWHERE.UTF-8"); }, 0) == bad_name);
  return check::report();
}
