// The categories, error_code's out-of-line member and system_error.
#define _TESSEL_USE_CXX11_ABI 1
#include "system_error.cpp"
