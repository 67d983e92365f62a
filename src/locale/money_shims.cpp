// The money_get and money_put shims of one string ABI, and the workers
// that call this ABI's facets for the other side's shims; once per ABI.
#include <locale>

#include "locale/collate_shims.h"
#include "locale/money_shims.h"
#include "locale/punct_shims.h"

namespace __zarn_cxx {
namespace facet_shims {

namespace {

// The wrapped facet reads into its own state: a read that clears failbit
// delivers, and any state it reports is passed on.
template <class C>
struct money_get_shim : std::money_get<C>, std::locale::facet::__shim {
  typedef std::istreambuf_iterator<C> iter_type;
  typedef std::basic_string<C> string_type;

  // The base gets a reference count of 0, so the shim, made with new in make_money_shim, is
  // deleted with its last reference.
  explicit money_get_shim(const std::locale::facet* f) : std::money_get<C>(0), __shim(f) {}

 protected:
  iter_type do_get(iter_type beg, iter_type end, bool intl, std::ios_base& io,
                   std::ios_base::iostate& err, long double& units) const override {
    // The read starts from a clean state of its own, since err may already hold bits from the
    // caller and the failbit test below must reflect this read alone. A read that stops at the end
    // of input with just eofbit set still stores units, then passes eofbit on; one with failbit
    // leaves units as it was.
    std::ios_base::iostate err2 = std::ios_base::goodbit;
    long double v = 0;
    beg = other_side::money_get_call<C>(_M_get(), beg, end, intl, io, err2, &v, nullptr);
    if (!(err2 & std::ios_base::failbit)) units = v;
    if (err2 != std::ios_base::goodbit) err = err2;
    return beg;
  }
  iter_type do_get(iter_type beg, iter_type end, bool intl, std::ios_base& io,
                   std::ios_base::iostate& err, string_type& digits) const override {
    std::ios_base::iostate err2 = std::ios_base::goodbit;
    // Receives the digits from the other side, which fills it under the same condition as the test
    // below: failbit clear.
    __cow_handle<C> h;
    beg = other_side::money_get_call<C>(_M_get(), beg, end, intl, io, err2, nullptr, &h);
    if (!(err2 & std::ios_base::failbit)) {
      // The handle is turned into this ABI's string first and swapped in afterwards, so digits
      // keeps its old value if the conversion throws.
      string_type s = from_handle(h);
      digits.swap(s);
    }
    if (err2 != std::ios_base::goodbit) err = err2;
    return beg;
  }
};

// Forwards both forms of do_put to the wrapped facet. There is no error state to merge: a failed
// write shows in the returned iterator.
template <class C>
struct money_put_shim : std::money_put<C>, std::locale::facet::__shim {
  typedef std::ostreambuf_iterator<C> iter_type;
  typedef std::basic_string<C> string_type;

  explicit money_put_shim(const std::locale::facet* f) : std::money_put<C>(0), __shim(f) {}

 protected:
  iter_type do_put(iter_type s, bool intl, std::ios_base& io, C fill,
                   long double units) const override {
    // The null handle pointer selects the long double form in money_put_call.
    return other_side::money_put_call<C>(_M_get(), s, intl, io, fill, units, nullptr);
  }
  iter_type do_put(iter_type s, bool intl, std::ios_base& io, C fill,
                   const string_type& digits) const override {
    // The handle is a local because its address is passed on; it outlives the call. The 0 given
    // for units is ignored once a handle is present.
    const __cow_handle<C> h = to_handle(digits);
    return other_side::money_put_call<C>(_M_get(), s, intl, io, fill, 0, &h);
  }
};

}  // namespace

namespace TESSEL_THIS_SIDE {

// Ids are compared by address, as each facet type has its own static id object. The ids tested are
// those of the ABI this file is being compiled for, so f must be the other ABI's facet of the same
// kind. The caller receives a new shim with no references yet.
const std::locale::facet* make_money_shim(const std::locale::facet* f, const std::locale::id* i) {
  if (i == &std::money_get<char>::id) return new money_get_shim<char>(f);
  if (i == &std::money_put<char>::id) return new money_put_shim<char>(f);
  if (i == &std::money_get<wchar_t>::id) return new money_get_shim<wchar_t>(f);
  if (i == &std::money_put<wchar_t>::id) return new money_put_shim<wchar_t>(f);
  return nullptr;
}

// Runs on the side that owns the facet, called from the other side's money_get_shim. The choice of
// form rests on digits: when it is null, units is dereferenced and must not be null; when it is
// set, units is not touched.
template <class C>
std::istreambuf_iterator<C> money_get_call(const std::locale::facet* f,
                                           std::istreambuf_iterator<C> beg,
                                           std::istreambuf_iterator<C> end, bool intl,
                                           std::ios_base& io, std::ios_base::iostate& err,
                                           long double* units, __cow_handle<C>* digits) {
  // Installed under the facet's id (see punct_shims.cpp).
  const std::money_get<C>& g = static_cast<const std::money_get<C>&>(*f);
  if (!digits) return g.get(beg, end, intl, io, err, *units);
  std::basic_string<C> s;
  beg = g.get(beg, end, intl, io, err, s);
  // On failure the handle stays as the caller made it. The shim tests the same bit before reading
  // it, so the two conditions must change together.
  if (!(err & std::ios_base::failbit)) *digits = to_handle(s);
  return beg;
}

// The writing counterpart, called from the other side's money_put_shim. A null digits selects
// units; otherwise the handle becomes a string of this ABI, a temporary that lasts until put
// returns.
template <class C>
std::ostreambuf_iterator<C> money_put_call(const std::locale::facet* f,
                                           std::ostreambuf_iterator<C> s, bool intl,
                                           std::ios_base& io, C fill, long double units,
                                           const __cow_handle<C>* digits) {
  const std::money_put<C>& p = static_cast<const std::money_put<C>&>(*f);
  if (!digits) return p.put(s, intl, io, fill, units);
  return p.put(s, intl, io, fill, from_handle(*digits));
}

// The header only declares the two call templates, and their bodies are visible in this file
// alone. The other side's shims therefore link against these explicit instances, and a further
// character type would need its own line.
#define TESSEL_INSTANCES(C)                                                                      \
  template std::istreambuf_iterator<C> money_get_call<C>(                                        \
      const std::locale::facet*, std::istreambuf_iterator<C>, std::istreambuf_iterator<C>, bool, \
      std::ios_base&, std::ios_base::iostate&, long double*, __cow_handle<C>*);                  \
  template std::ostreambuf_iterator<C> money_put_call<C>(                                        \
      const std::locale::facet*, std::ostreambuf_iterator<C>, bool, std::ios_base&, C,           \
      long double, const __cow_handle<C>*);
TESSEL_INSTANCES(char)
TESSEL_INSTANCES(wchar_t)
#undef TESSEL_INSTANCES

}  // namespace TESSEL_THIS_SIDE

}  // namespace facet_shims
}  // namespace __zarn_cxx
