// The halves of the string buffer and string stream tests: each runs the
// same cases on its string ABI's classes of both character types.
#ifndef TESSEL_TEST_IO_BUFFERS_STRINGBUF_H
#define TESSEL_TEST_IO_BUFFERS_STRINGBUF_H

namespace cow_unit {
void stringbuf_cases();
void stringstream_cases();
}  // namespace cow_unit

namespace sso_unit {
void stringbuf_cases();
void stringstream_cases();
}  // namespace sso_unit

#endif
