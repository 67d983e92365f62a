// A program linked without position independence holds its own copies of
// the stream objects (copy relocations): the library must build, tie and
// flush those copies, not its own storage.
#include <dlfcn.h>
#include <iostream>
#include <stdio.h>

#include "check.h"
#include "child.h"

namespace {

void write_out() {
  setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
  std::cout << "x" << 42;
  std::cerr << "!";  // flushes cout through its tie first
  std::cout << std::hex << 255 << '\n';
}

bool in_program(const void* p) {
  Dl_info object = {}, program = {};
  return dladdr(p, &object) && dladdr(reinterpret_cast<void*>(&in_program), &program) &&
         object.dli_fbase == program.dli_fbase;
}

}  // namespace

int main() {
  CHECK(in_program(&std::cout) && in_program(&std::cin) && in_program(&std::wclog));
  CHECK(std::cin.tie() == &std::cout && std::cerr.tie() == &std::cout &&
        std::wcin.tie() == &std::wcout);
  CHECK(std::clog.rdbuf() == std::cerr.rdbuf() && std::cout.good());
  child::process p(write_out, true);
  CHECK(p.finish() == 0);
  CHECK_STR(p.out.c_str(), "x42!ff\n");
  return check::report();
}
