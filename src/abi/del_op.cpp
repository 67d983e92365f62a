#include <cstdlib>
#include <new>

void operator delete(void* p) noexcept { std::free(p); }

void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
