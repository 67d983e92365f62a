// A sales report in the conventions of a locale: numbers grouped, amounts
// in the local currency, the date in the local form and the items in the
// local alphabetical order.
//   report [locale-name]
// Without a name, the locale of the environment (LANG, LC_ALL, ...). A
// locale this system does not have is reported on standard error and the
// classic "C" locale is used instead.
#include <algorithm>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

struct item {
  std::string name;  // UTF-8
  long units;
  long double cents;  // unit price
};

// Columns are counted in characters, not bytes: names may be UTF-8.
static std::size_t width(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

static std::string pad_right(const std::string& s, std::size_t w) {
  std::size_t n = width(s);
  return n < w ? s + std::string(w - n, ' ') : s;
}

static std::string pad_left(const std::string& s, std::size_t w) {
  std::size_t n = width(s);
  return n < w ? std::string(w - n, ' ') + s : s;
}

// An amount in the locale's currency format where it has one; the classic
// locale has none (no symbol, no decimals), so a plain figure there.
static std::string amount(const std::locale& loc, long double cents) {
  std::ostringstream out;
  out.imbue(loc);
  if (std::use_facet<std::moneypunct<char>>(loc).frac_digits() > 0)
    out << std::showbase << std::put_money(cents);
  else
    out << std::fixed << std::setprecision(2) << cents / 100;
  return out.str();
}

template <class T>
static std::string number(const std::locale& loc, T v) {
  std::ostringstream out;
  out.imbue(loc);
  out << v;
  return out.str();
}

int main(int argc, char** argv) {
  const char* name = argc > 1 ? argv[1] : "";
  std::locale loc = std::locale::classic();
  try {
    loc = std::locale(name);
  } catch (const std::runtime_error&) {
    std::cerr << "report: no locale \"" << name << "\" here; using the classic locale\n";
  }

  std::vector<item> items = {
      {"Zitronen", 4200, 135},  {"Äpfel", 12345, 125}, {"Birnen", 980, 149},
      {"Apfelsaft", 1500, 229}, {"Öl", 310, 1099},     {"Walnüsse", 75, 1250},
  };
  // The locale compares strings by its collation rules.
  std::sort(items.begin(), items.end(),
            [&loc](const item& a, const item& b) { return loc(a.name, b.name); });

  std::tm day = {};
  day.tm_year = 2026 - 1900;
  day.tm_mon = 2;
  day.tm_mday = 31;
  day.tm_wday = 2;
  day.tm_yday = 89;

  std::cout.imbue(loc);
  std::cout << "Sales report, locale " << loc.name() << '\n'
            << "Closing date " << std::put_time(&day, "%x") << " ("
            << std::put_time(&day, "%A %d %B %Y") << ")\n\n";

  std::cout << pad_right("item", 12) << pad_left("units", 10) << pad_left("price", 14)
            << pad_left("total", 16) << pad_left("share", 9) << '\n';
  long units = 0;
  long double total = 0;
  for (const item& i : items) {
    units += i.units;
    total += i.units * i.cents;
  }
  for (const item& i : items) {
    long double line = i.units * i.cents;
    std::ostringstream share;
    share.imbue(loc);
    share << std::fixed << std::setprecision(1) << 100 * line / total << " %";
    std::cout << pad_right(i.name, 12) << pad_left(number(loc, i.units), 10)
              << pad_left(amount(loc, i.cents), 14) << pad_left(amount(loc, line), 16)
              << pad_left(share.str(), 9) << '\n';
  }
  std::cout << pad_right("all", 12) << pad_left(number(loc, units), 10) << pad_left("", 14)
            << pad_left(amount(loc, total), 16) << '\n';
  return 0;
}
