// The interface between the two halves of the cross-ABI test: no string
// type crosses it, only exceptions.
#ifndef TESSEL_TEST_CROSS_ABI_H
#define TESSEL_TEST_CROSS_ABI_H

#include <stddef.h>

// Built under the copy-on-write ABI.
namespace cow_unit {
[[noreturn]] void throw_runtime_error(const char* text);  // from a std::string
[[noreturn]] void throw_length_error(const char* text);   // from a const char*
[[noreturn]] void rethrow(void (*thrower)());             // catches by value, throws the copy
void catch_and_read(void (*thrower)(), const char* want, size_t want_size);
void owners();
}  // namespace cow_unit

// Built under the small-buffer ABI.
namespace sso_unit {
[[noreturn]] void throw_out_of_range_with_nul();  // "a\0b" from a std::string
[[noreturn]] void throw_logic_error(const char* text);
void catch_and_read(void (*thrower)(), const char* want, size_t want_size);
void owners();
}  // namespace sso_unit

// A representation's length and count, read from its header.
inline size_t rep_length(const char* p) { return reinterpret_cast<const size_t*>(p)[-3]; }
inline int rep_count(const char* p) { return reinterpret_cast<const int*>(p)[-2]; }

#endif
