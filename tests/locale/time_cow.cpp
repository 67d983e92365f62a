// The copy-on-write half of the time test: its time_get, with fields and
// state handed back in plain types.
#include <time.h>

#include <locale>

#include "time_tagged.h"

typedef std::ios_base::iostate iostate;

namespace {
// A one-character get area over a text. The shared fixtures hold strings
// of the other ABI, so this unit has its own.
struct text_buf : std::streambuf {
  const char* next;
  char c;
  explicit text_buf(const char* s) : next(s), c(0) {}
  int_type underflow() override {
    if (!*next) return traits_type::eof();
    c = *next++;
    setg(&c, &c, &c + 1);
    return traits_type::to_int_type(c);
  }
  size_t position(const char* start) const {
    return static_cast<size_t>(next - start) - (egptr() - gptr());
  }
};

struct io_state : std::ios_base {
  explicit io_state(const std::locale& l) {
    _M_init();
    imbue(l);
  }
};
}  // namespace

// One reading member through this ABI's time_get: get_time ('t'),
// get_date ('d'), get_weekday ('w'), get_monthname ('m'), get_year ('y'),
// else one directive (get with format); the count of characters consumed
// goes to *used.
iostate cow_time_get(const std::locale& l, const char* input, char op, char format, tm* t,
                     size_t* used) {
  text_buf buf(input);
  io_state io(l);
  iostate err = std::ios_base::goodbit;
  const std::time_get<char>& g = std::use_facet<std::time_get<char> >(l);
  std::istreambuf_iterator<char> b(&buf), e;
  switch (op) {
    case 't':
      g.get_time(b, e, io, err, t);
      break;
    case 'd':
      g.get_date(b, e, io, err, t);
      break;
    case 'w':
      g.get_weekday(b, e, io, err, t);
      break;
    case 'm':
      g.get_monthname(b, e, io, err, t);
      break;
    case 'y':
      g.get_year(b, e, io, err, t);
      break;
    default:
      g.get(b, e, io, err, t, format, 0);
  }
  *used = buf.position(input);
  return err;
}

int cow_date_order(const std::locale& l, bool wide) {
  return wide ? std::use_facet<std::time_get<wchar_t> >(l).date_order()
              : std::use_facet<std::time_get<char> >(l).date_order();
}

std::locale cow_with_tagged_time_get(const std::locale& l) {
  return std::locale(l, new tagged_time_get<char>);
}
