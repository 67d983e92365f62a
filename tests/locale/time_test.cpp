// time_get, time_put and __timepunct: the directive table at its limits
// with only the succeeding fields written, the name matchers, the format
// range's own rules, formatting equal to the C library in the classic and
// named locales for char and wchar_t with the text parsed back, and both
// string ABIs' time_get in every locale.
#include <langinfo.h>
#include <locale.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <wchar.h>

#include <iomanip>
#include <ios>
#include <istream>
#include <locale>
#include <ostream>
#include <string>

#include "check.h"
#include "stream_fixtures.h"
#include "time_tagged.h"

// Feeds fixed tables and generated dates to the locale time facets and compares the stream state,
// the count of characters consumed and the fields of the resulting tm. Reading goes from a table
// row through parse, or through cow_time_get for the other string ABI, into a tm preset with the
// marker S, so a stray write shows up as clearly as a wrong value. Writing goes through put, whose
// text is held against fixed strings or against c_format, the C library's answer for the same tm.
// Named-locale checks need de_DE.UTF-8 and fr_FR.UTF-8 installed, because std::locale throws for a
// name it cannot load.
typedef std::ios_base::iostate iostate;
using std::ios_base;

// Defined in time_cow.cpp and declared here by hand, so both signatures have to change together.
// Text crosses as const char* and the results as plain values, because std::string is a different
// type on each side. There is no parameter for a modifier.
iostate cow_time_get(const std::locale& l, const char* input, char op, char format, tm* t,
                     size_t* used);
// The date order comes back as an int, with the values of std::time_base::dateorder.
int cow_date_order(const std::locale& l, bool wide);
// The returned locale owns the facet created on the other side and keeps it alive through its
// reference count.
std::locale cow_with_tagged_time_get(const std::locale& l);

