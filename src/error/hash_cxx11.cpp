// std::tr1::hash of the small-buffer strings.
#define _TESSEL_USE_CXX11_ABI 1
#include "hash.cpp"
