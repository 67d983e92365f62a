// The copy-on-write half of the time test: its time_get, with fields and
// state handed back in plain types.
#include <time.h>

#include <locale>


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
  size_t position(const char* start) const { return static_cast<size_t>(next - start) - (egptr() - gptr()); }
};

struct io_state : std::ios_base {
  explicit io_state(const std::locale& l) {
    _M_init();
    imbue(l);
  }
};
}  // namespace

// One directive through this ABI's time_get (op 'g'), or get_year ('y'),
// get_date ('d'); the count of characters consumed goes to *used.
iostate cow_time_get(const std::locale& l, const char* input, char op, char format, tm* t,
                     size_t* used) {
  text_buf buf(input);
  io_state io(l);
  iostate err = std::ios_base::goodbit;
  const std::time_get<char>& g = std::use_facet<std::time_get<char> >(l);
  std::istreambuf_iterator<char> b(&buf), e;
  if (op == 'y')
    g.get_year(b, e, io, err, t);
  else if (op == 'd')
    g.get_date(b, e, io, err, t);
  else
    g.get(b, e, io, err, t, format, 0);
  *used = buf.position(input);
  return err;
}

int cow_date_order(const std::locale& l) {
  return std::use_facet<std::time_get<wchar_t> >(l).date_order();
}
