// The time_get shims of one string ABI, and the worker that calls this
// ABI's time_get for the other side's shims; once per ABI.
#include <locale>

#include "locale/time_shims.h"

namespace __zarn_cxx {
namespace facet_shims {

namespace {

// Lets a time_get of one string ABI do the parsing for a locale that expects the other's.
// make_time_shim wraps the foreign facet in a time_get_shim, whose overrides forward to other_side
// with a time_get_op naming the request. In that namespace time_get_call or time_get_date_order
// casts the facet back to its real type and calls its public member. Iterators, stream, error
// state and tm go straight through, so the shim holds no parsing state.
template <class C>
struct time_get_shim : std::time_get<C>, std::locale::facet::__shim {
  typedef std::istreambuf_iterator<C> iter_type;
  typedef std::time_base::dateorder dateorder;

  // The zero is the base's initial reference count: a locale that takes the shim deletes it when
  // its last reference goes.
  explicit time_get_shim(const std::locale::facet* f) : std::time_get<C>(0), __shim(f) {}

 protected:
  dateorder do_date_order() const override {
    // The character type crosses as a flag, false for char and true for wchar_t, and the order
    // comes back as an int, hence the cast.
    return static_cast<dateorder>(other_side::time_get_date_order(_M_get(), sizeof(C) != 1));
  }
  iter_type do_get_time(iter_type beg, iter_type end, std::ios_base& io,
                        std::ios_base::iostate& err, tm* t) const override {
    return other_side::time_get_call<C>(_M_get(), tg_time, beg, end, io, err, t);
  }
  iter_type do_get_date(iter_type beg, iter_type end, std::ios_base& io,
                        std::ios_base::iostate& err, tm* t) const override {
    return other_side::time_get_call<C>(_M_get(), tg_date, beg, end, io, err, t);
  }
  iter_type do_get_weekday(iter_type beg, iter_type end, std::ios_base& io,
                           std::ios_base::iostate& err, tm* t) const override {
    return other_side::time_get_call<C>(_M_get(), tg_weekday, beg, end, io, err, t);
  }
  iter_type do_get_monthname(iter_type beg, iter_type end, std::ios_base& io,
                             std::ios_base::iostate& err, tm* t) const override {
    return other_side::time_get_call<C>(_M_get(), tg_monthname, beg, end, io, err, t);
  }
  iter_type do_get_year(iter_type beg, iter_type end, std::ios_base& io,
                        std::ios_base::iostate& err, tm* t) const override {
    return other_side::time_get_call<C>(_M_get(), tg_year, beg, end, io, err, t);
  }
  // get with one directive is the base's: it parses here with the stream's
  // locale, as the wrapped facet's would (the copy-on-write form has no
  // virtual for it).
};

// The cast is unchecked, so C must be the facet's own character type; a mismatch is undefined
// behaviour.
template <class C>
const std::time_get<C>& time_get_of(const std::locale::facet* f) {
  // Installed under time_get's id (see punct_shims.cpp).
  return static_cast<const std::time_get<C>&>(*f);
}

}  // namespace

namespace TESSEL_THIS_SIDE {

// The address of the id alone picks the character type; f is not inspected, so it must be the
// other side's facet for that same id. The caller receives a new object with no references yet.
const std::locale::facet* make_time_shim(const std::locale::facet* f, const std::locale::id* i) {
  if (i == &std::time_get<char>::id) return new time_get_shim<char>(f);
  if (i == &std::time_get<wchar_t>::id) return new time_get_shim<wchar_t>(f);
  return nullptr;
}

template <class C>
std::istreambuf_iterator<C> time_get_call(const std::locale::facet* f, time_get_op op,
                                          std::istreambuf_iterator<C> beg,
                                          std::istreambuf_iterator<C> end, std::ios_base& io,
                                          std::ios_base::iostate& err, tm* t) {
  const std::time_get<C>& g = time_get_of<C>(f);
  // The public members are called because the do_ virtuals are protected; they dispatch to
  // whatever the wrapped facet overrides.
  switch (op) {
    case tg_time:
      return g.get_time(beg, end, io, err, t);
    case tg_date:
      return g.get_date(beg, end, io, err, t);
    case tg_weekday:
      return g.get_weekday(beg, end, io, err, t);
    case tg_monthname:
      return g.get_monthname(beg, end, io, err, t);
    // Leaves the switch for the final return, so a new op without its own case would be parsed as
    // a year.
    case tg_year:
      break;
  }
  return g.get_year(beg, end, io, err, t);
}

int time_get_date_order(const std::locale::facet* f, bool wide) {
  return wide ? time_get_of<wchar_t>(f).date_order() : time_get_of<char>(f).date_order();
}

// The template's body is visible only here, so the other side's shims link against these two
// instances.
template std::istreambuf_iterator<char> time_get_call<char>(const std::locale::facet*, time_get_op,
                                                            std::istreambuf_iterator<char>,
                                                            std::istreambuf_iterator<char>,
                                                            std::ios_base&, std::ios_base::iostate&,
                                                            tm*);
template std::istreambuf_iterator<wchar_t> time_get_call<wchar_t>(
    const std::locale::facet*, time_get_op, std::istreambuf_iterator<wchar_t>,
    std::istreambuf_iterator<wchar_t>, std::ios_base&, std::ios_base::iostate&, tm*);

}  // namespace TESSEL_THIS_SIDE

}  // namespace facet_shims
}  // namespace __zarn_cxx
