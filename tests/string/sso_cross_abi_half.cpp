// One script of string operations, written once and built under each
// string ABI in namespace ABI_HALF. Only C strings cross between the
// halves.
#include "abi_half.h"

#include <stdexcept>
#include <stdio.h>
#include <string.h>
#include <string>

namespace ABI_HALF {

namespace {
void put(char*& out, const char* end, const std::string& s) {
  const size_t n = s.size() < size_t(end - out) - 1 ? s.size() : size_t(end - out) - 1;
  memcpy(out, s.data(), n);
  out += n;
  *out++ = '\n';
}
void put(char*& out, const char* end, size_t v) { out += snprintf(out, end - out, "%zu\n", v); }
void put(char*& out, const char* end, const std::wstring& w) {
  std::string s;
  for (wchar_t c : w) s.push_back(char(c));
  put(out, end, s);
}
}  // namespace

// Writes the text after each step, one per line.
void script(char* out, size_t room) {
  const char* end = out + room - 1;
  std::string s("hello");
  s.append(" world");
  put(out, end, s);
  s.insert(0, "> ");
  put(out, end, s);
  s.replace(2, 5, "HELLO, THERE");
  put(out, end, s);
  s.erase(s.find(','), 7);
  put(out, end, s);
  put(out, end, s.rfind('o'));
  put(out, end, s.find_first_of("ld"));
  put(out, end, s.find_last_not_of("dl"));
  put(out, end, s.substr(2, 5) + "|" + s.substr(8));
  s.resize(20, '.');
  put(out, end, s);
  s.replace(s.begin(), s.begin() + 2, 3, '#');
  put(out, end, s);
  std::string t = s;
  t.swap(s);
  s += t;
  s.push_back('!');
  put(out, end, s);
  put(out, end, size_t(s.compare(t) > 0));
  put(out, end, size_t(std::string("ab") < std::string("abc")));
  std::wstring w(L"wide");
  w.insert(2, L"--");
  w.append(3, L'!');
  put(out, end, w);
  *out = 0;
}

// The text of inserting at a position past the end: each family names
// the check in its own way.
const char* insert_error() {
  static char text[128];
  std::string s("abc");
  try {
    s.insert(7, "x");
  } catch (const std::out_of_range& e) {
    snprintf(text, sizeof text, "%s", e.what());
  }
  return text;
}

}  // namespace ABI_HALF
