// The base aligned deallocation form.
#include <cstdlib>
#include <new>

void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
