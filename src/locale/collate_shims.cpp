// The collate and messages shims of one string ABI, and the workers that
// call this ABI's collate and messages facets for the other side's shims;
// once per ABI.
#include <locale>

#include "locale/collate_shims.h"
#include "locale/punct_shims.h"

namespace __zarn_cxx {
namespace facet_shims {

namespace {

// The base keeps the shared "C" handle; hashing runs on the shim itself.
template <class C>
struct collate_shim : std::collate<C>, std::locale::facet::__shim {
  // A starting count of 0 leaves the shim's lifetime to the locales that hold it. The cast makes
  // the argument plainly a count: a bare 0 is also a null pointer constant and could match a
  // constructor that takes a handle.
  explicit collate_shim(const std::locale::facet* f) : std::collate<C>(std::size_t(0)), __shim(f) {}

 protected:
  // Raw character pointers mean the same under both string ABIs, so this call needs no handle.
  int do_compare(const C* lo1, const C* hi1, const C* lo2, const C* hi2) const override {
    return other_side::collate_compare<C>(_M_get(), lo1, hi1, lo2, hi2);
  }
  // The result comes back as a handle and becomes a string of this side by pointer and size, or by
  // its held string, so embedded NULs survive.
  std::basic_string<C> do_transform(const C* lo, const C* hi) const override {
    return from_handle(other_side::collate_transform<C>(_M_get(), lo, hi));
  }
};

// Catalog numbers are issued, looked up and closed by the same wrapped facet; the shim passes them
// through unchanged.
template <class C>
struct messages_shim : std::messages<C>, std::locale::facet::__shim {
  explicit messages_shim(const std::locale::facet* f) : std::messages<C>(0), __shim(f) {}

 protected:
  // The name crosses as pointer and length because the two sides lay out std::string differently.
  // The locale crosses by reference.
  std::messages_base::catalog do_open(const std::string& name,
                                      const std::locale& loc) const override {
    return other_side::messages_open<C>(_M_get(), name.data(), name.size(), loc);
  }
  std::basic_string<C> do_get(std::messages_base::catalog c, int set, int msgid,
                              const std::basic_string<C>& dfault) const override {
    return from_handle(
        other_side::messages_get<C>(_M_get(), c, set, msgid, dfault.data(), dfault.size()));
  }
  void do_close(std::messages_base::catalog c) const override {
    other_side::messages_close<C>(_M_get(), c);
  }
};

// The wrapped facet was installed under Facet's id (see punct_shims.cpp).
template <class Facet>
const Facet& facet_of(const std::locale::facet* f) {
  // The cast is unchecked: the caller must pass a facet that really derives from Facet as this
  // side defines it, or the behaviour is undefined.
  return static_cast<const Facet&>(*f);
}

}  // namespace

namespace TESSEL_THIS_SIDE {

// Ids are matched by address against this side's own. A null result lets the caller try the next
// family of shims; a new shim starts uncounted, so whoever installs it must add the reference.
const std::locale::facet* make_collate_shim(const std::locale::facet* f, const std::locale::id* i) {
  if (i == &std::collate<char>::id) return new collate_shim<char>(f);
  if (i == &std::messages<char>::id) return new messages_shim<char>(f);
  if (i == &std::collate<wchar_t>::id) return new collate_shim<wchar_t>(f);
  if (i == &std::messages<wchar_t>::id) return new messages_shim<wchar_t>(f);
  return nullptr;
}

template <class C>
int collate_compare(const std::locale::facet* f, const C* lo1, const C* hi1, const C* lo2,
                    const C* hi2) {
  return facet_of<std::collate<C> >(f).compare(lo1, hi1, lo2, hi2);
}

// The string returned by transform is a temporary; the handle is built from it before the full
// expression ends.
template <class C>
__cow_handle<C> collate_transform(const std::locale::facet* f, const C* lo, const C* hi) {
  return to_handle(facet_of<std::collate<C> >(f).transform(lo, hi));
}

// Rebuilds the name as a string of this side, with its length given, before calling the public
// open, which dispatches to the facet's own do_open.
template <class C>
int messages_open(const std::locale::facet* f, const char* name, size_t n, const std::locale& loc) {
  return facet_of<std::messages<C> >(f).open(std::string(name, n), loc);
}

template <class C>
__cow_handle<C> messages_get(const std::locale::facet* f, int c, int set, int msgid,
                             const C* dfault, size_t n) {
  return to_handle(
      facet_of<std::messages<C> >(f).get(c, set, msgid, std::basic_string<C>(dfault, n)));
}

template <class C>
void messages_close(const std::locale::facet* f, int c) {
  facet_of<std::messages<C> >(f).close(c);
}

// The worker templates are defined in this unit alone, so the other side's shims can link only to
// the instances listed here.
#define TESSEL_INSTANCES(C)                                                                     \
  template int collate_compare<C>(const std::locale::facet*, const C*, const C*, const C*,      \
                                  const C*);                                                    \
  template __cow_handle<C> collate_transform<C>(const std::locale::facet*, const C*, const C*); \
  template int messages_open<C>(const std::locale::facet*, const char*, size_t,                 \
                                const std::locale&);                                            \
  template __cow_handle<C> messages_get<C>(const std::locale::facet*, int, int, int, const C*,  \
                                           size_t);                                             \
  template void messages_close<C>(const std::locale::facet*, int);
TESSEL_INSTANCES(char)
TESSEL_INSTANCES(wchar_t)
#undef TESSEL_INSTANCES

}  // namespace TESSEL_THIS_SIDE

}  // namespace facet_shims
}  // namespace __zarn_cxx
