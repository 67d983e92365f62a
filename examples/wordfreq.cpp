// Word frequencies of a text read from standard input: lines through
// getline, words through an istringstream, counted in a map, then ranked
// by count (ties in alphabetical order) and printed as a table with the
// manipulators of <iomanip>.
#include <algorithm>
#include <cctype>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Lower case, with the punctuation around a word taken off ("Don't," is
// "don't"); empty when nothing is left.
static std::string normalize(const std::string& raw) {
  std::string::size_type b = 0, e = raw.size();
  while (b < e && !std::isalnum(static_cast<unsigned char>(raw[b]))) ++b;
  while (e > b && !std::isalnum(static_cast<unsigned char>(raw[e - 1]))) --e;
  std::string w = raw.substr(b, e - b);
  for (char& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return w;
}

int main(int argc, char** argv) {
  std::size_t top = 10;
  if (argc > 1) {
    std::istringstream arg(argv[1]);
    if (!(arg >> top) || !arg.eof()) {
      std::cerr << "usage: wordfreq [how-many] < text\n";
      return 2;
    }
  }

  std::map<std::string, unsigned> counts;
  std::string line, longest;
  unsigned long lines = 0, words = 0;
  while (std::getline(std::cin, line)) {
    ++lines;
    std::istringstream in(line);
    std::string raw;
    while (in >> raw) {
      std::string w = normalize(raw);
      if (w.empty()) continue;
      ++words;
      ++counts[w];
      if (w.size() > longest.size()) longest = w;
    }
  }

  std::vector<std::pair<std::string, unsigned>> ranked(counts.begin(), counts.end());
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const std::pair<std::string, unsigned>& a,
                      const std::pair<std::string, unsigned>& b) { return a.second > b.second; });
  if (ranked.size() > top) ranked.resize(top);

  std::cout << lines << " lines, " << words << " words, " << counts.size()
            << " different; the longest is \"" << longest << "\"\n\n";
  std::cout << std::left << std::setw(16) << "word" << std::right << std::setw(6) << "count"
            << std::setw(9) << "share" << '\n';
  std::cout << std::setfill('-') << std::setw(31) << "" << std::setfill(' ') << '\n';
  for (const auto& e : ranked) {
    std::cout << std::left << std::setw(16) << e.first << std::right << std::setw(6) << e.second
              << std::setw(8) << std::fixed << std::setprecision(1)
              << (words ? 100.0 * e.second / words : 0.0) << "%\n";
  }
  return 0;
}