namespace {

struct io_state : std::ios_base {
  // std::ios_base leaves its members unset until it is initialized, and _M_init is libstdc++'s way
  // to do that without a full stream. imbue has to come second, since _M_init also resets the
  // locale.
  explicit io_state(const std::locale& l = std::locale::classic()) {
    _M_init();
    imbue(l);
  }
};

// States are compared for equality and not bit by bit, so an extra eofbit or a missing failbit
// fails a row.
const iostate good = ios_base::goodbit;
const iostate fail = ios_base::failbit;
const iostate eof = ios_base::eofbit;

// The value must lie outside what a parse can store. Four-digit years give tm_year from -1900 to
// 8099, and \"99\" read by %Y gives -1801, so a small negative such as -1 would still be clear of
// months and days but -1801 would not be.
const int S = -7777;  // a field no directive wrote

tm sentinel_tm() {
  tm t;
  // Clears the members beyond the nine standard ones, such as the zone fields of the C library, so
  // that copying the struct or passing it on reads no unset memory.
  memset(&t, 0, sizeof t);
  t.tm_sec = t.tm_min = t.tm_hour = t.tm_mday = t.tm_mon = t.tm_year = t.tm_wday = S;
  t.tm_yday = t.tm_isdst = S;
  return t;
}

// The seven fields time_get writes, and the two it never does.
struct fields {
  // The rows fill this by position, so the order here is part of every table. Values are as tm
  // stores them: months count from 0 and years from 1900, so March 2024 is mon 2, year 124.
  int sec, min, hour, mday, mon, year, wday;
};

// An S in f demands that the field was left alone. tm_yday and tm_isdst have no place in fields
// and must still hold S, which is why results of tagged_time_get, which writes tm_yday, cannot be
// checked with this.
bool same(const tm& t, const fields& f) {
  return t.tm_sec == f.sec && t.tm_min == f.min && t.tm_hour == f.hour && t.tm_mday == f.mday &&
         t.tm_mon == f.mon && t.tm_year == f.year && t.tm_wday == f.wday && t.tm_yday == S &&
         t.tm_isdst == S;
}

// Maps each byte to one character and decodes nothing, so it is fit for ASCII tables and patterns
// only. The step through unsigned char keeps a byte above 127 from becoming a negative value in a
// wider type.
template <class C>
std::basic_string<C> widen(const char* s) {
  std::basic_string<C> w;
  for (; *s; ++s) w += static_cast<C>(static_cast<unsigned char>(*s));
  return w;
}

// A parse through a one-character get area: every character is a new
// underflow, and the count consumed comes from the buffer itself.
struct parse_result {
  iostate err;
  size_t used;
  tm t;
};

// op_get reads one directive and op_range a whole format; the others each name one reading member
// of time_get.
enum op_kind { op_get, op_weekday, op_monthname, op_year, op_date, op_time, op_range };

// Runs one operation on a fresh buffer, stream state and tm, so calls cannot influence each other.
// format and mod matter only to op_get, and range only to op_range.
template <class C>
parse_result parse(const std::basic_string<C>& input, op_kind op, const std::locale& l,
                   char format = 0, char mod = 0, const std::basic_string<C>& range = {}) {
  fixtures::chunked_buf<C> buf(input, 1);
  io_state io(l);
  parse_result r;
  r.t = sentinel_tm();
  // The two get overloads assign the state themselves, so a badbit left over would show as a
  // mismatch. The named members below only add bits, and their cases therefore start from good.
  r.err = ios_base::badbit;  // every operation below must set or clear it
  const std::time_get<C>& g = std::use_facet<std::time_get<C> >(l);
  std::istreambuf_iterator<C> b(&buf), e;
  switch (op) {
    case op_get:
      g.get(b, e, io, r.err, &r.t, format, mod);
      break;
    case op_weekday:
      r.err = good;
      g.get_weekday(b, e, io, r.err, &r.t);
      break;
    case op_monthname:
      r.err = good;
      g.get_monthname(b, e, io, r.err, &r.t);
      break;
    case op_year:
      r.err = good;
      g.get_year(b, e, io, r.err, &r.t);
      break;
    case op_date:
      r.err = good;
      g.get_date(b, e, io, r.err, &r.t);
      break;
    case op_time:
      r.err = good;
      g.get_time(b, e, io, r.err, &r.t);
      break;
    case op_range:
      // The format is passed as a pointer pair, so its end comes from the size and not from a
      // terminator. An empty range is valid and reads nothing.
      g.get(b, e, io, r.err, &r.t, range.data(), range.data() + range.size());
      break;
  }
  r.used = buf.position();
  return r;
}

// One directive, its input and the full outcome expected. mod is 0 when there is no E or O
// modifier.
struct directive_row {
  char format, mod;
  const char* input;
  // eofbit tells that the parser looked for another character and met the end, even on success. So
  // %d on \"7\" gives eof, while on \"7/\" it stops at the slash and gives good; %Y on \"12345\"
  // is also good, since it stops after four digits with one left.
  iostate err;
  // A digit that would push the number out of range is not consumed. %d on \"45\" takes the 4,
  // sees that 45 is above 31 and fails with one character used; \"00\" fails at the second zero in
  // the same way.
  size_t used;
  fields f;
};

// One directive at a time, in the classic locale.
const directive_row directive_rows[] = {
    {'Y', 0, "2024", eof, 4, {S, S, S, S, S, 124, S}},
    {'Y', 0, "99 ", good, 2, {S, S, S, S, S, 99 - 1900, S}},  // the year as written
    {'Y', 0, "5", eof, 1, {S, S, S, S, S, 5 - 1900, S}},
    {'Y', 0, "0023", eof, 4, {S, S, S, S, S, 23 - 1900, S}},
    {'Y', 0, "12345", good, 4, {S, S, S, S, S, 1234 - 1900, S}},
    {'y', 0, "24", eof, 2, {S, S, S, S, S, 124, S}},  // 00-68 are 20yy
    {'y', 0, "68", eof, 2, {S, S, S, S, S, 168, S}},
    {'y', 0, "69", eof, 2, {S, S, S, S, S, 69, S}},  // 69-99 are 19yy
    {'y', 0, "7", eof, 1, {S, S, S, S, S, 107, S}},
    {'y', 0, "123", good, 2, {S, S, S, S, S, 112, S}},
    {'C', 0, "2024", good, 2, {S, S, S, S, S, 100, S}},  // a century only
    {'C', 0, "19", eof, 2, {S, S, S, S, S, 0, S}},
    {'y', 'E', "24", eof, 2, {S, S, S, S, S, 124, S}},
    {'d', 0, "7", eof, 1, {S, S, S, 7, S, S, S}},  // one digit, as strptime
    {'d', 0, "7/", good, 1, {S, S, S, 7, S, S, S}},
    {'d', 0, "", fail | eof, 0, {S, S, S, S, S, S, S}},
    {'m', 0, "3-", good, 1, {S, S, S, S, 2, S, S}},
    {'d', 0, "45", fail, 1, {S, S, S, S, S, S, S}},
    {'d', 0, "07", eof, 2, {S, S, S, 7, S, S, S}},
    {'d', 0, "31", eof, 2, {S, S, S, 31, S, S, S}},
    {'d', 0, "00", fail, 1, {S, S, S, S, S, S, S}},
    {'d', 0, "32", fail, 1, {S, S, S, S, S, S, S}},
    {'e', 0, " 7", eof, 2, {S, S, S, 7, S, S, S}},
    {'e', 0, "07", eof, 2, {S, S, S, 7, S, S, S}},
    {'e', 0, "  9", eof, 3, {S, S, S, 9, S, S, S}},
    {'e', 0, "17", eof, 2, {S, S, S, 17, S, S, S}},
    {'S', 0, "60", eof, 2, {60, S, S, S, S, S, S}},
    {'M', 0, "60", fail, 1, {S, S, S, S, S, S, S}},
    {'M', 'O', "59", eof, 2, {S, 59, S, S, S, S, S}},
    {'H', 0, "23", eof, 2, {S, S, 23, S, S, S, S}},
    {'H', 0, "7:", good, 1, {S, S, 7, S, S, S, S}},
    {'I', 0, "12", eof, 2, {S, S, 12, S, S, S, S}},
    {'I', 0, "00", fail, 1, {S, S, S, S, S, S, S}},
    {'m', 0, "12", eof, 2, {S, S, S, S, 11, S, S}},
    {'m', 0, "13", fail, 1, {S, S, S, S, S, S, S}},
    {'b', 0, "Feb", eof, 3, {S, S, S, S, 1, S, S}},
    {'h', 0, "Dec", eof, 3, {S, S, S, S, 11, S, S}},
    {'b', 0, "feb", fail, 0, {S, S, S, S, S, S, S}},
    {'B', 0, "Feb", fail | eof, 3, {S, S, S, S, S, S, S}},
    {'B', 0, "February", eof, 8, {S, S, S, S, 1, S, S}},
    {'B', 0, "June!", good, 4, {S, S, S, S, 5, S, S}},
    {'a', 0, "Tuesday", good, 3, {S, S, S, S, S, S, 2}},  // abbreviated names only
    {'A', 0, "Tue", fail | eof, 3, {S, S, S, S, S, S, S}},
    {'A', 0, "Saturday", eof, 8, {S, S, S, S, S, S, 6}},
    {'Z', 0, "GMT", eof, 3, {S, S, S, S, S, S, S}},
    {'Z', 0, "GMT+0130", eof, 8, {S, S, S, S, S, S, S}},
    {'Z', 0, "GMT+25", fail | eof, 6, {S, S, S, S, S, S, S}},
    {'Z', 0, "EST-0500", good, 3, {S, S, S, S, S, S, S}},
    {'Z', 0, "CST", fail | eof, 3, {S, S, S, S, S, S, S}},  // listed twice
    {'Z', 0, "gmt", fail, 0, {S, S, S, S, S, S, S}},
    {'n', 0, "\n", eof, 1, {S, S, S, S, S, S, S}},
    {'t', 0, "\t", eof, 1, {S, S, S, S, S, S, S}},
    {'n', 0, "\t", fail, 0, {S, S, S, S, S, S, S}},
    {'p', 0, "AM", fail, 0, {S, S, S, S, S, S, S}},
    {'j', 0, "001", fail, 0, {S, S, S, S, S, S, S}},
    {'%', 0, "%", fail, 0, {S, S, S, S, S, S, S}},
    {'D', 0, "03/15/24", eof, 8, {S, S, S, 15, 2, 124, S}},
    {'D', 0, "03-15", fail, 2, {S, S, S, S, 2, S, S}},  // fields before the failure stay
    {'T', 0, "12:30:45", eof, 8, {45, 30, 12, S, S, S, S}},
    {'R', 0, "12:30", eof, 5, {S, 30, 12, S, S, S, S}},
    {'x', 0, "12/31/99", eof, 8, {S, S, S, 31, 11, 99, S}},
    {'X', 0, "23:59:60", eof, 8, {60, 59, 23, S, S, S, S}},
    // The classic date and time: "%a %b %e %H:%M:%S %Y".
    {'c', 0, "x", fail, 0, {S, S, S, S, S, S, S}},
    {'c', 0, "garbage", fail, 0, {S, S, S, S, S, S, S}},
    {'c', 0, "Mon Jan  2 03:04:05 2023", eof, 24, {5, 4, 3, 2, 0, 123, 1}},
    {'c', 'E', "Fri Dec 31 23:59:60 1999", eof, 24, {60, 59, 23, 31, 11, 99, 5}},
    {'c', 0, "Mon Jan 2 03:04", fail | eof, 15, {S, 4, 3, 2, 0, S, 1}},
    {'T', 0, "12:30", fail | eof, 5, {S, 30, 12, S, S, S, S}},
};

template <class C>
void directive_table(const std::locale& l, const char* where) {
  for (const directive_row& row : directive_rows) {
    char label[96];
    // The label names the locale, the character size and the directive, because the same rows run
    // for both char and wchar_t and the input alone would not tell which run failed.
    snprintf(label, sizeof label, "%s %zu-byte %%%c%c on \"%s\"", where, sizeof(C),
             row.mod ? row.mod : ' ', row.format, row.input);
    const parse_result r = parse<C>(widen<C>(row.input), op_get, l, row.format, row.mod);
    CHECK_AT(r.err == row.err, label);
    CHECK_AT(r.used == row.used, label);
    CHECK_AT(same(r.t, row.f), label);
  }
}

void test_directives() {
  directive_table<char>(std::locale::classic(), "C");
  directive_table<wchar_t>(std::locale::classic(), "C");
  // The copy-on-write twin parses the same way.
  for (const directive_row& row : directive_rows) {
    tm t = sentinel_tm();
    size_t used = 0;
    // The letter 'g' matches none of the named members in cow_time_get, so the call takes its
    // default branch: get with the row's format and modifier 0.
    const iostate err = cow_time_get(std::locale::classic(), row.input, 'g', row.format, &t, &used);
    // Rows with a modifier are not compared, as cow_time_get has no way to pass one on.
    if (row.mod) continue;
    CHECK_AT(err == row.err && used == row.used && same(t, row.f), row.input);
  }
}

struct name_row {
  op_kind op;
  const char* input;
  iostate err;
  size_t used;
  // The one field the operation writes: weekday, month or year. S means that a failed match must
  // leave it untouched.
  int value;
};

void test_names() {
  // A name is matched as far as the input agrees with some candidate. \"Tues\" is four letters
  // into \"Tuesday\" when the input ends, so all four are consumed and the result is fail with
  // eof; \"Ju\" fails because it fits both June and July. get_year, unlike %Y, completes two
  // digits to a century: \"24\" gives 124 and \"99\" gives 99.
  const name_row rows[] = {
      {op_weekday, "Tue", eof, 3, 2},
      {op_weekday, "Tuesday", eof, 7, 2},
      {op_weekday, "Tues", fail | eof, 4, S},
      {op_weekday, "Thursday,", good, 8, 4},
      {op_weekday, "thu", fail, 0, S},  // only the name's letter is raised
      {op_weekday, "Sunday", eof, 6, 0},
      {op_weekday, "Xyz", fail, 0, S},
      {op_weekday, "", fail | eof, 0, S},
      {op_monthname, "Feb", eof, 3, 1},
      {op_monthname, "February", eof, 8, 1},
      {op_monthname, "Febr", fail | eof, 4, S},
      {op_monthname, "May", eof, 3, 4},  // abbreviated and full are equal
      {op_monthname, "Ju", fail | eof, 2, S},
      {op_monthname, "July 4", good, 4, 6},
      {op_year, "2024", eof, 4, 124},
      {op_year, "24", eof, 2, 124},
      {op_year, "99", eof, 2, 99},
      {op_year, "2", fail | eof, 1, S},
  };
  for (const name_row& row : rows) {
    for (int wide = 0; wide < 2; ++wide) {
      const parse_result r =
          wide ? parse<wchar_t>(widen<wchar_t>(row.input), row.op, std::locale::classic())
               : parse<char>(row.input, row.op, std::locale::classic());
      // Picks the field that belongs to the operation; the remaining fields are not looked at
      // here.
      const int got = row.op == op_weekday     ? r.t.tm_wday
                      : row.op == op_monthname ? r.t.tm_mon
                                               : r.t.tm_year;
      CHECK_AT(r.err == row.err && r.used == row.used && got == row.value, row.input);
    }
  }
}

struct range_row {
  const char* format;
  const char* input;
  iostate err;
  size_t used;
  fields f;
};

void test_format_range() {
  // White space in the format matches any amount of it in the input, including none. With \"%Y
  // %m\" on \"202403\", %Y stops after four digits, the space matches nothing and %m reads 03,
  // giving month 2 with six characters used. Other literal characters must match, without regard
  // to case: \"%Y-%m\" on \"2024/03\" stops at the slash with four used and the year already
  // stored.
  const range_row rows[] = {
      {"%H:%M", "12:30", eof, 5, {S, 30, 12, S, S, S, S}},
      // The input ends first: eofbit alone, the rest of the format unread.
      {"%H:%M", "12", eof, 2, {S, S, 12, S, S, S, S}},
      {"%Y %m", "2024   03", eof, 9, {S, S, S, S, 2, 124, S}},
      {"%Y %m", "202403", eof, 6, {S, S, S, S, 2, 124, S}},
      {"%Y  %m", "2024 03", eof, 7, {S, S, S, S, 2, 124, S}},
      {"at %H", "AT 10", eof, 5, {S, S, 10, S, S, S, S}},
      {"%YT%H", "2024t10", eof, 7, {S, S, 10, S, S, 124, S}},
      {"%Y-%m", "2024/03", fail, 4, {S, S, S, S, S, 124, S}},
      {"%EY!", "2024!", good, 5, {S, S, S, S, S, 124, S}},
      {"", "2024", good, 0, {S, S, S, S, S, S, S}},
      {"%Y", "", eof | fail, 0, {S, S, S, S, S, S, S}},
      {"%Y%", "2024x", fail, 4, {S, S, S, S, S, 124, S}},
      {"%Y%E", "2024x", fail, 4, {S, S, S, S, S, 124, S}},
      {"%%", "%", fail, 0, {S, S, S, S, S, S, S}},
      {"%a %b %d", "Fri Mar 15 ", good, 10, {S, S, S, 15, 2, S, 5}},
      // Leading zeros are permitted, not required.
      {"%Y-%m-%d", "2024-3-5", eof, 8, {S, S, S, 5, 2, 124, S}},
      {"%b %d %Y", "Mar 5 2024", eof, 10, {S, S, S, 5, 2, 124, S}},
      {"%H:%M:%S", "9:5:7", eof, 5, {7, 5, 9, S, S, S, S}},
      {"%m/%d/%y", "3/5/24", eof, 6, {S, S, S, 5, 2, 124, S}},
  };
  for (const range_row& row : rows) {
    const parse_result r =
        parse<char>(row.input, op_range, std::locale::classic(), 0, 0, std::string(row.format));
    CHECK_AT(r.err == row.err && r.used == row.used && same(r.t, row.f), row.format);
    // The wide run uses the same row, so the rules cannot differ between the character types.
    const parse_result w = parse<wchar_t>(widen<wchar_t>(row.input), op_range,
                                          std::locale::classic(), 0, 0, widen<wchar_t>(row.format));
    CHECK_AT(w.err == row.err && w.used == row.used && same(w.t, row.f), row.format);
  }
}

// Formats through the facet directly, without an ostream. The fill is '*' so that any padding the
// facet added would be visible in the result.
template <class C>
std::basic_string<C> put(const std::locale& l, const tm& t, const std::basic_string<C>& pattern,
                         std::streamsize width = 0) {
  fixtures::chunked_buf<C> buf(std::basic_string<C>(), 7);
  io_state io(l);
  io.width(width);
  std::use_facet<std::time_put<C> >(l).put(std::ostreambuf_iterator<C>(&buf), io, C('*'), &t,
                                           pattern.data(), pattern.data() + pattern.size());
  // Stream inserters usually reset the width to 0 after use; the facet must neither use it nor
  // reset it.
  CHECK(io.width() == width);
  return buf.sink();
}

std::string c_format(locale_t cl, const tm& t, const char* f) {
  char out[512];
  // strftime_l returns 0 for a text that does not fit and leaves the buffer unspecified. Building
  // the string from the count gives an empty string then, which cannot be mistaken for a match
  // with real output.
  const size_t n = strftime_l(out, sizeof out, f, &t, cl);
  return std::string(out, n);
}

std::wstring c_format(locale_t cl, const tm& t, const wchar_t* f) {
  wchar_t out[512];
  // The limit is in wide characters, not bytes, hence the division.
  const size_t n = wcsftime_l(out, sizeof out / sizeof out[0], f, &t, cl);
  return std::wstring(out, n);
}

// A spread of dates and times, weekday and day of the year from mktime.
tm nth_date(int k) {
  tm t;
  memset(&t, 0, sizeof t);
  // The multipliers step through the ranges in a fixed, repeatable way. For k = 1 this gives year
  // 38, month 5, day 12 and 07:13:17, that is 12 June 1938.
  t.tm_year = 1 + (k * 37) % 199;  // 1901 to 2099
  t.tm_mon = (k * 5) % 12;
  // Stays within 1 to 28, so the day exists in every month and normalizing cannot move the date.
  t.tm_mday = 1 + (k * 11) % 28;
  t.tm_hour = (k * 7) % 24;
  t.tm_min = (k * 13) % 60;
  t.tm_sec = (k * 17) % 60;
  t.tm_isdst = -1;
  // timegm reads the fields as UTC, so the results do not depend on the time zone of the machine.
  // gmtime_r then rewrites the whole struct, which supplies the weekday and day of the year that
  // %a and %j need.
  time_t when = timegm(&t);
  gmtime_r(&when, &t);
  return t;
}

// A null name selects the classic locale. The C++ locale and the C locale object are opened under
// the same name, so both sides format from the same data.
template <class C>
void round_trip(const char* name, const C* pattern) {
  const std::locale l = name ? std::locale(name) : std::locale::classic();
  locale_t cl = newlocale(LC_ALL_MASK, name ? name : "C", (locale_t)0);
  CHECK(cl != (locale_t)0);
  // The _l functions below may not be given a null locale.
  if (!cl) return;
  const std::basic_string<C> pat(pattern);
  for (int k = 0; k < 150; ++k) {
    const tm t = nth_date(k);
    char label[64];
    snprintf(label, sizeof label, "%s %zu-byte date %d", name ? name : "C", sizeof(C), k);
    // time_put goes through the C library directive by directive: the
    // whole pattern must come out as the C library formats it.
    CHECK_AT(put<C>(l, t, pat) == c_format(cl, t, pattern), label);

    // Each part read back gives the fields it holds.
    const std::basic_string<C> x = c_format(cl, t, widen<C>("%x").c_str());
    parse_result r = parse<C>(x, op_date, l);
    // The classic %x has %y: 69-99 are 19yy, the rest 20yy.
    const bool two_digit_year = !name;
    // A two-digit %x loses the century, so the expected year is worked out from what remains. 1901
    // has tm_year 1, is written \"01\" and reads back as 101, the year 2001; 2070 has tm_year 170,
    // is written \"70\" and reads back as 70, the year 1970.
    const int year = !two_digit_year        ? t.tm_year
                     : t.tm_year % 100 < 69 ? t.tm_year % 100 + 100
                                            : t.tm_year % 100;
    CHECK_AT(
        r.err == eof && r.t.tm_mday == t.tm_mday && r.t.tm_mon == t.tm_mon && r.t.tm_year == year,
        label);
    const std::basic_string<C> X = c_format(cl, t, widen<C>("%X").c_str());
    r = parse<C>(X, op_time, l);
    CHECK_AT(r.err == eof && r.t.tm_hour == t.tm_hour && r.t.tm_min == t.tm_min &&
                 r.t.tm_sec == t.tm_sec,
             label);
    // Holds only directives that can be read back. The caller's pattern also has %p, %j and %%,
    // which the directive table shows time_get refusing.
    const std::basic_string<C> fmt = widen<C>("%Y-%m-%d %a %b %d %A %B");
    const std::basic_string<C> text = c_format(cl, t, fmt.c_str());
    r = parse<C>(text, op_range, l, 0, 0, fmt);
    CHECK_AT(r.err == eof && r.t.tm_year == t.tm_year && r.t.tm_mon == t.tm_mon &&
                 r.t.tm_mday == t.tm_mday && r.t.tm_wday == t.tm_wday,
             label);
  }
  freelocale(cl);
}

void test_round_trips() {
  const char* names[] = {nullptr, "de_DE.UTF-8", "fr_FR.UTF-8"};
  for (const char* name : names) {
    round_trip<char>(name, "%x %X %Y-%m-%d %a %b %d %A %B %c %p %j|%Ey %Od %%");
    round_trip<wchar_t>(name, L"%x %X %Y-%m-%d %a %b %d %A %B %c %p %j|%Ey %Od %%");
  }
}

void test_put_edges() {
  tm t;
  memset(&t, 0, sizeof t);
  t.tm_year = 124;
  t.tm_mon = 2;
  t.tm_mday = 5;
  const std::locale& c = std::locale::classic();
  CHECK_STR(put<char>(c, t, "%Y-%m").c_str(), "2024-03");
  // An unfinished directive at the end of the pattern, be it a lone % or one with just a modifier,
  // adds no text. Reading differs: there the same endings make the parse fail.
  CHECK_STR(put<char>(c, t, "%Y%").c_str(), "2024");
  CHECK_STR(put<char>(c, t, "%Y%E").c_str(), "2024");
  CHECK_STR(put<char>(c, t, "%Y%O").c_str(), "2024");
  // No padding, and the width stays.
  CHECK_STR(put<char>(c, t, "%d", 20).c_str(), "05");
  CHECK(put<wchar_t>(c, t, L"[%m]", 20) == L"[03]");

  // put with a directive and a modifier hands both on.
  {
    fixtures::chunked_buf<char> buf(std::string(), 0);
    io_state io;
    std::use_facet<std::time_put<char> >(c).put(std::ostreambuf_iterator<char>(&buf), io, ' ', &t,
                                                'y', 'E');
    CHECK_STR(buf.sink().c_str(), "24");
  }
  // A sink that refuses: the iterator fails and stays failed.
  {
    // The third argument lets the sink take three characters, so of \"2024-03-05\" only \"202\"
    // arrives.
    fixtures::chunked_buf<char> buf(std::string(), 0, 3);
    io_state io;
    const std::string pat = "%Y-%m-%d";
    const std::ostreambuf_iterator<char> out = std::use_facet<std::time_put<char> >(c).put(
        std::ostreambuf_iterator<char>(&buf), io, ' ', &t, pat.data(), pat.data() + pat.size());
    CHECK(out.failed());
    CHECK_STR(buf.sink().c_str(), "202");
  }
  // By-name facets ignore the name, also one the platform does not know.
  {
    // A locale built from a facet takes it over and deletes it with the last reference, so the
    // facets made with new here need no delete.
    const std::locale l(c, new std::time_put_byname<char>("no_such_locale"));
    CHECK_STR(put<char>(l, t, "%b %d").c_str(), "Mar 05");
    const std::locale g(c, new std::time_get_byname<char>(std::string("no_such_locale")));
    CHECK(parse<char>("Mar", op_monthname, g).t.tm_mon == 2);
    const std::locale w(c, new std::time_put_byname<wchar_t>("no_such_locale"));
    CHECK(put<wchar_t>(w, t, L"%b") == L"Mar");
  }
}

// The facet's own members, through a class that may reach them.
struct punct_view : std::__timepunct<char> {
  static const std::__timepunct_cache<char>* data(const std::__timepunct<char>& p) {
    // The member is protected, and naming it through the derived class is what grants access. The
    // resulting pointer still belongs to the base type, so it works on any facet without a cast.
    return p.*(&punct_view::_M_data);
  }
};

void test_timepunct() {
  const std::__timepunct<char>& tp =
      std::use_facet<std::__timepunct<char> >(std::locale::classic());
  // For the format calls the first slot is the plain format and the second the era one; the
  // classic locale has the same text in both. _M_am_pm uses the slots for its two texts.
  const char* two[2];
  tp._M_date_formats(two);
  CHECK_STR(two[0], "%m/%d/%y");
  CHECK_STR(two[1], "%m/%d/%y");
  tp._M_time_formats(two);
  CHECK_STR(two[0], "%H:%M:%S");
  tp._M_date_time_formats(two);
  CHECK_STR(two[0], "%a %b %e %H:%M:%S %Y");
  CHECK_STR(two[1], "%a %b %e %H:%M:%S %Y");
  tp._M_am_pm(two);
  CHECK_STR(two[0], "AM");
  CHECK_STR(two[1], "PM");
  const char* months[12];
  tp._M_months_abbreviated(months);
  CHECK_STR(months[4], "May");
  const char* days[7];
  tp._M_days(days);
  CHECK_STR(days[0], "Sunday");
  CHECK(!punct_view::data(tp)->_M_allocated);
  CHECK_STR(punct_view::data(tp)->_M_am_pm_format, "");

  tm t;
  memset(&t, 0, sizeof t);
  char out[16];
  t.tm_hour = 9;
  tp._M_put(out, sizeof out, "%p", &t);
  CHECK_STR(out, "AM");
  t.tm_hour = 15;
  tp._M_put(out, sizeof out, "%p", &t);
  CHECK_STR(out, "PM");
  // A text that does not fit comes back empty.
  t.tm_year = 124;
  // \"2024-01-00\" has ten characters and needs an eleventh for the terminator, so a size of 10 is
  // one short and 11 is exact. The day is 00 because the tm was zeroed and only its year and hour
  // were set.
  tp._M_put(out, 10, "%Y-%m-%d", &t);
  CHECK_STR(out, "");
  tp._M_put(out, 11, "%Y-%m-%d", &t);
  CHECK_STR(out, "2024-01-00");

  // A named locale's texts are the C library's.
  const std::locale de("de_DE.UTF-8");
  locale_t cl = newlocale(LC_ALL_MASK, "de_DE.UTF-8", (locale_t)0);
  const std::__timepunct<wchar_t>& wtp = std::use_facet<std::__timepunct<wchar_t> >(de);
  const wchar_t* wmonths[12];
  wtp._M_months(wmonths);
  CHECK(wcscmp(wmonths[2], L"M\u00e4rz") == 0);
  const std::__timepunct<char>& dtp = std::use_facet<std::__timepunct<char> >(de);
  dtp._M_date_formats(two);
  CHECK_STR(two[0], nl_langinfo_l(D_FMT, cl));
  dtp._M_date_time_formats(two);
  CHECK_STR(two[0], nl_langinfo_l(D_T_FMT, cl));
  freelocale(cl);

  // The facets stand in every locale, and no locale knows a date order.
  CHECK(std::has_facet<std::time_get<char> >(de) && std::has_facet<std::time_put<wchar_t> >(de));
  CHECK(std::use_facet<std::time_get<char> >(de).date_order() == std::time_base::no_order);
  // no_order has the value 0, which is how it appears in the int result.
  CHECK(cow_date_order(de, true) == 0 && cow_date_order(std::locale::classic(), true) == 0);
}

// A program's own time_get serves both string ABIs.
struct fixed_year : std::time_get<char> {
  // Returns the start iterator unmoved, so nothing is consumed. The year 77 cannot come from the
  // inputs \"2024\" or \"1999\", which proves that the override ran and not the library's parser.
  iter_type do_get_year(iter_type b, iter_type, ios_base&, iostate& err, tm* t) const override {
    t->tm_year = 77;
    err = good;
    return b;
  }
};

void test_twins() {
  tm t = sentinel_tm();
  size_t used = 0;
  // The copy-on-write twin follows the named locale's formats.
  const std::locale de("de_DE.UTF-8");
  // The German date has day before month and a four-digit year, so the ten characters give day 15,
  // month 2 and year 124; the classic month-first format would refuse 15 as a month.
  CHECK(cow_time_get(de, "15.03.2024", 'd', 0, &t, &used) == eof);
  CHECK(t.tm_mday == 15 && t.tm_mon == 2 && t.tm_year == 124 && used == 10);

  const std::locale mine(std::locale::classic(), new fixed_year);
  t = sentinel_tm();
  CHECK(cow_time_get(mine, "2024", 'y', 0, &t, &used) == good);
  CHECK(t.tm_year == 77 && used == 0);
  // Combining the time category carries the facets and their twins.
  const std::locale both(de, mine, std::locale::time);
  t = sentinel_tm();
  CHECK(cow_time_get(both, "2024", 'y', 0, &t, &used) == good && t.tm_year == 77);
  CHECK(parse<char>("2024", op_year, both).t.tm_year == 77);
  // The reverse: the time facets of de replace the program's one, so \"1999\" is really parsed, to
  // 99 with the end reached.
  const std::locale back(mine, de, std::locale::time);
  t = sentinel_tm();
  CHECK(cow_time_get(back, "1999", 'y', 0, &t, &used) == eof && t.tm_year == 99);
}

// A program's time_get of either string ABI answers through the other:
// each reading member reaches the same member of the program's facet and
// gives what a direct call gives, state included (an end reached on
// success is eofbit alone), and the date order comes along.
void test_program_time_get() {
  struct row {
    // Chooses the member in cow_time_get and is also the mark tagged_time_get leaves in tm_yday.
    // It has to name the same member as kind.
    char op;
    op_kind kind;
    const char* input;
    iostate err;
  } const rows[] = {
      {'y', op_year, "2024", eof},         {'y', op_year, "x", fail},
      {'w', op_weekday, "Tue rest", good}, {'m', op_monthname, "May", eof},
      {'m', op_monthname, "Mai", fail},    {'d', op_date, "03/15/24", eof},
      {'t', op_time, "12:30:05", eof},     {'t', op_time, "12:", eof | fail},
  };
  const std::locale sso_own(std::locale::classic(), new tagged_time_get<char>);
  const std::locale cow_own = cow_with_tagged_time_get(std::locale::classic());
  CHECK(cow_date_order(sso_own, false) == std::time_base::dmy);
  CHECK(std::use_facet<std::time_get<char> >(cow_own).date_order() == std::time_base::dmy);
  for (const row& r : rows) {
    char label[32];
    snprintf(label, sizeof label, "%c \"%s\"", r.op, r.input);
    // Each locale is read through both ABIs, so of the four combinations two stay on the side
    // where the facet was made and two cross over.
    for (const std::locale* l : {&sso_own, &cow_own}) {
      const parse_result p = parse<char>(r.input, r.kind, *l);
      tm t = sentinel_tm();
      size_t used = 0;
      const iostate err = cow_time_get(*l, r.input, r.op, 0, &t, &used);
      // The mark is expected on failing rows too, since tag runs after the library's member
      // returns, whatever the state. For \"x\" the year parse fails, yet tm_yday must be 'y'.
      CHECK_AT(p.err == r.err && err == r.err && used == p.used && t.tm_yday == r.op &&
                   p.t.tm_yday == r.op,
               label);
      // Both structs began with S in these fields, so the comparison also catches a field written
      // on one side only.
      CHECK_AT(t.tm_sec == p.t.tm_sec && t.tm_min == p.t.tm_min && t.tm_hour == p.t.tm_hour &&
                   t.tm_mday == p.t.tm_mday && t.tm_mon == p.t.tm_mon && t.tm_year == p.t.tm_year &&
                   t.tm_wday == p.t.tm_wday,
               label);
    }
  }
  // The loop compares the two sides with each other; this pins the actual value.
  const parse_result y = parse<char>("2024", op_year, cow_own);
  CHECK(y.t.tm_year == 124 && y.used == 4);
}

// The manipulators reach the facets of the stream's locale.
void test_manipulators() {
  fixtures::chunked_buf<char> in("2024-03-15  12:30 rest", 1);
  std::istream is(&in);
  tm t = sentinel_tm();
  is >> std::get_time(&t, "%Y-%m-%d %H:%M");
  // The state is good, without eofbit, because %M stops after two digits with \" rest\" still
  // unread. The single space in the format covers both spaces in the input.
  CHECK(is.good() && t.tm_year == 124 && t.tm_mon == 2 && t.tm_mday == 15 && t.tm_hour == 12 &&
        t.tm_min == 30 && t.tm_sec == S);
  is >> std::get_time(&t, "%H");
  CHECK(is.fail());

  // The classic %c reads what put_time writes, and nothing else.
  tm when = sentinel_tm();
  when.tm_year = 123;
  when.tm_mon = 0;
  when.tm_mday = 2;
  when.tm_hour = 3;
  when.tm_min = 4;
  when.tm_sec = 5;
  // Has to be set by hand: formatting prints the weekday it is given and does not work it out from
  // the date. tm_yday and tm_isdst keep S, as the classic %c prints neither.
  when.tm_wday = 1;
  fixtures::chunked_buf<char> written(std::string(), 7);
  std::ostream ws(&written);
  ws << std::put_time(&when, "%c");
  CHECK_STR(written.sink().c_str(), "Mon Jan  2 03:04:05 2023");
  // Reads back exactly the text just written, including the day that %e padded with a space.
  fixtures::chunked_buf<char> back(written.sink(), 1);
  std::istream bs(&back);
  tm read = sentinel_tm();
  bs >> std::get_time(&read, "%c");
  CHECK(!bs.fail() && read.tm_year == 123 && read.tm_mon == 0 && read.tm_mday == 2 &&
        read.tm_hour == 3 && read.tm_min == 4 && read.tm_sec == 5 && read.tm_wday == 1);
  fixtures::chunked_buf<char> junk("garbage", 1);
  std::istream js(&junk);
  js >> std::get_time(&read, "%c");
  CHECK(js.fail());

  fixtures::chunked_buf<wchar_t> out(std::wstring(), 7);
  std::wostream os(&out);
  os.imbue(std::locale("de_DE.UTF-8"));
  // Uses the day, month and year that the first get_time stored in t. The bar after it shows that
  // the stream is still usable once the manipulator is done.
  os << std::put_time(&t, L"%d. %B %Y") << L'|';
  CHECK(out.sink() == L"15. M\u00e4rz 2024|");
}

// A locale whose date and time formats name themselves or each other:
// the expansion is bounded and the parse fails.
void test_self_naming_formats() {
  struct row {
    // The three formats installed in the facet; directive is where the parse enters the cycle.
    // With \"%x %X\" as date_time and \"%c\" as date, for example, %c leads to %x and that back to
    // %c.
    const char *date_time, *date, *time;
    char directive;
  } const rows[] = {
      {"%c", "%m/%d/%y", "%H:%M:%S", 'c'},
      {"%Ec", "%m/%d/%y", "%H:%M:%S", 'c'},
      {"%x %X", "%c", "%H:%M:%S", 'c'},
      {"%c", "%X", "%x", 'x'},
      {"%X", "%c", "%x", 'X'},
  };
  for (const row& r : rows) {
    std::__timepunct_cache<char>* cache = new std::__timepunct_cache<char>;
    std::__timepunct<char>* tp = new std::__timepunct<char>(cache);
    // Set after the facet is built, because libstdc++'s constructor fills the cache with the
    // classic texts and would overwrite them. The era formats get the same strings, so the row
    // with %Ec loops as well.
    cache->_M_date_time_format = cache->_M_date_time_era_format = r.date_time;
    cache->_M_date_format = cache->_M_date_era_format = r.date;
    cache->_M_time_format = cache->_M_time_era_format = r.time;
    const std::locale l(std::locale::classic(), tp);
    const parse_result p =
        parse<char>("Mon Jan 02 03:04:05 2023 12/31/99 23:59:59", op_get, l, r.directive, 0);
    // Only failbit is required; other bits may accompany it.
    CHECK_AT(p.err & fail, r.date_time);
  }
}

}  // namespace

int main() {
  test_directives();
  test_names();
  test_format_range();
  test_put_edges();
  test_timepunct();
  test_round_trips();
  test_twins();
  test_program_time_get();
  test_manipulators();
  test_self_naming_formats();
  return check::report();
}
