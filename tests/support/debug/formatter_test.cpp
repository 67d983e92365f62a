// Debug mode's diagnosis, printed exactly, in a child that aborts: the
// place and function, placeholders, wrapping at the default, the
// environment's and no width, long words, and the objects involved. Lines
// after the first of a paragraph are indented by four blanks.
#include <signal.h>
#include <stdlib.h>
#include <string.h>

#include <typeinfo>

#include <__tessel/debug/formatter.h>
#include <__tessel/parallel_settings.h>

#include "check.h"

namespace {

using __zarn_debug::_Error_formatter;

// Sits in the unnamed namespace, so its printed name is (anonymous namespace)::Widget, which the
// expected texts spell out.
struct Widget {};

// Made-up fixed addresses let the output be compared character for character. The expected texts
// show them with a doubled prefix, as 0x0x1000.
const void* const seq_address = reinterpret_cast<const void*>(0x1000);
const void* const it_address = reinterpret_cast<const void*>(0x2000);

// Supplies every detail (place, function, type, constness, state and owning sequence), so
// deref_text holds a line for each.
void deref_singular() {
  _Error_formatter("file.cc", 42, "void f()")
      ._M_message(__zarn_debug::__msg_bad_deref)
      ._M_iterator(it_address, &typeid(int*), _Error_formatter::__mutable_iterator,
                   _Error_formatter::__singular, seq_address, &typeid(Widget), "it")
      ._M_error();
}

// The null file and absent function leave out the heading, so the text starts at "Error:". The
// integers fill the message's placeholders in call order, 7 as the index and 3 as the size, and
// are not listed among the objects.
void subscript() {
  _Error_formatter(nullptr, 0)
      ._M_message(__zarn_debug::__msg_subscript_oob)
      ._M_sequence(seq_address, nullptr, "this")
      ._M_integer(7, "__n")
      ._M_integer(3)
      ._M_error();
}

// Null types and unknown states drop their lines, leaving empty braces. The doubled percent sign
// in the string comes out as a single one in sorted_text.
void sorted_pred() {
  _Error_formatter("a/b.h", 3)
      ._M_message(__zarn_debug::__msg_unsorted_pred)
      ._M_iterator(it_address, nullptr, _Error_formatter::__unknown_constness,
                   _Error_formatter::__unknown_state, nullptr, nullptr, "__first")
      ._M_iterator(it_address, nullptr, _Error_formatter::__unknown_constness,
                   _Error_formatter::__unknown_state, nullptr, nullptr, "__last")
      ._M_string("__comp %% x")
      ._M_iterator_value_type(&typeid(Widget), "value")
      ._M_error();
}

void long_function() {
  static char name[300];
  // The last byte stays zero from static initialization and terminates the name.
  memset(name, 'x', sizeof name - 1);
  _Error_formatter(nullptr, 0, name)._M_message(__zarn_debug::__msg_self_move_assign)._M_error();
}

const char deref_text[] =
    "file.cc:42:\n"
    "In function:\n"
    "    void f()\n"
    "\n"
    "Error: attempt to dereference a singular iterator.\n"
    "\n"
    "Objects involved in the operation:\n"
    "    iterator \"it\" @ 0x0x2000 {\n"
    "      type = int* (mutable iterator);\n"
    "      state = singular;\n"
    "      references sequence with type '(anonymous namespace)::Widget' @ 0x0x1000\n"
    "    }\n";

// The first line is 70 characters with its trailing blank, which stays before the break;
// "container " would make it 80.
const char subscript_text[] =
    "Error: attempt to subscript container with out-of-bounds index 7, but \n"
    "    container only holds 3 elements.\n"
    "\n"
    "Objects involved in the operation:\n"
    "    sequence \"this\" @ 0x0x1000 {\n"
    "    }\n";

// At width 40 the first line stops at 38 characters, since "with " would reach 43. The indent
// counts too: the second line has 4 + 32 = 36.
const char subscript_40[] =
    "Error: attempt to subscript container \n"
    "    with out-of-bounds index 7, but \n"
    "    container only holds 3 elements.\n"
    "\n"
    "Objects involved in the operation:\n"
    "    sequence \"this\" @ 0x0x1000 {\n"
    "    }\n";

const char subscript_nowrap[] =
    "Error: attempt to subscript container with out-of-bounds index 7, but container only holds 3 "
    "elements.\n"
    "\n"
    "Objects involved in the operation:\n"
    "    sequence \"this\" @ 0x0x1000 {\n"
    "    }\n";

const char sorted_text[] =
    "a/b.h:3:\n"
    "Error: elements in iterator range [__first, __last) are not sorted according \n"
    "    to the predicate __comp % x.\n"
    "\n"
    "Objects involved in the operation:\n"
    "    iterator \"__first\" @ 0x0x2000 {\n"
    "    }\n"
    "    iterator \"__last\" @ 0x0x2000 {\n"
    "    }\n"
    "    iterator::value_type \"value\" {\n"
    "      type = (anonymous namespace)::Widget;\n"
    "    }\n";

// Each child sees the environment as set just before its check, so the order of these calls
// matters. Clearing the variable first keeps a value inherited from the caller from changing the
// default width.
void formatter() {
  unsetenv("TESSEL_DEBUG_MESSAGE_LENGTH");
  CHECK_DEATH(deref_singular, SIGABRT, 0, deref_text);
  CHECK_DEATH(subscript, SIGABRT, 0, subscript_text);
  setenv("TESSEL_DEBUG_MESSAGE_LENGTH", "40", 1);
  CHECK_DEATH(subscript, SIGABRT, 0, subscript_40);
  setenv("TESSEL_DEBUG_MESSAGE_LENGTH", "0", 1);
  CHECK_DEATH(subscript, SIGABRT, 0, subscript_nowrap);
  setenv("TESSEL_DEBUG_MESSAGE_LENGTH", "forty", 1);  // not a number: the default
  CHECK_DEATH(subscript, SIGABRT, 0, subscript_text);
  unsetenv("TESSEL_DEBUG_MESSAGE_LENGTH");
  CHECK_DEATH(sorted_pred, SIGABRT, 0, sorted_text);

  // A name of 299 characters without a blank is written whole, in pieces.
  static char want[512];
  char* w = want;
  // sprintf returns the length without the terminator, so w lands on the null and the next write
  // continues the string. The total of 355 bytes fits in want.
  w += sprintf(w, "In function:\n    ");
  memset(w, 'x', 299);
  w += 299;
  sprintf(w, "\n\nError: attempt to self move assign.\n");
  CHECK_DEATH(long_function, SIGABRT, 0, want);
}

// The defaults must be read before set(), which overwrites the shared object in place: the
// reference s stays valid and get() keeps returning the same address.
void parallel_settings() {
  using __zarn_parallel::_Settings;
  _Settings& s = _Settings::get();
  CHECK_EQ(s._M_3, 1u);
  CHECK_EQ(s._M_13, 2.0);
  CHECK_EQ(s._M_15, 8192u);
  CHECK_EQ(s._M_47, 262144u);
  CHECK_EQ(s._M_52, 0.01f);
  _Settings copy = s;
  copy._M_9 = 77;
  copy._M_52 = 0.5f;
  _Settings::set(copy);
  CHECK_EQ(_Settings::get()._M_9, 77u);
  CHECK_EQ(_Settings::get()._M_52, 0.5f);
  CHECK(&_Settings::get() == &s);
}

}  // namespace

int main() {
  formatter();
  // Leaves its altered settings installed, so code run after this no longer sees the defaults.
  parallel_settings();
  return check::report();
}
