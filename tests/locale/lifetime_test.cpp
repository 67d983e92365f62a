// A facet lives exactly as long as the locales holding it; the classic
// locale and facets built with a reference flag are never released.
#include <locale>
#include <stdexcept>

#include "check.h"
#include "locale/locale_core.h"

using core = __zarn_cxx::__locale_core;

namespace {

int destroyed;

struct Counted : std::locale::facet {
  static std::locale::id id;
  explicit Counted(std::size_t refs = 0) : facet(refs) {}
  ~Counted() { ++destroyed; }
};
std::locale::id Counted::id;

struct Cache : std::locale::facet {
  explicit Cache(std::size_t refs = 0) : facet(refs) {}
  ~Cache() { ++destroyed; }
};

struct Far : std::locale::facet {
  static std::locale::id id;
  Far() : facet(0) {}
};
std::locale::id Far::id;

int count(const std::locale::facet* f) { return core::count(f); }

// Copies, assignment (self too), combine and destruction in every order
// release a caller-owned facet exactly once, with its last holder.
void owned_facet() {
  destroyed = 0;
  Counted* f = new Counted;
  const int classic_count = core::count(core::impl(std::locale::classic()));
  {
    std::locale a(std::locale::classic(), f);
    CHECK_EQ(count(f), 1);
    std::locale b(a);  // shares the implementation
    CHECK_EQ(count(f), 1);
    std::locale c = std::locale::classic().combine<Counted>(a);
    CHECK_EQ(count(f), 2);
    c = c;
    CHECK_EQ(count(f), 2);
    b = std::locale::classic();
    a = c;  // a's old implementation dies with its last locale
    CHECK_EQ(count(f), 1);
    CHECK_EQ(destroyed, 0);
    std::locale d(std::locale::classic(), a, std::locale::all);
    CHECK_EQ(count(f), 1);  // d took only the categories' facets
  }
  CHECK_EQ(destroyed, 1);
  CHECK_EQ(core::count(core::impl(std::locale::classic())), classic_count);
}

// A facet built with a reference flag survives every locale that held it.
void kept_facet() {
  destroyed = 0;
  Counted keep(1);
  {
    std::locale a(std::locale::classic(), &keep);
    std::locale b = a;
    CHECK_EQ(count(&keep), 2);
  }
  CHECK_EQ(count(&keep), 1);
  CHECK_EQ(destroyed, 0);
}

// Replacing a facet releases the one it displaces, but only in the copy.
void replaced_facet() {
  destroyed = 0;
  Counted* first = new Counted;
  Counted* second = new Counted;
  {
    std::locale b;
    {
      std::locale a(std::locale::classic(), first);
      b = std::locale(a, second);
      CHECK_EQ(count(first), 1);
      CHECK(&std::use_facet<Counted>(b) == second);
    }
    CHECK_EQ(destroyed, 1);
  }
  CHECK_EQ(destroyed, 2);
}

// A null facet copies the locale, name and caches included; a real one
// drops every cache and makes the result unnamed.
void null_facet_and_caches() {
  destroyed = 0;
  std::locale named("C.UTF-8");
  std::locale copy(named, static_cast<Counted*>(nullptr));
  CHECK(copy.name() == "C.UTF-8");
  CHECK(copy == named);

  core::_Impl* impl = core::impl(copy);
  Cache* c = new Cache;
  core::install_cache(impl, c, 0);
  CHECK(core::cache_at(impl, 0) == c);
  CHECK_EQ(count(c), 1);
  std::locale again(copy, static_cast<Counted*>(nullptr));
  CHECK(core::cache_at(core::impl(again), 0) == c);  // copied, not dropped
  CHECK_EQ(count(c), 2);

  // A second offer for a filled slot is destroyed, the first kept.
  core::install_cache(impl, new Cache, 0);
  CHECK_EQ(destroyed, 1);
  CHECK(core::cache_at(impl, 0) == c);

  Counted* f = new Counted;
  core::install_facet(impl, &Counted::id, f);
  CHECK(core::cache_at(impl, 0) == nullptr);
  CHECK_EQ(count(c), 1);  // still held by `again`
  CHECK_EQ(destroyed, 1);
}

// An id past the table grows both arrays to index + 4, the new slots null;
// the classic locale stays as it was.
void growth() {
  static std::locale::id spare[60];
  for (auto& i : spare) i._M_id();
  const std::size_t i = Far::id._M_id();
  CHECK(i >= core::classic_slots);
  std::locale grown(std::locale::classic(), new Far);
  core::_Impl* impl = core::impl(grown);
  CHECK_EQ(core::slots(impl), i + 4);
  for (std::size_t s = core::classic_slots; s < i + 4; ++s)
    CHECK_AT(core::facet_at(impl, s) == nullptr || s == i, "grown slot");
  CHECK(std::has_facet<Far>(grown));
  CHECK(std::has_facet<std::ctype<char>>(grown));
  CHECK_EQ(core::slots(core::impl(std::locale::classic())), core::classic_slots);
  CHECK(!std::has_facet<Far>(std::locale::classic()));
}

// Named locales own their facets; the classic one's are never counted down.
void named_facets() {
  const std::ctype<char>* classic_ctype = &std::use_facet<std::ctype<char>>(std::locale::classic());
  const int before = count(classic_ctype);
  {
    std::locale n("C.UTF-8");
    const std::ctype<char>& ct = std::use_facet<std::ctype<char>>(n);
    CHECK(&ct != classic_ctype);
    CHECK_EQ(count(&ct), 1);
    std::locale plus(n, new Counted);
    CHECK_EQ(count(&ct), 2);
    std::locale mixed(std::locale::classic(), n, std::locale::ctype);
    CHECK(&std::use_facet<std::ctype<char>>(mixed) == &ct);
    CHECK_EQ(count(&ct), 3);
  }
  CHECK_EQ(count(classic_ctype), before);
}

// A failed replacement leaves nothing behind.
void failed_combine() {
  destroyed = 0;
  try {
    std::locale bad = std::locale::classic().combine<Counted>(std::locale::classic());
    CHECK(false);
  } catch (const std::runtime_error& e) {
    CHECK_STR(e.what(), "locale::_Impl::_M_replace_facet");
  }
  CHECK_EQ(destroyed, 0);
}

}  // namespace

int main() {
  owned_facet();
  kept_facet();
  replaced_facet();
  null_facet_and_caches();
  growth();
  named_facets();
  failed_combine();
  return check::report();
}
