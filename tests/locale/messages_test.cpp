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

}  // namespace

int main() {
  const char* dir = getenv("TESSEL_CATALOGS");
  CHECK(dir != nullptr);
  if (!dir) return check::report();
  ids();
  cow_unit::messages_checks(dir);
  sso_unit::messages_checks(dir);
  threads(dir);
  return check::report();
}
