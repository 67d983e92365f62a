// Reads numbers from standard input until its end and prints how many
// there were, their sum and their mean; stops at the first word that is
// not a number and says so.
#include <iostream>

int main() {
  double x = 0, sum = 0;
  long count = 0;
  std::cout << "numbers, then end of input (Ctrl-D): ";
  while (std::cin >> x) {
    sum += x;
    ++count;
  }
  std::cout << '\n';
  if (!std::cin.eof()) {
    std::cerr << "not a number after " << count << " numbers\n";
    return 1;
  }
  std::cout << count << " numbers, sum " << sum;
  if (count) std::cout << ", mean " << sum / count;
  std::cout << std::endl;
  return 0;
}
