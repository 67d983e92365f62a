// The first program: text and a number through the standard output stream.
#include <iostream>

int main() {
  std::cout << "hello, world\n";
  std::cout << 42 << std::endl;
  return 0;
}
