// Another unit's static object that writes to cout from its constructor
// and (when asked) its destructor.
#ifndef TESSEL_TEST_IO_STDIO_STATICS_H
#define TESSEL_TEST_IO_STDIO_STATICS_H

namespace statics {

// What the constructor wrote, caught by sending stdout to a file before
// any unit's static objects were made.
const char* constructor_output();

// Makes the destructor write "static destructor\n" at exit.
extern bool speak_at_exit;

}  // namespace statics

#endif
