// The copy-on-write half of the cross-ABI string test.
#define _TESSEL_USE_CXX11_ABI 0
#define CROSS_NS cow_unit
#include "sso_cross_abi_body.h"
