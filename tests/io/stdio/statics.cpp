// A unit with a static object that writes to cout from its constructor
// and destructor. stdout goes to a temporary file from a constructor that
// runs before every unit's static objects until constructor_output().
#include "statics.h"

#include <iostream>
#include <stdio.h>
#include <unistd.h>

namespace statics {

bool speak_at_exit;

namespace {

int saved_stdout = -1;
FILE* capture;

__attribute__((constructor(101))) void start_capture() {
  fflush(stdout);
  capture = tmpfile();
  saved_stdout = dup(1);
  if (capture) dup2(fileno(capture), 1);
}

struct speaker {
  speaker() { std::cout << "static constructor\n"; }
  ~speaker() {
    if (speak_at_exit) std::cout << "static destructor\n";
  }
} the_speaker;

}  // namespace

const char* constructor_output() {
  static char text[256];
  fflush(stdout);
  dup2(saved_stdout, 1);
  close(saved_stdout);
  if (!capture) return "(no temporary file)";
  const ssize_t n = pread(fileno(capture), text, sizeof text - 1, 0);
  text[n > 0 ? n : 0] = 0;
  fclose(capture);
  return text;
}

}  // namespace statics
