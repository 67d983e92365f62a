// Numbers and strings written to cout from 8 threads, under the thread
// sanitizer: formatted output must not write cout's state (its width, its
// fill) when it does not change. The stream members this reaches are
// instantiated here as well, so that the sanitizer sees the code they run
// (the program's copies take the place of the library's).
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "check.h"

template class std::basic_ostream<char>;
template class std::num_put<char>;
template class std::basic_ios<char>;
template std::ostream& std::ostream::_M_insert(long);
template std::ostream& std::ostream::_M_insert(unsigned long);
template std::ostream& std::ostream::_M_insert(double);
template std::ostream& std::ostream::_M_insert(const void*);
template std::ostream& std::__ostream_insert(std::ostream&, const char*, std::streamsize);

int main() {
  std::vector<std::thread> threads;
  const std::string word = "word";
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i)
        std::cout << t << ' ' << i * 1000L << ' ' << 0.5 * i << ' ' << &word << ' ' << word << ' '
                  << "text" << '\n';
    });
  for (std::thread& th : threads) th.join();
  std::cout.flush();
  CHECK(std::cout.good());
  return check::report();
}
