// The constructors from the small-buffer std::string.
#define _TESSEL_USE_CXX11_ABI 1
#include "stdexcept.cpp"
