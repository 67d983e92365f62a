// The base deallocation form. The aligned one lives apart (del_opa.cpp), so
// that a statically linked program replacing this one never pulls in a
// second definition of it.
#include <cstdlib>
#include <new>

void operator delete(void* p) noexcept { std::free(p); }
