// Inserters of string_view, thread::id and error_code, and quoted of a
// string_view: a view pads and adjusts like a string and spends the width;
// equal thread ids print alike and distinct ones differently; an error
// code prints as its category's name and its value.
#include <iomanip>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "check.h"

namespace {

// Formats through a fresh stream each time, so no width, fill or flags carry over between the
// compared texts.
template <class T>
std::string text(const T& v) {
  std::ostringstream o;
  o << v;
  return o.str();
}

}  // namespace

int main() {
  using namespace std::literals;
  struct Row {
    int width;
    char fill;
    std::ios_base::fmtflags adjust;
    std::string_view in;
    // The padded text without the closing bar; it may hold a null character, so its length can't
    // be found with strlen.
    const char* out;
  } rows[] = {
      {0, ' ', std::ios_base::right, "hello", "hello"},
      {8, ' ', std::ios_base::right, "hello", "   hello"},
      {8, '*', std::ios_base::left, "hello", "hello***"},
      {8, '.', std::ios_base::internal, "abc", ".....abc"},
      {3, '*', std::ios_base::right, "hello", "hello"},
      {4, '-', std::ios_base::right, "", "----"},
      {6, '_', std::ios_base::left, std::string_view("a\0b", 3), "a\0b___"},
  };
  for (const Row& r : rows) {
    std::ostringstream o;
    o.fill(r.fill);
    o.setf(r.adjust, std::ios_base::adjustfield);
    // The bar comes after the view to show that the width was spent: a leftover width of 8 would
    // pad the bar too.
    o << std::setw(r.width) << r.in << '|';
    // The length is the larger of width and view size: 6 for the row with the embedded null, 5 for
    // "hello" at width 3.
    const std::string expect =
        std::string(r.out, r.width > int(r.in.size()) ? r.width : r.in.size()) + "|";
    CHECK_AT(o.str() == expect, r.out);
    CHECK_EQ(o.width(), 0);
  }
  std::wostringstream w;
  // Only the view takes the width of 4, giving two spaces and "ab"; the quoted text follows
  // unpadded, its inner quote escaped.
  w << std::setw(4) << L"ab"sv << std::quoted(L"x\"y"sv);
  CHECK(w.str() == L"  ab\"x\\\"y\"");
  std::ostringstream q;
  // The delimiters count towards the width: 'a b' is five characters, so three fills follow.
  q << std::left << std::setfill('#') << std::setw(8) << std::quoted("a b"sv, '\'');
  CHECK_STR(q.str().c_str(), "'a b'###");
  std::ostringstream bad;
  // With badbit set beforehand, the inserter must write nothing.
  bad.setstate(std::ios_base::badbit);
  bad << "lost"sv;
  CHECK(bad.str().empty());

  // thread::id
  const std::thread::id self = std::this_thread::get_id();
  std::thread::id other;
  std::thread t([&] { other = std::this_thread::get_id(); });
  // The join makes the new thread's write to `other` visible before it is read below.
  t.join();
  const std::thread::id none;
  CHECK(text(self) == text(std::this_thread::get_id()));
  CHECK(text(self) != text(other));
  CHECK(text(self) != text(none));
  CHECK(text(none) == text(std::thread::id()));
  std::wostringstream wid;
  wid << self;
  CHECK(!wid.str().empty());

  // error_code
  CHECK_STR(text(std::make_error_code(std::errc::invalid_argument)).c_str(),
            ("generic:" + std::to_string(int(std::errc::invalid_argument))).c_str());
  // A default error_code has value 0 in the system category.
  CHECK_STR(text(std::error_code()).c_str(), "system:0");
  CHECK_STR(text(std::error_code(5, std::iostream_category())).c_str(), "iostream:5");
  std::wostringstream wec;
  wec << std::make_error_code(std::errc::io_error);
  CHECK(wec.str() == L"generic:" + std::to_wstring(int(std::errc::io_error)));
  return check::report();
}
