// <string> alone: the C headers it brings in (docs/header-includes.md).
#include <string>

#define INCLUDES_FUNCTION string_brings
#include "includes_body.h"
