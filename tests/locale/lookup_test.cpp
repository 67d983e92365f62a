// use_facet and has_facet: the facet a locale holds, bad_cast otherwise.
#include <locale>
#include <typeinfo>

#include "check.h"

namespace {

struct Mine : std::locale::facet {
  static std::locale::id id;
  int value = 7;
};
std::locale::id Mine::id;

struct Never : std::locale::facet {
  static std::locale::id id;
};
std::locale::id Never::id;

// Claims Mine's slot without being one.
struct Impostor : std::locale::facet {
  static std::locale::id& id;
};
std::locale::id& Impostor::id = Mine::id;

// A virtual facet base: found through dynamic_cast alone.
struct Virtual : virtual std::locale::facet {
  static std::locale::id id;
  int value = 9;
};
std::locale::id Virtual::id;

template <class F>
bool throws_bad_cast(const std::locale& l) {
  try {
    std::use_facet<F>(l);
  } catch (const std::bad_cast&) {
    return true;
  }
  return false;
}

}  // namespace

int main() {
  const std::locale& c = std::locale::classic();
  const std::ctype<char>& ct = std::use_facet<std::ctype<char>>(c);
  CHECK(&ct == &std::use_facet<std::ctype<char>>(std::locale()));
  CHECK(&ct == &std::use_facet<std::ctype<char>>(std::locale("C")));
  CHECK(ct.table() == std::ctype<char>::classic_table());

  const std::locale named("de_DE.UTF-8");
  const std::locale mine(named, new Mine);
  for (const std::locale* l : {&c, &named, &mine}) {
    CHECK(std::has_facet<std::ctype<char>>(*l));
    CHECK(std::has_facet<std::ctype<wchar_t>>(*l));
    CHECK(!std::has_facet<Never>(*l));
    CHECK(throws_bad_cast<Never>(*l));
  }
  CHECK(&std::use_facet<std::ctype<char>>(named) != &ct);
  CHECK(std::use_facet<Mine>(mine).value == 7);
  CHECK(!std::has_facet<Mine>(named));
  CHECK(throws_bad_cast<Mine>(named));
  // Present under the id, but of another type.
  CHECK(!std::has_facet<Impostor>(mine));
  CHECK(throws_bad_cast<Impostor>(mine));

  // A derived facet is found as its base; a virtual base works too.
  const std::locale derived(c, new std::ctype_byname<char>("tr_TR.UTF-8"));
  const std::ctype<char>& by = std::use_facet<std::ctype<char>>(derived);
  CHECK(dynamic_cast<const std::ctype_byname<char>*>(&by) != nullptr);
  CHECK(std::has_facet<std::ctype<char>>(derived));
  // A standard facet's slot serves whatever derives from it unchecked;
  // a derived type asked for is still checked against what the slot holds.
  CHECK(&std::use_facet<std::ctype_byname<char>>(derived) == &by);
  CHECK(std::has_facet<std::ctype_byname<char>>(derived));
  CHECK(!std::has_facet<std::ctype_byname<char>>(c));
  CHECK(throws_bad_cast<std::ctype_byname<char>>(c));
  struct Folding : std::collate<char> {
    int value = 5;
  };
  const std::locale folding(named, new Folding);
  const std::collate<char>& fc = std::use_facet<std::collate<char>>(folding);
  CHECK(dynamic_cast<const Folding*>(&fc) != nullptr);
  CHECK(std::use_facet<Folding>(folding).value == 5);
  CHECK(throws_bad_cast<Folding>(named));
  const std::locale virt(c, new Virtual);
  CHECK(std::has_facet<Virtual>(virt));
  CHECK(std::use_facet<Virtual>(virt).value == 9);

  // The convenience functions go through the locale's ctype.
  const std::locale tr("tr_TR.UTF-8");
  CHECK(std::isspace(' ', c) && !std::isspace('x', c));
  CHECK(std::isalpha(L'\x131', tr) && !std::isalpha(L'\x131', c));
  CHECK(std::toupper(L'i', tr) == L'\x130');
  CHECK(std::toupper('i', c) == 'I' && std::tolower('I', c) == 'i');
  CHECK(std::isdigit('7', c) && std::isxdigit('f', c) && std::isalnum('f', c));
  CHECK(std::ispunct('!', c) && std::isgraph('!', c) && std::isprint(' ', c));
  CHECK(std::iscntrl('\n', c) && std::isblank('\t', c) && std::isupper('Q', c) &&
        std::islower('q', c));
  // Character types without a facet of their own classify ASCII.
  struct U16 : std::ctype<char16_t> {};
  const std::locale u16(c, new std::ctype<char16_t>);
  CHECK(std::isalpha(u'a', u16) && !std::isalpha(u'\xe9', u16));
  CHECK(std::toupper(u'a', u16) == u'A');
  CHECK(std::use_facet<std::ctype<char16_t>>(u16).narrow(u'\xe9', '?') == '?');
  CHECK(std::use_facet<std::ctype<char16_t>>(u16).widen('z') == u'z');
  return check::report();
}
