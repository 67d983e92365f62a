// Checks of single headers, each in its own unit.
#ifndef TESSEL_TEST_HEADERS_ALONE_H
#define TESSEL_TEST_HEADERS_ALONE_H

void string_header_alone();
void string_view_header_alone();
void ext_alloc_headers_alone();

#endif
