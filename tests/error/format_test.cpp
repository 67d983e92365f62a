// The bounded formatter: its conversions, its limit, and the logic_error
// raised when the text does not fit.
#include <__tessel/functexcept.h>
#include <stdarg.h>
#include <stdexcept>
#include <string.h>

#include "check.h"
#include "error/format_bounded.h"

namespace {

// An array rather than a pointer, so that sizeof kPrefix - 1 is the length of the text and the
// offset at which the formatted part starts.
const char kPrefix[] =
    "not enough space for format expansion (Please submit full bug report at "
    "the libtessel issue tracker):\n    ";

// Formats into a buffer of `size` bytes; on overflow returns the thrown
// text in `out` and -1.
long format(char* out, size_t size, const char* fmt, ...) {
  // The caller's size must not exceed this buffer, as the formatter is told `size` and not the
  // real capacity. The result goes to `out` only afterwards, and both outcomes reach va_end.
  char buf[1024];
  va_list ap;
  va_start(ap, fmt);
  long n;
  try {
    n = static_cast<long>(__zarn_cxx::__vformat_bounded(buf, size, fmt, ap));
    memcpy(out, buf, strlen(buf) + 1);
  } catch (const std::logic_error& e) {
    n = -1;
    strcpy(out, e.what());
  }
  va_end(ap);
  return n;
}

struct Row {
  const char* name;
  long got;
  const char* want;  // the text, or the overflow text after the prefix
  long want_n;       // -1: overflow
};

// One slot per row, each wide enough for the prefix plus the truncated text, since format() copies
// into it without a bound.
char out[64][1200];

void table() {
  const char* big = "0123456789abcdefghijklmnopqrstuvwxyz";
  // The calls run while the table is being built, and the loop finds each text by the row's index.
  // The slot number in a row must therefore equal its position; a row inserted in the middle means
  // renumbering those after it.
  const Row rows[] = {
      {"plain", format(out[0], 100, "abc"), "abc", 3},
      {"%%", format(out[1], 100, "100%%"), "100%", 4},
      {"%s", format(out[2], 100, "<%s>", "mid"), "<mid>", 5},
      {"%s empty", format(out[3], 100, "<%s>", ""), "<>", 2},
      {"%zu zero", format(out[4], 100, "%zu", size_t(0)), "0", 1},
      {"%zu 20 digits", format(out[5], 100, "%zu", size_t(18446744073709551615UL)),
       "18446744073709551615", 20},
      {"lone % at the end", format(out[6], 100, "50%"), "50%", 3},
      {"%d copied", format(out[7], 100, "%d"), "%d", 2},
      {"%z without u", format(out[8], 100, "%zx"), "%zx", 3},
      {"% before %s", format(out[9], 100, "%%%s", "x"), "%x", 2},
      {"two sizes",
       format(out[10], 100, "%s: __pos (which is %zu) > this->size() (which is %zu)",
              "basic_string::erase", size_t(7), size_t(3)),
       "basic_string::erase: __pos (which is 7) > this->size() (which is 3)", 67},
      // size 7: six characters and the terminator.
      {"fits exactly", format(out[11], 7, "%s", "abcdef"), "abcdef", 6},
      {"%s one too many", format(out[12], 7, "%s", "abcdefg"), "abcdef", -1},
      {"%zu fits exactly", format(out[13], 7, "%zu", size_t(123456)), "123456", 6},
      {"%zu one digit too many", format(out[14], 7, "x%zu", size_t(123456)), "x", -1},
      {"literal past the limit", format(out[15], 4, "abcd"), "abc", -1},
      {"size 1", format(out[16], 1, "a"), "", -1},
      {"size 1, empty format", format(out[17], 1, ""), "", 0},
      {"alphabet", format(out[18], 40, "%s", big), big, 36},
  };
  for (const Row& row : rows) {
    const char* text = out[&row - rows];
    CHECK_AT(row.got == row.want_n, row.name);
    if (row.want_n >= 0) {
      CHECK_AT(strcmp(text, row.want) == 0, row.name);
    } else {
      CHECK_AT(strncmp(text, kPrefix, sizeof kPrefix - 1) == 0, row.name);
      // What follows the prefix is the part that fitted. A string is cut by character, so
      // "abcdefg" in 7 bytes leaves "abcdef", but a number goes in whole or not at all: "x%zu"
      // with 123456 leaves just "x".
      CHECK_AT(strcmp(text + sizeof kPrefix - 1, row.want) == 0, row.name);
    }
  }
}

void append_size_decimal() {
  // `room` counts digits only, as no terminator is written: 12345 fits in 5 and is refused in 4.
  // Zero still needs one digit, so room 0 fails for it too.
  struct {
    size_t room, value;
    int want;
    const char* digits;
  } rows[] = {
      {5, 0, 1, "0"},
      {5, 12345, 5, "12345"},
      {4, 12345, -1, ""},
      {0, 0, -1, ""},
      {20, ~size_t(0), 20, "18446744073709551615"},
      {19, ~size_t(0), -1, ""},
  };
  for (const auto& row : rows) {
    char buf[32];
    // The filler exposes stray writes: after a success the byte behind the last digit must still
    // be '#', and after a refusal the first byte must be.
    memset(buf, '#', sizeof buf);
    const int n = __zarn_cxx::__append_size_decimal(buf, row.room, row.value);
    CHECK_EQ(n, row.want);
    if (n > 0) CHECK(memcmp(buf, row.digits, size_t(n)) == 0 && buf[n] == '#');
    if (n < 0) CHECK(buf[0] == '#');
  }
}

// Through the throw helper: the format "%s" (2 characters) leaves room for
// 513 characters of a 600-character argument; the overflow is a
// logic_error, not an out_of_range, and carries those 513 characters.
void throw_helper_overflow() {
  char arg[601];
  // The repeating alphabet makes a shifted or dropped character show up in the comparison, which a
  // run of one letter would hide.
  for (int i = 0; i < 600; ++i) arg[i] = char('a' + i % 26);
  arg[600] = '\0';
  bool logic = false;
  try {
    std::__throw_out_of_range_fmt("%s", arg);
  } catch (const std::out_of_range&) {
  } catch (const std::logic_error& e) {
    logic = true;
    const char* w = e.what();
    CHECK(strncmp(w, kPrefix, sizeof kPrefix - 1) == 0);
    CHECK_EQ(strlen(w), sizeof kPrefix - 1 + 513);
    CHECK(strncmp(w + sizeof kPrefix - 1, arg, 513) == 0);
  }
  CHECK(logic);
}

}  // namespace

int main() {
  table();
  append_size_decimal();
  throw_helper_overflow();
  return check::report();
}
