// messages<char> and messages<wchar_t> of one string ABI (built once per
// ABI), over the test catalog "tessel-test" in German.
#include "abi_half.h"

#include <iconv.h>
#include <string.h>

#include <locale>
#include <stdexcept>
#include <string>

#include "check.h"
#include "messages_half.h"
#include "vtable_slot.h"

namespace ABI_HALF {

namespace {

template <class C>
struct probe : std::messages_byname<C> {
  explicit probe(const char* name) : std::messages_byname<C>(name, 1) {}
  explicit probe(const std::string& name) : std::messages_byname<C>(name, 1) {}
  ~probe() {}
  bool shares_c_handle() const { return this->_M_c_locale_messages == this->_S_get_c_locale(); }
  using std::messages<C>::do_open;
  using std::messages<C>::do_get;
  using std::messages<C>::do_close;
};

void translations(const char* dir) {
  const std::locale de("de_DE.UTF-8");
  const probe<char> m("de_DE.UTF-8");
  const int c = m.open("tessel-test", de, dir);
  CHECK(c >= 0);
  CHECK(m.get(c, 0, 0, "Hello") ==
        "Gr\xc3\xbc\xc3\x9f"
        " dich");
  CHECK(m.get(c, 1, 2,
              "Gr\xc3\xb6\xc3\x9f"
              "e") == "Ma\xc3\x9f");
  // Untranslated and unusable keys: the default exactly as given. The
  // empty key would be the catalog's header.
  const std::string keep[] = {"Nope", "", std::string("\0Hello", 6)};
  for (const std::string& s : keep) CHECK(m.get(c, 0, 0, s) == s);
  CHECK(m.get(-1, 0, 0, "Hello") == "Hello");
  CHECK(m.get(c + 1000, 0, 0, "Hello") == "Hello");
  // A "C" facet reads no catalog, whatever is bound.
  CHECK(probe<char>("C").get(c, 0, 0, "Hello") == "Hello");

  const probe<wchar_t> w("de_DE.UTF-8");
  const int cw = w.open("tessel-test", de);
  CHECK(cw >= 0 && cw != c);
  CHECK(w.get(cw, 0, 0, L"Hello") == L"Gr\u00fc\u00df dich");
  CHECK(w.get(cw, 0, 0, L"Gr\u00f6\u00dfe") == L"Ma\u00df");
  // A character the locale cannot encode leaves nothing to look up.
  const std::wstring wkeep[] = {L"Nope", L"", std::wstring(L"\0Hello", 6),
                                std::wstring(1, static_cast<wchar_t>(0xD800)) + L"Hello"};
  for (const std::wstring& s : wkeep) CHECK(w.get(cw, 0, 0, s) == s);
  CHECK(w.get(-1, 0, 0, L"Hello") == L"Hello");

  m.close(c);
  CHECK(m.get(c, 0, 0, "File") == "File");
  CHECK(w.get(cw, 0, 0, L"File") == L"Datei");
  w.close(cw);
  CHECK(w.get(cw, 0, 0, L"File") == L"File");
  m.close(c);  // twice: nothing happens
  m.close(-5);
}

// The codeset of the locale given to open decides the translations' bytes.
// Needs the C library's charset converters, which an emulated target may
// not have.
void codeset(const char* dir) {
  iconv_t cd = iconv_open("ISO-8859-1", "UTF-8");
  if (cd == (iconv_t)-1) {
    check::skip("no ISO-8859-1 converter: the catalog's codeset");
    return;
  }
  iconv_close(cd);
  const std::locale latin1("fr_FR.ISO-8859-1");
  const probe<char> m("de_DE.UTF-8");
  const int c = m.open("tessel-latin1", latin1, dir);
  CHECK(m.get(c, 0, 0, "Hello") == "Gr\xfc\xdf dich");
  m.close(c);
}

void by_name() {
  CHECK(probe<char>("C").shares_c_handle());
  CHECK(probe<wchar_t>("POSIX").shares_c_handle());
  CHECK(probe<char>(std::string("POSIX")).shares_c_handle());
  CHECK(!probe<wchar_t>("de_DE.UTF-8").shares_c_handle());
  bool threw = false;
  try {
    probe<char> p("xx_NO.none");
  } catch (const std::runtime_error& e) {
    threw = strcmp(e.what(), "locale::facet::_S_create_c_locale name not valid") == 0;
  }
  CHECK(threw);
  threw = false;
  try {
    probe<wchar_t> p{std::string("de_DE.NONE")};
  } catch (const std::runtime_error&) {
    threw = true;
  }
  CHECK(threw);

  const probe<char> m("C");
  CHECK(m._M_convert_from_char(const_cast<char*>("text")).empty());
  const std::string s = "abc";
  CHECK(m._M_convert_to_char(s) == s.c_str());
}

void layout() {
  typedef probe<char> P;
  CHECK(vtable_slot(&P::do_open) == 2);
  CHECK(vtable_slot(&P::do_get) == 3);
  CHECK(vtable_slot(&P::do_close) == 4);
  CHECK(sizeof(std::messages<char>) == 32 && sizeof(std::messages<wchar_t>) == 32);
  CHECK(sizeof(std::messages_base::catalog) == 4);
}

}  // namespace

namespace {
// Brackets every default of catalog 7, which "own" opens; records closing.
struct own_messages : std::messages<char> {
  static int closed;
  catalog do_open(const std::string& name, const std::locale&) const override {
    return name == "own" ? 7 : -1;
  }
  std::string do_get(catalog c, int, int, const std::string& dfault) const override {
    return c == 7 ? "[" + dfault + "]" : dfault;
  }
  void do_close(catalog c) const override { closed = c; }
};
int own_messages::closed = -1;
}  // namespace

int locale_open(const std::locale& l, const char* name, const char* dir) {
  return std::use_facet<std::messages<char> >(l).open(name, l, dir);
}

bool locale_get_is(const std::locale& l, int c, const char* dfault, const char* want) {
  return std::use_facet<std::messages<char> >(l).get(c, 0, 0, dfault) == want;
}

bool locale_get_wide_is(const std::locale& l, int c, const wchar_t* dfault, const wchar_t* want) {
  return std::use_facet<std::messages<wchar_t> >(l).get(c, 0, 0, dfault) == want;
}

void locale_close(const std::locale& l, int c) { std::use_facet<std::messages<char> >(l).close(c); }

int own_closed() { return own_messages::closed; }

std::locale with_own_messages(const std::locale& l) { return std::locale(l, new own_messages); }

void messages_checks(const char* dir) {
  translations(dir);
  codeset(dir);
  by_name();
  layout();
}

}  // namespace ABI_HALF
