// A program's time_get, for either string ABI: each reading member parses
// as the library's does and then marks tm_yday with its own letter, so a
// call made through the other ABI shows which member it reached; the date
// order is day, month, year.
#ifndef TESSEL_TEST_LOCALE_TIME_TAGGED_H
#define TESSEL_TEST_LOCALE_TIME_TAGGED_H

#include <time.h>

#include <locale>

template <class C>
struct tagged_time_get : std::time_get<C> {
  typedef std::time_get<C> base;
  typedef typename base::iter_type iter_type;
  typedef std::ios_base::iostate iostate;

 protected:
  static iter_type tag(char which, iter_type at, tm* t) {
    t->tm_yday = which;
    return at;
  }
  std::time_base::dateorder do_date_order() const override { return std::time_base::dmy; }
  iter_type do_get_time(iter_type b, iter_type e, std::ios_base& io, iostate& err,
                        tm* t) const override {
    return tag('t', base::do_get_time(b, e, io, err, t), t);
  }
  iter_type do_get_date(iter_type b, iter_type e, std::ios_base& io, iostate& err,
                        tm* t) const override {
    return tag('d', base::do_get_date(b, e, io, err, t), t);
  }
  iter_type do_get_weekday(iter_type b, iter_type e, std::ios_base& io, iostate& err,
                           tm* t) const override {
    return tag('w', base::do_get_weekday(b, e, io, err, t), t);
  }
  iter_type do_get_monthname(iter_type b, iter_type e, std::ios_base& io, iostate& err,
                             tm* t) const override {
    return tag('m', base::do_get_monthname(b, e, io, err, t), t);
  }
  iter_type do_get_year(iter_type b, iter_type e, std::ios_base& io, iostate& err,
                        tm* t) const override {
    return tag('y', base::do_get_year(b, e, io, err, t), t);
  }
};

#endif
