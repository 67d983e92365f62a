// Message catalogs through the messages facets of both string ABIs: ids,
// translations, and opening and closing from many threads.
#include <stdlib.h>

#include <atomic>
#include <locale>
#include <thread>
#include <vector>

#include "check.h"
#include "messages_half.h"

namespace {

struct facet : std::messages_byname<char> {
  explicit facet(const char* name) : std::messages_byname<char>(name, 1) {}
  ~facet() {}
};

// First in the process: ids start at 0 and the last one handed out is
// reused once it is closed.
void ids() {
  const facet m("C");
  const std::locale& c = std::locale::classic();
  const int a = m.open("tessel-ids", c);
  const int b = m.open("tessel-ids", c);
  CHECK(a == 0 && b == 1);
  m.close(b);
  CHECK(m.open("tessel-ids", c) == 1);
  m.close(a);
  CHECK(m.open("tessel-ids", c) == 2);
  m.close(2);
  m.close(1);
  CHECK(m.open("tessel-ids", c) == 1);
  m.close(1);
}

// Eight threads open, read and close at once: no id is ever held by two
// open catalogs, and every read finds its own.
void threads(const char* dir) {
  const std::locale de("de_DE.UTF-8");
  const facet m("de_DE.UTF-8");
  m.close(m.open("tessel-test", de, dir));
  constexpr int slots = 4096;
  static std::atomic<int> owner[slots];
  std::atomic<int> bad{0};
  std::vector<std::thread> pool;
  for (int t = 1; t <= 8; ++t) {
    pool.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        const int c[2] = {m.open("tessel-test", de), m.open("tessel-test", de)};
        for (int k : c) {
          int free_slot = 0;
          if (k < 0 || k >= slots || !owner[k].compare_exchange_strong(free_slot, t)) ++bad;
        }
        if (m.get(c[i & 1], 0, 0, "File") != "Datei") ++bad;
        for (int k : c) {
          if (k >= 0 && k < slots) owner[k] = 0;
          m.close(k);
        }
      }
    });
  }
  for (std::thread& t : pool) t.join();
  CHECK(bad == 0);
}

// The named locale's facets of both ABIs translate, the classic ones
// never do; the messages category carries both ABIs' facets (a UTF-8
// character set keeps the translation's bytes), and a program's facet of
// either ABI answers through the other.
template <class Open, class Get, class GetWide, class Close>
void translate_in(const std::locale& l, const char* dir, bool translated, Open open, Get get,
                  GetWide get_wide, Close close) {
  const int c = open(l, "tessel-test", dir);
  CHECK(c >= 0);
  CHECK_AT(get(l, c, "Hello", translated ? "Gr\xc3\xbc\xc3\x9f dich" : "Hello"), l.name().c_str());
  CHECK_AT(get_wide(l, c, L"Hello", translated ? L"Gr\u00fc\u00df dich" : L"Hello"),
           l.name().c_str());
  close(l, c);
}

void in_locales(const char* dir) {
  const std::locale& classic = std::locale::classic();
  const std::locale de("de_DE.UTF-8");
  const std::locale cases[] = {de, classic,
                               std::locale(std::locale("C.UTF-8"), de, std::locale::messages),
                               std::locale(de, classic, std::locale::messages)};
  const bool translated[] = {true, false, true, false};
  for (int i = 0; i < 4; ++i) {
    translate_in(cases[i], dir, translated[i], cow_unit::locale_open, cow_unit::locale_get_is,
                 cow_unit::locale_get_wide_is, cow_unit::locale_close);
    translate_in(cases[i], dir, translated[i], sso_unit::locale_open, sso_unit::locale_get_is,
                 sso_unit::locale_get_wide_is, sso_unit::locale_close);
  }

  const std::locale own[] = {cow_unit::with_own_messages(classic),
                             sso_unit::with_own_messages(classic)};
  for (int i = 0; i < 2; ++i) {
    CHECK(cow_unit::locale_open(own[i], "own", dir) == 7 &&
          sso_unit::locale_open(own[i], "own", dir) == 7);
    CHECK(cow_unit::locale_get_is(own[i], 7, "x", "[x]") &&
          sso_unit::locale_get_is(own[i], 7, "x", "[x]"));
    // Closing through the other ABI reaches the program's facet.
    if (i == 0) {
      sso_unit::locale_close(own[i], 7);
      CHECK(cow_unit::own_closed() == 7);
    } else {
      cow_unit::locale_close(own[i], 7);
      CHECK(sso_unit::own_closed() == 7);
    }
  }
}

}  // namespace

int main() {
  const char* dir = getenv("TESSEL_CATALOGS");
  CHECK(dir != nullptr);
  if (!dir) return check::report();
  ids();
  cow_unit::messages_checks(dir);
  sso_unit::messages_checks(dir);
  in_locales(dir);
  threads(dir);
  return check::report();
}
