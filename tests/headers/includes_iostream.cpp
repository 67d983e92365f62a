// <iostream> alone: what <string> brings in, through <ios>
// (docs/header-includes.md).
#include <iostream>

#define INCLUDES_FUNCTION iostream_brings
#include "includes_body.h"
