/* The same headers as C code compiled against the library's include
   directory sees them: the C library's, with C's complex and type-generic
   forms. */
#include <complex.h>
#include <math.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>
#include <tgmath.h>
#include <wchar.h>

_Static_assert(sizeof(sqrt(2.25f)) == sizeof(float), "<tgmath.h> keeps float as float");

double dot_h_c_side(void) {
  double complex z = 3.0 + 4.0 * I;
  float f = 2.25f;
  wchar_t text[] = L"abcd";
  const wchar_t* w = wcschr(text, L'd');
  return cabs(z) + sqrt(4.0) + sqrt(f) + (double)(w - text) + (double)abs(0) +
         (double)(strlen("") + offsetof(div_t, quot));
}
