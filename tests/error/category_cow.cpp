// The copy-on-write half of the category test.
#define _TESSEL_USE_CXX11_ABI 0
#define CATEGORY_NS cow_unit
#define CATEGORY_PREFIX "cow"
#include "category_body.h"
