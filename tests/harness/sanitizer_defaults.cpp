// Linked into every test program of the sanitizer build: its settings
// travel with the program, whatever environment a test sets.
extern "C" {

// Leaks count. An allocation failure a test provokes comes back as null or
// std::bad_alloc, as the test expects, not as a report. Two definitions of
// one object are reported only when their sizes differ: at -O1 and up
// clang emits every fundamental type's descriptor, twin of the library's,
// into a unit that constructs a __fundamental_type_info of its own.
const char* __asan_default_options() {
  return "detect_leaks=1:allocator_may_return_null=1:detect_odr_violation=1";
}

const char* __ubsan_default_options() { return "print_stacktrace=1"; }

// The C library's newlocale leaks a path list on each call while LOCPATH
// is set, freelocale or not.
const char* __lsan_default_suppressions() { return "leak:argz_add_sep\n"; }
}
