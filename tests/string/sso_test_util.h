// Helpers shared by the small-buffer string tests: texts written as narrow
// literals for either character type, and the raw view of a string's
// 32-byte layout.
#ifndef TESSEL_TEST_SSO_UTIL_H
#define TESSEL_TEST_SSO_UTIL_H

#include <string>

#include "check.h"

namespace sso {

// The local capacity: 15 bytes of characters plus the terminator.
template <class C>
constexpr size_t local_capacity() {
  return 16 / sizeof(C) - 1;
}

template <class S>
S text(const char* t) {
  S s;
  for (; *t; ++t) s.push_back(typename S::value_type(*t));
  return s;
}

// n characters cycling through a..z.
template <class S>
S letters(size_t n, size_t from = 0) {
  S s;
  for (size_t i = 0; i < n; ++i) s.push_back(typename S::value_type('a' + (from + i) % 26));
  return s;
}

template <class S>
bool is_local(const S& s) {
  const char* p = reinterpret_cast<const char*>(s.data());
  const char* o = reinterpret_cast<const char*>(&s);
  return p == o + 16;
}

// Characters and terminator as expected, and the length field agrees.
template <class S>
bool same(const S& s, const S& want) {
  if (s.size() != want.size()) return false;
  for (size_t i = 0; i < s.size(); ++i)
    if (s.data()[i] != want.data()[i]) return false;
  return s.data()[s.size()] == 0;
}

// A narrow copy for messages.
template <class S>
const char* narrow(const S& s) {
  static char buf[4][256];
  static int k;
  char* b = buf[k++ % 4];
  size_t i = 0;
  for (; i < s.size() && i < 255; ++i) b[i] = char(s[i]);
  b[i] = 0;
  return b;
}

}  // namespace sso

#endif
