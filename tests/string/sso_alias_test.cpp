// Edits of a small-buffer string whose source lies inside the string
// itself, at every position, length and offset, for lengths across the
// local/heap boundary, with and without room to work in place. The
// expected text is built from an independent copy of the characters.
#include <string>
#include <utility>

#include "check.h"
#include "sso_test_util.h"

namespace {

enum Op { kInsert, kReplace, kAssign, kAppend };
const char* const kOpNames[] = {"insert", "replace", "assign", "append"};

// The room a string starts with: exact (growing reallocates) or ample.
enum Room { kExact, kAmple };

template <class S>
S prepare(size_t length, Room room) {
  S s = sso::letters<S>(length);
  if (room == kAmple) s.reserve(length + 40);
  return s;
}

template <class C>
struct Chars {
  C c[64];
  size_t n = 0;
  void add(const C* p, size_t k) {
    for (size_t i = 0; i < k; ++i) c[n++] = p[i];
  }
};

// One edit: replace [pos, pos + n1) by the n2 characters at offset off.
template <class S>
void one(Op op, size_t len, Room room, size_t pos, size_t n1, size_t off, size_t n2,
         int* failures) {
  typedef typename S::value_type C;
  S s = prepare<S>(len, room);
  C orig[64];
  for (size_t i = 0; i < len; ++i) orig[i] = s[i];
  Chars<C> want;
  want.add(orig, pos);
  want.add(orig + off, n2);
  want.add(orig + pos + n1, len - pos - n1);

  const C* src = s.data() + off;
  switch (op) {
    case kInsert:
      s.insert(pos, src, n2);
      break;
    case kReplace:
      s.replace(pos, n1, src, n2);
      break;
    case kAssign:
      s.assign(src, n2);
      break;
    case kAppend:
      s.append(src, n2);
      break;
  }
  bool ok = s.size() == want.n && s.data()[s.size()] == C();
  for (size_t i = 0; ok && i < want.n; ++i) ok = s[i] == want.c[i];
  if (!ok && ++*failures <= 5) {
    char row[160];
    snprintf(row, sizeof row, "%s width %zu len %zu %s pos %zu n1 %zu off %zu n2 %zu", kOpNames[op],
             sizeof(C), len, room == kExact ? "exact" : "ample", pos, n1, off, n2);
    CHECK_AT(ok, row);
  }
}

template <class S>
void sweep(size_t max_len) {
  int failures = 0;
  for (size_t len = 0; len <= max_len; ++len)
    for (Room room : {kExact, kAmple})
      for (size_t off = 0; off <= len; ++off)
        for (size_t n2 = 0; off + n2 <= len; ++n2) {
          one<S>(kAssign, len, room, 0, len, off, n2, &failures);
          one<S>(kAppend, len, room, len, 0, off, n2, &failures);
          for (size_t pos = 0; pos <= len; ++pos) {
            one<S>(kInsert, len, room, pos, 0, off, n2, &failures);
            for (size_t n1 = 0; pos + n1 <= len; ++n1)
              one<S>(kReplace, len, room, pos, n1, off, n2, &failures);
          }
        }
  CHECK_EQ(failures, 0);
}

// The whole string as its own source, through the string overloads.
template <class S>
void whole_string_sources() {
  for (size_t len : {size_t(0), size_t(1), sso::local_capacity<typename S::value_type>(),
                     sso::local_capacity<typename S::value_type>() + 1, size_t(40)}) {
    const S orig = sso::letters<S>(len);
    S s = orig;
    s.append(s);
    CHECK(sso::same(s, orig + orig));
    s = orig;
    s += s;
    CHECK(sso::same(s, orig + orig));
    s = orig;
    s.insert(len / 2, s);
    CHECK(sso::same(s, orig.substr(0, len / 2) + orig + orig.substr(len / 2)));
    s = orig;
    s.replace(0, len / 2, s);
    CHECK(sso::same(s, orig + orig.substr(len / 2)));
    s = orig;
    s.assign(s);
    CHECK(sso::same(s, orig));
    s = orig;
    s.assign(s, len / 2, S::npos);
    CHECK(sso::same(s, orig.substr(len / 2)));
    // Moved into itself: empty, in whichever buffer it was.
    S m = orig;
    S& alias = m;
    m = std::move(alias);
    CHECK(m.empty() && m.data()[0] == typename S::value_type() &&
          sso::is_local(m) == (len <= sso::local_capacity<typename S::value_type>()));
  }
}

// The worked cases: a source in the tail, and one straddling the end of
// the replaced range, while the string grows by one in place (a local
// string for char).
template <class S>
void worked_cases() {
  for (size_t off : {4, 2}) {
    S s = sso::text<S>("abcdefgh");
    s.reserve(15);
    const auto* before = s.data();
    s.replace(1, 2, s.data() + off, 3);
    CHECK(sso::same(s, sso::text<S>(off == 4 ? "aefgdefgh" : "acdedefgh")));
    CHECK(s.data() == before);
  }
}

}  // namespace

int main() {
  sweep<std::string>(20);
  sweep<std::wstring>(7);
  whole_string_sources<std::string>();
  whole_string_sources<std::wstring>();
  worked_cases<std::string>();
  worked_cases<std::wstring>();
  return check::report();
}
